/*
 * Tests both halves of the session manager without a network: turning a finished response into a
 * JSON object or an error, and turning a method, address and parameters into a request. Replies
 * are built by hand, and requests are inspected instead of sent.
 */
#include "platform/foundation/http_session_manager.h"

#include <gtest/gtest.h>

namespace zelvo::platform {
namespace {

using nlohmann::json;

// An empty type leaves the Content-Type header out altogether, which the "without a type" cases
// depend on.
HttpResponse reply(long status, std::string type, std::string body) {
  HttpResponse response;
  response.statusCode = status;
  if (!type.empty()) response.headers.emplace_back("Content-Type", std::move(type));
  response.body = std::move(body);
  return response;
}

TEST(JSONReplyReader, SortsEveryKindOfReply) {
  HTTPSessionManager manager;
  // With text/html accepted, "<html>" fails because of its content, while the text/xml cases fail
  // because of their type.
  manager.setAcceptableContentTypes({"application/json", "text/html"});
  struct Case {
    const char* what;
    HttpResponse response;
    json object;
    bool failed;
  };
  // An empty body or a single space counts as a reply without an object, but two spaces are parsed
  // and fail. A bare 42 fails because the top level has to be an object or an array. The 500 keeps
  // its parsed object beside the error, so a caller can still read the reason; a refused type
  // gives no object at all.
  std::vector<Case> cases{
      {"200 with JSON",
       reply(200, "application/json; charset=utf-8", R"({"status":200})"),
       {{"status", 200}},
       false},
      {"201 with an array", reply(201, "application/json", "[1,2]"), {1, 2}, false},
      {"200 empty", reply(200, "application/json", ""), nullptr, false},
      {"200 single space", reply(200, "text/html", " "), nullptr, false},
      {"200 empty without a type", reply(200, "", ""), nullptr, false},
      {"200 not JSON", reply(200, "text/html", "<html>"), nullptr, true},
      {"200 a bare number", reply(200, "application/json", "42"), nullptr, true},
      {"200 two spaces", reply(200, "application/json", "  "), nullptr, true},
      {"200 unacceptable type", reply(200, "text/xml", R"({"a":1})"), nullptr, true},
      {"200 JSON without a type", reply(200, "", R"({"a":1})"), nullptr, true},
      {"500 JSON kept",
       reply(500, "application/json", R"({"status":500,"reason":"x"})"),
       {{"status", 500}, {"reason", "x"}},
       true},
      {"404 not JSON", reply(404, "text/html", "nope"), nullptr, true},
      {"404 JSON of unacceptable type", reply(404, "text/xml", R"({"a":1})"), nullptr, true},
  };
  for (auto& [what, response, object, failed] : cases) {
    auto reading = manager.readResponse(response);
    EXPECT_EQ(reading.object, object) << what;
    EXPECT_EQ(reading.error.has_value(), failed) << what;
  }
}

// The same two bytes are also valid UTF-8 for a different letter, U+0467. Ignoring the charset
// would therefore parse without an error and give the wrong text, so the value itself is compared.
TEST(JSONReplyReader, DecodesTheDeclaredCharacterSet) {
  HTTPSessionManager manager;
  // "学" in GBK is D1 A7.
  auto reading = manager.readResponse(reply(200, "application/json; charset=GBK", "{\"k\":\"\xD1\xA7\"}"));
  EXPECT_EQ(reading.object, json({{"k", "学"}}));
}

// The error has to be looked at first: judging this reply by its missing type or body would hide
// the time-out code.
TEST(JSONReplyReader, ATransportErrorPassesThrough) {
  HttpResponse response;
  response.error = NSError{NSURLErrorDomain, NSURLErrorTimedOut, "Timeout was reached"};
  auto reading = HTTPSessionManager().readResponse(response);
  ASSERT_TRUE(reading.error);
  EXPECT_EQ(reading.error->code, NSURLErrorTimedOut);
}

TEST(RequestWriter, QueryForGetHeadDeleteBodyForTheOthers) {
  HTTPSessionManager manager;
  // The value comes first and the field name second.
  manager.setValueForHTTPHeaderField("a", "X-H");
  manager.setValueForHTTPHeaderField("b", "x-h");  // same field, replaced
  json params = {{"b", 1}, {"a", "x y"}};
  for (auto method : {HttpMethod::Get, HttpMethod::Head, HttpMethod::Delete}) {
    auto request = manager.requestWithMethod(method, "http://h/p", params);
    EXPECT_EQ(request.url, "http://h/p?a=x%20y&b=1");
    EXPECT_EQ(request.body, "");
  }
  // An address that already has a query is extended with "&", not with a second "?".
  EXPECT_EQ(manager.requestWithMethod(HttpMethod::Get, "http://h/p?z=0", params).url,
            "http://h/p?z=0&a=x%20y&b=1");
  // Empty parameters must not leave a bare "?" at the end.
  EXPECT_EQ(manager.requestWithMethod(HttpMethod::Get, "http://h/p", json::object()).url, "http://h/p");
  for (auto method : {HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch}) {
    auto request = manager.requestWithMethod(method, "http://h/p", params);
    EXPECT_EQ(request.url, "http://h/p");
    EXPECT_EQ(request.body, "a=x%20y&b=1");
    // The replaced header takes the spelling of the later call, "x-h", along with its value.
    EXPECT_EQ(request.headers,
              (HttpHeaders{{"x-h", "b"}, {"Content-Type", "application/x-www-form-urlencoded"}}));
  }
}

TEST(RequestWriter, JSONBodyKeepsAContentTypeAlreadySet) {
  HTTPSessionManager manager;
  manager.setRequestSerializer(HTTPRequestSerializer::JSON);
  auto plain = manager.requestWithMethod(HttpMethod::Post, "http://h/p", {{"a", 1}});
  EXPECT_EQ(plain.body, R"({"a":1})");
  EXPECT_EQ(plain.headers, (HttpHeaders{{"Content-Type", "application/json"}}));
  // Set only after the first request, which shows the serializer's default; from here on the
  // explicit type wins over it.
  manager.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
  auto kept = manager.requestWithMethod(HttpMethod::Post, "http://h/p", {{"a", 1}});
  EXPECT_EQ(kept.headers, (HttpHeaders{{"Content-Type", "application/x-www-form-urlencoded"}}));
  // The serializer shapes bodies only, so a GET still puts its parameters in the query.
  EXPECT_EQ(manager.requestWithMethod(HttpMethod::Get, "http://h/p", {{"a", 1}}).url, "http://h/p?a=1");
}

}  // namespace
}  // namespace zelvo::platform
