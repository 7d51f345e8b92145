#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/file_writer.h"
#include "settings/record.h"

namespace skarvel::settings {

inline constexpr const char* kSettingsFileName = "myGameSettings.json";
// A file larger than this is no settings file of ours.
inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;
// Keeps the nesting of values kept from a file shallow enough to write back without deep recursion.
inline constexpr int kMaxNesting = 64;

// The settings file in the documents directory and the one record loaded from it.
class Store {
 public:
  explicit Store(std::filesystem::path documentsDir);

  // Creates the file with the default record on the first start, then loads it over the defaults.
  void bootstrap();

  // Writes the whole record through the engine's writer, so the file is always either the old record or
  // the new one, then hands it to the background sync that keeps its durable copy. A failure prints one
  // line; the record keeps its changes.
  bool save();

  // The record in the file, or nullopt (text set to the file's text). A file that exists but holds no
  // record is moved aside first, so that the next save cannot overwrite it.
  std::optional<Record> load(std::string* text = nullptr);

  // The record a file's text holds, or nullopt with why set to the reason the file is kept aside.
  static std::optional<Record> parseText(std::string_view text, std::string& why);
  // The text a save writes for record; nullopt when it cannot be written.
  static std::optional<std::string> text(const Record& record);

  Record& record() { return record_; }
  const Record& record() const { return record_; }

  const std::filesystem::path& file() const { return file_; }
  // Where load() moves an unusable file: "<file>.bad", then "<file>.bad.1", ".bad.2", ...
  std::filesystem::path freeBackupPath() const;

  // For the benchmark: make each save durable before it returns, the cost the background sync saves a frame.
  void setSyncOnSave(bool sync) { syncOnSave_ = sync; }

  // The system calls of the store's reads and writes; tests swap them to fail one the way a file of another
  // user would, which they cannot arrange otherwise when they run as root, or to record them all.
  void setFileOps(eng::FileOps& ops) { ops_ = &ops; }
  // Who makes saves durable (default: the game's background sync); nullptr: nobody.
  void setDurability(eng::Durability* durability) { durability_ = durability; }

  // The file that a save replaces: the settings file, or the end of the links it is.
  std::filesystem::path writeTarget() const;

 private:
  void keepAside(const std::string& reason);
  // A whole record kept beside target (its durable copy, or what an interrupted save left), and its text.
  std::optional<std::pair<Record, std::string>> recover(const std::filesystem::path& target);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  Record record_;
  bool syncOnSave_;
  eng::FileOps* ops_;
  eng::Durability* durability_;
};

}  // namespace skarvel::settings
