/*
 * Lays out a phone, code and password form, wires its buttons and fields to the page and turns
 * taps into server requests. loadView has to run before viewDidLoad, which dereferences the
 * outlets it fills. Button taps arrive in controlContainerDidClick, and a submission then runs as
 * a chain: field checks, an availability request, and setPassword, whose accepted answer goes to
 * completePhoneLogin. The controller type decides the wording and which availability answer lets
 * the chain go on. Request callbacks that need the page hold it weakly, so a pending request does
 * not keep a closed page alive.
 */
#include "src/account/screens/zv_register_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/account/screens/phone_form.h"
#include "src/account/screens/phone_form_views.h"
#include "src/account/screens/phone_login_completion.h"
#include "src/account/phone_requests.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSTextAlignment;
using platform::UIKeyboardType;

namespace {

constexpr const char* kUnknownError = "未知错误";

}  // namespace

// The interface: a bar with the back button and the title on the brand colour, a white box with
// the phone, code (with the send button at its end) and password (with the eye) rows, the
// submit button and the voice-code link below it.
void ZVRegisterController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  const double width = root->bounds().width();

  // Added first so that it lies behind everything else. The outlets are weak, so a view that is
  // stored but never added to the tree would be gone once this method returns, and its getter
  // would give null.
  auto background = makeFormBackground(root->bounds());
  root->addSubview(background);
  bgImageView_ = background;

  auto [navigation, back, backImage] = makeFormNavigation(width);
  auto title = makeFormLabel(CGRect::make(60, 0, width - 120, 44), "注册", 18, 0xFFFFFFFF, NSTextAlignment::Center);
  navigation->addSubview(title);
  root->addSubview(navigation);
  navigationContainer_ = navigation;
  navigationLeftButton_ = back;
  navigationLeftImage_ = backImage;
  titleLabel_ = title;

  // Inside the box, positions derive from its width. On a 320-point screen the box is 280 wide:
  // the code field spans 15 to 155 and its send button starts at 160, while the password field
  // ends at 225 and the eye starts at 230.
  const double boxWidth = width - 40;
  auto box = std::make_shared<platform::UIView>(CGRect::make(20, 94, boxWidth, 3 * kPhoneFormRowHeight));
  box->setBackgroundColor(platform::UIColor::whiteColor());
  box->layer().setCornerRadius(4);
  root->addSubview(box);
  inputContentBackground_ = box;

  auto phone = makeFormField(CGRect::make(15, 0, boxWidth - 30, kPhoneFormRowHeight), "手机号");
  box->addSubview(phone);
  box->addSubview(makeFormLine(kPhoneFormRowHeight, boxWidth));
  auto code = makeFormField(CGRect::make(15, kPhoneFormRowHeight, boxWidth - 140, kPhoneFormRowHeight), "验证码");
  box->addSubview(code);
  box->addSubview(makeFormLine(2 * kPhoneFormRowHeight, boxWidth));
  auto password = makeFormField(CGRect::make(15, 2 * kPhoneFormRowHeight, boxWidth - 70, kPhoneFormRowHeight),
                                "6-16位密码");
  box->addSubview(password);
  phoneInputField_ = phone;
  dynamicCodeInputField_ = code;
  passwordInputField_ = password;

  auto sendLabel = makeFormLabel({}, kSendCodeTitle, 14, kSendLabelIdleColor, NSTextAlignment::Center);
  auto send = makeLabelButton(CGRect::make(boxWidth - 120, kPhoneFormRowHeight, 120, kPhoneFormRowHeight), sendLabel);
  box->addSubview(send);
  sendDynamicCodeButton_ = send;
  sendDynamicCodeLabel_ = sendLabel;

  auto eye = std::make_shared<platform::UIImageView>();
  auto visibility =
      makeImageButton(CGRect::make(boxWidth - 50, 2 * kPhoneFormRowHeight, 50, kPhoneFormRowHeight), eye, 20);
  box->addSubview(visibility);
  pwdVisibilityButton_ = visibility;
  pwdVisibilityImage_ = eye;
  showPasswordHidden(*password, *eye, true);

  auto submitLabel = makeFormLabel({}, "注册并登录", 17, kPhoneFormBackground, NSTextAlignment::Center);
  submitLabel->setFont(platform::UIFont::boldSystemFontOfSize(17));
  // The tops of this button and of the voice link, 264 and 318, are fixed, whereas the box above
  // grows with kPhoneFormRowHeight. Changing the row height means moving both.
  auto submit = makeLabelButton(CGRect::make(20, 264, boxWidth, 44), submitLabel);
  submit->setBackgroundColor(platform::UIColor::whiteColor());
  submit->layer().setCornerRadius(4);
  root->addSubview(submit);
  registerButton_ = submit;
  registerButtonLabel_ = submitLabel;

  auto voice = makeLabelButton(CGRect::make(20, 318, boxWidth, 30),
                               makeFormLabel({}, "发送语音动态码", 14, 0xFFFFFFFF, NSTextAlignment::Left));
  root->addSubview(voice);
  sendVoiceCodeButton_ = voice;
}

