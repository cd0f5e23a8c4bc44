/*
 * Builds the receiver's paths relative to the settings root: the folder Drivers\<name> and the two
 * ini files inside it.
 */
#include "host/remote/active_receiver.h"

std::string ActiveReceiver::FolderOf(const std::string& driverName) { return "Drivers\\" + driverName; }

std::string ActiveReceiver::MenuFileOf(const std::string& driverName) { return FolderOf(driverName) + "\\DuMenu.ini"; }

std::string ActiveReceiver::PreferencesFileOf(const std::string& driverName) {
  return FolderOf(driverName) + "\\Preferences.ini";
}
