/*
 * Declares what the app can ask about its configuration and the class that answers. Callers can
 * work through the interface, so another set of answers can take its place without touching them.
 * In the class here most answers are inline stubs that report "nothing", while a handful are built
 * in the source file from the stored stage, the deployment settings or fixed names. The class
 * holds no fields, so its instances are interchangeable and there is no order in which the methods
 * must be called.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo {

// The outside services' keys: "sina_weibo_app_key", "weixin_app_id", "weixin_app_secret",
// "tencent_app_id", "usage_analytics_app_key", "google_tracking_id", "mi_push_id",
// "mi_push_key", "bugly_qq_app_id", "bugly_qq_app_key". A key the deployment does not give is
// empty.
using ConfigKeys = std::map<std::string, std::string>;

// The app's configuration. "Nothing" answers are empty optionals or JSON null.
class IConfig {
 public:
  // Lets an implementation be deleted through an IConfig pointer; without a virtual destructor
  // that would be undefined behaviour.
  virtual ~IConfig() = default;
  virtual std::optional<std::string> getHostAddress() = 0;
  virtual std::optional<std::string> getWebViewAddress() = 0;
  virtual std::optional<std::string> getRESTAPIAddress() = 0;
  virtual std::int64_t getLocalTracker() = 0;
  virtual std::int64_t GlobalTracker() = 0;
  // The two address methods return nothing, so an implementation that acts on them has to keep the
  // outcome itself and show it through the address getters.
  virtual void refineWebViewAddress() = 0;
  virtual void useStagingAddress() = 0;
  virtual bool useRemoteWebContent() = 0;
  virtual std::optional<std::string> getAppShareComment() = 0;
  virtual nlohmann::json getAppShare() = 0;
  virtual nlohmann::json getAppNotification() = 0;
  virtual nlohmann::json getModule() = 0;
  virtual nlohmann::json getLeftMenuByKemu(std::int64_t kemu) = 0;
  virtual nlohmann::json getRightMenu() = 0;
  virtual nlohmann::json getSubjects() = 0;
  virtual nlohmann::json getHuaxueSubjects() = 0;
  virtual nlohmann::json getWuliSubjects() = 0;
  virtual nlohmann::json getYuwenSubjects() = 0;
  virtual nlohmann::json getYingyuSubjects() = 0;
  virtual nlohmann::json getLishiSubjects() = 0;
  virtual nlohmann::json getZhengzhiSubjects() = 0;
  virtual nlohmann::json getDiliSubjects() = 0;
  virtual nlohmann::json getShengwuSubjects() = 0;
  virtual nlohmann::json getAppIcon() = 0;
  virtual nlohmann::json getNotifyIcon() = 0;
  virtual nlohmann::json getSplashChannelIcon() = 0;
  virtual std::optional<std::string> getStandBackgroundWithType(std::int32_t type) = 0;
  virtual std::vector<std::string> getSplashImagesNames() = 0;
  virtual std::optional<std::string> getAppName() = 0;
  // Returned by value, so a caller may change its map without affecting later calls.
  virtual ConfigKeys getKeys() = 0;
};

// Because each method of the interface is pure virtual, a method added there must also be given a
// body here, or this class becomes abstract and can no longer be created.
class ZelvoConfig : public IConfig {
 public:
  // The three addresses are absent, not empty strings: test the optional before using it, since
  // dereferencing an empty one is undefined.
  std::optional<std::string> getHostAddress() override { return std::nullopt; }
  std::optional<std::string> getWebViewAddress() override { return std::nullopt; }
  std::optional<std::string> getRESTAPIAddress() override { return std::nullopt; }
  std::int64_t getLocalTracker() override { return 0; }
  std::int64_t GlobalTracker() override { return 0; }
  // Both address changes do nothing here, so the address getters answer the same before and after
  // them.
  void refineWebViewAddress() override {}
  void useStagingAddress() override {}
  bool useRemoteWebContent() override { return false; }
  // The share text, naming the junior or the senior school by the current stage.
  std::optional<std::string> getAppShareComment() override;
  // nullptr becomes JSON null, which is neither an object nor an array. A loop over it runs zero
  // times, but looking up a member with at() or value() throws, so check is_null() first.
  nlohmann::json getAppShare() override { return nullptr; }
  nlohmann::json getAppNotification() override { return nullptr; }
  nlohmann::json getModule() override { return nullptr; }
  // The kemu argument is ignored: each one gets the same null menu.
  nlohmann::json getLeftMenuByKemu(std::int64_t) override { return nullptr; }
  nlohmann::json getRightMenu() override { return nullptr; }
  nlohmann::json getSubjects() override { return nullptr; }
  nlohmann::json getHuaxueSubjects() override { return nullptr; }
  nlohmann::json getWuliSubjects() override { return nullptr; }
  nlohmann::json getYuwenSubjects() override { return nullptr; }
  nlohmann::json getYingyuSubjects() override { return nullptr; }
  nlohmann::json getLishiSubjects() override { return nullptr; }
  nlohmann::json getZhengzhiSubjects() override { return nullptr; }
  nlohmann::json getDiliSubjects() override { return nullptr; }
  nlohmann::json getShengwuSubjects() override { return nullptr; }
  nlohmann::json getAppIcon() override { return nullptr; }
  nlohmann::json getNotifyIcon() override { return nullptr; }
  nlohmann::json getSplashChannelIcon() override { return nullptr; }
  // The login background: 0 and 1 "zelvo_icon.png", 2 "icon.png", nothing otherwise.
  std::optional<std::string> getStandBackgroundWithType(std::int32_t type) override;
  std::vector<std::string> getSplashImagesNames() override;
  std::optional<std::string> getAppName() override;
  // The key table of the deployment settings.
  ConfigKeys getKeys() override;
};

}  // namespace zelvo
