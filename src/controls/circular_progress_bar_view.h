#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/subscription.h"
#include "platform/ui/view.h"
#include "src/controls/arc_layer.h"

namespace zelvo {

// Hears the progress of a ring: the end angle as a fraction of a full turn, once when it is set
// and on every frame drawn. The percentage carries the same value.
class CircularProgressBarDelegate {
 public:
  virtual ~CircularProgressBarDelegate() = default;
  virtual void onProgress(double progress, double percentage) = 0;
};

// Ring looks.
enum CircularProgressBarStyle : std::int64_t {
  CircularProgressBarStyleLoading = 0,  // thin white ring of the loading overlay
  CircularProgressBarStyleDisc = 1,     // translucent disc, thick arc with round ends, shadow and dot
};

// A ring made of two arc layers: a full background circle and a progress arc from 12 o'clock
// clockwise. The layers are made by the first style or frame change, and every such change lays
// them out anew, which takes the progress back to 0: set the progress after it.
class CircularProgressBarView : public platform::UIView, public ArcAnimationDelegate {
 public:
  CircularProgressBarView();
  explicit CircularProgressBarView(const platform::CGRect& frame);
  ~CircularProgressBarView() override;

  std::shared_ptr<CircularProgressBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CircularProgressBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int64_t progressBarStyle() const { return progressBarStyle_; }
  void setProgressBarStyle(std::int64_t style);
  // The arc runs to progress × 2π (animated); not clamped.
  void setProgress(double progress);
  double currentProgress() const { return currentProgress_; }
  void setCurrentProgress(double progress) { currentProgress_ = progress; }
  const std::shared_ptr<ArcLayer>& circleLayer() const { return circleLayer_; }
  const std::shared_ptr<ArcLayer>& arcLayer() const { return arcLayer_; }

  void setFrame(const platform::CGRect& frame) override;
  // Also ends the observation of the arc's end angle, for good.
  void removeFromSuperview() override;
  void onAnimationWithStartAngle(double startAngle, double endAngle) override;

 private:
  enum class SetUpBy { Style, Frame };
  void setUpLayers(SetUpBy by);
  // The arc layer's end angle was set.
  void endAngleChanged();

  std::weak_ptr<CircularProgressBarDelegate> delegate_;
  std::int64_t progressBarStyle_ = CircularProgressBarStyleLoading;
  double currentProgress_ = 0;
  std::shared_ptr<ArcLayer> circleLayer_;
  std::shared_ptr<ArcLayer> arcLayer_;
  platform::Subscription endAngleObservation_;
};

}  // namespace zelvo
