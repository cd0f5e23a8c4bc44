// The card library against a simulated card: registers, identification,
// remote readings with and without the hold, and the exported operations'
// list lifetime.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "cardapi/buffer_words.h"
#include "cardapi/card_library.h"
#include "cardapi/card_models.h"
#include "cardapi/card_requests.h"
#include "cardapi/low_buffer.h"
#include "cardapi/tests/simulated_card.h"

namespace {

// The card's number among the driver's devices, so every request after the count must carry 2 in
// word 0.
constexpr int32_t kVampDevice = 2;

// A Vexlo card as the third of the driver's devices, listed second among
// three capture devices; model A unless a test says otherwise.
struct CardFixture : ::testing::Test {
  // system is built on card and library on system, so the member order below must stay card,
  // system, library.
  CardFixture() : system(card), library(system) {
    card.DriverDeviceCount = 3;
    card.CardNumber = kVampDevice;
    // Subsystem id 0 with the reference vendor: the pair that model A requires.
    card.SetDeviceIds(0, kReferenceSubsystemVendorId);
    // The first record has device number -1 and is not the chip type, so OpenCard(0) fails before
    // any path is opened.
    system.Devices = {MakeRecord("USB Webcam", "\\\\?\\usb#webcam", -1, false),
                      MakeRecord("Vexlo TV Card", system.CardPath, kVampDevice, true),
                      MakeRecord("Other 7134 board", "\\\\?\\pci#other", 0, true)};
  }
  void UseModel(const char* identification, uint32_t subsystemId, uint32_t vendorId) {
    card.SetIdentification(identification);
    card.SetDeviceIds(subsystemId, vendorId);
  }
  // pinsByte1 gives the levels of pins 8 to 15, which a reading takes from byte 1 of the status
  // register.
  uint8_t ReadAt(uint32_t now, uint8_t pinsByte1) {
    system.Clock.Now = now;
    card.SetPins(uint32_t{pinsByte1} << 8);
    return static_cast<uint8_t>(library.GetRemoteCode());
  }

  SimulatedCard card;
  SimulatedCardSystem system;
  CardLibrary library;
};

// Converts the 32-bit address back to a pointer and checks the constructor's zero fill. Where no
// low memory exists, Data() is null and the test stops at the assertion.
TEST(LowBuffer, AddressFitsTheDriversThirtyTwoBitField) {
  LowBuffer buffer(8);
  ASSERT_NE(buffer.Data(), nullptr);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(buffer.Address32())), buffer.Data());
  EXPECT_EQ(buffer.Data()[7], 0);
}

// 3 is one past the last enumerator, so no row matches. The test expects the failed check to
// surface as std::logic_error.
TEST(CardModels, EachModelHasItsOwnRowAndOneWithoutARowIsACheckFailure) {
  for (CardModel model : {CardModel::A, CardModel::B, CardModel::C}) EXPECT_EQ(CardModelInfoFor(model).Model, model);
  // Not model A's row: a model added without its row must not take A's
  // way of holding buttons unnoticed.
  EXPECT_THROW(CardModelInfoFor(static_cast<CardModel>(3)), std::logic_error);
}

// Traced: the byte at 0x199 is 0x11223344 shifted by 8, which is 0x33. Writing 0xAB at 0x19A
// replaces bits 16 to 23. The masked write takes only bits 8 to 15 from 0xF0F0, so the low byte
// 0x44 stays.
TEST(CardRegisters, ByteAndMaskedAccessKeepTheOtherBits) {
  SimulatedCard card;
  CardDevice device(card.Connect());
  device.QueryDriverDeviceCount();
  ASSERT_TRUE(device.SelectDevice(0));
  card.SetRegister(0x198, 0x11223344);
  EXPECT_EQ(device.ReadRegisterByte(0x199), 0x33);
  EXPECT_EQ(device.ReadRegisterByte(0x19B), 0x11);
  device.WriteRegisterByte(0x19A, 0xAB);
  EXPECT_EQ(card.Register(0x198), 0x11AB3344u);
  device.ModifyRegister(0x198, 0x0000F0F0, 0x0000FF00);
  EXPECT_EQ(card.Register(0x198), 0x11ABF044u);
  // Device 0 is selected, so every request except the count carries 0 in word 0.
  for (const SimulatedRequest& r : card.Requests) {
    if (r.Code != IOCTL_CARD_DEVICE_COUNT) {
      EXPECT_EQ(r.Word(0), 0u) << "device index in word 0";
    }
  }
}

