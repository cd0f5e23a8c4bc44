/*
 * Keeps only the items whose id passes IsPackagedAppUserModelId, drops later repeats of an id
 * compared without case, lists a nameless app under its id, then sorts by the folded name.
 */
#include "host/settings_ui/store_app_list.h"

#include <algorithm>
#include <cwctype>

#include "host/launch/launch_command.h"

namespace {

std::wstring Folded(const std::wstring& text) {
  std::wstring folded = text;
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

}  // namespace

std::vector<StoreApp> PickableStoreApps(std::vector<StoreApp> items) {
  std::vector<StoreApp> apps;
  for (StoreApp& item : items) {
    if (!IsPackagedAppUserModelId(item.AppUserModelId)) continue;
    // The check runs against the apps kept so far, so the first spelling wins: "A.b!App" then
    // "a.B!App" keeps only "A.b!App".
    const bool listed = std::any_of(apps.begin(), apps.end(), [&](const StoreApp& app) {
      return Folded(app.AppUserModelId) == Folded(item.AppUserModelId);  // package names ignore case
    });
    if (listed) continue;
    if (item.Name.empty()) item.Name = item.AppUserModelId;
    apps.push_back(std::move(item));
  }
  std::stable_sort(apps.begin(), apps.end(), [](const StoreApp& a, const StoreApp& b) {
    const std::wstring left = Folded(a.Name), right = Folded(b.Name);
    // When folded names tie, the exact ids decide, so "Mail" and "mail" come out in the same order
    // on every call.
    return left != right ? left < right : a.AppUserModelId < b.AppUserModelId;
  });
  return apps;
}
