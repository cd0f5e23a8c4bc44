// Any bytes as a remote description: no crash, no leak, and the table obeys
// its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugins/lirclink/remote_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RemoteDescription description;
  const bool loaded = ReadDescriptionText(std::string_view(reinterpret_cast<const char*>(data), size), description);
  if (description.ButtonCount < 0 || static_cast<size_t>(description.ButtonCount) > description.ButtonNames.size())
    std::abort();
  for (const std::string& name : description.ButtonNames) {
    if (name.size() > 255) std::abort();
    if (LookupButton(description, name) < 0) std::abort();
  }
  if (loaded && description.RemoteName.empty()) std::abort();
  return 0;
}
