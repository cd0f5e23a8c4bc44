// The plug-in host against real DLLs: the scan, activation and polling.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cstdio>

#include "host/app/dll_search.h"
#include "host/remote/plugin_host.h"
#include "testsupport/build_paths.h"
#include "testsupport/temp_dir.h"
#include "win32/resolve_export.h"

namespace fs = std::filesystem;

namespace {

// Each instance owns a temporary folder that serves as the plug-in folder; Log reads back the file
// named after the DLL plus .log that the test plug-in writes beside itself.
class DriverFolder {
 public:
  // Copies the named test plug-ins in, in this order.
  void Add(const std::string& plugin, const std::string& as = "") {
    // The copy uses the default options, so adding a name that already exists throws; pass as to
    // place a second copy.
    fs::copy_file(TestPluginDir() + "\\" + plugin + ".dll", dir_.Path() / (as.empty() ? plugin + ".dll" : as));
  }
  void AddText(const std::string& name, const std::string& text) { dir_.WriteFile(name, text); }
  std::string Folder() const { return dir_.WithSeparator(); }
  // The lines the plug-in logged about itself.
  std::vector<std::string> Log(const std::string& dll) const {
    std::istringstream text(dir_.ReadFile(dll + ".log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  void Remove(const std::string& name) { fs::remove(dir_.Path() / name); }

 private:
  TempDir dir_;
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST(PluginHost, KeepsOnlyLibrariesWithAllFiveExports) {
  DriverFolder drivers;
  drivers.AddText("not_a_library.dll", "this is text, not a library");
  drivers.Add("plugin_four_exports");
  drivers.Add("plugin_alpha");
  drivers.AddText("readme.txt", "not a candidate");

  // Only alpha's library has all five exports, so the scan keeps a single receiver.
  PluginHost host(drivers.Folder());
  EXPECT_EQ(host.ReceiverNames(), std::vector<std::string>{"Alpha"});
  ASSERT_TRUE(host.ActivatePlugin(0));
  // Activation asks the kept plug-in for its count, so a count line in alpha's log proves index 0
  // is alpha's file and not the four-export one.
  EXPECT_EQ(Count(drivers.Log("plugin_alpha.dll"), "count"), 1) << "the one kept is alpha's file";
}

TEST(PluginHost, EveryCandidateIsLoadedAndUnloadedOnceDuringTheScan) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  drivers.Add("plugin_zero");
  {
    // The host is ended inside this block so its log lines are complete when read below.
    PluginHost host(drivers.Folder());
    EXPECT_EQ(host.ReceiverNames().size(), 2u);
  }
  for (const char* dll : {"plugin_alpha.dll", "plugin_zero.dll"}) {
    const auto log = drivers.Log(dll);
    EXPECT_EQ(Count(log, "load"), 1) << dll;
    EXPECT_EQ(Count(log, "unload"), 1) << dll;
    EXPECT_EQ(Count(log, "count"), 0) << dll << ": no table is read during the scan";
  }
}

TEST(PluginHost, TwoPluginsMayReportOneDriverName) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  drivers.Add("plugin_alpha_twin");
  PluginHost host(drivers.Folder());
  EXPECT_EQ(host.ReceiverNames(), (std::vector<std::string>{"Alpha", "Alpha"}));
}

TEST(PluginHost, ActivationCachesNamesAndCodesByIndex) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivatePlugin(0));
  EXPECT_EQ(host.ButtonCount(), 40);
  // CachedCodes is indexed by button place, so its size equals the count and entry 3 holds the
  // code the plug-in reports for place 3.
  ASSERT_EQ(host.CachedCodes().size(), 40u);
  EXPECT_EQ(host.CachedCodes()[3], 7);  // the plug-in swaps buttons 3 and 7
  EXPECT_EQ(host.CachedCodes()[7], 3);
  EXPECT_EQ(host.CachedCodes()[39], 39);
  EXPECT_EQ(CountedNameText(host.ButtonName(3)), "Button 3");
  // ButtonName answers an empty counted name for any index outside 0 to 39, INT32_MIN included.
  for (int32_t outside : {-1, 40, INT32_MIN}) EXPECT_EQ(CountedNameText(host.ButtonName(outside)), "");
  EXPECT_TRUE(host.PollPlugin());
  const auto log = drivers.Log("plugin_alpha.dll");
  EXPECT_EQ(Count(log, "count"), 1);
  // One count and one poll: the tables are read once at activation, while each poll goes to the
  // plug-in itself.
  EXPECT_EQ(Count(log, "poll"), 1);
}

TEST(PluginHost, ZeroButtonsActivateWithEmptyTables) {
  DriverFolder drivers;
  drivers.Add("plugin_zero");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivatePlugin(0));
  EXPECT_EQ(host.ButtonCount(), 0);
  // A count of zero is a valid activation with empty tables, not a failure.
  EXPECT_TRUE(host.CachedCodes().empty());
}

