#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class ListDialogView;

// Every call is optional.
class ListDialogViewDelegate {
 public:
  virtual ~ListDialogViewDelegate() = default;
  // The close button was tapped. A delegate that implements it keeps the dialog open; without it
  // the close button dismisses.
  virtual void listDialogDidClickTitleButton(ListDialogView& dialog) {}
  virtual bool implementsListDialogDidClickTitleButton() const { return false; }
  // A row was tapped; 0 is the top row.
  virtual void listDialog(ListDialogView& dialog, std::int64_t position) {}
  virtual void listDialogWillShow(ListDialogView& dialog) {}
  virtual void listDialogDidShow(ListDialogView& dialog) {}
  virtual void listDialogWillDismiss(ListDialogView& dialog) {}
  virtual void listDialogDidDismiss(ListDialogView& dialog) {}
};

// A small modal choice list: a 280-wide panel with a blue title bar and a close button over one
// white row per title, in the middle of the last window over a dimmed screen. It zooms in and
// out with its whole window-sized container; a tap around the panel closes it. A panel taller
// than the screen scrolls in a column. Rows and the close button share one touch lock.
//
// The panel lies in its container (through the scroll view, when it has one) only while shown,
// so the window holds the dialog while it shows and nothing holds it once it is gone.
class ListDialogView : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kWidth = 280;
  static constexpr double kTitleHeight = 52.8;
  static constexpr double kRowHeight = 44;
  static constexpr std::int64_t kCloseButtonPosition = -1;
  static constexpr double kAnimationDuration = 0.2;

  ListDialogView(const std::vector<std::string>& items, const std::optional<std::string>& title);

  void show();
  void dismiss();
  void coverClick() { dismiss(); }

  void controlContainerWillClick(ControlContainer& item) override;
  void controlContainerDidClick(ControlContainer& item) override;
  void controlContainerCancelClick(ControlContainer& item) override;

  const std::vector<std::string>& items() const { return items_; }
  std::shared_ptr<ListDialogViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ListDialogViewDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<platform::UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ControlContainer>& closeButton() const { return closeButton_; }
  const std::vector<std::shared_ptr<ControlContainer>>& rows() const { return rows_; }
  // Only for a panel taller than the screen.
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::UIView>& listDialogBackgroundView() const { return background_; }
  const std::shared_ptr<platform::UIView>& listDialogContainer() const { return container_; }
  const std::shared_ptr<platform::UIView>& topCover() const { return topCover_; }
  const std::shared_ptr<platform::UIView>& leftCover() const { return leftCover_; }
  const std::shared_ptr<platform::UIView>& rightCover() const { return rightCover_; }
  const std::shared_ptr<platform::UIView>& bottomCover() const { return bottomCover_; }

 private:
  void tell(void (ListDialogViewDelegate::*call)(ListDialogView&));
  void buildTitleBar(const std::optional<std::string>& title);
  void buildCovers(const platform::CGRect& window);
  platform::UIView& panelHolder() const;

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<std::string> items_;
  std::weak_ptr<ListDialogViewDelegate> delegate_;
  std::shared_ptr<platform::UILabel> titleLabel_;
  std::shared_ptr<ControlContainer> closeButton_;
  std::vector<std::shared_ptr<ControlContainer>> rows_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<platform::UIView> background_;
  std::shared_ptr<platform::UIView> container_;
  std::shared_ptr<platform::UIView> topCover_;
  std::shared_ptr<platform::UIView> leftCover_;
  std::shared_ptr<platform::UIView> rightCover_;
  std::shared_ptr<platform::UIView> bottomCover_;
  bool itemClickLock_ = false;
  std::int64_t itemClickLockPosition_ = 0;
};

}  // namespace zelvo
