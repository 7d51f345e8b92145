#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace skarvel::server {

class Store;

struct Limits {
  double addressRate = 20, addressBurst = 60;  // requests per second under /v1, by client address
  double tokenRate = 5, tokenBurst = 20;       // requests per second with one player's token
  double signInRate = 0.2, signInBurst = 20;   // new players per second, by client address
};

struct ApiConfig {
  std::set<std::string> boards;
  std::set<std::string> allowedOrigins;
  std::optional<std::filesystem::path> webRoot;
  std::optional<std::string>
      trustedProxy;  // take the client's address from X-Forwarded-For when it comes from here
  Limits limits;
  std::size_t maxBody = 4096;
  int neighbours = 2;  // rows above and below the caller's own
  std::FILE* log = stdout;
};

// Routes the API, the page's files, the limits, CORS and the request log onto `server`. `store`, the
// config and the returned state must outlive the server's run.
std::shared_ptr<void> installApi(httplib::Server& server, Store& store, const ApiConfig& config);

}  // namespace skarvel::server
