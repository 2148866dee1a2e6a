#pragma once

#include <memory>
#include <vector>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/view.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/circular_progress_bar_view.h"

namespace zelvo {

// The plan page's header row: the ring with today's beaten share in figures inside it, the line
// under the figures and the quote below the ring. The percentage counts up with the ring.
class PlanControllerHeaderCell : public platform::UITableViewCell,
                                 public CellProtocol,
                                 public CircularProgressBarDelegate {
 public:
  static constexpr double kHeight = 240;
  static constexpr double kRingTop = 20;
  static constexpr double kRingSide = 160;

  explicit PlanControllerHeaderCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<PlanControllerHeaderCell>());

  std::shared_ptr<CircularProgressBarView> circularProgressBar() const { return circularProgressBar_.lock(); }
  std::shared_ptr<platform::UILabel> percentageLabel() const { return percentageLabel_.lock(); }
  std::shared_ptr<platform::UILabel> beatenLabel() const { return beatenLabel_.lock(); }
  std::shared_ptr<platform::UILabel> bottomQuoteLabel() const { return bottomQuoteLabel_.lock(); }

  double getCellHeight() const override { return kHeight; }
  void onProgress(double progress, double percentage) override;

 private:
  std::weak_ptr<CircularProgressBarView> circularProgressBar_;
  std::weak_ptr<platform::UILabel> percentageLabel_;
  std::weak_ptr<platform::UILabel> beatenLabel_;
  std::weak_ptr<platform::UILabel> bottomQuoteLabel_;
};

// The counts of today's plan (answered, missing, target), or, without a plan, the tips with the
// link to the plan setting.
class PlanControllerStateCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit PlanControllerStateCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                   std::string reuseIdentifier = reuseID<PlanControllerStateCell>());

  std::shared_ptr<platform::UILabel> answerCount() const { return answerCount_.lock(); }
  std::shared_ptr<platform::UILabel> unanswerCount() const { return unanswerCount_.lock(); }
  std::shared_ptr<platform::UILabel> totalCount() const { return totalCount_.lock(); }
  std::shared_ptr<platform::UIView> stateLayout() const { return stateLayout_.lock(); }
  std::shared_ptr<platform::UIView> tipsLayout() const { return tipsLayout_.lock(); }
  std::shared_ptr<platform::UILabel> settingButton() const { return settingButton_.lock(); }
  // The captions under the counts take the theme's mode: their day grey fades on the night panel.
  void setNight(bool night);

  double getCellHeight() const override { return frame().height(); }

 private:
  std::vector<std::weak_ptr<platform::UILabel>> captions_;
  std::weak_ptr<platform::UILabel> answerCount_;
  std::weak_ptr<platform::UILabel> unanswerCount_;
  std::weak_ptr<platform::UILabel> totalCount_;
  std::weak_ptr<platform::UIView> stateLayout_;
  std::weak_ptr<platform::UIView> tipsLayout_;
  std::weak_ptr<platform::UILabel> settingButton_;
};

// The tips without a plan as a row of its own; registered with the list, shown by no row.
class PlanControllerTipsCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit PlanControllerTipsCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                  std::string reuseIdentifier = reuseID<PlanControllerTipsCell>());

  std::shared_ptr<platform::UILabel> settingButton() const { return settingButton_.lock(); }

  double getCellHeight() const override { return frame().height(); }

 private:
  std::weak_ptr<platform::UILabel> settingButton_;
};

}  // namespace zelvo
