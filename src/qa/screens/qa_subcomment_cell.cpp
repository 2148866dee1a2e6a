/*
 * Places one comment view in a clear, unselectable row. Each layout takes the height from the
 * view's last configuration, so a changed row width resizes the frame but does not wrap the text
 * again.
 */
#include "src/qa/screens/qa_subcomment_cell.h"

namespace zelvo {

QASubcommentCell::QASubcommentCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  setBackgroundColor(platform::UIColor::clearColor());
  subcommentView_ = contentView()->addSubview<QASubcommentView>();
}

void QASubcommentCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width() - kLeft - kRight;
  subcommentView_->setFrame(platform::CGRect::make(kLeft, 0, width, subcommentView_->intrinsicContentSize().height));
}

}  // namespace zelvo
