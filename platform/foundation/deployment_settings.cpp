/*
 * Builds the settings once, in the constructor, by layering the sources over the same members. A
 * take or takeEnv call writes only when its source holds a usable value, so what an earlier source
 * gave survives a gap in a later one. The service key table is seeded before any source is read,
 * and the host values are trimmed after the last.
 */
#include "platform/foundation/deployment_settings.h"

#include <cstdlib>

#include "platform/foundation/app_info.h"
#include "platform/foundation/ascii_text.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

using json = nlohmann::json;

// Strips every trailing slash, so "host//" gives "host" and a text of slashes alone gives "".
std::string withoutTrailingSlash(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

// A missing field or one of another type leaves the target alone, but an empty text does replace
// an earlier value.
void take(const json& settings, const char* field, std::string& target) {
  auto it = settings.find(field);
  if (it != settings.end() && it->is_string()) target = it->get<std::string>();
}

// A number written with a fraction, such as 2015.0, is not an integer to the JSON library and is
// ignored.
void take(const json& settings, const char* field, int& target) {
  auto it = settings.find(field);
  if (it != settings.end() && it->is_number_integer()) target = it->get<int>();
}

void takeEnv(const char* name, std::string& target) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the environment can't blank a value as a file
  // can.
  if (value && *value) target = value;
}

}  // namespace

DeploymentSettings& DeploymentSettings::current() {
  static SharedInstance<DeploymentSettings> shared;
  return shared.get();
}

const std::vector<std::string>& DeploymentSettings::serviceKeyNames() {
  static const std::vector<std::string> names{
      "sina_weibo_app_key",      "weixin_app_id",      "weixin_app_secret", "tencent_app_id",
      "usage_analytics_app_key", "google_tracking_id", "mi_push_id",        "mi_push_key",
      "bugly_qq_app_id",         "bugly_qq_app_key"};
  return names;
}

DeploymentSettings::DeploymentSettings() {
  // Indexing inserts the name with an empty text. This has to come before apply, which fills only
  // the keys already in the table.
  for (const auto& name : serviceKeyNames()) serviceKeys_[name];
  auto built = AppInfo::main().infoDictionary().find("ZelvoDeployment");
  if (built != AppInfo::main().infoDictionary().end()) apply(*built);
  if (auto text = readFile(FileLocations::dataRoot() / "settings.json")) {
    // With exceptions off, malformed text parses to a discarded value, which apply turns away as
    // no object, so the built-in settings stand.
    apply(json::parse(*text, nullptr, false));
  }
  takeEnv("ZELVO_GLOBAL_HOST", globalHost_);
  takeEnv("ZELVO_SECOND_REMOTE_HOST", secondRemoteHost_);
  takeEnv("ZELVO_CDN_API_BASE", cdnApiBase_);
  takeEnv("ZELVO_PICTURE_HOST", pictureHost_);
  takeEnv("ZELVO_UPLOAD_HOST", uploadHost_);
  // Trimming waits until here so that it covers whichever source won.
  globalHost_ = withoutTrailingSlash(globalHost_);
  secondRemoteHost_ = withoutTrailingSlash(secondRemoteHost_);
  cdnApiBase_ = withoutTrailingSlash(cdnApiBase_);
  pictureHost_ = withoutTrailingSlash(pictureHost_);
  uploadHost_ = withoutTrailingSlash(uploadHost_);
  developmentServerAddress_ = withoutTrailingSlash(developmentServerAddress_);
  qqApiHost_ = withoutTrailingSlash(qqApiHost_);
  weiboApiHost_ = withoutTrailingSlash(weiboApiHost_);
  weixinApiHost_ = withoutTrailingSlash(weixinApiHost_);
}

void DeploymentSettings::apply(const json& settings) {
  if (!settings.is_object()) return;
  take(settings, "global_host", globalHost_);
  take(settings, "second_remote_host", secondRemoteHost_);
  take(settings, "cdn_api_base", cdnApiBase_);
  take(settings, "picture_host", pictureHost_);
  take(settings, "upload_host", uploadHost_);
  take(settings, "app_store_page_address", appStorePageAddress_);
  take(settings, "app_store_id", appStoreId_);
  take(settings, "maker_weibo_account", makerWeiboAccount_);
  take(settings, "qq_redirect_uri", qqRedirectURI_);
  take(settings, "weibo_redirect_uri", weiboRedirectURI_);
  take(settings, "qq_api_host", qqApiHost_);
  take(settings, "weibo_api_host", weiboApiHost_);
  take(settings, "weixin_api_host", weixinApiHost_);
  take(settings, "rights_holder", rightsHolder_);
  take(settings, "first_release_year", firstReleaseYear_);
  take(settings, "development_server_address", developmentServerAddress_);
  take(settings, "development_server_first_port", developmentServerFirstPort_);
  if (auto schemes = settings.find("url_schemes"); schemes != settings.end() && schemes->is_array()) {
    // A later list replaces the earlier one whole, and an empty array clears it; a field that is
    // no array leaves it.
    urlSchemes_.clear();
    for (const auto& scheme : *schemes) {
      if (scheme.is_string() && !scheme.get<std::string>().empty()) urlSchemes_.push_back(lowercased(scheme.get<std::string>()));
    }
  }
  if (auto location = settings.find("location"); location != settings.end() && location->is_object()) {
    // Replaced whole, not merged field by field.
    location_ = *location;
  }
  auto keys = settings.find("service_keys");
  // This returns from apply, so settings unrelated to the service keys must be taken above it.
  if (keys == settings.end() || !keys->is_object()) return;
  // Only the known names: the table never grows keys nobody reads.
  for (auto& [name, value] : serviceKeys_) take(*keys, name.c_str(), value);
}

}  // namespace zelvo::platform
