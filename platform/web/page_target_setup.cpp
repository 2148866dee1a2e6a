#include "platform/web/page_target_setup.h"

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

std::string blankPageURL(const std::filesystem::path& bundleDirectory) {
  std::error_code error;
  auto page = bundleDirectory / "blank.html";
  return std::filesystem::is_regular_file(page, error) ? fileURLForPath(page) : "about:blank";
}

bool isBlankPageURL(std::string_view url) {
  return url == "about:blank" || url == blankPageURL(webBundleDirectory());
}

}  // namespace zelvo::platform
