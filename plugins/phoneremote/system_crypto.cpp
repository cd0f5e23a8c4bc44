/*
 * Thin wrappers over CNG that turn any failed status into an exception rather than a result the
 * caller must check.
 */
#include "plugins/phoneremote/system_crypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <stdexcept>

#include "plugins/phoneremote/pairing_book.h"

namespace {
// NTSTATUS values at or above zero are successes or informational codes; negative ones are errors.
bool Succeeded(NTSTATUS status) { return status >= 0; }
}  // namespace

void SystemRandom(uint8_t* bytes, size_t count) {
  if (!Succeeded(BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw std::runtime_error("the system's random generator failed");
}

std::string Sha256Hex(std::string_view text) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
    throw std::runtime_error("no SHA-256 provider");
  struct CloseAlgorithm {
    BCRYPT_ALG_HANDLE handle;
    ~CloseAlgorithm() { BCryptCloseAlgorithmProvider(handle, 0); }
  } owner{algorithm};
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!Succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)))
    throw std::runtime_error("cannot start a SHA-256 hash");
  // Destructors run in reverse order of declaration. The hash object is therefore destroyed before
  // its algorithm provider is closed, also when a throw leaves early.
  struct DestroyHash {
    BCRYPT_HASH_HANDLE handle;
    ~DestroyHash() { BCryptDestroyHash(handle); }
  } hashOwner{hash};
  std::array<uint8_t, 32> digest{};
  if (!Succeeded(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())),
                                static_cast<ULONG>(text.size()), 0)) ||
      !Succeeded(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0)))
    throw std::runtime_error("SHA-256 failed");
  // The 32-byte digest becomes 64 hex characters.
  return ToLowerHex(digest.data(), digest.size());
}
