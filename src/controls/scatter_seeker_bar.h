#pragma once

#include <any>
#include <vector>

#include "platform/ui/view.h"

namespace zelvo {

// An empty area that draws nothing and keeps the touches that land on it.
class ScatterSeekerBar : public platform::UIView {
 public:
  // The counts are not kept.
  ScatterSeekerBar(const std::vector<std::any>& countArray, const platform::CGRect& frame) : UIView(frame) {}

  const std::vector<std::any>& countArray() const { return countArray_; }
  void setCountArray(std::vector<std::any> countArray) { countArray_ = std::move(countArray); }

  void touchesBegan(const platform::TouchSet&, platform::UIEvent*) override {}
  void touchesMoved(const platform::TouchSet&, platform::UIEvent*) override {}
  void touchesEnded(const platform::TouchSet&, platform::UIEvent*) override {}
  void touchesCancelled(const platform::TouchSet&, platform::UIEvent*) override {}
  bool handlesTouchesItself() const override { return true; }
  void drawRect(const platform::CGRect&) override {}

 private:
  std::vector<std::any> countArray_;
};

}  // namespace zelvo
