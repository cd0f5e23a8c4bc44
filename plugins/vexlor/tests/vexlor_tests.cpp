// Vexlor under Wine: the real registry, window messages and message boxes;
// the card library is a scripted stand-in, or the shipped one where no card
// is needed.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "plugins/vexlor/tests/message_box_closer.h"
#include "plugins/vexlor/tests/vexlorc_standin.h"
#include "testsupport/build_paths.h"
#include "testsupport/temp_dir.h"
#include "testsupport/tuner_plugin_harness.h"

namespace {

// Devices 1 and 2 open, so StartUp stops at device 1 and takes its name, "Vexlo TV Card".
constexpr char kReadyScript[] = "count=3;open=1,2;names=USB Camera|Vexlo TV Card|Other";

std::string ShippedPlugin() { return StageDir() + "\\Drivers\\Vexlor.dll"; }

std::string Environment(const char* name) {
  char value[4096] = {};
  // On success the call returns the length without the terminator, and a value too big for the
  // buffer returns a larger size; a missing value and a value too long for the buffer both give
  // empty.
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
  return length < sizeof(value) ? std::string(value, length) : std::string();
}

// The file the process has loaded under that name, or empty.
std::string LoadedModulePath(const char* name) {
  HMODULE module = GetModuleHandleA(name);
  if (module == nullptr) return std::string();
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof(path));
  return path;
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

std::string Windows(const std::filesystem::path& path) { return path.string(); }

class VexlorTest : public ::testing::Test {
 protected:
  // Each test starts with an empty script and an empty call log, so nothing left by an earlier
  // test can steer the scripted library.
  VexlorTest() {
    SetEnvironmentVariableA(kVexloStandInCalls, "");
    SetEnvironmentVariableA(kVexloStandInScript, "");
  }
  // Null removes both variables once the test ends.
  ~VexlorTest() override {
    SetEnvironmentVariableA(kVexloStandInCalls, nullptr);
    SetEnvironmentVariableA(kVexloStandInScript, nullptr);
  }

  void Script(const std::string& script) { SetEnvironmentVariableA(kVexloStandInScript, script.c_str()); }
  std::string Calls() const { return Environment(kVexloStandInCalls); }
  void ClearCalls() { SetEnvironmentVariableA(kVexloStandInCalls, ""); }
  // The closer watches the thread that builds the fixture, which is the thread that calls into the
  // plug-in, so StartUp's modal box is answered there and counted.
  size_t Boxes() const { return boxes_.Seen().size(); }

  // A stand-in build copied to folder\VexloRC_API.dll; returns that path.
  static std::string PlaceStandIn(const std::string& folder, const char* build = "VexloRC_API.dll") {
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string target = folder + "\\VexloRC_API.dll";
    // FALSE lets the copy overwrite, so a build placed earlier in the same folder is replaced.
    CopyFileA((TestPluginDir() + "\\" + build).c_str(), target.c_str(), FALSE);
    return target;
  }
  // The installation folder named by "Install_Dir", with the stand-in in
  // its Drivers folder.
  std::string Install(const char* build = "VexloRC_API.dll") {
    installKey_ = std::make_unique<ScopedRegistryKey>(HKEY_LOCAL_MACHINE, "Software\\Kestrum");
    installKey_->SetText("Install_Dir", Windows(install_.Path()));
    return PlaceStandIn(Windows(install_.Path()) + "\\Drivers", build);
  }

  TempDir install_;
  std::unique_ptr<ScopedRegistryKey> installKey_;
  // Declared last, so it is destroyed first, and its watcher is joined before the other members
  // go.
  MessageBoxCloser boxes_{GetCurrentThreadId()};
};

// With no Install_Dir, the shipped library beside the plug-in loads, finds no card, and StartUp
// answers kDriverNoReceiver. The constant exports still answer, no box appears, and unloading the
// plug-in also releases the card library.
TEST_F(VexlorTest, WithoutACardOnlyTheConstantExportsAnswer) {
  // No "Install_Dir": the shipped library beside the plug-in is used, and
  // it finds no capture device here.
  LoadedPlugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Loaded());
  EXPECT_EQ(plugin.ButtonsCount(), 30);
  EXPECT_TRUE(SamePath(LoadedModulePath("VexloRC_API.dll"), StageDir() + "\\Drivers\\VexloRC_API.dll"))
      << LoadedModulePath("VexloRC_API.dll");
  EXPECT_FALSE(plugin.InitCatchDu());
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverNoReceiver, "no Vexlo TV card"}));
  EXPECT_EQ(plugin.DriverName(), "Vexlo TV");
  EXPECT_EQ(plugin.ButtonName(0), "0");
  EXPECT_EQ(plugin.ButtonName(25), "Chan +");
  EXPECT_EQ(plugin.ButtonName(29), "Vol -");
  EXPECT_EQ(plugin.ButtonName(30), "");
  EXPECT_EQ(plugin.ButtonName(-1), "");
  EXPECT_EQ(plugin.ButtonOrder(26), 26);
  EXPECT_EQ(plugin.ButtonOrder(30), -1);
  EXPECT_EQ(plugin.ButtonOrder(-1), -1);
  EXPECT_EQ(Boxes(), 0u);
  plugin.Unload();
  EXPECT_EQ(LoadedModulePath("VexloRC_API.dll"), "") << "unloaded with the plug-in";
}

