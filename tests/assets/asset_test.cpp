// The built assets folder holds every picture and sound the game asks for, in the shapes it relies on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SKARVEL_ASSETS_DIR;

// frame_w 0: any size will do. frames: how many frames the game's sequence plays.
struct Picture {
  const char* name;
  int frame_w = 0, frame_h = 0, frames = 1;
};

const Picture kPictures[] = {
    // sprite sheets cut into equal frames
    {"jet1.png", 133, 41, 4},
    {"jet2.png", 133, 41, 4},
    {"jet3.png", 133, 41, 4},
    {"jet4.png", 133, 41, 4},
    {"jet5.png", 133, 41, 4},
    {"ufo.png", 93, 50, 3},
    {"explosion.png", 120, 120, 10},
    {"no_fuel.png", 541, 73, 2},
    // the two frames of the shield ball (radius 60) must match; coins are circles of radius 25
    {"e_ball.png", 120, 120},
    {"e_ball_Red.png", 120, 120},
    {"coin_50.png", 50, 50},
    {"coin_100.png", 50, 50},
    {"coin_500.png", 50, 50},
    // backdrops drawn at the size the scene stretches them to
    {"bg_home.png", 800, 480},
    {"level_1.png", 828, 480},
    {"level_2.png", 828, 480},
    {"level_3.png", 828, 480},
    {"level_4.png", 828, 480},
    {"level_5.png", 828, 480},
    {"level_6.png", 828, 480},
    {"level_7.png", 828, 480},
    {"star_bg.png", 828, 480},
    {"star_bg_black.png", 828, 480},
    {"bg_galaxy.png", 828, 480},
    // everything else: any size
    {"aircraft_egt.png"},
    {"aircraft_egt_arrow.png"},
    {"arrow.png"},
    {"asteroid.png"},
    {"back_btn.png"},
    {"brick.png"},
    {"brick2.png"},
    {"buy_btn.png"},
    {"change_bg_color.png"},
    {"color_arrow.png"},
    {"color_clear.png"},
    {"color_hide.png"},
    {"color_newJet.png"},
    {"color_play.png"},
    {"color_save.png"},
    {"e_ball0.png"},
    {"error.png"},
    {"facebook_icon.png"},
    {"flyBtn.png"},
    {"fuel_gallon.png"},
    {"game_over_bg.png"},
    {"get_coins.png"},
    {"go.png"},
    {"gold.png"},
    {"gold_facebook.png"},
    {"gold_google.png"},
    {"gold_twitter.png"},
    {"google_icon.png"},
    {"gun_btn.png"},
    {"inapp_bullet.png"},
    {"inapp_gas.png"},
    {"inapp_jet.png"},
    {"inapp_shield.png"},
    {"intro.png"},
    {"invisiblePng.png"},
    {"leaderboard_btn.png"},
    {"level_complete.png"},
    {"loaderBig.png"},
    {"loaderSmall.png"},
    {"menu_btn.png"},
    {"menu_level_btn.png"},
    {"mix.png"},
    {"more_btn.png"},
    {"mother_ship.png"},
    {"music_off.png"},
    {"music_on.png"},
    {"next_btn.png"},
    {"next_level_btn.png"},
    {"pause.png"},
    {"paused.png"},
    {"plane_btn.png"},
    {"replay_level_btn.png"},
    {"rocket_one.png"},
    {"rocket_two.png"},
    {"sound_off.png"},
    {"sound_on.png"},
    {"terrain_btn.png"},
    {"tweet_promo.png"},
    {"twitter_icon.png"},
    {"upgrade_btn.png"},
    // selection tiles and the locked forms of the items that can be locked
    {"plane_1.png"},
    {"plane_2.png"},
    {"plane_3.png"},
    {"plane_4.png"},
    {"plane_5.png"},
    {"plane_2L.png"},
    {"plane_3L.png"},
    {"plane_4L.png"},
    {"plane_5L.png"},
    {"terrain_1.png"},
    {"terrain_2.png"},
    {"terrain_3.png"},
    {"terrain_4.png"},
    {"terrain_5.png"},
    {"terrain_6.png"},
    {"terrain_7.png"},
    {"terrain_8.png"},
    {"terrain_2L.png"},
    {"terrain_3L.png"},
    {"terrain_4L.png"},
    {"terrain_5L.png"},
    {"terrain_6L.png"},
    {"terrain_7L.png"},
    {"terrain_8L.png"},
    {"speed_1.png"},
    {"speed_2.png"},
    {"speed_3.png"},
    {"speed_4.png"},
    {"speed_2L.png"},
    {"speed_3L.png"},
    {"speed_4L.png"},
};

