#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// Finishes a login of the phone pages with the reply of their login request: stores the user
// record it names (recordPhoneLogin), lets the own server fetch the rest, and then opens the
// first-run configuration from the page when the reply says "created", else switches to the tab
// root. A failed fetch shows "登录失败".
void completePhoneLogin(const nlohmann::json& loginReply, const std::shared_ptr<BaseThemableController>& page);

}  // namespace zelvo
