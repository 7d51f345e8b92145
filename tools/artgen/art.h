// The canvas type every generator draws on, and the registry that writes the files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// An ARGB canvas with its drawing context.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(Canvas&& o) noexcept;
  Canvas& operator=(Canvas&&) = delete;
  Canvas(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

struct ImageEntry {
  std::string name;
  int frames;
  Canvas canvas;
};

struct SoundEntry {
  std::string name;
  std::vector<float> wave;  // mono preview for the contact sheet
  double seconds;
};

class Registry {
 public:
  explicit Registry(std::filesystem::path out) : out_(std::move(out)) {}
  // Writes the picture as a PNG named `name` and keeps it for the contact sheet.
  void Image(const std::string& name, Canvas&& c, int frames = 1);
  void Sound(const std::string& name, const std::vector<uint8_t>& bytes, std::vector<float> wave,
             double seconds);
  const std::vector<ImageEntry>& images() const { return images_; }
  const std::vector<SoundEntry>& sounds() const { return sounds_; }
  const std::filesystem::path& out() const { return out_; }

 private:
  std::filesystem::path out_;
  std::vector<ImageEntry> images_;
  std::vector<SoundEntry> sounds_;
};

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);

}  // namespace artgen