TEST(CardRegisters, NothingIsSentBeforeADeviceIsSelected) {
  SimulatedCard card;
  card.DriverDeviceCount = 2;
  CardDevice device(card.Connect());
  device.QueryDriverDeviceCount();
  // With count 2, only numbers 0 and 1 pass.
  EXPECT_FALSE(device.SelectDevice(2)) << "the driver serves devices 0 and 1 only";
  EXPECT_FALSE(device.SelectDevice(-1));
  // Baseline after the count and the refused selections; nothing below may add a request to it.
  const size_t sent = card.Requests.size();
  card.SetRegister(0x190, 7);
  EXPECT_EQ(device.ReadRegister(0x190), 0u);
  device.WriteRegister(0x190, 1);
  device.SetI2cDevice(0xA0);
  uint8_t bytes[2] = {};
  device.ReadI2c(0, bytes, 2);
  EXPECT_EQ(card.Requests.size(), sent);
  EXPECT_EQ(card.Register(0x190), 7u);
}

TEST(CardRegisters, UnopenedPathServesNoDevice) {
  // With a null control the count request fails and the count stays 0, so even number 0 is
  // refused.
  CardDevice device(nullptr);
  device.QueryDriverDeviceCount();
  EXPECT_EQ(device.DriverDeviceCount(), 0);
  EXPECT_FALSE(device.SelectDevice(0));
}

struct IdentifyCase {
  const char* identification;
  uint32_t subsystemId;
  uint32_t vendorId;
  bool opens;
  bool holds;
};

// Each case reopens device 1 with new identification bytes and words. OpenCard closes the previous
// card first, so at most one connection is open.
TEST_F(CardFixture, IdentificationTable) {
  // clang-format off
  std::vector<IdentifyCase> cases = {
      {"VXL7130", 0, 0x1131, true, true},        // model A, reference ids
      {"VXL7130", 0x0001, 0x1131, false, false},  // model A with a non-zero subsystem id
      {"VXL7130", 0x4810, 0x1131, false, false},
      {"VXL7130", 0, 0x1132, false, false},       // model A from another vendor
      {"VXL7133", 0x4830, 0x1131, false, false},  // model B with a model C value
      {"VXL7133", 0x14810, 0, false, false},      // bits above the 16-bit value count
      {"VXL7135", 0x4820, 0, false, false},       // model C with a model B value
      {"VXL7136", 0x4810, 0, false, false},       // unknown model code
      {"VXM7133", 0x4810, 0, false, false},       // another maker
      {"vxl7133", 0x4810, 0, false, false},
      {"VXL713", 0x4810, 0, false, false},
      {"", 0, 0, false, false},
  };
  // clang-format on
  // Models B and C accept every revision nibble of their product ids.
  for (uint32_t nibble = 0; nibble < 16; ++nibble) {
    // Every revision nibble, 0 to F, of model B's ids. Vendor 0 shows that models B and C ignore
    // the vendor word.
    for (uint32_t id : {0x4810u, 0x4820u}) cases.push_back({"VXL7133", id | nibble, 0, true, false});
    // Model C accepts the reference vendor as well, because only model A looks at the vendor word.
    for (uint32_t id : {0x4830u, 0x4840u, 0x4850u}) cases.push_back({"VXL7135", id | nibble, 0x1131, true, false});
  }
  for (const IdentifyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.identification << " id " << std::hex << c.subsystemId << " vendor "
                                      << c.vendorId);
    UseModel(c.identification, c.subsystemId, c.vendorId);
    EXPECT_EQ(library.OpenCard(1), c.opens ? 1 : 0);
    EXPECT_EQ(card.OpenConnections, c.opens ? 1 : 0) << "a refused card is closed";
    if (!c.opens) continue;
    // A button, then none 50 ms later: only a holding model repeats it.
    EXPECT_EQ(ReadAt(5000, 0x07), 7);
    // 0x40 is pin 14 high, the no-button reading.
    EXPECT_EQ(ReadAt(5050, 0x40), c.holds ? 7 : kNoButton);
  }
}

