/*
 * Builds the table of headers sent with requests from the app's identity, the user's stage and the
 * server address, and lets callers walk it. Both public methods go through one shared table,
 * filled by buildHeaders.
 */
#include "src/core/net/request_headers.h"

#include "platform/foundation/shared_instance.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"

namespace zelvo {

namespace {

std::shared_ptr<RequestHeaders::Headers> buildHeaders() {
  auto host = HostProvider::globalHost();
  auto version = SystemTool::getAppVersion();
  auto bundleId = SystemTool::getBundleId();
  auto userAgent = SystemTool::generateUAString();
  auto channel = SystemTool::getChannel();
  // An optional: a stage number without a text leaves it empty, and the table below then falls
  // back.
  auto stage = stageText(ZelvoUserDefaults::getStage());
  return std::make_shared<RequestHeaders::Headers>(RequestHeaders::Headers{
      {"Content-Type", "application/x-www-form-urlencoded"},
      {"Referer", host},
      {"ver", version},
      {"pkg", bundleId},
      {"User-Agent", userAgent},
      {"channel", channel},
      // A stored stage outside 0 to 2 (a damaged defaults file) has no text: send the default's.
      {"stage", stage.value_or("gaozhong")},
  });
}

}  // namespace

const RequestHeaders::Headers& RequestHeaders::allHeaders() {
  static platform::SharedInstance<Headers> table;
  return table.get(buildHeaders);
}

void RequestHeaders::accessAllHeadersWithBlock(const Visitor& visitor) {
  // Returning here means an empty visitor does not cause the table to be built.
  if (!visitor) return;
  for (auto& [name, value] : allHeaders()) visitor(name, value);
}

}  // namespace zelvo
