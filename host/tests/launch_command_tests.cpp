/*
 * These tests cover how a stored program path becomes a launch: the quoted command line, the start
 * folder, and the System32 to Sysnative mapping. MakeLaunchCommand joins these three. With its
 * second argument true, only the opened file is redirected, while the command line and start
 * folder keep the stored path.
 */
#include <gtest/gtest.h>

#include "host/launch/launch_command.h"

namespace {

struct Case {
  std::wstring Given;
  std::wstring Expected;
};

// Each wide character is cut down to a char. This is used only to label failures, and the paths
// here are ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// Backslashes are doubled only where a quote follows them. For example, "C:\a\"b" has one
// backslash before the quote, which becomes two plus an escaped quote: three backslashes, then the
// quote.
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

// A drive root keeps its backslash ("C:\"), a doubled separator collapses, a bare name gives an
// empty folder, and "D:player.exe" keeps the drive-relative "D:".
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

// The prefix must equal the system folder, ignoring case and slash style, and be followed by a
// separator. The remainder is kept as written, forward slashes included. The new prefix is the
// given Windows folder plus "Sysnative".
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
  const LaunchCommand redirected = MakeLaunchCommand(path, true, L"C:\\Windows\\system32", L"C:\\Windows");
  EXPECT_EQ(redirected.Application, L"C:\\Windows\\Sysnative\\tool.exe");
  EXPECT_EQ(redirected.CommandLine, L"\"C:\\Windows\\System32\\tool.exe\"");
  // A 64-bit program has no Sysnative folder to start in.
  EXPECT_EQ(redirected.StartFolder, L"C:\\Windows\\System32");

  // With the second argument false, the application stays exactly as stored.
  const LaunchCommand native = MakeLaunchCommand(path, false, L"C:\\Windows\\system32", L"C:\\Windows");
  EXPECT_EQ(native.Application, path);
  EXPECT_EQ(native.CommandLine, redirected.CommandLine);
  EXPECT_EQ(native.StartFolder, redirected.StartFolder);
}
