// The raise form: its building, the theme, the text counter and the subject choice.
#include "src/qa/screens/raise_question_controller.h"

#include "platform/foundation/utf16_text.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/frame/screen_classes.h"
#include "src/qa/qa_records.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::UIFont;
using platform::UILabel;

ZELVO_SCREEN_WITH_PARAMS(RaiseQuestionController, RaiseQuestionController::newInstanceWithParams)

namespace {
constexpr std::uint32_t kPageColor = 0xFFE4E4E4;
constexpr std::uint32_t kRaiseQuestionLineColor = 0xFFE4E4E4;
constexpr std::uint32_t kHintColor = 0xFFA0A0A0;
constexpr std::uint32_t kRaiseQuestionTitleColor = 0xFF4B4B4B;
constexpr std::uint32_t kTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kCategoryColor = 0xFF00BFFF;
constexpr std::uint32_t kConfirmColor = 0xFFFFCC00;
constexpr double kRaiseQuestionSide = 12;
constexpr double kTitleHeight = 43;
// The sum of the offsets in buildInputBlock: the picture button ends at 43 + 212 + 54 = 309, and
// 12 points of margin follow.
constexpr double kInputBlockHeight = 321;
constexpr double kTextHeight = 160;
constexpr double kPhotoSide = 54;
constexpr double kGridTop = 43;
constexpr double kGridHeight = 60;
constexpr double kBottomBarHeight = 64;
constexpr const char* kRaiseQuestionCameraIcon = "icon_community_raise_question_camera";

std::shared_ptr<SingleLineView> line(platform::UIView& parent, const CGRect& frame) {
  auto out = parent.addSubview<SingleLineView>(frame);
  out->setDirection(true);
  out->setBackgroundColor(platform::UIColor::clearColor());
  out->setColor(static_cast<std::int32_t>(kRaiseQuestionLineColor));
  return out;
}

std::shared_ptr<UILabel> label(platform::UIView& parent, const CGRect& frame, double fontSize, std::uint32_t color,
                               platform::NSTextAlignment alignment = platform::NSTextAlignment::Left) {
  auto out = parent.addSubview<UILabel>(frame);
  out->setFont(UIFont::systemFontOfSize(fontSize));
  out->setTextColor(ColorTool::colorFromHex(color));
  out->setTextAlignment(alignment);
  return out;
}
}  // namespace

const std::vector<std::string>& RaiseQuestionController::categoryTitles() {
  // Built on first use and kept until the program ends, so the returned reference stays valid.
  static const std::vector<std::string> titles = {"数学", "语文", "英语", "物理", "生物",
                                                  "政治", "历史", "地理", "化学", "其他"};
  return titles;
}

std::shared_ptr<RaiseQuestionController> RaiseQuestionController::newInstance() {
  auto form = BaseThemableController::newInstance<RaiseQuestionController>();
  form->setTitle("提问");
  return form;
}

std::shared_ptr<RaiseQuestionController> RaiseQuestionController::newInstanceWithParams(const json& params) {
  auto form = newInstance();
  const json tag = field(params, "tag");
  // A tag that is missing or not a text is passed over, and buildCategoryBlock then shows
  // kDefaultTag.
  if (tag.is_string()) form->setTag(tag.get<std::string>());
  return form;
}

// Null pointers until loadView has built the form.
std::vector<std::shared_ptr<SingleLineView>> RaiseQuestionController::separators() const {
  return {titleSeparator_, contentSeparator_, categoriesSeparator_, bottomBarSeparator_};
}

void RaiseQuestionController::loadView() {
  BaseThemableController::loadView();
  const CGRect window = keyWindowBounds();
  const double width = window.width();
  auto* navigation = navigationController();
  // Without a navigation controller the same room is left for a bar assumed to start at y 20.
  const CGRect bar = navigation ? navigation->navigationBar()->frame()
                                : CGRect::make(0, 20, width, platform::kNavigationBarHeight);
  // What remains for scrolling between the navigation bar and the confirm bar. In a window 568
  // high with a bar 44 high at y 20, that is 568 - 44 - 20 - 64 = 440.
  const double height = window.height() - bar.height() - bar.minY() - kBottomBarHeight;

  scrollView_ = view()->addSubview<platform::UIScrollView>(CGRect::make(0, 0, width, height));
  scrollView_->setBackgroundColor(ColorTool::colorFromHex(kPageColor));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(weakAs<platform::UIScrollViewDelegate>());
  buildInputBlock(width);
  // Starts at 43 + 286 = 329, which leaves a strip of page colour 8 points high under the input
  // block.
  buildCategoryBlock(width, kTitleHeight + 286);
  // Read only after the block is built, because buildCategoryBlock fits its height to the grid.
  const double blockBottom = categoriesSelectorContainer_->frame().maxY();
  // A form shorter than the screen is given 10 points more than the visible height, so it can
  // still be scrolled and scrollViewDidScroll can end editing. With 440 visible and a block ending
  // at 432, the content is 450 high.
  scrollView_->setContentSize({width, blockBottom < height ? height + 10 : blockBottom});
  // Placed in the page's view and not in the scroll view, so the button stays put while the form
  // moves.
  buildBottomBar(height);

  // Comes after the building steps, since the views handed over must exist by then.
  registerView(scrollView_, ThemeColor::Page);
  registerMultipleViews({inputContentContainer_, categoriesSelectorContainer_, bottomBarConfirm_}, ThemeColor::Panel);
}

