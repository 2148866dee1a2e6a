#pragma once

#include "platform/web_view/web_view.h"

namespace zelvo {

// Gives the view's page the app's "User-Agent" request header as the browser's own, for every
// request of the page and for navigator.userAgent.
void useAppUserAgent(platform::UIWebView& view);

}  // namespace zelvo