// Each case loads the plug-in afresh. The first export call (ButtonsCount) runs StartUp and its
// calls are checked against the log; then InitCatchDu and DriverStatus show StartUp's answer, and
// Unload calls UnInit even when StartUp failed.
TEST_F(VexlorTest, StartUpOpensTheFirstCardThatOpens) {
  struct Case {
    const char* script;
    bool ready;
    const char* startUpCalls;
    PluginStatus status;
  };
  const PluginStatus noneOpened{kDriverNoReceiver, "no Vexlo TV card could be opened"};
  // count=-1 runs the open loop zero times, so the name stays "no name" and the status says no
  // card could be opened, unlike count=0. A card actually named "no name" counts as none opened,
  // while "No name" differs by case and is ready.
  const Case cases[] = {
      // device 2 never tried
      {kReadyScript, true, "GetCardCount;OpenCard 0;OpenCard 1;GetCardName 1;", {kDriverReady, "Vexlo TV Card"}},
      {"count=0;open=0;names=Card", false, "GetCardCount;", {kDriverNoReceiver, "no Vexlo TV card"}},
      {"count=-1;open=0;names=Card", false, "GetCardCount;", noneOpened},
      {"count=2;names=Cam|Card", false, "GetCardCount;OpenCard 0;OpenCard 1;", noneOpened},
      {"count=1;open=0;names=no name", false, "GetCardCount;OpenCard 0;GetCardName 0;", noneOpened},
      {"count=1;open=0;names=No name", true, "GetCardCount;OpenCard 0;GetCardName 0;", {kDriverReady, "No name"}},
  };
  const std::string standIn = Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    ClearCalls();
    const size_t boxesBefore = Boxes();
    LoadedPlugin plugin(ShippedPlugin());
    ASSERT_TRUE(plugin.Loaded());
    // Loading alone runs nothing: StartUp waits for the first export call.
    EXPECT_EQ(Calls(), "") << "nothing runs while the library loads";
    EXPECT_EQ(plugin.ButtonsCount(), 30);
    EXPECT_EQ(Calls(), c.startUpCalls);
    // Only a ready StartUp shows the box.
    EXPECT_EQ(Boxes() - boxesBefore, c.ready ? 1u : 0u);
    EXPECT_TRUE(SamePath(LoadedModulePath("VexloRC_API.dll"), standIn)) << "the installation's copy comes first";
    EXPECT_EQ(plugin.InitCatchDu(), c.ready);
    EXPECT_EQ(plugin.DriverStatus(), c.status);
    ClearCalls();
    plugin.Unload();
    EXPECT_EQ(Calls(), "UnInit;");
  }
  // The ready cases are the first and the last.
  ASSERT_EQ(boxes_.Seen().size(), 2u) << "one box for each ready case";
  for (const SeenMessageBox& box : boxes_.Seen()) {
    EXPECT_EQ(box.Text, "FDllLoaded := True;");
    // MessageBoxA is given a null caption, so the system's default title shows.
    EXPECT_EQ(box.Title, "Error") << "the system's default title";
    EXPECT_FALSE(box.HasOwner);
  }
}

