// artgen: draws every picture and makes every sound the game loads.
//   artgen --out DIR [--font ANTONIO.woff2] [--sheet CONTACT_SHEET.png]
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "generators.h"

namespace fs = std::filesystem;

// Returns 0 on success, 1 when an exception stops the work and 2 when --out is not given.
int main(int argc, char** argv) {
  std::string out, font, sheet;
  // Reads flag and value in pairs. Unknown pairs are skipped, a repeated flag keeps its last
  // value, and a final flag without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
    if (!std::strcmp(argv[i], "--sheet")) sheet = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: artgen --out DIR [--font FILE] [--sheet FILE]\n");
    return 2;
  }
  try {
    fs::create_directories(out);
    if (artgen::LoadFont(font)) {
      // The game reads the same font file at run time.
      fs::create_directories(fs::path(out) / "fonts");
      // The target name is fixed, whatever the source file is called. A failed copy throws and
      // ends the run with 1.
      fs::copy_file(font, fs::path(out) / "fonts" / "Antonio-Bold.woff2",
                    fs::copy_options::overwrite_existing);
    } else {
      std::printf("artgen: Antonio not found at '%s', drawing words in the system sans font\n", font.c_str());
    }
    {
      // The inner block destroys reg before ReleaseFont tears down the font libraries.
      artgen::Registry reg(out);
      artgen::MakeJets(reg);
      artgen::MakeEnemies(reg);
      artgen::MakePickups(reg);
      artgen::MakeFlightUi(reg);
      artgen::MakeBackdrops(reg);
      artgen::MakePromo(reg);
      artgen::MakeScreens(reg);
      artgen::MakeDesigner(reg);
      artgen::MakeSounds(reg);
      artgen::MakeMusic(reg);
      artgen::MakeIcon(reg);
      // Comes last so that the registry already holds what the generators made.
      if (!sheet.empty()) artgen::WriteContactSheet(reg, sheet);
    }
    artgen::ReleaseFont();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
