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

constexpr char kReadyScript[] = "count=3;open=1,2;names=USB Camera|Vexlo TV Card|Other";

std::string ShippedPlugin() { return StageDir() + "\\Drivers\\Vexlor.dll"; }

std::string Environment(const char* name) {
  char value[4096] = {};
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
  VexlorTest() {
    SetEnvironmentVariableA(kVexloStandInCalls, "");
    SetEnvironmentVariableA(kVexloStandInScript, "");
  }
  ~VexlorTest() override {
    SetEnvironmentVariableA(kVexloStandInCalls, nullptr);
    SetEnvironmentVariableA(kVexloStandInScript, nullptr);
  }

  void Script(const std::string& script) { SetEnvironmentVariableA(kVexloStandInScript, script.c_str()); }
  std::string Calls() const { return Environment(kVexloStandInCalls); }
  void ClearCalls() { SetEnvironmentVariableA(kVexloStandInCalls, ""); }
  size_t Boxes() const { return boxes_.Seen().size(); }

  // A stand-in build copied to folder\VexloRC_API.dll; returns that path.
  static std::string PlaceStandIn(const std::string& folder, const char* build = "VexloRC_API.dll") {
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string target = folder + "\\VexloRC_API.dll";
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
  MessageBoxCloser boxes_{GetCurrentThreadId()};
};

TEST_F(VexlorTest, WithoutACardOnlyTheConstantExportsAnswer) {
  // No "Install_Dir": the shipped library beside the plug-in is used, and
  // it finds no capture device here.
  LoadedPlugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Loaded());
  EXPECT_EQ(plugin.ButtonsCount(), 30);
  EXPECT_TRUE(SamePath(LoadedModulePath("VexloRC_API.dll"), StageDir() + "\\Drivers\\VexloRC_API.dll"))
      << LoadedModulePath("VexloRC_API.dll");
  EXPECT_FALSE(plugin.InitCatchDu());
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

TEST_F(VexlorTest, StartUpOpensTheFirstCardThatOpens) {
  struct Case {
    const char* script;
    bool ready;
    const char* startUpCalls;
  };
  const Case cases[] = {
      {kReadyScript, true, "GetCardCount;OpenCard 0;OpenCard 1;GetCardName 1;"},  // device 2 never tried
      {"count=0;open=0;names=Card", false, "GetCardCount;"},
      {"count=-1;open=0;names=Card", false, "GetCardCount;"},
      {"count=2;names=Cam|Card", false, "GetCardCount;OpenCard 0;OpenCard 1;"},
      {"count=1;open=0;names=no name", false, "GetCardCount;OpenCard 0;GetCardName 0;"},
      {"count=1;open=0;names=No name", true, "GetCardCount;OpenCard 0;GetCardName 0;"},
  };
  const std::string standIn = Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    ClearCalls();
    const size_t boxesBefore = Boxes();
    LoadedPlugin plugin(ShippedPlugin());
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(Calls(), "") << "nothing runs while the library loads";
    EXPECT_EQ(plugin.ButtonsCount(), 30);
    EXPECT_EQ(Calls(), c.startUpCalls);
    EXPECT_EQ(Boxes() - boxesBefore, c.ready ? 1u : 0u);
    EXPECT_TRUE(SamePath(LoadedModulePath("VexloRC_API.dll"), standIn)) << "the installation's copy comes first";
    EXPECT_EQ(plugin.InitCatchDu(), c.ready);
    ClearCalls();
    plugin.Unload();
    EXPECT_EQ(Calls(), "UnInit;");
  }
  for (const SeenMessageBox& box : boxes_.Seen()) {
    EXPECT_EQ(box.Text, "Ready := True;");
    EXPECT_EQ(box.Title, "Error") << "the system's default title";
    EXPECT_FALSE(box.HasOwner);
  }
}

TEST_F(VexlorTest, ALibraryWithoutAnEntryPointIsNotUsed) {
  Install("vexlorc_standin_without_OpenCard.dll");
  Script(kReadyScript);
  LoadedPlugin plugin(ShippedPlugin());
  EXPECT_FALSE(plugin.InitCatchDu());
  EXPECT_EQ(plugin.ButtonsCount(), 30);
  plugin.Unload();
  EXPECT_EQ(Calls(), "") << "no call, and no UnInit, which was not resolved";
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(VexlorTest, CardCodesArePostedAsButtonCodes) {
  Install();
  Script(std::string(kReadyScript) + ";codes=26,28,30,31,25,29,32,254,255,0,24,27,27");
  DuMessageCollector collector;
  LoadedPlugin plugin(ShippedPlugin());
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(plugin.InitCatchDu()) << "poll " << i;
  EXPECT_EQ(collector.Take(), (std::vector<int32_t>{25, 27, 28, 29, 25, 29, 32, 254, 0, 24, 26, 26}));
  EXPECT_TRUE(plugin.InitCatchDu()) << "no button (255) is still a working receiver";
  EXPECT_EQ(collector.Take(), std::vector<int32_t>{});
}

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

// Makes this process search for libraries as Kestrum's start-up makes it
// search: the default folders only, without the current folder. Windows
// offers no way back. (Wine, unlike Windows, keeps the current folder in the
// search after SetDllDirectory(""), Kestrum's fallback where this call is
// missing.)
bool SearchLibrariesAsKestrumDoes() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
  return setDefault && setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

// The plug-in's last name for the library is the bare one, which goes to the
// host's library search. In a host with the system's standard search, which
// includes the current folder, the library planted in the Drivers folder
// under it (where a relative path would look) must not load. In a host that
// leaves the current folder out, as Kestrum does, neither must the one
// planted in the current folder itself.
// Last on purpose: the second case changes this process's search for good.
TEST_F(VexlorTest, ALibraryPlantedUnderTheCurrentFolderIsNeverLoaded) {
  struct Case {
    const char* host;
    bool searchAsKestrum;
    std::vector<std::string> plantedIn;  // folders under the current one; "" for itself
  };
  const Case cases[] = {
      {"the system's standard search", false, {"Drivers"}},
      {"the search Kestrum leaves", true, {"", "Drivers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    if (c.searchAsKestrum) ASSERT_TRUE(SearchLibrariesAsKestrumDoes());
    TempDir pluginFolder;
    TempDir current;
    const std::string plugin = Windows(pluginFolder.Path()) + "\\Vexlor.dll";
    ASSERT_TRUE(CopyFileA(ShippedPlugin().c_str(), plugin.c_str(), FALSE));
    for (const std::string& folder : c.plantedIn) {
      PlaceStandIn(Windows(current.Path()) + (folder.empty() ? "" : "\\" + folder));
    }
    ClearCalls();
    const size_t boxesBefore = Boxes();
    Script(kReadyScript);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(previous), previous);
    ASSERT_TRUE(SetCurrentDirectoryA(Windows(current.Path()).c_str()));
    {
      LoadedPlugin loaded(plugin);
      EXPECT_FALSE(loaded.InitCatchDu());
      EXPECT_EQ(LoadedModulePath("VexloRC_API.dll"), "");
    }
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Boxes(), boxesBefore);
  }
}

}  // namespace
