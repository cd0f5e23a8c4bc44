// A folder's name for the ANSI functions, against the real file system.
#include "win32/ansi_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "testsupport/temp_dir.h"
#include "win32/code_page.h"

namespace {
// Cyrillic and Georgian: no ANSI code page spells both.
const std::wstring kUnspellable = L"\u041a\u0435\u0441\u0442\u0440\u0443\u043c \u10e5\u10d0";

bool AllAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}
}  // namespace

TEST(AnsiFolder, ASpellableFolderIsItsOwnName) {
  const TempDir temp;
  const std::wstring folder = temp.Path().wstring() + L"\\";
  std::string ansi;
  ASSERT_TRUE(AnsiFolder(folder, ansi));
  EXPECT_EQ(ansi, temp.WithSeparator());
  EXPECT_EQ(AnsiFolder(folder), temp.WithSeparator());
}

// The folder is reached through its short name: the ANSI functions find a
// file that was put there by the folder's own name.
TEST(AnsiFolder, AnUnspellableFolderIsReachedThroughItsShortName) {
  const TempDir temp;
  std::string spelled;
  ASSERT_FALSE(NarrowExactly(kUnspellable, spelled)) << "the code page spells the name: no case to show";
  const std::filesystem::path folder = temp.Path() / kUnspellable;
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  std::ofstream(folder / "marker.txt") << "here";

  for (const std::wstring& form : {folder.wstring(), folder.wstring() + L"\\"}) {
    std::string ansi;
    ASSERT_TRUE(AnsiFolder(form, ansi)) << "the folder has no short name";
    EXPECT_TRUE(AllAscii(ansi)) << ansi;
    EXPECT_EQ(AnsiFolder(form), ansi);
    const std::string marker = ansi + (ansi.back() == '\\' ? "" : "\\") + "marker.txt";
    EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << marker;
  }
}

// No folder, no short name: false, and the path in the code page with '?'
// for what it lacks, which opens nothing.
TEST(AnsiFolder, AnUnspellableFolderThatIsNotThereHasNoAnsiName) {
  const TempDir temp;
  const std::wstring missing = (temp.Path() / kUnspellable).wstring() + L"\\";
  std::string ansi;
  EXPECT_FALSE(AnsiFolder(missing, ansi));
  EXPECT_EQ(AnsiFolder(missing), Narrow(missing));
  EXPECT_NE(AnsiFolder(missing).find('?'), std::string::npos);
}
