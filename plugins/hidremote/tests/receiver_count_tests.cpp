/*
 * Checks how CountRemoteReceivers turns the present HID collections into a receiver count, taking
 * the collections of one device once and judging each device with a RemoteDeviceList that
 * Devices.ini entries can extend. It also checks the wording of ReceiverCountText and
 * ReceiverStatusText. Each PresentDevice is given as a path, a flag and a usage page.
 */
#include <gtest/gtest.h>

#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/receiver_count.h"

namespace {

// The three eHome paths share vendor, product, interface and the 7&1 instance prefix and differ
// only in collection; the expected count of 1 shows they make one receiver.
constexpr char kEhomeKeyboard[] = "\\\\?\\HID#VID_045E&PID_006D&MI_00&Col01#7&1&0000#{884b96c3}";
constexpr char kEhomeConsumer[] = "\\\\?\\HID#VID_045E&PID_006D&MI_00&Col02#7&1&0001#{4d1e55b2}";
constexpr char kEhomeVendor[] = "\\\\?\\HID#VID_045E&PID_006D&MI_00&Col03#7&1&0002#{4d1e55b2}";
constexpr char kFlirc[] = "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&2&0000#{884b96c3}";
constexpr char kDesktopKeyboard[] = "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&3&0000#{884b96c3}";
constexpr char kKeyboardMediaKeys[] = "\\\\?\\HID#VID_046D&PID_C31C&MI_01&Col02#7&4&0001#{4d1e55b2}";
// 0x0C is the standard HID Consumer usage page.
constexpr uint16_t kConsumer = 0x0C;

TEST(ReceiverCount, OneReceiverPerDeviceWhateverItsCollections) {
  const RemoteDeviceList remotes;
  struct Case {
    const char* what;
    std::vector<PresentDevice> devices;
    int receivers;
  };
  // A keyboard's consumer collection does not make it a receiver, while a collection on the Media
  // Center page does even under an unlisted vendor id.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"a desktop keyboard with media keys", {{kDesktopKeyboard, true, 0}, {kKeyboardMediaKeys, false, kConsumer}}, 0},
      {"an eHome receiver's three collections",
       {{kEhomeKeyboard, true, 0}, {kEhomeConsumer, false, kConsumer}, {kEhomeVendor, false, kMediaCenterPage}},
       1},
      {"a Flirc beside a keyboard", {{kFlirc, true, 0}, {kDesktopKeyboard, true, 0}}, 1},
      {"an eHome receiver and a Flirc",
       {{kEhomeKeyboard, true, 0}, {kEhomeVendor, false, kMediaCenterPage}, {kFlirc, true, 0}},
       2},
      // A Media Center collection of an unlisted maker is a remote all the same.
      {"an unlisted Media Center receiver", {{"\\\\?\\HID#VID_1234&PID_5678#1#{x}", false, kMediaCenterPage}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountRemoteReceivers(remotes, c.devices), c.receivers) << c.what;
}

TEST(ReceiverCount, TheUsersDevicesCountToo) {
  RemoteDeviceList remotes;
  // AddUserFile returns how many devices it added; naming the desktop keyboard's ids makes that
  // keyboard count as a receiver.
  ASSERT_EQ(remotes.AddUserFile("[Devices]\r\nMy remote=VID_046D&PID_C31C\r\n"), 1);
  EXPECT_EQ(CountRemoteReceivers(remotes, {{kDesktopKeyboard, true, 0}}), 1);
  EXPECT_EQ(ReceiverCountText(1), "1 remote receiver");
  EXPECT_EQ(ReceiverCountText(2), "2 remote receivers");
}

TEST(ReceiverCount, TheStatusSaysHowManyDevicesDevicesIniNamed) {
  struct Case {
    int Receivers;
    UserDeviceFiles Files;
    const char* Text;
  };
  // Going by these cases, the Devices.ini clause appears only when the first member of Files is
  // nonzero, and the second gives the number of devices shown, so {1, 0} reads "names no device".
  const Case cases[] = {
      {0, {0, 0}, "no remote receiver plugged in"},
      {1, {0, 0}, "1 remote receiver"},
      {0, {1, 0}, "no remote receiver plugged in; Devices.ini names no device"},
      {1, {1, 1}, "1 remote receiver; Devices.ini names 1 device"},
      {2, {2, 3}, "2 remote receivers; Devices.ini names 3 devices"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReceiverStatusText(c.Receivers, c.Files), c.Text);
}

}  // namespace
