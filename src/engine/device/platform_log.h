#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// What the game asked of the platform, in order, so scripts and tests can read it back.
struct PlatformLog {
  std::vector<std::string> urls;
  std::vector<std::string> effects;
  nlohmann::json music = nlohmann::json::array();
  int vibrations = 0;
  nlohmann::json popups = nlohmann::json::array();
  nlohmann::json captures = nlohmann::json::array();

  // Lists that other layers keep of their own calls (an ad network's, say), read back under their names.
  // The reader must stay valid until the channel is removed.
  using Channel = std::function<nlohmann::json()>;
  void addChannel(const std::string& name, Channel read) { channels_[name] = std::move(read); }
  void removeChannel(const std::string& name) { channels_.erase(name); }
  nlohmann::json channel(const std::string& name) const {
    auto it = channels_.find(name);
    return it == channels_.end() ? nlohmann::json::array() : it->second();
  }

  nlohmann::json toJson() const {
    nlohmann::json j = {{"urls", urls},     {"effects", effects},
                        {"music", music},   {"vibrations", vibrations},
                        {"popups", popups}, {"captures", captures}};
    for (auto& [name, read] : channels_) j[name] = read();
    return j;
  }

 private:
  std::map<std::string, Channel> channels_;
};

}  // namespace eng
