/*
 * Holds the one MessageTexts object, built on first call.
 */
#include "host/builtin_texts.h"

MessageTexts& CurrentTexts() {
  static MessageTexts texts;
  return texts;
}
