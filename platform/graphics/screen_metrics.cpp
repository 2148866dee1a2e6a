#include "platform/graphics/screen_metrics.h"

#include "platform/graphics/screen_metrics_override.h"

namespace zelvo::platform {

namespace {
struct Metrics {
  CGSize size{375, 667};
  double scale = 2;
  double statusBar = 20;
};
Metrics& metrics() {
  static Metrics m;
  return m;
}
}  // namespace

CGSize mainScreenSize() { return metrics().size; }
double mainScreenScale() { return metrics().scale; }
double mainStatusBarHeight() { return metrics().statusBar; }

void setMainScreenMetrics(CGSize size, double scale, double statusBarHeight) {
  metrics() = {size, scale, statusBarHeight};
}

}  // namespace zelvo::platform
