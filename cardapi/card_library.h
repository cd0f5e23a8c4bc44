#pragma once
// The library's exported operations over its one card list. The list is made
// on first use by the operations that need it and lives until UnInit.
#include <cstdint>
#include <memory>

#include "cardapi/card_list.h"

class CardLibrary {
 public:
  explicit CardLibrary(CardSystem& system) : system_(system) {}

  int32_t GetCardCount();
  // Valid and unchanged until UnInit.
  const char* GetCardName(int32_t index);
  int32_t OpenCard(int32_t index);
  // Never makes the list.
  int32_t GetRemoteCode();
  int32_t UnInit();

  bool HasList() const { return list_ != nullptr; }

 private:
  CardList& List();

  CardSystem& system_;
  std::unique_ptr<CardList> list_;
};
