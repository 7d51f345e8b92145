#include "settings/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/console.h"
#include "settings/checked.h"
#include "settings/defaults.h"

namespace skarvel::settings {

namespace {

// BM_SettingsSave on our ext4 disk: ~85 us a save as is, ~170-330 us with fdatasync (a real flush costs ms);
// the rename alone keeps a killed game from tearing the file, so no sync.
constexpr bool kSyncOnSave = false;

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

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Swaps the new file in for the old one in one step, then drops the old one. A plain rename over an existing
// file makes ext4 start writing the new file out before the rename returns (its replace-by-rename
// safeguard), which costs milliseconds of a frame on a busy disk; the exchange is just as atomic and does
// not. False where the filesystem cannot exchange or nothing is there yet: the caller renames.
bool swapInto(const std::filesystem::path& temp, const std::filesystem::path& file) {
#ifdef RENAME_EXCHANGE
  // Only a plain file is swapped: anything else in its place gets the rename's own refusal.
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) != 0) return false;
  ::unlink(temp.c_str());  // the old record; a start removes it if we die before this
  return true;
#else
  (void)temp, (void)file;
  return false;
#endif
}

// Writes text to temp, then renames it over file. Returns what failed, or nullopt.
std::optional<std::string> replaceFile(const Store::OpenFile& openFile, const std::filesystem::path& temp,
                                       const std::filesystem::path& file, const std::string& text,
                                       bool sync) {
  // No following a link planted where the temporary file goes.
  int fd = openFile(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return "cannot create " + temp.filename().string() + ": " + errnoText(errno);
  std::optional<std::string> failure;
  if (!writeAll(fd, text)) {
    failure = "cannot write " + temp.filename().string() + ": " + errnoText(errno);
  } else if (sync && ::fdatasync(fd) != 0) {
    failure = "cannot sync " + temp.filename().string() + ": " + errnoText(errno);
  }
  if (::close(fd) != 0 && !failure)
    failure = "cannot close " + temp.filename().string() + ": " + errnoText(errno);
  if (!failure && !swapInto(temp, file) && ::rename(temp.c_str(), file.c_str()) != 0) {
    failure = "cannot rename over " + file.filename().string() + ": " + errnoText(errno);
  }
  if (failure) ::unlink(temp.c_str());
  return failure;
}

std::optional<std::string> serialize(const Record& record) {
  try {
    // Replace bad UTF-8 rather than throw: a string the game set must not stop the save.
    const auto replace = nlohmann::ordered_json::error_handler_t::replace;
    std::string text = record.json().dump(2, ' ', false, replace);
    text += '\n';
    // Indenting can swell a long list kept from a file past the size the next start accepts.
    if (text.size() > kMaxSettingsBytes) text = record.json().dump(-1, ' ', false, replace) + "\n";
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::filesystem::path tempBeside(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  return temp;
}

bool isLink(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec));
}

}  // namespace

Store::Store(std::filesystem::path documentsDir)
    : dir_(std::move(documentsDir)),
      file_(dir_ / kSettingsFileName),
      temp_(tempBeside(file_)),
      syncOnSave_(kSyncOnSave),
      open_([](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }) {}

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

void Store::removeStaleTemp() {
  // A save killed between creating the temporary file and the rename leaves it; nothing else writes it.
  for (const std::filesystem::path& temp : {temp_, tempBeside(writeTarget())}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(temp, ec)) && !isLink(temp))
      continue;
    if (::unlink(temp.c_str()) == 0)
      eng::consoleLine("Removed a stale " + temp.filename().string() + " left by an interrupted save");
  }
}

void Store::bootstrap() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);  // phones always have it; a fresh desktop may not
  removeStaleTemp();
  forgetReportedReads();

  // Only a path that holds nothing is created: an existing file we cannot read is never replaced here.
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
  if (!exists) {
    // Written whole through the temporary file, so no empty file is left if we die right here.
    std::optional<std::string> text = serialize(defaultRecord());
    if (text && !replaceFile(open_, temp_, file_, *text, syncOnSave_)) {
      eng::consoleLine("Created new myGameSettings");
    } else {
      eng::consoleLine("Create file failed!");
    }
  }
  record_ = defaultRecord();
  if (std::optional<Record> loaded = load()) record_ = std::move(*loaded);
}

bool Store::save() {
  std::optional<std::string> text = serialize(record_);
  // Through a link to its target, with the temporary file beside the target, so the link stays a link and
  // the rename stays within one directory.
  const std::filesystem::path target = writeTarget();
  std::optional<std::string> failure =
      text ? replaceFile(open_, tempBeside(target), target, *text, syncOnSave_)
           : std::optional<std::string>("cannot serialize");
  if (failure) {
    eng::consoleLine("Save myGameSettings failed: " + *failure);
    return false;
  }
  return true;
}

std::optional<Record> Store::load() {
  // Non-blocking so that a FIFO in its place cannot hang the start.
  int fd = open_(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    keepAside("cannot be read (" + errnoText(errno) + ")");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    keepAside("is not a regular file");
    return std::nullopt;
  }
  // One byte past the limit tells an oversized file from one that just fits.
  std::string text;
  std::size_t got = 0;
  bool readFailed = false;
  while (got <= kMaxSettingsBytes) {
    if (text.size() == got)
      text.resize(std::min(std::max<std::size_t>(2 * got, 16 * 1024), kMaxSettingsBytes + 1));
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readFailed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  int readErr = errno;
  ::close(fd);
  if (readFailed) {
    keepAside("cannot be read (" + errnoText(readErr) + ")");
    return std::nullopt;
  }
  if (got > kMaxSettingsBytes) {
    keepAside("is larger than 1 MiB");
    return std::nullopt;
  }
  text.resize(got);
  std::string why;
  std::optional<Record> record = parseText(text, why);
  if (!record) keepAside(why);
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

std::optional<std::string> Store::text(const Record& record) { return serialize(record); }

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
