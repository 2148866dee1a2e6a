/*
 * Runs a login page with two modes, phone code and password, that share one second field, one
 * login button and one link. loadView builds the views in code mode, viewDidLoad wires them, and
 * segmentControlClick swaps the parts that differ. There is no separate mode variable:
 * inPasswordMode reads the segmented control, and taps, typing rules and logins all decide by it.
 * Requests go out with a weak pointer to the page and come back as a PhoneAnswer.
 * recordedPhoneNumber_ links a sent code to its number, and dynamicButtonInProgress_ blocks
 * repeated sends.
 */
#include "src/account/screens/zv_login_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/account/screens/phone_form.h"
#include "src/account/screens/phone_form_views.h"
#include "src/account/screens/phone_login_completion.h"
#include "src/account/phone_requests.h"
#include "src/account/screens/zv_register_controller.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSTextAlignment;
using platform::UIKeyboardType;

ZELVO_SCREEN(ZVLoginController)

namespace {

// The two texts of the one link button; segmentControlClick changes the text and
// controlContainerDidClick the action, both by the mode.
constexpr const char* kVoiceCodeTitle = "发送语音动态码";
constexpr const char* kForgetPwdTitle = "忘记密码";

}  // namespace

// The interface: the brand colour behind a logo, the mode switch, a white box with the phone
// field over the second field (with the send button or the eye at its end), the login button,
// and the links below it. The controls of code mode show.
void ZVLoginController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  const double width = root->bounds().width();

  auto background = makeFormBackground(root->bounds());
  root->addSubview(background);
  bgImageView_ = background;

  auto [navigation, back, backImage] = makeFormNavigation(width);
  root->addSubview(navigation);
  navigationContainer_ = navigation;
  navigationLeftButton_ = back;
  navigationLeftImage_ = backImage;

  // Centred across: a root view 320 wide puts the logo at x 120, and it covers y 84 to 164.
  auto logo = std::make_shared<platform::UIImageView>(CGRect::make((width - 80) / 2, 84, 80, 80));
  logo->setImage(platform::UIImage::imageNamed("zelvo_icon.png"));
  logo->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  root->addSubview(logo);

  // The selected title is cut out in the colour the control sits on, and the page's own view
  // takes the theme's page colour.
  auto segmentsHolder = std::make_shared<platform::UIView>(
      CGRect::make(40, 190, width - 80, platform::UISegmentedControl::kHeight));
  segmentsHolder->setBackgroundColor(ColorTool::colorFromHex(kPhoneFormBackground));
  auto segments = std::make_shared<platform::UISegmentedControl>(std::vector<std::string>{"动态密码", "密码"});
  // Bounds rather than frame, because the control is a child of the holder and has to start at 0,
  // 0 inside it.
  segments->setFrame(segmentsHolder->bounds());
  segmentsHolder->addSubview(segments);
  root->addSubview(segmentsHolder);
  segmentControl_ = segments;

  const double boxWidth = width - 40;
  auto box = std::make_shared<platform::UIView>(CGRect::make(20, 239, boxWidth, 2 * kPhoneFormRowHeight));
  box->setBackgroundColor(platform::UIColor::whiteColor());
  box->layer().setCornerRadius(4);
  root->addSubview(box);
  inputContentBackground_ = box;

  auto phone = makeFormField(CGRect::make(15, 0, boxWidth - 30, kPhoneFormRowHeight), "手机号");
  box->addSubview(phone);
  box->addSubview(makeFormLine(kPhoneFormRowHeight, boxWidth));
  // The field stops short of the send button. With a box 280 wide it covers x 15 to 155, and the
  // button starts at 160.
  auto second = makeFormField(CGRect::make(15, kPhoneFormRowHeight, boxWidth - 140, kPhoneFormRowHeight), "动态密码");
  box->addSubview(second);
  phoneInputField_ = phone;
  passwordInputField_ = second;

  auto sendLabel = makeFormLabel({}, kSendCodeTitle, 14, kSendLabelIdleColor, NSTextAlignment::Center);
  auto send = makeLabelButton(CGRect::make(boxWidth - 120, kPhoneFormRowHeight, 120, kPhoneFormRowHeight), sendLabel);
  box->addSubview(send);
  sendDynamicCodeButton_ = send;
  sendDynamicCodeLabel_ = sendLabel;

  auto eye = std::make_shared<platform::UIImageView>();
  eye->setImage(platform::UIImage::imageNamed("icon_login_pwd_invisible"));
  // Lies over the right part of the send button's area, so only one of the two may show at a time;
  // segmentControlClick keeps them opposite.
  auto visibility = makeImageButton(CGRect::make(boxWidth - 50, kPhoneFormRowHeight, 50, kPhoneFormRowHeight), eye, 20);
  visibility->setHidden(true);
  box->addSubview(visibility);
  pwdVisibilityButton_ = visibility;
  pwdVisibilityImage_ = eye;

  auto loginLabel = makeFormLabel({}, "登录", 17, kPhoneFormBackground, NSTextAlignment::Center);
  loginLabel->setFont(platform::UIFont::boldSystemFontOfSize(17));
  auto login = makeLabelButton(CGRect::make(20, 359, boxWidth, 44), loginLabel);
  login->setBackgroundColor(platform::UIColor::whiteColor());
  login->layer().setCornerRadius(4);
  root->addSubview(login);
  loginButton_ = login;

  auto linkLabel = makeFormLabel({}, kVoiceCodeTitle, 14, 0xFFFFFFFF, NSTextAlignment::Left);
  auto link = makeLabelButton(CGRect::make(20, 413, 140, 30), linkLabel);
  root->addSubview(link);
  forgetPwdButton_ = link;
  forgetPwdLabel_ = linkLabel;

  auto registerLabel = makeFormLabel({}, "注册", 14, 0xFFFFFFFF, NSTextAlignment::Right);
  auto registration = makeLabelButton(CGRect::make(width - 120, 413, 100, 30), registerLabel);
  // Hidden like the eye, since both belong to password mode and the page starts in code mode.
  registration->setHidden(true);
  root->addSubview(registration);
  registerButton_ = registration;
}

