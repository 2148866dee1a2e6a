#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/http_download.h"

namespace zelvo {

// What a download's listeners are told through onDownloadChangeStatus.
enum DownloadStatus : std::int32_t {
  DownloadStatusWaiting = 1,      // queued behind the downloads that run at once
  DownloadStatusDownloading = 2,  // queued to run at once, or resumed
  DownloadStatusFinished = 3,     // the file is whole; its path follows
  DownloadStatusFailed = 4,
  DownloadStatusCancelled = 5,
  DownloadStatusPaused = 6,
};

// A listener of the downloads of one address.
class DownloadDelegate {
 public:
  virtual ~DownloadDelegate() = default;
  virtual void onDownloadProgress(platform::HttpDownloadOperation& operation, std::int64_t currentBytes,
                                  std::int64_t totalBytes) = 0;
  virtual void onDownloadChangeStatus(std::int32_t status) = 0;
  // The full path of the finished file.
  virtual void onGetDownloadedFilePath(const std::string& path) = 0;
};

// Fetches files into the documents folder, at most 50 at once, and tells each address's listeners
// of its progress and status. Progress is stored per address (DownloadDBManager), so a download
// started again, even after a restart, continues from what arrived, and a finished one is not
// fetched again while its file is there. Listeners are held weakly: one that has gone is skipped.
// Main thread only.
class DownloadManager : public std::enable_shared_from_this<DownloadManager> {
 public:
  static constexpr std::size_t kMaxConcurrentDownloads = 50;

  static DownloadManager& sharedManager();

  // Stores the file under the last path component of the address.
  void startWithUrl(const std::string& url);
  // Queues a fresh download when the address has no row, continues an unfinished one, and reports
  // a finished one whose file is there at once. The file name is cut to its last component, so
  // no name leads out of the documents folder; a name with nothing usable left fails (status 4).
  // An address already in the queue is not queued again.
  void startWithUrl(const std::string& url, const std::string& storeFileName);
  // Queues one download of the address to the store file; with `append` it continues the
  // partial file of an earlier transfer.
  void addOperationForUrl(const std::string& url, const std::string& storeName, bool append);

  // Act on the first download in the queue of that address and tell its listeners 2, 6 or 5;
  // nothing without one. A paused download keeps its place among those that run at once.
  void resumeWithUrl(const std::string& url);
  void pauseWithUrl(const std::string& url);
  void cancelWithUrl(const std::string& url);

  // Adds the listener at the end of the address's list, once.
  void addDelegate(const std::weak_ptr<DownloadDelegate>& delegate, const std::string& url);
  void removeDelegate(const std::weak_ptr<DownloadDelegate>& delegate, const std::string& url);
  void removeAllDelegatesForUrl(const std::string& url);
  // Calls the callback with each live listener of the address, in the order they were added.
  void accessCurrentDelegate(const std::function<void(DownloadDelegate&)>& callback, const std::string& url);

  // Downloads in the queue: running, paused or waiting.
  std::size_t operationCount() const { return queue_.size(); }

 private:
  using Operation = std::shared_ptr<platform::HttpDownloadOperation>;

  Operation findOperation(const std::string& url) const;
  void removeOperation(const platform::HttpDownloadOperation& operation);
  // Starts waiting downloads while fewer than the most run at once.
  void startWaiting();
  void tellStatus(const std::string& url, std::int32_t status);
  // Status 3, then the file's path.
  void tellFinished(const std::string& url, const std::string& path);
  void finished(platform::HttpDownloadOperation& operation, const std::string& url);
  void failed(platform::HttpDownloadOperation& operation, const std::string& url);

  std::vector<Operation> queue_;
  std::map<std::string, std::vector<std::weak_ptr<DownloadDelegate>>> delegates_;
};

}  // namespace zelvo
