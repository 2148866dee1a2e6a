/*
 * Maps between UTF-8 byte offsets and UTF-16 unit offsets, and cuts text by ranges counted in
 * UTF-16 units. The offset functions share one code point walk and never split a code point; the
 * range functions build on them. Splitting into user-perceived characters goes through ICU
 * instead, on a UTF-16 copy of the text.
 */
#include "platform/foundation/utf16_text.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace zelvo::platform {

namespace {

// Walks the text one code point at a time: `visit(byteStart, units)` for each; stops when it
// answers false.
template <class Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    // A code point above U+FFFF takes two units. U8_NEXT gives a negative value for malformed
    // bytes, counted as one unit, the width of the replacement character U+FFFD.
    const std::size_t units = c >= 0 ? U16_LENGTH(c) : 1;
    if (!visit(static_cast<std::size_t>(start), units)) return;
  }
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t total = 0;
  forEachCodePoint(text, [&](std::size_t, std::size_t units) {
    total += units;
    return true;
  });
  return total;
}

std::size_t utf8OffsetOfUTF16(std::string_view text, std::size_t units) {
  std::size_t counted = 0, offset = text.size();
  forEachCodePoint(text, [&](std::size_t start, std::size_t n) {
    // An offset inside a surrogate pair falls back to the pair's start: in "a", U+1F600, "b", 2
    // units give byte 1 and 3 units give byte 5. Past the end, the text's size stands.
    if (counted + n > units) {
      offset = start;
      return false;
    }
    counted += n;
    return true;
  });
  return offset;
}

std::size_t utf16OffsetOfUTF8(std::string_view text, std::size_t bytes) {
  std::size_t counted = 0;
  forEachCodePoint(text, [&](std::size_t start, std::size_t n) {
    // A byte offset inside a code point counts that code point whole: in the same text, byte 3
    // gives 3 units.
    if (start >= bytes) return false;
    counted += n;
    return true;
  });
  return counted;
}

std::string substringWithRange(std::string_view text, NSRange range) {
  const std::size_t from = utf8OffsetOfUTF16(text, range.location);
  const std::size_t to = utf8OffsetOfUTF16(text, NSMaxRange(range));
  // Should the end fall before the start, max() makes the piece empty instead of letting the
  // unsigned subtraction wrap.
  return std::string(text.substr(from, std::max(from, to) - from));
}

std::string stringByReplacingCharactersInRange(std::string_view text, NSRange range, std::string_view replacement) {
  const std::size_t from = utf8OffsetOfUTF16(text, range.location);
  // An empty range makes both offsets equal, so the replacement is inserted and nothing is
  // removed.
  const std::size_t to = std::max(from, utf8OffsetOfUTF16(text, NSMaxRange(range)));
  std::string out(text.substr(0, from));
  out += replacement;
  out += text.substr(to);
  return out;
}

namespace {

// The boundaries of the user-perceived characters, in UTF-16 units: 0, ..., the length.
std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text) {
  std::vector<int32_t> out{0};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !characters) {
    // Without a break iterator, each code point counts as a character, so combining marks stand
    // apart.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) out.push_back(text.moveIndex32(i, 1));
    return out;
  }
  characters->setText(text);
  characters->first();
  // The list already holds 0, where first() stands, so collecting starts with next().
  for (int32_t at = characters->next(); at != icu::BreakIterator::DONE; at = characters->next()) out.push_back(at);
  return out;
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

NSRange rangeOfLastComposedCharacter(std::string_view text) {
  const auto boundaries = characterBoundaries(toUnicode(text));
  // Empty text has the single boundary 0 and no last character.
  if (boundaries.size() < 2) return {0, 0};
  // For "a", "e", U+0301 the boundaries are 0, 1, 3, giving location 1 and length 2.
  const auto start = static_cast<std::size_t>(boundaries[boundaries.size() - 2]);
  return {start, static_cast<std::size_t>(boundaries.back()) - start};
}

std::vector<std::string> composedCharacters(std::string_view text) {
  // Kept in a local because tempSubStringBetween() below only refers to its buffer.
  const auto unicode = toUnicode(text);
  const auto boundaries = characterBoundaries(unicode);
  std::vector<std::string> out;
  for (std::size_t i = 1; i < boundaries.size(); ++i) {
    std::string piece;
    unicode.tempSubStringBetween(boundaries[i - 1], boundaries[i]).toUTF8String(piece);
    out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace zelvo::platform