void ZVRegisterController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  pwdHidden_ = true;
  auto page = sharedAs<ZVRegisterController>();

  // The position given to each button is what controlContainerDidClick switches on, so a new
  // button needs an entry here as well as a case there.
  const std::pair<std::shared_ptr<ControlContainer>, Position> buttons[] = {
      {sendDynamicCodeButton(), kSendDynamicCodePosition}, {registerButton(), kRegisterPosition},
      {sendVoiceCodeButton(), kSendVoiceCodePosition},     {pwdVisibilityButton(), kPwdVisibilityPosition},
      {navigationLeftButton(), kNavigationLeftPosition},
  };
  for (auto& [button, position] : buttons) {
    button->setDelegate(page);
    button->setPositionForSuperView(position);
  }
  for (auto& field : {phoneInputField(), dynamicCodeInputField(), passwordInputField()}) field->setDelegate(page);
  passwordInputField()->setClearsOnBeginEditing(false);
  // The keyboard type narrows what is offered for typing but does not filter pasted text, which is
  // left to textFieldShouldChangeCharactersInRange.
  phoneInputField()->setKeyboardType(UIKeyboardType::NumberPad);
  dynamicCodeInputField()->setKeyboardType(UIKeyboardType::NumberPad);
  passwordInputField()->setKeyboardType(UIKeyboardType::NamePhonePad);

  UIDataGestureRecognizer::addGestureForView(*bgImageView(), lifeToken(),
                                             [this](UIDataGestureRecognizer&) { backgroundClick(); });

  // The type is read here once for the wording and again in didTestAvailability for the flow.
  // Setting it after the page has loaded would change what a submission does while the old texts
  // stay on screen.
  if (controllerType_ == kRegisterType) {
    titleLabel()->setText("注册");
    registerButtonLabel()->setText("注册并登录");
  } else if (controllerType_ == kRecoverType) {
    titleLabel()->setText("密码找回");
    registerButtonLabel()->setText("找回并登录");
  }
}

void ZVRegisterController::controlContainerDidClick(ControlContainer& container) {
  switch (container.positionForSuperView()) {
    case kSendDynamicCodePosition:
      sendDynamicCode();
      break;
    case kRegisterPosition:
      submit();
      break;
    case kSendVoiceCodePosition:
      sendVoiceCode();
      break;
    case kPwdVisibilityPosition:
      togglePasswordVisibility();
      break;
    case kNavigationLeftPosition:
      dismiss(true);
      break;
    default:
      break;
  }
}

bool ZVRegisterController::textFieldShouldChangeCharactersInRange(platform::UITextField& textField,
                                                                  platform::NSRange range, const std::string& string) {
  // Fields are told apart by address. This limits length and characters during editing; whether a
  // value may be sent is decided by the check methods when a button is tapped.
  const auto& digits = platform::NSCharacterSet::decimalDigitCharacterSet();
  if (&textField == passwordInputField().get()) {
    return acceptsFieldChange(textField.text(), range, string, kLongestPassword,
                              platform::NSCharacterSet::alphanumericCharacterSet());
  }
  if (&textField == phoneInputField().get()) {
    return acceptsFieldChange(textField.text(), range, string, kPhoneLength, digits);
  }
  if (&textField == dynamicCodeInputField().get()) {
    return acceptsFieldChange(textField.text(), range, string, kCodeLength, digits);
  }
  return true;
}

void ZVRegisterController::backgroundClick() {
  view()->endEditing(true);
  for (auto& field : {phoneInputField(), dynamicCodeInputField(), passwordInputField()}) field->resignFirstResponder();
}

void ZVRegisterController::alertViewClickedButtonAtIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  // Index 1 is the login button, the first one after cancel. Cancelling leaves the page open with
  // its fields untouched.
  if (buttonIndex == kGoToLoginIndex) dismiss(true);
}

bool ZVRegisterController::checkPhone() { return checkPhoneText(phoneInputField()->text()); }
bool ZVRegisterController::checkDynamic() { return checkDynamicText(dynamicCodeInputField()->text()); }
bool ZVRegisterController::checkPassword() { return checkPasswordText(passwordInputField()->text()); }

