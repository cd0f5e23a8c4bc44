// The phone remote's rules without a network: the messages a page may send,
// the pairing rules, who may act, the Origin rule and the status texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/phoneremote/pairing_book.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/phoneremote/phone_message.h"
#include "plugins/phoneremote/phone_session.h"
#include "plugins/phoneremote/phone_status.h"
#include "plugins/phoneremote/web_origin.h"

namespace {

// A counter as the random source, so codes and tokens are known; a
// reversible stand-in for the hash that still differs from the token.
struct Fixture {
  uint8_t next = 0;
  // Each call carries on from next, so successive codes and tokens get different bytes. next is a
  // uint8_t and wraps after 255.
  PairingBook book{[this](uint8_t* bytes, size_t count) {
                     for (size_t i = 0; i < count; ++i) bytes[i] = next++;
                   },
                   [](std::string_view token) { return "h:" + std::string(token); }};
};

// Records each action as a line of text, so a test can compare what reached the PC, and in what
// order, with ElementsAre.
struct RecordedActions : PhoneActions {
  std::vector<std::string> log;
  void Press(int32_t code) override { log.push_back("press " + std::to_string(code)); }
  void Type(std::string_view utf8) override { log.push_back("type " + std::string(utf8)); }
  void Move(int32_t dx, int32_t dy) override { log.push_back("move " + std::to_string(dx) + " " + std::to_string(dy)); }
  void Click(bool right) override { log.push_back(right ? "click right" : "click left"); }
  void Scroll(int32_t lines) override { log.push_back("scroll " + std::to_string(lines)); }
};

TEST(PhoneButtons, TableHasTheRemoteButtonsAndNamesAreUnique) {
  for (const char* name :
       {"Up", "Down", "Left", "Right", "OK", "Back", "Menu", "Show keys", "0", "9", "Volume up", "Volume down", "Mute",
        "Play/Pause", "Stop", "Previous", "Next", "Channel up", "Channel down"}) {
    EXPECT_GE(PhoneButtonCode(name), 0) << name;
  }
  // Each name in the table maps back to its own index, which also shows the names are distinct.
  for (int32_t i = 0; i < kPhoneButtonCount; ++i) EXPECT_EQ(PhoneButtonCode(kPhoneButtonNames[i]), i);
  // The lookup is case-sensitive, so "ok" is unknown.
  EXPECT_EQ(PhoneButtonCode("ok"), -1);
  EXPECT_EQ(PhoneButtonCode(""), -1);
  // The host takes no more buttons than kMaxButtonCount.
  EXPECT_LE(kPhoneButtonCount, kMaxButtonCount);
}

TEST(PhoneMessage, ParsesEachVerbAndRefusesWhatIsOutOfBounds) {
  const std::string token(64, 'a');
  struct Case {
    std::string frame;
    PhoneVerb verb;
  };
  // The bounds pinned here: a code of exactly six digits and a name of at most 64 bytes with no
  // tab. A token is exactly 64 lower-case hex characters. Text is non-empty, at most
  // kMaxTextBytes, with no NUL. A move is two integers within 2000 either way with no plus sign.
  // Verbs are lower case only.
  const Case cases[] = {
      {"pair 012345 Anna's phone", PhoneVerb::Pair},
      {"pair 012345 " + std::string(64, 'x'), PhoneVerb::Pair},
      {"pair 012345 " + std::string(65, 'x'), PhoneVerb::Malformed},
      {"pair 12345 phone", PhoneVerb::Malformed},
      {"pair 1234567 phone", PhoneVerb::Malformed},
      {"pair 12345a phone", PhoneVerb::Malformed},
      {"pair 123456", PhoneVerb::Malformed},
      {"pair 123456 a\tb", PhoneVerb::Malformed},
      {"auth " + token, PhoneVerb::Auth},
      {"auth " + std::string(63, 'a'), PhoneVerb::Malformed},
      {"auth " + std::string(64, 'A'), PhoneVerb::Malformed},
      {"auth " + std::string(64, 'g'), PhoneVerb::Malformed},
      {"press OK", PhoneVerb::Press},
      {"press Volume up", PhoneVerb::Press},
      {"press", PhoneVerb::Malformed},
      {"text h\xc3\xa9llo w\xc3\xb6rld", PhoneVerb::Text},
      {"text \xf0\x9f\x98\x80", PhoneVerb::Text},
      {"text " + std::string(kMaxTextBytes, 'x'), PhoneVerb::Text},
      {"text " + std::string(kMaxTextBytes + 1, 'x'), PhoneVerb::Malformed},
      {"text \xc3", PhoneVerb::Malformed},          // cut sequence
      {"text \xc0\xaf", PhoneVerb::Malformed},      // overlong
      {"text \xed\xa0\x80", PhoneVerb::Malformed},  // surrogate
      {std::string("text a\0b", 8), PhoneVerb::Malformed},
      {"text ", PhoneVerb::Malformed},
      {"move 3 -4", PhoneVerb::Move},
      {"move -2000 2000", PhoneVerb::Move},
      {"move 2001 0", PhoneVerb::Malformed},
      {"move 1", PhoneVerb::Malformed},
      {"move 1 2 3", PhoneVerb::Malformed},
      {"move +1 2", PhoneVerb::Malformed},
      {"move 1.5 2", PhoneVerb::Malformed},
      {"move 99999999999 2", PhoneVerb::Malformed},
      {"click left", PhoneVerb::Click},
      {"click right", PhoneVerb::Click},
      {"click middle", PhoneVerb::Malformed},
      {"scroll -3", PhoneVerb::Scroll},
      {"scroll 51", PhoneVerb::Malformed},
      {"", PhoneVerb::Malformed},
      {"PRESS OK", PhoneVerb::Malformed},
      {"hello", PhoneVerb::Malformed},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePhoneMessage(c.frame).Verb, c.verb) << c.frame;

  const PhoneMessage move = ParsePhoneMessage("move 3 -4");
  EXPECT_EQ(move.X, 3);
  EXPECT_EQ(move.Y, -4);
  const PhoneMessage pair = ParsePhoneMessage("pair 012345 Anna's phone");
  EXPECT_EQ(pair.Code, "012345");
  EXPECT_EQ(pair.Name, "Anna's phone");
  EXPECT_EQ(ParsePhoneMessage("press Volume up").Name, "Volume up");
  EXPECT_TRUE(ParsePhoneMessage("click right").RightButton);
}

TEST(PairingBook, CodeIsSixDigitsSingleUseAndExpiresAfterFiveMinutes) {
  Fixture f;
  f.next = 0;  // bytes 00 01 02 03: 0x03020100 % 10^6
  const std::string code = f.book.OpenPairing(1000);
  // 0x03020100 is 50462976, so the expected code is 462976.
  EXPECT_EQ(code, std::to_string(0x03020100u % 1000000u));
  // The code lives through now + lifetime - 1 and is gone at exactly now + lifetime.
  EXPECT_EQ(f.book.OpenCode(1000 + kPairingCodeLifetime - 1), code);
  EXPECT_EQ(f.book.OpenCode(1000 + kPairingCodeLifetime), "");

  // The pairing time 1010 is inside the window; 77 is the wall clock stored as LastUse.
  const PairResult paired = f.book.Pair(code, "phone", 1010, 77);
  ASSERT_EQ(paired.Outcome, PairOutcome::Paired);
  EXPECT_EQ(paired.Token.size(), 64u);
  ASSERT_EQ(f.book.Phones().size(), 1u);
  EXPECT_EQ(f.book.Phones()[0].Name, "phone");
  EXPECT_EQ(f.book.Phones()[0].LastUse, 77);
  // Only the hash is kept.
  EXPECT_EQ(f.book.Phones()[0].TokenHash, "h:" + paired.Token);
  // Used once: the same code again is wrong, and no second phone is added.
  EXPECT_EQ(f.book.Pair(code, "other", 1011, 78).Outcome, PairOutcome::WrongCode);
  EXPECT_EQ(f.book.Phones().size(), 1u);

  const std::string second = f.book.OpenPairing(2000);
  // Pairing at exactly the expiry second is refused like a wrong code.
  EXPECT_EQ(f.book.Pair(second, "late", 2000 + kPairingCodeLifetime, 0).Outcome, PairOutcome::WrongCode);
  EXPECT_EQ(f.book.Phones().size(), 1u);
}

TEST(PairingBook, FiveWrongCodesLockPairingForAMinuteEvenForTheRightCode) {
  Fixture f;
  const std::string code = f.book.OpenPairing(0);
  // The wrong code is picked so that it can never equal the real one.
  const std::string wrong = code == "000000" ? "000001" : "000000";
  for (int i = 0; i < kWrongCodesBeforeLock; ++i)
    EXPECT_EQ(f.book.Pair(wrong, "x", 10, 0).Outcome, PairOutcome::WrongCode);
  const PairResult locked = f.book.Pair(code, "x", 10, 0);
  EXPECT_EQ(locked.Outcome, PairOutcome::Locked);
  // The wrong tries and this one all happen at 10, so the whole lock time is still left.
  EXPECT_EQ(locked.LockedFor, kPairingLockTime);
  EXPECT_EQ(f.book.Pair(code, "x", 10 + kPairingLockTime - 1, 0).Outcome, PairOutcome::Locked);
  EXPECT_TRUE(f.book.Phones().empty());
  // After the minute, the code (still in its five minutes) works.
  EXPECT_EQ(f.book.Pair(code, "x", 10 + kPairingLockTime, 0).Outcome, PairOutcome::Paired);
}

TEST(PairingBook, FourWrongCodesThenTheRightOneStartCountingAfresh) {
  Fixture f;
  std::string code = f.book.OpenPairing(0);
  const std::string wrong = "999999" == code ? "999998" : "999999";
  // One try short of the lock, then the right code.
  for (int i = 0; i < kWrongCodesBeforeLock - 1; ++i) f.book.Pair(wrong, "x", 1, 0);
  EXPECT_EQ(f.book.Pair(code, "x", 1, 0).Outcome, PairOutcome::Paired);
  code = f.book.OpenPairing(2);
  // If the first round's wrong tries still counted, these would make eight, past the five that
  // lock. This pairing succeeds only because the right code reset the count.
  for (int i = 0; i < kWrongCodesBeforeLock - 1; ++i) f.book.Pair(code == wrong ? "999998" : wrong, "x", 3, 0);
  EXPECT_EQ(f.book.Pair(code, "y", 3, 0).Outcome, PairOutcome::Paired);
}

TEST(PairingBook, TokensOfRemovedOrUnknownPhonesAreRefused) {
  Fixture f;
  const PairResult a = f.book.Pair(f.book.OpenPairing(0), "a", 0, 0);
  const PairResult b = f.book.Pair(f.book.OpenPairing(0), "b", 0, 0);
  ASSERT_NE(a.Token, b.Token);
  // Authenticate returns the phone's id and stores the wall clock 50 as its last use.
  EXPECT_EQ(f.book.Authenticate(a.Token, 50), a.PhoneId);
  EXPECT_EQ(f.book.Phones()[0].LastUse, 50);
  EXPECT_EQ(f.book.Authenticate(std::string(64, '0'), 0), 0u);
  EXPECT_EQ(f.book.Authenticate("h:" + a.Token, 0), 0u);  // the stored hash is no token
  EXPECT_TRUE(f.book.Remove(a.PhoneId));
  EXPECT_EQ(f.book.Authenticate(a.Token, 0), 0u);
  EXPECT_EQ(f.book.Authenticate(b.Token, 0), b.PhoneId);
  // Removing an id that is already gone reports false.
  EXPECT_FALSE(f.book.Remove(a.PhoneId));
}

TEST(PhoneSession, NothingIsActedOnBeforeAValidToken) {
  Fixture f;
  const PairResult paired = f.book.Pair(f.book.OpenPairing(0), "phone", 0, 0);
  RecordedActions actions;
  struct Case {
    std::string first;  // the frame before the press
    std::string reply;
    bool close;
  };
  // Only a wrong pairing code keeps the connection open. The caller, not the session, ends the
  // connection, so the loop keeps sending frames to show none is acted on.
  const Case cases[] = {
      {"press OK", "refused auth", true},  // no token at all
      {"auth " + std::string(64, 'f'), "refused token", true},
      {"auth nonsense", "refused malformed", true},
      {"pair 000000 x", "refused code", false},
  };
  for (const Case& c : cases) {
    // A fresh session for each case, all sharing one book and one action log.
    PhoneSession session(f.book, actions);
    const SessionReply reply = session.Handle(c.first, 1, 1);
    EXPECT_EQ(reply.Text, c.reply) << c.first;
    EXPECT_EQ(reply.Close, c.close) << c.first;
    for (const char* frame : {"press OK", "text a", "move 1 1", "click left", "scroll 1"})
      EXPECT_EQ(session.Handle(frame, 1, 1).Text, "refused auth");
  }
  // Across every case, no action reached the PC.
  EXPECT_THAT(actions.log, testing::IsEmpty());

  PhoneSession session(f.book, actions);
  // The same book and token now open a new session.
  EXPECT_EQ(session.Handle("auth " + paired.Token, 1, 1).Text, "ok");
  for (const char* frame : {"press OK", "text h\xc3\xa9", "move 5 -6", "click right", "scroll -2"})
    EXPECT_EQ(session.Handle(frame, 1, 1).Text, "");
  // OK sits at index 4 of the button table, so its press is code 4.
  EXPECT_THAT(actions.log, testing::ElementsAre("press 4", "type h\xc3\xa9", "move 5 -6", "click right", "scroll -2"));
  // A malformed frame or an unknown button ends the session without acting.
  EXPECT_TRUE(session.Handle("press Nope", 1, 1).Close);
  EXPECT_TRUE(session.Handle("move 1", 1, 1).Close);
  // Still only the five actions from before the refusals.
  EXPECT_EQ(actions.log.size(), 5u);
}

TEST(PhoneSession, PairingAuthenticatesAndRemovalShutsOutAnOpenSession) {
  Fixture f;
  RecordedActions actions;
  PhoneSession session(f.book, actions);
  const std::string code = f.book.OpenPairing(0);
  const SessionReply reply = session.Handle("pair " + code + " My phone", 1, 1);
  // rfind at position 0 tests that the reply starts with "paired ".
  ASSERT_EQ(reply.Text.rfind("paired ", 0), 0u) << reply.Text;
  EXPECT_EQ(session.Handle("press Menu", 1, 1).Text, "");
  ASSERT_EQ(f.book.Phones().size(), 1u);
  // The phone leaves the book while the session still holds its id.
  f.book.Remove(f.book.Phones()[0].Id);
  const SessionReply after = session.Handle("press Menu", 1, 1);
  EXPECT_EQ(after.Text, "refused auth");
  EXPECT_TRUE(after.Close);
  // Menu is code 6; only the press made before the removal was acted on.
  EXPECT_THAT(actions.log, testing::ElementsAre("press 6"));
  // The token of the removed phone no longer authenticates.
  PhoneSession again(f.book, actions);
  // substr(7) drops "paired " and leaves the token from the pairing reply.
  EXPECT_EQ(again.Handle("auth " + reply.Text.substr(7), 1, 1).Text, "refused token");
}

TEST(PhoneSession, LockIsReportedWithItsSecondsLeft) {
  Fixture f;
  RecordedActions actions;
  PhoneSession session(f.book, actions);
  const std::string code = f.book.OpenPairing(0);
  const std::string wrong = code == "123456" ? "654321" : "123456";
  // Five wrong codes at 100 start the lock; at 130, thirty seconds of the minute remain.
  for (int i = 0; i < kWrongCodesBeforeLock; ++i) session.Handle("pair " + wrong + " x", 100, 0);
  EXPECT_EQ(session.Handle("pair " + code + " x", 130, 0).Text, "refused locked 30");
}

TEST(WebOrigin, OnlyThePagesOwnOriginOnAnAddressHostIsAccepted) {
  struct Case {
    const char* origin;
    const char* host;
    bool accepted;
  };
  const Case cases[] = {
      {"http://192.168.1.20:8766", "192.168.1.20:8766", true},
      {"http://127.0.0.1:8766", "127.0.0.1:8766", true},
      {"http://localhost:8766", "localhost:8766", true},
      {"https://192.168.1.20:8766", "192.168.1.20:8766", false},
      {"http://evil.example", "192.168.1.20:8766", false},
      {"http://192.168.1.21:8766", "192.168.1.20:8766", false},
      {"http://192.168.1.20:8766/", "192.168.1.20:8766", false},
      {"", "192.168.1.20:8766", false},
      {"null", "192.168.1.20:8766", false},
      {"http://evil.example:8766", "evil.example:8766", false},  // a rebound name
      {"http://192.168.1.20:8767", "192.168.1.20:8767", false},  // another port
      {"http://192.168.1.20", "192.168.1.20", false},
      {"http://1.2.3:8766", "1.2.3:8766", false},
      {"http://1.2.3.256:8766", "1.2.3.256:8766", false},
      {"http://1.2.3.4.5:8766", "1.2.3.4.5:8766", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOwnOrigin(c.origin, c.host, 8766), c.accepted) << c.origin << " " << c.host;
}

TEST(PhoneStatus, TextsForEachState) {
  struct Case {
    size_t connected;
    const char* address;
    const char* failure;
    int32_t state;
    const char* detail;
  };
  // Each case pins the whole text, so any change of wording shows up here.
  const Case cases[] = {
      {0, "192.168.1.20", "", kDriverWaiting, "no phone connected (http://192.168.1.20:8766)"},
      {1, "192.168.1.20", "", kDriverReady, "1 phone(s) connected at http://192.168.1.20:8766"},
      {2, "192.168.1.20", "", kDriverReady, "2 phone(s) connected at http://192.168.1.20:8766"},
      {0, "", "", kDriverFailed, "no network"},
      {1, "192.168.1.20", "port 8766 in use", kDriverFailed, "port 8766 in use"},
  };
  for (const Case& c : cases) {
    const PhoneStatus status = DescribePhones(c.connected, c.address, 8766, c.failure);
    EXPECT_EQ(status.State, c.state) << c.detail;
    EXPECT_EQ(status.Detail, c.detail);
  }
}

}  // namespace
