#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The 10-point spacer row between groups of rows.
class CommonEmptyCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit CommonEmptyCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                           std::string reuseIdentifier = reuseID<CommonEmptyCell>());
  double getCellHeight() const override { return 10; }
};

// The load-more row at the end of a paged list: a text and a spinner beside it.
class CommonMoreCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit CommonMoreCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                          std::string reuseIdentifier = reuseID<CommonMoreCell>());

  // 0 everything loaded (no text), 1 loading, 2 failed (tap to retry); any other state changes
  // nothing. The spinner is hidden, not stopped, outside state 1.
  void loading(std::int32_t state);
  void startLoadingWithLabel(const std::string& text);
  void stopLoadingWithLabel(const std::string& text);

  const std::shared_ptr<platform::UILabel>& moreLabel() const { return moreLabel_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& loadingBar() const { return loadingBar_; }
  double getCellHeight() const override { return 44; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::UILabel> moreLabel_;
  std::shared_ptr<platform::UIActivityIndicatorView> loadingBar_;
};

// The tall row shown in place of an empty list's content; the screen fills and paints its views.
class CommonEmptyIndicatorCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit CommonEmptyIndicatorCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<CommonEmptyIndicatorCell>());

  std::shared_ptr<platform::UILabel> emptyIndicatorLabel() const { return emptyIndicatorLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> emptyIndicatorIcon() const { return emptyIndicatorIcon_.lock(); }
  std::shared_ptr<platform::UIView> gapView() const { return gapView_.lock(); }
  std::shared_ptr<platform::UIView> contentBackground() const { return contentBackground_.lock(); }
  double getCellHeight() const override { return 358; }

 private:
  std::weak_ptr<platform::UILabel> emptyIndicatorLabel_;
  std::weak_ptr<platform::UIImageView> emptyIndicatorIcon_;
  std::weak_ptr<platform::UIView> gapView_;
  std::weak_ptr<platform::UIView> contentBackground_;
};

}  // namespace zelvo
