#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// The share of a line's free width that goes before the text: 0 at the left, 1 at the right.
inline double alignmentFactor(NSTextAlignment alignment) {
  switch (alignment) {
    case NSTextAlignment::Center:
      return 0.5;
    case NSTextAlignment::Right:
      return 1;
    default:
      return 0;
  }
}

enum class NSLineBreakMode {
  ByWordWrapping = 0,
  ByCharWrapping = 1,
  ByClipping = 2,
  ByTruncatingHead = 3,
  ByTruncatingTail = 4,
  ByTruncatingMiddle = 5,
};

// An image in a line of text. It stands on the baseline at its bounds' origin (a negative y
// lowers it below the baseline) with the bounds' size; zero bounds take the image's size.
struct NSTextAttachment {
  std::shared_ptr<const UIImage> image;
  CGRect bounds;

  CGRect displayBounds() const;
  bool operator==(const NSTextAttachment&) const = default;
};

// The character an attachment takes the place of, U+FFFC.
inline constexpr const char* NSAttachmentCharacter = "\uFFFC";

// The attributes text can carry; an empty field means "not set here".
struct TextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  std::optional<UIColor> backgroundColor;
  std::optional<NSTextAlignment> alignment;
  std::optional<double> lineSpacing;
  // Paragraph settings: the indent of every line but the first, and whether a word broken at a
  // line's end gets a hyphen (0: never).
  std::optional<double> headIndent;
  std::optional<double> hyphenationFactor;
  std::shared_ptr<const NSTextAttachment> attachment;

  TextAttributes withFont(UIFont f) const { auto a = *this; a.font = std::move(f); return a; }
  TextAttributes withForegroundColor(UIColor c) const { auto a = *this; a.foregroundColor = c; return a; }
  TextAttributes withBackgroundColor(UIColor c) const { auto a = *this; a.backgroundColor = c; return a; }
  TextAttributes withAlignment(NSTextAlignment v) const { auto a = *this; a.alignment = v; return a; }
  TextAttributes withLineSpacing(double v) const { auto a = *this; a.lineSpacing = v; return a; }
  TextAttributes withHeadIndent(double v) const { auto a = *this; a.headIndent = v; return a; }
  TextAttributes withHyphenationFactor(double v) const { auto a = *this; a.hyphenationFactor = v; return a; }
  // The fields this leaves unset, taken from `defaults`.
  TextAttributes fillingFrom(const TextAttributes& defaults) const;
  bool operator==(const TextAttributes&) const = default;
};

// Text in UTF-8 with attributes over ranges counted in UTF-16 units, as the platform counts
// (NSRange, utf16_text.h). Runs cover the whole text, in order.
class NSAttributedString {
 public:
  struct Run {
    std::size_t location = 0;
    std::size_t length = 0;
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  NSAttributedString() = default;
  explicit NSAttributedString(std::string text, TextAttributes attributes = {});
  // One attachment character carrying the attachment.
  static NSAttributedString attributedStringWithAttachment(std::shared_ptr<const NSTextAttachment> attachment);

  const std::string& string() const { return text_; }
  // In UTF-16 units.
  std::size_t length() const { return length_; }
  const std::vector<Run>& runs() const { return runs_; }
  // A run's text.
  std::string substring(const Run& run) const { return substringWithRange(text_, {run.location, run.length}); }

  void append(const NSAttributedString& other);
  void append(const std::string& text, TextAttributes attributes = {}) {
    append(NSAttributedString(text, std::move(attributes)));
  }
  // Sets the given fields of the attributes over a range, leaving the others.
  void addAttributes(const TextAttributes& attributes, NSRange range);
  // The attributes that hold at a UTF-16 index.
  TextAttributes attributesAtIndex(std::size_t index) const;
  // The part in the range (clipped to the text), with its attributes.
  NSAttributedString attributedSubstringFromRange(NSRange range) const;
  // Every run with its unset fields taken from `defaults`.
  NSAttributedString fillingAttributesFrom(const TextAttributes& defaults) const;

  bool operator==(const NSAttributedString&) const = default;

 private:
  std::string text_;
  std::size_t length_ = 0;
  std::vector<Run> runs_;
};

}  // namespace zelvo::platform
