/*
 * Pairs broken and valid UTF-8 texts with the output expected for each, and checks well-formedness
 * separately through ICU.
 */
#include "tests/support/utf8_cases.h"

#include <unicode/ustring.h>

namespace zelvo::testkit {

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

std::string replaced(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += kReplacement;
  return out;
}

}  // namespace

const std::vector<Utf8Case>& utf8Cases() {
  using namespace std::string_literals;
  // A valid but cut-off prefix counts as one replacement, so E4 B8 before z gives 1. Bytes that
  // cannot form a prefix count singly: C0 AF gives 2 and ED A0 80 gives 3. The s suffix keeps what
  // follows a NUL, where a plain literal would end.
  static const std::vector<Utf8Case> cases = {
      {"lone continuation byte", "a\x80z", "a" + replaced(1) + "z"},
      {"sequence cut short", "\xE4\xB8z", replaced(1) + "z"},
      {"sequence cut short at the end", "\xE4\xB8\xAD\xE4\xB8", "\xE4\xB8\xAD" + replaced(1)},
      {"overlong slash", "\xC0\xAF", replaced(2)},
      {"overlong three-byte slash", "\xE0\x80\xAF", replaced(3)},
      {"NUL then A0", "\0\xA0"s, "\0"s + replaced(1)},
      {"surrogate", "\xED\xA0\x80", replaced(3)},
      {"valid Chinese and emoji", "中文 \xF0\x9F\x98\x80 \"q\"\\", "中文 \xF0\x9F\x98\x80 \"q\"\\"},
      {"valid NUL", "a\0b"s, "a\0b"s},
      {"valid empty", "", ""},
  };
  return cases;
}

bool isValidUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  // Measuring into no buffer: a well-formed text reports only that the buffer is too small.
  return U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR;
}

}  // namespace zelvo::testkit
