#pragma once
// How a menu entry's program path becomes a process start on Windows: the
// command line the program sees, the folder it starts in, and, for a 32-bit
// Kestrum on 64-bit Windows, the path that reaches the real system folder;
// and which entries name a Store app instead of a program file.
#include <cstddef>
#include <string>

struct LaunchCommand {
  std::wstring Application;  // what the system opens
  std::wstring CommandLine;  // what the program sees as its command line
  std::wstring StartFolder;  // empty: Kestrum's current folder
};

// The path as one argument, quoted so that spaces ("C:\Program Files\...")
// stay inside it. Backslashes before a quote are doubled, as the C runtime
// and CommandLineToArgvW read them back.
std::wstring QuotedCommandLine(const std::wstring& path);

// The folder part of the path, as a shortcut's "start in": "C:\" for a file
// in a drive's root (plain "C:" would mean that drive's current folder),
// empty for a bare file name.
std::wstring StartFolderOf(const std::wstring& path);

// A 32-bit process on 64-bit Windows that opens <systemFolder>\... is sent to
// SysWOW64, where 64-bit-only tools are missing. <windowsFolder>\Sysnative\...
// names the real system folder for such a process only, so call this only
// under that redirection. Other paths come back unchanged; folder names
// compare without regard to case or to / versus \.
std::wstring NativeSystemPath(const std::wstring& path, const std::wstring& systemFolder,
                              const std::wstring& windowsFolder);

// All three for one stored path. redirected: the caller runs as a 32-bit
// process on 64-bit Windows. The program sees the path as stored, and starts
// in the folder as stored (for a 64-bit program there is no Sysnative).
LaunchCommand MakeLaunchCommand(const std::wstring& path, bool redirected, const std::wstring& systemFolder,
                                const std::wstring& windowsFolder);

// A Store app's entry names it as the shell's Applications folder does:
// "shell:AppsFolder\<AppUserModelID>", the prefix in any case. Such an entry
// is started by activating the app, not by opening a file.
inline constexpr wchar_t kStoreAppPrefix[] = L"shell:AppsFolder\\";
// Longer than any packaged app's id (a package family name of at most 64
// characters, "!", an application id of at most 64), shorter than a text
// that could only be a mistake.
inline constexpr size_t kMaxAppUserModelIdLength = 256;

enum class StoreAppPath {
  NotStoreApp,  // an ordinary program path
  StoreApp,     // the prefix and a usable id
  Malformed,    // the prefix, but no usable id behind it: nothing to start
};
struct StoreAppTarget {
  StoreAppPath Kind = StoreAppPath::NotStoreApp;
  std::wstring AppUserModelId;  // for StoreApp only
};
StoreAppTarget StoreAppTargetOf(const std::wstring& path);
// An id the activation can be asked for: 1 to kMaxAppUserModelIdLength
// characters, no control character, no blank at either end.
bool IsUsableAppUserModelId(const std::wstring& id);
// A packaged app's id: usable, and "<package family name>!<application id>"
// with both parts present. Other items of the Applications folder (desktop
// programs, shortcuts) cannot be activated.
bool IsPackagedAppUserModelId(const std::wstring& id);
// The entry path for an app's id.
std::wstring StoreAppEntryPath(const std::wstring& id);
