#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"

namespace zelvo::platform {

// How the parameters of POST, PUT and PATCH travel: form-encoded text or JSON text. GET, HEAD
// and DELETE put them into the query either way.
enum class HTTPRequestSerializer { Form, JSON };

// One finished request as its callbacks see it.
struct HTTPRequestOperation {
  HttpRequest request;
  HttpResponse response;          // statusCode 0 when no response arrived
  nlohmann::json responseObject;  // the parsed reply; null when there is none

  std::int64_t statusCode() const { return response.statusCode; }
};

// What the JSON reply reader made of a response.
struct HTTPResponseReading {
  nlohmann::json object;         // null when the body gave none
  std::optional<NSError> error;  // set when the transfer counts as failed
};

// A JSON web client: a request writer (form or JSON, a time-out, header fields) and a JSON reply
// reader (acceptable content types, statuses 200 to 299). Cheap to make: make one per request.
class HTTPSessionManager {
 public:
  using Success = std::function<void(const HTTPRequestOperation&, const nlohmann::json& responseObject)>;
  using Failure = std::function<void(const HTTPRequestOperation&, const NSError& error)>;

  HTTPSessionManager();

  HTTPRequestSerializer requestSerializer() const { return serializer_; }
  void setRequestSerializer(HTTPRequestSerializer serializer) { serializer_ = serializer; }
  Duration timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(Duration timeout) { timeout_ = timeout; }
  // Sets (or, with the same name, replaces) a header field of every request.
  void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
  const HttpHeaders& HTTPRequestHeaders() const { return *headers_; }

  // "application/json", "text/json" and "text/javascript" unless changed.
  const std::set<std::string>& acceptableContentTypes() const { return *acceptableContentTypes_; }
  void setAcceptableContentTypes(std::set<std::string> types) {
    acceptableContentTypes_ = std::make_shared<const std::set<std::string>>(std::move(types));
  }

  // The request the manager sends for the method, address and parameters (an object, or null).
  HttpRequest requestWithMethod(HttpMethod method, const std::string& url,
                                const nlohmann::json& params) const;
  // Sends it; exactly one of the callbacks runs, on the main thread. A missing one is skipped.
  void send(HttpMethod method, const std::string& url, const nlohmann::json& params, Success success,
            Failure failure) const;
  // Sends a request built elsewhere (a multipart upload) through the same reply reader.
  void send(HttpRequest request, Success success, Failure failure) const;

  // The reply reader on its own.
  HTTPResponseReading readResponse(const HttpResponse& response) const;

 private:
  static HTTPResponseReading read(const HttpResponse& response,
                                  const std::set<std::string>& acceptableContentTypes);

  HTTPRequestSerializer serializer_ = HTTPRequestSerializer::Form;
  Duration timeout_ = std::chrono::seconds(60);
  // Both shared by copies of the manager (the types also by the replies still to be read), so a
  // copy costs no more than a new manager; replaced, never changed.
  std::shared_ptr<const HttpHeaders> headers_ = std::make_shared<const HttpHeaders>();
  std::shared_ptr<const std::set<std::string>> acceptableContentTypes_ =
      std::make_shared<const std::set<std::string>>(
          std::set<std::string>{"application/json", "text/json", "text/javascript"});
};

}  // namespace zelvo::platform
