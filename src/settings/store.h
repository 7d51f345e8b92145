#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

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

  // Writes the whole record: a temporary file beside it, then renamed over it, so the file is always
  // either the old record or the new one. A failure prints one line; the record keeps its changes.
  bool save();

  // The record in the file, or nullopt. A file that exists but holds no record is moved aside first,
  // so that the next save cannot overwrite it.
  std::optional<Record> load();

  Record& record() { return record_; }
  const Record& record() const { return record_; }

  const std::filesystem::path& file() const { return file_; }
  // Where load() moves an unusable file: "<file>.bad", then "<file>.bad.1", ".bad.2", ...
  std::filesystem::path freeBackupPath() const;

  // For the benchmark: sync the data before the rename.
  void setSyncOnSave(bool sync) { syncOnSave_ = sync; }

 private:
  void keepAside(const std::string& reason);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::filesystem::path temp_;
  Record record_;
  bool syncOnSave_;
};

}  // namespace skarvel::settings
