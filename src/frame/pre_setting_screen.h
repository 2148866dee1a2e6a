#pragma once

namespace zelvo {

// A screen with a pre-setting mode of the early set-up flow, for openers that make it by class
// name and cannot see its class.
class PreSettingScreen {
 public:
  virtual ~PreSettingScreen() = default;
  virtual void setInPreSettingMode(bool on) = 0;
};

}  // namespace zelvo
