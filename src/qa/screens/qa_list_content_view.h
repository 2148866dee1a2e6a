#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The block of a problem's or an answer's title, text and picture in the Q&A lists, laid out by
// hand for a width. Its parts exist only while they show something; the height is always a
// whole number of points.
class QAListContentView : public platform::UIView {
 public:
  // The height every caller passes: no limit.
  static constexpr double kUnbounded = 99999;
  static constexpr double kGap = 12;
  static constexpr double kPictureHeight = 120;

  QAListContentView();

  // Title, content and URL count only when they are texts of at least one character. Only the
  // size's width is read. Answers the height.
  double configContentWithTitle(const nlohmann::json& title, const nlohmann::json& content,
                                const nlohmann::json& imgUrl, bool solved, bool shorten, platform::CGSize size);
  void layoutSubviews() override;
  // (frame width, contentHeight).
  platform::CGSize intrinsicContentSize() const;
  platform::CGSize sizeThatFits(platform::CGSize size) const override;

  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_; }
  std::shared_ptr<platform::UIImageView> imageView() const { return imageView_; }
  std::int32_t imagePresentMode() const { return imagePresentMode_; }
  void setImagePresentMode(std::int32_t mode) { imagePresentMode_ = mode; }
  const std::optional<platform::UIColor>& titleColor() const { return titleColor_; }
  void setTitleColor(std::optional<platform::UIColor> color);
  const std::optional<platform::UIColor>& contentColor() const { return contentColor_; }
  void setContentColor(std::optional<platform::UIColor> color);

  const std::optional<std::string>& cachedTitle() const { return cachedTitle_; }
  const std::optional<std::string>& cachedContent() const { return cachedContent_; }
  const std::optional<std::string>& cachedImageUrl() const { return cachedImageUrl_; }
  bool cachedSolved() const { return cachedSolved_; }
  double contentHeight() const { return contentHeight_; }

  // Kept for the owner; the view reads none of them.
  std::shared_ptr<CellUpdateDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CellUpdateDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int64_t cachedRow() const { return cachedRow_; }
  void setCachedRow(std::int64_t row) { cachedRow_ = row; }
  std::int64_t cachedSection() const { return cachedSection_; }
  void setCachedSection(std::int64_t section) { cachedSection_ = section; }

 private:
  double layOutTitle(const std::string& title, bool solved, bool indicator, bool shorten, double width);
  double layOutContent(const std::string& text, bool solved, bool indicator, bool shorten, double top, double width);
  double layOutPicture(const std::string& url, double top, double width);
  void loadPicture(const std::string& url);
  // The last gap taken back when no picture ends the block.
  double withoutLastGap(double height) const;

  std::shared_ptr<platform::UILabel> titleLabel_;
  std::shared_ptr<platform::UILabel> contentLabel_;
  std::shared_ptr<platform::UIImageView> imageView_;
  std::int32_t imagePresentMode_ = 0;
  std::optional<platform::UIColor> titleColor_;
  std::optional<platform::UIColor> contentColor_;
  std::optional<std::string> cachedTitle_;
  std::optional<std::string> cachedContent_;
  std::optional<std::string> cachedImageUrl_;
  bool cachedSolved_ = false;
  double contentHeight_ = 0;
  std::weak_ptr<CellUpdateDelegate> delegate_;
  std::int64_t cachedRow_ = -1;
  std::int64_t cachedSection_ = -1;
};

}  // namespace zelvo
