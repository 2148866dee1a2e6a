#pragma once

#include <string>
#include <vector>

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

enum class UIUserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1 };

// The device the app believes it runs on. Defaults to a 375 × 667-point phone at scale 2; a
// test sets other values before the code under test reads them.
class DeviceProfile {
 public:
  static DeviceProfile& current();

  DeviceProfile();

  CGSize screenSize() const { return screenSize_; }
  void setScreenSize(CGSize size) { screenSize_ = size; }
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }
  double statusBarHeight() const { return statusBarHeight_; }
  void setStatusBarHeight(double height) { statusBarHeight_ = height; }
  // The height of the on-screen keyboard, in points.
  double keyboardHeight() const { return keyboardHeight_; }
  void setKeyboardHeight(double height) { keyboardHeight_ = height; }
  UIUserInterfaceIdiom interfaceIdiom() const { return idiom_; }
  void setInterfaceIdiom(UIUserInterfaceIdiom idiom) { idiom_ = idiom; }
  // The OS version text, such as "10.3.1".
  const std::string& systemVersion() const { return systemVersion_; }
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  // The hardware model; by default the machine field of uname.
  const std::string& model() const { return model_; }
  void setModel(std::string model) { model_ = std::move(model); }
  const std::vector<std::string>& preferredLanguages() const { return languages_; }
  void setPreferredLanguages(std::vector<std::string> languages) {
    languages_ = std::move(languages);
  }

 private:
  CGSize screenSize_{375, 667};
  double scale_ = 2;
  double statusBarHeight_ = 20;
  double keyboardHeight_ = 216;
  UIUserInterfaceIdiom idiom_ = UIUserInterfaceIdiom::Phone;
  std::string systemVersion_ = "10.3.1";
  std::string model_;
  std::vector<std::string> languages_{"zh-Hans-CN", "en"};
};

}  // namespace zelvo::platform
