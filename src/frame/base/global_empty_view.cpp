/*
 * Builds a placeholder view whose picture and text line are placed as one centred block on each
 * layout pass.
 */
#include "src/frame/base/global_empty_view.h"

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {

constexpr double kPictureSize = 150;
constexpr double kGap = 12;
constexpr double kTextHeight = 20;

// Keeps the picture and the text centred as the frame changes.
class GlobalEmptyView : public platform::UIView {
 public:
  explicit GlobalEmptyView(const CGRect& frame) : UIView(frame) {
    picture_ = addSubview<platform::UIImageView>(platform::UIImage::imageNamed("global_empty"));
    text_ = std::make_shared<platform::UILabel>();
    text_->setText("暂无内容");
    text_->setFont(platform::UIFont::systemFontOfSize(14));
    text_->setTextColor(ColorTool::colorFromHex(0xFF999999));
    text_->setTextAlignment(platform::NSTextAlignment::Center);
    addSubview(text_);
    setNeedsLayout();
  }

  void layoutSubviews() override {
    CGRect b = bounds();
    // The block is 150 + 12 + 20 = 182 high. In a view of 320 x 480, top is (480 - 182) / 2 = 149,
    // the picture starts at x = 85 and the text at y = 149 + 150 + 12 = 311. Below a height of 182
    // top turns negative and the block sticks out equally above and below.
    double top = (b.height() - kPictureSize - kGap - kTextHeight) / 2;
    picture_->setFrame(CGRect::make((b.width() - kPictureSize) / 2, top, kPictureSize, kPictureSize));
    text_->setFrame(CGRect::make(0, top + kPictureSize + kGap, b.width(), kTextHeight));
  }

 private:
  std::shared_ptr<platform::UIImageView> picture_;
  std::shared_ptr<platform::UILabel> text_;
};

}  // namespace

std::shared_ptr<platform::UIView> makeGlobalEmptyView(const CGRect& frame) {
  return std::make_shared<GlobalEmptyView>(frame);
}

}  // namespace zelvo
