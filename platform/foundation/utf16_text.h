#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::platform {

// A run of UTF-16 code units, as the platform's text ranges count: one unit for a character of
// the basic plane (a Chinese character), two for one beyond it (most emoji).
struct NSRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const NSRange&) const = default;
};

// "No such index or range", for sizes and UTF-16 offsets alike.
inline constexpr std::size_t NSNotFound = static_cast<std::size_t>(-1);

inline constexpr std::size_t NSMaxRange(NSRange range) { return range.location + range.length; }

// The texts are UTF-8; a byte that is not part of valid UTF-8 counts as one unit.

std::size_t utf16Length(std::string_view text);
// The byte offset where the unit at `units` begins. An offset inside a character that takes two
// units goes to that character's start; one past the end goes to the end.
std::size_t utf8OffsetOfUTF16(std::string_view text, std::size_t units);
// The number of units before a byte offset (an offset inside a character counts that character).
std::size_t utf16OffsetOfUTF8(std::string_view text, std::size_t bytes);

// The text of a range; the part within the text when the range runs past its end.
std::string substringWithRange(std::string_view text, NSRange range);
// The text with the range (clipped to the text) replaced.
std::string stringByReplacingCharactersInRange(std::string_view text, NSRange range, std::string_view replacement);
// The range of the last user-perceived character (an emoji with its modifiers, a letter with its
// accents); an empty range at 0 for an empty text.
NSRange rangeOfLastComposedCharacter(std::string_view text);
// The text cut into its user-perceived characters, in order.
std::vector<std::string> composedCharacters(std::string_view text);

}  // namespace zelvo::platform
