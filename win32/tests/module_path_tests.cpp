// The folder of a module: the program's, a DLL's by handle or by an address
// inside it, at any length of path.
#include "win32/module_path.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/temp_dir.h"
#include "win32/handles.h"
#include "win32/tests/test_module.h"

namespace {

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring FolderOfPath(const std::wstring& file) { return file.substr(0, file.find_last_of(L'\\') + 1); }

TEST(ModulePath, TheProgramsFolderEndsInABackslash) {
  const std::wstring folder = ModuleFolder(nullptr);
  const std::string build = BuildDir();
  EXPECT_EQ(Lower(folder), Lower(std::wstring(build.begin(), build.end()) + L"\\win32\\"));
}

TEST(ModulePath, ADllsFolderByHandleAndByAnAddressInsideIt) {
  const ModuleHandle module(LoadLibraryW(TestModulePath().c_str()));
  ASSERT_TRUE(module);
  const void* inside = reinterpret_cast<const void*>(GetProcAddress(module.get(), "TestModuleMarker"));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(ModuleContaining(inside), module.get());
  EXPECT_EQ(Lower(ModuleFolder(module.get())), Lower(FolderOfPath(TestModulePath())));
  // And the program's own code is the program's.
  EXPECT_EQ(ModuleContaining(reinterpret_cast<const void*>(&Lower)), GetModuleHandleW(nullptr));
}

TEST(ModulePath, AnAddressOutsideEveryModuleHasNone) {
  const std::string heap(64, 'x');
  EXPECT_EQ(ModuleContaining(heap.data()), nullptr);
}

TEST(ModulePath, TheAnsiFolderIsTheSameFolder) {
  const std::wstring wide = ModuleFolder(nullptr);
  EXPECT_EQ(ModuleFolderAnsi(nullptr), std::string(wide.begin(), wide.end()));  // the build path is ASCII
}

// Past MAX_PATH the first buffer is too short: the name must still come
// back whole.
TEST(ModulePath, AFolderLongerThanMaxPathComesBackWhole) {
  const TempDir temp;
  std::wstring folder = temp.Path().wstring();
  while (folder.size() <= MAX_PATH + 40) {
    folder += L"\\a folder with a rather long name for the test";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << GetLastError();
  }
  const std::wstring copy = folder + L"\\win32_test_module.dll";
  ASSERT_TRUE(CopyFileW(TestModulePath().c_str(), (L"\\\\?\\" + copy).c_str(), FALSE)) << GetLastError();
  {
    const ModuleHandle module(LoadLibraryW((L"\\\\?\\" + copy).c_str()));
    ASSERT_TRUE(module) << GetLastError();
    std::wstring found = ModuleFolder(module.get());
    if (found.rfind(L"\\\\?\\", 0) == 0) found.erase(0, 4);
    EXPECT_EQ(Lower(found), Lower(folder + L"\\"));
    EXPECT_GT(found.size(), static_cast<size_t>(MAX_PATH));
  }
  DeleteFileW((L"\\\\?\\" + copy).c_str());
}

}  // namespace
