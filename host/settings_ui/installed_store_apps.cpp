/*
 * Walks the shell's Applications folder with its item enumerator and reads each item's app user
 * model id and display name. If the folder or its enumerator cannot be had, an empty list comes
 * back.
 */
#include "host/settings_ui/installed_store_apps.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "win32/com_ref.h"

namespace {

// FOLDERID_AppsFolder, BHID_EnumItems and PKEY_AppUserModel_ID, here rather
// than from a library of GUIDs that may lack the newer ones.
constexpr KNOWNFOLDERID kAppsFolder = {0x1e87508d, 0x89c2, 0x42f0, {0x8a, 0x7e, 0x64, 0x5a, 0x0f, 0x50, 0xca, 0x58}};
constexpr GUID kEnumItems = {0x94f60519, 0x2850, 0x4924, {0xaa, 0x5a, 0xd1, 0x5e, 0x84, 0x86, 0x80, 0x39}};
constexpr PROPERTYKEY kAppUserModelId = {{0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}},
                                         5};

// A text the shell allocated, taken over and freed.
std::wstring TakeText(LPWSTR text) {
  // A null pointer yields an empty text; the memory is freed either way.
  std::wstring taken = text ? text : L"";
  CoTaskMemFree(text);
  return taken;
}

}  // namespace

std::vector<StoreApp> InstalledStoreApps() {
  std::vector<StoreApp> items;
  ComRef<IShellItem> folder;
  if (FAILED(SHGetKnownFolderItem(kAppsFolder, KF_FLAG_DEFAULT, nullptr, __uuidof(IShellItem), folder.PutVoid())) ||
      !folder) {
    return items;
  }
  ComRef<IEnumShellItems> children;
  if (FAILED(folder->BindToHandler(nullptr, kEnumItems, __uuidof(IEnumShellItems), children.PutVoid())) || !children) {
    return items;
  }
  for (;;) {
    ComRef<IShellItem> child;
    ULONG fetched = 0;
    // Next returns S_FALSE at the end and an error on failure; any result other than S_OK with
    // exactly one item stops the loop.
    if (children->Next(1, child.Put(), &fetched) != S_OK || fetched != 1 || !child) break;
    ComRef<IShellItem2> item;
    // An item without IShellItem2 is skipped; an item whose id or name cannot be read is still
    // kept, with that field left empty.
    if (FAILED(child->QueryInterface(__uuidof(IShellItem2), item.PutVoid())) || !item) continue;
    StoreApp app;
    LPWSTR text = nullptr;
    if (SUCCEEDED(item->GetString(kAppUserModelId, &text))) app.AppUserModelId = TakeText(text);
    text = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_NORMALDISPLAY, &text))) app.Name = TakeText(text);
    items.push_back(std::move(app));
  }
  return items;
}
