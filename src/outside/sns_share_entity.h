#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "src/core/db/token_info_entity.h"

namespace zelvo {

// What a screen shares through a channel: a text, a picture or a web page, with the texts and
// pictures the platform shows beside it. The channel reads it during the share call; the QZone
// channel's resend changes it for the caller.
class SnsShareEntity : public BaseSocialEntity {
 public:
  static constexpr std::int32_t kText = 0;
  static constexpr std::int32_t kImage = 1;
  static constexpr std::int32_t kWebPage = 4;

  // Text, image or web page: a channel sends nothing of another category and answers NO.
  bool hasKnownCategory() const { return category_ == kText || category_ == kImage || category_ == kWebPage; }

  std::int32_t category() const { return category_; }
  void setCategory(std::int32_t category) { category_ = category; }
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::optional<std::string>& textContent() const { return textContent_; }
  void setTextContent(std::optional<std::string> text) { textContent_ = std::move(text); }
  // The picture of an image share; otherwise the card's thumbnail.
  const std::shared_ptr<const platform::UIImage>& imageContent() const { return imageContent_; }
  void setImageContent(std::shared_ptr<const platform::UIImage> image) { imageContent_ = std::move(image); }
  // A preview picture's address; only the QQ channels read it.
  const std::optional<std::string>& imageUrl() const { return imageUrl_; }
  void setImageUrl(std::optional<std::string> url) { imageUrl_ = std::move(url); }
  // A picture of the app's resources for the thumbnail when there is no imageContent.
  const std::optional<std::string>& imageName() const { return imageName_; }
  void setImageName(std::optional<std::string> name) { imageName_ = std::move(name); }
  const std::optional<std::string>& urlContent() const { return urlContent_; }
  void setUrlContent(std::optional<std::string> url) { urlContent_ = std::move(url); }
  const std::optional<std::string>& desc() const { return desc_; }
  void setDesc(std::optional<std::string> desc) { desc_ = std::move(desc); }

 private:
  std::int32_t category_ = kText;
  std::optional<std::string> title_;
  std::optional<std::string> textContent_;
  std::shared_ptr<const platform::UIImage> imageContent_;
  std::optional<std::string> imageUrl_;
  std::optional<std::string> imageName_;
  std::optional<std::string> urlContent_;
  std::optional<std::string> desc_;
};

}  // namespace zelvo
