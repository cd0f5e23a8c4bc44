// Studio203Link under Wine: the real registry and window messages; the
// vendor libraries are copies of the test stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"

namespace {
// The tests write the same registry key and value name that the plug-in reads its application path
// from; if the two disagreed, no arranged path would be seen and every case would end in "not
// found".
constexpr char kAverKey[] = "Software\\AVerMedia TECHNOLOGIES, Inc.";
constexpr char kAppPath[] = "Application Path";
// The plug-in tries these two names in this order, first under the machine's path and then under
// the user's, so cases arrange one or both to show which one wins.
constexpr char kFirstName[] = "AverTV2K.dll";
constexpr char kSecondName[] = "Avertv32.dll";

std::string PluginPath() { return StageDir() + "\\Drivers\\Studio203Link.dll"; }

// The plug-in joins the application path and the library name, so a path that already ends in a
// backslash gives a doubled one. For example, "C:\t\\AverTV2K.dll" becomes "C:\t\AverTV2K.dll".
// Each pass removes one backslash of the first pair found, so a run of three shrinks to one after
// two passes.
std::string WithoutDoubledSeparators(std::string path) {
  for (size_t at; (at = path.find("\\\\")) != std::string::npos;) path.erase(at, 1);
  return path;
}

// Both sides of the library comparison are lowered, so file names that differ only in letter case
// still compare equal. The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A folder for vendor libraries, holding copies of a stand-in build under
// the names asked for.
class LibraryFolder {
 public:
  // name may lead through a folder below, which is made.
  void Put(const char* name, const std::string& build = "AverTV2K.dll") const {
    // name is joined to the folder as given, so "AVerTV\AverTV2K.dll" lands one folder down.
    const std::string target = folder_.WithSeparator() + name;
    // This makes only the direct parent of the target. For a bare name that parent is the
    // temporary folder itself, which already exists, and the failure is ignored.
    CreateDirectoryA(target.substr(0, target.find_last_of('\\')).c_str(), nullptr);
    // FALSE lets the copy overwrite, so Put may be called twice with the same name.
    CopyFileA((TestPluginDir() + "\\" + build).c_str(), target.c_str(), FALSE);
  }
  std::string Path() const { return folder_.Path().string(); }
  std::string File(const char* name) const { return folder_.WithSeparator() + name; }

 private:
  TempDir folder_;
};

class Surroundings {
 public:
  // Each call keeps its key in keys_ until the Surroundings ends. type lets cases write
  // REG_EXPAND_SZ or REG_MULTI_SZ instead of a plain string.
  void SetAppPath(HKEY root, const std::string& path, DWORD type = REG_SZ) {
    keys_.push_back(std::make_unique<ScopedRegistryKey>(root, kAverKey));
    keys_.back()->SetText(kAppPath, path, type);
  }
  // The library that the stand-in says was loaded, or "" when none was.
  std::string LoadedLibrary() const {
    // The first "load " line wins. substr(5) drops exactly the five characters of that prefix
    // before the path is normalised.
    for (const std::string& line : script.Calls()) {
      if (line.rfind("load ", 0) == 0) return Lower(WithoutDoubledSeparators(line.substr(5)));
    }
    return std::string();
  }
  // A ready plug-in: the stand-in found by the machine's application path.
  void MakeReady() {
    machine.Put(kFirstName);
    SetAppPath(HKEY_LOCAL_MACHINE, machine.Path());
  }

  AverStandInScript script;
  LibraryFolder machine;
  LibraryFolder user;
  // The current folder while the plug-in loads.
  LibraryFolder current;

 private:
  // The keys are held through unique_ptr, so each key object stays at one address while the vector
  // grows.
  std::vector<std::unique_ptr<ScopedRegistryKey>> keys_;
};

// No registry value is set here, so the startup fails at the library search, while the name, count
// and button tables still answer. Index 36 is one past the 36 buttons and gets "", and order -1 is
// outside the table.
TEST(Studio203Link, ConstantExportsAnswerWithoutAReceiver) {
  Surroundings nothing;
  LoadedPlugin plugin(PluginPath());
  ASSERT_TRUE(plugin.Loaded());
  EXPECT_EQ(plugin.DriverName(), "AverTV Studio 203");
  EXPECT_EQ(plugin.ButtonsCount(), 36);
  EXPECT_EQ(plugin.ButtonName(33), "GREEN");
  EXPECT_EQ(plugin.ButtonOrder(33), 34);
  EXPECT_EQ(plugin.ButtonName(36), "");
  EXPECT_EQ(plugin.ButtonOrder(-1), -1);
  EXPECT_FALSE(plugin.InitCatchDu());
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverFailed, "AverTV2K.dll or Avertv32.dll not found"}));
}

