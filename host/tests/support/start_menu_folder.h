#pragma once
// Shortcuts of the test's own in the Start menu's program folders (the
// user's and all users'), as an installer writes them; the folder goes when
// the object does.
#include <windows.h>

#include <filesystem>
#include <string>

class TestStartMenuFolder {
 public:
  explicit TestStartMenuFolder(std::wstring name) : name_(std::move(name)) {}
  ~TestStartMenuFolder();
  TestStartMenuFolder(const TestStartMenuFolder&) = delete;
  TestStartMenuFolder& operator=(const TestStartMenuFolder&) = delete;

  std::filesystem::path UserPrograms() const;
  std::filesystem::path AllUsersPrograms() const;

 private:
  std::wstring name_;
};

// Writes a shortcut to target (needs COM on the calling thread); false when
// the shell's link object could not.
bool MakeShortcut(const std::filesystem::path& file, const std::string& target);
