/*
 * Maps the exported calls onto one CardList, enumerated on first use, and turns its results into 0
 * or 1. UnInit drops the list, so the next call that needs it enumerates again.
 */
#include "cardapi/card_library.h"

CardList& CardLibrary::List() {
  if (list_ == nullptr) list_ = std::make_unique<CardList>(system_.EnumerateCaptureDevices());
  return *list_;
}

int32_t CardLibrary::GetCardCount() { return static_cast<int32_t>(List().Count()); }

const char* CardLibrary::GetCardName(int32_t index) { return List().Name(index); }

int32_t CardLibrary::OpenCard(int32_t index) { return List().OpenCard(index, system_) ? 1 : 0; }

int32_t CardLibrary::GetRemoteCode() {
  if (list_ == nullptr) return kNoButton;
  return list_->ReadRemote(system_);
}

int32_t CardLibrary::UnInit() {
  if (list_ == nullptr) return 0;
  list_->CloseCard();
  list_.reset();
  return 1;
}
