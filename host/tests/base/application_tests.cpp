// The message loop's hooks: the newest sees a message first, a handled
// message goes no further, and a hook lives exactly as long as its token,
// whatever order the tokens go in.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/base/application.h"

namespace {

constexpr UINT kProbe = WM_APP + 41;

// Posts one message to this thread and runs it through the loop.
void RunOneMessage(WPARAM tag = 0) {
  PostThreadMessageW(GetCurrentThreadId(), kProbe, tag, 0);
  Application::Instance().HandleWaitingMessages();
}

struct Recorder {
  std::vector<std::string> calls;
  Application::MessageHook Hook(const std::string& name, bool handles = false) {
    return [this, name, handles](MSG& msg, bool& handled) {
      if (msg.message != kProbe) return;
      calls.push_back(name);
      if (handles) handled = true;
    };
  }
};

TEST(MessageHooks, TheNewestSeesAMessageFirstAndAHandledOneGoesNoFurther) {
  Recorder recorder;
  const MessageHookToken older = Application::Instance().AddMessageHook(recorder.Hook("older"));
  const MessageHookToken newer = Application::Instance().AddMessageHook(recorder.Hook("newer"));
  RunOneMessage();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"newer", "older"}));

  recorder.calls.clear();
  const MessageHookToken keeper = Application::Instance().AddMessageHook(recorder.Hook("keeper", true));
  RunOneMessage();
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"keeper"});
}

TEST(MessageHooks, AHookGoesWithItsTokenInAnyOrder) {
  for (const bool olderGoesFirst : {true, false}) {
    Recorder recorder;
    auto older = std::make_unique<MessageHookToken>(Application::Instance().AddMessageHook(recorder.Hook("older")));
    auto newer = std::make_unique<MessageHookToken>(Application::Instance().AddMessageHook(recorder.Hook("newer")));
    (olderGoesFirst ? older : newer).reset();
    RunOneMessage();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{olderGoesFirst ? "newer" : "older"}) << olderGoesFirst;
    (olderGoesFirst ? newer : older).reset();
    recorder.calls.clear();
    RunOneMessage();
    EXPECT_TRUE(recorder.calls.empty()) << olderGoesFirst;
  }
}

TEST(MessageHooks, AMovedTokenKeepsTheHookAndAHookMayEndItselfWhileItRuns) {
  Recorder recorder;
  MessageHookToken moved;
  {
    MessageHookToken first = Application::Instance().AddMessageHook(recorder.Hook("kept"));
    moved = std::move(first);
  }
  RunOneMessage();
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"kept"});

  // A part that ends while it handles a message takes its hook with it; the
  // message still reaches the older hooks.
  recorder.calls.clear();
  MessageHookToken selfEnding;
  selfEnding = Application::Instance().AddMessageHook([&](MSG& msg, bool&) {
    if (msg.message != kProbe) return;
    recorder.calls.push_back("ending");
    selfEnding.Reset();
  });
  RunOneMessage();
  RunOneMessage();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ending", "kept", "kept"}));
}

}  // namespace