const char* const kSounds[] = {"sound/coin.wav", "sound/laser.wav", "sound/bomb.wav"};
const char* const kMusic = "sound/backgroundMusic.mp3";

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface LoadRgba(const fs::path& p) {
  Surface raw(IMG_Load(p.c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

TEST(Assets, EveryPictureLoadsInTheShapeTheGameCutsItInto) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    Surface s(IMG_Load((kAssets / p.name).c_str()));
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_GT(s->w, 0);
    if (p.frame_w == 0) continue;
    EXPECT_EQ(s->h, p.frame_h);
    EXPECT_EQ(s->w % p.frame_w, 0) << "sheet width " << s->w << " is not a whole number of frames";
    EXPECT_GE(s->w / p.frame_w, p.frames);
  }
}

TEST(Assets, BoundsStripsAndWarningCoverWhatTheFlightSceneNeeds) {
  // Ceiling and floor: left edge at x 0, centred on y -10 and 530, across the jet's path at x 150
  // (jet radius up to 26); the ceiling's lower edge near the top, the floor's upper edge near the bottom.
  // The jet starts at (100, 480) and GO may make it dynamic there, so the floor must clear it; and the
  // heaviest jet must still reach y 50, where the top warning shows.
  Surface strip = LoadRgba(kAssets / "invisiblePng.png");
  ASSERT_TRUE(strip);
  EXPECT_GE(strip->w, 150 + 26);
  double ceiling_low = -10 + strip->h / 2.0, floor_top = 530 - strip->h / 2.0;
  EXPECT_GE(ceiling_low, 0);
  EXPECT_LT(ceiling_low, 50 - 26);
  EXPECT_GT(floor_top, 480 + 26);
  EXPECT_LE(floor_top, 520);
  const auto* px = static_cast<const uint8_t*>(strip->pixels);
  for (int y = 0; y < strip->h; ++y)
    for (int x = 0; x < strip->w; ++x)
      ASSERT_EQ(px[y * strip->pitch + x * 4 + 3], 0) << "visible pixel at " << x << "," << y;

  // The warning strip is stretched 800 times about its centre, which stays at half its width from x 0:
  // it spans w/2 - 400w .. w/2 + 400w and must reach x 800.
  Surface warn(IMG_Load((kAssets / "error.png").c_str()));
  ASSERT_TRUE(warn);
  EXPECT_GE(warn->w / 2.0 + 400.0 * warn->w, 800);
  EXPECT_LE(warn->w, 8) << "stretched 800x, a wide strip would be a waste";
}

TEST(Assets, BackdropTilesHideTheirSeam) {
  // Two tiles 828 wide scroll side by side and their overlap changes at every wrap, so the art repeats
  // every 800 px and, within 40 px of x 0 and 800, every column is the same: a shifted seam looks alike.
  for (const char* name :
       {"level_1.png", "level_2.png", "level_3.png", "level_4.png", "level_5.png", "level_6.png",
        "level_7.png", "star_bg.png", "star_bg_black.png", "bg_galaxy.png"}) {
    SCOPED_TRACE(name);
    Surface s = LoadRgba(kAssets / name);
    ASSERT_TRUE(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    int bad = 0;
    for (int x = 1; x < s->w; ++x) {
      int m = x % 800;
      if (std::min(m, 800 - m) > 40) continue;
      for (int y = 0; y < s->h; ++y) bad += std::memcmp(px + y * s->pitch + x * 4, px + y * s->pitch, 4) != 0;
    }
    EXPECT_EQ(bad, 0) << "pixels near the seam differ from column 0";
  }
}

TEST(Assets, ExplosionFramesFadeOutWellBeforeTheirCellEdges) {
  // The crash shows the sheet three times its size: any ink along a cell's edge would show as a straight
  // edge of smoke. Every frame is fully transparent in a band along all four edges of its cell.
  Surface s = LoadRgba(kAssets / "explosion.png");
  ASSERT_TRUE(s);
  const int cell = 120, band = 5;
  const auto* px = static_cast<const uint8_t*>(s->pixels);
  for (int f = 0; f < 10; ++f) {
    int worst = 0, inked = 0;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        int a = px[y * s->pitch + (f * cell + x) * 4 + 3];
        bool edge = std::min({x, y, cell - 1 - x, cell - 1 - y}) < band;
        if (edge) worst = std::max(worst, a);
        inked += a > 0;
      }
    EXPECT_EQ(worst, 0) << "frame " << f + 1 << " has ink within " << band << " px of its cell's edge";
    if (f < 9) {
      EXPECT_GT(inked, 0) << "frame " << f + 1 << " is empty";
    }
  }
}

class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};

