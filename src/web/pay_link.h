#pragma once

#include <memory>
#include <string>

#include "src/outside/pay_entity.h"

namespace zelvo {

// The order of an "iospay://" link: its "orderid", "value" (the channel) and "successURL" pairs,
// split at "&" and each at its first "=", values as written but for a value beginning "http//"
// or "https//", which gets back the colon the browser took from it. Other keys, and parts
// without "=", are skipped.
std::shared_ptr<PayEntity> payEntityFromLink(const std::string& link);

// Whether the order names both its id and its channel, which the charge needs.
bool canBeCharged(const PayEntity& entity);

}  // namespace zelvo
