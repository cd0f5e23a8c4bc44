#pragma once
// The Store apps the entry dialog offers: what the shell's Applications
// folder lists, narrowed to the apps that can be activated.
#include <string>
#include <vector>

struct StoreApp {
  std::wstring Name;            // as the Start menu shows it
  std::wstring AppUserModelId;  // "<package family name>!<application id>"
};

// The packaged apps among items, sorted by name without regard to case, each
// id once; an app without a name is listed by its id. Desktop programs and
// shortcuts, which the folder lists too, cannot be activated and are left out.
std::vector<StoreApp> PickableStoreApps(std::vector<StoreApp> items);
