#pragma once
// The Vexlo card models the library supports, and how each is recognised:
// the maker's signature and a model code in the serial memory, and the
// identifier words that the driver reports for the PCI device.
#include <array>
#include <cstdint>
#include <optional>

enum class CardModel { A, B, C };

struct CardModelInfo {
  CardModel Model;
  char Code[4];  // four ASCII digits, bytes 3 to 6 of the identification
  // Model A only: PCI subsystem vendor and id as the chip maker's reference
  // design leaves them.
  bool NeedsReferenceIds;
  // Models B and C: subsystem ids of the maker's product range, low nibble 0;
  // the low nibble of the card's id is a revision and ignored. Unused slots 0.
  std::array<uint16_t, 3> SubsystemIds;
  // A button is held over short gaps in the readings (see CardList).
  bool Holds;
};

constexpr char kMakerSignature[3] = {'V', 'X', 'L'};
constexpr uint32_t kReferenceSubsystemVendorId = 0x1131;

constexpr CardModelInfo kCardModels[] = {
    {CardModel::A, {'7', '1', '3', '0'}, true, {0, 0, 0}, true},
    {CardModel::B, {'7', '1', '3', '3'}, false, {0x4810, 0x4820, 0}, false},
    {CardModel::C, {'7', '1', '3', '5'}, false, {0x4830, 0x4840, 0x4850}, false},
};

// The model that the 8 identification bytes and identifier words show, or
// none when the card is not supported.
std::optional<CardModel> RecognizeCardModel(const uint8_t (&identification)[8], uint32_t subsystemId,
                                            uint32_t subsystemVendorId);
const CardModelInfo& CardModelInfoFor(CardModel model);
