#pragma once

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/http_session_manager.h"

namespace zelvo {

// The client object both API clients make for every request: form writer, the seven request
// headers, the request time-out, and a JSON reply reader that also takes
// "application/x-www-form-urlencoded", "text/plain" and "text/html" and statuses 200 to 299.
std::shared_ptr<platform::HTTPSessionManager> makeAPIManager();

// 10 s; a test may shorten it for the rest of the test.
platform::Duration apiRequestTimeout();
void setAPIRequestTimeout(platform::Duration timeout);

}  // namespace zelvo
