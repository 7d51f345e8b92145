/*
 * Holds the fingerprint of a display tree against the pixels the renderer draws for it: a change
 * that alters the pixels must alter the number, and a change that leaves them alone must leave it
 * alone. Both tests build a fresh Scene for each row of a table, take pixels and fingerprint,
 * apply the row's change and take both again. The pixels are compared first, since they prove that
 * the row really does, or does not, alter the picture. One Pixels renderer serves all rows of a
 * test, and the pictures sit in the shared Assets.
 */
#include "engine/display/fingerprint.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/display/display_object.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

// A software renderer on a surface of the content's size, as the screenshots draw.
struct Pixels {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<Renderer> r;
  Pixels() {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    r = std::make_unique<Renderer>(sdl);
  }
  ~Pixels() {
    // The Renderer was built on sdl, so it goes first, then the SDL renderer, then the surface
    // that one draws into.
    r.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<uint8_t> of(const DisplayObject& root) {
    // Opaque black wipes what the previous scene left on the shared surface.
    r->clear({0, 0, 0, 255});
    r->draw(root);
    // SDL may queue draw calls; reading the surface directly needs them carried out first.
    SDL_RenderFlush(sdl);
    auto* p = static_cast<const uint8_t*>(surface->pixels);
    // Copies whole rows by pitch, padding included, so a later call cannot change an earlier
    // result. At 4 bytes a pixel, a row of 800 is at least 3200 bytes.
    return {p, p + size_t(surface->pitch) * size_t(surface->h)};
  }
};

// One object of every kind, apart on the screen, under a group that may clip.
struct Scene {
  GroupPtr root = newGroup();
  GroupPtr group = newGroup();
  std::shared_ptr<Image> image = newImage("coin_100.png");
  std::shared_ptr<Image> under = newImage("pause.png");  // overlaps the image's corner
  std::shared_ptr<Sprite> sprite = newSprite("explosion.png", 120, 120, {{"boom", 1, 10, 1000, 0}});
  std::shared_ptr<Text> text = newText("12", 300, 60, "Antonio", 30);
  std::shared_ptr<Text> embossed = newEmbossedText("34", 400, 60, "Antonio", 30);
  std::shared_ptr<Rect> rect = newRect(100, 300, 60, 40);
  std::shared_ptr<Rect> rounded = newRoundedRect(250, 300, 80, 40, 12);
  std::shared_ptr<Line> line = newLine(400, 300, 480, 340);
  std::shared_ptr<Circle> circle = newCircle(600, 320, 30);
  Scene() {
    root->isRoot = true;
    root->insert(group);
    under->setPosition(80, 80);
    image->setPosition(100, 100);
    sprite->setPosition(650, 100);
    rect->setStroke(0, 0, 255, 3);
    rounded->setFill(200, 50, 50);
    line->lineWidth = 4;
    circle->setFill(20, 200, 20);
    circle->strokeWidth = 3, circle->stroke = {255, 255, 0, 255};
    // Insertion order is the drawing order: under goes first, so the image covers their shared
    // corner until the restacked row brings under to the front.
    for (ObjectPtr o :
         std::initializer_list<ObjectPtr>{under, image, sprite, text, embossed, rect, rounded, line, circle})
      group->insert(o);
  }
};

struct FingerprintTest : ::testing::Test {
  void SetUp() override { Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS); }
};

