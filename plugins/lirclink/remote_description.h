#pragma once
// The remote description that a WinLIRC server decodes with (the lircd.conf
// format). Only the first remote block's name and the button names between
// "begin codes" and "end codes" are taken; a button's position in the table
// is the code LircLink reports and posts for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct RemoteDescription {
  // One entry per code line, in file order, each cut to 255 characters.
  // Empty and repeated names are kept: positions are the codes.
  std::vector<std::string> ButtonNames;
  // The number of entries when the codes section ended.
  int32_t ButtonCount = 0;
  // From the name line; "no name" when that line names nothing.
  std::string RemoteName;
};

// Hands out the next line without its line end; false at the end of the text
// or on a read error.
using LineSource = std::function<bool(std::string& line)>;

// Reads a description from its lines. True when all five markers were found
// in order; the table is filled as far as the reading got either way.
bool ReadDescriptionLines(const LineSource& next, RemoteDescription& description);

// Reads the description file at path (ANSI). An empty path, a missing file or
// a folder loads nothing; a read error counts as not loaded.
bool ReadDescription(const std::string& path, RemoteDescription& description);

// Same, from text held in memory (lines end with LF or CR LF).
bool ReadDescriptionText(std::string_view text, RemoteDescription& description);

// The remote's name from the line that holds "name".
std::string ParseRemoteName(std::string_view line);

// One line of the codes section; blank lines add nothing.
void AddButton(std::string_view line, RemoteDescription& description);

// The code of the first entry exactly equal to name, or -1.
int32_t LookupButton(const RemoteDescription& description, std::string_view name);
