#include "engine/core/file_writer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <system_error>
#include <utility>

#include "engine/core/console.h"

namespace eng {

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::fdatasync(int fd) {
#ifdef __APPLE__
  return ::fsync(fd);
#else
  return ::fdatasync(fd);
#endif
}
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::exchange(const char* a, const char* b) {
#if defined(__linux__) && defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
  constexpr unsigned kExchange = 1u << 1;  // RENAME_EXCHANGE
  return int(::syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, kExchange));
#else
  (void)a, (void)b;
  errno = ENOSYS;
  return -1;
#endif
}
int FileOps::unlink(const char* path) { return ::unlink(path); }

namespace {
FileOps*& currentOps() {
  static FileOps real;
  static FileOps* current = &real;
  return current;
}
}  // namespace

FileOps& systemFileOps() { return *currentOps(); }

FileOps* setFileOpsForTest(FileOps* ops) {
  static FileOps& real = *currentOps();
  FileOps* old = currentOps();
  currentOps() = ops ? ops : &real;
  return old;
}

namespace {

constexpr std::size_t kRandomChars = 12;
constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string errnoText(int err) { return std::strerror(err); }

std::mutex& namesMutex() {
  static std::mutex m;
  return m;
}
std::deque<std::string>& namesForTest() {
  static std::deque<std::string> names;
  return names;
}

std::string randomPart() {
  {
    std::lock_guard<std::mutex> lock(namesMutex());
    if (!namesForTest().empty()) {
      std::string n = std::move(namesForTest().front());
      namesForTest().pop_front();
      return n;
    }
  }
  unsigned char raw[kRandomChars];
  if (::getentropy(raw, sizeof raw) != 0) {
    // No entropy source: time and address still make a name nobody planted in advance.
    unsigned long long seed = (unsigned long long)::getpid() * 0x9E3779B97F4A7C15ull ^
                              (unsigned long long)(uintptr_t)&raw ^ (unsigned long long)::time(nullptr);
    for (auto& b : raw)
      b = (unsigned char)((seed = seed * 6364136223846793005ull + 1442695040888963407ull) >> 56);
  }
  std::string s(kRandomChars, 'a');
  for (std::size_t i = 0; i < kRandomChars; ++i) s[i] = kAlphabet[raw[i] % 36];
  return s;
}

// The base name a temporary name belongs to, or nullopt.
std::optional<std::string_view> temporaryBase(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() < kRandomChars + kSuffix.size() + 2 || !name.ends_with(kSuffix)) return std::nullopt;
  std::string_view middle = name.substr(name.size() - kSuffix.size() - kRandomChars, kRandomChars);
  for (char c : middle)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
  std::size_t dot = name.size() - kSuffix.size() - kRandomChars - 1;
  if (name[dot] != '.' || dot == 0) return std::nullopt;
  return name.substr(0, dot);
}

bool writeAll(FileOps& ops, int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ops.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;  // a write that makes no progress is a full disk
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

struct Temp {
  std::filesystem::path path;
  int fd = -1;
};

// A fresh file beside file. A name already taken (by anything: a file, a link, a FIFO, a directory) is
// passed over for another.
std::optional<Temp> createTemp(FileOps& ops, const std::filesystem::path& file, std::string& why) {
  const std::string base = file.filename().string();
  for (int attempt = 0; attempt < 16; ++attempt) {
    Temp t;
    t.path = file.parent_path() / (base + "." + randomPart() + ".tmp");
    t.fd = ops.open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (t.fd >= 0) return t;
    if (errno != EEXIST) {
      why = "cannot create a temporary file beside it: " + errnoText(errno);
      return std::nullopt;
    }
  }
  why = "cannot create a temporary file beside it: every name tried was taken";
  return std::nullopt;
}

// Writes bytes to a new temporary file beside file; with sync, the data reaches the disk before it
// returns. Returns the temporary file, or nullopt with why set (nothing left behind).
std::optional<std::filesystem::path> writeTemp(FileOps& ops, const std::filesystem::path& file,
                                               std::string_view bytes, bool sync, std::string& why) {
  std::optional<Temp> t = createTemp(ops, file, why);
  if (!t) return std::nullopt;
  bool ok = true;
  if (!writeAll(ops, t->fd, bytes)) {
    why = "cannot write: " + errnoText(errno);
    ok = false;
  } else if (sync && ops.fdatasync(t->fd) != 0) {
    why = "cannot sync: " + errnoText(errno);
    ok = false;
  }
  if (ops.close(t->fd) != 0 && ok) {
    why = "cannot close: " + errnoText(errno);
    ok = false;
  }
  if (!ok) {
    ops.unlink(t->path.c_str());
    return std::nullopt;
  }
  return t->path;
}

bool isPlainFile(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Syncs the data of the plain file at path (a link is not followed), if there is one.
std::optional<std::string> syncFile(FileOps& ops, const std::filesystem::path& path) {
  int fd = ops.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0)
    return errno == ENOENT || errno == ELOOP ? std::nullopt
                                             : std::optional("cannot open: " + errnoText(errno));
  struct stat st {};
  std::optional<std::string> failure;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ops.fdatasync(fd) != 0)
    failure = "cannot sync: " + errnoText(errno);
  ops.close(fd);
  return failure;
}

