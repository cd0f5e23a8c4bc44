/*
 * Makes a randomly named folder under the temporary folder, then writes and reads files relative
 * to it. The destructor removes the whole tree.
 */
#include "testsupport/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("kestrum-test-" + std::to_string(random()));
    // create_directory returns false when the name is already taken, so a collision just draws
    // another number; after 100 collisions the constructor throws.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

std::string TempDir::WithSeparator() const { return path_.string() + static_cast<char>(fs::path::preferred_separator); }

fs::path TempDir::WriteFile(const std::string& relative, const std::string& text) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return file;
}

std::string TempDir::ReadFile(const std::string& relative) const {
  // A missing file yields an empty string.
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
