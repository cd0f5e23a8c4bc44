#include "plugins/lirclink/description_file.h"

#include "plugins/plugin_util/registry_text.h"

std::string FindDescriptionFile() { return ReadRegistryText(HKEY_LOCAL_MACHINE, "Software\\Lirc", "conf"); }
