#pragma once
#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/file_writer.h"

namespace skarvel::test {

// The faults of a documents directory that root cannot make with mode bits: a full disk (every write
// fails with ENOSPC) and a read-only filesystem (nothing can be created, renamed or removed there).
// While one is installed, every file the game writes in dir goes through it.
enum class DiskFault { None, Full, ReadOnly };

class FaultyDisk : public eng::FileOps {
 public:
  FaultyDisk(std::filesystem::path dir, DiskFault fault) : dir_(std::move(dir)), fault_(fault) {
    previous_ = eng::setFileOpsForTest(this);
  }
  ~FaultyDisk() override {
    eng::Durability::shared().flush();  // no job may still hold us
    eng::setFileOpsForTest(previous_);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;
  void set(DiskFault fault) { fault_ = fault; }

  int open(const char* path, int flags, mode_t mode) override {
    if (fault_ == DiskFault::ReadOnly && inDir(path) && (flags & (O_CREAT | O_WRONLY | O_RDWR)))
      return fail(EROFS);
    return eng::FileOps::open(path, flags, mode);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    if (fault_ == DiskFault::Full) return fail(ENOSPC);
    return eng::FileOps::write(fd, data, size);
  }
  int rename(const char* from, const char* to) override {
    if (fault_ == DiskFault::ReadOnly && inDir(to)) return fail(EROFS);
    return eng::FileOps::rename(from, to);
  }
  int exchange(const char* a, const char* b) override {
    if (fault_ == DiskFault::ReadOnly && inDir(b)) return fail(EROFS);
    return eng::FileOps::exchange(a, b);
  }

 private:
  static int fail(int err) {
    errno = err;
    return -1;
  }
  bool inDir(const char* path) const {
    return std::filesystem::path(path).parent_path().lexically_normal() == dir_.lexically_normal();
  }
  std::filesystem::path dir_;
  DiskFault fault_;
  eng::FileOps* previous_ = nullptr;
};

}  // namespace skarvel::test
