#pragma once
// The file-system step of the configuration files, one small file per
// platform: read a whole file, or replace it whole.
#include <optional>
#include <string>

// The file's bytes; nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk
// and swaps it in for path in one step, so a reader sees the old file or
// the new one, never a part. False, with the old file untouched and the
// temporary file gone, when any step fails.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);