// The registers are preloaded so that each write leaves a visible trace, including which bits it
// keeps.
TEST_F(CardFixture, OpeningSendsTheIdentificationAndPreparesThePins) {
  card.SetRegister(0x198, 0xAABBCCDD);
  card.SetRegister(0x1C0, 0x11223344);
  card.SetRegister(0x190, 5);
  card.SetRegister(GPIO_MODE, 0xF1FF00FF);
  ASSERT_EQ(library.OpenCard(1), 1);

  ASSERT_GE(card.Requests.size(), 6u);
  const auto& r = card.Requests;
  EXPECT_EQ(r[0].Code, IOCTL_CARD_DEVICE_COUNT);
  EXPECT_EQ(r[0].Buffer, std::vector<uint8_t>(kDeviceRequestSize, 0));
  EXPECT_EQ(r[1].Code, IOCTL_CARD_DEVICE_INFO);
  EXPECT_EQ(r[1].Word(0), uint32_t{kVampDevice});
  EXPECT_EQ(r[2].Code, IOCTL_CARD_I2C_FLAG);
  EXPECT_EQ(r[2].Word(kI2cFlagField), 0u);
  EXPECT_EQ(r[3].Code, IOCTL_CARD_I2C_VALUE);
  EXPECT_EQ(r[3].Word(kI2cValueField), 0u);
  EXPECT_EQ(r[4].Code, IOCTL_CARD_I2C_DEVICE);
  EXPECT_EQ(r[4].Word(kI2cDeviceField), 0xA0u);
  EXPECT_EQ(r[5].Code, IOCTL_CARD_I2C_READ);
  EXPECT_EQ(r[5].Buffer[kI2cMemoryAddressField], 0xF0);
  EXPECT_EQ(r[5].Word(kI2cByteCountField), 8u);
  // Request 0 is the count, which carries no device index; every request from DEVICE_INFO on
  // carries 2.
  for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i].Word(0), uint32_t{kVampDevice}) << "request " << i;
  EXPECT_EQ(r[0].Buffer.size(), kDeviceRequestSize);
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(r[i].Buffer.size(), kI2cRequestSize);

  EXPECT_EQ(card.Register(0x190), 0u);
  // WriteRegisterByte clears only the low byte: 0xAABBCCDD becomes 0xAABBCC00.
  EXPECT_EQ(card.Register(0x198), 0xAABBCC00u);
  EXPECT_EQ(card.Register(0x1C0), 0x11223300u);
  // Pin 15 an output, the other pins in the mask inputs; bits 24, 28-31 kept.
  EXPECT_EQ(card.Register(GPIO_MODE), 0xF1008000u);
  // Exactly one path is opened, and only once.
  EXPECT_EQ(system.OpenedPaths, std::vector<std::string>{system.CardPath});
}

TEST_F(CardFixture, DevicesThatAreNoOpenableCardFail) {
  system.Devices.push_back(MakeRecord("No path", "", kVampDevice, true));
  system.Devices.push_back(MakeRecord("Other type", system.CardPath, kVampDevice, false));
  system.Devices.push_back(MakeRecord("Beyond the driver", system.CardPath, 3, true));
  // Index 3 has no path, 4 is another type, and 5 has number 3, past count 3. -1, 6 and 7 lie
  // outside the list, 0 has number -1, and 2 is opened but not accepted.
  for (int32_t index : {-1, 0, 2, 3, 4, 5, 6, 7}) {
    EXPECT_EQ(library.OpenCard(index), 0) << index;
    EXPECT_EQ(card.OpenConnections, 0) << index;
  }
  // Only the two records with a path, a device number and the chip type are
  // opened: the other board's path, and the card's with too high a number.
  EXPECT_EQ(system.OpenedPaths, (std::vector<std::string>{"\\\\?\\pci#other", system.CardPath}));
  // The failed attempts leave nothing behind: the card still opens afterwards.
  EXPECT_EQ(library.OpenCard(1), 1);
}

