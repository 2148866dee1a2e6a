/*
 * Wraps frozen ICU sets as values whose copies share one set, and searches UTF-8 text for the
 * first member. The search reads bytes but counts UTF-16 units, so its result fits NSRange and is
 * not a byte offset.
 */
#include "platform/foundation/character_set.h"

#include <unicode/uniset.h>
#include <unicode/utf8.h>

namespace zelvo::platform {

struct NSCharacterSet::Members {
  icu::UnicodeSet set;
};

NSCharacterSet NSCharacterSet::fromPattern(const char* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto members = std::make_shared<Members>(Members{icu::UnicodeSet(icu::UnicodeString(pattern, -1, US_INV), status)});
  // Freezing makes the ICU set immutable, so it comes after the last change; later edits would
  // have no effect.
  members->set.freeze();
  return NSCharacterSet(std::move(members));
}

const NSCharacterSet& NSCharacterSet::alphanumericCharacterSet() {
  static const NSCharacterSet set = fromPattern("[[:L:][:M:][:N:]]");
  return set;
}

const NSCharacterSet& NSCharacterSet::decimalDigitCharacterSet() {
  static const NSCharacterSet set = fromPattern("[:Nd:]");
  return set;
}

NSCharacterSet NSCharacterSet::invertedSet() const {
  // The source set is frozen, so its members are copied into a new, empty set and complemented
  // there.
  auto members = std::make_shared<Members>();
  members->set.addAll(members_->set).complement();
  members->set.freeze();
  return NSCharacterSet(std::move(members));
}

bool NSCharacterSet::characterIsMember(char32_t character) const {
  return members_->set.contains(static_cast<UChar32>(character));
}

NSRange rangeOfCharacterFromSet(std::string_view text, const NSCharacterSet& set) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::size_t units = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) c = 0xFFFD;  // a byte that is not UTF-8 stands for the replacement character
    // Characters above U+FFFF take two units. In "😀a" the letter is found at {2, 1}, though it
    // starts at byte 4.
    const std::size_t width = U16_LENGTH(c);
    if (set.characterIsMember(static_cast<char32_t>(c))) return {units, width};
    units += width;
  }
  return {NSNotFound, 0};
}

}  // namespace zelvo::platform
