#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/error.h"

namespace zelvo::platform {

// How the storage service answered one upload.
struct UploadResponseInfo {
  std::int64_t statusCode = 0;  // 0 when no answer came
  std::optional<NSError> error;

  bool isOK() const { return statusCode == 200 && !error; }
};

// The client of the cloud storage that keeps answer and question photos: one upload each, as a
// multipart form POSTed to the deployment's upload host with the fields "token" (when there is
// one), "key" (when the caller names one) and the file part "file". The service answers with
// JSON holding the stored "key". The token is a credential: it goes into the form and nowhere
// else. Call on the main thread; progress and completion run on it.
class UploadManager {
 public:
  using Completion = std::function<void(const UploadResponseInfo& info, const std::optional<std::string>& key,
                                        const nlohmann::json& reply)>;
  using Progress = std::function<void(const std::optional<std::string>& key, double percent)>;

  struct Options {
    Progress progressHandler;
  };

  UploadManager();
  explicit UploadManager(std::string uploadHost) : uploadHost_(std::move(uploadHost)) {}

  // The file at the path under the key; a file that cannot be read fails without being sent.
  void putFile(const std::string& filePath, const std::optional<std::string>& key,
               const std::optional<std::string>& token, Completion completion, Options options = {});
  // The bytes under the key, or, with none, under one the service chooses.
  void putData(std::string data, const std::optional<std::string>& key,
               const std::optional<std::string>& token, Completion completion, Options options = {});

 private:
  std::string uploadHost_;
};

}  // namespace zelvo::platform
