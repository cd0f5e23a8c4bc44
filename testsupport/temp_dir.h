#pragma once
// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder with a trailing separator, as the program's folder is kept.
  std::string WithSeparator() const;
  // Writes text to a file below the folder, making its folders.
  std::filesystem::path WriteFile(const std::string& relative, const std::string& text) const;
  std::string ReadFile(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};
