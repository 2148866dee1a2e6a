/*
 * Checks and filters what is typed into a phone form, shows the outcome as toasts and counts down
 * to the next code request. The length checks share one helper that shows the refusal itself, so a
 * caller only has to stop on false. The filter judges a change before it goes in, the checks judge
 * the whole text, and both count UTF-16 units. The count-down runs on the main run loop and
 * cancels its own timer at the end.
 */
#include "src/account/screens/phone_form.h"

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "src/controls/toaster.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using nlohmann::json;

namespace {

void showToast(const std::string& text, std::int32_t context) {
  Toaster::makeToastWithStyle(ToastStyleBox, context, text)->show();
}

bool checkLength(std::string_view text, std::size_t shortest, std::size_t longest, const char* refusal) {
  // UTF-16 units match the ranges a text field reports; an emoji outside the basic plane counts as
  // two.
  const std::size_t length = platform::utf16Length(text);
  if (length >= shortest && length <= longest) return true;
  showNegativeToast(refusal);
  return false;
}

}  // namespace

void showNegativeToast(const std::string& text) { showToast(text, ToastContextNegative); }
void showPositiveToast(const std::string& text) { showToast(text, ToastContextPositive); }

void showReasonToast(const std::optional<std::string>& reason, const std::string& fallback) {
  showNegativeToast(reason.value_or(fallback));
}

bool checkPhoneText(std::string_view phone) {
  return checkLength(phone, kPhoneLength, kPhoneLength, "请输入11位手机号码");
}
bool checkDynamicText(std::string_view code) {
  return checkLength(code, kCodeLength, kCodeLength, "请填写6位短信验证码");
}
bool checkPasswordText(std::string_view password) {
  return checkLength(password, kShortestPassword, kLongestPassword, "请确保输入6-16位密码");
}

bool acceptsFieldChange(std::string_view text, platform::NSRange range, std::string_view replacement,
                        std::size_t longest, const platform::NSCharacterSet& allowed) {
  const std::size_t length = platform::utf16Length(text);
  // This test must come first: it keeps range.length within the text, so the unsigned subtraction
  // below cannot wrap.
  if (platform::NSMaxRange(range) > length) return false;
  // Replacing one of 11 digits with two gives 11 + 2 - 1 = 12, which is refused when the limit is
  // 11.
  if (length + platform::utf16Length(replacement) - range.length > longest) return false;
  return platform::rangeOfCharacterFromSet(replacement, allowed.invertedSet()).location == platform::NSNotFound;
}

std::shared_ptr<DispatchTimer> startCodeCountDown(std::weak_ptr<platform::UILabel> label,
                                                  std::function<void()> finished) {
  // The block needs its own timer to cancel it, but the timer does not exist yet, so a shared slot
  // is filled afterwards. The slot is weak, so the block does not keep its timer alive.
  auto self = std::make_shared<std::weak_ptr<DispatchTimer>>();
  // The timer keeps copies of its block, so the count lives outside it.
  auto counter = std::make_shared<int>(kCodeCountDownSeconds);
  auto timer = createDispatchTimer(
      1.0, platform::RunLoop::main(), [label = std::move(label), finished = std::move(finished), self, counter] {
        // The label may be gone by now; the count still goes on and `finished` still runs.
        auto shown = label.lock();
        if (shown) {
          shown->setTextColor(ColorTool::colorFromHex(kSendLabelCountingColor));
          shown->setText(std::to_string(*counter) + "秒后重新发送");
        }
        // The count drops after it is shown: the first tick shows 60 and leaves 59. The 60th tick
        // writes 1, reaches 0 and replaces the text at once with the idle title.
        if (--*counter > 0) return;
        cancelDispatchTimer(self->lock());
        if (shown) {
          shown->setText(kSendCodeTitle);
          shown->setTextColor(ColorTool::colorFromHex(kSendLabelIdleColor));
        }
        if (finished) finished();
      });
  *self = timer;
  // The timer starts only once the slot is filled, so the last tick can find it.
  resumeDispatchTimer(timer);
  return timer;
}

void showPasswordHidden(platform::UITextField& field, platform::UIImageView& eye, bool hidden) {
  eye.setImage(platform::UIImage::imageNamed(hidden ? "icon_login_pwd_invisible" : "icon_login_pwd_visible"));
  field.setSecureTextEntry(hidden);
}

}  // namespace zelvo
