#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/api.h"

namespace skarvel::server {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string db = "data/leaderboard.db";
  std::vector<std::string> boards;  // empty: the game's own leaderboard ids
  std::vector<std::string> origins;
  std::optional<std::string> web;
  std::optional<std::string> trustedProxy;
  std::optional<std::string> portFile;
  int threads = 16;
  int connections = 8;
  Limits limits;
  bool help = false;
};

// Fills `out` from the command line; on a bad option returns false with `error` set.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

extern const char* const kUsage;

}  // namespace skarvel::server
