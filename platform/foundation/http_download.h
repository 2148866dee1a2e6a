#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"

namespace zelvo::platform {

// One download of a request to a target file that can stop and go on. A pause ends the transfer
// and keeps what arrived in the partial file; a resume asks for the rest with a range request. A
// reply of a status other than 2xx is a failure. Progress and completions run on the main run
// loop; a cancelled operation reports nothing more. Main thread only.
class HttpDownloadOperation : public std::enable_shared_from_this<HttpDownloadOperation> {
 public:
  using Progress = std::function<void(HttpDownloadOperation&, std::int64_t received, std::int64_t expected)>;
  using Success = std::function<void(HttpDownloadOperation&)>;
  using Failure = std::function<void(HttpDownloadOperation&, const NSError&)>;

  // With `resume`, the first transfer continues the partial file an earlier one left.
  HttpDownloadOperation(HttpRequest request, std::filesystem::path target, bool resume);
  HttpDownloadOperation(const HttpDownloadOperation&) = delete;
  HttpDownloadOperation& operator=(const HttpDownloadOperation&) = delete;

  const HttpRequest& request() const { return request_; }
  const std::filesystem::path& targetPath() const { return target_; }

  void setProgressBlock(Progress progress) { progress_ = std::move(progress); }
  void setCompletionBlocks(Success success, Failure failure);

  // Sends the request, at most once; an operation paused before it starts sends on resume.
  void start();
  void pause();
  void resume();
  void cancel();

  bool isStarted() const { return started_; }
  bool isPaused() const { return paused_; }
  bool isCancelled() const { return cancelled_; }
  // Completed or cancelled.
  bool isFinished() const { return finished_; }

 private:
  void send(bool resume);
  void stopTransfer();
  void complete(const HttpResponse& response);

  HttpRequest request_;
  std::filesystem::path target_;
  bool resumeFirst_;
  Progress progress_;
  Success success_;
  Failure failure_;
  std::optional<std::uint64_t> transfer_;
  bool started_ = false;
  bool sent_ = false;
  bool paused_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
};

}  // namespace zelvo::platform
