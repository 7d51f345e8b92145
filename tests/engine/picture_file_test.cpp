#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/assets/png_check.h"
#include "engine/assets/png_write.h"
#include "engine/core/file_writer.h"
#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"
#include "file_faults.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("skarvel-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Durability::shared().flush();  // no sync may still be on its way into the directory
    fs::remove_all(dir_);
  }

  fs::path writePicture(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    fs::path f = dir_ / name;
    EXPECT_EQ(IMG_SavePNG(s, f.c_str()), 0);
    SDL_FreeSurface(s);
    return f;
  }
  fs::path writeBytes(const std::string& name, const std::string& bytes) {
    fs::path f = dir_ / name;
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  static std::string bytesOf(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A PNG signature and an IHDR chunk claiming w x h, and nothing else.
  static std::string headerClaiming(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    auto be = [&](uint32_t v) {
      for (int sh : {24, 16, 8, 0}) s += char((v >> sh) & 0xFF);
    };
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // a CRC nobody gets to check
    return s;
  }

  fs::path dir_;
};

TEST_F(PictureFiles, TheCheckedLoaderRefusesBadFilesWithTheirReason) {
  std::string good = bytesOf(writePicture("good.png", 64, 32));
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    PngProblem problem;
    const char* says;
  } cases[] = {
      {"missing.png", "", PngProblem::Missing, "missing.png does not exist"},
      {"text.png", "not a picture at all", PngProblem::Undecodable, "text.png is not a PNG picture"},
      {"short.png", good.substr(0, 12), PngProblem::Undecodable, "short.png has no PNG header"},
      {"truncated.png", good.substr(0, good.size() / 2), PngProblem::Undecodable,
       "truncated.png cannot be decoded"},
      {"huge.png", headerClaiming(100000, 100000), PngProblem::TooLarge,
       "huge.png claims 100000 x 100000 pixels, more than 4096 a side"},
      {"wide.png", headerClaiming(4097, 1), PngProblem::TooLarge, "wide.png claims 4097 x 1 pixels"},
      {"empty.png", headerClaiming(0, 5), PngProblem::Undecodable, "empty.png claims an empty picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) writeBytes(c.name, c.bytes);
    CheckedPng p = loadCheckedPng(dir_ / c.name);
    EXPECT_FALSE(p);
    EXPECT_EQ(p.problem, c.problem);
    EXPECT_EQ(p.reason.rfind(c.says, 0), 0u) << p.reason;
    EXPECT_EQ(p.pixels, nullptr);
    // Only read: a bad file stays where it was.
    EXPECT_EQ(fs::exists(dir_ / c.name), !c.bytes.empty());
    if (c.bytes.empty()) continue;
    // The same bytes in memory meet the same checks.
    CheckedPng m =
        loadCheckedPng(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.name);
    EXPECT_EQ(m.problem, c.problem);
    EXPECT_EQ(m.reason.rfind(c.says, 0), 0u) << m.reason;
  }
  EXPECT_TRUE(loadCheckedPng(reinterpret_cast<const unsigned char*>(good.data()), good.size(), "good.png"));
  EXPECT_EQ(loadCheckedPng(nullptr, 0, "nothing.png").problem, PngProblem::Undecodable);

  CheckedPng ok = loadCheckedPng(dir_ / "good.png");
  ASSERT_TRUE(ok) << ok.reason;
  EXPECT_EQ(ok.width, 64);
  EXPECT_EQ(ok.height, 32);
  ASSERT_NE(ok.pixels, nullptr);
  EXPECT_EQ(ok.pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(static_cast<uint32_t*>(ok.pixels->pixels)[0], 0xFF0A141Eu);

  writePicture("edge.png", kMaxPictureSide, 1);
  EXPECT_TRUE(loadCheckedPng(dir_ / "edge.png"));
  // The header check alone never decodes, so it answers for a claim it could not hold in memory.
  EXPECT_EQ(checkPngHeader(dir_ / "huge.png").problem, PngProblem::TooLarge);
}

TEST_F(PictureFiles, AReplacedPictureIsTheOldOneOrTheWholeNewOne) {
  fs::path target = writePicture("design.png", 8, 8);
  std::string old = bytesOf(target);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 0, 0, 255));

  auto onlyTarget = [&] {
    return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()) == 1;
  };
  for (skarvel::test::DiskFault fault :
       {skarvel::test::DiskFault::Full, skarvel::test::DiskFault::ReadOnly}) {
    skarvel::test::FaultyDisk disk(dir_, fault);
    auto failure = writePngReplacing(s, target);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(fault == skarvel::test::DiskFault::Full ? "No space left on device"
                                                                    : "Read-only file system"),
              std::string::npos)
        << *failure;
    EXPECT_TRUE(onlyTarget());
    EXPECT_EQ(bytesOf(target), old);
  }

  // Things planted at the temporary names (the fixed one of older builds, the next random one) are passed
  // over, never written through.
  fs::create_symlink("/dev/full", dir_ / "design.png.tmp");
  fs::create_directory(dir_ / "design.png.planted00000.tmp");
  setTemporaryNamesForTest({"planted00000"});
  EXPECT_FALSE(writePngReplacing(s, target));
  EXPECT_TRUE(fs::is_symlink(dir_ / "design.png.tmp"));
  EXPECT_TRUE(fs::is_directory(dir_ / "design.png.planted00000.tmp"));
  CheckedPng back = loadCheckedPng(target);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.width, 20);
  EXPECT_EQ(back.height, 10);
  SDL_FreeSurface(s);
}

