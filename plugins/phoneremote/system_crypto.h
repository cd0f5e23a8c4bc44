#pragma once
// The system's cryptographic random generator and SHA-256 (bcrypt.dll), for
// the pairing book: codes and tokens nobody can predict, and the hashes the
// stored phones are kept as.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Fills bytes; throws when the system generator fails, which no code or
// token may survive.
void SystemRandom(uint8_t* bytes, size_t count);
// SHA-256 of text, as lower-case hex; throws when the system cannot hash.
std::string Sha256Hex(std::string_view text);
