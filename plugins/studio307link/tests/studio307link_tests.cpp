// Studio307Link under Wine: the real registry, INI files, window messages
// and COM device enumerator; "averapi.dll" is the test stand-in.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"

namespace {
// Classes that Wine registers and that bind as DirectShow filters.
constexpr const char* kSmartTeeClass = ReadyStudio307LinkStandIn::kFilterClass;
// kNullRendererClass is given to devices that must be passed over. No class is registered under
// kUnregisteredClass, so binding such a device to a filter fails.
constexpr char kNullRendererClass[] = "{C1F400A4-3F08-11D3-9F0B-006008039E37}";
constexpr char kUnregisteredClass[] = "{5E7F0A11-7E57-4B1D-9C0D-0000DEADBEEF}";

constexpr const char* kCardName = ReadyStudio307LinkStandIn::kCardName;

std::string PluginPath() { return StageDir() + "\\Drivers\\Studio307Link.dll"; }
// The trailing backslash matters because "Path" is used as a folder with its separator, and the
// plug-in appends "averapi.dll" directly to it.
std::string StandInFolder() { return TestPluginDir() + "\\"; }

// One test's surroundings of the plug-in, all removed again at the end.
class Surroundings {
 public:
  // The file is written into the Windows folder with the [AP_INFO] section and the "Path" and
  // "VideoDeviceName" keys that the plug-in reads. libraryFolder must end in a backslash.
  void WriteSettings(const std::string& libraryFolder, const std::string& deviceName) {
    settings_ = std::make_unique<ScopedWindowsFile>(
        "AverTV.ini", "[AP_INFO]\r\nPath=" + libraryFolder + "\r\nVideoDeviceName=" + deviceName + "\r\n");
  }
  // A capture device; without a name when friendlyName is empty.
  ScopedRegistryKey& AddDevice(const std::string& instance, const std::optional<std::string>& friendlyName,
                               const char* classId) {
    // A nullopt friendlyName leaves the "FriendlyName" value out entirely. The CLSID value decides
    // what the device binds to.
    devices_.push_back(std::make_unique<ScopedRegistryKey>(HKEY_LOCAL_MACHINE, VideoInputInstanceKey(instance)));
    if (friendlyName) devices_.back()->SetText("FriendlyName", *friendlyName);
    devices_.back()->SetText("CLSID", classId);
    return *devices_.back();
  }
  // A copy of a stand-in build named "averapi.dll" in a folder of its own;
  // returns that folder as "Path" names it.
  std::string StandInCopy(const std::string& buildName) {
    // The copy goes into the test's own temporary folder, and the returned folder keeps its
    // trailing separator, as "Path" needs.
    const std::string target = libraries_.WithSeparator() + "averapi.dll";
    CopyFileA((TestPluginDir() + "\\" + buildName).c_str(), target.c_str(), FALSE);
    return libraries_.WithSeparator();
  }
  std::string EmptyFolder() { return libraries_.WithSeparator(); }
  AverStandInScript script;

 private:
  TempDir libraries_;
  std::unique_ptr<ScopedWindowsFile> settings_;
  std::vector<std::unique_ptr<ScopedRegistryKey>> devices_;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// These values hold whether or not the receiver started. Indexes 36 and -1 lie outside the 36
// buttons and answer "" and -1.
void ExpectConstantExports(const LoadedPlugin& plugin) {
  EXPECT_EQ(plugin.DriverName(), "AverTV Studio 307_305");
  EXPECT_EQ(plugin.ButtonsCount(), 36);
  EXPECT_EQ(plugin.ButtonName(0), "TVFM");
  EXPECT_EQ(plugin.ButtonOrder(0), 2);
  EXPECT_EQ(plugin.ButtonName(30), "CHANNELUP");
  EXPECT_EQ(plugin.ButtonOrder(30), 35);
  EXPECT_EQ(plugin.ButtonName(35), "BLUE");
  EXPECT_EQ(plugin.ButtonOrder(35), 32);
  for (int32_t outside : {36, -1}) {
    EXPECT_EQ(plugin.ButtonName(outside), "") << outside;
    EXPECT_EQ(plugin.ButtonOrder(outside), -1) << outside;
  }
}

TEST(Studio307Link, ConstantExportsAnswerWithoutAReceiver) {
  Surroundings none;
  LoadedPlugin plugin(PluginPath());
  ASSERT_TRUE(plugin.Loaded());
  ExpectConstantExports(plugin);
  EXPECT_FALSE(plugin.InitCatchDu());
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverFailed, "AverTV.ini not found"}));
}

