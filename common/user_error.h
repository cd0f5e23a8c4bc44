#pragma once
// An error the user must see: the action in progress is abandoned and the
// message loop shows what() in an error box. Raised for malformed numbers in
// configuration texts and for failed file writes.
#include <stdexcept>
#include <string>

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
