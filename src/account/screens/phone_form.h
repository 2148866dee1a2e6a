#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/character_set.h"
#include "platform/foundation/utf16_text.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "src/core/model/dispatch_timer.h"

namespace zelvo {

// What the phone login page and the registration page share: their toasts, the checks of the
// three fields, the input filter and the send label's count-down.

inline constexpr std::size_t kPhoneLength = 11;
inline constexpr std::size_t kCodeLength = 6;
inline constexpr std::size_t kShortestPassword = 6;
inline constexpr std::size_t kLongestPassword = 16;
inline constexpr int kCodeCountDownSeconds = 60;
inline constexpr std::uint32_t kSendLabelIdleColor = 0xFF00BFFF;
inline constexpr std::uint32_t kSendLabelCountingColor = 0xFFA0A0A0;
inline constexpr const char* kSendCodeTitle = "发送短信验证码";

// A toast of style 0 over the current screen: context 1 for a refusal, 0 for good news.
void showNegativeToast(const std::string& text);
void showPositiveToast(const std::string& text);
// The server's reason when it gave one, else the fallback, as a refusal.
void showReasonToast(const std::optional<std::string>& reason, const std::string& fallback);

// The checks, counted in characters; each shows its refusal when the text does not pass.
bool checkPhoneText(std::string_view phone);       // exactly 11
bool checkDynamicText(std::string_view code);      // exactly 6
bool checkPasswordText(std::string_view password);  // 6 to 16

// Whether a user's change of a field may go in: its range lies within the text, the result is no
// longer than `longest`, and every character it adds is in `allowed`. Deleting always passes
// the last test.
bool acceptsFieldChange(std::string_view text, platform::NSRange range, std::string_view replacement,
                        std::size_t longest, const platform::NSCharacterSet& allowed);

// Starts the send label's count-down after a code went out: from 1 s on, once a second, the
// label reads "60秒后重新发送" down to "2秒后重新发送" in grey; at 60 s it reads "发送短信验证码"
// in blue again and `finished` runs. The timer holds the label and `finished` as they are given,
// so the caller passes links that do not keep its page; dropping the returned timer stops it.
std::shared_ptr<DispatchTimer> startCodeCountDown(std::weak_ptr<platform::UILabel> label,
                                                  std::function<void()> finished);

// Shows the password as dots (hidden) or as text, with the matching eye image.
void showPasswordHidden(platform::UITextField& field, platform::UIImageView& eye, bool hidden);

}  // namespace zelvo
