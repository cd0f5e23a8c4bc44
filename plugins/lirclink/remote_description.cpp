#include "plugins/lirclink/remote_description.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "common/text.h"

namespace {
constexpr size_t kMaxNameLength = 255;
constexpr std::string_view kNoName = "no name";
// What separates a name from the rest of its line; descriptions written by
// hand often line the codes up with tabs.
constexpr char kSeparators[] = " \t";

// Reads lines until one holds marker; false at the end of the lines.
bool FindMarker(const LineSource& next, std::string_view marker, std::string& line) {
  while (next(line)) {
    if (line.find(marker) != std::string::npos) return true;
  }
  return false;
}

// Cuts text into lines at LF, dropping a CR before it.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {}
  bool Next(std::string& line) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find('\n');
    std::string_view found = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
    line.assign(found);
    return true;
  }

 private:
  std::string_view rest_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Lines of an open file; notes a read error so that it is not taken for the
// end of the file.
class FileLines {
 public:
  explicit FileLines(std::FILE* file) : file_(file) {}
  bool Next(std::string& line) {
    line.clear();
    int c = std::fgetc(file_);
    if (c == EOF) {
      failed_ = failed_ || std::ferror(file_) != 0;
      return false;
    }
    while (c != EOF && c != '\n') {
      line.push_back(static_cast<char>(c));
      c = std::fgetc(file_);
    }
    if (c == EOF && std::ferror(file_) != 0) {
      failed_ = true;
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_;
  bool failed_ = false;
};
}  // namespace

std::string ParseRemoteName(std::string_view line) {
  std::string_view name = TrimControls(line);
  const size_t space = name.find_first_of(kSeparators);
  if (space != std::string_view::npos) name.remove_prefix(space + 1);
  name = TrimLeftControls(name);
  return name.empty() ? std::string(kNoName) : std::string(name);
}

void AddButton(std::string_view line, RemoteDescription& description) {
  line = TrimLeftControls(line);
  if (line.empty()) return;
  // A space or a tab ends the name: a line without one names an empty button.
  const size_t space = line.find_first_of(kSeparators);
  std::string_view name = space == std::string_view::npos ? std::string_view() : line.substr(0, space);
  description.ButtonNames.emplace_back(name.substr(0, kMaxNameLength));
}

bool ReadDescriptionLines(const LineSource& next, RemoteDescription& description) {
  std::string line;
  if (!FindMarker(next, "begin remote", line)) return false;
  if (!FindMarker(next, "name", line)) return false;
  description.RemoteName = ParseRemoteName(line);
  if (!FindMarker(next, "begin codes", line)) return false;
  bool codesEnded = false;
  while (next(line)) {
    if (line.find("end codes") != std::string::npos) {
      codesEnded = true;
      break;
    }
    AddButton(line, description);
  }
  description.ButtonCount = static_cast<int32_t>(description.ButtonNames.size());
  if (!codesEnded) return false;
  return FindMarker(next, "end remote", line);
}

bool ReadDescriptionText(std::string_view text, RemoteDescription& description) {
  TextLines lines(text);
  return ReadDescriptionLines([&lines](std::string& line) { return lines.Next(line); }, description);
}

bool ReadDescription(const std::string& path, RemoteDescription& description) {
  if (path.empty()) return false;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  FileLines lines(file.get());
  const bool loaded = ReadDescriptionLines([&lines](std::string& line) { return lines.Next(line); }, description);
  return loaded && !lines.Failed();
}

int32_t LookupButton(const RemoteDescription& description, std::string_view name) {
  for (size_t i = 0; i < description.ButtonNames.size(); ++i) {
    if (description.ButtonNames[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}