// The headless host with an output of more pixels than content units, as a high-density screen has.
class DenseHeadless : public Backend {
 public:
  explicit DenseHeadless(Vec2 px) : px_(px) { SDL_Init(0); }
  ~DenseHeadless() override { SDL_Quit(); }
  bool headless() const override { return true; }
  std::unique_ptr<AudioBackend> makeAudio() override { return makeSilentAudio(); }
  Vec2 outputPixelsPerUnit() const override { return px_; }

 private:
  Vec2 px_;
};

std::array<int, 3> pixelAt(const CheckedPng& p, int x, int y) {
  uint32_t v =
      static_cast<const uint32_t*>(p.pixels->pixels)[size_t(y) * size_t(p.pixels->pitch / 4) + size_t(x)];
  return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

// Up to twice the content's size: a phone at three or four times gets a picture of two, in its shape.
TEST_F(PictureFiles, ARegionIsCapturedAtTheOutputsPixelResolution) {
  struct Case {
    Vec2 output, px;
    int w, h;
  } cases[] = {{{1, 1}, {1, 1}, 790, 320},
               {{2, 2}, {2, 2}, 1580, 640},
               {{1.5, 1.25}, {1.5, 1.25}, 1185, 400},
               {{3.165, 2.4375}, {2, 2.4375 * 2 / 3.165}, 1580, 493}};
  for (auto c : cases) {
    SCOPED_TRACE(c.w);
    EngineOptions o;
    o.dataDir = dir_;
    Engine e(o, std::make_unique<DenseHeadless>(c.output));
    auto r = newRect(400, 240, 800, 480);
    r->setFill(0, 0, 255);
    e.stage->insert(r);
    auto mark = newRect(105, 180, 10, 10);  // x 100..110, y 175..185
    mark->setFill(255, 0, 0);
    e.stage->insert(mark);
    ASSERT_TRUE(e.captureRegion(5, 80, 790, 320, "region.png"));
    CheckedPng p = loadCheckedPng(dir_ / "region.png");
    ASSERT_TRUE(p) << p.reason;
    EXPECT_EQ(p.width, c.w);
    EXPECT_EQ(p.height, c.h);
    auto at = [&](double x, double y) { return pixelAt(p, int((x - 5) * c.px.x), int((y - 80) * c.px.y)); };
    EXPECT_EQ(at(105, 180), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(120, 180), (std::array<int, 3>{0, 0, 255}));
    EXPECT_FALSE(fs::exists(dir_ / "region.png.tmp"));
  }
}

// A back end that scales pictures itself (the browser) is handed an object's picture at the content's size
// with the size the file should have; where it declines, and for a region, which its caller reads at once,
// the engine scales and writes it before it returns.
class ScalingHeadless : public DenseHeadless {
 public:
  ScalingHeadless(Vec2 px, bool takes) : DenseHeadless(px), takes_(takes) {}
  bool scalesPictures() const override { return true; }
  bool writePictureLater(SDL_Surface* s, const std::filesystem::path&, int w, int h) override {
    handed = {s->w, s->h, w, h};
    return takes_;
  }
  std::array<int, 4> handed{};

 private:
  bool takes_;
};

TEST_F(PictureFiles, ABackEndThatScalesGetsTheContentSizeAndTheFileSize) {
  struct Case {
    bool region, takes, handed;
  } cases[] = {{false, true, true}, {false, false, true}, {true, true, false}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.region << c.takes);
    fs::remove(dir_ / "scaled.png");
    EngineOptions o;
    o.dataDir = dir_;
    auto backend = std::make_unique<ScalingHeadless>(Vec2{1, 0.5}, c.takes);
    ScalingHeadless& b = *backend;
    Engine e(o, std::move(backend));
    auto all = newGroup();
    e.stage->insert(all);
    auto r = newRect(400, 240, 800, 480);
    r->setFill(0, 0, 255);
    all->insert(r);
    auto mark = newRect(100, 200, 40, 40);  // x 80..120, y 180..220
    mark->setFill(255, 0, 0);
    all->insert(mark);
    ASSERT_TRUE(c.region ? e.captureRegion(0, 0, 800, 480, "scaled.png")
                         : e.captureObject(*all, "scaled.png"));
    const std::array<int, 4> none{}, handed{800, 480, 800, 240};
    EXPECT_EQ(b.handed, c.handed ? handed : none);
    bool written = !c.handed || !c.takes;
    EXPECT_EQ(fs::exists(dir_ / "scaled.png"), written);
    if (!written) continue;
    CheckedPng p = loadCheckedPng(dir_ / "scaled.png");
    ASSERT_TRUE(p) << p.reason;
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 240);
    EXPECT_EQ(pixelAt(p, 100, 100), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixelAt(p, 140, 100), (std::array<int, 3>{0, 0, 255}));
  }
}

