/*
 * Turns each text frame from a phone's WebSocket into a reply and, once the phone is known to the
 * pairing book, into one call on PhoneActions. Pair and Auth are answered before any check of who
 * the phone is. Every other verb must pass Authenticated(), which asks the book again on each
 * frame.
 */
#include "plugins/phoneremote/phone_session.h"

#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/phoneremote/phone_message.h"

namespace {
// Every refusal built here asks for the connection to close. The pairing refusals (wrong code,
// locked) are built inline and keep it open so the phone can try again.
SessionReply Refuse(const char* why) { return {std::string("refused ") + why, true}; }
}  // namespace

SessionReply PhoneSession::Handle(std::string_view frame, int64_t now, int64_t wallClock) {
  const PhoneMessage message = ParsePhoneMessage(frame);
  switch (message.Verb) {
    case PhoneVerb::Malformed:
      return Refuse("malformed");
    case PhoneVerb::Pair: {
      const PairResult result = book_.Pair(message.Code, message.Name, now, wallClock);
      if (result.Outcome == PairOutcome::Locked) return {"refused locked " + std::to_string(result.LockedFor), false};
      if (result.Outcome == PairOutcome::WrongCode) return {"refused code", false};
      phoneId_ = result.PhoneId;
      return {"paired " + result.Token, false};
    }
    case PhoneVerb::Auth:
      // A failed token sets phoneId_ to 0, so a session that was already authenticated loses that
      // on a bad auth frame.
      phoneId_ = book_.Authenticate(message.Token, wallClock);
      if (phoneId_ == 0) return Refuse("token");
      return {"ok", false};
    default:
      break;
  }
  if (!Authenticated()) return Refuse("auth");
  switch (message.Verb) {
    case PhoneVerb::Press: {
      const int32_t code = PhoneButtonCode(message.Name);
      if (code < 0) return Refuse("malformed");
      actions_.Press(code);
      break;
    }
    case PhoneVerb::Text:
      actions_.Type(message.Text);
      break;
    case PhoneVerb::Move:
      actions_.Move(message.X, message.Y);
      break;
    case PhoneVerb::Click:
      actions_.Click(message.RightButton);
      break;
    case PhoneVerb::Scroll:
      actions_.Scroll(message.X);
      break;
    default:
      break;
  }
  // An empty Text with Close false means the action ran and nothing is sent back.
  return {};
}
