#pragma once
// Turning a folder read from outside settings into a prefix for file names.
#include <string>
#include <string_view>

// The folder with one backslash appended, also when it already ends in one
// (Windows reads the doubled separator as one); empty stays empty, so that a
// file name after it is a bare name, which is no full path.
std::string FolderPrefix(std::string_view folder);

// Whether path is a full path: a drive's (C:\... or C:/...) or a UNC path
// (\\server\share\..., also \\?\...). Not a bare name, nor a path relative
// to the current folder, nor C:file (relative to that drive's current
// folder) or \file (relative to the current drive).
bool IsFullPath(std::string_view path);
