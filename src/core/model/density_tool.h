#pragma once

namespace zelvo {

class DensityTool {
 public:
  // Pixels per point of the main screen.
  static double getScaleFactor();
};

}  // namespace zelvo
