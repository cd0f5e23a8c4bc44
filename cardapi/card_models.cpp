/*
 * Recognises a card in two stages. The first three identification bytes must match the maker's
 * signature, and the next four then select a model row, whose identifier rule must accept the
 * driver's words. When the code matches but the words are rejected, the search ends with no model
 * instead of trying other rows.
 */
#include "cardapi/card_models.h"

#include <algorithm>
#include <iterator>

#include "common/check.h"

namespace {
bool AcceptsIds(const CardModelInfo& info, uint32_t subsystemId, uint32_t subsystemVendorId) {
  if (info.NeedsReferenceIds) return subsystemVendorId == kReferenceSubsystemVendorId && subsystemId == 0;
  // The revision nibble is dropped, so 0x4823 becomes 0x4820. Higher bits stay, so 0x14810 matches
  // no 16-bit id.
  const uint32_t product = subsystemId & ~0xFu;
  return std::any_of(info.SubsystemIds.begin(), info.SubsystemIds.end(),
                     [product](uint16_t id) { return id != 0 && id == product; });
}
}  // namespace

std::optional<CardModel> RecognizeCardModel(const uint8_t (&identification)[8], uint32_t subsystemId,
                                            uint32_t subsystemVendorId) {
  if (!std::equal(kMakerSignature, kMakerSignature + 3, identification,
                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
    return std::nullopt;
  }
  for (const CardModelInfo& info : kCardModels) {
    if (std::equal(info.Code, info.Code + 4, identification + 3,
                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
      if (AcceptsIds(info, subsystemId, subsystemVendorId)) return info.Model;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

const CardModelInfo& CardModelInfoFor(CardModel model) {
  const CardModelInfo* info = std::find_if(std::begin(kCardModels), std::end(kCardModels),
                                           [model](const CardModelInfo& row) { return row.Model == model; });
  KESTRUM_CHECK(info != std::end(kCardModels));  // every model has its row
  return *info;
}
