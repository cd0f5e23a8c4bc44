#pragma once
// The Store apps installed for this user, as the shell's Applications folder
// lists them. Needs COM on the calling thread.
#include <vector>

#include "host/settings_ui/store_app_list.h"

// Every item of the folder with its id and name, unfiltered (PickableStoreApps
// narrows them); empty where the folder cannot be read (Windows 7, Wine).
std::vector<StoreApp> InstalledStoreApps();
