#include "plugins/lirclink/description_file.h"

#include "win32/registry_text.h"

std::string FindDescriptionFile() { return ReadRegistryText(HKEY_LOCAL_MACHINE, "Software\\Lirc", "conf"); }
