#pragma once

#include <nlohmann/json.hpp>

#include "platform/web/page_host.h"

namespace zelvo {

// The commands every page in a ZelvoWebView shares.
class ZelvoCommonJSInterface {
 public:
  // Runs the message's command; false for a name it does not know, which gets no reply.
  static bool processJavascriptMessage(const nlohmann::json& message,
                                       const platform::BridgeReply& callback);
};

}  // namespace zelvo
