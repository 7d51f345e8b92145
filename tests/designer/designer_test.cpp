/*
 * Drives the drawing screen with simulated touches and checks what it shows, stores and logs. A
 * test opens a harness with openDesigner, presses buttons by picture name, draws with stroke, then
 * reads the display list, the settings file or the pixels of customJet.png. That one path is
 * shared state: Save writes it, and previews are looked up by it. The palette is a mode of its
 * own, and drawing needs it closed. The width slider is checked first as a plain function and then
 * through the dragged knob.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "designer_support.h"
#include "file_faults.h"
#include "worlds/designer/width_slider.h"

namespace skarvel::test {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

const Rgb kCanvas = {30, 140, 210};
// The same three numbers as kCanvas, under their settings keys. The two must change together,
// since tests open the screen with these and compare pixels with kCanvas.
const nlohmann::json kCanvasKeys = {{"Color_C_R", 30}, {"Color_C_G", 140}, {"Color_C_B", 210}};

fs::path picturePath(Harness& h) { return h.dataDir() / "customJet.png"; }
std::vector<eng::DisplayObject*> previews(Harness& h) { return h.images(picturePath(h).string()); }

// A later place in the harness's list means nearer the top of the screen. An object that is not in
// the list gets the list's size, so the result is a real place only for an object that is there.
size_t indexOf(Harness& h, const eng::DisplayObject* o) {
  auto all = h.all();
  return size_t(std::find(all.begin(), all.end(), o) - all.begin());
}

int linesStartingWith(Harness& h, const std::string& prefix) {
  // rfind with a start of 0 can match only at the first character, so a line that holds the prefix
  // further on is not counted.
  return int(
      std::count_if(h.console.begin(), h.console.end(), [&](auto& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(Designer, FirstVisitShowsNoPlayUntilSaveWritesTheCanvasAndStrokes) {
  auto h = openDesigner(kCanvasKeys);
  EXPECT_FALSE(h->engine().input.multitouch());
  EXPECT_FALSE(shown(*h, "color_play.png"));
  EXPECT_EQ(linesStartingWith(*h, "File does not exist!"), 1);
  ASSERT_NE(canvas(*h), nullptr);
  EXPECT_EQ(rgbOf(canvas(*h)->fill), kCanvas);

  // The last argument sets how many pieces the stroke is laid in, here four.
  stroke(*h, 100, 240, 300, 240, 4);
  auto pieces = strokes(*h);
  ASSERT_EQ(pieces.size(), 4u);
  for (auto* l : pieces) {
    EXPECT_EQ(l->lineWidth, 5);
    EXPECT_TRUE(l->roundEnds);
    EXPECT_EQ(rgbOf(l->color), kBrush);
  }
  // The bottom row stays above the newest piece.
  for (const char* b : {"color_save.png", "color_arrow.png", "color_clear.png"})
    EXPECT_GT(indexOf(*h, h->image(b)), indexOf(*h, pieces.back())) << b;

  press(*h, "color_save.png");
  EXPECT_TRUE(shown(*h, "color_play.png"));
  Picture p = readPicture(picturePath(*h));
  ASSERT_TRUE(p.png) << p.png.reason;
  EXPECT_EQ(p.width(), 790);
  EXPECT_EQ(p.height(), 320);
  // Picture (x, y) is screen (x + 5, y + 80).
  EXPECT_EQ(p.at(0, 0), kCanvas);
  EXPECT_EQ(p.at(789, 319), kCanvas);
  // The stroke ran along screen y 240 from x 100 to 300. Picture (400, 160) is screen (405, 240),
  // beyond its end, so the canvas still shows; picture (195, 160) is screen (200, 240), halfway
  // along it.
  EXPECT_EQ(p.at(400, 160), kCanvas);
  EXPECT_EQ(p.at(195, 160), kBrush);
  // Picture x 93 is screen x 98, two pixels left of the start and within half the line width of 5.
  EXPECT_EQ(p.at(93, 160), kBrush);  // the round end reaches past the first point

  auto shots = previews(*h);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0]->shown());
  EXPECT_EQ(shots[0]->width(), 133);
  EXPECT_EQ(shots[0]->height(), 41);
  EXPECT_EQ(shots[0]->screenCentre().x, 200);
  EXPECT_EQ(shots[0]->screenCentre().y, 40);

  // A later Save lays its preview over the first.
  press(*h, "color_save.png");
  shots = previews(*h);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_GT(indexOf(*h, shots[1]), indexOf(*h, shots[0]));
}

TEST(Designer, PickingACanvasColourStoresItAndHidesPlayUntilTheNextSave) {
  auto h = openDesigner();
  press(*h, "color_save.png");
  ASSERT_TRUE(shown(*h, "color_play.png"));
  // Reads the colour from a screenshot, so it tells what is really drawn and not just which file
  // the object names. Point (150, 30) lies inside the preview, which is 133 by 41 around (200, 40)
  // and so spans x 133.5 to 266.5 and y 19.5 to 60.5.
  auto previewPixel = [&] {
    EXPECT_TRUE(h->engine().screenshot(h->dataDir() / "look.png"));
    return readPicture(h->dataDir() / "look.png").at(150, 30);
  };
  EXPECT_EQ(previewPixel(), (Rgb{255, 255, 255}));

  press(*h, "color_arrow.png");
  EXPECT_FALSE(shown(*h, "color_arrow.png"));
  auto sw = swatches(*h);
  ASSERT_EQ(sw.size(), 7u);
  EXPECT_EQ(rgbOf(sw[3]->fill), (Rgb{255, 255, 255}));  // the stored white
  for (int i : {0, 1, 2}) EXPECT_EQ(sw[size_t(i)]->cornerRadius(), 100);
  for (int i : {3, 4, 5, 6}) EXPECT_EQ(sw[size_t(i)]->cornerRadius(), 50);

  // No drawing while the palette is open.
  stroke(*h, 300, 120, 500, 120);
  EXPECT_TRUE(strokes(*h).empty());

  // Read before the tap, because picking closes the palette and takes its swatches away.
  Rgb picked = rgbOf(sw[0]->fill);
  h->tap(sw[0]->x(), sw[0]->y());
  auto file = h->fileSettings();
  EXPECT_EQ((Rgb{file["Color_C_R"], file["Color_C_G"], file["Color_C_B"]}), picked);
  EXPECT_EQ(rgbOf(canvas(*h)->fill), picked);
  EXPECT_FALSE(shown(*h, "color_play.png"));
  // The old picture is still on disk while Play is hidden, so within a visit the file's existence
  // alone does not decide whether Play shows.
  EXPECT_TRUE(fs::exists(picturePath(*h)));
  // The palette closed.
  EXPECT_TRUE(swatches(*h).empty());
  EXPECT_EQ(knob(*h), nullptr);
  EXPECT_FALSE(shown(*h, "color_hide.png"));
  EXPECT_TRUE(shown(*h, "color_arrow.png"));
  // The palette's frame step has to end with it, or it would run on with no knob to look after.
  EXPECT_EQ(h->engine().scenes.current()->frames.size(), 0u);

  press(*h, "color_save.png");
  EXPECT_TRUE(shown(*h, "color_play.png"));
  EXPECT_EQ(readPicture(picturePath(*h)).at(10, 10), picked);
  // The new preview shows the new picture, not what was drawn from the old file.
  EXPECT_EQ(previewPixel(), picked);
}

TEST(Designer, ClearRemovesTheStrokesOnly) {
  auto h = openDesigner();
  stroke(*h, 100, 200, 400, 300);
  press(*h, "color_save.png");
  std::string saved = bytesOf(picturePath(*h));

  press(*h, "color_clear.png");
  EXPECT_TRUE(strokes(*h).empty());
  EXPECT_TRUE(shown(*h, "color_play.png"));
  ASSERT_EQ(previews(*h).size(), 1u);
  EXPECT_TRUE(previews(*h)[0]->shown());
  EXPECT_EQ(bytesOf(picturePath(*h)), saved);

  // Later strokes go on, in a new layer, under the buttons.
  stroke(*h, 100, 200, 400, 300, 2);
  auto pieces = strokes(*h);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_GT(indexOf(*h, h->image("color_clear.png")), indexOf(*h, pieces.back()));
}

TEST(Designer, TheMiddleSwatchPaintsInTheCanvasColour) {
  auto h = openDesigner(kCanvasKeys);
  stroke(*h, 100, 240, 400, 240);
  press(*h, "color_arrow.png");
  auto sw = swatches(*h);
  ASSERT_EQ(sw.size(), 7u);
  h->tap(sw[3]->x(), sw[3]->y());
  EXPECT_TRUE(swatches(*h).empty());

  // Counted first, so that the newest piece is known to come from the second stroke.
  size_t before = strokes(*h).size();
  stroke(*h, 100, 240, 400, 240);
  auto pieces = strokes(*h);
  ASSERT_GT(pieces.size(), before);
  EXPECT_EQ(rgbOf(pieces.back()->color), kCanvas);

  press(*h, "color_save.png");
  Picture p = readPicture(picturePath(*h));
  // Picture row 160 is screen y 240, the row both strokes ran along, and the points are screen x
  // 105, 205 and 305. The canvas colour there means the second stroke covered the first.
  for (int x : {100, 200, 300}) EXPECT_EQ(p.at(x, 160), kCanvas) << x;
}

TEST(WidthSlider, BandsGiveTheWidthAndTheEdgesKeepThePreviousLook) {
  // The bands are open at both ends: 260 to 350 gives width 5, 350 to 425 gives 10, 425 to 525
  // gives 20 and 525 to 550 gives 30. A position on an edge or outside the span matches no band
  // and gets the look passed in. So 349.5 gives 5 and 351 gives 10, but 350 gives the previous 20.
  const designer::KnobLook prev{20, 1.6};
  struct Case {
    double x;
    int width;
    double scale;
  } cases[] = {{261, 5, 1},    {349.5, 5, 1},  {351, 10, 1.3}, {424, 10, 1.3}, {426, 20, 1.6},
               {524, 20, 1.6}, {526, 30, 1.9}, {549, 30, 1.9}, {260, 20, 1.6}, {350, 20, 1.6},
               {425, 20, 1.6}, {525, 20, 1.6}, {550, 20, 1.6}, {100, 20, 1.6}, {700, 20, 1.6}};
  for (auto c : cases) {
    SCOPED_TRACE(c.x);
    auto look = designer::knobLookAt(c.x, prev);
    EXPECT_EQ(look.width, c.width);
    EXPECT_EQ(look.scale, c.scale);
  }
}

// The knob is dragged by its centre; the palette's frame step runs between drags.
void dragKnob(Harness& h, double from, double to) {
  h.drag(from, kKnobY, to, kKnobY, 1);
  h.frames(1);
}

// Measures the width from a drawn line. Drawing is off while the palette is open, so this closes
// it first and leaves it closed; a caller that wants the knob again has to press the arrow.
int brushWidthByStroke(Harness& h) {
  press(h, "color_hide.png");
  stroke(h, 100, 150, 200, 150, 1);
  return int(strokes(h).back()->lineWidth);
}

TEST(WidthSlider, AKnobDroppedExactlyOnABandEdgeKeepsThePreviousWidth) {
  auto h = openDesigner();
  press(*h, "color_arrow.png");
  ASSERT_NE(knob(*h), nullptr);
  EXPECT_EQ(knob(*h)->x(), 265);
  EXPECT_EQ(knob(*h)->xScale(), 1);

  dragKnob(*h, 265, 450);
  EXPECT_EQ(knob(*h)->xScale(), 1.6);
  dragKnob(*h, 450, 350);
  EXPECT_EQ(knob(*h)->x(), 350);
  EXPECT_EQ(knob(*h)->xScale(), 1.6);
  EXPECT_EQ(brushWidthByStroke(*h), 20);

  // Reopened, the knob sits where its width puts it.
  press(*h, "color_arrow.png");
  // Not the 350 where it was dropped: the place follows from width 20. 425 is a band edge too, so
  // the knob keeps 20 there until it is moved to 400, inside the band for 10.
  EXPECT_EQ(knob(*h)->x(), 425);
  EXPECT_EQ(knob(*h)->xScale(), 1.6);
  dragKnob(*h, 425, 400);
  EXPECT_EQ(knob(*h)->xScale(), 1.3);
  EXPECT_EQ(brushWidthByStroke(*h), 10);
}

TEST(WidthSlider, AFastDragPastAnEndStaysBeyondUntilTheFingerLifts) {
  struct Case {
    double start, past, back, snap;
  } cases[] = {{450, 700, 500, 550}, {450, 100, 300, 260}};
  for (auto c : cases) {
    SCOPED_TRACE(c.past);
    auto h = openDesigner();
    press(*h, "color_arrow.png");
    dragKnob(*h, 265, c.start);
    ASSERT_EQ(knob(*h)->xScale(), 1.6);

    h->touch(eng::TouchPhase::Began, c.start, kKnobY);
    // One move jumps from inside the span to beyond its end, with no position in between for an
    // end stop to catch.
    h->touch(eng::TouchPhase::Moved, c.past, kKnobY);
    EXPECT_EQ(knob(*h)->x(), c.past);
    h->touch(eng::TouchPhase::Moved, c.back, kKnobY);  // ignored: the knob is outside the span
    // Frames pass with the finger still down, to show that the frame step does not pull the knob
    // back before the release.
    h->frames(3);
    EXPECT_EQ(knob(*h)->x(), c.past);
    h->touch(eng::TouchPhase::Ended, c.back, kKnobY);
    h->frames(1);
    EXPECT_EQ(knob(*h)->x(), c.snap);
    EXPECT_EQ(knob(*h)->xScale(), 1.6);  // the end stops keep the width too
    EXPECT_EQ(brushWidthByStroke(*h), 20);
  }
}

TEST(Designer, EachVisitStartsWithTheFreshBrushOnTheStoredCanvasColour) {
  auto h = openDesigner();
  press(*h, "color_arrow.png");
  dragKnob(*h, 265, 450);
  auto sw = swatches(*h);
  h->tap(sw[5]->x(), sw[5]->y());  // a brush colour
  press(*h, "color_arrow.png");
  sw = swatches(*h);
  Rgb canvasColour = rgbOf(sw[1]->fill);
  h->tap(sw[1]->x(), sw[1]->y());
  stroke(*h, 100, 200, 300, 200, 1);
  EXPECT_EQ(strokes(*h).back()->lineWidth, 20);
  // Picking a canvas colour hid Play, so it takes a Save to bring the button back before it can be
  // pressed.
  press(*h, "color_save.png");

  // A press with a small move in it must change the scene once. A scene change raises the
  // generation by one, so a second change on the move or the release would give gen + 2.
  uint64_t gen = h->engine().scenes.generation();
  eng::Vec2 play = centreOf(*h, "color_play.png");
  h->touch(eng::TouchPhase::Began, play.x, play.y);
  h->touch(eng::TouchPhase::Moved, play.x + 2, play.y);
  h->touch(eng::TouchPhase::Ended, play.x + 2, play.y);
  EXPECT_EQ(h->scene(), "speed");
  EXPECT_EQ(h->engine().scenes.generation(), gen + 1);

  h->engine().runHandler([&] { h->engine().scenes.gotoScene("custom_design"); });
  ASSERT_EQ(h->scene(), "custom_design");
  // The canvas colour and the picture outlast the visit. The strokes, the previews, the brush
  // colour and the width do not.
  EXPECT_EQ(rgbOf(canvas(*h)->fill), canvasColour);
  EXPECT_TRUE(shown(*h, "color_play.png"));
  EXPECT_TRUE(strokes(*h).empty());
  EXPECT_TRUE(previews(*h).empty());
  stroke(*h, 100, 200, 300, 200, 1);
  EXPECT_EQ(strokes(*h).back()->lineWidth, 5);
  EXPECT_EQ(rgbOf(strokes(*h).back()->color), kBrush);
  press(*h, "color_arrow.png");
  EXPECT_EQ(knob(*h)->x(), 265);
  EXPECT_EQ(rgbOf(swatches(*h)[3]->fill), canvasColour);
}

// A documents directory that cannot take the picture: full, or read-only.
TEST(Designer, AFailedSaveKeepsTheEarlierPictureAndShowsNoPlayForIt) {
  for (DiskFault how : {DiskFault::Full, DiskFault::ReadOnly}) {
    SCOPED_TRACE(how == DiskFault::Full ? "full" : "read-only");
    auto h = openDesigner();
    FaultyDisk disk(h->dataDir(), how);
    stroke(*h, 100, 200, 300, 200);
    press(*h, "color_save.png");
    EXPECT_EQ(linesStartingWith(*h, "Design not saved: "), 1);
    EXPECT_FALSE(fs::exists(picturePath(*h)));
    EXPECT_FALSE(shown(*h, "color_play.png"));
    EXPECT_TRUE(previews(*h).empty());

    disk.set(DiskFault::None);
    press(*h, "color_save.png");
    ASSERT_TRUE(shown(*h, "color_play.png"));
    std::string saved = bytesOf(picturePath(*h));
    // Picking a new canvas colour hides Play while the good picture stays on disk, which is the
    // state the second failure has to leave alone.
    press(*h, "color_arrow.png");
    auto sw = swatches(*h);
    h->tap(sw[0]->x(), sw[0]->y());
    ASSERT_FALSE(shown(*h, "color_play.png"));

    disk.set(how);
    press(*h, "color_save.png");
    // The console runs on through the whole pass: one line from the first failure, none from the
    // good Save, one from this failure.
    EXPECT_EQ(linesStartingWith(*h, "Design not saved: "), 2);
    EXPECT_EQ(bytesOf(picturePath(*h)), saved);
    EXPECT_FALSE(shown(*h, "color_play.png"));
    EXPECT_EQ(previews(*h).size(), 1u);
  }
}

}  // namespace
}  // namespace skarvel::test
