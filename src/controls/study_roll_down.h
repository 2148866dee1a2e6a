#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class StudyRollDown;

// Told of a roll-down's life and of taps on its items; every call is optional.
class StudyRollDownDelegate {
 public:
  virtual ~StudyRollDownDelegate() = default;
  virtual void studyRollDown(StudyRollDown& rollDown, std::int32_t position) {}
  virtual void studyRollDownWillShow(StudyRollDown& rollDown) {}
  virtual void studyRollDownDidShow(StudyRollDown& rollDown) {}
  virtual void studyRollDownWillDismiss(StudyRollDown& rollDown) {}
  virtual void studyRollDownDidDismiss(StudyRollDown& rollDown) {}
};

// The subject chooser: a panel of names in three columns that rolls down from a line of the
// screen over a blurred, darkened copy of what lies below it. A tap on a name reports its index
// and leaves the panel open; a tap anywhere else closes it. Made, shown once and dismissed.
class StudyRollDown : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kDefaultItemHeight = 44;
  static constexpr double kDefaultFontSize = 18;
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kBlurRadius = 12;
  static constexpr double kCoverAlpha = 0.5;

  static std::shared_ptr<StudyRollDown> newStudyRollDownWithItems(const std::vector<std::string>& items,
                                                                  double itemHeight = kDefaultItemHeight,
                                                                  double fontSize = kDefaultFontSize);
  // As large as the main screen; without items nothing is built.
  explicit StudyRollDown(const std::vector<std::string>& items, double itemHeight = kDefaultItemHeight,
                         double fontSize = kDefaultFontSize);

  // Highlights one item (an index outside the items highlights none) in place of the last.
  void setHightlightedPosition(std::int32_t position);
  std::int32_t cachedHighlightedPosition() const { return cachedHighlightedPosition_; }

  void show() { showAtY(0); }
  // Rolls the panel down from the line y of the last window, over the whole window.
  void showAtY(double y);
  void dismiss();
  void backgroundClick();

  std::shared_ptr<StudyRollDownDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StudyRollDownDelegate> delegate) { delegate_ = std::move(delegate); }

  void controlContainerDidClick(ControlContainer& item) override;

  // The parts, for the screens' looks and the tests.
  const std::shared_ptr<platform::UIView>& content() const { return content_; }
  const std::shared_ptr<platform::UIView>& contentCover() const { return contentCover_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& cachedItemViews() const { return cachedItemViews_; }
  const std::shared_ptr<platform::UIImageView>& blurBackgroundView() const { return blurBackgroundView_; }
  const std::shared_ptr<platform::UIView>& backgroundContainer() const { return backgroundContainer_; }
  const std::shared_ptr<platform::UIView>& backgroundCover() const { return backgroundCover_; }
  const std::shared_ptr<platform::UIView>& topCover() const { return topCover_; }

 private:
  void tell(void (StudyRollDownDelegate::*call)(StudyRollDown&));
  double contentHeight() const;

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::shared_ptr<platform::UIView> content_;
  std::shared_ptr<platform::UIView> contentCover_;
  std::vector<std::shared_ptr<platform::UILabel>> cachedItemViews_;
  std::int32_t cachedHighlightedPosition_ = -1;
  std::shared_ptr<platform::UIImageView> blurBackgroundView_;
  std::shared_ptr<platform::UIView> backgroundContainer_;
  std::shared_ptr<platform::UIView> backgroundCover_;
  std::shared_ptr<platform::UIView> topCover_;
  std::weak_ptr<StudyRollDownDelegate> delegate_;
};

}  // namespace zelvo