TEST(Studio203Link, TriesItsFourLibraryNamesInOrder) {
  struct Case {
    const char* what;
    std::function<void(Surroundings&)> arrange;
    // The expected library, from the arranged surroundings; "" for none.
    std::function<std::string(const Surroundings&)> loaded;
  };
  // Each case gets fresh Surroundings and a fresh load of the plug-in, so no library, key or
  // folder carries over from one case to the next.
  const Case cases[] = {
      {"the machine's first name",
       [](Surroundings& s) {
         // The comma operator only chains the Put calls into one statement.
         s.machine.Put(kFirstName), s.machine.Put(kSecondName), s.user.Put(kFirstName);
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path());
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings& s) { return s.machine.File(kFirstName); }},
      {"the machine's second name before the user's path",
       [](Surroundings& s) {
         // The machine's folder lacks the first name but has the second, while the user's has
         // both. The machine's second name is still chosen, so both machine names are tried before
         // the user's root is read.
         s.machine.Put(kSecondName), s.user.Put(kFirstName), s.user.Put(kSecondName);
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path());
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings& s) { return s.machine.File(kSecondName); }},
      {"the user's path when the machine's has none",
       [](Surroundings& s) {
         s.user.Put(kFirstName), s.user.Put(kSecondName);
         // The machine's path names a real folder that holds no library, so the search must go on
         // to the user's root.
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path());
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings& s) { return s.user.File(kFirstName); }},
      {"the user's second name",
       [](Surroundings& s) {
         s.user.Put(kSecondName);
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings& s) { return s.user.File(kSecondName); }},
      {"a path that ends in a backslash",
       [](Surroundings& s) {
         s.machine.Put(kFirstName);
         // With the trailing backslash the plug-in asks for a path with a doubled separator.
         // LoadedLibrary collapses it before the comparison.
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path() + "\\");
       },
       [](const Surroundings& s) { return s.machine.File(kFirstName); }},
      {"an expandable path",
       [](Surroundings& s) {
         s.machine.Put(kSecondName);
         SetEnvironmentVariableA("KESTRUM_TEST_AVER_FOLDER", s.machine.Path().c_str());
         s.SetAppPath(HKEY_LOCAL_MACHINE, "%KESTRUM_TEST_AVER_FOLDER%", REG_EXPAND_SZ);
       },
       [](const Surroundings& s) { return s.machine.File(kSecondName); }},
      // Libraries of both names in the current folder, and in the folders
      // below it that a relative path names: without a full application
      // path none is loaded.
      {"no application path: no bare name from the current folder",
       [](Surroundings& s) { s.current.Put(kFirstName), s.current.Put(kSecondName); },
       [](const Surroundings&) { return std::string(); }},
      {"no application path: not the second bare name either", [](Surroundings& s) { s.current.Put(kSecondName); },
       [](const Surroundings&) { return std::string(); }},
      {"a path of another type counts as none",
       [](Surroundings& s) {
         s.machine.Put(kFirstName), s.current.Put(kSecondName);
         // With a REG_MULTI_SZ value the machine's library must not load, and neither must the
         // second name placed in the current folder.
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path(), REG_MULTI_SZ);
       },
       [](const Surroundings&) { return std::string(); }},
      {"application paths relative to the current folder",
       [](Surroundings& s) {
         s.current.Put(kFirstName), s.current.Put(kSecondName);
         // These two copies sit where the relative paths "AVerTV" and "User" would lead if they
         // were resolved against the current folder.
         s.current.Put("AVerTV\\AverTV2K.dll"), s.current.Put("User\\Avertv32.dll");
         s.SetAppPath(HKEY_LOCAL_MACHINE, "AVerTV");
         s.SetAppPath(HKEY_CURRENT_USER, "User");
       },
       [](const Surroundings&) { return std::string(); }},
      {"an empty machine path, the user's in full",
       [](Surroundings& s) {
         s.current.Put(kFirstName), s.user.Put(kSecondName);
         // The empty machine path must not turn into a bare-name load of the current folder's
         // first name. The search passes on to the user's full path and its second name.
         s.SetAppPath(HKEY_LOCAL_MACHINE, "");
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings& s) { return s.user.File(kSecondName); }},
      {"nothing loads anywhere",
       [](Surroundings& s) {
         // Both roots name real but empty folders, so every one of the four attempts fails.
         s.SetAppPath(HKEY_LOCAL_MACHINE, s.machine.Path());
         s.SetAppPath(HKEY_CURRENT_USER, s.user.Path());
       },
       [](const Surroundings&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings surroundings;
    c.arrange(surroundings);
    // The process's current folder becomes the case's own folder while the plug-in loads, so any
    // bare or relative name would resolve there. Changed() confirms that the switch took place.
    const CurrentFolder in(surroundings.current.Path());
    ASSERT_TRUE(in.Changed());
    {
      LoadedPlugin plugin(PluginPath());
      EXPECT_EQ(plugin.InitCatchDu(), !c.loaded(surroundings).empty());
    }
    EXPECT_EQ(surroundings.LoadedLibrary(), Lower(c.loaded(surroundings)));
    SetEnvironmentVariableA("KESTRUM_TEST_AVER_FOLDER", nullptr);
  }
}

