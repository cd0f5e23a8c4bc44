/*
 * Reads a whole file and replaces a file whole on POSIX systems. ReadWholeFile appends 64 KiB
 * reads until end of file and tells a missing path apart from a failed open or read.
 * ReplaceFileAtomically writes the temporary file beside the path, syncs it, renames it over the
 * path and then syncs the folder. FileDescriptor closes what it holds when it leaves scope.
 */
#include "config/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // fd_ is cleared before closing, so the destructor never closes the descriptor a second time,
  // even when close fails.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure rather than looping forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The path's folder: "a/b" gives "a", "/a" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

FileContents ReadWholeFile(const std::string& path) {
  FileContents contents;
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    // Any other open error, such as a denied permission, is kFailed.
    contents.State =
        errno == ENOENT || errno == ENOTDIR ? FileContents::Status::kMissing : FileContents::Status::kFailed;
    return contents;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      contents.State = FileContents::Status::kFailed;
      // Bytes read before the error are dropped.
      contents.Bytes.clear();
      return contents;
    }
    if (n == 0) break;
    contents.Bytes.append(buffer, static_cast<size_t>(n));
  }
  contents.State = FileContents::Status::kRead;
  return contents;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + kTemporarySuffix;
  // The replaced file's permissions go over to its successor.
  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  FileDescriptor file(open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (file.Get() < 0) return false;
  // open's mode applies only to a newly created file and is narrowed by the umask, so fchmod also
  // sets it on a temporary file left over from earlier.
  const bool written = fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
  // close can report a failed write, so its result counts before the rename.
  if (!file.Close() || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // The rename itself is on disk only once the folder is.
  FileDescriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  // A failed folder sync still returns true, since the rename has already happened.
  if (folder.Get() >= 0) fsync(folder.Get());
  return true;
}
