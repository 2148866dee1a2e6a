#pragma once

#include <memory>
#include <string>

#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// The row of the problem screen that shows the exam item's page. The page scrolls with the list,
// so the row is as tall as the page's content.
class ProblemDetailMainContentCell : public platform::UITableViewCell, public CellProtocol {
 public:
  // The web view's height until the page has laid out.
  static constexpr double kInitialHeight = 300;

  explicit ProblemDetailMainContentCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<ProblemDetailMainContentCell>());

  std::shared_ptr<ZelvoWebView> webView() const { return webView_.lock(); }
  // The screen loads the page through the web view itself.
  void loadHtml(const std::string&, const std::string&) {}
  // Stretches the web view to the page's content and answers that height; before the page has
  // laid out, the web view's own height.
  double getCellHeight() const override;

 private:
  std::weak_ptr<ZelvoWebView> webView_;
};

}  // namespace zelvo
