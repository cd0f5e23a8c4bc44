#pragma once
// Reading where outside software is installed: the plug-ins only ever read
// the registry.
#include <windows.h>

#include <string>

// The text of value under root\key: REG_SZ as it is, REG_EXPAND_SZ with its
// environment references expanded. No key, no value or another type: empty.
std::string ReadRegistryText(HKEY root, const char* key, const char* value);
