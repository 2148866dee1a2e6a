#include "src/account/sns_server.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/account/account_proxy.h"
#include "src/account/reply_fields.h"
#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/outside/analytics_proxy.h"
#include "src/outside/sns_classes.h"
#include "src/practice/item_history.h"

namespace zelvo {

namespace {

using nlohmann::json;
using platform::NSError;

platform::SharedInstance<SnsServer> sharedServer;

// A handler whose REST success (a readable 200 reply) runs the step and whose failures go to the
// caller's blocks.
std::shared_ptr<ZelvoAsyncJsonHandler> stepHandler(std::function<void(const ServerReply& reply)> step,
                                                   const std::shared_ptr<ZelvoAsyncJsonHandler>& caller) {
  return ZelvoAsyncJsonHandler::judged([step = std::move(step), caller](const ServerReply& reply) {
    if (reply.answered()) return step(reply);
    if (caller) caller->receive(reply);
  });
}

// The targets reply: the junior region and year come after the senior ones, so they win.
void applyTargets(const json& reply, UserInfoEntity& record) {
  if (auto region = presentText(reply, "target_region")) record.setTargetRegion(region);
  // An answered reply without a category means arts.
  const json* category = presentField(reply, "target_subject");
  record.setSubjectCategory(category ? platform::intValue(*category) : 0);
  if (const json* year = presentField(reply, "target_year")) {
    record.setTargetYear(platform::integerValue(*year));
  }
  if (auto region = presentText(reply, "chuzhong_region")) record.setTargetRegion(region);
  if (const json* year = presentField(reply, "chuzhong_year")) {
    record.setTargetYear(platform::integerValue(*year));
  }
}

// The server's textbook choices are its own already, so they are not sent back.
void storeTextbooks(const json& reply) {
  const json* textbooks = presentField(reply, "jiaocai");
  if (!textbooks || !textbooks->is_object()) return;
  for (auto& [kemu, name] : textbooks->items()) {
    if (kemu.empty() || !name.is_string() || name.get<std::string>().empty()) continue;
    CourseProxy::getInstance().setMaterialName(platform::stringValue(name).value_or(""), kemu, false);
  }
}

void didFetchTargets(const json& reply, const std::shared_ptr<UserInfoEntity>& record) {
  applyTargets(reply, *record);
  storeTextbooks(reply);
  ZelvoDB::defaultDatabase().insertUserInfo(*record);
  ZelvoUserDefaults::setSubjectCategory(record->subjectCategory());
}

void didFetchStatus(const ServerReply& status, const std::shared_ptr<UserInfoEntity>& record,
                    const std::shared_ptr<ZelvoAsyncJsonHandler>& caller) {
  const json& reply = status.body;
  if (status.accepted()) {
    const auto code = presentText(reply, "code");
    // A social sign-in learns only here whose account it is: nothing of the one signed in
    // before (its tokens, its unreported answers) may pass to this one.
    if (AccountProxy::isAnotherAccount(code)) {
      AccountProxy::wipeLocalData();
      MessageProxy::pullMessageWithType(MessageProxy::kAllTypes, nullptr);
    }
    if (code) record->setUniqueId(code);
    if (auto token = presentText(reply, "uptoken")) ZelvoUserDefaults::setQiniuUpToken(token);
    ZelvoDB::defaultDatabase().insertUserInfo(*record);
    // The session is valid again, so answers whose report failed can go now.
    ItemHistory::defaultHistory().syncFailedItems();
    // The targets live on the senior stage's side of the server whatever the current stage.
    auto targets = ZelvoAsyncJsonHandler::judged([record](const ServerReply& targetsReply) {
      if (targetsReply.accepted()) didFetchTargets(targetsReply.body, record);
    });
    AsyncAPI::getByApi("/users/math/target", {{"stage", "gaozhong"}}, false, targets);
  }
  if (caller && caller->onRESTSuccessBlock()) caller->onRESTSuccessBlock()(reply);
}

}  // namespace

SnsServer& SnsServer::defaultSns() { return sharedServer.get(); }

ZELVO_SNS(SnsServer)

bool SnsServer::SSOLogin(const json& params, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  const json* outer = presentField(params, "params");
  const json* report = outer ? presentField(*outer, "params") : nullptr;
  if (!report || !report->is_object()) {
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  std::weak_ptr<SnsServer> self = weak_from_this();
  auto failed = [self, handler](const std::optional<NSError>& error) {
    if (auto server = self.lock()) server->reportFailure(handler, error);
  };
  auto replyHandler = ZelvoAsyncJsonHandler::judged([handler, failed](const ServerReply& reply) {
    if (reply.accepted()) {
      if (handler) handler->onSuccess(reply.body);
    } else if (reply.answered()) {
      // A report the server read and refused binds nothing.
      if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    } else {
      failed(reply.error);
    }
  });
  AsyncAPI::getByApi("/oauth/report", *report, false, replyHandler);
  return true;
}

void SnsServer::reportFailure(const std::shared_ptr<SnsHandler>& handler,
                              const std::optional<NSError>& error) {
  // The pending login hears of it first, then the report's own handler.
  handleResponse({{"state", "login_fail"}});
  if (handler) handler->onFailure(SnsHandler::kFailed, error);
}

bool SnsServer::shareWithEntity(const std::shared_ptr<SnsShareEntity>&,
                                const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  return false;
}

bool SnsServer::getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& caller) {
  std::weak_ptr<SnsServer> self = weak_from_this();
  auto info = stepHandler(
      [self, caller](const ServerReply& reply) {
        auto server = self.lock();
        if (!server) return;
        auto record = std::make_shared<UserInfoEntity>(*server->parseUserInfo(reply.body));
        // The info reply carries no category; keeping the stored one means a failed targets
        // request cannot turn the user into another stream.
        record->setSubjectCategory(ZelvoUserDefaults::getSubjectCategory());
        ZelvoUserDefaults::setIsLogin(true);
        AnalyticsProxy::defaultProxy().sendEventWithCategory("login", "success", "nothing");
        MessageProxy::pullMessageWithType(MessageProxy::kAllTypes, nullptr);

        json params = json::object();
        if (auto stage = Stage::defaultStage().getCurrentStageString()) params["stage"] = *stage;
        AsyncAPI::getByApi(
            "/users/status", params, false,
            stepHandler(
                [record, caller](const ServerReply& status) { didFetchStatus(status, record, caller); },
                caller));
      },
      caller);
  AsyncAPI::getByApi("/users/info", json::object(), false, info);
  return true;
}

std::optional<UserInfoEntity> SnsServer::parseUserInfo(const json& reply) {
  UserInfoEntity record;
  if (!reply.is_object()) return record;
  if (auto head = presentText(reply, "head")) record.setAvatarUri(head);
  if (const json* sex = presentField(reply, "sex")) record.setGender(getGender(*sex));
  if (auto school = presentText(reply, "school")) record.setSchool(school);
  if (auto nick = presentText(reply, "nick")) record.setNickName(nick);
  if (const json* accounts = presentField(reply, "accounts"); accounts && accounts->is_object()) {
    record.setBindInfo(*accounts);
  }
  return record;
}

std::int32_t SnsServer::getGender(const json& value) {
  if (value == "男") return 1;
  if (value == "女") return 2;
  return 4;
}

void SnsServer::handleResponse(const json& response) {
  auto state = presentText(response, "state");
  auto handler = handlerFor(kSnsHandlerSSO);
  if (!state || !handler) return;
  if (*state == "login_success") {
    handler->onSuccess(response);
  } else if (*state == "login_fail") {
    handler->onFailure(0, std::nullopt);
  }
}

}  // namespace zelvo
