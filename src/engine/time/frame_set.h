#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct FrameFn {
  std::string name;
  std::function<void()> fn;
  // Only brings the screen in line with state that input, timers or other handlers change: once it has
  // run after the last such change, running it again changes nothing. An idle window may then run the
  // frames it owes in one go instead of waking for each.
  bool settles = false;
};
// Handlers are kept by identity, so adding one twice or removing an absent one is harmless.
using FrameHandler = std::shared_ptr<FrameFn>;
inline FrameHandler makeFrameHandler(std::string name, std::function<void()> fn) {
  return std::make_shared<FrameFn>(FrameFn{std::move(name), std::move(fn)});
}

// The per-frame handler set: runs once per frame in the order added. A handler removed during a pass does
// not run later in that pass; one added during a pass runs from the next frame.
class FrameSet {
 public:
  void add(const FrameHandler& h);
  void remove(const FrameHandler& h);
  bool contains(const FrameHandler& h) const;
  void clear();
  // Runs one pass; stop() is asked before each handler so a scene change can cut it short.
  void run(const std::function<bool()>& stop = {});
  std::vector<std::string> names() const;
  size_t size() const;
  // Every handler in the set settles (see FrameFn).
  bool allSettle() const;

 private:
  struct Entry {
    FrameHandler h;
    bool removed = false;
  };
  std::vector<Entry> entries_;
  bool running_ = false;
};

}  // namespace eng
