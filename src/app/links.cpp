#include "app/links.h"

#include "app/config.h"

namespace skarvel {

ShareLinks buildShareLinks(const std::string& platformName) {
  using namespace config;
  ShareLinks l;
  l.twitterURL = "https://" + std::string(kAppStoreHost) + "/us/app/" + std::string(kStoreName) + "/id" +
                 std::string(kAppStoreId) + "?ls=1&mt=8";
  l.androidURL = "https://" + std::string(kPlayHost) + "/store/apps/details?id=" + std::string(kPackageId);
  // Anything that is not iOS is treated as Android.
  const std::string& store = platformName == "iPhone OS" ? l.twitterURL : l.androidURL;
  // Nothing is encoded on purpose: the share pages read these strings as they stand.
  l.twitterURLtwo = "https://" + std::string(kTwitterHost) +
                    "/intent/tweet?text=Download+this+fun+and+addictive+game. " + store;
  l.facebookURL = "http://" + std::string(kFacebookHost) +
                  "/sharer.php?m2w&s=101&p[title]=Ondrevo+Game&p[url]=" + l.androidURL +
                  "&p[summary]=Download+this+FUN,CHALLENGING+&+ADDICTIVE+GAME.&p[images][0]=" +
                  std::string(kPromoPicture);
  l.googlePlusURL = "https://" + std::string(kGooglePlusHost) + "/share?url= " + store;
  return l;
}

}  // namespace skarvel
