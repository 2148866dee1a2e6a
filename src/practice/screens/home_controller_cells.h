#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/circular_progress_bar_view.h"

namespace zelvo {

// The statistics over the home screen's header picture: the ranking ring with its share, the
// accuracy, all and today's answers, and a bar with the daily question at the bottom.
class HomeControllerHeaderCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 303;

  explicit HomeControllerHeaderCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<HomeControllerHeaderCell>());

  std::shared_ptr<CircularProgressBarView> progressBar() const { return progressBar_.lock(); }
  std::shared_ptr<platform::UILabel> percentageLabel() const { return percentageLabel_.lock(); }
  std::shared_ptr<platform::UILabel> accuracyPercentageLabel() const { return accuracyPercentageLabel_.lock(); }
  std::shared_ptr<platform::UILabel> totalAnswerCountLabel() const { return totalAnswerCountLabel_.lock(); }
  std::shared_ptr<platform::UILabel> todayAnswerCountLabel() const { return todayAnswerCountLabel_.lock(); }
  std::shared_ptr<platform::UILabel> defeatLabel() const { return defeatLabel_.lock(); }
  std::shared_ptr<platform::UILabel> dailyQuestionLabel() const { return dailyQuestionLabel_.lock(); }
  // The tappable bar of the daily question.
  std::shared_ptr<platform::UIView> dailyQuestionLayout() const { return dailyQuestionLayout_.lock(); }

  double getCellHeight() const override { return kHeight; }

 private:
  std::weak_ptr<CircularProgressBarView> progressBar_;
  std::weak_ptr<platform::UILabel> percentageLabel_;
  std::weak_ptr<platform::UILabel> accuracyPercentageLabel_;
  std::weak_ptr<platform::UILabel> totalAnswerCountLabel_;
  std::weak_ptr<platform::UILabel> todayAnswerCountLabel_;
  std::weak_ptr<platform::UILabel> defeatLabel_;
  std::weak_ptr<platform::UILabel> dailyQuestionLabel_;
  std::weak_ptr<platform::UIView> dailyQuestionLayout_;
};

// A practice entry: its icon and title. 60 points high.
class HomeControllerCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit HomeControllerCommonCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<HomeControllerCommonCell>());

  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UILabel> title() const { return title_.lock(); }

  double getCellHeight() const override { return frame().height(); }

 private:
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UILabel> title_;
};

// The card at the bottom of the home screen: its kind ("学习方法" or "轻松一刻"), the article's
// title and its text without a line limit, and a share picture.
class HomeControllerFooterCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit HomeControllerFooterCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<HomeControllerFooterCell>());

  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<platform::UILabel> textTitle() const { return textTitle_.lock(); }
  std::shared_ptr<platform::UILabel> textContent() const { return textContent_.lock(); }
  std::shared_ptr<platform::UIImageView> shareButton() const { return shareButton_.lock(); }
  // The widths of the text and of the kind label: the screen's width, whole points, less 30.
  double textContentHeightConstraint() const { return textContentHeightConstraint_; }
  double titleLabelHeightConstraint() const { return titleLabelHeightConstraint_; }

  // The text (a missing or non-text one shows as empty) and the title (empty when none).
  void layoutWithTextContent(const nlohmann::json& content, const nlohmann::json& title);

  // The height the card's content needs, plus 3.
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  // Lays the labels out from the top at the constraints' width; gives the bottom.
  double layoutContent() const;

  std::weak_ptr<platform::UILabel> titleLabel_;
  std::weak_ptr<platform::UILabel> textTitle_;
  std::weak_ptr<platform::UILabel> textContent_;
  std::weak_ptr<platform::UIImageView> shareButton_;
  double textContentHeightConstraint_ = 0;
  double titleLabelHeightConstraint_ = 0;
};

}  // namespace zelvo
