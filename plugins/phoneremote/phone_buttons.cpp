#include "plugins/phoneremote/phone_buttons.h"

int32_t PhoneButtonCode(std::string_view name) {
  for (int32_t index = 0; index < kPhoneButtonCount; ++index) {
    if (kPhoneButtonNames[index] == name) return index;
  }
  return -1;
}
