#include "plugins/tuner_common/folder_prefix.h"

std::string FolderPrefix(std::string_view folder) {
  if (folder.empty()) return std::string();
  std::string prefix(folder);
  prefix += '\\';
  return prefix;
}
