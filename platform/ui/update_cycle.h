#pragma once

#include <memory>
#include <vector>

namespace zelvo::platform {

class CALayer;
class UIView;

// The pass at the end of a run loop turn that lays out the views that asked for it and then
// displays the layers that asked for it, as the platform does before it draws.
class UpdateCycle {
 public:
  static UpdateCycle& shared();

  void viewNeedsLayout(UIView& view);
  void layerNeedsDisplay(CALayer& layer);
  // Runs the pass now (the UI driver and tests call it; the run loop calls it on its own).
  void run();

 private:
  void schedule();
  struct Entry {
    std::weak_ptr<int> life;
    void* object;
  };
  std::vector<Entry> layout_;
  std::vector<Entry> display_;
  bool scheduled_ = false;
};

}  // namespace zelvo::platform
