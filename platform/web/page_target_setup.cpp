/*
 * Builds the DevTools commands that prepare a page target and works out which settings differ
 * between two pages. Setup steps and settings share one shape, a method with its params, so the
 * web engine can append the settings to the setup and send both to a new target's session. The
 * address a target opens with is also the one recognised later as blank.
 */
#include "platform/web/page_target_setup.h"

#include <algorithm>

#include "platform/foundation/file_url.h"
#include "platform/web/bridge_script.h"
#include "platform/web/page_facts_script.h"
#include "platform/web/web_bundle.h"

namespace zelvo::platform {

std::vector<PageTargetStep> pageTargetSetup(const std::filesystem::path& bundleDirectory) {
  return {
      {"Page.enable", nlohmann::json::object()},
      {"Runtime.enable", nlohmann::json::object()},
      {"Network.enable", nlohmann::json::object()},
      {"Runtime.addBinding", {{"name", kBridgeBindingName}}},
      {"Runtime.addBinding", {{"name", kPageFactsBindingName}}},
      {"Page.addScriptToEvaluateOnNewDocument", {{"source", bridgeScript(bundleDirectory)}}},
      {"Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 1}}},
      {"Fetch.enable",
       {{"patterns",
         nlohmann::json::array(
             {{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}}})}}},
  };
}

PageSettings settingsToSend(const PageSettings& applied, const PageSettings& wanted) {
  // Steps are matched by method alone and the first match counts, so a settings list should name a
  // method once.
  auto find = [](const PageSettings& settings, const std::string& method) {
    return std::find_if(settings.begin(), settings.end(),
                        [&method](const PageTargetStep& step) { return step.method == method; });
  };
  PageSettings send;
  for (const auto& step : wanted) {
    auto had = find(applied, step.method);
    // With user agent "A" applied and "B" wanted, the method is found but the params differ, so
    // the step is sent.
    if (had == applied.end() || had->params != step.params) send.push_back(step);
  }
  for (const auto& step : applied) {
    // A method still wanted was settled by the loop above, even if its params changed.
    if (find(wanted, step.method) != wanted.end()) continue;
    if (step.method == "Emulation.setDeviceMetricsOverride") {
      send.push_back({"Emulation.clearDeviceMetricsOverride", nlohmann::json::object()});
    } else if (step.method == "Emulation.setUserAgentOverride") {
      send.push_back({step.method, {{"userAgent", ""}}});
    }
  }
  return send;
}

std::string blankPageURL(const std::filesystem::path& bundleDirectory) {
  std::error_code error;
  auto page = bundleDirectory / "blank.html";
  // The error code overload does not throw, so a file that cannot be checked gives about:blank.
  return std::filesystem::is_regular_file(page, error) ? fileURLForPath(page) : "about:blank";
}

bool isBlankPageURL(std::string_view url) {
  return url == "about:blank" || url == blankPageURL(webBundleDirectory());
}

}  // namespace zelvo::platform
