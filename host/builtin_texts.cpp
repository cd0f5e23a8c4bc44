#include "host/builtin_texts.h"

TBuiltinTexts& BuiltinTexts() {
  static TBuiltinTexts texts;
  return texts;
}
