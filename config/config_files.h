#pragma once
// The names of Kestrum's configuration files that stand in every settings
// root. The files themselves are read and written through SettingsRoot
// (settings_root.h); their values' encodings are in value_encodings.h.
inline constexpr char kGlobalPreferencesFile[] = "Preferences.ini";
