// Arbitrary serial memory, identifier words and driver answers, then a run
// of readings: opening and reading must stay within their results whatever
// the card shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "cardapi/card_library.h"
#include "cardapi/card_requests.h"
#include "cardapi/tests/simulated_card.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  SimulatedCard card;
  // Fewer than 8 bytes may remain; only the bytes consumed are copied over the identification.
  const auto identification = input.ConsumeBytes<uint8_t>(8);
  std::copy(identification.begin(), identification.end(), card.SerialMemory + kIdentificationAddress);
  card.SetDeviceIds(input.ConsumeIntegral<uint32_t>(), input.ConsumeIntegral<uint32_t>());
  // The range down to -2 covers a driver that reports no devices or a negative count.
  card.DriverDeviceCount = input.ConsumeIntegralInRange<int32_t>(-2, 4);
  card.CardNumber = input.ConsumeIntegralInRange<int32_t>(0, 3);
  if (input.ConsumeBool()) card.FailingCodes.insert(IOCTL_CARD_DEVICE_INFO);
  if (input.ConsumeBool()) card.FailingCodes.insert(IOCTL_CARD_I2C_READ);

  SimulatedCardSystem system(card);
  // A device number of -1 is the case that OpenCard refuses before it opens the path.
  system.Devices = {MakeRecord("card", system.CardPath, input.ConsumeIntegralInRange<int32_t>(-1, 4), true)};
  CardLibrary library(system);
  const int32_t opened = library.OpenCard(0);
  if (opened != 0 && opened != 1) std::abort();
  if (opened == 0 && card.OpenConnections != 0) std::abort();  // a refused card is closed

  while (input.remaining_bytes() > 0) {
    // Steps of up to 65535 ms reach both sides of the 110 ms hold, and over many readings the
    // timer's wrap too.
    system.Clock.Now += input.ConsumeIntegral<uint16_t>();
    card.SetPins(input.ConsumeIntegral<uint32_t>());
    // Failures only accumulate: once added, register reads fail for the rest of the run.
    if (input.ConsumeBool()) card.FailingCodes.insert(IOCTL_CARD_REG_READ);
    const int32_t code = library.GetRemoteCode();
    // 255 is kNoButton; every other code comes from five pins, so it lies between 0 and 31.
    if (code != 255 && (code < 0 || code > 31)) std::abort();
    if (opened == 0 && code != 255) std::abort();
  }
  return 0;
}
