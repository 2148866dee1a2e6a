/*
 * Sends a photo as one form POST and boils the reply down to a status, a key and a JSON object.
 * putFile only loads the bytes and hands over to putData, which builds the form and sends it
 * through the shared HTTP client; readAnswer then judges the response before the completion runs.
 * A failure at any of these stages reaches the same completion, with the error in its info and a
 * null reply.
 */
#include "platform/services/upload_manager.h"

#include <memory>
#include <utility>

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/http_client.h"
#include "platform/foundation/http_form.h"
#include "platform/foundation/run_loop.h"

namespace zelvo::platform {

namespace {

// NSCocoaErrorDomain: the file is not there or cannot be opened.
constexpr std::int64_t kFileReadNoSuchFileError = 260;

struct ServiceAnswer {
  UploadResponseInfo info;
  std::optional<std::string> key;  // the stored key, else the one asked for
  nlohmann::json reply;            // null unless the upload succeeded
};

// Settles on one error in order of cause: the transport's own error stands, then any status other
// than 200, then a body that is not an object. Status 201 therefore fails even with good JSON, and
// status 200 with the body "[]" fails as undecodable.
ServiceAnswer readAnswer(const HttpResponse& response, std::optional<std::string> key) {
  ServiceAnswer answer{{response.statusCode, response.error}, std::move(key), nullptr};
  // The false makes a malformed body give a discarded value instead of throwing, and is_object
  // rejects that value below.
  auto reply = nlohmann::json::parse(response.body, nullptr, false);
  if (reply.is_object()) {
    auto it = reply.find("key");
    // Read before the status is judged, so a failed answer can carry the service's key too; a key
    // that is not a string leaves the requested one in place.
    if (it != reply.end() && it->is_string()) answer.key = it->get<std::string>();
  }
  // A reference into the result, so the errors assigned below land in the info that is returned.
  auto& error = answer.info.error;
  if (!error && response.statusCode != 200) {
    error = NSError{NSURLErrorDomain, NSURLErrorBadServerResponse,
                    "The storage service answered with status " + std::to_string(response.statusCode) + "."};
  } else if (!error && !reply.is_object()) {
    error = NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData,
                    "The storage service's answer is not JSON."};
  }
  if (!error) answer.reply = std::move(reply);
  return answer;
}

}  // namespace

UploadManager::UploadManager() : UploadManager(DeploymentSettings::current().uploadHost()) {}

void UploadManager::putFile(const std::string& filePath, const std::optional<std::string>& key,
                            const std::optional<std::string>& token, Completion completion, Options options) {
  auto data = readFile(filePath);
  if (!data) {
    // Queued rather than called directly, so the caller's completion does not run before putFile
    // has returned.
    RunLoop::main().dispatchAsync([key, completion = std::move(completion)] {
      UploadResponseInfo info;
      info.error =
          NSError{NSCocoaErrorDomain, kFileReadNoSuchFileError, "The file to upload could not be read."};
      if (completion) completion(info, key, nullptr);
    });
    return;
  }
  putData(std::move(*data), key, token, std::move(completion), std::move(options));
}

void UploadManager::putData(std::string data, const std::optional<std::string>& key,
                            const std::optional<std::string>& token, Completion completion, Options options) {
  MultipartFormData form;
  if (token) form.appendField("token", *token);
  if (key) form.appendField("key", *key);
  // The part needs a file name even when the service is to choose the key, hence the fallback.
  form.appendFile("file", key.value_or("file"), "application/octet-stream", data);

  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = uploadHost_ + "/";
  // The header names the boundary that separates the parts of the body, so both must come from the
  // same form.
  request.headers.emplace_back("Content-Type", form.contentType());
  request.body = form.body();
  if (options.progressHandler) {
    request.uploadProgress = [key, progress = std::move(options.progressHandler)](std::int64_t sent,
                                                                                  std::int64_t total) {
      // Despite its name, the handler's percent is a fraction: 50 of 200 bytes gives 0.25. The
      // casts keep the division from being cut to a whole number.
      progress(key, static_cast<double>(sent) / static_cast<double>(total));
    };
  }
  HttpClient::shared().send(std::move(request),
                            [key, completion = std::move(completion)](const HttpResponse& response) {
                              // Without a completion nobody needs the answer, so it is not even
                              // parsed.
                              if (!completion) return;
                              auto answer = readAnswer(response, key);
                              completion(answer.info, answer.key, answer.reply);
                            });
}

}  // namespace zelvo::platform
