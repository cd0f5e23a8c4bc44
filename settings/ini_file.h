#pragma once
// INI files on disk, by full path. Every call is one whole access: read the
// file, answer or change it, and for a change replace the file atomically.
// Nothing is cached, so another program's edits are seen at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_document.h"

// A missing or unreadable file reads as an empty one.
IniDocument ReadIniDocument(const std::string& path);

std::string IniReadString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& defaultValue);
std::vector<std::string> IniSectionNames(const std::string& path);
std::vector<std::string> IniKeyNames(const std::string& path, const std::string& section);

// Applies edit to the file's document and, when edit reports a change,
// writes the file back. Throws UserError("Unable to write to <path>") when
// the write fails; the file on disk is then the old one, whole.
void EditIniFile(const std::string& path, const std::function<bool(IniDocument&)>& edit);

// Throws UserError("Unable to write to <path>") also for a name or value
// that could not be read back as written (a line break, a ']' in a section
// name, '=' in a key name, a blank name).
void IniWriteString(const std::string& path, const std::string& section,
                    const std::string& key, const std::string& value);
// A missing key or section is no error.
void IniDeleteKey(const std::string& path, const std::string& section, const std::string& key);
void IniEraseSection(const std::string& path, const std::string& section);

std::string UnableToWriteMessage(const std::string& path);
