#pragma once

#include <memory>
#include <string_view>

#include "platform/foundation/utf16_text.h"

namespace zelvo::platform {

// A set of Unicode characters, as the platform's character sets are, over ICU's classes.
class NSCharacterSet {
 public:
  // Letters, marks and numbers of every script (general categories L, M and N): Chinese
  // characters count as letters.
  static const NSCharacterSet& alphanumericCharacterSet();
  // Decimal digits of every script (general category Nd).
  static const NSCharacterSet& decimalDigitCharacterSet();

  NSCharacterSet invertedSet() const;
  bool characterIsMember(char32_t character) const;

 private:
  struct Members;  // an ICU set, frozen
  explicit NSCharacterSet(std::shared_ptr<const Members> members) : members_(std::move(members)) {}
  static NSCharacterSet fromPattern(const char* pattern);
  std::shared_ptr<const Members> members_;
};

// The range of the first character of the UTF-8 text that is in the set, in UTF-16 units;
// {NSNotFound, 0} when there is none.
NSRange rangeOfCharacterFromSet(std::string_view text, const NSCharacterSet& set);

}  // namespace zelvo::platform
