/*
 * Writes each console line to standard output and flushes it at once, so a reader on a pipe need
 * not wait, then passes a copy to the tap if one is set.
 */
#include "engine/core/console.h"

#include <cstdio>

namespace eng {

namespace {
ConsoleTap& tap() {
  static ConsoleTap t;
  return t;
}
}  // namespace

void consoleLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (tap()) tap()(std::string(line));
}

ConsoleTap setConsoleTap(ConsoleTap t) {
  ConsoleTap old = std::move(tap());
  tap() = std::move(t);
  return old;
}

}  // namespace eng