std::optional<std::string> syncDirectory(FileOps& ops, const std::filesystem::path& dir) {
  int fd = ops.open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return "cannot open its directory: " + errnoText(errno);
  std::optional<std::string> failure;
  if (ops.fsync(fd) != 0 && errno != EINVAL) failure = "cannot sync its directory: " + errnoText(errno);
  ops.close(fd);
  return failure;
}

}  // namespace

std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view bytes,
                                       FileOps& ops, std::filesystem::path* old) {
  if (old) old->clear();
  std::string why;
  std::optional<std::filesystem::path> temp = writeTemp(ops, file, bytes, false, why);
  if (!temp) return why;
  // A plain rename over an existing file makes ext4 write the new data out before the rename returns
  // (its replace-by-rename safeguard), milliseconds of a frame on a busy disk. Swapping the two names is
  // just as atomic and does not; the old file, now at the temporary name, then goes. Only a plain file is
  // swapped: anything else in the file's place gets the rename's own answer.
  if (isPlainFile(file) && ops.exchange(temp->c_str(), file.c_str()) == 0) {
    if (old)
      *old = *temp;
    else
      ops.unlink(temp->c_str());
    return std::nullopt;
  }
  if (ops.rename(temp->c_str(), file.c_str()) != 0) {
    why = "cannot rename over it: " + errnoText(errno);
    ops.unlink(temp->c_str());
    return why;
  }
  return std::nullopt;
}

bool saveFile(const std::filesystem::path& file, std::string_view bytes, FileOps& ops) {
  if (std::optional<std::string> failure = replaceFile(file, bytes, ops)) {
    consoleLine("Could not save " + file.filename().string() + ": " + *failure);
    return false;
  }
  return true;
}

bool isTemporaryName(std::string_view name) { return temporaryBase(name).has_value(); }

void removeStaleTemporaries(const std::filesystem::path& dir, std::string_view base) {
  std::error_code ec;
  std::vector<std::string> stale;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::optional<std::string_view> owner = temporaryBase(name);
    bool ours = base.empty() ? owner.has_value()
                             : (owner && (*owner == base || *owner == std::string(base) + ".kept")) ||
                                   name == std::string(base) + ".tmp";
    if (ours && isPlainFile(it->path())) stale.push_back(name);
  }
  std::sort(stale.begin(), stale.end());
  for (const std::string& name : stale)
    if (::unlink((dir / name).c_str()) == 0)
      consoleLine("Removed a stale " + name + " left by an interrupted save");
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& why, FileOps& ops) {
  int fd = ops.open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? "missing" : "cannot be read (" + errnoText(errno) + ")";
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ops.close(fd);
    why = "is not a regular file";
    return std::nullopt;
  }
  // One byte past the limit tells an oversized file from one that just fits.
  std::string text;
  std::size_t got = 0;
  bool failed = false;
  while (got <= maxBytes) {
    if (text.size() == got) text.resize(std::min(std::max<std::size_t>(2 * got, 16 * 1024), maxBytes + 1));
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  int err = errno;
  ops.close(fd);
  if (failed) {
    why = "cannot be read (" + errnoText(err) + ")";
    return std::nullopt;
  }
  if (got > maxBytes) {
    why = "is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  text.resize(got);
  return text;
}

std::filesystem::path keptPath(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  p += ".kept";
  return p;
}

std::optional<std::string> Durability::keepNow(const std::filesystem::path& file, std::string_view bytes,
                                               FileOps& ops) {
#ifdef __EMSCRIPTEN__
  (void)file, (void)bytes, (void)ops;
  return std::nullopt;  // the page writes its storage back after every save; there is no disk to sync
#else
  const std::filesystem::path kept = keptPath(file);
  std::string why;
  // The copy is whole on the disk before its name moves, so the kept file is always a whole record.
  std::optional<std::filesystem::path> temp = writeTemp(ops, kept, bytes, true, why);
  if (!temp) return why;
  if (ops.rename(temp->c_str(), kept.c_str()) != 0) {
    why = "cannot rename over " + kept.filename().string() + ": " + errnoText(errno);
    ops.unlink(temp->c_str());
    return why;
  }
  // The file itself is left to the system's own write-out: syncing it would make the next save's removal
  // of this same file wait for the disk on the game's thread. Its kept copy is what a cut falls back to.
  return syncDirectory(ops, file.parent_path());
#endif
}

Durability::Durability(Mode mode) : mode_(mode) {
#ifndef __EMSCRIPTEN__
  if (mode_ == Mode::Thread) thread_ = std::thread([this] { work(); });
#endif
}

Durability::~Durability() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;  // what is pending still runs, at once
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (mode_ == Mode::Manual) runPending();
}