// The build without OpenCard makes ResolveFrom fail, so Link reports the library as incomplete.
// UnInit stays null along with every other entry point, so unloading makes no call at all.
TEST_F(VexlorTest, ALibraryWithoutAnEntryPointIsNotUsed) {
  Install("vexlorc_standin_without_OpenCard.dll");
  Script(kReadyScript);
  LoadedPlugin plugin(ShippedPlugin());
  EXPECT_FALSE(plugin.InitCatchDu());
  EXPECT_EQ(plugin.ButtonsCount(), 30);
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverFailed, "VexloRC_API.dll is incomplete"}));
  plugin.Unload();
  EXPECT_EQ(Calls(), "") << "no call, and no UnInit, which was not resolved";
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(VexlorTest, CardCodesArePostedAsButtonCodes) {
  Install();
  // Thirteen codes for thirteen polls. 26, 28, 30 and 31 become 25, 27, 28 and 29; 25, 29, 32,
  // 254, 0 and 24 pass unchanged; 27 becomes 26. The 255 in ninth place posts nothing, so twelve
  // messages arrive.
  Script(std::string(kReadyScript) + ";codes=26,28,30,31,25,29,32,254,255,0,24,27,27");
  DuMessageCollector collector;
  LoadedPlugin plugin(ShippedPlugin());
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(plugin.InitCatchDu()) << "poll " << i;
  EXPECT_EQ(collector.Take(), (std::vector<int32_t>{25, 27, 28, 29, 25, 29, 32, 254, 0, 24, 26, 26}));
  // The codes are used up, so the library answers 255: no message, but the receiver still answers
  // true.
  EXPECT_TRUE(plugin.InitCatchDu()) << "no button (255) is still a working receiver";
  EXPECT_EQ(collector.Take(), std::vector<int32_t>{});
}

// On each load the box shows once, at the first export call whichever export it is; later calls,
// including InitCatchDu, do not show it again.
TEST_F(VexlorTest, TheBoxShowsOncePerLoadAtTheFirstCall) {
  Install();
  Script(kReadyScript);
  for (size_t load = 1; load <= 2; ++load) {
    LoadedPlugin plugin(ShippedPlugin());
    EXPECT_EQ(Boxes(), load - 1) << "not while loading";
    EXPECT_EQ(plugin.DriverName(), "Vexlo TV");
    EXPECT_EQ(Boxes(), load);
    plugin.ButtonsCount();
    EXPECT_TRUE(plugin.InitCatchDu());
    EXPECT_TRUE(plugin.InitCatchDu());
    EXPECT_EQ(Boxes(), load);
  }
}

// The fixture's Install() is not called, so no Install_Dir value is set and the library is found
// in the copied plug-in's own folder.
TEST_F(VexlorTest, WithoutInstallDirTheLibraryBesideThePluginIsUsed) {
  TempDir pluginFolder;
  const std::string plugin = Windows(pluginFolder.Path()) + "\\Vexlor.dll";
  ASSERT_TRUE(CopyFileA(ShippedPlugin().c_str(), plugin.c_str(), FALSE));
  const std::string standIn = PlaceStandIn(Windows(pluginFolder.Path()));
  Script(kReadyScript);
  LoadedPlugin loaded(plugin);
  EXPECT_TRUE(loaded.InitCatchDu());
  EXPECT_TRUE(SamePath(LoadedModulePath("VexloRC_API.dll"), standIn));
  EXPECT_EQ(Boxes(), 1u);
}

// The plug-in lies in a folder without the library, and the current folder
// holds one in itself, in its Drivers folder and in Kestrum\Drivers: with no
// installation known in full, nothing is loaded from there.
TEST_F(VexlorTest, ALibraryPlantedUnderTheCurrentFolderIsNeverLoaded) {
  struct Case {
    const char* what;
    const char* installDir;  // null: no "Install_Dir" value
  };
  const Case cases[] = {
      {"no Install_Dir", nullptr},
      {"an empty Install_Dir", ""},
      {"an Install_Dir relative to the current folder", "Kestrum"},
  };
  TempDir pluginFolder;
  const std::string plugin = Windows(pluginFolder.Path()) + "\\Vexlor.dll";
  ASSERT_TRUE(CopyFileA(ShippedPlugin().c_str(), plugin.c_str(), FALSE));
  TempDir current;
  const std::string currentFolder = Windows(current.Path());
  CreateDirectoryA((currentFolder + "\\Kestrum").c_str(), nullptr);
  // Copies go into the current folder itself, its Drivers folder and Kestrum\Drivers, the places
  // that a missing, empty or relative Install_Dir could point a search to.
  for (const char* folder : {"", "\\Drivers", "\\Kestrum\\Drivers"}) PlaceStandIn(currentFolder + folder);
  Script(kReadyScript);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedRegistryKey installKey(HKEY_LOCAL_MACHINE, "Software\\Kestrum");
    if (c.installDir) installKey.SetText("Install_Dir", c.installDir);
    // The current folder is changed for this case; if the change fails, the case would prove
    // nothing, hence the ASSERT.
    const CurrentFolder in(currentFolder);
    ASSERT_TRUE(in.Changed());
    {
      // Scoped so the plug-in is unloaded before the call log and the box count are checked.
      LoadedPlugin loaded(plugin);
      EXPECT_FALSE(loaded.InitCatchDu());
      EXPECT_EQ(LoadedModulePath("VexloRC_API.dll"), "");
    }
    // No library was loaded, so there is no call at all, not even UnInit.
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Boxes(), 0u);
  }
}

}  // namespace