void ZVLoginController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  // The password starts out masked; the value is first applied when the user switches to password
  // mode.
  pwdHidden_ = true;
  auto page = sharedAs<ZVLoginController>();

  auto segments = segmentControl();
  segments->setTintColor(platform::UIColor::whiteColor());
  segments->setTitleTextAttributes(platform::TextAttributes{}.withFont(platform::UIFont::systemFontOfSize(16)),
                                   platform::UIControlStateNormal);
  // loadView has already put the views into code mode, so selecting this segment needs no further
  // change to them.
  segments->setSelectedSegmentIndex(kCodeSegment);
  segments->addTarget(
      page,
      [this](platform::UIControl& sender, platform::UIEvent*) {
        // The cast holds because this handler is added to the segmented control and to no other
        // control.
        segmentControlClick(static_cast<platform::UISegmentedControl&>(sender));
      },
      platform::UIControlEventValueChanged);

  auto phone = phoneInputField();
  phone->setClearButtonMode(platform::UITextFieldViewMode::WhileEditing);
  phone->setKeyboardType(UIKeyboardType::NumberPad);
  phone->setReturnKeyType(platform::UIReturnKeyType::Next);
  phone->setDelegate(page);

  auto second = passwordInputField();
  // segmentControlClick ends and restarts editing to change the keyboard; clearing on begin would
  // wipe what was typed.
  second->setClearsOnBeginEditing(false);
  second->setKeyboardType(UIKeyboardType::NumberPad);
  second->setReturnKeyType(platform::UIReturnKeyType::Go);
  second->setDelegate(page);

  // Pairs each button with the number that controlContainerDidClick switches on. A new button
  // needs a line here and a case there.
  const std::pair<std::shared_ptr<ControlContainer>, Position> buttons[] = {
      {loginButton(), kLoginPosition},
      {registerButton(), kRegisterPosition},
      {forgetPwdButton(), kForgetPwdPosition},
      {pwdVisibilityButton(), kPwdVisibilityPosition},
      {navigationLeftButton(), kNavigationLeftPosition},
      {sendDynamicCodeButton(), kSendDynamicCodePosition},
  };
  for (auto& [button, position] : buttons) {
    button->setDelegate(page);
    button->setPositionForSuperView(position);
  }
  navigationLeftButton()->setHidden(true);

  UIDataGestureRecognizer::addGestureForView(*bgImageView(), lifeToken(),
                                             [this](UIDataGestureRecognizer&) { backgroundClick(); });
}

bool ZVLoginController::inPasswordMode() const {
  auto segments = segmentControl();
  // With no segmented control the answer is false, so callers fall back to code mode.
  return segments && segments->selectedSegmentIndex() == kPasswordSegment;
}

