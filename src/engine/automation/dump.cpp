/*
 * Turns the engine's display tree and running state into JSON, and condenses that JSON into hashes
 * a recording can compare. dumpState walks the stage and has objectJson describe what it finds;
 * stateCheck builds the same dump and hashes part of it, and checkLine prints the result in the
 * form parseScriptLine reads back. A field added to objectJson therefore changes the tree hash,
 * and recordings made before it stop matching.
 */
#include "engine/automation/dump.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

nlohmann::json objectJson(const DisplayObject& o) {
  nlohmann::json j;
  j["kind"] = kindName(o.kind());
  if (o.kind() == Kind::Image) j["image"] = static_cast<const Image&>(o).file();
  if (o.kind() == Kind::Sprite) j["image"] = static_cast<const Sprite&>(o).file();
  if (o.kind() == Kind::Text) j["text"] = static_cast<const Text&>(o).text();
  if (o.body()) j["tag"] = o.myName;
  if (!o.name.empty()) j["name"] = o.name;
  Vec2 c = o.screenCentre();
  // Keeps three decimals: 1.23456 * 1000 rounds to 1235 and gives 1.235, so a tiny arithmetic
  // difference seldom reaches the tree hash.
  auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
  j["x"] = round3(c.x);
  j["y"] = round3(c.y);
  j["width"] = round3(o.width());
  j["height"] = round3(o.height());
  j["xScale"] = round3(o.xScale());
  j["yScale"] = round3(o.yScale());
  j["rotation"] = round3(o.rotation());
  j["alpha"] = round3(o.alpha());
  j["visible"] = o.shown();
  if (o.kind() == Kind::Sprite) {
    auto& s = static_cast<const Sprite&>(o);
    j["sequence"] = s.sequence();
    j["frame"] = s.frame();
    j["playing"] = s.isPlaying();
  }
  auto rgb = [](Color col) { return nlohmann::json::array({col.r, col.g, col.b}); };
  if (o.kind() == Kind::Rect || o.kind() == Kind::RoundRect)
    j["fill"] = rgb(static_cast<const Rect&>(o).fill);
  if (o.kind() == Kind::Circle) j["fill"] = rgb(static_cast<const Circle&>(o).fill);
  if (o.kind() == Kind::Text) {
    auto& t = static_cast<const Text&>(o);
    j["fill"] = rgb(t.fill);
    if (t.outlineWidth > 0) j["outline"] = round3(t.outlineWidth);
  }
  if (o.kind() == Kind::Line) j["fill"] = rgb(static_cast<const Line&>(o).color);
  if (o.body()) j["body"] = o.body()->isDynamic() ? "dynamic" : "static";
  return j;
}

}  // namespace

nlohmann::json dumpState(Engine& e, const nlohmann::json& settings) {
  nlohmann::json objects = nlohmann::json::array();
  forEachObject(*e.stage, [&](DisplayObject& o) {
    if (&o == e.stage.get()) return;
    objects.push_back(objectJson(o));
  });
  nlohmann::json frames = nlohmann::json::array();
  if (auto* s = e.scenes.current())
    for (auto& n : s->frames.names()) frames.push_back(n);
  return {{"scene", e.scenes.currentName()},
          {"frame", e.clock.frame()},
          {"time_ms", e.clock.nowMs()},
          {"alert", e.dialogs.alertJson()},
          {"composer", e.dialogs.composerOpen()},
          {"frameHandlers", frames},
          {"objects", objects},
          {"settings", settings},
          {"platform", e.log.toJson()}};
}

namespace {
// FNV-1a over text: the same on every machine and in every run, unlike std::hash or the window's
// fingerprint, which tells objects apart by their addresses.
uint64_t textHash(const std::string& text) {
  // Reading the text as unsigned char keeps bytes from 128 up from being sign-extended, which
  // would make the hash depend on the platform's char. The multiplication wraps at 64 bits by
  // design of the hash.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}
}  // namespace

StateCheck stateCheck(Engine& e, const nlohmann::json& settings) {
  // The tree as the dump gives it, with what is open over it and what runs each frame.
  nlohmann::json d = dumpState(e, nullptr);
  // Settings get a hash of their own, and the frame number, the time and the platform log stay
  // out. JSON objects keep their keys sorted, so the order of the assignments in objectJson does
  // not affect the text.
  std::string tree = nlohmann::json{d["objects"], d["alert"], d["composer"], d["frameHandlers"]}.dump();
  // A picture the game saved is named by its path in the documents directory, which a replay has elsewhere.
  const std::string docs = e.documentsDir().string();
  // An empty path would match at any position and the loop would never end, hence the test before
  // the search.
  for (size_t at = 0; !docs.empty() && (at = tree.find(docs, at)) != std::string::npos;)
    tree.replace(at, docs.size(), "documents");
  return {e.scenes.currentName(), textHash(tree), textHash(settings.dump())};
}

std::string checkLine(uint64_t frame, const StateCheck& c) {
  // The text takes 6 + 16 + 10 + 16 characters and a terminator, 49 in all, so it fits.
  char hashes[80];
  std::snprintf(hashes, sizeof hashes, " tree %016" PRIx64 " settings %016" PRIx64, c.tree, c.settings);
  return "#= frame " + std::to_string(frame) + " scene " + c.scene + hashes;
}

}  // namespace eng