void ZVRegisterController::sendDynamicCode() {
  // The flag goes up before the request leaves, so a second tap is ignored while the answer is
  // still pending, not just during the count-down.
  if (dynamicButtonInProgress_ || !checkPhone()) return;
  dynamicButtonInProgress_ = true;
  auto page = weakPage();
  requestSmsCode(phoneInputField()->text(), [page](const PhoneAnswer& answer) {
    auto self = page.lock();
    if (!self) return;
    if (answer.accepted()) {
      showPositiveToast("短信动态码已经发送至你的手机");
      // After an accepted answer the flag stays set until the count-down's callback clears it. The
      // failure path below has no count-down and must clear it itself, or the button would stay
      // dead.
      self->codeCounter_ = startCodeCountDown(self->sendDynamicCodeLabel_, [page] {
        if (auto counting = page.lock()) counting->dynamicButtonInProgress_ = false;
      });
      return;
    }
    if (answer.answered) showReasonToast(answer.reason, "失败");
    self->dynamicButtonInProgress_ = false;
  });
}

void ZVRegisterController::sendVoiceCode() {
  // No in-progress flag guards this request, so repeated taps each send one, and a 400 answer is
  // what tells the user to wait. The callback does not touch the page, so its toasts appear even
  // after the page has closed.
  if (!checkPhone()) return;
  requestVoiceCode(phoneInputField()->text(), [](const PhoneAnswer& answer) {
    if (!answer.answered || !answer.status) return;
    if (*answer.status == 400) showNegativeToast("请不要连续发送语音验证");
    if (*answer.status == 200) showPositiveToast("语音动态码已发送，请注意收听");
  });
}

void ZVRegisterController::submit() {
  // The checks run in field order and stop at the first failure: with a bad phone number, the code
  // and password are not looked at.
  if (!checkPhone() || !checkDynamic() || !checkPassword()) return;
  // Both requests work from this copy. If the user edits the phone field while availability is
  // being tested, the password is still set for the number that was tested.
  Submission submission{phoneInputField()->text(), dynamicCodeInputField()->text(), passwordInputField()->text()};
  auto page = weakPage();
  testPhoneAvailability(submission.phone, [page, submission](const PhoneAnswer& answer) {
    if (auto self = page.lock()) self->didTestAvailability(answer, submission);
  });
}

// "available" tells whether the number has an account: registration wants none, recovery one.
void ZVRegisterController::didTestAvailability(const PhoneAnswer& answer, const Submission& submission) {
  if (!answer.answered) {
    showNegativeToast(kUnknownError);
    return;
  }
  if (!answer.accepted()) return;
  // An accepted reply may lack the field. That counts as an error, since reading it as false would
  // let a registration go ahead on a number whose state is unknown.
  if (!answer.available) {
    showNegativeToast(kUnknownError);
    return;
  }
  // True with type 0 shows the alert, and false goes on to setPassword. Type 1 is the reverse:
  // true goes on, and false ends in the error toast.
  const bool registered = *answer.available;
  if (controllerType_ == kRegisterType) {
    if (!registered) {
      setPassword(submission);
      return;
    }
    auto alert = std::make_shared<platform::UIAlertView>(
        std::nullopt, "你的手机号码一已被注册，请到登录页面登录，或找回密码", weakPage(), "取消",
        std::vector<std::string>{"去登录"});
    alert->show();
  } else if (controllerType_ == kRecoverType) {
    if (registered) {
      setPassword(submission);
    } else {
      showNegativeToast(kUnknownError);
    }
  }
}

void ZVRegisterController::setPassword(const Submission& submission) {
  // A page closed in the meantime does not stop the login: completePhoneLogin is still called with
  // the reply body, and the page pointer it gets is then empty.
  std::weak_ptr<BaseThemableController> page = weakPage();
  setPhonePassword(submission.phone, submission.code, submission.password, [page](const PhoneAnswer& answer) {
    if (!answer.answered) return;
    if (answer.accepted() && answer.success) {
      completePhoneLogin(answer.body, page.lock());
    } else {
      showReasonToast(answer.reason, "登录失败");
    }
  });
}

void ZVRegisterController::togglePasswordVisibility() {
  // Flipped before the call, because the field and the eye image are both drawn from the new
  // value.
  pwdHidden_ = !pwdHidden_;
  showPasswordHidden(*passwordInputField(), *pwdVisibilityImage(), pwdHidden_);
}

}  // namespace zelvo