TEST(PluginHost, PollAnswersWhatThePluginAnswers) {
  DriverFolder drivers;
  drivers.Add("plugin_quiet");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivatePlugin(0));
  EXPECT_FALSE(host.PollPlugin());
}

TEST(PluginHost, APluginGoneBeforeActivationLeavesNoLibraryAndEmptyTables) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  drivers.Add("plugin_zero");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivatePlugin(0));
  ASSERT_EQ(host.ButtonCount(), 40);
  ASSERT_TRUE(host.ActivatePlugin(1));  // alpha is no longer held, so its file can go
  drivers.Remove("plugin_alpha.dll");

  // Activating alpha again cannot load the removed file; it answers false and leaves no library
  // and empty tables, so polling answers false too.
  EXPECT_FALSE(host.ActivatePlugin(0));
  EXPECT_FALSE(host.HoldsLibrary());
  EXPECT_EQ(host.ButtonCount(), 0);
  EXPECT_TRUE(host.CachedCodes().empty());
  EXPECT_FALSE(host.PollPlugin());
}

// Refused like a plug-in whose file is gone: activation answers false, no
// library is held, the tables are empty. The plug-in was asked its count
// and nothing more, then shut down and unloaded; a count of INT32_MAX names
// would have been 512 GiB.
TEST(PluginHost, AButtonCountBeyondTheContractsBoundIsRefusedAtActivation) {
  // Each fixture plug-in reports the given count: the bound itself is accepted, while one more and
  // INT32_MAX are refused.
  struct Case {
    const char* plugin;
    int32_t count;
    bool accepted;
  };
  const Case cases[] = {
      {"plugin_most_buttons", kMaxButtonCount, true},
      {"plugin_one_button_too_many", kMaxButtonCount + 1, false},
      {"plugin_huge_count", INT32_MAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    DriverFolder drivers;
    drivers.Add(c.plugin);
    PluginHost host(drivers.Folder());
    ASSERT_EQ(host.ReceiverNames().size(), 1u) << "the scan keeps it";
    // One flag predicts the activation result, whether the library is held, and the sizes of both
    // tables.
    EXPECT_EQ(host.ActivatePlugin(0), c.accepted);
    EXPECT_EQ(host.HoldsLibrary(), c.accepted);
    EXPECT_EQ(host.ButtonCount(), c.accepted ? c.count : 0);
    EXPECT_EQ(host.CachedCodes().size(), c.accepted ? static_cast<size_t>(c.count) : 0u);
    if (c.accepted) {
      EXPECT_EQ(host.CachedCodes()[0], 0);
    }
    // For the last place: Button N when accepted; when refused, even INT32_MAX minus one falls
    // outside the empty table and gives an empty name.
    EXPECT_EQ(CountedNameText(host.ButtonName(c.count - 1)), c.accepted ? "Button " + std::to_string(c.count - 1) : "");
    EXPECT_EQ(host.PollPlugin(), c.accepted);
    // Both logs open with the scan's load, shutdown and unload; an accepted plug-in is then
    // counted and polled, while a refused one is shut down and unloaded right after its count,
    // before any name or code is asked for.
    const std::vector<std::string> polled{"load", "shutdown", "unload", "load", "count", "poll"};
    const std::vector<std::string> refused{"load", "shutdown", "unload", "load", "count", "shutdown", "unload"};
    EXPECT_EQ(drivers.Log(std::string(c.plugin) + ".dll"), c.accepted ? polled : refused);
  }
}

TEST(PluginHost, AnEmptyOrMissingFolderListsNothing) {
  DriverFolder drivers;
  PluginHost empty(drivers.Folder());
  EXPECT_TRUE(empty.ReceiverNames().empty());
  EXPECT_FALSE(empty.ActivatePlugin(0));
  EXPECT_FALSE(empty.PollPlugin());
  PluginHost missing(drivers.Folder() + "no such folder\\");
  // A missing folder behaves like an empty one: no names, and index 0 cannot be activated.
  EXPECT_TRUE(missing.ReceiverNames().empty());
  EXPECT_FALSE(missing.ActivatePlugin(0));
}

TEST(PluginHost, TheOptionalShutdownIsCalledBeforeEveryUnloadAndIsNotNeeded) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");  // has ShutdownDriver
  drivers.Add("plugin_zero");   // has not
  {
    PluginHost host(drivers.Folder());
    EXPECT_EQ(host.ReceiverNames(), (std::vector<std::string>{"Alpha", "Zero"}));
    // Switching to Zero ends alpha's first activation; switching back loads alpha a third time,
    // and the host's destruction at the end of the block ends that one.
    ASSERT_TRUE(host.ActivatePlugin(0));
    ASSERT_TRUE(host.ActivatePlugin(1));
    EXPECT_TRUE(host.PollPlugin());
    ASSERT_TRUE(host.ActivatePlugin(0));
  }
  // Alpha: the scan's load, two activations; each ends with ShutdownDriver
  // and then the unload, and nothing is called in between.
  const auto alpha = drivers.Log("plugin_alpha.dll");
  EXPECT_EQ(Count(alpha, "shutdown"), 3);
  EXPECT_EQ(Count(alpha, "unload"), 3);
  // Every unload must directly follow a shutdown; the assertion keeps an unload on the first line
  // from reading before the start.
  for (size_t i = 0; i < alpha.size(); ++i) {
    if (alpha[i] == "unload") {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(alpha[i - 1], "shutdown") << "line " << i;
    }
  }
  const auto zero = drivers.Log("plugin_zero.dll");
  EXPECT_EQ(Count(zero, "shutdown"), 0);
  // Zero, without the export, is still unloaded twice: once after the scan and once when the
  // switch back to alpha ends it, with no shutdown logged.
  EXPECT_EQ(Count(zero, "unload"), 2);
  EXPECT_EQ(Count(zero, "poll"), 1);
}

