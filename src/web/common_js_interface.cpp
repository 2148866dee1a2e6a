#include "src/web/common_js_interface.h"

namespace zelvo {

bool ZelvoCommonJSInterface::processJavascriptMessage(const nlohmann::json& message,
                                                      const platform::BridgeReply& callback) {
  return false;
}

}  // namespace zelvo
