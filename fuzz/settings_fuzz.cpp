// The settings file as a hostile player or a broken disk could leave it: load, read every key the way the
// game does, save, and load again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/console.h"
#include "settings/checked.h"
#include "settings/defaults.h"
#include "settings/store.h"

using namespace skarvel::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::setConsoleTap([](const std::string&) {}), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  std::optional<Record> record = Store::parseText(text, why);
  if (!record) return 0;

  forgetReportedReads();
  for (const DefaultEntry& e : defaultEntries()) {
    (void)readNumber(*record, e.key, kIntRange);
    (void)readInt(*record, e.key, kColourRange);
    (void)readInt(*record, e.key, {10, 40});
    if (isPlainFileName(readPictureName(*record, e.key, "x.png")) == false) std::abort();
  }

  // A record that loaded always saves, and what the save writes loads again as the same record.
  std::optional<std::string> saved = Store::text(*record);
  if (!saved) std::abort();
  std::optional<Record> again = Store::parseText(*saved, why);
  if (!again || !(*again == *record)) std::abort();
  return 0;
}
