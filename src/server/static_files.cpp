/*
 * Turns a request path into a file under a root directory and fills in the response for it.
 * resolve maps the path to a real file or to nothing; serveStatic then looks for a compressed copy
 * beside it and ends in a 304 or a streamed 200. Two paths run through it side by side: the
 * resolved file decides the MIME type and the cache rule, while the chosen copy supplies the
 * bytes, the size and the ETag.
 */
#include "server/static_files.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

namespace skarvel::server {
namespace fs = std::filesystem;
namespace {

std::string mimeType(const fs::path& p) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".wav", "audio/wav"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  };
  // The match is exact and sees only the last extension: "app.js.map" is looked up as ".map", and
  // a name without an extension falls back to octet-stream.
  auto it = kTypes.find(p.extension().string());
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

// The page and the service worker must be fetched afresh so an update reaches players; a name that carries
// its content's hash (or a request that carries a version) never changes, so it is kept long.
std::string cacheControl(const fs::path& file, const httplib::Request& req) {
  std::string name = file.filename().string();
  // The whole name must match, with at least eight hex digits between a separator and the
  // extension: "app-3f9a1c20.js" counts as hashed, "app-3f9a.js" does not.
  static const std::regex kHashed(R"(.*[.\-_][0-9a-fA-F]{8,}\.[A-Za-z0-9]+)");
  // Tested ahead of the hash and the "v" parameter, so neither can make a page or service worker
  // immutable.
  bool checkEveryTime = file.extension() == ".html" || file.extension() == ".webmanifest" ||
                        name == "sw.js" || name == "service-worker.js";
  if (!checkEveryTime && (std::regex_match(name, kHashed) || req.has_param("v"))) {
    return "public, max-age=31536000, immutable";
  }
  return "no-cache";
}

// Whether the client accepts `coding` (a q of 0 refuses it).
bool accepts(const std::string& header, const std::string& coding) {
  // Walks the comma-separated items; the first one naming the coding or "*" decides, so "gzip;q=0,
  // *" refuses gzip. An empty header yields one empty item and ends in false.
  std::size_t pos = 0;
  while (pos <= header.size()) {
    std::size_t end = header.find(',', pos);
    std::string item = header.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? header.size() + 1 : end + 1;
    std::string name = item.substr(0, item.find(';'));
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name != coding && name != "*") continue;
    auto q = item.find("q=");
    if (q != std::string::npos && std::strtod(item.c_str() + q + 2, nullptr) <= 0) return false;
    return true;
  }
  return false;
}

// The file for a request path, inside `root` and nowhere else (no "..", no link that leads out).
std::optional<fs::path> resolve(const fs::path& root, const std::string& urlPath) {
  if (urlPath.empty() || urlPath[0] != '/' || urlPath.find('\0') != std::string::npos ||
      urlPath.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  // Normalising folds inner steps, so "a/../b.js" becomes "b.js"; a ".." that survives would climb
  // above the root and is refused.
  fs::path rel = fs::path(urlPath.substr(1)).lexically_normal();
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  fs::path base = fs::canonical(root, ec);
  if (ec) return std::nullopt;
  fs::path file = base / rel;
  // The path "/" leaves `rel` empty, so it lands here and serves the root's index.html.
  if (fs::is_directory(file, ec)) file /= "index.html";
  // Links are followed before the containment test, which therefore judges the place the file
  // really is.
  fs::path real = fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  // Compared component by component: with base "/srv/www", "/srv/www2/x" differs at its second
  // name and is refused, though a plain string prefix would match. This also stops a path like
  // "//etc/x", whose absolute `rel` replaces `base` in the join.
  auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  if (b != base.end()) return std::nullopt;
  return real;
}

}  // namespace

bool serveStatic(const fs::path& root, const httplib::Request& req, httplib::Response& res) {
  auto file = resolve(root, req.path);
  if (!file) return false;

  fs::path chosen = *file;
  std::string encoding;
  const std::string acceptEncoding = req.get_header_value("Accept-Encoding");
  bool variants = false;
  // Order is preference: br wins over gzip when the client takes both.
  for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    fs::path candidate = file->string() + suffix;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    // Set even if the client accepts neither coding, since a cache must still learn that the
    // answer depends on that header.
    variants = true;
    if (encoding.empty() && accepts(acceptEncoding, coding)) {
      chosen = candidate;
      encoding = coding;
    }
  }

  std::error_code ec;
  auto size = fs::file_size(chosen, ec);
  auto mtime = fs::last_write_time(chosen, ec);
  if (ec) return false;
  // The coding is part of the tag, so the plain, br and gzip forms of one file are told apart.
  std::string etag = "\"" + std::to_string(size) + "-" + std::to_string(mtime.time_since_epoch().count()) +
                     (encoding.empty() ? "" : "-" + encoding) + "\"";

  res.set_header("Cache-Control", cacheControl(*file, req));
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("ETag", etag);
  if (variants) res.set_header("Vary", "Accept-Encoding");
  // The caching headers are already set at this point, so the 304 carries them too.
  if (req.get_header_value("If-None-Match") == etag) {
    res.status = 304;
    return true;
  }
  if (!encoding.empty()) res.set_header("Content-Encoding", encoding);

  // Sent in pieces from the file, with its length known: the library then neither buffers nor recompresses
  // it.
  auto in = std::make_shared<std::ifstream>(chosen, std::ios::binary);
  if (!*in) return false;
  res.status = 200;
  res.set_content_provider(static_cast<std::size_t>(size), mimeType(*file),
                           [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             char buf[65536];
                             in->seekg(static_cast<std::streamoff>(offset));
                             // The library calls again until the full length is sent: 150,000
                             // bytes go out as 65,536, 65,536 and 18,928.
                             std::size_t n = std::min(length, sizeof buf);
                             // A short read, as when the file shrank meanwhile, ends the transfer,
                             // because the announced length can no longer be met.
                             if (!in->read(buf, static_cast<std::streamsize>(n))) return false;
                             sink.write(buf, n);
                             return true;
                           });
  return true;
}

}  // namespace skarvel::server
