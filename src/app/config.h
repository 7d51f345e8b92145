#pragma once
#include <string_view>

// Where the game's links point. Hosts and store identifiers live here and nowhere else.
namespace skarvel::config {

inline constexpr std::string_view kAppStoreHost = "apps.apple.com";
inline constexpr std::string_view kStoreName = "skarvel";
inline constexpr std::string_view kAppStoreId = "0000000000";
inline constexpr std::string_view kPlayHost = "play.google.com";
inline constexpr std::string_view kPackageId = "org.skarvel.game";
inline constexpr std::string_view kTwitterHost = "twitter.com";
inline constexpr std::string_view kFacebookHost = "www.facebook.com";
inline constexpr std::string_view kGooglePlusHost = "plus.google.com";
inline constexpr std::string_view kPromoPicture = "https://skarvel.example.org/promo.png";

// The publisher's own pages, opened by the get-coins rewards.
inline constexpr std::string_view kPublisherFacebook = "https://www.facebook.com/skarvelgame";
inline constexpr std::string_view kPublisherTwitter = "https://twitter.com/skarvelgame";
inline constexpr std::string_view kPublisherGooglePlus = "https://plus.google.com/+skarvelgame";

// Handed to the rate-this-app popup.
inline constexpr std::string_view kRateStoreId = kAppStoreId;

}  // namespace skarvel::config
