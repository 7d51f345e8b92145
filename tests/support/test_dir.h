#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace skarvel::test {

// A path of the running test's own under the system's temporary directory ("<prefix>-<pid>-<test>"), with
// nothing left there from an earlier run; the caller makes what it needs inside.
inline std::filesystem::path freshTestDir(const std::string& prefix) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (prefix + "-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  return dir;
}

}  // namespace skarvel::test
