/*
 * Keeps handlers in the order added and calls them once per pass. During a pass, remove and clear
 * only mark entries, so the indexes the loop walks stay put, and run erases the marked ones at its
 * end. Lookups skip marked entries, so a handler removed mid-pass already counts as gone.
 */
#include "engine/time/frame_set.h"

#include <algorithm>

namespace eng {

void FrameSet::add(const FrameHandler& h) {
  // A handler removed and added again within one pass gets a fresh entry past n, so it next runs
  // in the following pass.
  if (!h || contains(h)) return;
  entries_.push_back({h, false});
}

void FrameSet::remove(const FrameHandler& h) {
  for (auto& e : entries_)
    if (e.h == h) e.removed = true;
  if (!running_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool FrameSet::contains(const FrameHandler& h) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.h == h && !e.removed; });
}

void FrameSet::clear() {
  for (auto& e : entries_) e.removed = true;
  if (!running_) entries_.clear();
}

void FrameSet::run(const std::function<bool()>& stop) {
  // A handler that calls run again gets nothing: passes do not nest.
  if (running_) return;
  running_ = true;
  size_t n = entries_.size();  // later additions wait for the next frame
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    if (entries_[i].removed) continue;
    if (stop && stop()) break;
    FrameHandler h = entries_[i].h;  // the handler may remove itself
    h->fn();
  }
  running_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

std::vector<std::string> FrameSet::names() const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (!e.removed) out.push_back(e.h->name);
  return out;
}

bool FrameSet::allSettle() const {
  return std::all_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.removed || e.h->settles; });
}

size_t FrameSet::size() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

}  // namespace eng
