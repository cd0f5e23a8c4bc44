#pragma once
// How many remote receivers are plugged in, for the plug-in's status. A
// Media Center receiver shows up as several raw-input devices (its keyboard,
// consumer-control and vendor collections), so devices with the same vendor
// and product ids count once.
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/hidremote/remote_devices.h"

struct PresentDevice {
  std::string Name;        // the raw-input device name
  bool Keyboard = false;   // a keyboard collection
  uint16_t UsagePage = 0;  // a HID collection's top-level usage page
};

// Keyboards on the list of remotes, and every Media Center collection.
int CountRemoteReceivers(const RemoteDeviceList& remotes, const std::vector<PresentDevice>& devices);

// "1 remote receiver", "2 remote receivers".
std::string ReceiverCountText(int count);

// What the Devices.ini files that were found added.
struct UserDeviceFiles {
  int Files = 0;
  int Devices = 0;
};

// The plug-in's status detail: how many receivers are plugged in and, when
// a Devices.ini was found, how many devices it named, so that a file that
// names none (a mistyped id, a wrong section) shows.
std::string ReceiverStatusText(int receivers, const UserDeviceFiles& files);
