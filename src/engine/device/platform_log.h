#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// A long session keeps only the latest entries of each list: the log is for reading back what happened
// lately, not a record of the whole run.
inline constexpr size_t kPlatformLogTail = 256;

// Drops the oldest entries once a list holds twice the tail, so trimming costs nothing per entry.
template <class List>
void keepTail(List& list, size_t tail = kPlatformLogTail) {
  if (list.size() <= 2 * tail) return;
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - tail));
}

// What the game asked of the platform, in order, so scripts and tests can read it back.
struct PlatformLog {
  std::vector<std::string> urls;
  std::vector<std::string> effects;
  nlohmann::json music = nlohmann::json::array();
  int vibrations = 0;
  nlohmann::json popups = nlohmann::json::array();
  nlohmann::json captures = nlohmann::json::array();

  // Lists that other layers keep of their own calls (an ad network's, say), read back under their names.
  // The reader must stay valid until the channel is removed.
  using Channel = std::function<nlohmann::json()>;
  void addChannel(const std::string& name, Channel read) { channels_[name] = std::move(read); }
  void removeChannel(const std::string& name) { channels_.erase(name); }
  nlohmann::json channel(const std::string& name) const {
    auto it = channels_.find(name);
    return it == channels_.end() ? nlohmann::json::array() : it->second();
  }

  // Called once a frame by the engine; channels trim their own lists as they add to them.
  void trim() {
    keepTail(urls);
    keepTail(effects);
    keepTail(music);
    keepTail(popups);
    keepTail(captures);
  }
  // Entries held in all lists and channels.
  size_t entries() const {
    size_t n = urls.size() + effects.size() + music.size() + popups.size() + captures.size();
    for (auto& [name, read] : channels_) n += read().size();
    return n;
  }

  nlohmann::json toJson() const {
    nlohmann::json j = {{"urls", urls},     {"effects", effects},
                        {"music", music},   {"vibrations", vibrations},
                        {"popups", popups}, {"captures", captures}};
    for (auto& [name, read] : channels_) j[name] = read();
    return j;
  }

 private:
  std::map<std::string, Channel> channels_;
};

}  // namespace eng