TEST_F(PictureFiles, ThickLinesCanHaveRoundEnds) {
  EngineOptions o;
  o.dataDir = dir_;
  Engine e(o, makeHeadlessBackend());
  auto bg = newRect(400, 240, 800, 480);
  bg->setFill(255, 255, 255);
  e.stage->insert(bg);
  auto square = newLine(100, 100, 300, 100);
  auto round = newLine(100, 200, 300, 200);
  for (auto& l : {square, round}) {
    l->lineWidth = 30;
    l->setColor(0, 0, 0);
    e.stage->insert(l);
  }
  round->roundEnds = true;
  ASSERT_TRUE(e.captureRegion(0, 0, 800, 480, "lines.png"));
  CheckedPng p = loadCheckedPng(dir_ / "lines.png");
  ASSERT_TRUE(p);
  const std::array<int, 3> ink{0, 0, 0}, paper{255, 255, 255};
  // Past each end on the axis both are inked; at the corners of the end only the square one is.
  EXPECT_EQ(pixelAt(p, 88, 100), ink);
  EXPECT_EQ(pixelAt(p, 88, 200), ink);
  EXPECT_EQ(pixelAt(p, 311, 200), ink);
  EXPECT_EQ(pixelAt(p, 88, 88), ink);
  EXPECT_EQ(pixelAt(p, 88, 188), paper);
  EXPECT_EQ(pixelAt(p, 311, 212), paper);
  EXPECT_EQ(pixelAt(p, 200, 212), ink);
}

}  // namespace
}  // namespace eng
