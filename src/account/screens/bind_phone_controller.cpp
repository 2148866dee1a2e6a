/*
 * Takes a phone number through two steps on one page: the first asks for an SMS code, the second
 * sends the code for checking and, on success, stores a token record and closes the page. An
 * accepted SMS request leads to showVerifyStep, which swaps the steps and starts the resend
 * count-down; the resend button goes through the same request, so it restarts the count. Replies
 * and timer ticks hold the page weakly and do nothing once it is gone. The opener hears of a
 * success, a failed check or a back tap through report().
 */
#include "src/account/screens/bind_phone_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/font.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/core/db/token_info_entity.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

ZELVO_SCREEN(BindPhoneController)

namespace {

using nlohmann::json;
using platform::CGRect;

constexpr std::size_t kBindPhoneLength = 11;
constexpr double kBindPhoneMargin = 20;
constexpr double kRowHeight = 44;
constexpr double kRowGap = 20;
constexpr double kLayoutTop = 30;
constexpr double kResendWidth = 120;
constexpr std::uint32_t kButtonColor = 0xFF0099FE;
constexpr std::uint32_t kBorderColor = 0xFFDDDDDD;
constexpr const char* kNoPhoneMessage = "亲,没有发现您的手机号码哟,赶快检查一下吧~";
constexpr const char* kCodeRefusedMessage = "短信验证码验证失败了,是不是输入错了呢?";
constexpr const char* kVerifyFailedMessage = "好遗憾啊,出了一点错误,重试一下吧";

std::shared_ptr<platform::UITextField> makeField(const CGRect& frame, const std::string& placeholder) {
  auto field = std::make_shared<platform::UITextField>(frame);
  field->setPlaceholder(placeholder);
  field->setFont(platform::UIFont::systemFontOfSize(16));
  field->setKeyboardType(platform::UIKeyboardType::NumberPad);
  field->setClearButtonMode(platform::UITextFieldViewMode::WhileEditing);
  field->layer().setBorderWidth(1);
  field->layer().setBorderColor(ColorTool::colorFromHex(kBorderColor));
  field->layer().setCornerRadius(4);
  // An empty view 10 wide indents the text from the border; the mode below keeps it there while
  // the field is edited.
  field->setLeftView(std::make_shared<platform::UIView>(CGRect::make(0, 0, 10, frame.height())));
  field->setLeftViewMode(platform::UITextFieldViewMode::Always);
  return field;
}

std::shared_ptr<platform::UIButton> makeButton(const CGRect& frame, const std::string& title) {
  auto button = std::make_shared<platform::UIButton>(frame);
  button->setTitle(title, platform::UIControlStateNormal);
  button->setTitleColor(platform::UIColor::whiteColor(), platform::UIControlStateNormal);
  button->setBackgroundColor(ColorTool::colorFromHex(kButtonColor));
  button->layer().setCornerRadius(4);
  button->setClipsToBounds(true);
  return button;
}

}  // namespace

// The weak capture makes a late tick do nothing, but the timer repeats until it is cancelled,
// which happens here.
BindPhoneController::~BindPhoneController() { stopTimer(); }

// The interface: each step in a layout of its own at the top of the page, the second hidden
// until a code went out.
void BindPhoneController::loadView() {
  BaseThemeController::loadView();
  auto root = view();
  const double width = root->bounds().width();
  const double inner = width - 2 * kBindPhoneMargin;
  // Both steps get this same frame, so one of them has to be hidden at any time. With a root 320
  // wide, inner is 320 - 2 * 20 = 280 and the height is 2 * 44 + 20 = 108: a row, a gap and a row.
  const CGRect stepFrame = CGRect::make(kBindPhoneMargin, kLayoutTop, inner, 2 * kRowHeight + kRowGap);

  auto first = std::make_shared<platform::UIView>(stepFrame);
  auto phone = makeField(CGRect::make(0, 0, inner, kRowHeight), "请输入手机号码");
  auto send = makeButton(CGRect::make(0, kRowHeight + kRowGap, inner, kRowHeight), "获取验证码");
  first->addSubview(phone);
  first->addSubview(send);
  root->addSubview(first);

  auto second = std::make_shared<platform::UIView>(stepFrame);
  // The field leaves room for the resend button and a gap of 10: with inner at 280 it is 150 wide
  // and the button starts at 160.
  auto code = makeField(CGRect::make(0, 0, inner - kResendWidth - 10, kRowHeight), "请输入验证码");
  auto resend = makeButton(CGRect::make(inner - kResendWidth, 0, kResendWidth, kRowHeight), "重新获取");
  resend->setBackgroundColor(ColorTool::colorFromHex(kButtonColor).colorWithAlphaComponent(0.6));
  resend->titleLabel()->setFont(platform::UIFont::systemFontOfSize(14));
  auto verify = makeButton(CGRect::make(0, kRowHeight + kRowGap, inner, kRowHeight), "验证");
  // The casts give the list a single element type, which the loop needs to deduce it from a text
  // field and two buttons.
  for (const auto& part : {std::static_pointer_cast<platform::UIView>(code), std::static_pointer_cast<platform::UIView>(resend),
                           std::static_pointer_cast<platform::UIView>(verify)}) {
    second->addSubview(part);
  }
  root->addSubview(second);

  phoneInput_ = phone;
  verifyCodeInput_ = code;
  sendSmsLayout_ = first;
  verifyLayout_ = second;
  sendSmsButton_ = send;
  verifyButton_ = verify;
  resendButton_ = resend;
}

