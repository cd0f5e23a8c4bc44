/*
 * Holds an INI file as its list of lines, each keeping its raw text and its own line-break run, so
 * Serialize gives back the parsed bytes exactly. ParseLine sorts each line into blank, comment,
 * section header or key and extracts its name and value. Lookups go through FindSection, which
 * gives a header's index and the index of the next header, with names compared ignoring case.
 * Edits replace, insert, erase or rotate whole lines and reparse any text they write, so later
 * reads see it at once.
 */
#include "config/ini_document.h"

#include <algorithm>

#include "common/text.h"

namespace {
// Kept apart in bom_ and written back first by Serialize.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kNewLine[] = "\r\n";

// Names and values end at a NUL, while the line's text keeps everything.
std::string_view CutAtNul(std::string_view text) {
  const size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

std::string_view TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsIniBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string_view TrimLeft(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsIniBlank(text[begin])) ++begin;
  return text.substr(begin);
}

// One matching pair of quotes is removed: 'a' gives a, while "a' and a lone quote stay as they
// are.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool HasLineBreakOrNul(std::string_view text) {
  // The explicit length of 3 keeps the NUL in the set.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Adds whole names while they fit the list buffer.
void AddToNameList(std::vector<std::string>& names, size_t& used, std::string_view name) {
  // SIZE_MAX marks a full list: once one name does not fit, every later one is left out, even a
  // shorter one.
  if (used == SIZE_MAX) return;
  const size_t need = name.size() + 1;
  // Each name takes its length plus one terminator, and the list needs one final terminator: "ab"
  // and "c" need 3 + 2 + 1 = 6 bytes.
  if (used + need + 1 > IniDocument::kNameListBytes) {
    used = SIZE_MAX;  // the buffer is full; later names are cut off too
    return;
  }
  used += need;
  names.emplace_back(name);
}
}  // namespace

bool IsIniBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view TrimIniBlanks(std::string_view text) { return TrimRight(TrimLeft(text)); }

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    doc.bom_ = std::string(kUtf8Bom);
    bytes.remove_prefix(kUtf8Bom.size());
  }
  // A line ends at CR or LF; the whole run of them is its line end.
  while (!bytes.empty()) {
    // For "a\r\n\r\nb" the first line is "a" with ending "\r\n\r\n", so blank lines fold into the
    // ending; then "b" follows with an empty ending.
    const size_t length = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const size_t breaks = std::min(bytes.find_first_not_of("\r\n", length), bytes.size());
    doc.lines_.push_back(
        ParseLine(std::string(bytes.substr(0, length)), std::string(bytes.substr(length, breaks - length))));
    bytes.remove_prefix(breaks);
  }
  return doc;
}

// The tests run in order, so a line starting with ';' is a comment even if it also holds '='. A
// key line without '=' gets a name but no value.
IniDocument::Line IniDocument::ParseLine(std::string text, std::string ending) {
  Line line;
  line.ending = std::move(ending);
  const std::string_view content = TrimIniBlanks(text);
  if (content.empty()) {
    line.kind = Kind::kBlank;
  } else if (content.front() == ';') {
    line.kind = Kind::kComment;
  } else if (content.front() == '[' && content.rfind(']') != std::string_view::npos) {
    line.kind = Kind::kSection;
    line.name = std::string(CutAtNul(TrimIniBlanks(content.substr(1, content.rfind(']') - 1))));
  } else {
    line.kind = Kind::kKey;
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      line.name = std::string(CutAtNul(content));
    } else {
      line.name = std::string(CutAtNul(TrimRight(content.substr(0, equals))));
      // The value's right side is already trimmed, since content was trimmed whole.
      line.value = std::string(CutAtNul(TrimLeft(content.substr(equals + 1))));
    }
  }
  line.text = std::move(text);
  return line;
}

std::string IniDocument::Serialize() const {
  std::string out = bom_;
  for (const Line& line : lines_) {
    out += line.text;
    out += line.ending;
  }
  return out;
}

// The first header matching the name wins; a later header with the same name is never found. An
// empty name finds nothing, so a "[]" header cannot be looked up.
std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view trimmedName) const {
  if (trimmedName.empty()) return std::nullopt;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::kSection || !EqualsIgnoreCase(lines_[i].name, trimmedName)) {
      continue;
    }
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  key = TrimIniBlanks(key);
  const auto range = FindSection(TrimIniBlanks(section));
  if (!range || key.empty()) return std::nullopt;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Kind::kKey || !EqualsIgnoreCase(line.name, key)) continue;
    // The first matching key line decides: if it has no '=', the lookup ends with no value even
    // when a later line has one.
    if (!line.value) return std::nullopt;
    // Quotes are removed before the value is cut to kMaxValueLength.
    return std::string(Unquote(*line.value).substr(0, kMaxValueLength));
  }
  return std::nullopt;
}

