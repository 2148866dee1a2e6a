#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelvo::platform {

class UIImage;

// A colour as the platform keeps it: its components in a colour space, each from 0 to 1. RGB
// colours have four components (red, green, blue, alpha); grey colours two (white, alpha).
class UIColor {
 public:
  enum class Space { RGB, Grey };

  UIColor() : UIColor(0, 0, 0, 0) {}
  static UIColor colorWithRGBA(double red, double green, double blue, double alpha) {
    return UIColor(red, green, blue, alpha);
  }
  static UIColor colorWithWhite(double white, double alpha) { return UIColor(white, alpha); }
  static UIColor clearColor() { return colorWithWhite(0, 0); }
  static UIColor whiteColor() { return colorWithWhite(1, 1); }
  static UIColor blackColor() { return colorWithWhite(0, 1); }
  // Fills with the picture repeated from the top left corner of what it fills; opaque white
  // wherever a component is asked for.
  static UIColor colorWithPatternImage(std::shared_ptr<const UIImage> image) {
    UIColor pattern = whiteColor();
    pattern.patternImage_ = std::move(image);
    return pattern;
  }

  Space space() const { return space_; }
  // The components in their space's order, alpha last.
  const std::vector<double>& components() const { return components_; }
  std::size_t numberOfComponents() const { return components_.size(); }

  // The colour in RGB terms, whatever its space.
  double red() const { return components_[0]; }
  double green() const { return space_ == Space::RGB ? components_[1] : components_[0]; }
  double blue() const { return space_ == Space::RGB ? components_[2] : components_[0]; }
  double alpha() const { return components_.back(); }
  // The picture of a pattern colour; nullptr for a plain colour.
  const std::shared_ptr<const UIImage>& patternImage() const { return patternImage_; }

  UIColor colorWithAlphaComponent(double alpha) const {
    UIColor copy = *this;
    copy.components_.back() = alpha;
    return copy;
  }

  bool operator==(const UIColor& other) const = default;

 private:
  UIColor(double red, double green, double blue, double alpha)
      : space_(Space::RGB), components_{red, green, blue, alpha} {}
  UIColor(double white, double alpha) : space_(Space::Grey), components_{white, alpha} {}

  Space space_;
  std::vector<double> components_;
  std::shared_ptr<const UIImage> patternImage_;
};

}  // namespace zelvo::platform
