#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

class FirstConfigContentView;

class FirstConfigContentViewDelegate {
 public:
  virtual ~FirstConfigContentViewDelegate() = default;
  virtual void firstConfig(FirstConfigContentView& view, std::int32_t position) = 0;
};

// The rows of one stage page of the first-run configuration: 280 wide, 44 each, a title on the
// left and the value (blue "请设置" while unset) before an arrow. Rows are dictionaries with
// "first_config_title" and "first_config_subtitle"; the screen replaces them and refreshes.
class FirstConfigContentView : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kWidth = 280;
  static constexpr double kRowHeight = 44;

  using platform::UIView::UIView;

  // Builds the rows, once; nothing for an empty list.
  void makeWithContents(const std::vector<nlohmann::json>& contents);
  // Shows row n's title and value again; nothing beyond the rows.
  void refreshRow(std::int32_t row);
  // Whether some row's value is the empty text; a row without a value does not count.
  bool checkEmpty() const;

  std::vector<nlohmann::json>& contents() { return contents_; }
  void setContents(std::vector<nlohmann::json> contents) { contents_ = std::move(contents); }
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  std::shared_ptr<FirstConfigContentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<FirstConfigContentViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<std::shared_ptr<ControlContainer>>& itemContainers() const { return itemContainers_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& titles() const { return titles_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& subtitles() const { return subtitles_; }

  void controlContainerDidClick(ControlContainer& row) override;

 private:
  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<nlohmann::json> contents_;
  std::string sign_;
  std::weak_ptr<FirstConfigContentViewDelegate> delegate_;
  std::vector<std::shared_ptr<ControlContainer>> itemContainers_;
  std::vector<std::shared_ptr<platform::UILabel>> titles_;
  std::vector<std::shared_ptr<platform::UILabel>> subtitles_;
};

}  // namespace zelvo
