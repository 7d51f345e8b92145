#include "engine/display/fingerprint.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/display/display_object.h"

namespace eng {
namespace {

// Every change that alters the picture alters the fingerprint; a tree left alone keeps it.
TEST(Fingerprint, ChangesWithEveryDrawnChangeAndOnlyThen) {
  auto root = newGroup();
  auto img = newImageRect("a.png", 10, 10);
  auto text = newText("12", 0, 0, "Antonio", 20);
  auto line = newLine(0, 0, 5, 5);
  auto rect = newRect(0, 0, 4, 4);
  for (ObjectPtr o : {ObjectPtr(img), ObjectPtr(text), ObjectPtr(line), ObjectPtr(rect)}) root->insert(o);
  uint64_t base = fingerprint(*root);
  EXPECT_EQ(fingerprint(*root), base);

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"move", [&] { img->setX(1); }},
      {"scale", [&] { img->setScale(0.9); }},
      {"turn", [&] { img->setRotation(5); }},
      {"fade", [&] { img->setAlpha(0.5); }},
      {"picture", [&] { img->setFile("b.png"); }},
      {"text", [&] { text->setText("13"); }},
      {"text colour", [&] { text->setFill(1, 2, 3); }},
      {"stroke grows",
       [&] {
         line->append({9, 9});
       }},
      {"fill", [&] { rect->setFill(9, 9, 9); }},
      {"size", [&] { rect->setSize(5, 4); }},
      {"new object", [&] { root->insert(newRect(0, 0, 1, 1)); }},
      {"restack", [&] { img->toFront(); }},
      {"hide", [&] { img->hide(); }},
  };
  uint64_t last = base;
  for (auto& [what, change] : changes) {
    change();
    uint64_t now = fingerprint(*root);
    EXPECT_NE(now, last) << what;
    last = now;
  }
}

// What is hidden is not drawn, so changing it does not ask for a new picture.
TEST(Fingerprint, IgnoresHiddenObjects) {
  auto root = newGroup();
  auto img = newImageRect("a.png", 10, 10);
  root->insert(img);
  img->hide();
  uint64_t before = fingerprint(*root);
  img->setPosition(50, 50);
  img->setFile("b.png");
  EXPECT_EQ(fingerprint(*root), before);
}

}  // namespace
}  // namespace eng
