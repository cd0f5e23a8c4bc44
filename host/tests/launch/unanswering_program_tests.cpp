// A program that stops taking its messages, as the way back sees it under
// the system's own judgement: the key logger, which stops when told to.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/text.h"
#include "host/launch/unanswering_program.h"
#include "host/tests/support/kestrum_process.h"
#include "testsupport/build_paths.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr unsigned kWait = 15000;

}  // namespace

TEST(UnansweringProgram, SeenAsItStopsAnsweringWithinTheWaitGivenAndEnded) {
  TempDir dir;
  const std::filesystem::path logger = dir.Path() / "logger.exe";
  std::filesystem::copy_file(TestPluginDir() + "\\key_logger.exe", logger);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring command = L"\"" + logger.wstring() + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  const KernelHandle process(info.hProcess);
  const KernelHandle thread(info.hThread);
  struct EndAtLast {
    HANDLE process;
    ~EndAtLast() {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, kWait);
    }
  } endAtLast{process.get()};
  HWND window = nullptr;
  ASSERT_TRUE(
      WaitUntil([&] { return (window = FindWindowA("KestrumTestKeyLogger", "Key logger")) != nullptr; }, kWait));

  EXPECT_FALSE(ProgramBehindWindow(nullptr));
  std::optional<ProgramOfWindow> program = ProgramBehindWindow(window);
  ASSERT_TRUE(program);
  EXPECT_EQ(program->ProcessId, info.dwProcessId);
  EXPECT_EQ(program->Title, L"Key logger");
  EXPECT_TRUE(EqualsIgnoreCase(std::filesystem::path(program->ProgramFile).filename().string(), "logger.exe"))
      << program->ProgramFile;
  EXPECT_FALSE(StoppedAnswering(*program, 1000)) << "a program that takes its messages";

  ASSERT_TRUE(PostMessageA(window, WM_APP + 2, 0, 0));
  ASSERT_TRUE(
      WaitUntil([&] { return dir.ReadFile("logger.exe.log").find("not answering") != std::string::npos; }, kWait));
  // WM_NULL finds it out within the wait, and takes no longer; the system
  // alone deems it hung once it has taken no message for 5 seconds.
  const ULONGLONG before = GetTickCount64();
  EXPECT_TRUE(StoppedAnswering(*program, 300));
  EXPECT_LT(GetTickCount64() - before, 3000u) << "the wait was not bounded";
  EXPECT_TRUE(WaitUntil([&] { return StoppedAnswering(*program, 0); }, kWait)) << "never deemed hung";

  EXPECT_TRUE(EndProgram(*program, kWait));
  EXPECT_EQ(WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(StoppedAnswering(*program, 300)) << "a program that has gone is no longer offered";
  EXPECT_TRUE(EndProgram(*program, 0)) << "ending one that has gone asks nothing more";
}
