/*
 * Turns bytes from OpenSSL's random generator, and SHA-256 digests, into lowercase hex text. Ids,
 * handles and random strings draw their bytes through randomBytes and print them through hex, and
 * a failing OpenSSL call ends in std::runtime_error, so no caller gets a partly filled result.
 */
#include "server/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace skarvel::server {
namespace {

std::string hex(const unsigned char* p, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

std::vector<unsigned char> randomBytes(std::size_t n) {
  std::vector<unsigned char> b(n);
  if (RAND_bytes(b.data(), static_cast<int>(n)) != 1)
    throw std::runtime_error("no random bytes from OpenSSL");
  return b;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
  auto b = randomBytes(bytes);
  return hex(b.data(), b.size());
}

std::string sha256Hex(std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md.data(), &len, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return hex(md.data(), len);
}

std::string newPlayerId() {
  auto b = randomBytes(16);
  // Byte 6 gets the high nibble 4 and byte 8 the top bits 10: 0xa7 becomes 0x47 and 0xff becomes
  // 0xbf. The other 122 bits stay random.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string h = hex(b.data(), b.size());
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20);
}

std::string newHandle() {
  // Two bytes make four digits, so there are 65536 handles and two players can share one.
  std::string h = randomHex(2);
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "Pilot " + h;
}

}  // namespace skarvel::server
