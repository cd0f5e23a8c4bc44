// "Store app..." of the entry dialog, in this process: the list of apps
// comes from a stand-in source (Wine has no Store apps), and a user on a
// thread of their own works the dialog while its loop runs on this one.
#include <gtest/gtest.h>
#include <windows.h>

#include <oleauto.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwctype>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/installed_store_apps.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/kestrum_process.h"
#include "win32/com_apartment.h"

using namespace settings_ids;

namespace {

constexpr unsigned kWait = 15000;

// This process's visible top-level window of className, once it shows.
HWND WaitForShown(const wchar_t* className) {
  struct Look {
    const wchar_t* className;
    HWND found;
  } look{className, nullptr};
  WaitUntil(
      [&] {
        look.found = nullptr;
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
              auto& look = *reinterpret_cast<Look*>(param);
              wchar_t name[64] = {};
              DWORD process = 0;
              GetClassNameW(window, name, 64);
              GetWindowThreadProcessId(window, &process);
              if (process != GetCurrentProcessId() || !IsWindowVisible(window) || wcscmp(name, look.className) != 0) {
                return TRUE;
              }
              look.found = window;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&look));
        return look.found != nullptr;
      },
      kWait);
  return look.found;
}

std::wstring TextOf(HWND window) {
  wchar_t text[300] = {};
  GetWindowTextW(window, text, 300);
  return text;
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    items.push_back(item);
  }
  return items;
}

// What the user saw of the list of apps.
struct Seen {
  bool listShown = false;
  std::vector<std::wstring> names;
  std::wstring title;
  std::wstring message;  // the text in place of the list
  bool okEnabled = false;
  bool entryEnabledWhilePicking = true;  // the list disables the dialog it stands over
  bool entryEnabledAfterPicking = false;
};

class StoreAppPickerTest : public testing::Test {
 protected:
  StoreAppPickerTest() {
    dialog.SetStoreAppSource([this] {
      ++listed;
      return apps;
    });
  }

