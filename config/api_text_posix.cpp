/*
 * Natively the API text is UTF-8 already, so both directions copy it unchanged.
 */
#include "config/api_text.h"

std::string ApiTextToUtf8(std::string_view text) { return std::string(text); }
std::string Utf8ToApiText(std::string_view text) { return std::string(text); }