TEST_F(Sounds, EffectsAndMusicLoad) {
  for (const char* name : kSounds) {
    Mix_Chunk* c = Mix_LoadWAV((kAssets / name).c_str());
    EXPECT_TRUE(c) << name << ": " << Mix_GetError();
    if (c) {
      EXPECT_GT(c->alen, 0u) << name;
    }
    Mix_FreeChunk(c);
  }
  Mix_Music* m = Mix_LoadMUS((kAssets / kMusic).c_str());
  ASSERT_TRUE(m) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3);
  EXPECT_GE(Mix_MusicDuration(m), 30.0);
  Mix_FreeMusic(m);
}

TEST_F(Sounds, MusicLoopPointIsSilentOnBothSides) {
  // Decoded whole: both ends must be near silence, so looping (with or without a decoder's gap) cannot click.
  Mix_Chunk* c = Mix_LoadWAV((kAssets / kMusic).c_str());
  ASSERT_TRUE(c) << Mix_GetError();
  const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
  size_t n = c->alen / 2, edge = 44100 * 2 / 1000 * 2;  // 2 ms of stereo samples
  ASSERT_GT(n, 4 * edge);
  int peak = 0, head = 0, tail = 0;
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  for (size_t i = 0; i < edge; ++i) {
    head = std::max(head, std::abs(static_cast<int>(s[i])));
    tail = std::max(tail, std::abs(static_cast<int>(s[n - 1 - i])));
  }
  EXPECT_GT(peak, 8000);
  EXPECT_LT(head, peak / 10);
  EXPECT_LT(tail, peak / 10);
  Mix_FreeChunk(c);
}

// Names that string literals in the game's code may hold without a file in the assets folder:
// pictures the game writes to the documents directory, and locked names of items that never exist.
bool NeedsNoFile(const std::string& name) {
  static const std::regex kNoFile(
      R"(customJet\.png|score\.png|plane_([6-9]|1[0-9]|20|121)L\.png|terrain_(9|1[0-9]|20)L\.png)");
  return std::regex_match(name, kNoFile);
}

TEST(Assets, EveryNameInTheSourceExists) {
  // String literals ending in .png/.wav/.mp3; a literal glued to others with '+' is part of a name
  // built at run time, and one with characters a file name here never has is a pattern, so both are skipped.
  const std::regex literal(R"re("([^"\\\n]*\.(png|wav|mp3))")re");
  const std::regex plain(R"([A-Za-z0-9_/-]+\.(png|wav|mp3))");
  fs::path src = SKARVEL_SOURCE_DIR;
  if (!fs::exists(src)) GTEST_SKIP() << "no source tree at " << src;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
         ++it) {
      const std::smatch& m = *it;
      std::string name = m[1];
      size_t before = m.position(0), after = before + m.length(0);
      while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
      while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after]))) ++after;
      bool glued = (before > 0 && text[before - 1] == '+') || (after < text.size() && text[after] == '+');
      if (glued || !std::regex_match(name, plain) || NeedsNoFile(name)) continue;
      long line = std::count(text.begin(), text.begin() + m.position(0), '\n') + 1;
      EXPECT_TRUE(fs::exists(kAssets / name))
          << entry.path().string() << ":" << line << " asks for \"" << name << "\"";
    }
  }
}

TEST(Assets, GeneratorWritesTheSameBytesEveryTime) {
  fs::path again = fs::temp_directory_path() / ("skarvel_assets_" + std::to_string(::getpid()));
  std::string cmd = std::string("\"") + SKARVEL_ARTGEN + "\" --out \"" + again.string() + "\" --font \"" +
                    SKARVEL_FONT + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto bytes = [](const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  size_t compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(again)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), again);
    EXPECT_TRUE(bytes(e.path()) == bytes(kAssets / rel)) << rel << " differs between two runs";
    ++compared;
  }
  EXPECT_GT(compared, 0u);
  fs::remove_all(again);
}

}  // namespace
