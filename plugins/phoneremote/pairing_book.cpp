/*
 * Keeps the open pairing code, the wrong-code count and lock, and the paired phones; randomness
 * and hashing come in as callbacks. OpenPairing sets the code that Pair checks through OpenCode. A
 * match draws a random token and stores only its hash, and Authenticate later hashes a presented
 * token again to find the phone. Restore replaces the list and gives every phone a new id from
 * nextId_.
 */
#include "plugins/phoneremote/pairing_book.h"

#include <algorithm>
#include <array>

std::string ToLowerHex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // High nibble first, so the byte 0x5a becomes "5a".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

PairingBook::PairingBook(RandomFn random, HashFn hash) : random_(std::move(random)), hash_(std::move(hash)) {}

std::string PairingBook::OpenPairing(int64_t now) {
  // 2^32 is no multiple of a million: drawing again above the largest
  // multiple keeps every code equally likely.
  constexpr uint32_t kCodes = 1000000;
  // The limit is 4294967295 - 967295 = 4294000000, and draws at or above it are repeated.
  constexpr uint32_t kFairLimit = UINT32_MAX - UINT32_MAX % kCodes;
  uint32_t value = 0;
  do {
    std::array<uint8_t, 4> bytes{};
    random_(bytes.data(), bytes.size());
    // The four bytes are read little-endian.
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
  } while (value >= kFairLimit);
  std::string code = std::to_string(value % kCodes);
  // Pads to six digits, so 42 becomes "000042".
  code.insert(0, 6 - code.size(), '0');
  code_ = code;
  codeExpires_ = now + kPairingCodeLifetime;
  return code;
}

std::string PairingBook::OpenCode(int64_t now) const { return now < codeExpires_ ? code_ : std::string(); }

PairResult PairingBook::Pair(std::string_view code, std::string_view phoneName, int64_t now, int64_t wallClock) {
  PairResult result;
  if (now < lockedUntil_) {
    result.Outcome = PairOutcome::Locked;
    result.LockedFor = lockedUntil_ - now;
    return result;
  }
  const std::string open = OpenCode(now);
  // A closed or expired code counts as wrong, so guesses made while no code is open still move
  // toward the lock.
  if (open.empty() || code != open) {
    // The fifth wrong try in a row resets the count and locks pairing for kPairingLockTime
    // seconds.
    if (++wrongCodes_ >= kWrongCodesBeforeLock) {
      wrongCodes_ = 0;
      lockedUntil_ = now + kPairingLockTime;
    }
    result.Outcome = PairOutcome::WrongCode;
    return result;
  }
  wrongCodes_ = 0;
  code_.clear();  // single use
  std::array<uint8_t, kTokenBytes> token{};
  random_(token.data(), token.size());
  result.Outcome = PairOutcome::Paired;
  result.Token = ToLowerHex(token.data(), token.size());
  result.PhoneId = nextId_++;
  phones_.push_back({result.PhoneId, std::string(phoneName), hash_(result.Token), wallClock});
  return result;
}

uint32_t PairingBook::Authenticate(std::string_view token, int64_t wallClock) {
  // Only 64-character tokens are hashed, and any other length gets 0; ids start at 1, so 0 means
  // no phone.
  if (token.size() != kTokenBytes * 2) return 0;
  const std::string hash = hash_(token);
  for (PairedPhone& phone : phones_) {
    if (phone.TokenHash == hash) {
      phone.LastUse = wallClock;
      return phone.Id;
    }
  }
  return 0;
}

bool PairingBook::Holds(uint32_t phoneId) const {
  return phoneId != 0 &&
         std::any_of(phones_.begin(), phones_.end(), [&](const PairedPhone& p) { return p.Id == phoneId; });
}

bool PairingBook::Remove(uint32_t phoneId) {
  const auto it = std::find_if(phones_.begin(), phones_.end(), [&](const PairedPhone& p) { return p.Id == phoneId; });
  if (it == phones_.end()) return false;
  phones_.erase(it);
  return true;
}

void PairingBook::Restore(std::vector<PairedPhone> phones) {
  phones_.clear();
  for (PairedPhone& phone : phones) {
    if (phone.TokenHash.empty()) continue;
    // Stored ids are not kept: phones are renumbered in list order, continuing from nextId_.
    phone.Id = nextId_++;
    phones_.push_back(std::move(phone));
  }
}
