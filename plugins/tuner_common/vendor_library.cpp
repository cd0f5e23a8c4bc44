#include "plugins/tuner_common/vendor_library.h"

#include "plugins/tuner_common/folder_prefix.h"

std::string ReadRegistryFolder(HKEY root, const char* key, const char* value) {
  return FolderPrefix(ReadRegistryText(root, key, value));
}
