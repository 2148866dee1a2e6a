#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/error.h"

namespace zelvo {

// The states an upload reports.
enum UploadState : std::int64_t { UploadStarted = 0, UploadProgressed = 1, UploadSucceeded = 2, UploadFailed = 3 };

// One report of an upload: the text (the file path, or the storage key of a data upload), the
// state (an UploadState), the service's reply (null but on success) and the fraction sent (0 to 1).
using UploadBlock = std::function<void(const std::optional<std::string>& text, std::int64_t state,
                                       const nlohmann::json& reply, double progress)>;

// Turns the storage client's reports into upload reports; an empty block is skipped.
class UploadDelegate {
 public:
  explicit UploadDelegate(UploadBlock uploadBlock) : uploadBlock_(std::move(uploadBlock)) {}

  // State 0 for a fraction of exactly 0, else 1.
  void uploadProgressUpdated(const std::optional<std::string>& filePath, float percent);
  void uploadSucceeded(const std::optional<std::string>& filePath, const nlohmann::json& ret);
  void uploadFailed(const std::optional<std::string>& filePath, const platform::NSError& error);

  const UploadBlock& uploadBlock() const { return uploadBlock_; }
  void setUploadBlock(UploadBlock block) { uploadBlock_ = std::move(block); }

 private:
  UploadBlock uploadBlock_;
};

// Uploads one photo to the cloud storage with the upload token the own server issued:
// - {"file_path": local path, "file_name": storage key} uploads the file under that key;
// - otherwise {"file_data": bytes (JSON binary or text)} uploads them under a key the service
//   chooses;
// - anything else starts nothing and reports nothing.
// The block hears state 0 at once (the file path, or nothing for data), then 1 with each
// progress fraction, then 2 with the reply or 3 on failure, all on the main thread.
//   UploadProxy::proxy()->uploadFileWithParams({{"file_data", nlohmann::json::binary(jpeg)}}, block);
class UploadProxy {
 public:
  static std::shared_ptr<UploadProxy> proxy() { return std::make_shared<UploadProxy>(); }

  void uploadFileWithParams(const nlohmann::json& params, UploadBlock uploadBlock);

  const std::shared_ptr<UploadDelegate>& uploadDelegate() const { return uploadDelegate_; }
  void setUploadDelegate(std::shared_ptr<UploadDelegate> delegate) { uploadDelegate_ = std::move(delegate); }

 private:
  std::shared_ptr<UploadDelegate> uploadDelegate_;
};

}  // namespace zelvo
