#include "settings/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "engine/core/log.h"
#include "settings/checked.h"
#include "settings/defaults.h"

namespace skarvel::settings {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Deepest nesting of arrays and objects, counted outside strings; enough to refuse a hostile file
// before the parser and the writer ever see it.
int nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;

// The shortest text that reads back as v. The library writes 1E2 from a file back as 100.0 and 1E300 as
// 1e+300; a file of such numbers just under the size limit would come back over it.
std::string shortestNumber(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return std::signbit(v) ? "-0.0" : "0";  // "-0" would read back as the integer 0
  // The fewest significant digits that read back as v, as "d.ddde-x".
  char buf[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::string text(buf);
  std::string sign;
  if (text[0] == '-') sign = "-", text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa = text.substr(0, e);
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  // Both layouts of those digits; the shorter one is written.
  std::string scientific = mantissa.substr(0, 1);
  if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
  scientific += "e" + std::to_string(exponent);
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
  } else if (mantissa.size() <= std::size_t(exponent) + 1) {
    fixed = mantissa + std::string(std::size_t(exponent) + 1 - mantissa.size(), '0');
  } else {
    fixed = mantissa.substr(0, std::size_t(exponent) + 1) + "." + mantissa.substr(std::size_t(exponent) + 1);
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// No white space, every number at its shortest: never longer than any file text that parses to json.
void writeCompact(const Record::Json& j, std::string& out) {
  switch (j.type()) {
    case Record::Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += Record::Json(it.key()).dump(-1, ' ', false, kReplace);
        out += ':';
        writeCompact(*it, out);
      }
      out += '}';
      break;
    }
    case Record::Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (i) out += ',';
        writeCompact(j[i], out);
      }
      out += ']';
      break;
    }
    case Record::Json::value_t::number_float:
      out += shortestNumber(j.get<double>());
      break;
    default:
      out += j.dump(-1, ' ', false, kReplace);
  }
}

// Whatever loaded fits again: indented when that fits the size limit, otherwise in the compact form,
// which is never longer than the file it was read from.
std::optional<std::string> serialize(const Record& record, std::string& why) {
  try {
    // Replace bad UTF-8 rather than throw: a string the game set must not stop the save.
    std::string text = record.json().dump(2, ' ', false, kReplace);
    text += '\n';
    if (text.size() > kMaxSettingsBytes) {
      text.clear();
      writeCompact(record.json(), text);
      text += '\n';
    }
    if (text.size() > kMaxSettingsBytes) {
      why = "the record is larger than 1 MiB";
      return std::nullopt;
    }
    return text;
  } catch (const std::exception&) {
    why = "cannot serialize";
    return std::nullopt;
  }
}

bool isLink(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec));
}

}  // namespace

Store::Store(std::filesystem::path documentsDir)
    : dir_(std::move(documentsDir)),
      file_(dir_ / kSettingsFileName),
      syncOnSave_(false),
      ops_(&eng::systemFileOps()),
      durability_(&eng::Durability::shared()) {}

std::filesystem::path Store::writeTarget() const {
  std::filesystem::path p = file_;
  // A bounded walk: a loop of links is left to the load, which keeps it aside. Each save walks it, so each
  // step looks at the file once.
  bool link = isLink(p);
  for (int hop = 0; hop < 40 && link; ++hop) {
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
    link = isLink(p);
  }
  return link ? file_ : p;
}

std::optional<std::pair<Record, std::string>> Store::recover(const std::filesystem::path& target) {
  // The durable copy first; then what an interrupted save of an older build may have left whole.
  std::vector<std::filesystem::path> candidates{eng::keptPath(target)};
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> temps;
  std::error_code ec;
  const std::string base = target.filename().string();
  for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == base + ".tmp" ||
        (name.starts_with(base + ".") && eng::isTemporaryName(name) && !name.starts_with(base + ".kept.")))
      temps.emplace_back(std::filesystem::last_write_time(it->path(), ec), it->path());
  }
  std::sort(temps.begin(), temps.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& t : temps) candidates.push_back(t.second);
  for (const std::filesystem::path& c : candidates) {
    std::string why;
    std::optional<std::string> text = eng::readSmallFile(c, kMaxSettingsBytes, why, *ops_);
    if (!text) continue;
    if (std::optional<Record> record = parseText(*text, why)) {
      eng::consoleLine("Restored myGameSettings from " + c.filename().string());
      return std::make_pair(std::move(*record), std::move(*text));
    }
  }
  return std::nullopt;
}

