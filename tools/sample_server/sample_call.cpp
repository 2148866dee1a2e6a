#include "tools/sample_server/sample_call.h"

#include <algorithm>
#include <cctype>

namespace zelvo::sample {

namespace {

using nlohmann::json;

bool isAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::string textOf(const json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::string SampleHosts::picture(const std::string& nameOrAddress) const {
  if (nameOrAddress.empty() || isAddress(nameOrAddress)) return nameOrAddress;
  if (nameOrAddress.front() == '/') return base + nameOrAddress;
  return base + "/pictures/" + nameOrAddress;
}

std::string SampleHosts::page(const std::string& pathOrAddress) const {
  if (pathOrAddress.empty() || isAddress(pathOrAddress)) return pathOrAddress;
  return base + pathOrAddress;
}

SampleCall::SampleCall(const fake::RecordedRequest& request) : request(request) {
  for (auto& [name, value] : request.queryPairs()) params[name] = value;
  if (auto body = request.jsonBody(); body.is_object()) {
    for (auto& [name, value] : body.items()) params[name] = textOf(value);
  } else if (request.parts.empty()) {
    for (auto& [name, value] : request.formPairs()) params[name] = value;
  }
  for (auto& part : request.parts) {
    if (part.fileName.empty()) params[part.name] = part.content;
  }
}

std::string SampleCall::param(const std::string& name) const {
  auto found = params.find(name);
  return found == params.end() ? "" : found->get<std::string>();
}

std::string SampleCall::method() const {
  std::string method = param("_method");
  if (method.empty()) method = request.method;
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return method;
}

std::string SampleCall::sessionToken() const {
  auto found = request.cookies.find(kSessionCookie);
  return found == request.cookies.end() ? "" : found->second;
}

fake::FakeReply jsonReply(const json& body, int status) {
  fake::FakeReply reply;
  reply.status = status;
  reply.body = body.dump();
  return reply;
}

fake::FakeReply refusal(int status, const std::string& reason) {
  return jsonReply({{"status", status}, {"reason", reason}}, status);
}

fake::FakeReply needsLogin() { return refusal(401, "请先登录"); }

}  // namespace zelvo::sample
