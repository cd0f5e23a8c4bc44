#include "config/file_store.h"

#include <windows.h>

#include "config/replace_file_seam.h"
#include "win32/handles.h"

#include <algorithm>

namespace {

// Another program that holds the file without sharing it (an indexer, a
// virus scanner, a backup) usually lets go within moments: try again a few
// times before giving up.
template <class Attempt>
auto RetryWhileShared(const Attempt& attempt) {
  constexpr int kAttempts = 10;
  constexpr DWORD kPauseMs = 50;
  for (int i = 1;; ++i) {
    auto result = attempt();
    if (result || i == kAttempts) return result;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) return result;
    Sleep(kPauseMs);
    SetLastError(error);
  }
}

ReplaceFileFunction& ReplaceStep() {
  static ReplaceFileFunction step = ReplaceFileA;
  return step;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool MoveInPlace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// ReplaceFile can fail half-way. With ERROR_UNABLE_TO_MOVE_REPLACEMENT the
// file at path may be gone, its new content only under the temporary name;
// with ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the old content survives only
// under the backup name. Put a whole file back at path before anything is
// deleted: true when it holds the new content, false when the old. When
// nothing can be moved, the temporary and backup files stay, since one of
// them is then the only copy.
bool RecoverFailedReplace(const std::string& path, const std::string& temp, const std::string& backup, DWORD error) {
  if (Exists(path)) {
    DeleteFileA(temp.c_str());
    DeleteFileA(backup.c_str());
    return false;
  }
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && MoveInPlace(temp, path)) {
    DeleteFileA(backup.c_str());
    return true;
  }
  if (Exists(backup) && MoveInPlace(backup, path)) {
    DeleteFileA(temp.c_str());
    return false;
  }
  if (MoveInPlace(temp, path)) {
    DeleteFileA(backup.c_str());
    return true;
  }
  return false;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}
}  // namespace

FileContents ReadWholeFile(const std::string& path) {
  FileContents contents;
  // Shared with writers and deleters: another reader or our own swap must
  // never make a read fail.
  KernelHandle file = RetryWhileShared([&] {
    return KernelHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  });
  if (!file) {
    const DWORD error = GetLastError();
    contents.State = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileContents::Status::kMissing
                                                                                    : FileContents::Status::kFailed;
    return contents;
  }
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) {
      contents.State = FileContents::Status::kFailed;
      contents.Bytes.clear();
      return contents;
    }
    if (read == 0) break;
    contents.Bytes.append(buffer, read);
  }
  contents.State = FileContents::Status::kRead;
  return contents;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  // A read-only file is one the user does not want changed; Windows would
  // refuse to replace it, and so do we wherever this runs.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
  // One name per file, so that what a crash left behind is overwritten, and
  // then gone, at the next write.
  const std::string temp = path + kTemporarySuffix;
  SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
  bool written = false;
  {
    KernelHandle file = RetryWhileShared([&] {
      return KernelHandle(
          CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    });
    written = file && WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  }
  if (!written) {
    DeleteFileA(temp.c_str());
    return false;
  }
  if (!exists) {
    if (MoveInPlace(temp, path)) return true;
    DeleteFileA(temp.c_str());
    return false;
  }
  // Hidden, system and the like are the user's choice for the file; the
  // temporary file takes them over, as ReplaceFile does not everywhere.
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes & kKept) SetFileAttributesA(temp.c_str(), attributes & kKept);
  // ReplaceFile keeps the replaced file's attributes, access rights and
  // other streams; a rename would put the temporary file's in their place.
  // The backup name gives a half-done replacement a known place for the
  // old content.
  const std::string backup = path + kBackupSuffix;
  SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(backup.c_str());
  const bool swapped = RetryWhileShared([&] {
    return ReplaceStep()(path.c_str(), temp.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr) != 0;
  });
  if (swapped) {
    DeleteFileA(backup.c_str());
    return true;
  }
  return RecoverFailedReplace(path, temp, backup, GetLastError());
}

ReplaceFileFunction SetReplaceFileForTests(ReplaceFileFunction function) {
  ReplaceFileFunction previous = ReplaceStep();
  ReplaceStep() = function ? function : ReplaceFileA;
  return previous;
}
