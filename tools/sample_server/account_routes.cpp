#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/foundation/random_text.h"
#include "tools/sample_server/json_fields.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

bool isPhoneNumber(const std::string& text) {
  return text.size() == 11 && text.front() == '1' &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The profile fields of a student's record that are texts.
json profileOf(const json& student) {
  json profile = json::object();
  for (const char* key : {"nick", "sex", "school"}) {
    if (const json* field = fieldOf(student, key); field && field->is_string()) profile[key] = *field;
  }
  return profile;
}

// A successful login: a new session in the cookie, the student's code and profile in the body.
fake::FakeReply loggedIn(const SampleContext& context, const std::string& phone, bool created) {
  const json student = context.state.student(phone);
  auto reply = jsonReply({{"status", 200},
                          {"success", true},
                          {"code", textAt(student, "code")},
                          {"profile", profileOf(student)},
                          {"created", created}});
  reply.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" +
                                               context.state.openSession(phone) +
                                               "; Path=/; Max-Age=" + std::to_string(kSessionSeconds) +
                                               "; HttpOnly");
  return reply;
}

fake::FakeReply wrongCode() {
  return jsonReply({{"status", 400}, {"success", false}, {"reason", "验证码错误"}});
}

// "/auth": the availability test (GET with "username"), the password login (PUT) and the end of
// the session (DELETE).
fake::FakeReply auth(const SampleContext& context, SampleCall& call) {
  const std::string method = call.method();
  const std::string phone = call.param("username");
  if (method == "DELETE") {
    if (auto token = call.sessionToken(); !token.empty()) context.state.closeSession(token);
    auto reply = jsonReply({{"status", 200}});
    reply.headers.emplace_back("Set-Cookie",
                               std::string(kSessionCookie) + "=; Path=/; Max-Age=0");
    return reply;
  }
  if (method == "PUT") {
    if (!context.state.passwordMatches(phone, call.param("password"))) {
      return jsonReply({{"status", 400}, {"error_code", 2000}, {"reason", "用户名或者密码错误"}},
                       400);
    }
    return loggedIn(context, phone, false);
  }
  if (phone.empty()) return refusal(400, "缺少用户名");
  return jsonReply({{"status", 200}, {"available", context.state.isRegistered(phone)}});
}

// "/users/sms" and "/users/call": nothing is sent; the code is always the content's.
fake::FakeReply sendCode(SampleCall& call) {
  if (!isPhoneNumber(call.param("phone_number"))) {
    return jsonReply({{"status", 400}, {"reason", "手机号码不正确"}});
  }
  return jsonReply({{"status", 200}});
}

// "/users/verify_phone": the code login, which opens an account for a number without one.
fake::FakeReply verifyPhone(const SampleContext& context, SampleCall& call) {
  const std::string phone = call.param("phone_number");
  if (!isPhoneNumber(phone)) return jsonReply({{"status", 400}, {"reason", "手机号码不正确"}});
  if (!context.state.isSmsCode(call.param("code"))) return wrongCode();
  const bool created = context.state.ensureAccount(phone);
  return loggedIn(context, phone, created);
}

// "/oauth/report": a social account bound to the student of the session, on the platform's
// token or, for WeChat (6), its code, answered as a login. Neither is kept.
fake::FakeReply reportSocialAccount(const SampleContext& context, SampleCall& call) {
  constexpr const char* kWeixin = "6";
  const std::string type = call.param("account_type");
  const std::string proof = call.param(type == kWeixin ? "code" : "access_token");
  if (type.empty() || proof.empty()) return refusal(400, "缺少授权");
  return loggedIn(context, *call.phone, false);
}

// "/users/bind/phone": registration and password recovery both set the password and log in.
fake::FakeReply bindPhone(const SampleContext& context, SampleCall& call) {
  const std::string phone = call.param("phone_number");
  const std::string password = call.param("password");
  if (!isPhoneNumber(phone)) return jsonReply({{"status", 400}, {"reason", "手机号码不正确"}});
  if (!context.state.isSmsCode(call.param("code"))) return wrongCode();
  if (password.size() < 6 || password.size() > 16) {
    return jsonReply({{"status", 400}, {"success", false}, {"reason", "请确保输入6-16位密码"}});
  }
  const bool created = context.state.setPassword(phone, password);
  return loggedIn(context, phone, created);
}

