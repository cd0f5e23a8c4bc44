/*
 * Drives PressReceiver through ScriptedReceiver, which queues each scripted chunk and calls
 * DataArrived; the receiver pulls the chunk back through the overridden ReceiveText and reports
 * presses to a callback that records them. The first group checks line handling: joining and
 * splitting across reads, the repeat-count filter, name lookup, skipped server replies and the
 * reset on a new connection. The phases test sets the process-wide AgreeToPressPhases and puts it
 * back to 0 at the end. LineSplitter's length bound, SplitWinLircLine's fields and
 * ReconnectBackoff's delays are tested on their own.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "plugins/lirclink/press_receiver.h"
#include "plugins/lirclink/line_splitter.h"
#include "plugins/lirclink/reconnect_backoff.h"
#include "plugins/lirclink/winlirc_line.h"
#include "plugins/plugin_common/press_phases.h"

namespace {
using Codes = std::vector<int32_t>;
using Events = std::vector<std::pair<int32_t, int32_t>>;  // code, lParam

// A button's code is its position in the codes block, not the number beside it, so KEY_0 to KEY_6
// are 0 to 6, KEY_UP is 7 and KEY_DOWN is 8, the values the tests expect.
RemoteDescription Table() {
  RemoteDescription description;
  ReadDescriptionText(
      "begin remote\n name tv\n begin codes\n"
      "  KEY_0 1\n  KEY_1 2\n  KEY_2 3\n  KEY_3 4\n  KEY_4 5\n  KEY_5 6\n  KEY_6 7\n  KEY_UP 8\n  KEY_DOWN 9\n"
      " end codes\nend remote\n",
      description);
  return description;
}

// A receiver whose reads come from a script instead of a socket. Without
// phases every post has lParam 0 and only its code is kept.
class ScriptedReceiver : public PressReceiver {
 public:
  ScriptedReceiver(const RemoteDescription& description, Codes& posted)
      : PressReceiver(description, [&posted](int32_t code, int32_t lParam) {
          EXPECT_EQ(lParam, 0);
          posted.push_back(code);
        }) {}
  ScriptedReceiver(const RemoteDescription& description, Events& events)
      : PressReceiver(description, [&events](int32_t code, int32_t lParam) { events.emplace_back(code, lParam); }) {}
  // ReceiveText takes the front of the queue, so the bytes have to be queued before DataArrived
  // runs.
  void Read(std::string bytes) {
    reads_.push_back(std::move(bytes));
    DataArrived();
  }

 protected:
  // Each scripted chunk is handed out once, in the order Read queued it.
  std::string ReceiveText() override {
    std::string text = std::move(reads_.front());
    reads_.pop_front();
    return text;
  }

 private:
  std::deque<std::string> reads_;
};

// Members are built in declaration order, so description_ and posted_ exist before receiver_ binds
// references to them.
class PressReceiverLines : public testing::Test {
 protected:
  RemoteDescription description_ = Table();
  Codes posted_;
  ScriptedReceiver receiver_{description_, posted_};
};
}  // namespace

TEST_F(PressReceiverLines, OneLineOneRead) {
  // The remote field "myremote" is not "tv", yet the press still posts 7: only the button name is
  // looked up.
  receiver_.Read("0000000000f40bf0 00 KEY_UP myremote\n");
  EXPECT_EQ(posted_, (Codes{7}));
  EXPECT_EQ(receiver_.LastCode, 7);
}

TEST_F(PressReceiverLines, RepeatCountsOfAHeldButton) {
  struct Case {
    const char* repeat;
    bool posts;
  };
  // clang-format off
  const Case cases[] = {{"00", true},  {"01", false}, {"02", false}, {"03", false}, {"04", false},
                        {"05", true},  {"0a", true},  {"0A", true},  {"10", true},  {"4", false},
                        {"", true},    {"zz", true},  {"04x", false}, {"ffffffffffffffffffff", true}};
  // clang-format on
  for (const Case& c : cases) {
    posted_.clear();
    // The repeat field is read as hex: 01 to 04, "4" and "04x" are dropped, while 00, 05 and up,
    // an empty field, unparsable text and a value too long for the field are all posted.
    receiver_.Read(std::string("00ff ") + c.repeat + " KEY_DOWN tv\n");
    EXPECT_EQ(posted_, c.posts ? Codes{8} : Codes{}) << c.repeat;
    // LastCode is set by the lookup, which runs before the repeat filter decides whether to post.
    EXPECT_EQ(receiver_.LastCode, 8) << "even a dropped repeat is looked up: " << c.repeat;
  }
}

TEST_F(PressReceiverLines, NamesNotInTheTablePostMinusOne) {
  // Lookup is exact and case-sensitive, so KEY_LEFT and key_up give -1, and a different remote
  // field still finds KEY_UP.
  receiver_.Read("1 00 KEY_LEFT tv\n1 00 key_up tv\n1 00 KEY_UP other_remote\n");
  EXPECT_EQ(posted_, (Codes{-1, -1, 7}));
}

TEST_F(PressReceiverLines, GluedLinesAreAllHandledInOrder) {
  std::string glued;
  Codes expected;
  for (int i = 0; i < 20; ++i) {
    // With i % 7 the names cycle through KEY_0 to KEY_6, whose codes equal the digit, so the
    // expected code is i % 7 as well.
    glued += "0000000000000001 00 KEY_" + std::to_string(i % 7) + " tv\n";
    expected.push_back(i % 7);
  }
  receiver_.Read(glued);
  EXPECT_EQ(posted_, expected);
}

// A line is held until its newline arrives, even when the break falls inside the repeat field or
// the name.
TEST_F(PressReceiverLines, SplitLinesAreJoinedAcrossReads) {
  receiver_.Read("0000000000000001 0");
  receiver_.Read("0 KEY");
  EXPECT_EQ(posted_, Codes{});
  receiver_.Read("_UP tv\n0000000000000001 00 KEY_");
  EXPECT_EQ(posted_, (Codes{7}));
  // The "\r" and the "\n" arrive in separate reads and still end one line, so KEY_DOWN is posted
  // only once.
  receiver_.Read("DOWN tv\r");
  receiver_.Read("\n");
  EXPECT_EQ(posted_, (Codes{7, 8}));
}

TEST_F(PressReceiverLines, CrLfLineEndsAndEmptyReads) {
  receiver_.Read("");
  EXPECT_EQ(posted_, Codes{}) << "a notification with no bytes is no press";
  receiver_.Read("1 00 KEY_UP tv\r\n1 00 KEY_2 tv\r\n");
  receiver_.Read("");
  EXPECT_EQ(posted_, (Codes{7, 2}));
}

// All cases share one receiver and run in order; the unnamed cases continue the reply that "BEG"
// starts, so reply state carries across reads.
TEST_F(PressReceiverLines, BlankLinesAndServerRepliesAreNoPresses) {
  struct Case {
    const char* what;
    std::string bytes;
    Codes posted;
  };
  // clang-format off
  const Case cases[] = {
      {"blank lines", "\n\r\n  \t\n", {}},
      {"lircd's notice after rereading its configuration", "BEGIN\nSIGHUP\nEND\n", {}},
      {"a reply with data, between two presses",
       "1 00 KEY_UP tv\nBEGIN\r\nLIST\r\nSUCCESS\r\nDATA\r\n2\r\n1 00 KEY_DOWN tv\r\nKEY_2\r\nEND\r\n1 00 KEY_2 tv\n",
       {7, 2}},
      {"a reply split across reads", "BEG", {}},
      {"", "IN\nSIGHUP\n", {}},
      {"", "EN", {}},
      {"", "D\n1 00 KEY_DOWN tv\n", {8}},
  };
  // clang-format on
  for (const Case& c : cases) {
    posted_.clear();
    receiver_.Read(c.bytes);
    EXPECT_EQ(posted_, c.posted) << c.what;
  }
}

// With an empty name in the table, an empty or malformed line would press
// that button.
TEST(PressReceiver, NonEventLinesNeverPressAButtonWithAnEmptyName) {
  RemoteDescription description;
  // "#volume" has no space after it, so the table's only entries are an empty name at 0 and KEY_A
  // at 1.
  ASSERT_TRUE(ReadDescriptionText("begin remote\nname tv\nbegin codes\n#volume\nKEY_A 1\nend codes\nend remote\n",
                                  description));
  ASSERT_EQ(LookupButton(description, ""), 0);
  Codes posted;
  ScriptedReceiver receiver(description, posted);
  // A blank line, a server reply and a whitespace-only line must be skipped before lookup, or
  // looking up an empty name would post 0.
  receiver.Read("\nBEGIN\nSIGHUP\nEND\n   \n");
  EXPECT_EQ(posted, Codes{});
  receiver.Read("1 00 KEY_A tv\n");
  EXPECT_EQ(posted, Codes{1});
}

TEST_F(PressReceiverLines, ANewConnectionDropsWhatTheOldOneLeftUnfinished) {
  receiver_.Read("1 00 KEY_U");
  // The unfinished "1 00 KEY_U" is dropped here; otherwise it would be glued onto the front of the
  // next line.
  receiver_.ConnectionStarted();
  receiver_.Read("1 00 KEY_DOWN tv\n");
  receiver_.Read("BEGIN\nSIGHUP\n");
  // This also ends the reply opened by BEGIN without an END, so the KEY_UP line that follows
  // counts as a press.
  receiver_.ConnectionStarted();
  receiver_.Read("1 00 KEY_UP tv\n");
  EXPECT_EQ(posted_, (Codes{8, 7}));
}

// What a host that asked for phases gets, and what an older host gets from
// the same frames: "gap" stands for kReleaseGapMs without a frame.
TEST(PressReceiverPhases, FramesOfHeldAndTappedButtons) {
  // The indexes of KEY_UP and KEY_DOWN in Table.
  constexpr int32_t kUp = 7;
  constexpr int32_t kDown = 8;
  struct Case {
    const char* what;
    std::vector<std::string> frames;
    Events phased;
    Codes older;
  };
  // clang-format off
  const Case cases[] = {
      {"a tap", {"00 KEY_UP", "gap"}, {{kUp, kPressDown}, {kUp, kPressUp}}, {kUp}},
      {"a hold: repeats 1 to 4, which older hosts never saw, are repeats",
       {"00 KEY_UP", "01 KEY_UP", "02 KEY_UP", "03 KEY_UP", "04 KEY_UP", "05 KEY_UP", "06 KEY_UP", "gap"},
       {{kUp, kPressDown},
        {kUp, kPressRepeat},
        {kUp, kPressRepeat},
        {kUp, kPressRepeat},
        {kUp, kPressRepeat},
        {kUp, kPressRepeat},
        {kUp, kPressRepeat},
        {kUp, kPressUp}},
       {kUp, kUp, kUp}},
      // A new press ends the hold before it: a release of that one, posted
      // before the press, would hold the press back a whole broadcast, and
      // posted after it, would read as the new press's release.
      {"two taps of one button in a row, no gap between",
       {"00 KEY_UP", "00 KEY_UP", "gap"},
       {{kUp, kPressDown}, {kUp, kPressDown}, {kUp, kPressUp}},
       {kUp, kUp}},
      {"another button while one is held",
       {"00 KEY_UP", "01 KEY_UP", "00 KEY_DOWN", "gap"},
       {{kUp, kPressDown}, {kUp, kPressRepeat}, {kDown, kPressDown}, {kDown, kPressUp}},
       {kUp, kDown}},
      {"quick taps of changing buttons, as fast as a key benchmark",
       {"00 KEY_UP", "00 KEY_DOWN", "00 KEY_DOWN", "00 KEY_UP", "gap"},
       {{kUp, kPressDown}, {kDown, kPressDown}, {kDown, kPressDown}, {kUp, kPressDown}, {kUp, kPressUp}},
       {kUp, kDown, kDown, kUp}},
      {"a hold of one button, then a hold of another",
       {"00 KEY_UP", "05 KEY_UP", "00 KEY_DOWN", "01 KEY_DOWN", "05 KEY_DOWN", "gap"},
       {{kUp, kPressDown},
        {kUp, kPressRepeat},
        {kDown, kPressDown},
        {kDown, kPressRepeat},
        {kDown, kPressRepeat},
        {kDown, kPressUp}},
       {kUp, kUp, kDown, kDown}},
      {"a hold whose first frame was lost starts where older hosts see it",
       {"03 KEY_DOWN", "06 KEY_DOWN", "07 KEY_DOWN", "gap"},
       {{kDown, kPressDown}, {kDown, kPressRepeat}, {kDown, kPressUp}},
       {kDown, kDown}},
      {"a settling repeat of another button leaves the hold alone", {"00 KEY_UP", "02 KEY_DOWN", "01 KEY_UP", "gap"},
       {{kUp, kPressDown}, {kUp, kPressRepeat}, {kUp, kPressUp}}, {kUp}},
      {"a gap with nothing held, and a second gap, post nothing", {"gap", "00 KEY_UP", "gap", "gap"},
       {{kUp, kPressDown}, {kUp, kPressUp}}, {kUp}},
      {"a new connection ends the hold of the old one", {"00 KEY_UP", "05 KEY_UP", "connection", "06 KEY_UP"},
       {{kUp, kPressDown}, {kUp, kPressRepeat}, {kUp, kPressUp}, {kUp, kPressDown}}, {kUp, kUp, kUp}},
  };
  // clang-format on
  const RemoteDescription description = Table();
  for (const bool hostAsked : {true, false}) {
    for (const Case& c : cases) {
      // Agreement is global, so it is set again before every case and every receiver.
      AgreeToPressPhases(hostAsked ? kPressPhasesVersion : 0);
      Events events;
      // Each case gets a new receiver, so no hold carries over from the case before.
      ScriptedReceiver receiver(description, events);
      for (const std::string& frame : c.frames) {
        if (frame == "gap")
          receiver.FramesStopped();
        else if (frame == "connection")
          receiver.ConnectionStarted();
        else
          receiver.Read("00ff " + frame + " tv\n");
      }
      Events older;
      // An older host gets one kPressUnphased post for each frame the repeat filter lets through:
      // in the hold case that is frames 00, 05 and 06, so kUp three times.
      for (const int32_t code : c.older) older.emplace_back(code, kPressUnphased);
      EXPECT_EQ(events, hostAsked ? c.phased : older) << c.what << (hostAsked ? ", phases" : ", older host");
    }
  }
  // Back to 0 so later tests see lParam 0, which the Codes constructor of ScriptedReceiver checks
  // on every post.
  AgreeToPressPhases(0);
}

TEST(LineSplitter, DropsALineLongerThanTheBoundAndRecovers) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  auto collect = [&lines](std::string_view line) { lines.emplace_back(line); };

  const std::string chunk(4096, 'x');
  // Enough 4096-byte chunks with no newline are fed to pass kMaxLineLength by at least one chunk,
  // and the buffered tail must stay within the bound after each feed.
  for (size_t sent = 0; sent <= LineSplitter::kMaxLineLength + chunk.size(); sent += chunk.size()) {
    splitter.Feed(chunk, collect);
    EXPECT_LE(splitter.TailSize(), LineSplitter::kMaxLineLength);
  }
  // The end of the overlong line is thrown away with the rest of it.
  splitter.Feed("1 00 KEY_UP tv\n1 00 KEY_DOWN tv\n", collect);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 00 KEY_DOWN tv"}));
  EXPECT_EQ(splitter.TailSize(), 0u);
}

TEST(LineSplitter, ALineExactlyAtTheBoundIsKept) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  // Exactly kMaxLineLength bytes, with the newline in a later feed, still counts as a line: the
  // bound is inclusive.
  splitter.Feed(std::string(LineSplitter::kMaxLineLength, 'y'), [&](std::string_view l) { lines.emplace_back(l); });
  splitter.Feed("\n", [&](std::string_view l) { lines.emplace_back(l); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), LineSplitter::kMaxLineLength);
}

TEST(SplitWinLircLine, FieldsEndAtTheFirstMissingSpace) {
  struct Case {
    const char* line;
    const char* button;
    uint32_t repeat;
  };
  // clang-format off
  const Case cases[] = {
      {"0000000000f40bf0 00 KEY_UP myremote", "KEY_UP", 0},
      {"c 1f KEY_UP", "", 0x1f},
      {"c 03", "", 0},
      {"", "", 0},
      {"c  KEY_UP tv", "KEY_UP", 0},
      {"c 05 KEY_UP  tv", "KEY_UP", 5},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A field counts only if a space follows it: in "c 1f KEY_UP" the repeat is 0x1f (31) but the
    // button is empty, and with a double space the repeat field is empty and reads as 0.
    const WinLircLineFields parsed = SplitWinLircLine(c.line);
    EXPECT_EQ(parsed.ButtonName, c.button) << c.line;
    EXPECT_EQ(parsed.RepeatCount, c.repeat) << c.line;
  }
}

TEST(ReconnectBackoff, DoublesFromOneSecondToThirtyAndStartsOverAfterAConnection) {
  ReconnectBackoff backoff;
  std::vector<uint32_t> delays;
  // Each delay doubles the one before, capped: after 16000 the doubled 32000 is held at 30000.
  for (int i = 0; i < 8; ++i) delays.push_back(backoff.NextDelayMs());
  EXPECT_EQ(delays, (std::vector<uint32_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
  backoff.Reset();
  EXPECT_EQ(backoff.NextDelayMs(), 1000u);
  EXPECT_EQ(backoff.NextDelayMs(), 2000u);
}