namespace {
// HKLM\Software\AVerMedia TECHNOLOGIES, Inc. "Application Path" for the life
// of the object.
class AverApplicationPath {
 public:
  // If the key cannot be created, nothing is written and the test goes on without the value; the
  // size passed counts the terminating zero as well as the characters.
  explicit AverApplicationPath(const std::string& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExA(key, "Application Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>(folder.size() + 1));
      RegCloseKey(key);
    }
  }
  // Deletes the key itself, not only the value, when the object goes.
  ~AverApplicationPath() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
  AverApplicationPath(const AverApplicationPath&) = delete;
  AverApplicationPath& operator=(const AverApplicationPath&) = delete;

 private:
  static constexpr char kKey[] = "Software\\AVerMedia TECHNOLOGIES, Inc.";
};

// Shared with the worker thread; the test reads the flags only after the thread has ended, so they
// need no lock.
struct ScanAndSwitch {
  std::string folder;
  bool readyAtStart = false;
  bool readyAgain = false;
};

// Runs the scan, an activation, a switch away and a switch back on a thread of its own, so a hang
// in any unload is caught by the test thread's timeout.
DWORD WINAPI RunScanAndSwitch(void* argument) {
  auto* run = static_cast<ScanAndSwitch*>(argument);
  PluginHost host(run->folder);
  const auto& names = host.ReceiverNames();
  // find yields end when the name is missing, which makes studio equal to the size, and the check
  // below then returns 1; with exactly two names, other is the index that is not studio.
  const size_t studio = static_cast<size_t>(std::find(names.begin(), names.end(), "AverTV Studio 203") - names.begin());
  const size_t other = studio == 0 ? 1 : 0;
  if (studio >= names.size() || names.size() != 2) return 1;
  host.ActivatePlugin(studio);
  run->readyAtStart = host.PollPlugin();
  host.ActivatePlugin(other);
  host.ActivatePlugin(studio);
  run->readyAgain = host.PollPlugin();
  return 0;
}
}  // namespace