TEST_F(CardFixture, UnreadableSerialMemoryOrDeviceInfoRefusesTheCard) {
  // The read leaves the identification as IdentifyCard zeroed it, so the signature check fails.
  card.FailingCodes = {IOCTL_CARD_I2C_READ};
  EXPECT_EQ(library.OpenCard(1), 0);
  card.FailingCodes = {IOCTL_CARD_DEVICE_INFO};
  EXPECT_EQ(library.OpenCard(1), 0) << "ids stay 0, which no model accepts";
  // With the count failing, the count stays 0 and SelectDevice(2) is refused.
  card.FailingCodes = {IOCTL_CARD_DEVICE_COUNT};
  EXPECT_EQ(library.OpenCard(1), 0);
  card.FailingCodes = {};
  // With no failures the card opens, so none of the refusals above left lasting state.
  EXPECT_EQ(library.OpenCard(1), 1);
}

TEST_F(CardFixture, PinsGiveTheButtonCode) {
  ASSERT_EQ(library.OpenCard(1), 1);
  // With bit 6 (0x40) set there is no button, whatever the other bits are. Otherwise the low five
  // bits are the code and bits 5 and 7 are ignored: 0x9A gives 0x1A, which is 26, and 0x20 gives
  // 0.
  struct PinCase {
    uint8_t pins;
    uint8_t code;
  };
  // clang-format off
  const PinCase cases[] = {{0x45, kNoButton}, {0x33, 19}, {0x40, kNoButton}, {0x5F, kNoButton},
                           {0x00, 0},         {0x1F, 31}, {0x20, 0},         {0x9A, 26}};
  // clang-format on
  uint32_t now = 100000;
  for (const PinCase& c : cases) {
    now += 1000;  // beyond any hold
    EXPECT_EQ(ReadAt(now, c.pins), c.code) << std::hex << int{c.pins};
  }
}

TEST_F(CardFixture, AReadingIsNineRequestsAndDrivesPin15Low) {
  ASSERT_EQ(library.OpenCard(1), 1);
  card.Requests.clear();
  ReadAt(2000, 0x13);
  // Each of the four masked updates is a read plus a write, and the last request is the status
  // read: 4 × 2 + 1 = 9. Request 3 is the write of the second update.
  ASSERT_EQ(card.Requests.size(), 9u);
  // The pin-15 drive: read-modify-write of the status with bit 15 cleared.
  EXPECT_EQ(card.Requests[3].Code, IOCTL_CARD_REG_WRITE);
  EXPECT_EQ(card.Requests[3].Word(kRegisterOffsetField), GPIO_STATUS);
  EXPECT_EQ(card.Requests[3].Word(kRegisterValueField) & 0x8000u, 0u);
  EXPECT_EQ(card.Requests[8].Code, IOCTL_CARD_REG_READ);
  EXPECT_EQ(card.Requests[8].Word(kRegisterOffsetField), GPIO_STATUS);
}

TEST_F(CardFixture, FailedRegisterReadGivesCodeZero) {
  ASSERT_EQ(library.OpenCard(1), 1);
  card.FailingCodes = {IOCTL_CARD_REG_READ};
  // A failing status read gives pin byte 0; bit 6 is then clear and 0 & 0x1F is button 0, even
  // though the card shows 0x45.
  EXPECT_EQ(ReadAt(2000, 0x45), 0);
}

TEST_F(CardFixture, ModelAHoldsAButtonFor109MsButNot110) {
  ASSERT_EQ(library.OpenCard(1), 1);
  // 10109 - 10000 = 109 < 110 repeats 5, while 110 ends the hold. 20159 - 20050 = 109 counts from
  // the last press, of button 6. Across the wrap, 0x5D - 0xFFFFFFF0 is 0x6D, which is 109 in
  // unsigned arithmetic.
  struct Step {
    uint32_t now;
    uint8_t pins;
    uint8_t code;
  };
  // clang-format off
  const Step steps[] = {
      {10000, 0x05, 5},  {10109, 0x45, 5},  {10110, 0x45, kNoButton},  // released 109 ms, then 110 ms after
      {20000, 0x05, 5},  {20050, 0x06, 6},  {20159, 0x45, 6},          // a new button restarts the hold
      {20160, 0x45, kNoButton},
      {0xFFFFFFF0, 0x09, 9}, {0x0000005D, 0x45, 9},                      // across the timer's wrap: 109 ms
      {0x0000005E, 0x45, kNoButton},
  };
  // clang-format on
  for (const Step& s : steps) EXPECT_EQ(ReadAt(s.now, s.pins), s.code) << "at " << s.now;
}

