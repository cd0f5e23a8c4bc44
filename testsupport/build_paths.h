#pragma once
// Where a Windows test finds what the build made.
#include <string>

// The build tree as a Windows path, no trailing backslash.
std::string BuildDir();
// The install folder that the build lays out (Kestrum.exe, Drivers\...).
std::string StageDir();
// Test plug-ins, vendor stand-ins and test programs.
std::string TestPluginDir();
