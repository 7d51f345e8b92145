#pragma once
#include <functional>
#include <string>
#include <string_view>

// What the gateway needs from the ad network and from the game services. Implementations may answer
// at once or later, always on the game's thread.
namespace skarvel::services {

enum class AdProvider { AdMob, IAd };

// Whatever the network reports about a banner; the gateway looks at none of it.
struct AdEvent {
  std::string phase;
  bool isError = false;
};
using AdListener = std::function<void(const AdEvent&)>;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void init(std::string_view adUnitId, AdListener listener) = 0;
  virtual void setCurrentProvider(AdProvider provider) = 0;
  // Shows the current provider's banner with its top-left corner at (x, y) in content units.
  virtual void showBanner(double x, double y) = 0;
  // Hides the current provider's banner.
  virtual void hide() = 0;
};

// A service's answer to a request; the gateway looks at none of it either.
struct ServiceReply {
  bool isError = false;
  std::string message;
};
using ServiceCallback = std::function<void(const ServiceReply&)>;

enum class LeaderboardScope { Default, AllTime };

class GameServices {
 public:
  virtual ~GameServices() = default;
  // service is "google" or "gamecenter"; onInit may be empty when nothing waits for the answer.
  virtual void init(std::string_view service, ServiceCallback onInit) = 0;
  virtual void login(bool userInitiated, ServiceCallback onLogin) = 0;
  // Opens the view of the game's leaderboard, the one scores are set on.
  virtual void showLeaderboards(LeaderboardScope scope, std::string_view leaderboardId) = 0;
  virtual void setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) = 0;
};

}  // namespace skarvel::services
