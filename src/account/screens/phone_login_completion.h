#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// Finishes a login of the phone pages with the reply of their login request: stores the user
// record (the profile and the unique id "code" of the reply over the stored record), lets the own
// server fetch the rest, and then opens the first-run configuration from the page when the reply
// says "created", else switches to the tab root. A failed fetch shows "登录失败".
//
// When "code" names another account than the stored record's, that account's local data is
// wiped first and the record starts empty, so nothing of it (its unreported answers among it)
// passes to the new one.
void completePhoneLogin(const nlohmann::json& loginReply, const std::shared_ptr<BaseThemableController>& page);

}  // namespace zelvo
