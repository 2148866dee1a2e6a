#pragma once

#include <string>

namespace zelvo::platform {

// A font as a value: a name and a point size. The system font has the name "System"; which
// face draws it is the text layout's business.
class UIFont {
 public:
  static constexpr const char* kSystemFontName = "System";
  static constexpr const char* kBoldSystemFontName = "System-Bold";

  UIFont() = default;
  static UIFont systemFontOfSize(double size) { return UIFont(kSystemFontName, size, false); }
  static UIFont boldSystemFontOfSize(double size) { return UIFont(kBoldSystemFontName, size, true); }
  static UIFont fontWithName(std::string name, double size) {
    bool bold = name.find("Bold") != std::string::npos;
    return UIFont(std::move(name), size, bold);
  }
  // The platform's standard sizes.
  static double systemFontSize() { return 14; }
  static double labelFontSize() { return 17; }
  static double buttonFontSize() { return 18; }

  const std::string& fontName() const { return name_; }
  double pointSize() const { return size_; }
  bool isBold() const { return bold_; }
  bool isSystemFont() const { return name_ == kSystemFontName || name_ == kBoldSystemFontName; }
  UIFont fontWithSize(double size) const { return UIFont(name_, size, bold_); }
  // The height of one line as the installed text measurer lays it out.
  double lineHeight() const;

  bool operator==(const UIFont&) const = default;

 private:
  UIFont(std::string name, double size, bool bold) : name_(std::move(name)), size_(size), bold_(bold) {}
  std::string name_ = kSystemFontName;
  double size_ = 17;
  bool bold_ = false;
};

}  // namespace zelvo::platform
