// The card library on Windows: devices come from COM's real device
// enumerator (registered in the Wine prefix), exports from the shipped DLL,
// and driver requests through real overlapped I/O. Only the capture driver
// itself is simulated.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "cardapi/buffer_words.h"
#include "cardapi/card_library.h"
#include "cardapi/tests/capture_device_registration.h"
#include "cardapi/tests/simulated_card.h"
#include "cardapi/vexlorc_api.h"
#include "cardapi/win32_card_device.h"
#include "cardapi/win32_card_enumeration.h"
#include "testsupport/build_paths.h"
#include "win32/handles.h"

namespace {

// Only SimulatedDriverSystem sends this exact path to the simulated card. Opened through
// CreateFileA, nothing answers at it, as ARefusedRequestFailsAndAMissingPathDoesNotOpen expects.
constexpr char kCardPath[] =
    "\\\\?\\pci#ven_1131&dev_7134&subsys_00001131#4&1a2b3c&0&0020#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
// ACardAmongThreeDevices also gives this path to a record marked 7134, so a marked record whose
// path cannot be opened must still be refused.
constexpr char kWebcamPath[] = "\\\\?\\usb#vid_0c45&pid_6340#5&2b4c&0&2#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

template <typename Fn>
Fn Resolve(HMODULE module, const char* name) {
  // Casting through void* turns the generic pointer from GetProcAddress into the typed one. A
  // missing export comes back as null, which Complete then catches.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The shipped library, loaded from the install folder the build laid out.
struct ShippedLibrary {
  ShippedLibrary() {
    // If the load fails, every pointer stays null, so Complete fails the test's first assertion
    // instead of the test crashing on a call.
    module = LoadLibraryA((StageDir() + "\\Drivers\\VexloRC_API.dll").c_str());
    if (module == nullptr) return;
    getCardCount = Resolve<GetCardCountFn>(module, kGetCardCountExport);
    getCardName = Resolve<GetCardNameFn>(module, kGetCardNameExport);
    openCard = Resolve<OpenCardFn>(module, kOpenCardExport);
    getRemoteCode = Resolve<GetRemoteCodeFn>(module, kGetRemoteCodeExport);
    unInit = Resolve<UnInitFn>(module, kUnInitExport);
  }
  ~ShippedLibrary() {
    // When this is the only reference, freeing the module unloads the DLL together with its
    // function-local static library. The next test then starts with no list.
    if (module != nullptr) FreeLibrary(module);
  }
  // All five exports must resolve, and each test asserts this before calling through any pointer.
  bool Complete() const { return getCardCount && getCardName && openCard && getRemoteCode && unInit; }

  HMODULE module = nullptr;
  GetCardCountFn getCardCount = nullptr;
  GetCardNameFn getCardName = nullptr;
  OpenCardFn openCard = nullptr;
  GetRemoteCodeFn getRemoteCode = nullptr;
  UnInitFn unInit = nullptr;
};

// The order of calls matters here. GetRemoteCode before any list returns 255 and makes no list, so
// the first UnInit returns 0. GetCardCount then makes an empty list, the next UnInit frees it and
// returns 1, and a repeated UnInit finds nothing and returns 0.
TEST(CardLibraryDll, NoCaptureDeviceAtAll) {
  // The registration is declared before the library, so it exists while the DLL enumerates and is
  // destroyed only after the library.
  CaptureDeviceRegistration devices;
  ShippedLibrary library;
  ASSERT_TRUE(library.Complete()) << "exports by their plain names";
  EXPECT_EQ(library.getRemoteCode(), 255) << "before any list";
  EXPECT_EQ(library.unInit(), 0) << "GetRemoteCode made no list";
  EXPECT_EQ(library.getCardCount(), 0);
  EXPECT_STREQ(library.getCardName(0), "");
  EXPECT_EQ(library.openCard(0), 0);
  EXPECT_EQ(library.getRemoteCode(), 255);
  EXPECT_EQ(library.unInit(), 1);
  EXPECT_EQ(library.unInit(), 0);
}

TEST(CardLibraryDll, DevicesThatAreNoCardsAreCountedAndNamedButDoNotOpen) {
  CaptureDeviceRegistration devices;
  ASSERT_TRUE(devices.Add("0", {Text("FriendlyName", "USB2.0 PC Camera"), Text("DevicePath", kWebcamPath)}));
  // Looks like a card, but no driver answers at its path.
  ASSERT_TRUE(devices.Add("1", {Text("FriendlyName", "Vexlo TV Card"), Text("DevicePath", kCardPath),
                                Text("VampType", "7134"), Number("VampDevice", 0)}));
  ShippedLibrary library;
  ASSERT_TRUE(library.Complete());
  // Both devices count, the webcam included. Names follow the registration order, and indices 2
  // and -1 fall outside the list, so they give empty text.
  ASSERT_EQ(library.getCardCount(), 2);
  EXPECT_STREQ(library.getCardName(0), "USB2.0 PC Camera");
  EXPECT_STREQ(library.getCardName(1), "Vexlo TV Card");
  EXPECT_STREQ(library.getCardName(2), "");
  EXPECT_STREQ(library.getCardName(-1), "");
  // Neither device opens: the webcam carries no 7134 mark, and nothing answers at the marked
  // record's path.
  EXPECT_EQ(library.openCard(0), 0);
  EXPECT_EQ(library.openCard(1), 0);
  EXPECT_EQ(library.getRemoteCode(), 255);
  // A failed OpenCard does not drop the list, so UnInit still has one to free and returns 1.
  EXPECT_EQ(library.unInit(), 1);
}

TEST(CardEnumeration, ReadsThePropertyBagOfEveryDevice) {
  CaptureDeviceRegistration devices;
  ASSERT_TRUE(devices.Add("0", {Text("FriendlyName", "USB2.0 PC Camera"), Text("DevicePath", kWebcamPath)}));
  ASSERT_TRUE(devices.Add("1", {Text("FriendlyName", "Vexlo TV Card"), Text("DevicePath", kCardPath),
                                Text("VampType", "7134"), Number("VampDevice", 3)}));
  ASSERT_TRUE(devices.Add("2", {Text("FriendlyName", std::string(300, 'n')), Text("VampType", "71345"),
                                Text("VampDevice", "1"), Text("DevicePath", std::string(270, 'p'))}));
  ASSERT_TRUE(devices.Add("3", {Text("FriendlyName", "Vexlo 7130"), Text("VampType", "7130")}));

  const std::vector<CardRecord> records = EnumerateVideoCaptureDevices();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_STREQ(records[0].FriendlyName, "USB2.0 PC Camera");
  EXPECT_STREQ(records[0].DevicePath, kWebcamPath);
  // A device with no VampDevice number reads as -1.
  EXPECT_EQ(records[0].VampDevice, -1);
  EXPECT_FALSE(records[0].Is7134);
  EXPECT_STREQ(records[1].DevicePath, kCardPath);
  EXPECT_EQ(records[1].VampDevice, 3);
  EXPECT_TRUE(records[1].Is7134);
  // Too long for the record's 260 bytes: left out. A number stored as text
  // is not a number, and "71345" is not "7134".
  EXPECT_STREQ(records[2].FriendlyName, "");
  EXPECT_STREQ(records[2].DevicePath, "");
  EXPECT_EQ(records[2].VampDevice, -1);
  EXPECT_FALSE(records[2].Is7134);
  // The name is kept even though the type "7130" does not mark the record as 7134.
  EXPECT_STREQ(records[3].FriendlyName, "Vexlo 7130");
  EXPECT_FALSE(records[3].Is7134);
}

// The library as the DLL builds it, with the real enumeration and the real
// opening of device paths, except that the card's path leads to the
// simulated driver.
class SimulatedDriverSystem : public CardSystem {
 public:
  explicit SimulatedDriverSystem(SimulatedCard& card) : card_(card) {}
  std::vector<CardRecord> EnumerateCaptureDevices() override { return EnumerateVideoCaptureDevices(); }
  std::unique_ptr<CardDeviceControl> OpenDevicePath(const char* path) override {
    // Only the exact card path reaches the simulated card. Every other path goes through the real
    // OpenCardDevicePath, which opens nothing for the webcam path.
    return std::strcmp(path, kCardPath) == 0 ? card_.Connect() : OpenCardDevicePath(path);
  }
  uint32_t NowMs() override { return Now; }
  // The clock stays at 5000 ms because no test here advances it.
  uint32_t Now = 5000;

 private:
  SimulatedCard& card_;
};

TEST(CardEnumeration, ACardAmongThreeDevices) {
  CaptureDeviceRegistration devices;
  ASSERT_TRUE(devices.Add("0", {Text("FriendlyName", "USB2.0 PC Camera"), Text("DevicePath", kWebcamPath)}));
  ASSERT_TRUE(devices.Add("1", {Text("FriendlyName", "Vexlo TV Card"), Text("DevicePath", kCardPath),
                                Text("VampType", "7134"), Number("VampDevice", 1)}));
  ASSERT_TRUE(devices.Add("2", {Text("FriendlyName", "Other 7134 board"), Text("DevicePath", kWebcamPath),
                                Text("VampType", "7134"), Number("VampDevice", 0)}));
  SimulatedCard card;
  // The driver reports two devices and answers DEVICE_INFO only for number 1, which matches record
  // 1's VampDevice. The identification and ids are the ones this test expects OpenCard to accept.
  card.DriverDeviceCount = 2;
  card.CardNumber = 1;
  card.SetIdentification("VXL7135");
  card.SetDeviceIds(0x4843, 0x1131);
  SimulatedDriverSystem system(card);
  CardLibrary library(system);

  ASSERT_EQ(library.GetCardCount(), 3);
  EXPECT_STREQ(library.GetCardName(0), "USB2.0 PC Camera");
  EXPECT_STREQ(library.GetCardName(1), "Vexlo TV Card");
  EXPECT_STREQ(library.GetCardName(2), "Other 7134 board");
  // Each OpenCard closes the previous card, so the card left open after these calls is index 1.
  EXPECT_EQ(library.OpenCard(0), 0);
  EXPECT_EQ(library.OpenCard(2), 0);
  EXPECT_EQ(library.OpenCard(1), 1);
  // Pins 8 to 15 are byte 1, so 0x1A there reads as button 26. Below, 0x45 is 69, which is outside
  // 0 to 31, so the result is 255.
  card.SetPins(0x1A << 8);
  EXPECT_EQ(library.GetRemoteCode(), 26);
  card.SetPins(0x45 << 8);
  EXPECT_EQ(library.GetRemoteCode(), 255);
  EXPECT_EQ(library.UnInit(), 1);
  // UnInit must release the device control, and the simulated card counts the connections still
  // alive.
  EXPECT_EQ(card.OpenConnections, 0);
}

// A named pipe's transact request stays pending until the other end replies,
// like a driver that completes a request later.
constexpr DWORD kPipeTransceive = 0x11C017;  // FSCTL_PIPE_TRANSCEIVE

TEST(CardDeviceRequests, ARequestCompletedLaterIsWaitedFor) {
  // The process id in the pipe name keeps concurrent test processes apart.
  const std::string name = "\\\\.\\pipe\\kestrum-card-" + std::to_string(GetCurrentProcessId());
  KernelHandle server =
      KernelHandle(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 512, 512, 0, nullptr));
  ASSERT_TRUE(server);
  // The client is opened overlapped, as MakeCardDeviceControl requires, so the transact goes
  // pending and Request has to wait for it.
  KernelHandle client = KernelHandle(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_OVERLAPPED, nullptr));
  ASSERT_TRUE(client);
  DWORD mode = PIPE_READMODE_MESSAGE;
  // A transact on a pipe needs the client in message read mode, otherwise the request fails.
  ASSERT_TRUE(SetNamedPipeHandleState(client.get(), &mode, nullptr, nullptr));
  std::unique_ptr<CardDeviceControl> device = MakeCardDeviceControl(std::move(client));
  ASSERT_NE(device, nullptr);

