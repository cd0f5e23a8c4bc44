#pragma once
// Turns the bytes of successive socket reads into complete lines. TCP keeps no
// message boundaries: one read may carry several lines, or part of one.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class LineSplitter {
 public:
  // A line longer than this (without its end) is dropped whole, so that a peer
  // that never ends a line cannot make the kept tail grow without limit.
  static constexpr size_t kMaxLineLength = 64 * 1024;

  // Calls onLine for every line completed by bytes, in order, without its LF
  // and without a CR before the LF; keeps an unfinished tail for the next call.
  void Feed(std::string_view bytes, const std::function<void(std::string_view line)>& onLine);

  size_t TailSize() const { return tail_.size(); }
  // Forgets the unfinished tail.
  void Reset() {
    tail_.clear();
    discarding_ = false;
  }

 private:
  std::string tail_;
  // Set while the rest of an overlong line is being thrown away.
  bool discarding_ = false;
};