// Brings everything that depends on the mode in line with the selected segment. The send button
// belongs to code mode, the eye and the register link to password mode, and the second field
// changes its placeholder, masking and keyboard.
void ZVLoginController::segmentControlClick(platform::UISegmentedControl& sender) {
  const bool password = sender.selectedSegmentIndex() == kPasswordSegment;
  sendDynamicCodeButton()->setHidden(password);
  pwdVisibilityButton()->setHidden(!password);
  registerButton()->setHidden(!password);
  forgetPwdLabel()->setText(password ? kForgetPwdTitle : kVoiceCodeTitle);

  auto second = passwordInputField();
  second->setPlaceholder(password ? "密码" : "动态密码");
  if (password) {
    // Applies the last choice made with the eye, so a password shown before switching to code mode
    // is shown again on return.
    showPasswordHidden(*second, *pwdVisibilityImage(), pwdHidden_);
  } else {
    // A code is always typed in plain sight, so masking left over from password mode has to be
    // taken off.
    second->setSecureTextEntry(false);
  }
  second->setKeyboardType(password ? UIKeyboardType::Default : UIKeyboardType::NumberPad);
  phoneInputField()->setKeyboardType(UIKeyboardType::NumberPad);
  // A keyboard is chosen when editing begins, so a field being edited begins again.
  if (second->isFirstResponder()) {
    second->resignFirstResponder();
    second->becomeFirstResponder();
  }
}

void ZVLoginController::controlContainerDidClick(ControlContainer& container) {
  switch (container.positionForSuperView()) {
    case kLoginPosition:
      // Login and the link below it do different things in each mode, so the mode is read at the
      // moment of the tap.
      if (inPasswordMode()) {
        loginByPassword();
      } else {
        loginByCode();
      }
      break;
    case kRegisterPosition:
      openRegister(ZVRegisterController::kRegisterType);
      break;
    case kForgetPwdPosition:
      if (inPasswordMode()) {
        openRegister(ZVRegisterController::kRecoverType);
      } else {
        sendVoiceCode();
      }
      break;
    case kPwdVisibilityPosition:
      togglePasswordVisibility();
      break;
    case kNavigationLeftPosition:
      dismiss(true);
      break;
    case kSendDynamicCodePosition:
      // A second guard besides hiding the button: in password mode no code is requested even if
      // the click arrives.
      if (!inPasswordMode()) sendDynamicCode();
      break;
    default:
      break;
  }
}

// Return leads from the phone field to the second field, and from there to the login.
bool ZVLoginController::textFieldShouldReturn(platform::UITextField& textField) {
  auto second = passwordInputField();
  if (&textField == phoneInputField().get()) {
    second->becomeFirstResponder();
  } else if (&textField == second.get()) {
    second->resignFirstResponder();
    // Clicks the button instead of calling a login method, so the choice between password and code
    // stays in controlContainerDidClick.
    loginButton()->performClick();
  }
  return true;
}

// Filters typing and pasting by field: alphanumerics up to kLongestPassword for a password,
// decimal digits up to kCodeLength for a code and up to kPhoneLength for the phone number.
bool ZVLoginController::textFieldShouldChangeCharactersInRange(platform::UITextField& textField,
                                                               platform::NSRange range, const std::string& string) {
  const auto& digits = platform::NSCharacterSet::decimalDigitCharacterSet();
  if (&textField == passwordInputField().get()) {
    // The same field follows the rule of the current mode, so the mode has to be read on each
    // change.
    if (inPasswordMode()) {
      return acceptsFieldChange(textField.text(), range, string, kLongestPassword,
                                platform::NSCharacterSet::alphanumericCharacterSet());
    }
    return acceptsFieldChange(textField.text(), range, string, kCodeLength, digits);
  }
  if (&textField == phoneInputField().get()) {
    return acceptsFieldChange(textField.text(), range, string, kPhoneLength, digits);
  }
  return true;
}

void ZVLoginController::backgroundClick() {
  view()->endEditing(true);
  phoneInputField()->resignFirstResponder();
  passwordInputField()->resignFirstResponder();
}

bool ZVLoginController::checkPhone() { return checkPhoneText(phoneInputField()->text()); }
bool ZVLoginController::checkDynamic() { return checkDynamicText(passwordInputField()->text()); }
bool ZVLoginController::checkPassword() { return checkPasswordText(passwordInputField()->text()); }

void ZVLoginController::loginByPassword() {
  // The phone is checked first, and the password is not looked at when that fails. Nothing is sent
  // unless both pass.
  if (!checkPhone() || !checkPassword()) return;
  std::weak_ptr<BaseThemableController> page = weakPage();
  loginWithPassword(phoneInputField()->text(), passwordInputField()->text(), [page](const PhoneAnswer& answer) {
    // Without a status there is nothing to judge, and the dereference below would be invalid, so
    // the callback ends without a message of its own.
    if (!answer.status) return;
    switch (*answer.status) {
      case 200:
        // The login is completed even if the page has gone meanwhile; the page pointer is then
        // null.
        completePhoneLogin(answer.body, page.lock());
        break;
      case 400:
        // Within a 400, only error code 2000 is reported as a wrong name or password; other codes
        // get the general message to try again later.
        showNegativeToast(answer.errorCode == 2000 ? "用户名或者密码错误" : "出现错误，请稍后重试");
        break;
      default:
        showNegativeToast("出现错误，请稍后重试");
        break;
    }
  });
}

