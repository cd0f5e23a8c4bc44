/*
 * Joins the pieces of successive Feed calls in tail_ and hands the tail on at each LF; an overlong
 * line sets discarding_ until its LF arrives.
 */
#include "plugins/lirclink/line_splitter.h"

void LineSplitter::Feed(std::string_view bytes, const std::function<void(std::string_view)>& onLine) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!discarding_) {
      // A 65530-byte tail plus a 10-byte piece is 65540, past the 65536 bound, so the whole line
      // goes.
      if (tail_.size() + piece.size() > kMaxLineLength) {
        tail_.clear();
        tail_.shrink_to_fit();
        discarding_ = true;
      } else {
        tail_.append(piece);
      }
    }
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    if (discarding_) {
      discarding_ = false;
      continue;
    }
    std::string_view line = tail_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    onLine(line);
    tail_.clear();
  }
}
