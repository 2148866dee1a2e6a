#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/controls/single_line_view.h"

namespace zelvo {

class ButtonRow;

class ButtonRowDelegate {
 public:
  virtual ~ButtonRowDelegate() = default;
  virtual void buttonRow(ButtonRow& row, int position) = 0;
};

// A white row of equal, whole-point-wide buttons, each a grey title with an optional 16-point
// icon before it, parted by short vertical lines and framed by lines at top and bottom. Laid
// out once, at construction; icons show only when there is one name per title.
class ButtonRow : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kIconSize = 16;
  static constexpr double kIconGap = 8;
  static constexpr double kFontSize = 16;
  static constexpr std::uint32_t kLineColor = 0xFFE4E4E4;

  ButtonRow(const std::vector<std::string>& titles, const std::optional<std::vector<std::string>>& icons,
            const platform::CGRect& frame);

  std::shared_ptr<ButtonRowDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ButtonRowDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<std::shared_ptr<ControlContainer>>& buttonContainers() const { return buttonContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& titleLabels() const { return titleLabels_; }
  const std::vector<std::shared_ptr<platform::UIImageView>>& iconImages() const { return iconImages_; }
  const std::shared_ptr<SingleLineView>& topSeparator() const { return topSeparator_; }
  const std::shared_ptr<SingleLineView>& bottomSeparator() const { return bottomSeparator_; }

  void controlContainerDidClick(ControlContainer& container) override;

 private:
  std::shared_ptr<SingleLineView> makeLine(const platform::CGRect& frame, bool horizontal);

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<std::string> titles_;
  std::optional<std::vector<std::string>> icons_;
  std::vector<std::shared_ptr<ControlContainer>> buttonContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> titleLabels_;
  std::vector<std::shared_ptr<platform::UIImageView>> iconImages_;
  std::shared_ptr<SingleLineView> topSeparator_;
  std::shared_ptr<SingleLineView> bottomSeparator_;
  std::weak_ptr<ButtonRowDelegate> delegate_;
};

}  // namespace zelvo