std::string IniDocument::ValueOr(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  auto value = Value(section, key);
  return value ? *std::move(value) : std::string(defaultValue);
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  size_t used = 0;
  for (const Line& line : lines_) {
    // Duplicate headers each add their name, in file order.
    if (line.kind == Kind::kSection && !line.name.empty()) AddToNameList(names, used, line.name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const auto range = FindSection(TrimIniBlanks(section));
  if (!range) return names;
  size_t used = 0;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const Line& line = lines_[i];
    // Lines without '=' are not listed, though Set and DeleteKey still match them by name.
    if (line.kind != Kind::kKey || !line.value || line.name.empty()) continue;
    AddToNameList(names, used, line.name);
  }
  return names;
}

bool IniDocument::IsStorableSection(std::string_view section) {
  // A ']' would end the header early when read back, and a line break would split it.
  return !TrimIniBlanks(section).empty() && !HasLineBreakOrNul(section) && section.find(']') == std::string_view::npos;
}

bool IniDocument::IsStorableKey(std::string_view key) {
  const std::string_view name = TrimIniBlanks(key);
  // A leading '[' or ';' would read back as a header or a comment, and an '=' would split the key.
  return !name.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos && name.front() != '[' &&
         name.front() != ';';
}

bool IniDocument::IsStorableValue(std::string_view value) { return !HasLineBreakOrNul(value); }

void IniDocument::InsertLine(size_t at, std::string text) {
  std::string ending = kNewLine;
  if (at > 0) {
    // The line before keeps its first line break; blank lines after it
    // move below the new line. It may also be the file's last line, without
    // a line end.
    std::string& before = lines_[at - 1].ending;
    // The line before keeps only its first break, "\r\n" or a single character. With "\r\n\r\n" it
    // keeps "\r\n" and the new line ends in "\r\n\r\n", so the blank line moves below it.
    const size_t first = before.compare(0, 2, kNewLine) == 0 ? 2 : 1;
    if (before.size() > first) {
      ending += before.substr(first);
      before.resize(first);
    }
    // A last line that had no ending gets one, so the new line starts on a line of its own.
    if (before.empty()) before = kNewLine;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(std::move(text), std::move(ending)));
}

void IniDocument::AppendLine(std::string text) { InsertLine(lines_.size(), std::move(text)); }

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!IsStorableSection(section) || !IsStorableKey(key) || !IsStorableValue(value)) return false;
  section = TrimIniBlanks(section);
  key = TrimIniBlanks(key);
  value = TrimLeft(value);
  const auto range = FindSection(section);
  if (!range) {
    // A new section goes at the end of the file, followed by its key.
    AppendLine("[" + std::string(section) + "]");
    AppendLine(std::string(key) + "=" + std::string(value));
    return true;
  }
  // Tracks the last non-blank line: with the header at 0, a key at 1 and a blank at 2, the new key
  // is inserted at 2.
  size_t lastContent = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    Line& line = lines_[i];
    if (line.kind != Kind::kBlank) lastContent = i;
    if (line.kind != Kind::kKey || !EqualsIgnoreCase(line.name, key)) continue;
    // An unchanged value returns false and leaves the lines as they were.
    if (line.value && *line.value == value) return false;
    std::string ending = std::move(line.ending);
    // The line is rebuilt from its stored name, keeping that name's spelling and the line's
    // ending.
    line = ParseLine(line.name + "=" + std::string(value), std::move(ending));
    return true;
  }
  // After the section's last key or comment, before blank lines that set it
  // off from the next section.
  InsertLine(lastContent + 1, std::string(key) + "=" + std::string(value));
  return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  section = TrimIniBlanks(section);
  key = TrimIniBlanks(key);
  if (section.empty() || key.empty()) return false;
  // Unlike FindSection, this searches every header with the name and removes the first matching
  // key line found in any of them; only one line is removed.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::kSection || !EqualsIgnoreCase(lines_[i].name, section)) continue;
    for (size_t k = i + 1; k < lines_.size() && lines_[k].kind != Kind::kSection; ++k) {
      if (lines_[k].kind == Kind::kKey && EqualsIgnoreCase(lines_[k].name, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
        return true;
      }
    }
  }
  return false;
}

bool IniDocument::EraseSection(std::string_view section) {
  const auto range = FindSection(TrimIniBlanks(section));
  if (!range) return false;
  // Removes the header and all lines up to the next header; another section with the same name
  // remains.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

bool IniDocument::RenameSection(std::string_view section, std::string_view newName) {
  if (!IsStorableSection(newName)) return false;
  const auto range = FindSection(TrimIniBlanks(section));
  if (!range) return false;
  Line& header = lines_[range->header];
  std::string text = "[" + std::string(TrimIniBlanks(newName)) + "]";
  // The whole header line is rewritten as "[name]", so other text on it is not kept.
  if (header.text == text) return false;
  std::string ending = std::move(header.ending);
  header = ParseLine(std::move(text), std::move(ending));
  return true;
}

// Down swaps the section with the one after it, up with the one before; std::rotate swaps the two
// adjacent ranges, lines and endings included.
bool IniDocument::MoveSection(std::string_view section, Direction direction) {
  const auto range = FindSection(TrimIniBlanks(section));
  if (!range) return false;
  Range upper{}, lower{};
  if (direction == Direction::kDown) {
    // A section ends at the next header, or at the end of the file.
    if (range->end >= lines_.size()) return false;
    size_t end = range->end + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
    upper = *range;
    lower = Range{range->end, end};
  } else {
    size_t header = range->header;
    while (header > 0 && lines_[header - 1].kind != Kind::kSection) --header;
    // Reaching index 0 without a header means no section lies above. If the section before starts
    // at 0, the loop stops at 1.
    if (header == 0) return false;  // lines above the first header belong to no section
    upper = Range{header - 1, range->header};
    lower = *range;
  }
  // The file's last line may lack its line end: moved up, it would run into
  // the header below it.
  if (lower.end == lines_.size() && lines_.back().ending.empty()) lines_.back().ending = kNewLine;
  std::rotate(lines_.begin() + static_cast<std::ptrdiff_t>(upper.header),
              lines_.begin() + static_cast<std::ptrdiff_t>(lower.header),
              lines_.begin() + static_cast<std::ptrdiff_t>(lower.end));
  return true;
}
