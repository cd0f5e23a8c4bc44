// The menu-file operations on a real file whose bytes, encoding and edits
// the input chooses: every operation either does what it says or throws
// UserError and leaves the file byte for byte as it was; a file keeps its
// encoding; saved hot keys and Booleans read back as saved; a new entry
// stands last.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "common/user_error.h"
#include "config/file_encoding.h"
#include "config/ini_document.h"
#include "config/settings_root.h"

namespace {
constexpr char kMenu[] = "DuMenu.ini";
constexpr size_t kButtons = 12;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of this process's own, in memory where there is one, so that the
// flush of every write costs little.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/kestrum-fuzz-XXXXXX");
    Check(mkdtemp(pattern.data()) != nullptr);
    return pattern + "/";
  }();
  return folder;
}

const SettingsRoot& Root() {
  static const SettingsRoot root(Folder());
  return root;
}

std::string FileBytes() {
  std::ifstream in(Root().FullPath(kMenu), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& bytes) {
  std::ofstream out(Root().FullPath(kMenu), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ExpectedRead(std::string_view written) {
  std::string_view value = TrimIniBlanks(written);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, IniDocument::kMaxValueLength));
}

class Operations {
 public:
  explicit Operations(FuzzedDataProvider& input) : input_(input) {}

  // Text for a name or value; only ASCII in a file with a byte-order mark,
  // where the API's text must be valid UTF-8 to come back the same.
  std::string Text(size_t longest) {
    std::string text = input_.ConsumeRandomLengthString(longest);
    if (unicode_) {
      for (char& c : text) c = static_cast<char>(c & 0x7F);
    }
    return text;
  }
  std::string EntryName() {
    if (!names_.empty() && input_.ConsumeBool())
      return names_[input_.ConsumeIntegralInRange<size_t>(0, names_.size() - 1)];
    std::string name = Text(20);
    names_.push_back(name);
    return name;
  }

  void RunOne() {
    const std::string before = FileBytes();
    const FileEncoding encoding = DecodeFile(before).Encoding;
    unicode_ = encoding != FileEncoding::kAnsi;
    bool threw = false;
    try {
      // clang-format off
      switch (input_.ConsumeIntegralInRange(0, 4)) {
        case 0: CreateEntry(); break;
        case 1: Root().EraseMenuEntry(kMenu, EntryName()); break;
        case 2: SaveAndLoad(); break;
        case 3: WriteAndReadBoolean(); break;
        default:
          if (input_.ConsumeBool()) {
            Root().ReadAllMenuEntries(kMenu);
          } else {
            Root().ReadVisibleMenuEntries(kMenu);
          }
          break;
      }
      // clang-format on
    } catch (const UserError&) {
      threw = true;
    }
    const std::string after = FileBytes();
    if (threw) Check(after == before);
    if (!before.empty()) Check(DecodeFile(after).Encoding == encoding);
  }

 private:
  void CreateEntry() {
    const std::string name = EntryName();
    const std::string path = Text(60);
    if (!Root().CreateMenuEntry(kMenu, name, path)) return;
    const std::vector<std::string> entries = Root().ReadAllMenuEntries(kMenu);
    if (FileBytes().size() < 8000) Check(!entries.empty() && EqualsIgnoreCase(entries.back(), TrimIniBlanks(name)));
    Check(Root().ReadString(kMenu, name, "ExeFileName", "<none>") == ExpectedRead(path));
    Check(!Root().ReadBool(kMenu, name, "Visible"));
  }

  void SaveAndLoad() {
    const std::string name = EntryName();
    std::vector<std::string> table(kButtons);
    for (std::string& slot : table) {
      if (input_.ConsumeBool()) slot = Text(12);
    }
    Root().SaveHotKeys(kMenu, name, table);
    // Past 16 KiB of key names the list read is cut short; small files only.
    if (FileBytes().size() >= 8000) return;
    std::vector<std::string> loaded(kButtons);
    std::vector<int32_t> codes(kButtons);
    for (size_t i = 0; i < kButtons; ++i) codes[i] = static_cast<int32_t>(kButtons - 1 - i);
    Root().LoadHotKeysByIndex(kMenu, name, loaded, codes);
    for (size_t i = 0; i < kButtons; ++i) Check(loaded[i] == ExpectedRead(table[i]));
    std::vector<std::string> byCode(kButtons);
    Root().LoadHotKeysByCode(kMenu, name, byCode, codes);
    for (size_t i = 0; i < kButtons; ++i) Check(byCode[kButtons - 1 - i] == loaded[i]);
  }

  void WriteAndReadBoolean() {
    const std::string name = EntryName();
    const bool value = input_.ConsumeBool();
    Root().WriteBool(kMenu, name, "Visible", value);
    Check(Root().ReadBool(kMenu, name, "Visible") == value);
  }

  FuzzedDataProvider& input_;
  bool unicode_ = false;
  std::vector<std::string> names_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const auto encoding = static_cast<FileEncoding>(input.ConsumeIntegralInRange(0, 3));
  const bool unicode = encoding != FileEncoding::kAnsi;
  std::string text = input.ConsumeRandomLengthString(4000);
  if (unicode) {
    for (char& c : text) c = static_cast<char>(c & 0x7F);
  }
  // Sometimes no file at all, sometimes raw bytes in no encoding at all.
  const int shape = input.ConsumeIntegralInRange(0, 5);
  if (shape == 0) {
    unlink(Root().FullPath(kMenu).c_str());
  } else {
    WriteFileBytes(shape == 1 ? text : EncodeFile(encoding, text));
  }
  Operations operations(input);
  for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) operations.RunOne();
  return 0;
}