// Start-up scans every plug-in (load, unload), activates one, and a change of
// receiver unloads it again: with the vendor library's wait inside DllMain,
// each of these unloads would hang the host for good.
TEST(PluginHost, AVendorLibraryThatWaitsForItsThreadWhenFreedDoesNotHangTheHost) {
  RestrictDllSearch();  // as Kestrum does first thing
  TempDir vendor;
  // The library and its helper go into one folder, the one the registry value set below names.
  fs::copy_file(TestPluginDir() + "\\vendor_waits_for_thread.dll", vendor.Path() / "AverTV2K.dll");
  fs::copy_file(TestPluginDir() + "\\kestrum_vendor_helper.dll", vendor.Path() / "kestrum_vendor_helper.dll");
  AverApplicationPath applicationPath(vendor.Path().string());
  DriverFolder drivers;
  drivers.Add("plugin_zero");
  // Together with plugin_zero this gives exactly the two receivers the worker requires.
  fs::copy_file(StageDir() + "\\Drivers\\Studio203Link.dll", fs::path(drivers.Folder()) / "Studio203Link.dll");

  ScanAndSwitch run{drivers.Folder()};
  HANDLE thread = CreateThread(nullptr, 0, RunScanAndSwitch, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  if (WaitForSingleObject(thread, 30000) != WAIT_OBJECT_0) {
    // The thread holds the loader lock for good: not even an orderly exit
    // is possible now.
    std::fprintf(stderr, "FAILED: the host hung unloading a plug-in whose vendor library waits for its thread\n");
    std::fflush(stderr);
    // The message is flushed first because TerminateProcess runs no more code in this process, and
    // exit code 3 marks the run as failed.
    TerminateProcess(GetCurrentProcess(), 3);
  }
  DWORD result = 1;
  GetExitCodeThread(thread, &result);
  CloseHandle(thread);
  EXPECT_EQ(result, 0u) << "both plug-ins are listed";
  // Ready means the vendor library loaded with the helper beside it, which
  // the restricted search alone does not look for.
  EXPECT_TRUE(run.readyAtStart);
  EXPECT_TRUE(run.readyAgain);
}

namespace {
// Sets the status fixture's answer for this process while the object lives.
class StatusAnswer {
 public:
  // The variable is process-wide, so the fixture plug-in, loaded into this process, sees each new
  // answer; passing nullptr removes the variable entirely.
  explicit StatusAnswer(const char* answer) { SetEnvironmentVariableA("KESTRUM_TEST_DRIVER_STATUS", answer); }
  ~StatusAnswer() { SetEnvironmentVariableA("KESTRUM_TEST_DRIVER_STATUS", nullptr); }
  StatusAnswer(const StatusAnswer&) = delete;
  StatusAnswer& operator=(const StatusAnswer&) = delete;
};
}  // namespace

TEST(PluginHost, TheStatusIsWhatThePluginSaysOrReadyWithoutTheExport) {
  DriverFolder drivers;
  drivers.Add("plugin_status");
  drivers.Add("plugin_alpha");
  PluginHost host(drivers.Folder());
  const auto& names = host.ReceiverNames();
  ASSERT_EQ(names.size(), 2u);
  // The scan order is not assumed, so the status fixture is found by its name.
  const size_t withStatus = names[0] == "Status" ? 0 : 1;
  EXPECT_EQ(host.DriverStatus().State, ReceiverState::Failed) << "nothing active yet";

  ASSERT_TRUE(host.ActivatePlugin(withStatus));
  struct Case {
    const char* answer;
    ReceiverState state;
    std::string detail;
  };
  // Each answer is a state number, a bar and then the detail; 7 is outside the contract's states
  // and comes back as Failed with an empty detail.
  const Case cases[] = {
      {nullptr, ReceiverState::Ready, ""},
      {"1|127.0.0.1:8765, next try in 8 s", ReceiverState::Waiting, "127.0.0.1:8765, next try in 8 s"},
      {"2|no card", ReceiverState::NoReceiver, "no card"},
      {"3|library missing", ReceiverState::Failed, "library missing"},
      {"7|", ReceiverState::Failed, ""},
      // No terminating zero: the host reads its own buffer, and no further.
      {"1|overfill", ReceiverState::Waiting, std::string(256, 'x')},
  };
  for (const Case& c : cases) {
    StatusAnswer answer(c.answer != nullptr ? c.answer : "");
    // For the null case the variable is removed rather than left empty, so the plug-in has no
    // answer to give and the expected state is Ready.
    if (c.answer == nullptr) SetEnvironmentVariableA("KESTRUM_TEST_DRIVER_STATUS", nullptr);
    const ReceiverStatus status = host.DriverStatus();
    EXPECT_EQ(status.State, c.state) << (c.answer ? c.answer : "(none)");
    EXPECT_EQ(status.Detail, c.detail) << (c.answer ? c.answer : "(none)");
  }

  // Alpha has no status export, so the host answers Ready with no detail without asking, and the
  // failing answer set here goes unread.
  ASSERT_TRUE(host.ActivatePlugin(1 - withStatus));
  StatusAnswer failing("3|not asked");
  EXPECT_EQ(host.DriverStatus(), (ReceiverStatus{ReceiverState::Ready, ""})) << "a plug-in without the export";
}

// Every shipped plug-in, as the host finds it in the stage folder, with no
// receiver behind it: its DriverStatus answers a state of the contract and
// keeps to the buffer it is given, however small.
TEST(PluginHost, EveryShippedPluginsStatusKeepsWithinItsBuffer) {
  // Every .dll in the stage's Drivers folder is checked, plug-in or not.
  std::vector<fs::path> shipped;
  for (const auto& entry : fs::directory_iterator(StageDir() + "\\Drivers")) {
    if (entry.path().extension() == ".dll") shipped.push_back(entry.path());
  }
  ASSERT_FALSE(shipped.empty());
  size_t withStatus = 0;
  for (const fs::path& file : shipped) {
    SCOPED_TRACE(file.string());
    // LOAD_WITH_ALTERED_SEARCH_PATH resolves a library's own dependencies starting from its
    // folder, so the neighbours of a plug-in load as they would beside it.
    ModuleHandle module(LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    ASSERT_TRUE(module);
    const auto status = ResolveExport<DriverStatusFn>(module.get(), kDriverStatusExport);
    if (status == nullptr) continue;  // a vendor's library shipped beside the plug-ins
    ++withStatus;
    // Each size gets 64 guard bytes past it, and any change there means the plug-in wrote beyond
    // its buffer; at size 0 no terminator is checked, since nothing may be written.
    for (const int32_t size : {0, 1, 8, 256}) {
      constexpr char kGuard = '\x5A';
      std::string buffer(static_cast<size_t>(size) + 64, kGuard);
      const int32_t state = status(buffer.data(), size);
      EXPECT_GE(state, kDriverReady) << size;
      EXPECT_LE(state, kDriverFailed) << size;
      EXPECT_EQ(buffer.substr(static_cast<size_t>(size)), std::string(64, kGuard)) << "written past " << size;
      if (size > 0) {
        EXPECT_NE(buffer.find('\0'), std::string::npos) << "no terminating zero within " << size;
        // The first zero must lie inside the buffer, for example at index 7 or less for size 8.
        EXPECT_LT(buffer.find('\0'), static_cast<size_t>(size));
      }
      if (size == 256) {
        EXPECT_GT(buffer.find('\0'), 0u) << "a plug-in with no receiver says why";
      }
    }
    // Shut down before the module is let go, as the host does before each unload.
    if (const auto shutdown = ResolveExport<ShutdownDriverFn>(module.get(), kShutdownDriverExport)) shutdown();
  }
  EXPECT_GE(withStatus, 5u) << "LircLink, HidRemote and the three tuner plug-ins";
}
