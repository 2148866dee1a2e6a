#include "platform/graphics/text_measurer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <unicode/uchar.h>

namespace zelvo::platform {

namespace {

struct Glyph {
  char32_t code;
  double width;
  double lineHeight;
};

// Moves `i` past one UTF-8 character; `i` must be inside the string, and a sequence cut off by its
// end stops there. The lead byte gives the length: E4 B8 AD takes two more bytes, so 0x4 grows to
// 0x138 and then 0x4E2D.
char32_t decode(const std::string& s, std::size_t& i) {
  auto byte = static_cast<unsigned char>(s[i]);
  int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
  char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
    code = (code << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return code;
}

// The range takes in more than Chinese characters: a dash such as U+2014 is also one em wide and
// lets a line break on either side.
bool isWide(char32_t c) { return c >= 0x1100; }

std::vector<Glyph> glyphsOf(const NSAttributedString& text, const TextLayoutOptions& options,
                            const StandInTextMeasurer& measurer) {
  std::vector<Glyph> out;
  const auto& s = text.string();
  std::size_t i = 0, unit = 0;
  while (i < s.size()) {
    auto attributes = text.attributesAtIndex(unit);
    UIFont font = attributes.font.value_or(options.defaultFont);
    char32_t code = decode(s, i);
    // Attributes are looked up by UTF-16 unit while `i` counts bytes, and a character above U+FFFF
    // takes a surrogate pair.
    unit += code > 0xFFFF ? 2 : 1;
    if (attributes.attachment) {
      // The image's own box, breaking as a wide character does.
      const CGRect box = attributes.attachment->displayBounds();
      out.push_back({code, box.width(), std::max(measurer.lineHeight(font), box.height())});
      continue;
    }
    double em = font.pointSize();
    out.push_back({code, code == U'\n' ? 0 : (isWide(code) ? em : em / 2), measurer.lineHeight(font)});
  }
  return out;
}

struct Line {
  double width = 0;
  double height = 0;
};

}  // namespace

CGSize StandInTextMeasurer::measure(const NSAttributedString& text,
                                    const TextLayoutOptions& options) const {
  auto glyphs = glyphsOf(text, options, *this);
  double maxWidth = options.constraint.width;
  double defaultHeight = lineHeight(options.defaultFont);
  if (!text.runs().empty() && text.runs().front().attributes.font) {
    defaultHeight = lineHeight(*text.runs().front().attributes.font);
  }
  bool wraps = options.lineBreakMode == NSLineBreakMode::ByWordWrapping ||
               options.lineBreakMode == NSLineBreakMode::ByCharWrapping;
  bool singleLine = options.numberOfLines == 1;

  std::vector<Line> lines;
  Line line;
  double pendingSpace = 0;  // trailing spaces count only when more follows on the line
  auto finish = [&] {
    if (line.height == 0) line.height = defaultHeight;
    lines.push_back(line);
    line = {};
    pendingSpace = 0;
  };
  std::size_t g = 0;
  while (g < glyphs.size()) {
    const Glyph& glyph = glyphs[g];
    if (glyph.code == U'\n') {
      line.height = std::max(line.height, glyph.lineHeight);
      finish();
      ++g;
      continue;
    }
    if (glyph.code == U' ') {
      pendingSpace += glyph.width;
      line.height = std::max(line.height, glyph.lineHeight);
      ++g;
      continue;
    }
    // The next unit that must stay on one line: a wide character, or a word of narrow ones
    // (character wrapping breaks anywhere).
    std::size_t end = g + 1;
    if (!isWide(glyph.code) && options.lineBreakMode != NSLineBreakMode::ByCharWrapping) {
      while (end < glyphs.size() && !isWide(glyphs[end].code) && glyphs[end].code != U' ' &&
             glyphs[end].code != U'\n') {
        ++end;
      }
    }
    double unitWidth = 0, unitHeight = 0;
    for (std::size_t k = g; k < end; ++k) {
      unitWidth += glyphs[k].width;
      unitHeight = std::max(unitHeight, glyphs[k].lineHeight);
    }
    // Spaces at a line's start add nothing. In a 10 point font "hello world" needs 25 + 5 + 25 =
    // 55, so a width of 50 puts "world" on a second line.
    double needed = line.width + (line.width > 0 ? pendingSpace : 0) + unitWidth;
    if (!wraps || singleLine || needed <= maxWidth + 1e-9) {
      line.width = needed;
      line.height = std::max(line.height, unitHeight);
      pendingSpace = 0;
      g = end;
      continue;
    }
    // `g` stays put, so the same unit is tried again on an empty line.
    if (line.width > 0) {
      finish();
      continue;
    }
    // A unit wider than a whole line breaks inside itself.
    std::size_t k = g;
    // The first glyph is taken even when it is wider than the line; otherwise `g` would never move
    // on.
    while (k < end && (line.width + glyphs[k].width <= maxWidth + 1e-9 || line.width == 0)) {
      line.width += glyphs[k].width;
      line.height = std::max(line.height, glyphs[k].lineHeight);
      ++k;
    }
    g = k;
    if (g < glyphs.size()) finish();
  }
  // A final newline adds no line of its own: "a\n" measures as one line.
  if (line.width > 0 || line.height > 0 || lines.empty()) finish();
  if (glyphs.empty()) return {0, 0};

  std::size_t count = lines.size();
  if (options.numberOfLines > 0) count = std::min<std::size_t>(count, options.numberOfLines);
  double width = 0, height = 0;
  for (std::size_t k = 0; k < count; ++k) {
    // The first line counts however small the height limit is; later ones must fit whole.
    if (k > 0 && height + lines[k].height > options.constraint.height + 1e-9) break;
    width = std::max(width, lines[k].width);
    height += lines[k].height;
  }
  return {std::min(width, maxWidth), height};
}

namespace {
std::shared_ptr<const TextMeasurer>& installedMeasurer() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}
}  // namespace

const TextMeasurer& textMeasurer() {
  static StandInTextMeasurer standIn;
  auto& installed = installedMeasurer();
  return installed ? *installed : standIn;
}

void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  installedMeasurer() = std::move(measurer);
}

CGSize measureText(const std::string& text, const UIFont& font, CGSize constraint, int numberOfLines,
                   NSLineBreakMode lineBreakMode) {
  TextLayoutOptions options;
  options.constraint = constraint;
  options.numberOfLines = numberOfLines;
  options.lineBreakMode = lineBreakMode;
  options.defaultFont = font;
  return textMeasurer().measure(NSAttributedString(text, TextAttributes{}.withFont(font)), options);
}

// A measurer's own lineHeight must not call this, or the two would recurse without end.
double UIFont::lineHeight() const { return textMeasurer().lineHeight(*this); }

// Stops at the first strong right-to-left character, such as a Hebrew or Arabic letter; digits and
// punctuation don't count, and an empty text gives false.
bool hasRightToLeftText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const UCharDirection direction = u_charDirection(static_cast<UChar32>(decode(text, i)));
    if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

}  // namespace zelvo::platform
