/*
 * Tests how a stored program path becomes what the launcher starts. QuotedCommandLine,
 * StartFolderOf and NativeSystemPath each derive one part, and MakeLaunchCommand puts them
 * together. StoreAppTargetOf sorts a path into a Store app entry, a malformed entry or a program
 * path and extracts the app id; StoreAppEntryPath builds the entry from an id, and
 * IsPackagedAppUserModelId decides whether an id names a packaged app.
 */
#include <gtest/gtest.h>

#include "host/launch/launch_command.h"

namespace {

struct Case {
  std::wstring Given;
  std::wstring Expected;
};

// Narrows each wide character to char, used only to label failures.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(LaunchCommand, TheCommandLineIsThePathQuotedSoThatItStaysOneArgument) {
  const Case cases[] = {
      {L"C:\\Program Files\\Player\\player.exe", L"\"C:\\Program Files\\Player\\player.exe\""},
      {L"C:\\x.exe", L"\"C:\\x.exe\""},
      {L"", L"\"\""},
      // A trailing backslash would escape the closing quote.
      {L"C:\\odd\\", L"\"C:\\odd\\\\\""},
      // Not a Windows file name, but stored text: it must not end the argument.
      {L"C:\\a\"b.exe", L"\"C:\\a\\\"b.exe\""},
      {L"C:\\a\\\"b", L"\"C:\\a\\\\\\\"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedCommandLine(c.Given), c.Expected) << Narrow(c.Given);
}

TEST(LaunchCommand, TheProgramStartsInItsOwnFolderAsAShortcutWouldStartIt) {
  const Case cases[] = {
      {L"C:\\Program Files\\Player\\player.exe", L"C:\\Program Files\\Player"},
      {L"C:\\player.exe", L"C:\\"},
      {L"C:/Games/game.exe", L"C:/Games"},
      {L"C:\\Games\\\\game.exe", L"C:\\Games"},
      {L"\\\\server\\share\\tool.exe", L"\\\\server\\share"},
      {L"\\tool.exe", L"\\"},
      {L"apps\\logger.exe", L"apps"},
      {L"player.exe", L""},
      {L"D:player.exe", L"D:"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(StartFolderOf(c.Given), c.Expected) << Narrow(c.Given);
}

// NativeSystemPath matches the system folder ignoring case and separator kind, but only when a
// separator and more text follow it. It then replaces that prefix with the given Windows folder
// plus \Sysnative and keeps the rest as written, so c:/windows/SYSTEM32/sub/tool.exe becomes
// C:\WINDOWS\Sysnative/sub/tool.exe.
TEST(LaunchCommand, SystemFolderPathsReachTheRealSystemFolderThroughSysnative) {
  const std::wstring system = L"C:\\WINDOWS\\system32";
  const std::wstring windows = L"C:\\WINDOWS";
  const Case cases[] = {
      {L"C:\\Windows\\System32\\tool.exe", L"C:\\WINDOWS\\Sysnative\\tool.exe"},
      {L"c:/windows/SYSTEM32/sub/tool.exe", L"C:\\WINDOWS\\Sysnative/sub/tool.exe"},
      // Only what lies inside the folder itself.
      {L"C:\\Windows\\System32", L"C:\\Windows\\System32"},
      {L"C:\\Windows\\System32x\\tool.exe", L"C:\\Windows\\System32x\\tool.exe"},
      {L"C:\\Windows\\SysWOW64\\tool.exe", L"C:\\Windows\\SysWOW64\\tool.exe"},
      {L"D:\\Windows\\System32\\tool.exe", L"D:\\Windows\\System32\\tool.exe"},
      {L"C:\\Program Files\\Player\\player.exe", L"C:\\Program Files\\Player\\player.exe"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(NativeSystemPath(c.Given, system, windows), c.Expected) << Narrow(c.Given);
  // Folders as the system may give them, with a trailing separator.
  EXPECT_EQ(NativeSystemPath(L"C:\\Windows\\System32\\tool.exe", L"C:\\Windows\\System32\\", L"C:\\Windows\\"),
            L"C:\\Windows\\Sysnative\\tool.exe");
}

TEST(LaunchCommand, OnlyTheOpenedFileIsMappedTheProgramSeesThePathAsStored) {
  const std::wstring path = L"C:\\Windows\\System32\\tool.exe";
  // With the flag true only Application is mapped; the command line and start folder come from the
  // stored path either way.
  const LaunchCommand redirected = MakeLaunchCommand(path, true, L"C:\\Windows\\system32", L"C:\\Windows");
  EXPECT_EQ(redirected.Application, L"C:\\Windows\\Sysnative\\tool.exe");
  EXPECT_EQ(redirected.CommandLine, L"\"C:\\Windows\\System32\\tool.exe\"");
  // A 64-bit program has no Sysnative folder to start in.
  EXPECT_EQ(redirected.StartFolder, L"C:\\Windows\\System32");

  const LaunchCommand native = MakeLaunchCommand(path, false, L"C:\\Windows\\system32", L"C:\\Windows");
  EXPECT_EQ(native.Application, path);
  EXPECT_EQ(native.CommandLine, redirected.CommandLine);
  EXPECT_EQ(native.StartFolder, redirected.StartFolder);
}

TEST(LaunchCommand, AStoreAppEntryIsTheAppsFolderPrefixAndAnIdTheActivationCanBeAskedFor) {
  // Besides length, an empty id, a space at either end or a control character (tab, CR, LF, NUL,
  // \x85) makes the entry Malformed, while an inner space is allowed. An id exactly
  // kMaxAppUserModelIdLength long passes, and one more character fails.
  const std::wstring longest(kMaxAppUserModelIdLength, L'a');
  const struct {
    std::wstring path;
    StoreAppPath kind;
    std::wstring id;
  } cases[] = {
      {L"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", StoreAppPath::StoreApp,
       L"Contoso.Player_8wekyb3d8bbwe!App"},
      // The shell reads the prefix in any case, as users type it.
      {L"SHELL:appsfolder\\Contoso.Player_8wekyb3d8bbwe!App", StoreAppPath::StoreApp,
       L"Contoso.Player_8wekyb3d8bbwe!App"},
      // Not packaged, but an id all the same: the activation answers for it.
      {L"shell:AppsFolder\\Microsoft.Windows.Explorer", StoreAppPath::StoreApp, L"Microsoft.Windows.Explorer"},
      {L"shell:AppsFolder\\A!B C", StoreAppPath::StoreApp, L"A!B C"},
      {L"shell:AppsFolder\\" + longest, StoreAppPath::StoreApp, longest},
      {L"shell:AppsFolder\\", StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\" + longest + L"a", StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\ Contoso!App", StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\Contoso!App ", StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\Contoso!App\r\n", StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\Cont\toso!App", StoreAppPath::Malformed, L""},
      {std::wstring(L"shell:AppsFolder\\Contoso\0!App", 29), StoreAppPath::Malformed, L""},
      {L"shell:AppsFolder\\Contoso\x85!App", StoreAppPath::Malformed, L""},
      // Anything else is a program path.
      {L"shell:AppsFolder", StoreAppPath::NotStoreApp, L""},
      {L"shell:AppsFolder/Contoso!App", StoreAppPath::NotStoreApp, L""},
      {L"shell:Apps\\Contoso!App", StoreAppPath::NotStoreApp, L""},
      {L" shell:AppsFolder\\Contoso!App", StoreAppPath::NotStoreApp, L""},
      {L"C:\\shell:AppsFolder\\Contoso!App", StoreAppPath::NotStoreApp, L""},
      {L"C:\\Program Files\\Player\\player.exe", StoreAppPath::NotStoreApp, L""},
      {L"", StoreAppPath::NotStoreApp, L""},
  };
  for (const auto& c : cases) {
    const StoreAppTarget target = StoreAppTargetOf(c.path);
    EXPECT_EQ(target.Kind, c.kind) << Narrow(c.path);
    EXPECT_EQ(target.AppUserModelId, c.id) << Narrow(c.path);
    if (target.Kind == StoreAppPath::StoreApp) {
      // Rebuilding the entry from the id and parsing it again must give the same id, which also
      // holds for the upper-case prefix since StoreAppEntryPath writes shell:AppsFolder\.
      EXPECT_EQ(StoreAppTargetOf(StoreAppEntryPath(target.AppUserModelId)).AppUserModelId, c.id) << Narrow(c.path);
    }
  }
  EXPECT_EQ(StoreAppEntryPath(L"Contoso.Player_8wekyb3d8bbwe!App"),
            L"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App");
}

// A packaged id needs a '!' with text on both sides and no trailing newline. An id without '!' is
// not packaged even though StoreAppTargetOf accepts it.
TEST(LaunchCommand, OnlyAPackageFamilyNameWithAnApplicationIdIsAPackagedApp) {
  const struct {
    std::wstring id;
    bool packaged;
  } cases[] = {
      {L"Contoso.Player_8wekyb3d8bbwe!App", true},
      {L"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App", true},
      {L"a!b", true},
      {L"Microsoft.Windows.Explorer", false},
      {L"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe", false},
      {L"!App", false},
      {L"Contoso_8wekyb3d8bbwe!", false},
      {L"!", false},
      {L"", false},
      {L"Contoso!App\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPackagedAppUserModelId(c.id), c.packaged) << Narrow(c.id);
}
