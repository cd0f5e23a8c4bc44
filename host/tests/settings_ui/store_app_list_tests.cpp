/*
 * Checks PickableStoreApps: from the apps found, it keeps only those with a packaged-app id and
 * lists them sorted by name. Ids that differ only in letter case are listed once, and a blank name
 * is shown as the app's id.
 */
#include <gtest/gtest.h>

#include "host/settings_ui/store_app_list.h"

namespace {

// One "name = id" line per app, with the wide strings narrowed character by character; this holds
// only for ASCII text.
std::vector<std::string> Shown(const std::vector<StoreApp>& apps) {
  std::vector<std::string> lines;
  for (const StoreApp& app : apps)
    lines.push_back(std::string(app.Name.begin(), app.Name.end()) + " = " +
                    std::string(app.AppUserModelId.begin(), app.AppUserModelId.end()));
  return lines;
}

}  // namespace

TEST(StoreAppList, OnlyPackagedAppsAreOfferedSortedByNameEachOnce) {
  // The dropped entries are: Notepad (an id that starts with "{"), File Explorer (no "!"), the
  // case-only duplicate of Video Player (the first one stays), Broken (its id ends in a newline)
  // and No id. The two Camera apps have different ids, so both stay.
  const std::vector<StoreApp> found = {
      {L"Video Player", L"Contoso.Video_8wekyb3d8bbwe!App"},
      {L"Notepad", L"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe"},  // a desktop program
      {L"calculator", L"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
      {L"File Explorer", L"Microsoft.Windows.Explorer"},
      {L"", L"Contoso.Radio_8wekyb3d8bbwe!Radio"},
      {L"Video Player (again)", L"contoso.video_8WEKYB3D8BBWE!App"},
      {L"Broken", L"Contoso.Broken_8wekyb3d8bbwe!App\n"},
      {L"No id", L""},
      {L"Camera", L"Microsoft.WindowsCamera_8wekyb3d8bbwe!App"},
      {L"Camera", L"Contoso.Camera_8wekyb3d8bbwe!App"},
  };
  // "calculator" comes first even though it is lowercase, because the order ignores letter case.
  EXPECT_EQ(Shown(PickableStoreApps(found)),
            (std::vector<std::string>{
                "calculator = Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
                "Camera = Contoso.Camera_8wekyb3d8bbwe!App",
                "Camera = Microsoft.WindowsCamera_8wekyb3d8bbwe!App",
                "Contoso.Radio_8wekyb3d8bbwe!Radio = Contoso.Radio_8wekyb3d8bbwe!Radio",
                "Video Player = Contoso.Video_8wekyb3d8bbwe!App",
            }));
  // An empty input gives an empty list, and so does an input in which no app is packaged.
  EXPECT_TRUE(PickableStoreApps({}).empty());
  EXPECT_TRUE(PickableStoreApps({{L"File Explorer", L"Microsoft.Windows.Explorer"}}).empty());
}
