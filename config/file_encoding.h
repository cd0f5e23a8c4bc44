#pragma once
// The encodings an INI file may be stored in, as the Windows profile
// functions tell them apart by their first bytes: UTF-16 with a byte-order
// mark (Notepad's "Unicode"), UTF-8 with a byte-order mark, or no mark at
// all, the ANSI code page. A file is written back in the encoding it was
// read in, so one file never mixes two.
#include <string>
#include <string_view>

enum class FileEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct DecodedFile {
  FileEncoding Encoding = FileEncoding::kAnsi;
  // kAnsi: the bytes as they are. Otherwise UTF-8 without the mark; a lone
  // UTF-16 surrogate is kept as its own three-byte sequence, so that every
  // UTF-16 file decodes and encodes back to the same bytes.
  std::string Text;
  // False when encoding Text again would not give back the file's bytes
  // (an odd number of bytes in a UTF-16 file): then the file must not be
  // rewritten.
  bool Faithful = true;
};

DecodedFile DecodeFile(std::string_view bytes);
// The file's bytes for Text in encoding, the byte-order mark included.
std::string EncodeFile(FileEncoding encoding, std::string_view text);