TEST(Studio203Link, EachFailedStartUpLeavesItNotReady) {
  struct Case {
    const char* build;
    int32_t hwInitResult;
    bool initCalled;
    PluginStatus status;
  };
  const PluginStatus incomplete{kDriverFailed, "the AVerTV library is incomplete"};
  const Case cases[] = {
      {"avertv_without_AVER_GetRemoteData.dll", 1, false, incomplete},
      {"avertv_without_AVER_GetRemoteFlag.dll", 1, false, incomplete},
      {"avertv_without_AVER_SetRemoteFlag.dll", 1, false, incomplete},
      {"avertv_without_AVER_HWInit.dll", 1, false, incomplete},
      {"avertv_without_AVER_Free.dll", 1, false, incomplete},
      {"AverTV2K.dll", 0, true, {kDriverNoReceiver, "no AverTV Studio 203 card"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    Surroundings surroundings;
    // Each build is copied under the first name, so the plug-in finds it on its first try and the
    // missing export alone decides the outcome.
    surroundings.machine.Put(kFirstName, c.build);
    surroundings.SetAppPath(HKEY_LOCAL_MACHINE, surroundings.machine.Path());
    surroundings.script.SetHwInitResult(c.hwInitResult);
    {
      LoadedPlugin plugin(PluginPath());
      EXPECT_FALSE(plugin.InitCatchDu());
      EXPECT_FALSE(plugin.InitCatchDu());
      EXPECT_EQ(plugin.DriverName(), "AverTV Studio 203");
      EXPECT_EQ(plugin.ButtonsCount(), 36);
      EXPECT_EQ(plugin.ButtonOrder(30), 35);
      EXPECT_EQ(plugin.DriverStatus(), c.status);
    }
    const std::vector<std::string> calls = surroundings.script.Calls();
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_HWInit"), c.initCalled ? 1u : 0u);
    // The prefix matches both AVER_GetRemoteData and AVER_GetRemoteFlag, so no poll of any kind
    // follows a failed start.
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_GetRemote"), 0u);
    // AVER_Free is resolved last, so only a refusing AVER_HWInit leaves it
    // to be called at unload.
    EXPECT_EQ(CountCallsStartingWith(calls, "AVER_Free"), c.initCalled ? 1u : 0u);
    // The last logged event is the library's unload, so no vendor call comes after it.
    EXPECT_EQ(calls.empty() ? "" : calls.back(), "unload");
  }
}

TEST(Studio203Link, EveryPollSetsBit0OfTheRemoteFlagsAndPostsTheButton) {
  Surroundings surroundings;
  surroundings.MakeReady();
  DuMessageCollector collector;
  LoadedPlugin plugin(PluginPath());
  EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverReady, ""}));

  struct Case {
    uint32_t raw;
    int32_t flags;
    std::optional<int32_t> code;
  };
  // The flags column is what AVER_GetRemoteFlag returns. The plug-in writes back flags | 1: 4
  // becomes 5, 6 becomes 7, and 1 stays 1 but is still written. 0x00 and 0xC1 post nothing, and
  // 0x3A is posted each of the three times it appears.
  const Case cases[] = {
      {0x00, 4, std::nullopt}, {0x02, 4, 0},  {0x3A, 1, 28}, {0xC3, 0, 35}, {0x102, 6, 4},
      {0xC1, 1, std::nullopt}, {0x3A, 5, 28}, {0x3A, 5, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    surroundings.script.QueueRawWords({c.raw});
    surroundings.script.SetRemoteFlag(c.flags);
    // Clearing the log here leaves only this poll's calls, plus the load and AVER_HWInit lines of
    // the very first poll.
    surroundings.script.ClearCalls();
    EXPECT_TRUE(plugin.InitCatchDu());
    const std::vector<int32_t> expected = c.code ? std::vector<int32_t>{*c.code} : std::vector<int32_t>{};
    EXPECT_EQ(collector.Take(), expected);
    // The first poll also starts the receiver.
    std::vector<std::string> calls = surroundings.script.Calls();
    // The load and AVER_HWInit lines appear only in the first iteration, so they are removed and
    // every iteration compares against the same three poll calls.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& l) { return l.rfind("load ", 0) == 0 || l == "AVER_HWInit"; }),
                calls.end());
    // "0x%X" gives uppercase hex such as "0x3A". The longest value, "0xFFFFFFFF", needs 11 bytes
    // including the terminator, which fits in 16.
    char raw[16];
    std::snprintf(raw, sizeof raw, "0x%X", c.raw);
    // The order checked is: read the data, read the flags with reserved 0, then write flags | 1
    // with reserved 0.
    const std::vector<std::string> poll = {
        std::string("AVER_GetRemoteData ") + raw,
        "AVER_GetRemoteFlag 0 -> " + std::to_string(c.flags),
        "AVER_SetRemoteFlag " + std::to_string(c.flags | 1) + " 0",
    };
    EXPECT_EQ(calls, poll);
  }
}
}  // namespace

