#pragma once
// The file-system step of the configuration files, one small file per
// platform: read a whole file, or replace it whole.
#include <string>

struct FileContents {
  enum class Status {
    kRead,
    kMissing,  // no such file (or folder on its path)
    kFailed,   // it exists but could not be read: never to be taken for empty
  };
  Status State = Status::kMissing;
  std::string Bytes;
};

// The file's bytes. Another program holding the file without sharing it (an
// indexer, a virus scanner) is waited for briefly before the read fails.
FileContents ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file beside path (path + kTemporarySuffix),
// flushes it to disk and swaps it in for path in one step, so a reader sees
// the old file or the new one, never a part. An existing file keeps what
// belongs to it (on Windows its attributes, access rights and other
// streams). False, with the old file untouched and the temporary file gone,
// when any step fails. A temporary file left by a crash is overwritten and
// so gone after the next write. A swap that fails half-way (Windows names
// the cases) is undone or completed, so that path always ends up holding the
// old file or the new one, never neither; true when it holds the new.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

inline constexpr char kTemporarySuffix[] = ".kestrum-new";
// Where Windows' swap puts the old file while it moves the new one in.
inline constexpr char kBackupSuffix[] = ".kestrum-old";
