// The plug-in host against real DLLs: the scan, activation and polling.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/plugin_host.h"
#include "testsupport/build_paths.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each instance owns its own temporary folder, so the plug-ins and the logs they write beside
// themselves never carry over between tests.
class DriverFolder {
 public:
  // Copies the named test plug-ins in, in this order.
  void Add(const std::string& plugin, const std::string& as = "") {
    // The copy uses the default options, so adding a file name that is already there throws
    // instead of overwriting; pass as to place a second copy.
    fs::copy_file(TestPluginDir() + "\\" + plugin + ".dll", dir_.Path() / (as.empty() ? plugin + ".dll" : as));
  }
  void AddText(const std::string& name, const std::string& text) { dir_.WriteFile(name, text); }
  std::string Folder() const { return dir_.WithSeparator(); }
  // The lines the plug-in logged about itself.
  std::vector<std::string> Log(const std::string& dll) const {
    std::istringstream text(dir_.ReadFile(dll + ".log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
      // Dropping a trailing CR lets lines written with CR LF compare equal to plain words such as
      // load.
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

// Of the four files only the library with all five exports survives: the text named .dll and the
// four-export library are rejected, and readme.txt is no candidate at all.
TEST(PluginHost, KeepsOnlyLibrariesWithAllFiveExports) {
  DriverFolder drivers;
  drivers.AddText("not_a_library.dll", "this is text, not a library");
  drivers.Add("plugin_four_exports");
  drivers.Add("plugin_alpha");
  drivers.AddText("readme.txt", "not a candidate");

  PluginHost host(drivers.Folder());
  EXPECT_EQ(host.Files, std::vector<std::string>{"plugin_alpha.dll"});
  EXPECT_EQ(host.DriverNames(), std::vector<std::string>{"Alpha"});
  // Files and DriverNames run in parallel, one name per kept file, so an index means the same
  // plug-in in both.
  EXPECT_EQ(host.Files.size(), host.DriverNames().size());
}

TEST(PluginHost, EveryCandidateIsLoadedAndUnloadedOnceDuringTheScan) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  drivers.Add("plugin_zero");
  {
    // The block ends the host before the logs are read, so every unload it makes has happened by
    // then.
    PluginHost host(drivers.Folder());
    EXPECT_EQ(host.DriverNames().size(), 2u);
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
  // Equal names are kept side by side, not merged, so each file keeps its own index.
  EXPECT_EQ(host.DriverNames(), (std::vector<std::string>{"Alpha", "Alpha"}));
}

TEST(PluginHost, ActivationCachesNamesAndCodesByIndex) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivateDriver(0));
  EXPECT_EQ(host.ButtonCount(), 40);
  EXPECT_EQ(host.ButtonCode(3), 7);  // the plug-in swaps buttons 3 and 7
  EXPECT_EQ(host.ButtonCode(7), 3);
  EXPECT_EQ(host.ButtonCode(39), 39);
  EXPECT_EQ(CountedNameText(host.ButtonName(3)), "Button 3");
  // Indexes outside 0 to count minus one, INT32_MIN included, answer -1 and an empty name rather
  // than reading the tables.
  for (int32_t outside : {-1, 40, INT32_MIN}) {
    EXPECT_EQ(host.ButtonCode(outside), -1);
    EXPECT_EQ(CountedNameText(host.ButtonName(outside)), "");
  }
  EXPECT_TRUE(host.PollDriver());
  const auto log = drivers.Log("plugin_alpha.dll");
  // One count call and one poll show the tables were filled once at activation and then served
  // from the cache.
  EXPECT_EQ(Count(log, "count"), 1);
  EXPECT_EQ(Count(log, "poll"), 1);
}

TEST(PluginHost, ZeroButtonsActivateWithEmptyTables) {
  DriverFolder drivers;
  drivers.Add("plugin_zero");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivateDriver(0));
  EXPECT_EQ(host.ButtonCount(), 0);
  EXPECT_TRUE(host.CachedCodes().empty());
  // With no buttons even index 0 lies outside the table and answers -1.
  EXPECT_EQ(host.ButtonCode(0), -1);
}

TEST(PluginHost, PollAnswersWhatThePluginAnswers) {
  DriverFolder drivers;
  drivers.Add("plugin_quiet");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivateDriver(0));
  EXPECT_FALSE(host.PollDriver());
}

TEST(PluginHost, APluginGoneBeforeActivationLeavesNoLibraryAndEmptyTables) {
  DriverFolder drivers;
  drivers.Add("plugin_alpha");
  drivers.Add("plugin_zero");
  PluginHost host(drivers.Folder());
  ASSERT_TRUE(host.ActivateDriver(0));
  ASSERT_EQ(host.ButtonCount(), 40);
  ASSERT_TRUE(host.ActivateDriver(1));  // alpha is no longer held, so its file can go
  drivers.Remove("plugin_alpha.dll");

  // Loading the removed file fails; the failed activation leaves no library held and empty tables,
  // so code lookups answer -1 and polling answers false.
  EXPECT_FALSE(host.ActivateDriver(0));
  EXPECT_FALSE(host.HoldsLibrary());
  EXPECT_EQ(host.ButtonCount(), 0);
  EXPECT_EQ(host.ButtonCode(3), -1);
  EXPECT_FALSE(host.PollDriver());
}

TEST(PluginHost, AnEmptyOrMissingFolderListsNothing) {
  DriverFolder drivers;
  PluginHost empty(drivers.Folder());
  EXPECT_TRUE(empty.DriverNames().empty());
  EXPECT_FALSE(empty.ActivateDriver(0));
  EXPECT_FALSE(empty.PollDriver());
  // The folder is a prefix ending in a backslash, so a missing subfolder is named the same way;
  // its scan finds no files.
  PluginHost missing(drivers.Folder() + "no such folder\\");
  EXPECT_TRUE(missing.Files.empty());
}