namespace {
// Runs the probe program on the plug-in; its exit code, or -1 when it did
// not end in time.
int RunExitProbe() {
  // Both the program and the plug-in path are quoted, so folders with spaces stay single
  // arguments. CreateProcessA may write into this buffer, so the string is not const.
  std::string command = "\"" + TestPluginDir() + "\\studio203link_exit_probe.exe\" \"" + PluginPath() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // -2 marks a probe that could not start at all, apart from the probe's own codes 0, 1 and 2
    // and the -1 for a timeout.
    return -2;
  }
  CloseHandle(process.hThread);
  // This value is returned unchanged when the wait fails, which gives the -1 for a timeout.
  DWORD exitCode = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exitCode);
  } else {
    // A probe that hangs is ended after 30 seconds. exitCode is never read in that branch, so the
    // result stays -1 and not 99.
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}

// The probe ends its process with the plug-in still loaded. The single poll starts the receiver
// (one AVER_HWInit) and reads once, and no AVER_Free is logged, so ShutDown never ran.
TEST(Studio203Link, AProcessEndingWithTheReceiverReadySkipsTheShutdown) {
  Surroundings surroundings;
  surroundings.MakeReady();
  EXPECT_EQ(RunExitProbe(), 0) << "ready, and the process ended cleanly";
  const std::vector<std::string> calls = surroundings.script.Calls();
  EXPECT_EQ(CountCallsStartingWith(calls, "AVER_HWInit"), 1u);
  EXPECT_EQ(CountCallsStartingWith(calls, "AVER_GetRemoteData"), 1u);
  EXPECT_EQ(CountCallsStartingWith(calls, "AVER_Free"), 0u);
}
}  // namespace
