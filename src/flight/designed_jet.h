#pragma once
#include <string>

namespace skarvel {
class App;
}

namespace skarvel::flight {

// The size a designed jet is drawn at, whatever the pixel size of its picture.
inline constexpr double kDesignedJetW = 133, kDesignedJetH = 50;

// The still picture a world with a designed jet flies, and its pixel size.
struct StillJetPicture {
  std::string picture;
  int width = 0, height = 0;
  bool designed = false;  // false: jet 1's first frame stands in
};

// The player's picture from the documents directory, checked before it is decoded. A picture that is
// missing, cannot be decoded or is absurdly large gives jet 1's first frame instead, with one console line
// saying why; the file itself is left as it is.
StillJetPicture loadDesignedJet(App& app, const std::string& file);

}  // namespace skarvel::flight
