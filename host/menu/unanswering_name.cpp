/*
 * Returns the entry, else the window title, whichever is first non-empty once TrimControls has
 * trimmed it; otherwise the file name after the last slash or backslash, trimmed the same way.
 */
#include "host/menu/unanswering_name.h"

#include "common/text.h"

std::string UnansweringProgramName(const std::string& entry, const std::string& windowTitle,
                                   const std::string& programFile) {
  for (const std::string* name : {&entry, &windowTitle}) {
    const std::string_view trimmed = TrimControls(*name);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  const size_t slash = programFile.find_last_of("\\/");
  return std::string(TrimControls(slash == std::string::npos ? programFile : programFile.substr(slash + 1)));
}
