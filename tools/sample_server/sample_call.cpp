/*
 * Turns a recorded request into the parameters a route reads, and builds the addresses and JSON
 * replies it answers with. The constructor merges query, body and multipart fields into one map,
 * later sources overwriting earlier ones, and the param readers work from that map. The call keeps
 * a reference to the request, which must outlive it.
 */
#include "tools/sample_server/sample_call.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/foundation/json_values.h"
#include "tools/sample_server/json_fields.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

bool isAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// A JSON body's value as a parameter's text: strings and numbers only.
std::optional<std::string> parameterText(const json& value) {
  if (value.is_string()) return textOf(value);
  if (value.is_number()) return platform::jsonText(value);
  return std::nullopt;
}

}  // namespace

std::string SampleHosts::picture(const std::string& nameOrAddress) const {
  if (nameOrAddress.empty() || isAddress(nameOrAddress)) return nameOrAddress;
  if (nameOrAddress.front() == '/') return base + nameOrAddress;
  return base + "/pictures/" + nameOrAddress;
}

std::string SampleHosts::page(const std::string& pathOrAddress) const {
  if (pathOrAddress.empty() || isAddress(pathOrAddress)) return pathOrAddress;
  // Nothing is put between the two, so a path has to bring its own leading slash.
  return base + pathOrAddress;
}

SampleCall::SampleCall(const fake::RecordedRequest& request) : request(request) {
  for (auto& [name, value] : request.queryPairs()) params[name] = value;
  if (auto body = request.jsonBody(); body.is_object()) {
    for (auto& [name, value] : body.items()) {
      if (auto text = parameterText(value)) {
        params[name] = std::move(*text);
      } else {
        // An unusable body value also removes the query's: "?page=2" with {"page": null} reads as
        // absent.
        params.erase(name);
      }
    }
  } else if (request.parts.empty()) {
    for (auto& [name, value] : request.formPairs()) params[name] = value;
  }
  for (auto& part : request.parts) {
    // Parts with a file name stay out of the map and are reached through request.parts.
    if (part.fileName.empty()) params[part.name] = part.content;
  }
}

std::string SampleCall::param(const std::string& name) const {
  auto found = params.find(name);
  return found == params.end() ? "" : found->second;
}

std::optional<std::int64_t> SampleCall::integerParam(const std::string& name) const {
  auto found = params.find(name);
  if (found == params.end() || found->second.empty()) return std::nullopt;
  const std::string& text = found->second;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12" gives 12, but "12a", "+5" and a number beyond 64 bits
  // give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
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
  reply.body = platform::jsonText(body);
  return reply;
}

fake::FakeReply refusal(int status, const std::string& reason) {
  return jsonReply({{"status", status}, {"reason", reason}}, status);
}

fake::FakeReply needsLogin() { return refusal(401, "请先登录"); }

}  // namespace zelvo::sample
