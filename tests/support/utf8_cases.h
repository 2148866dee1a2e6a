#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvo::testkit {

// A text to write as JSON and the text it must come out as: each byte that does not belong to
// a well-formed sequence as U+FFFD, and a valid text exactly as it was.
struct Utf8Case {
  const char* name;
  std::string text;
  std::string written;
};

// Broken texts (a lone continuation byte, a cut-off sequence, overlong forms, NUL then A0, a
// surrogate) and valid ones (Chinese, a four-byte emoji, NUL, the empty text).
const std::vector<Utf8Case>& utf8Cases();

// Well-formed UTF-8 as ICU reads it.
bool isValidUtf8(std::string_view text);

}  // namespace zelvo::testkit