void RaiseQuestionController::buildInputBlock(double width) {
  inputContentContainer_ = scrollView_->addSubview<platform::UIView>(CGRect::make(0, 0, width, kInputBlockHeight));
  inputContentContainer_->setBackgroundColor(platform::UIColor::whiteColor());
  auto& block = *inputContentContainer_;

  titleInputField_ = block.addSubview<platform::UITextField>(CGRect::make(kRaiseQuestionSide, 0, width - 2 * kRaiseQuestionSide, kTitleHeight));
  titleInputField_->setAttributedPlaceholder(platform::NSAttributedString(
      "请描述清楚你的问题(不少于10个字)",
      platform::TextAttributes{}.withFont(UIFont::systemFontOfSize(16)).withForegroundColor(ColorTool::colorFromHex(kHintColor))));
  titleInputField_->setClearButtonMode(platform::UITextFieldViewMode::WhileEditing);
  titleInputField_->setTextAlignment(platform::NSTextAlignment::Left);
  titleInputField_->setFont(UIFont::systemFontOfSize(16));
  titleInputField_->setTextColor(ColorTool::colorFromHex(kRaiseQuestionTitleColor));
  // The parts below are offset from the title's bottom edge, 43: the text view spans 55 to 215,
  // the counter starts at 223, the line is at 243 and the picture button starts at 255. A change
  // to one offset has to be carried through to the block's height.
  const double top = titleInputField_->frame().height();
  titleSeparator_ = line(block, CGRect::make(kRaiseQuestionSide, top, width - 2 * kRaiseQuestionSide, 1));

  contentInputTextView_ = block.addSubview<PlaceholderTextView>(CGRect::make(kRaiseQuestionSide, top + 12, width - 2 * kRaiseQuestionSide, kTextHeight));
  contentInputTextView_->setTextContainerInset({0, 0, 0, 0});
  contentInputTextView_->setTextColor(ColorTool::colorFromHex(kTextColor));
  contentInputTextView_->setPlaceholder("添加问题的补充说明(最多800字)");
  contentInputTextView_->setPlaceholderColor(ColorTool::colorFromHex(kHintColor));
  contentInputTextView_->setFont(UIFont::systemFontOfSize(16));
  contentInputTextView_->setDelegate(weakAs<platform::UITextViewDelegate>());
  inputTextCounter_ = label(block, CGRect::make(0, contentInputTextView_->frame().maxY() + 8, width - kRaiseQuestionSide, 12), 12,
                            kHintColor, platform::NSTextAlignment::Right);
  // The same form textViewDidChange writes for an empty text: units typed, then units left.
  inputTextCounter_->setText("0/" + std::to_string(kMaxContentLength));
  contentSeparator_ = line(block, CGRect::make(kRaiseQuestionSide, top + 200, width - 2 * kRaiseQuestionSide, 1));

  // The container takes the tap; the image view inside it shows the icon with rounded corners.
  imageSelectButtonContainer_ = block.addSubview<ControlContainer>(CGRect::make(kRaiseQuestionSide, top + 212, kPhotoSide, kPhotoSide));
  imageSelectButtonContainer_->setDelegate(weakAs<ControlContainerDelegate>());
  imageSelectButton_ = imageSelectButtonContainer_->addSubview<platform::UIImageView>(CGRect::make(0, 0, kPhotoSide, kPhotoSide));
  imageSelectButton_->layer().setCornerRadius(4);
  imageSelectButton_->setClipsToBounds(true);
  imageSelectButton_->setImage(platform::UIImage::imageNamed(kRaiseQuestionCameraIcon));
}