  // Runs the dialog while the user opens "Browse..." > "Store app...", looks
  // at the list and does pick(picker, list) there; then cancels the dialog.
  // What the dialog's fields hold afterwards is the test's to read.
  Seen BrowseStoreApp(const std::function<void(HWND picker, HWND list)>& pick) {
    Seen seen;
    std::thread user([&] {
      const HWND entry = WaitForShown(L"TFormn");
      if (!entry) return;
      PostMessageW(entry, WM_COMMAND, MAKEWPARAM(kBrowseButton, BN_CLICKED), 0);
      if (const HWND choices = WaitForShown(L"#32768")) {
        // The second choice; the pop-up menu's loop reads the keys from its
        // thread's queue.
        PostMessageW(choices, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(choices, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(choices, WM_KEYDOWN, VK_RETURN, 0);
        if (const HWND picker = WaitForShown(L"KestrumStoreApps")) {
          const HWND list = GetDlgItem(picker, kStoreAppList);
          seen.listShown = IsWindowVisible(list) != FALSE;
          seen.names = ListItems(list);
          seen.title = TextOf(picker);
          const HWND label = GetDlgItem(picker, kNoStoreAppsLabel);
          if (IsWindowVisible(label)) seen.message = TextOf(label);
          seen.okEnabled = IsWindowEnabled(GetDlgItem(picker, IDOK)) != FALSE;
          seen.entryEnabledWhilePicking = IsWindowEnabled(entry) != FALSE;
          pick(picker, list);
          // A pick that did not close the list (nothing to pick) must not
          // leave the dialog's loop waiting for ever.
          if (!WaitUntil([&] { return !IsWindowVisible(picker); }, kWait)) {
            PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
            WaitUntil([&] { return !IsWindowVisible(picker); }, kWait);
          }
          seen.entryEnabledAfterPicking = IsWindowEnabled(entry) != FALSE;
        }
      }
      PostMessageW(entry, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(dialog.Run(nullptr, L"Add menu item"));
    user.join();
    return seen;
  }

  EntryDialog dialog;
  std::vector<StoreApp> apps = {
      {L"Video Player", L"Contoso.Video_8wekyb3d8bbwe!App"},
      {L"Notepad", L"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe"},  // a desktop program
      {L"Calculator", L"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
      {L"Radio", L"Contoso.Radio_8wekyb3d8bbwe!Radio"},
  };
  int listed = 0;
};

}  // namespace

TEST_F(StoreAppPickerTest, APickedAppFillsThePathAndAnEmptyName) {
  dialog.SetFields(L"", L"C:\\old.exe");
  const Seen seen = BrowseStoreApp([](HWND picker, HWND list) {
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    PostMessageW(picker, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(seen.listShown);
  EXPECT_EQ(seen.names, (std::vector<std::wstring>{L"Calculator", L"Radio", L"Video Player"}))
      << "packaged apps only, by name";
  EXPECT_EQ(seen.title, L"Store apps");
  EXPECT_TRUE(seen.okEnabled);
  EXPECT_FALSE(seen.entryEnabledWhilePicking);
  EXPECT_TRUE(seen.entryEnabledAfterPicking);
  EXPECT_EQ(dialog.ProgramPath(), L"shell:AppsFolder\\Contoso.Video_8wekyb3d8bbwe!App");
  EXPECT_EQ(dialog.EntryName(), L"Video Player");
  EXPECT_EQ(listed, 1);

  // A name typed already stays; a double click picks.
  dialog.SetFields(L"Music", L"");
  BrowseStoreApp([](HWND picker, HWND list) {
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    PostMessageW(picker, WM_COMMAND, MAKEWPARAM(kStoreAppList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
  });
  EXPECT_EQ(dialog.ProgramPath(), L"shell:AppsFolder\\Contoso.Radio_8wekyb3d8bbwe!Radio");
  EXPECT_EQ(dialog.EntryName(), L"Music");
  EXPECT_EQ(listed, 2) << "the list is read afresh each time";

  // Cancel leaves both fields as they were.
  BrowseStoreApp([](HWND picker, HWND list) {
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dialog.ProgramPath(), L"shell:AppsFolder\\Contoso.Radio_8wekyb3d8bbwe!Radio");
  EXPECT_EQ(dialog.EntryName(), L"Music");
}

TEST_F(StoreAppPickerTest, WithoutStoreAppsTheListSaysSoAndPicksNothing) {
  apps = {{L"Notepad", L"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe"}};
  dialog.SetFields(L"", L"C:\\old.exe");
  bool stayedOpen = false;
  const Seen seen = BrowseStoreApp([&](HWND picker, HWND) {
    SendMessageW(picker, WM_COMMAND, IDOK, 0);  // Enter, with nothing to pick
    stayedOpen = IsWindowVisible(picker) != FALSE;
    PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(seen.listShown);
  EXPECT_TRUE(seen.names.empty());
  EXPECT_EQ(seen.message, L"No Store apps are installed for this user.");
  EXPECT_FALSE(seen.okEnabled);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(seen.entryEnabledAfterPicking) << "closed by Cancel";
  EXPECT_EQ(dialog.ProgramPath(), L"C:\\old.exe");
  EXPECT_EQ(dialog.EntryName(), L"");
}

namespace {

// The names of the packaged apps in the shell's Applications folder, read
// the old way (the folder's IShellFolder and its details), sorted without
// regard to case: what the picker must show, found apart from its code.
std::vector<std::wstring> PackagedAppNamesOfTheAppsFolder() {
  // FOLDERID_AppsFolder and PKEY_AppUserModel_ID.
  constexpr KNOWNFOLDERID kAppsFolder = {0x1e87508d, 0x89c2, 0x42f0, {0x8a, 0x7e, 0x64, 0x5a, 0x0f, 0x50, 0xca, 0x58}};
  constexpr PROPERTYKEY kAppUserModelId = {
      {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}}, 5};
  std::vector<std::pair<std::wstring, std::wstring>> apps;  // folded id, name
  PIDLIST_ABSOLUTE root = nullptr;
  if (FAILED(SHGetKnownFolderIDList(kAppsFolder, 0, nullptr, &root)) || !root) return {};
  IShellFolder2* folder = nullptr;
  IEnumIDList* children = nullptr;
  if (SUCCEEDED(SHBindToObject(nullptr, root, nullptr, IID_IShellFolder2, reinterpret_cast<void**>(&folder))) &&
      SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS | SHCONTF_FOLDERS, &children)) && children) {
    PITEMID_CHILD child = nullptr;
    while (children->Next(1, &child, nullptr) == S_OK) {
      VARIANT id;
      VariantInit(&id);
      STRRET name{};
      wchar_t shown[MAX_PATH] = {};
      if (SUCCEEDED(folder->GetDetailsEx(child, &kAppUserModelId, &id)) && id.vt == VT_BSTR &&
          SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name)) &&
          SUCCEEDED(StrRetToBufW(&name, child, shown, MAX_PATH))) {
        // A packaged app: "<family>_<publisher>!<app>"; desktop programs
        // are named by a folder's GUID and a path.
        std::wstring appId = id.bstrVal;
        const size_t bang = appId.find(L'!');
        if (bang != std::wstring::npos && appId.rfind(L'_', bang) != std::wstring::npos && appId[0] != L'{') {
          for (wchar_t& c : appId) c = towlower(c);
          const bool listed =
              std::any_of(apps.begin(), apps.end(), [&](const auto& app) { return app.first == appId; });
          if (!listed) apps.emplace_back(appId, shown[0] ? shown : id.bstrVal);
        }
      }
      VariantClear(&id);
      CoTaskMemFree(child);
    }
  }
  if (children) children->Release();
  if (folder) folder->Release();
  CoTaskMemFree(root);
  std::vector<std::wstring> names;
  for (const auto& app : apps) names.push_back(app.second);
  std::stable_sort(names.begin(), names.end(),
                   [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

}  // namespace

// The shell's own Applications folder: Wine has no Store apps and may not
// read the folder at all. The list then says so instead of showing nothing.
TEST_F(StoreAppPickerTest, TheSystemsListOfAppsShowsItsAppsOrSaysThereAreNone) {
  const ComApartment com;
  dialog.SetStoreAppSource(InstalledStoreApps);
  const std::vector<std::wstring> installed = PackagedAppNamesOfTheAppsFolder();
  const Seen seen = BrowseStoreApp([](HWND picker, HWND) { PostMessageW(picker, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(seen.names, installed);
  EXPECT_EQ(seen.listShown, !installed.empty());
  EXPECT_EQ(seen.message.empty(), !installed.empty()) << "the list, or the message";
}
