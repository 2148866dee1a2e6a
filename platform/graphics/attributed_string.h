#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

namespace zelvo::platform {

enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class NSLineBreakMode {
  ByWordWrapping = 0,
  ByCharWrapping = 1,
  ByClipping = 2,
  ByTruncatingHead = 3,
  ByTruncatingTail = 4,
  ByTruncatingMiddle = 5,
};

// The attributes text can carry; an empty field means "not set here".
struct TextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  std::optional<UIColor> backgroundColor;
  std::optional<NSTextAlignment> alignment;
  std::optional<double> lineSpacing;

  TextAttributes withFont(UIFont f) const { auto a = *this; a.font = std::move(f); return a; }
  TextAttributes withForegroundColor(UIColor c) const { auto a = *this; a.foregroundColor = c; return a; }
  TextAttributes withBackgroundColor(UIColor c) const { auto a = *this; a.backgroundColor = c; return a; }
  TextAttributes withAlignment(NSTextAlignment v) const { auto a = *this; a.alignment = v; return a; }
  TextAttributes withLineSpacing(double v) const { auto a = *this; a.lineSpacing = v; return a; }
  bool operator==(const TextAttributes&) const = default;
};

// Text in UTF-8 with attributes over byte ranges. Runs cover the whole text, in order.
class NSAttributedString {
 public:
  struct Run {
    std::size_t location = 0;
    std::size_t length = 0;
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  NSAttributedString() = default;
  explicit NSAttributedString(std::string text, TextAttributes attributes = {})
      : text_(std::move(text)) {
    if (!text_.empty()) runs_.push_back({0, text_.size(), std::move(attributes)});
  }

  const std::string& string() const { return text_; }
  std::size_t length() const { return text_.size(); }
  const std::vector<Run>& runs() const { return runs_; }

  void append(const NSAttributedString& other) {
    for (auto run : other.runs_) {
      run.location += text_.size();
      runs_.push_back(run);
    }
    text_ += other.text_;
  }
  void append(const std::string& text, TextAttributes attributes = {}) {
    append(NSAttributedString(text, std::move(attributes)));
  }
  // Sets the given fields of the attributes over a byte range, leaving the others.
  void addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t length);

  // The attributes that hold at a byte offset.
  TextAttributes attributesAt(std::size_t offset) const;

  bool operator==(const NSAttributedString&) const = default;

 private:
  std::string text_;
  std::vector<Run> runs_;
};

}  // namespace zelvo::platform
