#pragma once
#include <filesystem>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace skarvel::server {

// Answers a GET for a file under `root`: the .br or .gz beside it when the client takes that encoding,
// its MIME type, and caching by name (the page and the service worker are checked every time, names that
// carry a content hash are kept for a year). False when there is no such file.
bool serveStatic(const std::filesystem::path& root, const httplib::Request& req, httplib::Response& res);

}  // namespace skarvel::server
