// Every group of assets, and the few drawings that more than one group reuses.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

#include "art.h"
#include "paint.h"

namespace artgen {

void MakeJets(Registry& reg);
void MakeEnemies(Registry& reg);
void MakePickups(Registry& reg);
void MakeFlightUi(Registry& reg);
void MakeBackdrops(Registry& reg);
void MakePromo(Registry& reg);
void MakeScreens(Registry& reg);
void MakeDesigner(Registry& reg);
void MakeSounds(Registry& reg);
void MakeMusic(Registry& reg);
void MakeIcon(Registry& reg);
void WriteContactSheet(const Registry& reg, const std::filesystem::path& path);

// Sprite frames, drawn with their frame's top-left corner at the origin.
constexpr int kJetW = 133, kJetH = 41;
constexpr int kUfoW = 93, kUfoH = 50;
constexpr int kBoomW = 120;
void DrawJet(cairo_t* cr, int jet, int frame);  // jet 1..5, frame 0..3
void DrawUfo(cairo_t* cr, int frame);           // frame 0..2
void DrawExplosion(cairo_t* cr, int frame);     // frame 0..9

// Backdrop tiles: 828 x 480, repeating every 800 px.
constexpr int kTileW = 828, kTileH = 480, kPeriod = 800;
void DrawLevel(cairo_t* cr, int world);     // 1..7
void DrawFarLayer(cairo_t* cr, int world);  // 5..7
Rgb WorldSky(int world);                    // the colour a world looks best over, for previews

// Small shared pictures.
void DrawCoin(cairo_t* cr, double cx, double cy, double r, Rgb metal, const std::string& label);
void DrawLock(cairo_t* cr, double cx, double cy, double s);
void DrawFuelCan(cairo_t* cr, double cx, double cy, double h);
void DrawShieldEmblem(cairo_t* cr, double cx, double cy, double h, Rgb c);
void DrawRocket(cairo_t* cr, double x, double y, double len, double thick, Rgb body, Rgb tip);
void DrawSocialMark(cairo_t* cr, int which, double x, double y, double s);  // 0 facebook, 1 twitter, 2 google

// Pictograms for buttons, drawn white with an ink edge so they read on any button colour.
enum class Glyph {
  kArrowRight,
  kArrowLeft,
  kArrowUp,
  kReplay,
  kMenu,
  kPause,
  kPlay,
  kSpeaker,
  kSpeakerOff,
  kNote,
  kNoteOff,
  kTrophy,
  kCrosshair,
  kPalette,
  kSave,
  kEraser,
  kClose,
  kShuffle,
  kInfo,
  kPlus,
  kJet,
  kGlobe,
  kGauge,
  kCoin,
  kCart,
  kWrench
};
void DrawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double size, Rgb fill = pal::kWhite);

// A pill-shaped button with a word in the game font and an optional pictogram before (or after) it.
struct ButtonSpec {
  int w = 190, h = 64;
  std::string label;
  Rgb base = pal::kBlue;
  bool has_glyph = false;
  Glyph glyph = Glyph::kArrowRight;
  bool glyph_after = false;
  bool tab = false;      // flat left side, for buttons that sit on the screen's left edge
  double text_size = 0;  // 0: from the height
};
Canvas TextButton(const ButtonSpec& b);
// A round button with a pictogram and an optional word under it.
Canvas RoundButton(int w, int h, double cx, double cy, double r, Rgb base, Glyph g, const std::string& word);
// A dark glass panel with a light rim, as used for overlays and end-of-run panels.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb tint = pal::kNavy);
// A ribbon banner with a word on it, centred on (cx, cy).
void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb base, const std::string& word,
            double size);
TextStyle LabelStyle(double size, Rgb base);

}  // namespace artgen
