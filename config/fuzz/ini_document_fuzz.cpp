// Any bytes as an INI file: parsing keeps them byte for byte, reads stay
// within their buffers, and edits read back as written, also after the
// edited file is parsed again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "common/text.h"
#include "config/ini_document.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

size_t ListBytes(const std::vector<std::string>& names) {
  size_t bytes = 1;
  for (const std::string& name : names) bytes += name.size() + 1;
  return bytes;
}

// Every read of doc, in one text, to compare two documents by.
std::string AllReads(const IniDocument& doc) {
  std::string reads;
  const auto sections = doc.SectionNames();
  Check(ListBytes(sections) <= IniDocument::kNameListBytes);
  for (const std::string& section : sections) {
    reads += "[" + section + "]\n";
    const auto keys = doc.KeyNames(section);
    Check(ListBytes(keys) <= IniDocument::kNameListBytes);
    for (const std::string& key : keys) {
      const auto value = doc.Value(section, key);
      if (value) Check(value->size() <= IniDocument::kMaxValueLength);
      reads += key + "=" + (value ? *value : "<none>") + "\n";
    }
  }
  return reads;
}

std::string ExpectedRead(std::string_view written) {
  std::string_view value = TrimIniBlanks(written);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, IniDocument::kMaxValueLength));
}

std::string Pick(FuzzedDataProvider& choices, const std::vector<std::string>& from) {
  if (!from.empty() && choices.ConsumeBool()) {
    return from[choices.ConsumeIntegralInRange<size_t>(0, from.size() - 1)];
  }
  return choices.ConsumeRandomLengthString(40);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(bytes);
  Check(doc.Serialize() == bytes);
  AllReads(doc);

  // The same bytes choose the edits, from the end.
  FuzzedDataProvider choices(data, size);
  const auto sections = doc.SectionNames();
  for (int step = 0; step < 8 && choices.remaining_bytes() > 0; ++step) {
    const std::string section = Pick(choices, sections);
    const std::string key = Pick(choices, doc.KeyNames(section));
    switch (choices.ConsumeIntegralInRange(0, 4)) {
      case 0: {
        const std::string value = choices.ConsumeRandomLengthString(3000);
        const bool storable = IniDocument::IsStorableSection(section) && IniDocument::IsStorableKey(key) &&
                              IniDocument::IsStorableValue(value);
        const std::string before = doc.Serialize();
        const bool changed = doc.Set(section, key, value);
        if (!storable) {
          Check(!changed && doc.Serialize() == before);
          break;
        }
        Check(doc.Value(section, key) == ExpectedRead(value));
        Check(doc.HasSection(section));
        break;
      }
      case 1: {
        const size_t keysBefore = doc.KeyNames(section).size();
        if (doc.DeleteKey(section, key)) Check(doc.KeyNames(section).size() <= keysBefore);
        break;
      }
      case 2: {
        const size_t before = doc.SectionNames().size();
        const bool erased = doc.EraseSection(section);
        Check(doc.SectionNames().size() == (erased ? before - 1 : before));
        break;
      }
      case 3: {
        // A move keeps every section and every line: at most a line end is
        // added, to a last line that had none.
        const size_t sectionsBefore = doc.SectionNames().size();
        const size_t bytesBefore = doc.Serialize().size();
        const bool moved = choices.ConsumeBool() ? doc.MoveSectionDown(section) : doc.MoveSectionUp(section);
        Check(doc.SectionNames().size() == sectionsBefore);
        const size_t bytesAfter = doc.Serialize().size();
        Check(moved ? bytesAfter == bytesBefore || bytesAfter == bytesBefore + 2 : bytesAfter == bytesBefore);
        break;
      }
      default: {
        const std::string newName = choices.ConsumeRandomLengthString(40);
        const size_t before = doc.SectionNames().size();
        const bool renamed = doc.RenameSection(section, newName);
        Check(!renamed || IniDocument::IsStorableSection(newName));
        Check(doc.SectionNames().size() == before);
        break;
      }
    }
    // What was edited in memory is what the file says.
    Check(AllReads(IniDocument::Parse(doc.Serialize())) == AllReads(doc));
  }
  return 0;
}
