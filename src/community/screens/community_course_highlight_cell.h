#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// A highlighted problem of a subject: the subject and the time on top, the text, the answer
// line under it. The text's label grows with the text, and the cell with it.
class CommunityCourseHighlightCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kContentFontSize = 17;
  static constexpr int kMaxLines = 500;

  explicit CommunityCourseHighlightCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                        std::string reuseIdentifier = reuseID<CommunityCourseHighlightCell>());

  std::shared_ptr<platform::UILabel> courseLabel() const { return courseLabel_.lock(); }
  std::shared_ptr<platform::UILabel> timestamp() const { return timestamp_.lock(); }
  std::shared_ptr<platform::UILabel> answerLabel() const { return answerLabel_.lock(); }
  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_.lock(); }

  // Content that is not a text shows as empty. The label and the cell only ever grow.
  void reLayoutByContent(const nlohmann::json& content);
  // The cell's frame height.
  double getCellHeight() const override { return frame().height(); }

 private:
  std::weak_ptr<platform::UILabel> courseLabel_;
  std::weak_ptr<platform::UILabel> timestamp_;
  std::weak_ptr<platform::UILabel> answerLabel_;
  std::weak_ptr<platform::UILabel> contentLabel_;
};

}  // namespace zelvo
