#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/fake_server/fake_server.h"

namespace zelvo::sample {

// The addresses the server's replies point at, all on the server itself.
struct SampleHosts {
  std::string base;  // "http://127.0.0.1:<port>", the global host

  // A picture's address: a name of pictures/ or of an upload below "/pictures/", an address
  // as it stands.
  std::string picture(const std::string& nameOrAddress) const;
  // A page's address: a path on the server made absolute, an address as it stands.
  std::string page(const std::string& pathOrAddress) const;
};

// One request as a route sees it.
struct SampleCall {
  const fake::RecordedRequest& request;
  // The query's and the body's parameters (form or JSON), as texts; the body's win. A JSON
  // body's strings and numbers are texts; its other values (null, booleans, arrays, objects)
  // are left out, as a parameter of the wrong type reads as absent.
  std::map<std::string, std::string> params;
  // The student of the request's session cookie, when it names one.
  std::optional<std::string> phone;

  explicit SampleCall(const fake::RecordedRequest& request);

  // A parameter's text; "" when absent.
  std::string param(const std::string& name) const;
  // A parameter that is a whole number in decimal digits (with an optional "-"); nothing when
  // it is absent or anything else.
  std::optional<std::int64_t> integerParam(const std::string& name) const;
  // The method the request stands for: "_method" when given (the clients send PUT and DELETE
  // that way), else the HTTP method; upper case.
  std::string method() const;
  // The session cookie's value; "" when absent.
  std::string sessionToken() const;
};

using SampleRoute = std::function<fake::FakeReply(SampleCall& call)>;

// The name of the session cookie, and how long a session lasts: the cookie's Max-Age, and the
// server's own record of it.
inline constexpr const char* kSessionCookie = "zelvo_session";
inline constexpr std::int64_t kSessionSeconds = 30LL * 24 * 60 * 60;

// A JSON reply; bytes of a text that are not UTF-8 go out as U+FFFD.
fake::FakeReply jsonReply(const nlohmann::json& body, int status = 200);
// {"status": <status>, "reason": <reason>} in an HTTP reply of the same status.
fake::FakeReply refusal(int status, const std::string& reason);
// The reply to a request that needs a session and has none.
fake::FakeReply needsLogin();

}  // namespace zelvo::sample
