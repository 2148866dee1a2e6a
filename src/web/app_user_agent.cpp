/*
 * Hands the app's User-Agent header to the page host; when no such header exists, the agent stays
 * untouched.
 */
#include "src/web/app_user_agent.h"

#include "src/core/net/request_headers.h"

namespace zelvo {

void useAppUserAgent(platform::UIWebView& view) {
  const auto& headers = RequestHeaders::allHeaders();
  if (auto agent = headers.find("User-Agent"); agent != headers.end()) {
    view.pageHost().setUserAgent(agent->second);
  }
}

}  // namespace zelvo
