#pragma once

#include <cstdint>

#include "platform/ui/view.h"

namespace zelvo {

// The small disc in front of a chapter row, drawn in one of three states: 0 a grey dot, 1 a blue
// ring, 2 a blue disc with a white ring inside. Any other state draws nothing.
class MultiStateView : public platform::UIView {
 public:
  MultiStateView(std::int64_t state, const platform::CGRect& frame);

  std::int64_t currentState() const { return currentState_; }
  void setCurrentState(std::int64_t state);
  void setState(std::int64_t state) { setCurrentState(state); }

  void drawRect(const platform::CGRect& rect) override;

 private:
  std::int64_t currentState_;
};

}  // namespace zelvo
