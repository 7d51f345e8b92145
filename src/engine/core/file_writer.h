#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng {

// The system calls the writer makes, in one place, so that tests can fail one or record them all.
struct FileOps {
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int close(int fd);
  virtual int fdatasync(int fd);
  virtual int fsync(int fd);  // of a directory
  virtual int rename(const char* from, const char* to);
  // Swaps two names in one step; fails (EINVAL, ENOSYS) where the filesystem cannot.
  virtual int exchange(const char* a, const char* b);
  virtual int unlink(const char* path);
};
// The calls the game's files go through: the real ones, unless a test put others in their place.
FileOps& systemFileOps();
// Test hook: the calls every default below goes through from now on (nullptr: the real ones again).
// Returns the previous ones.
FileOps* setFileOpsForTest(FileOps* ops);

// Replaces file whole with bytes. The bytes go to a temporary file beside it under a fresh random name,
// created exclusively, without following a link and without blocking (nothing planted there can hang,
// redirect or block the save); every write and the close are checked; then the new file is swapped in.
// A link at file itself is replaced, never followed. Returns why it failed, or nullopt; on failure file
// is as it was and no temporary file is left.
// With old given, the old file is not removed but left at the temporary name, which old is set to (empty
// when there was none): its removal can wait for the disk, so a save on the game's thread hands it to
// Durability::keep, which removes it off the frame.
std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view bytes,
                                       FileOps& ops = systemFileOps(), std::filesystem::path* old = nullptr);

// replaceFile, and on failure one console line: "Could not save <name>: <why>".
bool saveFile(const std::filesystem::path& file, std::string_view bytes, FileOps& ops = systemFileOps());

// Whether name is one of the temporary names replaceFile gives file's neighbours.
bool isTemporaryName(std::string_view name);
// Removes the temporary files a replace that died left in dir (only plain files, never what a name points
// to), each with the console line "Removed a stale <name> left by an interrupted save". With base set,
// only those of that file; the older fixed name "<base>.tmp" counts too.
void removeStaleTemporaries(const std::filesystem::path& dir, std::string_view base = {});

// Reads a whole plain file of at most maxBytes without blocking (a FIFO in its place is refused).
// nullopt with why set: "missing", "is not a regular file", "is larger than N bytes", or the error.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& why, FileOps& ops = systemFileOps());

// Where the writer keeps the last copy of file made durable: "<file>.kept".
std::filesystem::path keptPath(const std::filesystem::path& file);

// Makes what the writer replaced durable, off the game's thread. A power cut before a file's data and
// its directory reach the disk can leave the new file empty or torn; the durable copy kept beside it
// ("<file>.kept", written to a temporary, synced, renamed, directory synced) always holds a whole
// record of the last save made durable, and is replaced only by a newer durable one. Bursts coalesce:
// the thread waits until no save came for a second (at most ten seconds), then writes the latest bytes of
// each file once: a save while a sync runs waits for the disk, so syncs go where the game is quiet. A save
// does not wake the thread (unless it has slept through half a minute without one): it looks for work
// itself every second, so a saving frame never gives its core away. The browser has no threads: there
// nothing is synced (its storage is written back after every save instead).
class Durability {
 public:
  // Manual: nothing runs until runPending(), on the caller's thread (the crash-state tests).
  enum class Mode { Thread, Manual };
  explicit Durability(Mode mode = Mode::Thread);
  ~Durability();  // finishes what was handed
  Durability(const Durability&) = delete;
  Durability& operator=(const Durability&) = delete;

  // The one the game uses.
  static Durability& shared();

  // After a replace of file with bytes: keep bytes as its durable copy, and remove old (what replaceFile
  // left of the old file), if given. ops must live until the job is done (flush()).
  void keep(const std::filesystem::path& file, std::string bytes, FileOps& ops = systemFileOps(),
            const std::filesystem::path& old = {});
  // After a replace of a file that has no kept copy (a picture): sync it and its directory.
  void sync(const std::filesystem::path& file, FileOps& ops = systemFileOps());

  // Waits until everything handed so far is durable, or failed.
  void flush();
  // Manual mode: does what is pending now.
  void runPending();
  // How many jobs have finished, each made durable (or failed, said on standard error).
  std::size_t finished() const;

  // The same steps, done now on this thread: start-up makes the kept copy before the first save.
  static std::optional<std::string> keepNow(const std::filesystem::path& file, std::string_view bytes,
                                            FileOps& ops = systemFileOps());

 private:
  struct Job {
    std::optional<std::string> bytes;  // set: keep a copy; unset: only sync
    FileOps* ops = nullptr;
    std::vector<std::filesystem::path> discard;  // old files left at temporary names
  };
  void post(const std::filesystem::path& file, Job job);
  void work();
  bool runOne(std::unique_lock<std::mutex>& lock);

  Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::map<std::filesystem::path, Job> pending_;
  std::size_t finished_ = 0, running_ = 0;
  int hurry_ = 0;  // a flush() waiting: no waiting for a burst to end
  bool stop_ = false;
  bool asleep_ = false;  // waiting to be woken, after kAwake without a save
  std::chrono::steady_clock::time_point firstPost_, lastPost_;
  static constexpr std::chrono::milliseconds kQuiet{1000}, kMaxDelay{10000}, kAwake{30000};
  std::thread thread_;
};

// Test hook: the random part of the next temporary names (empty: back to random).
void setTemporaryNamesForTest(std::vector<std::string> names);

}  // namespace eng
