#pragma once
// The receiver whose plug-in is active: its name, and the files that
// belong to it under the settings root. The start-up object owns the one
// instance; receiver activation changes it, and the parts that read the
// receiver's files (the menu, the settings window, the hot-key editor) hold
// a reference to it.
#include <string>

class ActiveReceiver {
 public:
  const std::string& Name() const { return name_; }
  void Select(std::string driverName) { name_ = std::move(driverName); }

  // "Drivers\<name>\DuMenu.ini": the receiver's menu entries and hot keys.
  std::string MenuFile() const { return MenuFileOf(name_); }
  // "Drivers\<name>\Preferences.ini": the buttons that steer the menu.
  std::string PreferencesFile() const { return PreferencesFileOf(name_); }

  // The folder every receiver has under the settings root.
  static std::string FolderOf(const std::string& driverName);
  static std::string MenuFileOf(const std::string& driverName);
  static std::string PreferencesFileOf(const std::string& driverName);

 private:
  std::string name_;
};