// The ids 0x4823 and 0x485F carry revision nibbles 3 and F. Even readings 1 ms apart drop straight
// to kNoButton, because these models do not hold.
TEST_F(CardFixture, ModelsBAndCReturnReadingsAsTheyCome) {
  for (auto [identification, id] : {std::pair{"VXL7133", 0x4823u}, std::pair{"VXL7135", 0x485Fu}}) {
    UseModel(identification, id, 0);
    // OpenCard closes the card from the previous pass first.
    ASSERT_EQ(library.OpenCard(1), 1) << identification;
    EXPECT_EQ(ReadAt(10000, 0x05), 5);
    EXPECT_EQ(ReadAt(10001, 0x45), kNoButton);
    EXPECT_EQ(ReadAt(10002, 0x06), 6);
  }
}

TEST_F(CardFixture, AFailedSecondOpenClosesTheFirstCard) {
  ASSERT_EQ(library.OpenCard(1), 1);
  EXPECT_EQ(ReadAt(1000, 0x03), 3);
  // Index 0 is refused before any path is opened, but CloseCard has already run.
  EXPECT_EQ(library.OpenCard(0), 0);
  EXPECT_EQ(card.OpenConnections, 0);
  EXPECT_EQ(ReadAt(1001, 0x03), kNoButton);
}

TEST_F(CardFixture, NamesAndCount) {
  EXPECT_EQ(library.GetCardCount(), 3);
  EXPECT_STREQ(library.GetCardName(0), "USB Webcam");
  EXPECT_STREQ(library.GetCardName(1), "Vexlo TV Card");
  // The pointer refers to the list's record, which lives until UnInit, so a later OpenCard leaves
  // it valid.
  const char* name = library.GetCardName(1);
  ASSERT_EQ(library.OpenCard(1), 1);
  EXPECT_STREQ(name, "Vexlo TV Card") << "the text lives until UnInit";
  EXPECT_STREQ(library.GetCardName(-1), "");
  EXPECT_STREQ(library.GetCardName(3), "");
  // Every call shares the one enumeration made by the first.
  EXPECT_EQ(system.Enumerations, 1);
}

TEST_F(CardFixture, NoDeviceAtAll) {
  system.Devices.clear();
  EXPECT_EQ(library.GetCardCount(), 0);
  EXPECT_STREQ(library.GetCardName(0), "");
  EXPECT_EQ(library.OpenCard(0), 0);
  EXPECT_EQ(library.GetRemoteCode(), kNoButton);
  // With an empty list every call answers without opening any path.
  EXPECT_TRUE(system.OpenedPaths.empty());
}

TEST_F(CardFixture, GetRemoteCodeNeverMakesTheList) {
  card.SetPins(0x0300);
  // Without a list nothing is read: the set pins, which would give button 3, are not reported and
  // no enumeration happens.
  EXPECT_EQ(library.GetRemoteCode(), kNoButton);
  EXPECT_FALSE(library.HasList());
  // OpenCard makes the list, and UnInit below drops it again.
  EXPECT_EQ(library.OpenCard(0), 0);  // listed, no card open
  EXPECT_EQ(library.GetRemoteCode(), kNoButton);
  EXPECT_EQ(library.UnInit(), 1);
  EXPECT_EQ(library.GetRemoteCode(), kNoButton);
  EXPECT_FALSE(library.HasList());
  EXPECT_EQ(system.Enumerations, 1);
}

TEST_F(CardFixture, UnInitTwiceThenEnumeratesAgain) {
  ASSERT_EQ(library.OpenCard(1), 1);
  EXPECT_EQ(library.UnInit(), 1);
  EXPECT_EQ(card.OpenConnections, 0) << "UnInit closes the card";
  // The second UnInit finds no list and returns 0.
  EXPECT_EQ(library.UnInit(), 0);
  system.Devices.pop_back();
  // The next call enumerates afresh and no longer sees the removed record.
  EXPECT_EQ(library.GetCardCount(), 2);
  EXPECT_EQ(system.Enumerations, 2);
}

}  // namespace
