#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo::platform {

// The settings of one deployment, fixed for the life of the process. Each value comes from the
// "ZelvoDeployment" object of Info.json, then from settings.json in the data root, then from the
// environment (ZELVO_GLOBAL_HOST, ZELVO_SECOND_REMOTE_HOST, ZELVO_CDN_API_BASE,
// ZELVO_PICTURE_HOST, ZELVO_UPLOAD_HOST); a later source wins. Both files use the same field
// names: "global_host", "second_remote_host", "cdn_api_base", "picture_host", "upload_host",
// "app_store_page_address", "app_store_id", "service_keys" (an object of texts), "url_schemes"
// (an array of texts), "location" (an object), and the social platforms' "qq_redirect_uri",
// "weibo_redirect_uri", "qq_api_host", "weibo_api_host" and "weixin_api_host" (empty unless given).
// Host values keep no trailing slash.
class DeploymentSettings {
 public:
  static DeploymentSettings& current();

  DeploymentSettings();

  // The server base URL, e.g. "https://www.example.com".
  const std::string& globalHost() const { return globalHost_; }
  // A second host of the same server family, only for telling own addresses apart.
  const std::string& secondRemoteHost() const { return secondRemoteHost_; }
  // The content-delivery host followed by "/api/v1".
  const std::string& cdnApiBase() const { return cdnApiBase_; }
  // Uploaded photos are served at this base, "/" and their storage key.
  const std::string& pictureHost() const { return pictureHost_; }
  // The cloud storage's upload address, which takes the photos served from the picture host.
  const std::string& uploadHost() const { return uploadHost_; }
  const std::string& appStorePageAddress() const { return appStorePageAddress_; }
  const std::string& appStoreId() const { return appStoreId_; }
  // The app's store page: the page address followed by the store id.
  std::string appStoreAddress() const { return appStorePageAddress_ + appStoreId_; }

  // The outside services' keys: always exactly the names of serviceKeyNames(), a key the
  // deployment does not give being empty. Nothing here is compiled in.
  const std::map<std::string, std::string>& serviceKeys() const { return serviceKeys_; }
  static const std::vector<std::string>& serviceKeyNames();

  // The URL schemes that apps on this machine take, in lower case; none unless given.
  const std::vector<std::string>& urlSchemes() const { return urlSchemes_; }
  // Where the device stands, for the location stand-in; null unless given.
  const nlohmann::json& location() const { return location_; }

  // The addresses registered for the app with QQ and Weibo, where their logins return.
  const std::string& qqRedirectURI() const { return qqRedirectURI_; }
  const std::string& weiboRedirectURI() const { return weiboRedirectURI_; }
  // The social platforms' API hosts, for the channels' profile addresses.
  const std::string& qqApiHost() const { return qqApiHost_; }
  const std::string& weiboApiHost() const { return weiboApiHost_; }
  const std::string& weixinApiHost() const { return weixinApiHost_; }

  // What the about screen names: the maker's account on the microblog service, the holder of the
  // rights and the year of the first release.
  const std::string& makerWeiboAccount() const { return makerWeiboAccount_; }
  const std::string& rightsHolder() const { return rightsHolder_; }
  int firstReleaseYear() const { return firstReleaseYear_; }

  // The developers' own server for the developer screen's list: its address without a port and
  // the first of its ports; empty and 0 unless given.
  const std::string& developmentServerAddress() const { return developmentServerAddress_; }
  int developmentServerFirstPort() const { return developmentServerFirstPort_; }

 private:
  void apply(const nlohmann::json& settings);

  std::string globalHost_;
  std::string secondRemoteHost_;
  std::string cdnApiBase_;
  std::string pictureHost_;
  std::string uploadHost_;
  std::string appStorePageAddress_;
  std::string appStoreId_;
  std::map<std::string, std::string> serviceKeys_;
  std::vector<std::string> urlSchemes_;
  nlohmann::json location_;
  std::string qqRedirectURI_;
  std::string weiboRedirectURI_;
  std::string qqApiHost_;
  std::string weiboApiHost_;
  std::string weixinApiHost_;
  std::string makerWeiboAccount_;
  std::string rightsHolder_;
  int firstReleaseYear_ = 0;
  std::string developmentServerAddress_;
  int developmentServerFirstPort_ = 0;
};

}  // namespace zelvo::platform