// A row for every drawn property, each settable field or setter: the change alters the pixels the renderer
// draws, and so it must alter the fingerprint.
TEST_F(FingerprintTest, EveryDrawnPropertyChangesIt) {
  // The clip rows set width and height together, as a clip needs both to describe an area. A clipW
  // of 500, for example, cuts away the circle at x 600 and the sprite at x 650.
  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> rows = {
      {"x", [](Scene& s) { s.image->setX(130); }},
      {"y", [](Scene& s) { s.image->setY(130); }},
      {"rotation", [](Scene& s) { s.rect->setRotation(30); }},
      {"x scale", [](Scene& s) { s.rect->setXScale(1.5); }},
      {"y scale", [](Scene& s) { s.rect->setYScale(0.5); }},
      {"alpha", [](Scene& s) { s.image->setAlpha(0.5); }},
      {"anchor", [](Scene& s) { s.rect->setAnchor(0, 0); }},
      {"hidden", [](Scene& s) { s.image->hide(); }},
      {"restacked", [](Scene& s) { s.under->toFront(); }},
      {"removed", [](Scene& s) { s.circle->removeSelf(); }},
      {"added", [](Scene& s) { s.group->insert(newRect(700, 400, 20, 20)); }},
      {"group moved", [](Scene& s) { s.group->setPosition(10, 0); }},
      {"group turned", [](Scene& s) { s.group->setRotation(2); }},
      {"group scaled", [](Scene& s) { s.group->setScale(1.1); }},
      {"group faded", [](Scene& s) { s.group->setAlpha(0.5); }},
      {"group clip", [](Scene& s) { s.group->clipW = 500, s.group->clipH = 480; }},
      {"group clip x", [](Scene& s) { s.group->clipX = 100, s.group->clipW = 800, s.group->clipH = 480; }},
      {"group clip y", [](Scene& s) { s.group->clipY = 100, s.group->clipW = 800, s.group->clipH = 480; }},
      {"group clip height", [](Scene& s) { s.group->clipW = 800, s.group->clipH = 200; }},
      {"picture", [](Scene& s) { s.image->setFile("pause.png"); }},
      {"picture size", [](Scene& s) { s.image->setSize(30, 30); }},
      {"picture rewritten",
       [](Scene&) {
         SurfacePtr px(SDL_CreateRGBSurfaceWithFormat(0, 50, 50, 32, SDL_PIXELFORMAT_ARGB8888));
         // 0xff00ff00 in ARGB is opaque green. The image object is not touched, just the picture
         // stored under its file name, so a fingerprint built from the name alone would miss this
         // change.
         SDL_FillRect(px.get(), nullptr, 0xff00ff00);
         Assets::instance().adopt("coin_100.png", std::move(px));
       }},
      {"sprite frame", [](Scene& s) { s.sprite->setFrame(5); }},
      {"text", [](Scene& s) { s.text->setText("13"); }},
      {"text colour", [](Scene& s) { s.text->setFill(255, 0, 0); }},
      {"text opacity", [](Scene& s) { s.text->fill.a = 100; }},
      {"embossed text", [](Scene& s) { s.embossed->setText("35"); }},
      {"text rim", [](Scene& s) { s.text->setOutline(2); }},
      {"text rim colour",
       [](Scene& s) {
         s.embossed->setOutline(2, {0, 0, 255, 255});
         s.embossed->outlineColor = {255, 0, 0, 255};
       }},
      {"rect size", [](Scene& s) { s.rect->setSize(70, 40); }},
      {"rect fill", [](Scene& s) { s.rect->setFill(9, 9, 9); }},
      {"rect fill opacity", [](Scene& s) { s.rect->fill.a = 100; }},
      {"rect stroke colour",
       [](Scene& s) {
         s.rect->stroke = {255, 0, 0, 255};
       }},
      {"rect stroke width", [](Scene& s) { s.rect->strokeWidth = 6; }},
      {"rounded size", [](Scene& s) { s.rounded->setSize(90, 40); }},
      {"line grows",
       [](Scene& s) {
         s.line->append({120, 0});
       }},
      {"line colour", [](Scene& s) { s.line->setColor(255, 0, 0); }},
      {"line width", [](Scene& s) { s.line->lineWidth = 8; }},
      {"line ends", [](Scene& s) { s.line->roundEnds = true; }},
      {"circle fill", [](Scene& s) { s.circle->setFill(1, 2, 3); }},
      {"circle stroke colour",
       [](Scene& s) {
         s.circle->stroke = {0, 0, 255, 255};
       }},
      {"circle stroke width", [](Scene& s) { s.circle->strokeWidth = 8; }},
  };
  Pixels px;
  for (auto& [what, change] : rows) {
    SCOPED_TRACE(what);
    Scene s;
    auto before = px.of(*s.root);
    uint64_t fp = fingerprint(*s.root);
    EXPECT_EQ(fingerprint(*s.root), fp);
    change(s);
    // Stops the test at a row with no visible effect, as its fingerprint check would mean nothing.
    ASSERT_NE(px.of(*s.root), before) << "the row changes nothing drawn";
    EXPECT_NE(fingerprint(*s.root), fp);
    // Drops the green picture that the rewritten row adopted, so later scenes do not start with
    // it.
    Assets::instance().forget("coin_100.png");
  }
}

// Only what is drawn counts: a change to something hidden, fully transparent, off screen or under an opaque
// fill leaves the picture and so the fingerprint as they were.
TEST_F(FingerprintTest, WhatIsNotDrawnDoesNotChangeIt) {
  using Step = std::function<void(Scene&, Group&)>;
  struct Row {
    const char* what;
    // before puts the scene into its starting state ahead of the baseline and may be null; change
    // is the step that must stay invisible.
    Step before, change;
  };
  const std::vector<Row> rows = {
      {"hidden", [](Scene& s, Group&) { s.image->hide(); },
       [](Scene& s, Group&) { s.image->setPosition(50, 50); }},
      {"faded out", [](Scene& s, Group&) { s.image->setAlpha(0); },
       [](Scene& s, Group&) { s.image->setFile("pause.png"); }},
      {"transparent picture", nullptr, [](Scene&, Group& extra) { extra.children()[0]->setX(300); }},
      {"off screen", nullptr, [](Scene&, Group& extra) { extra.children()[1]->setY(-300); }},
      {"under an opaque fill", nullptr, [](Scene&, Group& extra) { extra.children()[2]->setX(60); }},
  };
  Pixels px;
  for (auto& row : rows) {
    SCOPED_TRACE(row.what);
    Scene s;
    auto extra = newGroup();
    s.root->insert(extra);
    auto strip = newImage("invisiblePng.png");
    strip->setPosition(400, 240);
    // The rows pick these children by index, so the order matters: strip 0, off-screen rect 1,
    // covered rect 2.
    extra->insert(strip);
    // Centred, it spans y -225..-175, above the screen; its row moves it to -325..-275, still
    // outside.
    extra->insert(newRect(400, -200, 50, 50));
    // Spans x 30..50, y 430..450, inside the cover's x 0..120, y 400..480; moved to x 60 it spans
    // 50..70 and stays covered.
    extra->insert(newRect(40, 440, 20, 20));
    auto cover = newRect(60, 440, 120, 80);
    cover->setFill(10, 20, 30);
    // Inserted into the root after extra, so it is drawn over extra's children.
    s.root->insert(cover);
    if (row.before) row.before(s, *extra);
    auto before = px.of(*s.root);
    uint64_t fp = fingerprint(*s.root);
    row.change(s, *extra);
    EXPECT_EQ(px.of(*s.root), before);
    EXPECT_EQ(fingerprint(*s.root), fp);
  }
}

}  // namespace
}  // namespace eng