// "/users/info": the profile (GET) and its saves (POST of "school", "nick", "sex").
fake::FakeReply info(const SampleContext& context, SampleCall& call) {
  const std::string& phone = *call.phone;
  if (call.method() == "POST") {
    context.state.updateStudent(phone, [&](json& student) {
      for (const char* key : {"school", "nick", "sex"}) {
        if (call.params.contains(key)) student[key] = call.param(key);
      }
    });
    return jsonReply({{"status", 200}});
  }
  const json student = context.state.student(phone);
  json reply = profileOf(student);
  reply["status"] = 200;
  reply["accounts"] = {{"phone", phone}};
  if (const std::string head = textAt(student, "head"); !head.empty()) reply["head"] = context.hosts.picture(head);
  return jsonReply(reply);
}

// "/users/status": whose session it is, with the upload token.
fake::FakeReply status(const SampleContext& context, SampleCall& call) {
  if (!call.phone) return jsonReply({{"status", 200}, {"result", "guest"}});
  const json student = context.state.student(*call.phone);
  return jsonReply({{"status", 200},
                    {"result", "user"},
                    {"code", textAt(student, "code")},
                    {"uptoken", context.state.uploadToken()}});
}

// "/users/math/target": the study targets and textbooks (GET) and their saves (PUT).
fake::FakeReply targets(const SampleContext& context, SampleCall& call) {
  const std::string& phone = *call.phone;
  if (call.method() != "PUT") {
    json reply = objectAt(context.state.student(phone), "targets");
    reply["status"] = 200;
    return jsonReply(reply);
  }
  json change = json::object();
  for (const char* key : {"target_region", "chuzhong_region"}) {
    if (call.params.contains(key)) change[key] = call.param(key);
  }
  for (const char* key : {"target_year", "chuzhong_year", "target_subject"}) {
    if (!call.params.contains(key)) continue;
    auto number = call.integerParam(key);
    if (!number) return refusal(400, std::string(key) + " 不是整数");
    change[key] = *number;
  }
  json textbooks = json::object();
  if (call.params.contains("jiaocai")) {
    textbooks = json::parse(call.param("jiaocai"), nullptr, false);
    if (!textbooks.is_object()) return refusal(400, "jiaocai 不是 JSON 对象");
  }
  context.state.updateStudent(phone, [&](json& student) {
    json& stored = objectSlot(student, "targets");
    stored.update(change);
    json& chosen = objectSlot(stored, "jiaocai");
    for (auto& [kemu, name] : textbooks.items()) {
      if (name.is_string()) chosen[kemu] = name;
    }
  });
  return jsonReply({{"status", 200}});
}

// "/users/upload_head": the avatar as the multipart part "head", kept as a picture.
fake::FakeReply uploadHead(const SampleContext& context, SampleCall& call) {
  const fake::FormPart* part = call.request.part("head");
  if (!part || part->content.empty()) return refusal(400, "没有图片");
  const std::string key = "head_" + platform::randomHex(8) + ".jpg";
  context.state.storeFile(key, {part->contentType.empty() ? "image/jpeg" : part->contentType,
                                part->content});
  context.state.updateStudent(*call.phone, [&](json& student) { student["head"] = key; });
  return jsonReply({{"status", 200}, {"head", context.hosts.picture(key)}});
}

// "/geo/near": schools whose name holds "key" (every school for an empty one), or, for a
// position, the first of the list.
fake::FakeReply nearSchools(const SampleContext& context, SampleCall& call) {
  constexpr std::size_t kLimit = 10;
  const std::string key = call.param("key");
  const bool nearby = call.params.contains("lng") && call.params.contains("lat");
  if (!call.params.contains("key") && !nearby) return refusal(400, "缺少位置或关键字");
  json schools = json::array();
  for (auto& school : context.content.schools) {
    if (schools.size() == kLimit) break;
    if (!school.is_string()) continue;
    if (key.empty() || textOf(school).find(key) != std::string::npos) schools.push_back(school);
  }
  return jsonReply({{"status", 200}, {"schools", schools}});
}

}  // namespace

void addAccountRoutes(SampleRoutes& routes, const SampleContext& context) {
  auto with = [&context](ContextRoute route) { return withContext(context, route); };
  routes.api("/auth", with(auth), false);
  routes.api("/users/sms", sendCode, false);
  routes.api("/users/call", sendCode, false);
  routes.api("/users/verify_phone", with(verifyPhone), false);
  routes.api("/users/bind/phone", with(bindPhone), false);
  routes.api("/oauth/report", with(reportSocialAccount), true);
  routes.api("/users/info", with(info), true);
  routes.api("/users/status", with(status), false);
  routes.api("/users/math/target", with(targets), true);
  routes.api("/users/upload_head", with(uploadHead), true);
  routes.api("/geo/near", with(nearSchools), false);
}

}  // namespace zelvo::sample
