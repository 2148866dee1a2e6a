/*
 * Lets a test play the QQ platform and see which sign-ins the gateway was asked for. A login on
 * the scripted channel only stores its handler, and the test ends it later by calling onSuccess or
 * onFailure on that handler. The registration in SnsClasses is shared by the whole process, so
 * ScriptedQQ changes it in its constructor and puts the default channel back in its destructor.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/outside/sns.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_gate_way_delegate.h"
#include "src/outside/sns_qq.h"

namespace zelvo::testing {

// A platform channel whose login the test ends through `pending`.
class ScriptedChannel : public SNS {
 public:
  bool SSOLogin(const nlohmann::json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) override {
    // A second login overwrites the handler of the first, so a test ends one login before it
    // starts the next.
    pending = handler;
    return true;
  }
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>&, const std::shared_ptr<SnsHandler>&) override {
    return false;
  }
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>&) override { return false; }
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json&) override { return std::nullopt; }
  std::int32_t getGender(const nlohmann::json&) override { return 4; }
  void handleRequest(const nlohmann::json&) override {}
  void handleResponse(const nlohmann::json&) override {}
  std::int32_t getResponseType(const nlohmann::json&) override { return 0; }
  std::int32_t getRequestType(const nlohmann::json&) override { return 0; }
  bool handleOpenURL(const std::string&) override { return false; }
  bool appAvailable() override { return true; }

  // Null until SSOLogin has run.
  std::shared_ptr<SnsHandler> pending;
};

// The scripted channel standing as QQ's while the object lives.
class ScriptedQQ {
 public:
  ScriptedQQ() {
    // The member initialiser has run before this body, so the channel exists. The lambda keeps its
    // own shared_ptr, which keeps the returned reference valid as long as the registration stands.
    SnsClasses::registerClass("SnsQQ", [channel = channel]() -> SNS& { return *channel; });
  }
  ~ScriptedQQ() {
    SnsClasses::registerClass("SnsQQ", []() -> SNS& { return SnsQQ::defaultSns(); });
  }
  // A copy would put the default channel back on its destruction while the first object still
  // lives.
  ScriptedQQ(const ScriptedQQ&) = delete;
  ScriptedQQ& operator=(const ScriptedQQ&) = delete;

  ScriptedChannel* operator->() const { return channel.get(); }

  std::shared_ptr<ScriptedChannel> channel = std::make_shared<ScriptedChannel>();
};

// The types the gateway was asked to sign in with.
struct RecordingGateWayDelegate : SnsGateWayDelegate {
  std::vector<std::int32_t> told;
  void switchToRequestLoginType(std::int32_t type) override { told.push_back(type); }
  OAuth getSpecificOAuthForType(std::int32_t) override { return std::int64_t{0}; }
};

}  // namespace zelvo::testing