  // The "driver" answers a register read only after it has received it, so
  // the request is still open when DeviceIoControl returns.
  std::vector<uint8_t> received;
  std::thread driver([&] {
    uint8_t request[64];
    DWORD got = 0;
    // This blocking read on the server end returns once the client's transact has written its
    // 20-byte request.
    if (!ReadFile(server.get(), request, sizeof(request), &got, nullptr)) return;
    received.assign(request, request + got);
    Sleep(50);  // the reply comes well after the request has gone pending
    uint8_t reply[20] = {};
    // The reply puts word 4 in the low half, so the result shows it came from this request:
    // 0xCAFE0000 | 0x1B4 gives 0xCAFE01B4.
    PutWord(reply, 8, 0xCAFE0000u | GetWord(request, 4));
    DWORD written = 0;
    WriteFile(server.get(), reply, sizeof(reply), &written, nullptr);
  });
  uint8_t buffer[20] = {};
  PutWord(buffer, 0, 1);
  PutWord(buffer, 4, 0x1B4);
  // Request uses the same buffer for input and output, so the reply overwrites these 20 bytes in
  // place.
  const bool ok = device->Request(kPipeTransceive, buffer, sizeof(buffer));
  // The thread is joined before received is checked, because the thread writes to it.
  driver.join();
  EXPECT_TRUE(ok);
  ASSERT_EQ(received.size(), 20u) << "the driver sees the request unchanged";
  EXPECT_EQ(GetWord(received.data(), 0), 1u);
  EXPECT_EQ(GetWord(received.data(), 4), 0x1B4u);
  EXPECT_EQ(GetWord(buffer, 8), 0xCAFE01B4u) << "the reply was read after the driver wrote it";
}

TEST(CardDeviceRequests, ARefusedRequestFailsAndAMissingPathDoesNotOpen) {
  // Without the simulated system, the card path has no device behind it, and an empty path does
  // not open either.
  EXPECT_EQ(OpenCardDevicePath(kCardPath), nullptr);
  EXPECT_EQ(OpenCardDevicePath(""), nullptr);
  const std::string name = "\\\\.\\pipe\\kestrum-card-refuse-" + std::to_string(GetCurrentProcessId());
  KernelHandle server =
      KernelHandle(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr));
  ASSERT_TRUE(server);
  std::unique_ptr<CardDeviceControl> device = OpenCardDevicePath(name.c_str());
  ASSERT_NE(device, nullptr) << "a path that exists opens";
  uint8_t buffer[20] = {};
  EXPECT_FALSE(device->Request(0x232D08, buffer, sizeof(buffer))) << "no driver behind a pipe knows the request";
}

}  // namespace
