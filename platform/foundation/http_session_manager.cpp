/*
 * Builds requests from JSON parameters, sends them through the shared HttpClient and turns each
 * reply into a parsed object or an error. Parameters end up in the URL or the body depending on
 * the method, and the manager's default headers and timeout are copied into the request. The reply
 * goes through one static reading step that needs only the accepted content types, so a completion
 * does not depend on the manager still existing.
 */
#include "platform/foundation/http_session_manager.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/http_form.h"
#include "platform/foundation/json_values.h"

namespace zelvo::platform {

namespace {

// The transport sends a body only for POST, PUT and PATCH, so parameters of the other methods have
// to travel in the URL.
bool parametersInQuery(HttpMethod method) {
  return method == HttpMethod::Get || method == HttpMethod::Head || method == HttpMethod::Delete;
}

// Bodies in these sets (or in none declared) are read as they are.
bool isUTF8(const std::string& charset) {
  return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii";
}

// The body as UTF-8 text, decoded from the declared character set. An unknown set is read as
// UTF-8.
std::string decodeBody(const std::string& body, const std::string& charset) {
  UErrorCode status = U_ZERO_ERROR;
  // Four bytes is the longest UTF-8 sequence, so each input byte gets room for a whole character.
  // If ICU reports a failure, the original bytes are returned.
  std::string out(body.size() * 4 + 4, '\0');
  auto length = ucnv_convert("UTF-8", charset.c_str(), out.data(), static_cast<int32_t>(out.size()),
                             body.data(), static_cast<int32_t>(body.size()), &status);
  if (U_FAILURE(status)) return body;
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

HTTPSessionManager::HTTPSessionManager() = default;

void HTTPSessionManager::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  // Changes a copy and then swaps the pointer, so a holder of the old list keeps it unchanged.
  // Pairs of the same name are dropped first, which leaves one line for this field.
  auto headers = *headers_;
  std::erase_if(headers, [&](const auto& pair) { return equalsIgnoringCase(pair.first, field); });
  headers.emplace_back(field, value);
  headers_ = std::make_shared<const HttpHeaders>(std::move(headers));
}

HttpRequest HTTPSessionManager::requestWithMethod(HttpMethod method, const std::string& url,
                                                  const nlohmann::json& params) const {
  HttpRequest request;
  request.method = method;
  request.url = url;
  // Room for the Cookie and Accept-Language the transport adds, so they need no new block.
  request.headers.reserve(headers_->size() + 2);
  request.headers = *headers_;
  request.timeout = timeout_;
  if (parametersInQuery(method)) {
    auto query = formURLEncode(params);
    // A URL that already has a query is extended: "/a?x=1" with {"y":2} becomes "/a?x=1&y=2".
    if (!query.empty()) request.url += (url.find('?') == std::string::npos ? "?" : "&") + query;
    return request;
  }
  if (serializer_ == HTTPRequestSerializer::JSON) {
    if (!params.is_null()) request.body = jsonText(params);
    if (!hasHeader(request.headers, "Content-Type"))
      request.headers.emplace_back("Content-Type", "application/json");
  } else {
    request.body = formURLEncode(params);
    if (!hasHeader(request.headers, "Content-Type")) {
      request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
  }
  return request;
}

void HTTPSessionManager::send(HttpMethod method, const std::string& url, const nlohmann::json& params,
                              Success success, Failure failure) const {
  send(requestWithMethod(method, url, params), std::move(success), std::move(failure));
}

void HTTPSessionManager::send(HttpRequest request, Success success, Failure failure) const {
  // Copied before the request is moved away; the operation thus shows it without the headers the
  // transport adds.
  auto sent = request;
  // The types, not the manager: the manager may be gone when the reply arrives.
  HttpClient::shared().send(std::move(request), [types = acceptableContentTypes_, sent = std::move(sent),
                                                 success = std::move(success), failure = std::move(failure)](
                                                    HttpResponse response) mutable {
    // The client completes each request once, so what the operation holds is moved, not copied.
    auto reading = read(response, *types);
    // Taken before sent is moved into the operation on the next line.
    const bool head = sent.method == HttpMethod::Head;
    HTTPRequestOperation operation{std::move(sent), std::move(response), std::move(reading.object)};
    if (reading.error) {
      if (failure) failure(operation, *reading.error);
    } else if (success) {
      // A HEAD reply has no body to read.
      success(operation, head ? nlohmann::json() : operation.responseObject);
    }
  });
}

HTTPResponseReading HTTPSessionManager::readResponse(const HttpResponse& response) const {
  return read(response, *acceptableContentTypes_);
}

// Errors are ranked: transport, content type, status, parse. A 500 carrying an unaccepted
// text/html page therefore reports the content type, while a 500 with accepted JSON reports the
// status and still fills reading.object, so a failure block can read the server's answer.
HTTPResponseReading HTTPSessionManager::read(const HttpResponse& response,
                                             const std::set<std::string>& acceptableContentTypes) {
  HTTPResponseReading reading;
  if (response.error) {
    reading.error = response.error;
    return reading;
  }
  auto status = response.statusCode;
  auto type = response.mimeType();
  // An empty body passes with any type or none, as a 204 reply has nothing to decode.
  bool typeAcceptable = acceptableContentTypes.count(type) != 0 || response.body.empty();
  bool statusAcceptable = status >= 200 && status <= 299;
  if (!typeAcceptable) {
    reading.error = NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData,
                            "Request failed: unacceptable content-type: " + (type.empty() ? "none" : type)};
    return reading;
  }
  std::optional<NSError> parseError;
  if (!response.body.empty() && response.body != " ") {
    auto charset = response.textEncodingName();
    // With exceptions off, malformed text yields a discarded value, which is neither object nor
    // array and so becomes the parse error.
    auto parsed = isUTF8(charset) ? nlohmann::json::parse(response.body, nullptr, false)
                                  : nlohmann::json::parse(decodeBody(response.body, charset), nullptr, false);
    // Only an object or an array is a reply; a lone number or text is not.
    if (parsed.is_object() || parsed.is_array()) {
      reading.object = std::move(parsed);
    } else {
      parseError = NSError{NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                           "The data couldn't be read because it isn't in the correct format."};
    }
  }
  if (!statusAcceptable) {
    reading.error = NSError{NSURLErrorDomain, NSURLErrorBadServerResponse,
                            "Request failed: status " + std::to_string(status)};
  } else if (parseError) {
    reading.error = parseError;
  }
  return reading;
}

}  // namespace zelvo::platform
