#pragma once
#include <string>
#include <string_view>

// Secrets and ids from the system's cryptographic random source, and the one-way hash kept in their place.
namespace skarvel::server {

std::string randomHex(std::size_t bytes);
std::string sha256Hex(std::string_view data);
// "8-4-4-4-12" hex digits, version 4.
std::string newPlayerId();
// "Pilot 7F3A".
std::string newHandle();

}  // namespace skarvel::server
