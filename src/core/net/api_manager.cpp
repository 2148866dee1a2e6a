/*
 * Builds the HTTP client object for a request. A prepared object with content types, form writer
 * and headers is made once and shared; each call copies it and sets the current time-out on the
 * copy. Callers can therefore alter their own object without changing the prepared one.
 */
#include "src/core/net/api_manager.h"

#include "platform/foundation/shared_instance.h"
#include "src/core/net/request_headers.h"

namespace zelvo {

namespace {

struct RequestTimeout {
  platform::Duration value = std::chrono::seconds(10);
};

// Holds the one time-out that the getter, the setter and makeAPIManager share.
RequestTimeout& requestTimeout() {
  static platform::SharedInstance<RequestTimeout> shared;
  return shared.get();
}

// The reply reader's types and the headers never change once made, so they are set up once and
// each request's client object starts as a copy.
std::shared_ptr<platform::HTTPSessionManager> makePreparedManager() {
  auto manager = std::make_shared<platform::HTTPSessionManager>();
  // Starts from the types the manager already accepts and adds three; setting only the new ones
  // would drop the existing types.
  auto types = manager->acceptableContentTypes();
  types.insert({"application/x-www-form-urlencoded", "text/plain", "text/html"});
  manager->setAcceptableContentTypes(std::move(types));
  manager->setRequestSerializer(platform::HTTPRequestSerializer::Form);
  RequestHeaders::accessAllHeadersWithBlock([&](const std::string& name, const std::string& value) {
    manager->setValueForHTTPHeaderField(value, name);
  });
  return manager;
}

const platform::HTTPSessionManager& preparedManager() {
  static platform::SharedInstance<platform::HTTPSessionManager> shared;
  return shared.get(makePreparedManager);
}

}  // namespace

platform::Duration apiRequestTimeout() { return requestTimeout().value; }

void setAPIRequestTimeout(platform::Duration timeout) { requestTimeout().value = timeout; }

std::shared_ptr<platform::HTTPSessionManager> makeAPIManager() {
  auto manager = std::make_shared<platform::HTTPSessionManager>(preparedManager());
  // Set on the copy and not in makePreparedManager, so a changed time-out applies to the next
  // object made. Objects made earlier keep theirs.
  manager->setTimeoutInterval(apiRequestTimeout());
  return manager;
}

}  // namespace zelvo
