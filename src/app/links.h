#pragma once
#include <string>

namespace skarvel {

// The share links, built once at start-up from the configuration.
struct ShareLinks {
  std::string twitterURL, androidURL, twitterURLtwo, facebookURL, googlePlusURL;
};

ShareLinks buildShareLinks(const std::string& platformName);

}  // namespace skarvel