void BindPhoneController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  verifyLayout()->setHidden(true);
  sendSmsLayout()->setHidden(false);
  auto page = sharedAs<BindPhoneController>();
  phoneInput()->setDelegate(page);
  verifyCodeInput()->setDelegate(page);

  const std::weak_ptr<void> target = page;
  // The handler calls through a bare this, so it must not outlive the page; the weak target passed
  // with it names the page as its owner.
  auto onTap = [&](const std::shared_ptr<platform::UIButton>& button, void (BindPhoneController::*action)()) {
    button->addTarget(target, [this, action](platform::UIControl&, platform::UIEvent*) { (this->*action)(); },
                      platform::UIControlEventTouchUpInside);
  };
  onTap(sendSmsButton(), &BindPhoneController::sendButtonClick);
  // A new code is a new request; its success starts the count-down again.
  onTap(resendButton(), &BindPhoneController::sendButtonClick);
  onTap(verifyButton(), &BindPhoneController::verifyButtonClick);
}

void BindPhoneController::sendButtonClick() {
  const std::string phone = phoneInput()->text();
  // The length test has to come first: an empty field has length 0 and stops there, whereas
  // front() on an empty string is undefined. The length is counted in UTF-16 units, not bytes.
  // Beyond the length and the leading 1 nothing is checked here.
  if (platform::utf16Length(phone) != kBindPhoneLength || phone.front() != '1') {
    showToastWithMessage(kNoPhoneMessage);
    return;
  }
  // Stays up until the reply, so each branch below that still has a page dismisses it.
  showHUDProgressingBarWithTitle("获取中");
  auto weak = weakAs<BindPhoneController>();
  requestSmsCode(phone, [weak](const PhoneAnswer& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (!answer.answered) {
      self->showNegativeToastWithMessage("发送失败，稍后再试试吧");
      self->dismissHUDProgressingBarWithFailure("获取失败");
      return;
    }
    // A refused request sent no SMS: the overlay says so before the reason.
    if (!answer.accepted()) {
      self->dismissHUDProgressingBarWithFailure("获取失败");
      if (answer.reason) self->showToastWithMessage(*answer.reason);
      return;
    }
    self->dismissHUDProgressingBarWithSuccess("获取成功");
    self->showVerifyStep();
  });
}

// Also runs when a resend succeeds. The steps are then already swapped, and what matters is the
// last call, which starts the count-down over.
void BindPhoneController::showVerifyStep() {
  sendSmsLayout()->setHidden(true);
  phoneInput()->resignFirstResponder();
  verifyCodeInput()->becomeFirstResponder();
  verifyLayout()->setHidden(false);
  resendButtonClick();
}

// second_ starts at 60 and the first tick, a second later, shows 59. The 60th tick shows 0 and the
// 61st finds second_ below 1 and enables the button again.
void BindPhoneController::resendButtonClick() {
  resendButton()->setEnabled(false);
  second_ = kCountDownSeconds;
  // An earlier timer has to end before timer_ is overwritten, or both would count second_ down.
  stopTimer();
  // Held weakly: a page that closed stops counting.
  auto weak = weakAs<BindPhoneController>();
  timer_ = platform::RunLoop::main().scheduleTimer(platform::seconds(1.0), true, [weak] {
    if (auto self = weak.lock()) self->countDown();
  });
}

