/*
 * Measures text by laying it out and remembers the answers. measure builds a byte key from the
 * text and the options, looks in the two generations of kept sizes, and runs a TextLayout only
 * when both miss. Line heights and prepared fonts have their own stores, keyed by point size and
 * boldness, which are not emptied here. The stores change inside const methods without a lock.
 */
#include "platform/graphics/pango_text_measurer.h"

#include <cstring>

#include "platform/graphics/font_system.h"
#include "platform/graphics/text_layout.h"

namespace zelvo::platform {

namespace {

// Raw bytes keep the full precision of a double and give each type a fixed length. T has to be
// trivially copyable.
template <class T>
void appendBytes(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

void appendFont(std::string& key, const UIFont& font) {
  appendBytes(key, font.pointSize());
  key += font.isBold() ? 'b' : 'r';
}

// Everything the size depends on: the options, the runs' fonts, attachments, line spacing and
// alignment (justified lines take the whole width; colours move nothing), then the text.
std::string keyFor(const NSAttributedString& text, const TextLayoutOptions& options) {
  std::string key;
  key.reserve(text.length() + 64);
  appendBytes(key, options.constraint.width);
  appendBytes(key, options.constraint.height);
  appendBytes(key, options.numberOfLines);
  appendBytes(key, options.lineBreakMode);
  appendFont(key, options.defaultFont);
  for (const auto& run : text.runs()) {
    // A run that sets none of these adds nothing, so texts differing only in colour share a key.
    const TextAttributes& a = run.attributes;
    if (!a.font && !a.lineSpacing && !a.alignment && !a.attachment && !a.headIndent && !a.hyphenationFactor)
      continue;
    // The range goes in too, since the same font over other characters can give another size.
    appendBytes(key, run.location);
    appendBytes(key, run.length);
    if (a.font) appendFont(key, *a.font);
    if (a.attachment) {
      const CGRect box = a.attachment->displayBounds();
      for (double v : {box.minX(), box.minY(), box.width(), box.height()}) appendBytes(key, v);
    }
    // Tagged, so that one setting's value never reads as another's.
    if (a.lineSpacing) key += 's', appendBytes(key, *a.lineSpacing);
    if (a.alignment) key += 'a', appendBytes(key, *a.alignment);
    if (a.headIndent) key += 'i', appendBytes(key, *a.headIndent);
    if (a.hyphenationFactor) key += 'h', appendBytes(key, *a.hyphenationFactor);
  }
  key += '|';
  key += text.string();
  return key;
}

}  // namespace

CGSize PangoTextMeasurer::measure(const NSAttributedString& text,
                                  const TextLayoutOptions& options) const {
  std::string key = keyFor(text, options);
  if (auto found = recent_.find(key); found != recent_.end()) return found->second;
  CGSize size;
  if (auto found = older_.find(key); found != older_.end()) {
    // Copied out before the generations shift below, because that overwrites older_ and would
    // leave the iterator dangling.
    size = found->second;
  } else {
    size = TextLayout(text, options).size();
  }
  // The 4097th size pushes the full map into older_, dropping what was there, so at most 8192
  // sizes are held. The clear is needed because a moved-from map has no promised contents.
  if (recent_.size() >= kKeptSizes) {
    older_ = std::move(recent_);
    recent_.clear();
  }
  recent_.emplace(std::move(key), size);
  return size;
}

double PangoTextMeasurer::lineHeight(const UIFont& font) const {
  const auto key = std::make_pair(font.pointSize(), font.isBold());
  if (auto found = lineHeights_.find(key); found != lineHeights_.end()) return found->second;
  TextLayoutOptions options;
  options.defaultFont = font;
  // A one-character text laid out in the font stands for a line of any text in it.
  const double height = TextLayout(NSAttributedString("中"), options).size().height;
  lineHeights_[key] = height;
  return height;
}

void PangoTextMeasurer::prepareFont(const UIFont& font) const {
  // emplace reports true only on the first insertion, so each size and weight is prepared once.
  if (preparedFonts_.emplace(font.pointSize(), font.isBold()).second) FontSystem::shared().prepare(font);
}

}  // namespace zelvo::platform