Durability& Durability::shared() {
  static Durability d(Mode::Thread);
  return d;
}

void Durability::keep(const std::filesystem::path& file, std::string bytes, FileOps& ops,
                      const std::filesystem::path& old) {
  Job job{std::move(bytes), &ops, {}};
  if (!old.empty()) job.discard.push_back(old);
#ifdef __EMSCRIPTEN__
  for (const auto& p : job.discard) ops.unlink(p.c_str());  // no thread to hand it to
#endif
  post(file, std::move(job));
}

void Durability::sync(const std::filesystem::path& file, FileOps& ops) {
  post(file, Job{std::nullopt, &ops});
}

void Durability::post(const std::filesystem::path& file, Job job) {
#ifdef __EMSCRIPTEN__
  (void)file, (void)job;  // the page writes its storage back after every save
#else
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (pending_.empty()) firstPost_ = now;
    Job& slot = pending_[file];
    // A later sync-only job must not drop the bytes still to be kept.
    if (job.bytes || !slot.bytes) slot.bytes = std::move(job.bytes);
    slot.ops = job.ops;
    for (auto& p : job.discard) slot.discard.push_back(std::move(p));
    lastPost_ = now;
    wake = asleep_;
  }
  // Waking the thread from here can hand it this core, and on a busy machine the saving frame then waits
  // out another program's time slice (milliseconds). So while saves come the thread looks for work on its
  // own, and only one that slept through a long quiet is woken.
  if (wake) wake_.notify_all();
#endif
}

bool Durability::runOne(std::unique_lock<std::mutex>& lock) {
  if (pending_.empty()) return false;
  auto node = pending_.extract(pending_.begin());
  ++running_;
  lock.unlock();
  const std::filesystem::path& file = node.key();
  Job& job = node.mapped();
  for (const auto& p : job.discard) job.ops->unlink(p.c_str());
  std::optional<std::string> failure;
  if (job.bytes) {
    failure = keepNow(file, *job.bytes, *job.ops);
  } else {
    failure = syncFile(*job.ops, file);
    if (!failure) failure = syncDirectory(*job.ops, file.parent_path());
  }
  // Straight to standard error: the log's own state may already be gone when the last job runs at exit.
  if (failure)
    std::fprintf(stderr, "warning: could not make %s durable: %s\n", file.filename().c_str(),
                 failure->c_str());
  lock.lock();
  --running_;
  ++finished_;
  done_.notify_all();
  return true;
}

void Durability::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!stop_ && pending_.empty()) {
      if (std::chrono::steady_clock::now() - lastPost_ < kAwake) {
        wake_.wait_for(lock, kQuiet);
      } else {
        asleep_ = true;
        wake_.wait(lock);
        asleep_ = false;
      }
    }
    if (pending_.empty() && stop_) return;
    // Let a burst end first (a kill and a coin save in the same frame, a run of pick-ups): a sync while the
    // game's thread replaces a file makes that save wait for the disk. Bounded, so a steady stream of
    // saves is still made durable every few seconds.
    while (!stop_ && hurry_ == 0) {
      const auto until = std::min(lastPost_ + kQuiet, firstPost_ + kMaxDelay);
      if (std::chrono::steady_clock::now() >= until) break;
      wake_.wait_until(lock, until);
    }
    while (runOne(lock)) {
    }
  }
}

void Durability::runPending() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (runOne(lock)) {
  }
}

void Durability::flush() {
  if (mode_ == Mode::Manual) return runPending();
  std::unique_lock<std::mutex> lock(mutex_);
  ++hurry_;
  wake_.notify_all();
  done_.wait(lock, [this] { return !thread_.joinable() || (pending_.empty() && running_ == 0); });
  --hurry_;
}

std::size_t Durability::finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

void setTemporaryNamesForTest(std::vector<std::string> names) {
  std::lock_guard<std::mutex> lock(namesMutex());
  namesForTest().assign(names.begin(), names.end());
}

}  // namespace eng
