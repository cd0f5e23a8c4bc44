/*
 * Carries out the two file-store calls with POSIX calls. A read streams the whole file into a
 * string. A replacement writes a mkstemp-made sibling of the target, fsyncs it, renames it over
 * the target, then fsyncs the containing folder. FileDescriptor closes whatever descriptor is
 * still open on every return path.
 */
#include "settings/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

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
  // Marks the descriptor released before closing it, so the destructor never closes it a second
  // time; the result matters because a failed close can lose written data.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// write may store fewer bytes than asked, so this loops from the offset already done and retries
// on EINTR; a return of 0 counts as failure so the loop cannot spin.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// "a/b.ini" gives "a", "b.ini" gives ".", "/b.ini" gives "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  // mkstemp overwrites the six X's in a writable NUL-terminated buffer; the temporary file sits
  // beside path, so rename stays within one file system.
  std::string temp = path + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  FileDescriptor file(mkstemp(name.data()));
  if (file.Get() < 0) return false;
  // Takes the name mkstemp chose, so rename and unlink address the created file.
  temp = name.data();
  const bool written = WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
  // Close runs first even after a failed write; path is untouched on every failure because rename
  // comes last.
  if (!file.Close() || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // The rename itself is on disk only once the folder is.
  FileDescriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  // A failed folder open or fsync is not reported, since the new file is already in place.
  if (folder.Get() >= 0) fsync(folder.Get());
  return true;
}