struct FailureCase {
  const char* what;
  std::function<void(Surroundings&)> arrange;
  // Whether the stand-in got far enough that AVER_Free runs at unload.
  bool freedAtUnload;
  bool initCalled;
  PluginStatus status;
};

TEST(Studio307Link, EachFailedStartUpLeavesItNotReady) {
  const PluginStatus incomplete{kDriverFailed, "averapi.dll is incomplete"};
  const PluginStatus noDevice{kDriverNoReceiver, "no capture device \"" + std::string(kCardName) + "\""};
  const FailureCase cases[] = {
      {"no AverTV.ini",
       [](Surroundings& s) { s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass); },
       false,
       false,
       {kDriverFailed, "AverTV.ini not found"}},
      {"AverTV.ini is a folder",
       [](Surroundings& s) {
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
         CreateDirectoryA(WindowsFolderPath("AverTV.ini").c_str(), nullptr);
       },
       false,
       false,
       {kDriverFailed, "AverTV.ini not found"}},
      {"no averapi.dll in Path",
       [](Surroundings& s) {
         s.WriteSettings(s.EmptyFolder(), kCardName);
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
       },
       false,
       false,
       {kDriverFailed, "averapi.dll not found"}},
      {"AVER_GetRemoteData missing",
       [](Surroundings& s) {
         s.WriteSettings(s.StandInCopy("averapi_without_AVER_GetRemoteData.dll"), kCardName);
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
       },
       false, false, incomplete},
      {"AVER_HWInit missing",
       [](Surroundings& s) {
         s.WriteSettings(s.StandInCopy("averapi_without_AVER_HWInit.dll"), kCardName);
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
       },
       false, false, incomplete},
      {"AVER_Free missing",
       [](Surroundings& s) {
         s.WriteSettings(s.StandInCopy("averapi_without_AVER_Free.dll"), kCardName);
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
       },
       false, false, incomplete},
      {"no capture device of that name",
       [](Surroundings& s) {
         s.WriteSettings(StandInFolder(), kCardName);
         s.AddDevice("Kestrum other card", std::string("Another Capture"), kSmartTeeClass);
       },
       true, false, noDevice},
      {"the device does not bind to a filter",
       [](Surroundings& s) {
         s.WriteSettings(StandInFolder(), kCardName);
         // The name matches, but binding the device fails, so the filter is empty and the message
         // is the same as when no device matches.
         s.AddDevice("Kestrum test card", std::string(kCardName), kUnregisteredClass);
       },
       true, false, noDevice},
      {"AVER_HWInit refuses",
       [](Surroundings& s) {
         s.WriteSettings(StandInFolder(), kCardName);
         s.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
         // This plug-in treats any nonzero answer from AVER_HWInit as a refusal.
         s.script.SetHwInitResult(1);
       },
       true,
       true,
       {kDriverNoReceiver, "the card did not start"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings surroundings;
    c.arrange(surroundings);
    {
      LoadedPlugin plugin(PluginPath());
      ASSERT_TRUE(plugin.Loaded());
      EXPECT_FALSE(plugin.InitCatchDu());
      EXPECT_FALSE(plugin.InitCatchDu()) << "not ready stays not ready";
      ExpectConstantExports(plugin);
      EXPECT_EQ(plugin.DriverStatus(), c.status);
    }
    const std::vector<std::string> calls = surroundings.script.Calls();
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_HWInit"), c.initCalled ? 1u : 0u);
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_GetRemoteData"), 0u);
    EXPECT_EQ(Contains(calls, "AVER_Free"), c.freedAtUnload);
    // Each "load " is paired with an "unload", so every failure path lets the vendor library go.
    EXPECT_EQ(CountCallsStartingWith(calls, "load "), CountCallsStartingWith(calls, "unload"))
        << "the vendor library is unloaded";
    RemoveDirectoryA(WindowsFolderPath("AverTV.ini").c_str());
  }
}

TEST(Studio307Link, HandsTheCardsFilterAndNameToTheVendorLibrary) {
  Surroundings surroundings;
  surroundings.WriteSettings(StandInFolder(), kCardName);
  // Devices are listed in key order: the other card comes first and is passed.
  surroundings.AddDevice("Kestrum card 1", std::string("Another Capture"), kNullRendererClass);
  // This name differs from kCardName in letter case only, so the match ignores case.
  surroundings.AddDevice("Kestrum card 2", std::string("avermedia STUDIO 307 capture"), kSmartTeeClass);
  {
    LoadedPlugin plugin(PluginPath());
    EXPECT_TRUE(plugin.InitCatchDu());
  }
  const std::vector<std::string> calls = surroundings.script.Calls();
  // The expected log order is: load, AVER_HWInit with the bound filter's class, the card name and
  // reserved 0, one poll, AVER_Free, then unload.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0], "load " + StandInFolder() + "averapi.dll");
  EXPECT_EQ(calls[1], std::string("AVER_HWInit filter=") + kSmartTeeClass + " name=" + kCardName + " reserved=0");
  // Only the prefix is checked, because the found and left words are logged after it.
  EXPECT_EQ(calls[2].rfind("AVER_GetRemoteData", 0), 0u);
  EXPECT_EQ(calls[3], "AVER_Free") << "freed before the library goes";
  EXPECT_EQ(calls[4], "unload");
}

// "averapi.dll" planted in the current folder, and in a folder below it,
// is loaded only when "Path" names its folder in full: an empty "Path" (a
// bare name) and a relative one name no full path, and nothing is loaded.
TEST(Studio307Link, AnEmptyOrRelativePathLoadsNothingFromTheCurrentFolder) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir& current)> path;
    bool ready;
  };
  // Only the full path loads the library. The empty, relative and ".\" paths load nothing, even
  // though copies sit in both the current folder and "AVerTV".
  const Case cases[] = {
      {"an empty Path", [](const TempDir&) { return std::string(); }, false},
      {"a Path relative to the current folder", [](const TempDir&) { return std::string("AVerTV\\"); }, false},
      {"a Path of the current folder itself", [](const TempDir&) { return std::string(".\\"); }, false},
      {"the current folder named in full", [](const TempDir& current) { return current.WithSeparator(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings surroundings;
    TempDir current;
    ASSERT_TRUE(CreateDirectoryA((current.WithSeparator() + "AVerTV").c_str(), nullptr));
    for (const char* planted : {"averapi.dll", "AVerTV\\averapi.dll"}) {
      ASSERT_TRUE(
          CopyFileA((StandInFolder() + "averapi.dll").c_str(), (current.WithSeparator() + planted).c_str(), FALSE));
    }
    surroundings.WriteSettings(c.path(current), kCardName);
    surroundings.AddDevice("Kestrum test card", std::string(kCardName), kSmartTeeClass);
    // The current folder changes before the plug-in loads, so the two planted copies would be
    // reached if a relative or bare name were resolved.
    const CurrentFolder in(current.Path().string());
    ASSERT_TRUE(in.Changed());
    {
      LoadedPlugin plugin(PluginPath());
      EXPECT_EQ(plugin.InitCatchDu(), c.ready);
    }
    const std::vector<std::string> calls = surroundings.script.Calls();
    // Only the full-path case logs a load and an AVER_HWInit.
    EXPECT_EQ(CountCallsStartingWith(calls, "load "), c.ready ? 1u : 0u);
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_HWInit"), c.ready ? 1u : 0u);
  }
}

// The first device's name cannot be read, so ExamineDevice gives up there and the walk never
// reaches the matching second device.
TEST(Studio307Link, ADeviceWhoseNameCannotBeReadEndsTheSearch) {
  struct Case {
    const char* what;
    std::function<void(ScopedRegistryKey&)> spoilName;
  };
  const Case cases[] = {
      {"no FriendlyName", [](ScopedRegistryKey&) {}},
      {"FriendlyName is a number", [](ScopedRegistryKey& key) { key.SetNumber("FriendlyName", 307); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings surroundings;
    surroundings.WriteSettings(StandInFolder(), kCardName);
    // The device is first added with no "FriendlyName". The number case then writes 307 into it:
    // either the Read fails or the value is not a string, and both end the search.
    c.spoilName(surroundings.AddDevice("Kestrum card 1", std::nullopt, kNullRendererClass));
    surroundings.AddDevice("Kestrum card 2", std::string(kCardName), kSmartTeeClass);
    LoadedPlugin plugin(PluginPath());
    EXPECT_FALSE(plugin.InitCatchDu());
    EXPECT_EQ(CountCallsStartingWith(surroundings.script.Calls(), "AVER_HWInit"), 0u);
  }
}

TEST(Studio307Link, EachPollPostsTheCodeOfTheReportedButton) {
  ReadyStudio307LinkStandIn surroundings;
  DuMessageCollector collector;
  LoadedPlugin plugin(PluginPath());
  // The plug-in's word starts at 0, and this poll posts nothing.
  ASSERT_TRUE(plugin.InitCatchDu());  // the first poll: no word queued yet
  EXPECT_EQ(collector.Take(), std::vector<int32_t>{});
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverReady, kCardName}));

  struct Case {
    uint32_t raw;
    std::optional<int32_t> code;
  };
  // Several raw words give the same code: 0x03, 0x0B and 0x1B give 32, and 0xC3 and 0xFF give 35.
  // 0x00, 0x01 and 0xC1 give none.
  const Case cases[] = {
      {0x02, 0},
      {0x42, 1},
      {0x0A, 16},
      {0x3A, 28},
      {0xFA, 31},
      {0x03, 32},
      {0x0B, 32},
      {0x1B, 32},
      {0xC3, 35},
      {0xFF, 35},
      {0x102, 4},
      {0x00, std::nullopt},
      {0x01, std::nullopt},
      {0xC1, std::nullopt},
      // The menu's default controls: down and select.
      {0x43, 33},
      {0x83, 34},
  };
  for (const Case& c : cases) {
    // Each poll takes one queued word.
    surroundings.script.QueueRawWords({c.raw});
    EXPECT_TRUE(plugin.InitCatchDu()) << c.raw;
    const std::vector<int32_t> expected = c.code ? std::vector<int32_t>{*c.code} : std::vector<int32_t>{};
    EXPECT_EQ(collector.Take(), expected) << "raw " << c.raw;
  }
}

TEST(Studio307Link, TheSameWordTwiceIsPostedTwiceAndTheWordIsNeverCleared) {
  ReadyStudio307LinkStandIn surroundings;
  DuMessageCollector collector;
  LoadedPlugin plugin(PluginPath());
  // Two equal words in a row are each posted; repeats are not filtered.
  surroundings.script.QueueRawWords({0x3A, 0x3A});
  EXPECT_TRUE(plugin.InitCatchDu());
  EXPECT_TRUE(plugin.InitCatchDu());
  EXPECT_EQ(collector.Take(), (std::vector<int32_t>{28, 28}));
  const std::vector<std::string> calls = surroundings.script.Calls();
  // The plug-in hands over the word as the library last left it.
  EXPECT_TRUE(Contains(calls, "AVER_GetRemoteData found=0x0 left=0x3A"));
  EXPECT_TRUE(Contains(calls, "AVER_GetRemoteData found=0x3A left=0x3A"));
}
}  // namespace

namespace {
TEST(Studio307Link, LeavesTheLoadingThreadsOwnApartmentAlone) {
  ReadyStudio307LinkStandIn surroundings;
  bool ready = false;
  HRESULT afterUnload = E_FAIL;
  // The thread's owner started the multithreaded apartment, so the plug-in's
  // CoInitialize is refused; its unload must not end the owner's apartment.
  std::thread owner([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
      LoadedPlugin plugin(PluginPath());
      ready = plugin.InitCatchDu();
    }
    // S_FALSE here means the thread's multithreaded apartment survived the plug-in's unload.
    afterUnload = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
    // Two CoUninitialize calls balance the two successful CoInitializeEx calls, since an S_FALSE
    // answer also needs one.
    CoUninitialize();
  });
  owner.join();
  EXPECT_TRUE(ready);
  EXPECT_EQ(afterUnload, S_FALSE) << "the apartment is still started";
}
}  // namespace
