/*
 * Stacks an optional title, text and picture in one column and keeps the column's height for the
 * row that holds it. configContentWithTitle builds or drops the subviews, measures them for a
 * given width and returns the height; layoutSubviews later repeats the stacking for the real frame
 * width and stores the height again. A null label or image view means that block is absent, and
 * both passes rely on this for the gaps. Pictures arrive later through a callback that checks the
 * view still wants them. The picture mode and the colours are read during configuration, so the
 * mode must be set before it.
 */
#include "src/qa/screens/qa_list_content_view.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/controls/tap_image_view.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/image_async.h"

namespace zelvo {

using platform::CGRect;
using platform::NSAttributedString;
using platform::NSTextAttachment;
using platform::TextAttributes;
using platform::UIImage;
using platform::UILabel;

namespace {
constexpr std::uint32_t kTitleColor = 0xFF4B4B4B;
constexpr std::uint32_t kContentColor = 0xFF5C5C5C;
constexpr std::uint32_t kPictureBackground = 0xFFEEEEEE;
constexpr double kTitleFont = 18;
constexpr double kContentFont = 16;
constexpr double kQAListContentLineSpacing = 8;
constexpr double kPictureCorner = 4;
constexpr const char* kSolvedIcon = "icon_community_solved";
constexpr const char* kIndicatorIcon = "icon_community_image_indicator";
constexpr const char* kPlaceholder = "banner_placeholder";

std::optional<std::string> textOf(const nlohmann::json& value) {
  // Null, numbers and other JSON types count as missing and are not converted; an empty string
  // passes here and is turned down by isText.
  if (!value.is_string()) return std::nullopt;
  return platform::stringValue(value);
}

bool isText(const std::optional<std::string>& value) { return value && !value->empty(); }

// A label measured for the width with no height limit, in whole points.
double measuredHeight(const UILabel& label, double width) {
  return label.sizeThatFits({width, QAListContentView::kUnbounded}).height;
}

// An icon in the text; zero bounds take the image's own size.
NSAttributedString icon(const char* name, CGRect bounds = {}, TextAttributes attributes = {}) {
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->image = UIImage::imageNamed(name);
  attachment->bounds = bounds;
  // The attachment is added to the passed attributes, so the icon can carry the line spacing of
  // the text around it.
  attributes.attachment = attachment;
  return NSAttributedString(platform::NSAttachmentCharacter, attributes);
}

// The solved icon as high as the line's font, standing 2 points below the baseline.
CGRect solvedIconBounds(double height) {
  auto image = UIImage::imageNamed(kSolvedIcon);
  // A missing image or one without height gives a box of no width, which avoids a division by
  // zero.
  if (!image || image->size().height <= 0) return CGRect::make(0, -2, 0, height);
  // Keeps the proportions: an image of 36 by 24 at height 18 becomes 27 wide.
  return CGRect::make(0, -2, image->size().width * height / image->size().height, height);
}

// A label made on first use and taken off the view, to be added again in its place.
void takeUp(std::shared_ptr<UILabel>& label) {
  if (!label) label = std::make_shared<UILabel>();
  // The caller's field still owns the label, so it survives being taken off the view.
  if (label->superview()) label->removeFromSuperview();
}

void drop(std::shared_ptr<UILabel>& label) {
  if (!label) return;
  label->removeFromSuperview();
  // The reset matters as much as the removal: layoutSubviews and withoutLastGap take a non-null
  // label for one that is shown.
  label.reset();
}
}  // namespace

QAListContentView::QAListContentView() : UIView(CGRect{}) {}

void QAListContentView::setTitleColor(std::optional<platform::UIColor> color) {
  // Kept for labels made later and applied at once to one that exists; no colour brings back the
  // default.
  titleColor_ = std::move(color);
  if (titleLabel_) titleLabel_->setTextColor(titleColor_.value_or(ColorTool::colorFromHex(kTitleColor)));
}

void QAListContentView::setContentColor(std::optional<platform::UIColor> color) {
  contentColor_ = std::move(color);
  if (contentLabel_) contentLabel_->setTextColor(contentColor_.value_or(ColorTool::colorFromHex(kContentColor)));
}

double QAListContentView::configContentWithTitle(const nlohmann::json& title, const nlohmann::json& content,
                                                 const nlohmann::json& imgUrl, bool solved, bool shorten,
                                                 platform::CGSize size) {
  // Cached before any download starts, since the callback compares its URL with cachedImageUrl_.
  cachedTitle_ = textOf(title);
  cachedContent_ = textOf(content);
  cachedImageUrl_ = textOf(imgUrl);
  cachedSolved_ = solved;
  // Only the width counts; the height of the given size is not used.
  const double width = size.width;
  const bool hasPicture = isText(cachedImageUrl_);
  // In mode 1 a picture is only hinted at by an icon in the text; in mode 0 it is shown as a strip
  // below.
  const bool indicator = hasPicture && imagePresentMode_ == 1;

  double h = 0;
  // The marks go on the first block that exists, and only there. A solved problem with a title has
  // the icon before the title; without a title it moves to the content.
  bool solvedMarkPending = solved;
  bool indicatorPending = indicator;
  if (isText(cachedTitle_)) {
    h = layOutTitle(*cachedTitle_, solvedMarkPending, indicator, shorten, width);
    solvedMarkPending = false;
    indicatorPending = false;
  } else {
    drop(titleLabel_);
  }

  std::optional<std::string> text;
  if (isText(cachedContent_)) {
    text = cachedContent_;
  } else if (hasPicture) {
    text = " ";  // a line for the indicator or above the strip
  }
  if (text) {
    h = layOutContent(*text, solvedMarkPending, indicatorPending, shorten, h, width);
  } else {
    drop(contentLabel_);
  }

  if (hasPicture && imagePresentMode_ == 0) {
    h = layOutPicture(*cachedImageUrl_, h, width);
  } else {
    // Once the view is gone, a download still under way finds no image view and stops.
    if (imageView_) imageView_->removeFromSuperview();
    imageView_.reset();
    // The gap after the last label is taken back, as nothing follows it; above a picture it stays.
    h = withoutLastGap(h);
  }
  contentHeight_ = h;
  return h;
}

double QAListContentView::layOutTitle(const std::string& title, bool solved, bool indicator, bool shorten,
                                      double width) {
  takeUp(titleLabel_);
  // Zero lifts the line limit; the short form cuts after two lines.
  titleLabel_->setNumberOfLines(shorten ? 2 : 0);
  titleLabel_->setTextColor(titleColor_.value_or(ColorTool::colorFromHex(kTitleColor)));
  titleLabel_->setFont(platform::UIFont::systemFontOfSize(kTitleFont));
  // Measured with the icon at its own size, drawn at the line's height, as the text system does.
  auto textWith = [&](CGRect solvedBounds) {
    NSAttributedString text;
    if (solved) {
      text.append(icon(kSolvedIcon, solvedBounds));
      text.append(" " + title);
    } else {
      text.append(title);
    }
    if (indicator) {
      text.append(" ");
      text.append(icon(kIndicatorIcon));
    }
    return text;
  };
  if (solved || indicator) {
    titleLabel_->setAttributedText(textWith({}));
  } else {
    // A reused label may still hold the attributed text of an earlier title with icons.
    titleLabel_->setAttributedText(std::nullopt);
    titleLabel_->setText(title);
  }
  const double height = measuredHeight(*titleLabel_, width);
  if (solved) titleLabel_->setAttributedText(textWith(solvedIconBounds(kTitleFont)));
  titleLabel_->setFrame(CGRect::make(0, 0, width, height));
  titleLabel_->setLineBreakMode(platform::NSLineBreakMode::ByTruncatingTail);
  addSubview(titleLabel_);
  // Returns where the next block starts. The fraction is dropped, so a height of 43.5 counts as 43
  // plus the gap; layoutSubviews rounds the same way to reach the same positions.
  return std::trunc(height) + kGap;
}

double QAListContentView::layOutContent(const std::string& text, bool solved, bool indicator, bool shorten,
                                        double top, double width) {
  takeUp(contentLabel_);
  contentLabel_->setNumberOfLines(shorten ? 2 : 0);
  contentLabel_->setTextColor(contentColor_.value_or(ColorTool::colorFromHex(kContentColor)));
  contentLabel_->setFont(platform::UIFont::systemFontOfSize(kContentFont));
  const TextAttributes paragraph = TextAttributes{}.withLineSpacing(kQAListContentLineSpacing);
  auto textWith = [&](CGRect solvedBounds) {
    NSAttributedString out;
    if (solved) {
      // The icon opens the line here, so it carries the line spacing as the text does.
      out.append(icon(kSolvedIcon, solvedBounds, paragraph));
      out.append(" " + text, paragraph);
    } else {
      out.append(text, paragraph);
    }
    if (indicator) {
      out.append(" ");
      out.append(icon(kIndicatorIcon));
    }
    return out;
  };
  // Always attributed, even without icons, because the line spacing exists only as an attribute.
  contentLabel_->setAttributedText(textWith({}));
  const double height = measuredHeight(*contentLabel_, width);
  if (solved) contentLabel_->setAttributedText(textWith(solvedIconBounds(kContentFont)));
  contentLabel_->setFrame(CGRect::make(0, top, width, height));
  contentLabel_->setLineBreakMode(platform::NSLineBreakMode::ByTruncatingTail);
  addSubview(contentLabel_);
  // Unlike the title's, this result includes the given top.
  return top + std::trunc(height) + kGap;
}

double QAListContentView::layOutPicture(const std::string& url, double top, double width) {
  // A picture the screens make tappable.
  if (!imageView_) imageView_ = std::make_shared<TapImageView>(CGRect::make(0, top, width, kPictureHeight));
  imageView_->setClipsToBounds(true);
  imageView_->layer().setCornerRadius(kPictureCorner);
  imageView_->layer().setBackgroundColor(ColorTool::colorFromHex(kPictureBackground));
  // Undoes the fitting mode an earlier picture may have left.
  imageView_->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  // Set before the download starts, so that the placeholder cannot replace a picture that is
  // delivered at once.
  imageView_->setImage(UIImage::imageNamed(kPlaceholder));
  loadPicture(url);
  addSubview(imageView_);
  // Both creation and layoutSubviews give the view kPictureHeight; one kept from before gets its
  // new top in the next layoutSubviews.
  return top + std::trunc(imageView_->frame().height());
}

void QAListContentView::loadPicture(const std::string& url) {
  // A weak reference, so a pending download does not keep a discarded view alive.
  auto weakSelf = weakAs<QAListContentView>();
  ImageAsync::defaultImageLoader().downloadImage(
      url, [weakSelf, url](std::shared_ptr<const UIImage> image, const std::optional<platform::NSError>&,
                           platform::ImageCacheType, bool, const std::string&) {
        auto self = weakSelf.lock();
        // A download of an earlier configuration leaves a reused view's picture alone.
        if (!self || !image || !self->imageView_ || self->cachedImageUrl_ != url) return;
        const auto& view = *self->imageView_;
        // Filling would enlarge such an image and cut its sides. In a view of 300 by 120, an image
        // of 600 by 80 would fill at 900 by 120, while fitted it shows whole at 300 by 40. An
        // image of 600 by 400 still fills.
        const bool wideAndLow =
            image->size().width > view.bounds().width() && image->size().height < view.bounds().height();
        self->imageView_->setContentMode(wideAndLow ? platform::UIViewContentMode::ScaleAspectFit
                                                    : platform::UIViewContentMode::ScaleAspectFill);
        self->imageView_->setImage(image);
      });
}

double QAListContentView::withoutLastGap(double height) const {
  // With no label no gap was added, and taking one off would make the height of an empty view
  // negative.
  return contentLabel_ || titleLabel_ ? height - kGap : height;
}

void QAListContentView::layoutSubviews() {
  // The frame's width may differ from the configured one, so the labels are measured again. The
  // steps must match configContentWithTitle, or the height changes after the row has been sized.
  const double width = frame().width();
  double h = 0;
  if (titleLabel_) {
    const double height = measuredHeight(*titleLabel_, width);
    titleLabel_->setFrame(CGRect::make(titleLabel_->frame().minX(), 0, width, height));
    h = std::trunc(height) + kGap;
  }
  if (contentLabel_) {
    const double height = measuredHeight(*contentLabel_, width);
    contentLabel_->setFrame(CGRect::make(contentLabel_->frame().minX(), h, width, height));
    h += std::trunc(height) + kGap;
  }
  if (imageView_) {
    imageView_->setFrame(CGRect::make(imageView_->frame().minX(), h, width, kPictureHeight));
    h += kPictureHeight;
  } else {
    h = withoutLastGap(h);
  }
  // A row reads the height when it sets this view's frame, before this line runs, so a change made
  // here reaches it only at its next layout.
  contentHeight_ = h;
}

// The height is the one last stored by configuration or layout; nothing is measured here.
platform::CGSize QAListContentView::intrinsicContentSize() const { return {frame().width(), contentHeight_}; }

// The offered size is ignored, so asking with another width gives the same answer.
platform::CGSize QAListContentView::sizeThatFits(platform::CGSize) const { return intrinsicContentSize(); }

}  // namespace zelvo
