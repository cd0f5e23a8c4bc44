/*
 * Builds file-name prefixes from a folder and classifies paths as full by their first characters
 * alone, without touching the file system.
 */
#include "plugins/tuner_common/folder_prefix.h"

std::string FolderPrefix(std::string_view folder) {
  if (folder.empty()) return std::string();
  std::string prefix(folder);
  prefix += '\\';
  return prefix;
}

bool IsFullPath(std::string_view path) {
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool unc = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
  return drive || unc;
}
