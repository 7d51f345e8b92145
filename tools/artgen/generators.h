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
void MakeScreens(Registry& reg);
void MakeSounds(Registry& reg);
void MakeMusic(Registry& reg);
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
void DrawLevel(cairo_t* cr, int world);  // 1..7
void DrawFarLayer(cairo_t* cr, int world);  // 5..7
Rgb WorldSky(int world);  // the colour a world looks best over, for previews

// Small shared pictures.
void DrawCoin(cairo_t* cr, double cx, double cy, double r, Rgb metal, const std::string& label);
void DrawLock(cairo_t* cr, double cx, double cy, double s);
void DrawFuelCan(cairo_t* cr, double cx, double cy, double h);
void DrawShieldEmblem(cairo_t* cr, double cx, double cy, double h, Rgb c);
void DrawRocket(cairo_t* cr, double x, double y, double len, double thick, Rgb body, Rgb tip);

}  // namespace artgen