void Store::bootstrap() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);  // phones always have it; a fresh desktop may not
  forgetReportedReads();
  if (durability_) durability_->flush();  // nothing of an earlier store still on its way to the disk
  const std::filesystem::path target = writeTarget();

  // Only a path that holds nothing is created: an existing file we cannot read is never replaced here. A
  // link to nothing holds nothing either: the record is created where it points, and the link stays.
  const bool dangling = isLink(file_) && target != file_ &&
                        !std::filesystem::exists(std::filesystem::symlink_status(target, ec));
  const bool exists = !dangling && std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
  std::optional<std::string> inUse;  // the text of the record the game goes on with
  if (!exists) {
    if (auto r = recover(target)) {
      // The file is gone but a whole record was kept: a cut before its first rename reached the disk,
      // or a hand that removed it. The game goes on from there, not from the defaults.
      if (auto failure = eng::replaceFile(target, r->second, *ops_))
        eng::consoleLine("Save myGameSettings failed: " + *failure);
    } else {
      // Written whole through a temporary file, so no empty file is left if we die right here.
      std::string why;
      std::optional<std::string> text = serialize(defaultRecord(), why);
      if (text && !eng::replaceFile(target, *text, *ops_)) {
        eng::consoleLine("Created new myGameSettings");
      } else {
        eng::consoleLine("Create file failed!");
      }
    }
  }
  record_ = defaultRecord();
  std::string text;
  if (std::optional<Record> loaded = load(&text)) {
    record_ = std::move(*loaded);
    inUse = std::move(text);
  } else if (exists) {
    // The file was unusable and is kept aside; a whole record kept from an earlier save stands in.
    if (auto r = recover(writeTarget())) {
      record_ = std::move(r->first);
      if (auto failure = eng::replaceFile(writeTarget(), r->second, *ops_))
        eng::consoleLine("Save myGameSettings failed: " + *failure);
      inUse = std::move(r->second);
    }
  }
  // Before the first save can replace the file, the record in use has a durable copy: a cut during the
  // first saves then finds that one whole.
  if (inUse && durability_) {
    std::string why;
    const std::filesystem::path t = writeTarget();
    std::optional<std::string> kept = eng::readSmallFile(eng::keptPath(t), kMaxSettingsBytes, why, *ops_);
    if (!kept || *kept != *inUse) {
      if (auto failure = eng::Durability::keepNow(t, *inUse, *ops_))
        eng::logWarning("Could not keep a durable copy of " + std::string(kSettingsFileName) + ": " +
                        *failure);
    }
  }
  // Only now that the record is safe: what interrupted saves left beside the file.
  eng::removeStaleTemporaries(target.parent_path(), target.filename().string());
  if (writeTarget() != file_) eng::removeStaleTemporaries(dir_, kSettingsFileName);
}

bool Store::save() {
  std::string why;
  std::optional<std::string> text = serialize(record_, why);
  // Through a link to its target, with the temporary file beside the target, so the link stays a link and
  // the rename stays within one directory.
  const std::filesystem::path target = writeTarget();
  // The old file's removal, which can wait for the disk, goes to the background with the sync.
  std::filesystem::path old;
  std::optional<std::string> failure =
      text ? eng::replaceFile(target, *text, *ops_, durability_ && !syncOnSave_ ? &old : nullptr)
           : std::optional(why);
  if (failure) {
    eng::consoleLine("Save myGameSettings failed: " + *failure);
    return false;
  }
  if (syncOnSave_) {
    if (auto f = eng::Durability::keepNow(target, *text, *ops_))
      eng::logWarning("Could not keep a durable copy of " + std::string(kSettingsFileName) + ": " + *f);
  } else if (durability_) {
    durability_->keep(target, std::move(*text), *ops_, old);
  }
  return true;
}

std::optional<Record> Store::load(std::string* textOut) {
  // Non-blocking so that a FIFO in its place cannot hang the start.
  std::string why;
  std::optional<std::string> text = eng::readSmallFile(file_, kMaxSettingsBytes, why, *ops_);
  if (!text) {
    if (why == "missing") return std::nullopt;
    keepAside(why.starts_with("is larger than") ? "is larger than 1 MiB" : why);
    return std::nullopt;
  }
  std::optional<Record> record = parseText(*text, why);
  if (!record) {
    keepAside(why);
  } else if (textOut) {
    *textOut = std::move(*text);
  }
  return record;
}

std::optional<Record> Store::parseText(std::string_view text, std::string& why) {
  if (text.size() > kMaxSettingsBytes) {
    why = "is larger than 1 MiB";
    return std::nullopt;
  }
  if (nestingDepth(text) > kMaxNesting) {
    why = "is nested too deeply";
    return std::nullopt;
  }
  Record::Json json = Record::parse(text);
  if (json.is_discarded()) {
    why = "is not valid JSON";
    return std::nullopt;
  }
  std::optional<Record> record = Record::fromJson(std::move(json));
  if (!record) why = "is not a JSON object";
  return record;
}

std::optional<std::string> Store::text(const Record& record) {
  std::string why;
  return serialize(record, why);
}

std::filesystem::path Store::freeBackupPath() const {
  std::error_code ec;
  std::filesystem::path base = file_;
  base += ".bad";
  if (!std::filesystem::exists(std::filesystem::symlink_status(base, ec))) return base;
  for (int i = 1;; ++i) {
    std::filesystem::path p = base;
    p += ".";
    p += std::to_string(i);
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return p;
  }
}

void Store::keepAside(const std::string& reason) {
  const std::filesystem::path backup = freeBackupPath();
  if (::rename(file_.c_str(), backup.c_str()) == 0) {
    eng::consoleLine(std::string(kSettingsFileName) + " " + reason + "; kept it as " +
                     backup.filename().string());
  } else {
    eng::consoleLine(std::string(kSettingsFileName) + " " + reason +
                     " and could not be kept aside: " + errnoText(errno));
  }
}

}  // namespace skarvel::settings
