#pragma once

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace zelvo {

// The full-screen card a senior student sees at launch in an exam year: the launch image with a
// rounded block that counts the days to the college entrance exam (00:00 on 7 June of the exam
// year) or names the exam day. It covers the window for 2 s, then grows and fades away.
class CountDownScreenView : public platform::UIView {
 public:
  // The block is lower on the 480-point screen.
  static constexpr double kShortScreenContainerHeight = 160;
  static constexpr double kContainerHeight = 230;

  CountDownScreenView() : CountDownScreenView(platform::CGRect{}) {}
  explicit CountDownScreenView(const platform::CGRect& frame);

  // The parts of the card's interface, held weakly; the card's view tree holds them.
  std::shared_ptr<platform::UIView> view() const { return view_.lock(); }
  std::shared_ptr<platform::UIImageView> bgImage() const { return bgImage_.lock(); }
  std::shared_ptr<platform::UIView> calendarContainer() const { return calendarContainer_.lock(); }
  std::shared_ptr<platform::UILabel> countDownTitleLabel() const { return countDownTitleLabel_.lock(); }
  std::shared_ptr<platform::UILabel> countDownLabel() const { return countDownLabel_.lock(); }
  std::shared_ptr<platform::UILabel> countDownDayLabel() const { return countDownDayLabel_.lock(); }
  // The block's height.
  double containerHeightConstraint() const { return containerHeightConstraint_; }
  void setContainerHeightConstraint(double height);

  // The card takes the frame; its view fills it.
  void setFrame(const platform::CGRect& frame) override;
  void layoutSubviews() override;

  // Fills the three texts for the current moment.
  void fillTexts();
  // Lays the card over everything in the window, then grows, fades and leaves it.
  void showOverWindow(platform::UIWindow& window);

 private:
  void loadInterface();

  std::weak_ptr<platform::UIView> view_;
  std::weak_ptr<platform::UIImageView> bgImage_;
  std::weak_ptr<platform::UIView> calendarContainer_;
  std::weak_ptr<platform::UILabel> countDownTitleLabel_;
  std::weak_ptr<platform::UILabel> countDownLabel_;
  std::weak_ptr<platform::UILabel> countDownDayLabel_;
  double containerHeightConstraint_ = kContainerHeight;
};

}  // namespace zelvo