void BindPhoneController::countDown() {
  auto button = resendButton();
  if (second_ >= 1) {
    --second_;
    button->setTitle("(" + std::to_string(second_) + ")后重新获取", platform::UIControlStateDisabled);
    return;
  }
  stopTimer();
  button->setEnabled(true);
  // Clears the last "(0)" title, which would otherwise show again when the next count-down
  // disables the button, until its first tick.
  button->setTitle(std::string(), platform::UIControlStateDisabled);
}

void BindPhoneController::stopTimer() {
  if (timer_) timer_->cancel();
  timer_ = nullptr;
}

void BindPhoneController::verifyButtonClick() {
  showPositiveToastWithMessage("验证中");
  auto weak = weakAs<BindPhoneController>();
  // Shared by the replies that never reach verified(): the toast is the same, and the opener gets
  // a body where there is one.
  auto failed = [weak](std::optional<json> response) {
    auto self = weak.lock();
    if (!self) return;
    self->showNegativeToastWithMessage(kVerifyFailedMessage);
    self->report("bindPhoneFail", response);
  };
  verifyPhoneCode(phoneInput()->text(), verifyCodeInput()->text(), [weak, failed](const PhoneAnswer& answer) {
    // Answered does not mean the code was right: an HTTP 200 reply with "success" false comes here
    // too, and verified() sorts it out. A refusal that was not answered passes its body on; with
    // any other outcome the opener gets the status alone.
    if (answer.answered) {
      if (auto self = weak.lock()) self->verified(answer);
    } else if (answer.outcome == ReplyOutcome::Refused) {
      failed(answer.body);
    } else {
      failed(std::nullopt);
    }
  });
}

void BindPhoneController::verified(const PhoneAnswer& answer) {
  if (!answer.body.is_object()) return;
  if (!answer.success) {
    report("bindPhoneFail", answer.body);
    // An absent reason and an empty one both fall back to the fixed message, so the optional is
    // dereferenced only when it holds text.
    showToastWithMessage(answer.reason.value_or("").empty() ? kCodeRefusedMessage : *answer.reason);
    return;
  }
  // The number marks the phone as bound; the code is not kept.
  const std::string phone = phoneInput()->text();
  TokenInfoEntity token;
  token.setSocialNetworkType(TokenInfoEntity::kPhone);
  token.setUserId(phone);
  token.setExtraData({{"phone_number", phone}});
  // Stored before the report, so an opener that looks for the record from receiveData already
  // finds it.
  ZelvoDB::defaultDatabase().insertTokenInfo(token);
  report("bindPhoneSuccess", answer.body);
  closeAfterBinding();
}

// Does nothing without an opener that takes the protocol. "bindPhoneResponse" is present only when
// a body was passed, so a back tap sends just {"bindPhoneStatus": "bindPhoneExitByUser"}.
void BindPhoneController::report(const std::string& status, const std::optional<json>& response) {
  auto* opener = CrossControllerProtocol::implementedBy(CCPDelegate().get());
  if (!opener) return;
  json data = {{"bindPhoneStatus", status}};
  if (response) data["bindPhoneResponse"] = *response;
  opener->receiveData(data, "BindPhoneController");
}

// A pushed page goes back one screen, a presented one (first of its stack) is dismissed, then the
// remembered login page; none animates.
void BindPhoneController::closeAfterBinding() {
  // Holds the page through the pop or dismissal, which may drop the last other reference while
  // this method still runs. It also serves the comparison below.
  auto keep = sharedAs<BindPhoneController>();
  auto* navigation = navigationController();
  // A stack of [opener, this page] is popped; a stack that starts with this page, or no stack at
  // all, means a dismissal, since a stack's first page cannot be popped.
  if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().front() != keep) {
    navigation->popViewControllerAnimated(false);
  } else {
    dismissViewControllerAnimated(false);
  }
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  if (!delegate) return;
  // The social-login page that led here goes too, unless it has gone already.
  if (auto login = delegate->loginController()) login->dismissViewControllerAnimated(false);
  auto tabs = delegate->rootController();
  if (!tabs) return;
  tabs->tabBar()->setHidden(false);
  tabs->tabBar()->setTranslucent(true);
  tabs->tabBar()->setTranslucent(false);
  tabs->setSelectedIndex(0);
}

void BindPhoneController::backButtonClick() {
  BaseThemeController::backButtonClick();
  report("bindPhoneExitByUser", std::nullopt);
}

}  // namespace zelvo
