#pragma once
// Turning a folder read from outside settings into a prefix for file names.
#include <string>
#include <string_view>

// The folder with one backslash appended, also when it already ends in one
// (Windows reads the doubled separator as one); empty stays empty, so a file
// name after it is looked up by the system's library search.
std::string FolderPrefix(std::string_view folder);