void RaiseQuestionController::buildCategoryBlock(double width, double top) {
  // The height of 100 is provisional and is replaced once the grid is built.
  categoriesSelectorContainer_ = scrollView_->addSubview<platform::UIView>(CGRect::make(0, top, width, 100));
  categoriesSelectorContainer_->setBackgroundColor(platform::UIColor::whiteColor());
  auto& block = *categoriesSelectorContainer_;
  categoriesTitleLabel_ = label(block, CGRect::make(kRaiseQuestionSide, 14, 80, 15), 15, kTextColor);
  categoriesTitleLabel_->setText("问题分类");
  const double headingTop = categoriesTitleLabel_->frame().minY();
  currentCategoryIndicator_ = block.addSubview<platform::UIView>(CGRect::make(width - 15, headingTop, 3, 15));
  currentCategoryIndicator_->setBackgroundColor(ColorTool::colorFromHex(kCategoryColor));
  // Placed from the indicator leftwards: at width 320 the indicator starts at 305, and the label
  // spans 247 to 297. Right alignment keeps a short subject next to the indicator.
  currentCategoryLabel_ = label(block, CGRect::make(currentCategoryIndicator_->frame().minX() - 8 - 50, headingTop, 50, 15),
                                15, kCategoryColor, platform::NSTextAlignment::Right);
  // One value feeds both the label and the grid, so they agree before the first choice.
  const std::string chosen = tag_.value_or(kDefaultTag);
  currentCategoryLabel_->setText(chosen);

  categoriesSelector_ = block.addSubview<GridContentSelector>(categoryTitles(), chosen, CGRect::make(0, kGridTop, width, kGridHeight));
  categoriesSelector_->setDelegate(weakAs<GridContentSelectorDelegate>());
  CGRect frame = block.frame();
  // The grid's height is read back instead of being assumed to be the 60 it was given. If it is
  // still 60, the block is 103 high.
  frame.size.height = categoriesSelector_->frame().height() + kGridTop;
  block.setFrame(frame);
  // Added after the grid, whose top edge it shares, so that it is drawn over it.
  categoriesSeparator_ = line(block, CGRect::make(kRaiseQuestionSide, kGridTop, width - 2 * kRaiseQuestionSide, 1));
}

void RaiseQuestionController::buildBottomBar(double top) {
  const double width = view()->bounds().width();
  bottomBarConfirm_ = view()->addSubview<RoundButtonBar>(std::vector<std::string>{"提交问题"},
                                                         CGRect::make(0, top, width, kBottomBarHeight));
  bottomBarConfirm_->setButtonBackgroundColor(ColorTool::colorFromHex(kConfirmColor));
  bottomBarConfirm_->setTitleTextColor(platform::UIColor::whiteColor());
  bottomBarConfirm_->setDelegate(weakAs<RoundButtonBarDelegate>());
  // Also added after its neighbour, to lie on the confirm bar's top edge.
  bottomBarSeparator_ = line(*view(), CGRect::make(0, top, width, 1));
}

// Needs the form to be built, as the separators and the confirm bar are used directly. A colour
// the theme does not give leaves the present one in place.
void RaiseQuestionController::reloadThemableResource(ThemeRes& res) {
  if (auto colour = res.getGlobalColor(ThemeColor::Line)) {
    for (const auto& separator : separators()) separator->setUIColor(*colour);
  }
  // The title takes the panel colour, the same one the bar is registered for in loadView, so the
  // words match the surface around the button.
  if (auto colour = res.getGlobalColor(ThemeColor::Panel)) bottomBarConfirm_->setTitleTextColor(*colour);
}

bool RaiseQuestionController::textViewShouldChangeTextInRange(platform::UITextView& textView, platform::NSRange range,
                                                              const std::string& text) {
  const std::size_t length = platform::utf16Length(textView.text());
  // A range past the end of the text is refused. This also keeps the unsigned sum below from
  // wrapping, since range.length can then be no larger than length.
  if (platform::NSMaxRange(range) > length) return false;
  // Measures the text as it would be after the change, in UTF-16 units. With a limit of 800 and
  // 798 units present, replacing 3 by 5 gives 800 and is allowed; replacing 3 by 6 gives 801, and
  // the whole change is refused, not shortened.
  return length + platform::utf16Length(text) - range.length <= kMaxContentLength;
}

void RaiseQuestionController::textViewDidChange(platform::UITextView& textView) {
  const std::size_t length = platform::utf16Length(textView.text());
  // The second number is what is left, not the limit: with a limit of 800, 12 units show "12/788".
  // The min stops the unsigned subtraction from wrapping if the text is ever longer, so 803 units
  // show "803/0".
  inputTextCounter_->setText(std::to_string(length) + "/" + std::to_string(kMaxContentLength - std::min(length, kMaxContentLength)));
}

void RaiseQuestionController::gridContentSelector(GridContentSelector& grid, std::int32_t) {
  // The title comes from the grid itself, so the index is not needed to look it up in
  // categoryTitles.
  currentCategoryLabel_->setText(grid.currentSelectedTitle());
}

void RaiseQuestionController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  // The text view scrolls as it is typed into; only the form's own scrolling ends editing.
  if (&scrollView == scrollView_.get()) view()->endEditing(true);
}

}  // namespace zelvo