void ZVLoginController::loginByCode() {
  if (!checkPhone() || !checkDynamic()) return;
  // A code belongs to the number it was sent to, so the recorded number is verified even if the
  // field has been edited since. The field's text is used only when no number has been recorded.
  if (!recordedPhoneNumber_) recordedPhoneNumber_ = phoneInputField()->text();
  std::weak_ptr<BaseThemableController> page = weakPage();
  verifyPhoneCode(*recordedPhoneNumber_, passwordInputField()->text(), [page](const PhoneAnswer& answer) {
    // Both are needed: an accepted answer whose success flag is false still counts as a failed
    // login and shows the reason, or the given text as a fallback.
    if (answer.accepted() && answer.success) {
      completePhoneLogin(answer.body, page.lock());
    } else {
      showReasonToast(answer.reason, "登录失败");
    }
  });
}

void ZVLoginController::sendDynamicCode() {
  // Blocks further sends from the moment a request starts until it fails or its countdown ends.
  if (dynamicButtonInProgress_) return;
  const std::string phone = phoneInputField()->text();
  // The length test comes first, so an empty text is turned away before front() is called, which
  // must not be used on an empty string.
  if (platform::utf16Length(phone) != kPhoneLength || phone.front() != '1') {
    showNegativeToast("手机号码不正确");
    return;
  }
  // Set before the request goes out, so a second tap while the answer is pending is dropped.
  dynamicButtonInProgress_ = true;
  auto page = weakPage();
  requestSmsCode(phone, [page, phone](const PhoneAnswer& answer) {
    auto self = page.lock();
    if (!self) return;
    // Three outcomes: with no answer the button is freed without a message here; when accepted it
    // stays blocked until the countdown ends; when refused the reason is shown and it is freed at
    // once.
    if (!answer.answered) {
      self->dynamicButtonInProgress_ = false;
    } else if (answer.accepted()) {
      // Records the number that was sent, copied into the callback, not whatever the field holds
      // by now.
      self->recordedPhoneNumber_ = phone;
      showPositiveToast("短信动态码已经发送至你的手机");
      self->startCountDown();
    } else {
      showReasonToast(answer.reason, "失败");
      self->dynamicButtonInProgress_ = false;
    }
  });
}

void ZVLoginController::startCountDown() {
  auto page = weakPage();
  // The countdown writes to the send label and calls back at its end, which is what lets
  // sendDynamicCode run again after a successful send.
  codeCounter_ = startCodeCountDown(sendDynamicCodeLabel_, [page] {
    if (auto self = page.lock()) self->dynamicButtonInProgress_ = false;
  });
}

void ZVLoginController::sendVoiceCode() {
  const std::string phone = phoneInputField()->text();
  // Only an empty number is stopped here; unlike sendDynamicCode, this checks neither length nor
  // first digit and does not use the in-progress flag.
  if (phone.empty()) {
    showNegativeToast("请输入手机号");
    return;
  }
  auto page = weakPage();
  requestVoiceCode(phone, [page, phone](const PhoneAnswer& answer) {
    // An unanswered request or one without a status ends without a message from this method.
    if (!answer.answered || !answer.status) return;
    switch (*answer.status) {
      case 400:
        showReasonToast(answer.reason, "请不要连续发送语音验证");
        break;
      case 200:
        // The number can be recorded only while the page exists, but the toast is shown either
        // way.
        if (auto self = page.lock()) self->recordedPhoneNumber_ = phone;
        showPositiveToast("语音动态码已发送，请注意收听");
        break;
      default:
        break;
    }
  });
}

void ZVLoginController::openRegister(std::int32_t controllerType) {
  auto page = ZVRegisterController::newInstance();
  // Set before the page starts, so it already knows whether it is to register or to recover a
  // password.
  page->setControllerType(controllerType);
  startViewController(page, true);
}

void ZVLoginController::togglePasswordVisibility() {
  // Flips the stored choice first and then applies it to the field and the eye image together, so
  // the two cannot disagree.
  pwdHidden_ = !pwdHidden_;
  showPasswordHidden(*passwordInputField(), *pwdVisibilityImage(), pwdHidden_);
}

}  // namespace zelvo
