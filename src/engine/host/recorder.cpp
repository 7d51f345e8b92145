#include "engine/host/recorder.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace eng {

std::string scriptNumber(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

Recorder::Recorder(const std::filesystem::path& file,
                   const std::vector<std::pair<std::string, std::string>>& header)
    : out_(file, std::ios::trunc) {
  if (!out_) return;
  out_ << "# A recorded session: play it again with --replay FILE, or --headless --script FILE.\n";
  for (auto& [k, v] : header) out_ << "#: " << k << " " << v << "\n";
  out_.flush();
}

void Recorder::catchUp(uint64_t frame) {
  if (frame > written_) out_ << "frames " << (frame - written_) << "\n";
  written_ = std::max(written_, frame);
}

void Recorder::input(uint64_t frame, const std::string& line) {
  if (!out_) return;
  catchUp(frame);
  out_ << line << "\n";
  out_.flush();
}

void Recorder::finish(uint64_t frame) {
  if (!out_) return;
  catchUp(frame);
  out_.flush();
}

std::vector<std::pair<std::string, std::string>> readRecordingHeader(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#: ", 0) != 0) {
      if (line.empty() || line[0] == '#') continue;
      break;  // the header ends at the first command
    }
    std::string rest = line.substr(3);
    auto sp = rest.find(' ');
    if (sp == std::string::npos)
      out.emplace_back(rest, "");
    else
      out.emplace_back(rest.substr(0, sp), rest.substr(sp + 1));
  }
  return out;
}

}  // namespace eng
