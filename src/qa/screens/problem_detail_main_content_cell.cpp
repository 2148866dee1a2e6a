/*
 * Builds a list row around one web view that spans the row's width, and takes the row's height
 * from the page in it.
 */
#include "src/qa/screens/problem_detail_main_content_cell.h"

#include <algorithm>

namespace zelvo {

using platform::CGRect;

ProblemDetailMainContentCell::ProblemDetailMainContentCell(platform::UITableViewCellStyle style,
                                                           std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kInitialHeight));
  auto web = contentView()->addSubview<ZelvoWebView>(CGRect::make(0, 0, 320, kInitialHeight));
  web->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  web->setShouldFitContentSize(true);
  web->pageHost().setBounces(false);
  webView_ = web;
}

double ProblemDetailMainContentCell::getCellHeight() const {
  auto web = webView();
  if (!web) return 0;
  const double content = web->contentSize().height;
  const CGRect frame = web->frame();
  // The resize is part of the answer: pageContentSizeChanged calls this method only for that
  // effect. A content height of 0 leaves the frame alone, so the initial 300 is returned.
  if (content > 0) web->setFrame(CGRect::make(0, 0, frame.width(), content));
  return std::max(content, web->frame().height());
}

}  // namespace zelvo
