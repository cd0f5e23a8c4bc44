#pragma once
// Who may use the phone remote: the paired phones, and the one pairing a
// user has opened in the settings window.
//
// A pairing is a 6-digit code shown on the PC, good for one phone and for
// five minutes. Five wrong codes in a row lock pairing for a minute, so a
// stranger on the network cannot try the million codes. A phone that pairs
// gets a token of 256 random bits; the book keeps only a hash of it, with
// the phone's name and when it was last used, so the stored file lets
// nobody in.
//
// Times are whole seconds of any steady count; randomness and the hash come
// from the platform (the system's generator and SHA-256 on Windows). Not
// thread-safe: the server holds one lock around it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PairedPhone {
  uint32_t Id = 0;        // never 0, unique within the book
  std::string Name;       // as the phone gave it, UTF-8
  std::string TokenHash;  // lower-case hex of the token's hash
  int64_t LastUse = 0;    // the caller's wall-clock seconds
};

enum class PairOutcome { Paired, WrongCode, Locked };

struct PairResult {
  PairOutcome Outcome = PairOutcome::WrongCode;
  std::string Token;      // Paired: lower-case hex, 64 digits
  uint32_t PhoneId = 0;   // Paired
  int64_t LockedFor = 0;  // Locked: seconds left
};

inline constexpr int64_t kPairingCodeLifetime = 5 * 60;
inline constexpr int kWrongCodesBeforeLock = 5;
inline constexpr int64_t kPairingLockTime = 60;
inline constexpr size_t kTokenBytes = 32;

class PairingBook {
 public:
  using RandomFn = std::function<void(uint8_t* bytes, size_t count)>;
  // The hash of a token's text, as lower-case hex.
  using HashFn = std::function<std::string(std::string_view token)>;

  PairingBook(RandomFn random, HashFn hash);

  // A new code, in place of any open one, good until now + 5 minutes.
  std::string OpenPairing(int64_t now);
  void ClosePairing() { code_.clear(); }
  // The open code; empty when none is open or it has expired.
  std::string OpenCode(int64_t now) const;
  int64_t CodeExpiresAt() const { return codeExpires_; }

  // One try of a phone. wallClock is stored as the new phone's last use.
  PairResult Pair(std::string_view code, std::string_view phoneName, int64_t now, int64_t wallClock);
  // The phone holding token, its last use set to wallClock; 0 for none.
  uint32_t Authenticate(std::string_view token, int64_t wallClock);

  bool Holds(uint32_t phoneId) const;
  bool Remove(uint32_t phoneId);
  const std::vector<PairedPhone>& Phones() const { return phones_; }
  // The stored phones, as read at start. Entries without a usable hash are dropped.
  void Restore(std::vector<PairedPhone> phones);

 private:
  RandomFn random_;
  HashFn hash_;
  std::string code_;
  int64_t codeExpires_ = 0;
  int wrongCodes_ = 0;
  int64_t lockedUntil_ = 0;
  std::vector<PairedPhone> phones_;
  uint32_t nextId_ = 1;
};

std::string ToLowerHex(const uint8_t* bytes, size_t count);
