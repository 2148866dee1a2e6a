/*
 * Runs one download through the shared HttpClient as a small state machine: starting or resuming
 * begins a new transfer and keeps its id, pausing or cancelling stops it by that id, and a
 * completion ends the operation. Callbacks reach the operation through weak references, so it must
 * be owned by a shared_ptr; otherwise they find nothing to call.
 */
#include "platform/foundation/http_download.h"

#include <string>

namespace zelvo::platform {

HttpDownloadOperation::HttpDownloadOperation(HttpRequest request, std::filesystem::path target, bool resume)
    : request_(std::move(request)), target_(std::move(target)), resumeFirst_(resume) {}

void HttpDownloadOperation::setCompletionBlocks(Success success, Failure failure) {
  success_ = std::move(success);
  failure_ = std::move(failure);
}

void HttpDownloadOperation::start() {
  if (started_ || finished_) return;
  started_ = true;
  if (!paused_) send(resumeFirst_);
}

void HttpDownloadOperation::pause() {
  if (paused_ || finished_) return;
  paused_ = true;
  stopTransfer();
}

void HttpDownloadOperation::resume() {
  if (!paused_ || finished_) return;
  // If start() has not run yet, clearing the flag is enough, since start() then sends. If start()
  // ran while paused, sent_ is still false and resumeFirst_ decides.
  paused_ = false;
  // Once a transfer has run, the partial file holds what it brought.
  if (started_) send(sent_ || resumeFirst_);
}

void HttpDownloadOperation::cancel() {
  if (finished_) return;
  cancelled_ = true;
  finished_ = true;
  stopTransfer();
}

void HttpDownloadOperation::send(bool resume) {
  sent_ = true;
  HttpFileTarget target{target_, resume,
                        [weak = weak_from_this()](std::int64_t received, std::int64_t expected) {
                          auto self = weak.lock();
                          if (self && self->progress_) self->progress_(*self, received, expected);
                        }};
  // The request is copied, not moved, because a later resume sends it again.
  transfer_ = HttpClient::shared().download(request_, std::move(target),
                                            [weak = weak_from_this()](const HttpResponse& response) {
                                              if (auto self = weak.lock()) self->complete(response);
                                            });
}

void HttpDownloadOperation::stopTransfer() {
  if (transfer_) HttpClient::shared().cancel(*transfer_);
  transfer_.reset();
}

void HttpDownloadOperation::complete(const HttpResponse& response) {
  transfer_.reset();
  // Set before the blocks run, so a pause, resume or cancel called from one returns at once.
  finished_ = true;
  auto self = shared_from_this();  // a completion may let go of the operation
  std::optional<NSError> error = response.error;
  if (!error && (response.statusCode < 200 || response.statusCode >= 300)) {
    error = NSError{NSURLErrorDomain, NSURLErrorBadServerResponse,
                    "the server answered " + std::to_string(response.statusCode)};
  }
  if (error) {
    if (failure_) failure_(*this, *error);
  } else if (success_) {
    success_(*this);
  }
}

}  // namespace zelvo::platform
