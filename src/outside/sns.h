#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/core/db/user_info_entity.h"
#include "src/core/net/async_api.h"
#include "src/outside/sns_gate_way_delegate.h"
#include "src/outside/sns_handler.h"

namespace zelvo {

class SnsShareEntity;

// Handler keys of SNS::handlers(): the pending login and the pending share.
inline constexpr const char* kSnsHandlerSSO = "handler_SSO";
inline constexpr const char* kSnsHandlerShare = "handler_share";

// One outside channel the social gateway hands out by type number: a social platform, the phone,
// SMS or mail, or the own server. A channel logs in, shares, fetches the platform's profile and
// takes what the platform sends back to the app. Every channel also offers the class operations
// defaultSns(), getRepresentationName() and getRepresentationIconName(). Main thread only.
class SNS {
 public:
  using Handlers = std::map<std::string, std::shared_ptr<SnsHandler>>;
  // The platform's authorisation object a login needs, beside its JSON parameters.
  using OAuth = SnsGateWayDelegate::OAuth;

  virtual ~SNS() = default;

  // Starts a login; true when one was started. The gateway passes its delegate's authorisation
  // object for the type as `oauth` ("sns_oauth"), 0 where there is none.
  virtual bool SSOLogin(const nlohmann::json& params, const OAuth& oauth,
                        const std::shared_ptr<SnsHandler>& handler) = 0;
  // What the answer means is the channel's own.
  virtual bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                               const std::shared_ptr<SnsHandler>& handler) = 0;
  // Fetches the platform's profile of the user; a channel without a profile fetches nothing.
  virtual bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) { return false; }
  // The platform's profile reply as the shared user record; nothing when the channel has none.
  virtual std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) { return std::nullopt; }
  // 1 male, 2 female, 4 not given.
  virtual std::int32_t getGender(const nlohmann::json& value) { return 4; }
  // What the platform sent back; a channel without a platform ignores it.
  virtual void handleResponse(const nlohmann::json& response) {}
  // No channel takes requests, and every one answers 0 for both types.
  virtual void handleRequest(const nlohmann::json& request) {}
  virtual std::int32_t getResponseType(const nlohmann::json& response) { return 0; }
  virtual std::int32_t getRequestType(const nlohmann::json& request) { return 0; }
  // True when the channel took the address the platform's app opened this app with.
  virtual bool handleOpenURL(const std::string& url) = 0;
  virtual bool appAvailable() = 0;

  // Nothing reads the count.
  std::int64_t handlerCount() const { return handlerCount_; }
  void setHandlerCount(std::int64_t count) { handlerCount_ = count; }
  // A new call replaces the older handler under its key.
  const Handlers& handlers() const { return handlers_; }
  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  // The prefix of the addresses the channel answers; empty answers none.
  const std::string& urlScheme() const { return urlScheme_; }
  void setUrlScheme(std::string scheme) { urlScheme_ = std::move(scheme); }

 protected:
  explicit SNS(std::string urlScheme = "") : urlScheme_(std::move(urlScheme)) {}
  // A platform's scheme: the prefix, its key from the deployment and "://"; empty, answering
  // nothing, when the deployment gave no key.
  static std::string urlSchemeFor(const std::string& prefix, const std::string& key) {
    return key.empty() ? std::string() : prefix + key + "://";
  }

  std::shared_ptr<SnsHandler> handlerFor(const std::string& key) const {
    auto found = handlers_.find(key);
    return found == handlers_.end() ? nullptr : found->second;
  }
  void setHandler(const std::string& key, std::shared_ptr<SnsHandler> handler) {
    handlers_[key] = std::move(handler);
  }

 private:
  std::int64_t handlerCount_ = 0;
  Handlers handlers_;
  std::string urlScheme_;
};

}  // namespace zelvo
