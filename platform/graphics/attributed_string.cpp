/*
 * Keeps text as UTF-8 beside a list of attribute runs counted in UTF-16 units. The runs lie end to
 * end from 0 to the length, so appending shifts the added runs and restyling splits runs at the
 * range's edges instead of leaving gaps. Neighbours with equal attributes are not joined, so texts
 * that look the same can compare unequal.
 */
#include "platform/graphics/attributed_string.h"

#include <algorithm>

namespace zelvo::platform {

namespace {
// An unset field leaves the target as it was, so merging cannot clear anything. A field added to
// TextAttributes needs a line here too, or restyling and filling would pass over it.
void merge(TextAttributes& into, const TextAttributes& from) {
  if (from.font) into.font = from.font;
  if (from.foregroundColor) into.foregroundColor = from.foregroundColor;
  if (from.backgroundColor) into.backgroundColor = from.backgroundColor;
  if (from.alignment) into.alignment = from.alignment;
  if (from.lineSpacing) into.lineSpacing = from.lineSpacing;
  if (from.headIndent) into.headIndent = from.headIndent;
  if (from.hyphenationFactor) into.hyphenationFactor = from.hyphenationFactor;
  if (from.attachment) into.attachment = from.attachment;
}
}  // namespace

CGRect NSTextAttachment::displayBounds() const {
  if (!bounds.isEmpty() || !image) return bounds;
  // The origin is kept: bounds at (0, -3) without a size and a 20 × 20 image give (0, -3, 20, 20).
  return CGRect::make(bounds.minX(), bounds.minY(), image->size().width, image->size().height);
}

TextAttributes TextAttributes::fillingFrom(const TextAttributes& defaults) const {
  TextAttributes out = defaults;
  merge(out, *this);
  return out;
}

NSAttributedString::NSAttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_)) {
  // An empty text gets no run, so its attributes are dropped.
  if (length_ > 0) runs_.push_back({0, length_, std::move(attributes)});
}

NSAttributedString NSAttributedString::attributedStringWithAttachment(
    std::shared_ptr<const NSTextAttachment> attachment) {
  TextAttributes attributes;
  attributes.attachment = std::move(attachment);
  return NSAttributedString(NSAttachmentCharacter, std::move(attributes));
}

void NSAttributedString::append(const NSAttributedString& other) {
  for (auto run : other.runs_) {
    // length_ must still be the old length here: appended to 5 units, a run {0, 3} becomes {5, 3}.
    run.location += length_;
    runs_.push_back(std::move(run));
  }
  text_ += other.text_;
  length_ += other.length_;
}

void NSAttributedString::addAttributes(const TextAttributes& attributes, NSRange range) {
  const std::size_t location = range.location;
  const std::size_t end = std::min(length_, NSMaxRange(range));
  if (location >= end) return;
  std::vector<Run> out;
  for (auto& run : runs_) {
    std::size_t runEnd = run.location + run.length;
    // The overlap of run and range. A run {0, 10} restyled over {3, 4} has a = 3 and b = 7 and
    // becomes {0, 3}, {3, 4} and {7, 3}.
    std::size_t a = std::max(run.location, location), b = std::min(runEnd, end);
    if (a >= b) {
      out.push_back(run);
      continue;
    }
    if (run.location < a) out.push_back({run.location, a - run.location, run.attributes});
    Run middle{a, b - a, run.attributes};
    merge(middle.attributes, attributes);
    out.push_back(middle);
    if (b < runEnd) out.push_back({b, runEnd - b, run.attributes});
  }
  runs_ = std::move(out);
}

TextAttributes NSAttributedString::attributesAtIndex(std::size_t index) const {
  for (auto& run : runs_) {
    if (index >= run.location && index < run.location + run.length) return run.attributes;
  }
  return {};
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
  NSAttributedString out;
  const std::size_t end = std::min(length_, NSMaxRange(range));
  for (const auto& run : runs_) {
    const std::size_t a = std::max(run.location, range.location), b = std::min(run.location + run.length, end);
    // Appending numbers the pieces from 0 again.
    if (a < b) out.append(substringWithRange(text_, {a, b - a}), run.attributes);
  }
  return out;
}

NSAttributedString NSAttributedString::fillingAttributesFrom(const TextAttributes& defaults) const {
  NSAttributedString out = *this;
  for (auto& run : out.runs_) run.attributes = run.attributes.fillingFrom(defaults);
  return out;
}

}  // namespace zelvo::platform
