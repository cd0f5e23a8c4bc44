/*
 * Converts INI file bytes to UTF-8 text and back, choosing the encoding from a byte-order mark.
 * DecodeFile strips the mark and turns UTF-16 into UTF-8 with hand-written converters; unmarked
 * bytes pass through untouched as ANSI. It then re-encodes the text through EncodeFile to check
 * that the same bytes come back. Unpaired surrogates travel as their own code points in both
 * directions instead of failing.
 */
#include "config/file_encoding.h"

#include <cstdint>

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Emits one to four bytes by range; a surrogate such as 0xD800 is written as three bytes, like any
// other code below 0x10000.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The next code point of UTF-8 text (lone surrogates included); U+FFFD for a
// byte that starts no valid sequence, which then counts as one byte.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint32_t code = 0;
  uint32_t least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // least is the smallest code that needs this length, so a longer form of a smaller code is
    // refused as overlong; C0 80 for NUL is one example.
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  // A lead byte of 80 to BF or of F8 and above, or a sequence that runs past the end, gives U+FFFD
  // and advances by one byte.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Codes from D800 to DFFF are not refused here, so lone surrogates stored in three bytes decode
  // back to themselves.
  if (code < least || code > 0x10FFFF) {
    ++at;
    return 0xFFFD;
  }
  at += length;
  return code;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](size_t i) {
    const auto first = static_cast<uint8_t>(bytes[2 * i]);
    const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
    // Little-endian puts the low byte first: 41 00 reads as 0x0041.
    return static_cast<uint32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  // An odd trailing byte is dropped, so re-encoding gives one byte fewer and DecodeFile marks the
  // file as not faithful.
  const size_t units = bytes.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    const uint32_t high = unit(i);
    // A high surrogate joins only with a low one that follows it: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (high >= 0xD800 && high < 0xDC00 && i + 1 < units) {
      const uint32_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // A lone surrogate or an ordinary unit is written as its own code point, which re-encodes to
    // the same unit.
    AppendUtf8(out, high);
  }
  return out;
}

void AppendUnit(std::string& out, uint32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t at = 0; at < text.size();) {
    const uint32_t code = NextCodePoint(text, at);
    if (code >= 0x10000) {
      // 0x1F600 - 0x10000 = 0xF600; the top ten bits, 0x3D, give D83D, and the low ten bits,
      // 0x200, give DE00.
      AppendUnit(out, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
      AppendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
    } else {
      // Invalid UTF-8 bytes arrive here as FFFD, so such text does not survive a trip through
      // UTF-16 unchanged.
      AppendUnit(out, code, bigEndian);
    }
  }
  return out;
}

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }
}  // namespace

DecodedFile DecodeFile(std::string_view bytes) {
  DecodedFile file;
  if (StartsWith(bytes, kUtf16LeMark) || StartsWith(bytes, kUtf16BeMark)) {
    // FF FE and FE FF share no prefix, so only one of them can match.
    const bool bigEndian = StartsWith(bytes, kUtf16BeMark);
    file.Encoding = bigEndian ? FileEncoding::kUtf16Be : FileEncoding::kUtf16Le;
    file.Text = Utf16ToUtf8(bytes.substr(2), bigEndian);
  } else if (StartsWith(bytes, kUtf8Mark)) {
    file.Encoding = FileEncoding::kUtf8;
    file.Text = std::string(bytes.substr(kUtf8Mark.size()));
  } else {
    // With no mark the file is kAnsi and Faithful stays true, since the bytes are kept exactly as
    // read.
    file.Text = std::string(bytes);
    return file;
  }
  // For a UTF-8 file the text is kept byte for byte, so this comparison matches; only UTF-16 files
  // can fail it.
  file.Faithful = EncodeFile(file.Encoding, file.Text) == bytes;
  return file;
}

std::string EncodeFile(FileEncoding encoding, std::string_view text) {
  switch (encoding) {
    case FileEncoding::kUtf8:
      return std::string(kUtf8Mark) + std::string(text);
    case FileEncoding::kUtf16Le:
      return std::string(kUtf16LeMark) + Utf8ToUtf16(text, false);
    case FileEncoding::kUtf16Be:
      return std::string(kUtf16BeMark) + Utf8ToUtf16(text, true);
    case FileEncoding::kAnsi:
    // kAnsi, and any value outside the enum, writes the text with no mark.
    default:
      return std::string(text);
  }
}
