/*
 * Tests how the plug-in's status answer and text buffer are read into a ReceiverStatus, and how
 * ReceiverWatch reports changes and one loss notice over timelines of observations. It also tests
 * the status line and the tray tip that carries it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/remote/receiver_status.h"
#include "plugin_api/kestrum_plugin.h"

namespace {

// The detail is read up to the first zero or up to the given size, whichever comes first. Answer
// codes outside the contract, such as 4 and -1, read as Failed.
TEST(ReceiverStatus, AnswersAreReadWithinTheBuffer) {
  struct Case {
    int32_t answer;
    std::string buffer;  // as the plug-in left it, zeros included
    ReceiverState state;
    std::string detail;
  };
  // std::string(pointer, length) keeps the embedded zeros and the bytes after them, so each case
  // checks that reading stops at the first zero.
  const Case cases[] = {
      {kDriverReady, std::string("connected\0junk", 14), ReceiverState::Ready, "connected"},
      {kDriverWaiting, std::string("8 s\0", 4), ReceiverState::Waiting, "8 s"},
      {kDriverNoReceiver, std::string("\0", 1), ReceiverState::NoReceiver, ""},
      {kDriverFailed, "no library", ReceiverState::Failed, "no library"},  // no zero: the whole buffer, no more
      {4, std::string("x\0", 2), ReceiverState::Failed, "x"},              // a state the contract lacks
      {-1, std::string("\0", 1), ReceiverState::Failed, ""},
      {kDriverReady, "", ReceiverState::Ready, ""},
  };
  for (const Case& c : cases) {
    const ReceiverStatus status = ReadStatusAnswer(c.answer, c.buffer.data(), c.buffer.size());
    EXPECT_EQ(status.State, c.state) << c.answer;
    EXPECT_EQ(status.Detail, c.detail) << c.answer;
  }
  // A null buffer gives an empty detail even when a size is passed.
  EXPECT_EQ(ReadStatusAnswer(kDriverWaiting, nullptr, 8).Detail, "");
}

// One step of a timeline: at this time the plug-in says this state, and the
// watch answers.
struct Step {
  uint64_t atMs;
  ReceiverState state;
  // The Changed that the watch is expected to report for this observation.
  bool changed;
  // The NoticeLoss that the watch is expected to report for this observation.
  bool notice;
};

// Each timeline runs on a fresh watch with an empty detail, so only the state can make a change.
void RunTimeline(const char* name, const std::vector<Step>& steps) {
  ReceiverWatch watch;
  for (const Step& step : steps) {
    const ReceiverWatch::Outcome outcome = watch.Observe({step.state, ""}, step.atMs);
    EXPECT_EQ(outcome.Changed, step.changed) << name << " at " << step.atMs;
    EXPECT_EQ(outcome.NoticeLoss, step.notice) << name << " at " << step.atMs;
  }
}

// Leaving Ready at 1000 starts a loss; the notice comes at 11000 and not at 10999, once only, with
// none at 12000. Failed at 60000 is a change but brings no second notice.
TEST(ReceiverWatch, OneNoticeAfterTenSecondsOfLossAndNoneForTheReturn) {
  using S = ReceiverState;
  RunTimeline("lost for good", {{0, S::Ready, true, false},
                                {1000, S::Waiting, true, false},
                                {10999, S::Waiting, false, false},
                                {11000, S::Waiting, false, true},
                                {12000, S::Waiting, false, false},
                                {60000, S::Failed, true, false}});
  // Ready again at 9000, before the 10 s are up, gives no notice, and the return brings none
  // either.
  RunTimeline("back in time", {{0, S::Ready, true, false},
                               {1000, S::Waiting, true, false},
                               {9000, S::Ready, true, false},
                               {15000, S::Ready, false, false}});
  // Each loss is timed from its own start, and each earns its notice.
  RunTimeline("lost twice", {{0, S::Ready, true, false},
                             {1000, S::Waiting, true, false},
                             {8000, S::Ready, true, false},
                             {9000, S::NoReceiver, true, false},
                             {18000, S::NoReceiver, false, false},
                             {19000, S::NoReceiver, false, true},
                             {20000, S::Ready, true, false},
                             {21000, S::Waiting, true, false},
                             {31000, S::Waiting, false, true}});
  // A receiver that was never Ready has lost nothing, so even 90 s of waiting and then failing
  // bring no notice.
  RunTimeline("never ready",
              {{0, S::Waiting, true, false}, {30000, S::Waiting, false, false}, {90000, S::Failed, true, false}});
}

// A new detail with the same state counts as a change. After Restart nothing has been seen, so the
// next observation is a change, and with no Ready since, 16 s of Waiting bring no notice.
TEST(ReceiverWatch, ANewDetailIsAChangeAndRestartForgetsTheHistory) {
  ReceiverWatch watch;
  EXPECT_TRUE(watch.Observe({ReceiverState::Waiting, "next try in 2 s"}, 0).Changed);
  EXPECT_TRUE(watch.Observe({ReceiverState::Waiting, "next try in 1 s"}, 1000).Changed);
  EXPECT_FALSE(watch.Observe({ReceiverState::Waiting, "next try in 1 s"}, 1500).Changed);
  watch.Observe({ReceiverState::Ready, ""}, 2000);
  watch.Observe({ReceiverState::Waiting, ""}, 3000);
  watch.Restart();
  EXPECT_FALSE(watch.Seen());
  EXPECT_TRUE(watch.Observe({ReceiverState::Waiting, ""}, 4000).Changed);
  EXPECT_FALSE(watch.Observe({ReceiverState::Waiting, ""}, 20000).NoticeLoss) << "the new receiver was never ready";
}

// The detail goes in parentheses only when it is not empty, and an empty status leaves the tip as
// it was. The tip is cut to 127 characters: the 15-character prefix and newline, followed by 112
// of the 300 x's.
TEST(ReceiverStatus, TheTipCarriesTheStatusLineWithinItsLength) {
  EXPECT_EQ(StatusLine(L"WinLirc", L"waiting", L"127.0.0.1:8765, next try in 8 s"),
            L"WinLirc: waiting (127.0.0.1:8765, next try in 8 s)");
  EXPECT_EQ(StatusLine(L"Vexlo TV", L"ready", L""), L"Vexlo TV: ready");
  EXPECT_EQ(TrayTipWithStatus(L"Remote console", L"WinLirc: ready"), L"Remote console\nWinLirc: ready");
  EXPECT_EQ(TrayTipWithStatus(L"Remote console", L""), L"Remote console");
  const std::wstring tip = TrayTipWithStatus(L"Remote console", std::wstring(300, L'x'));
  EXPECT_EQ(tip.size(), 127u);
  EXPECT_EQ(tip.substr(0, 15), L"Remote console\n");
}

}  // namespace
