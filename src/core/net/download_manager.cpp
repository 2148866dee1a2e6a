/*
 * Keeps a queue of transfers and, per address, a list of listeners, and ties both to the progress
 * rows in DownloadDBManager. Starting an address reads its row and the disk, then either queues a
 * transfer or reports the stored file at once. Progress writes the row before listeners hear of
 * it; completion and failure take the transfer out of the queue, let startWaiting fill the place,
 * and only then tell the listeners. Some outcomes are reported during the start call itself, so
 * listeners must be added before it.
 */
#include "src/core/net/download_manager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/foundation/shared_instance.h"
#include "platform/foundation/url.h"
#include "src/core/db/download_db_manager.h"
#include "src/core/model/file_manager.h"

namespace zelvo {

namespace {

platform::SharedInstance<DownloadManager> sharedDownloads;

// Turns each "%XX" into one byte, so "a%20b" gives "a b". A "%" without two hex digits after it is
// copied as it stands ("50%" stays "50%"), which also means stoi only sees valid digits and cannot
// throw.
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The address's last path segment, unescaped; "" when it has none.
std::string lastPathComponent(const std::string& url) {
  auto parts = platform::parseURL(url);
  if (!parts) return "";
  // A view into parts, which therefore has to outlive it.
  std::string_view path = parts->path;
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Unescaping comes after the split, so an escaped slash can end up inside the name:
  // "/a/b%2Fc.mp4" gives "b/c.mp4", which safeStoreName later cuts to "c.mp4". With no slash in
  // the path, npos + 1 wraps to 0 and the whole text is taken.
  return percentDecoded(path.substr(path.find_last_of('/') + 1));
}

// The name's last component, so "../x" or "a/../../b" cannot lead out of the documents folder;
// nothing when no usable name is left.
std::optional<std::string> safeStoreName(std::string_view name) {
  auto slash = name.find_last_of('/');
  auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // A name such as "dir/" leaves an empty base. An embedded NUL is refused because file calls
  // taking C strings would end the name there.
  if (base.empty() || base == "." || base == ".." || base.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(base);
}

}  // namespace

DownloadManager& DownloadManager::sharedManager() { return sharedDownloads.get(); }

void DownloadManager::startWithUrl(const std::string& url) { startWithUrl(url, lastPathComponent(url)); }

void DownloadManager::startWithUrl(const std::string& url, const std::string& storeFileName) {
  auto name = safeStoreName(storeFileName);
  if (!name) {
    tellStatus(url, DownloadStatusFailed);
    return;
  }
  // A second transfer would write the same file as the first.
  if (findOperation(url)) return;
  // No row means a transfer from the beginning. An unfinished row, or a finished one whose file
  // has gone, is queued with append set; only a finished row with its file present skips the
  // queue.
  if (!DownloadDBManager::isUrlStored(url)) {
    addOperationForUrl(url, *name, false);
  } else if (DownloadDBManager::isUrlStoredWithUnfinished(url) || !FileManager::isFileExistInStore(*name)) {
    addOperationForUrl(url, *name, true);
  } else {
    tellFinished(url, FileManager::getFullStoreFilePath(*name).string());
  }
}

void DownloadManager::addOperationForUrl(const std::string& url, const std::string& storeName, bool append) {
  // Callers can reach this method without going through startWithUrl, so the name is cut here too;
  // one that is already cut passes unchanged.
  auto name = safeStoreName(storeName);
  if (!name) {
    tellStatus(url, DownloadStatusFailed);
    return;
  }
  platform::HttpRequest request;
  request.url = url;
  auto operation = std::make_shared<platform::HttpDownloadOperation>(
      std::move(request), FileManager::getFullStoreFilePath(*name), append);
  // The queue owns the operation and the operation owns these blocks, so a strong pointer here
  // would form a cycle. The manager itself must be owned by a shared_ptr: otherwise this pointer
  // is empty and the blocks do nothing.
  auto weak = weak_from_this();
  operation->setProgressBlock([weak, url, name = *name](platform::HttpDownloadOperation& operation,
                                                        std::int64_t received, std::int64_t expected) {
    auto self = weak.lock();
    if (!self) return;
    // This row is what a later startWithUrl reads to choose between continuing and starting
    // afresh.
    DownloadDBManager::addUrl(url, expected, received, name);
    self->accessCurrentDelegate(
        [&](DownloadDelegate& delegate) { delegate.onDownloadProgress(operation, received, expected); }, url);
  });
  operation->setCompletionBlocks(
      [weak, url](platform::HttpDownloadOperation& operation) {
        if (auto self = weak.lock()) self->finished(operation, url);
      },
      [weak, url](platform::HttpDownloadOperation& operation, const platform::NSError&) {
        if (auto self = weak.lock()) self->failed(operation, url);
      });
  // Judged before the new transfer joins: with 49 in the queue listeners hear 2, with 50 they hear
  // 1. Paused transfers count towards that size.
  tellStatus(url,
             queue_.size() < kMaxConcurrentDownloads ? DownloadStatusDownloading : DownloadStatusWaiting);
  // startWaiting looks only at the queue, so the transfer has to be in it first.
  queue_.push_back(std::move(operation));
  startWaiting();
}

void DownloadManager::resumeWithUrl(const std::string& url) {
  auto operation = findOperation(url);
  if (!operation) return;
  // Must come before startWaiting, which passes over paused transfers: one paused while still
  // waiting can then take a free place.
  operation->resume();
  startWaiting();
  tellStatus(url, DownloadStatusDownloading);
}

void DownloadManager::pauseWithUrl(const std::string& url) {
  auto operation = findOperation(url);
  if (!operation) return;
  operation->pause();
  tellStatus(url, DownloadStatusPaused);
}

void DownloadManager::cancelWithUrl(const std::string& url) {
  auto operation = findOperation(url);
  if (!operation) return;
  operation->cancel();
  // The local shared_ptr keeps the operation alive after the queue lets go of it. Unlike failed,
  // this method removes neither the row nor the partial file itself.
  removeOperation(*operation);
  startWaiting();
  tellStatus(url, DownloadStatusCancelled);
}

void DownloadManager::addDelegate(const std::weak_ptr<DownloadDelegate>& delegate, const std::string& url) {
  if (delegate.expired()) return;
  auto& list = delegates_[url];
  // Dropping expired entries on each add keeps the list from growing with listeners that have
  // gone.
  std::erase_if(list, [](const auto& held) { return held.expired(); });
  bool present = std::any_of(list.begin(), list.end(), [&](const auto& held) {
    // Neither ordering before the other means both pointers share one owner, which identifies a
    // listener without locking it.
    return !held.owner_before(delegate) && !delegate.owner_before(held);
  });
  if (!present) list.push_back(delegate);
}

void DownloadManager::removeDelegate(const std::weak_ptr<DownloadDelegate>& delegate,
                                     const std::string& url) {
  auto found = delegates_.find(url);
  if (found == delegates_.end()) return;
  // Expired entries go as well. The address keeps its map entry even when the list becomes empty,
  // which accessCurrentDelegate treats as nobody to tell.
  std::erase_if(found->second, [&](const auto& held) {
    return held.expired() || (!held.owner_before(delegate) && !delegate.owner_before(held));
  });
}

void DownloadManager::removeAllDelegatesForUrl(const std::string& url) { delegates_.erase(url); }

void DownloadManager::accessCurrentDelegate(const std::function<void(DownloadDelegate&)>& callback,
                                            const std::string& url) {
  if (!callback) return;
  auto found = delegates_.find(url);
  if (found == delegates_.end()) return;
  // Held for the calls: a listener may remove itself, or another, while it is told.
  std::vector<std::shared_ptr<DownloadDelegate>> live;
  // The calls run over this copy, so the callback may change delegates_ freely. A listener removed
  // by an earlier one in the same round is still told this time.
  for (auto& held : found->second) {
    if (auto delegate = held.lock()) live.push_back(std::move(delegate));
  }
  for (auto& delegate : live) callback(*delegate);
}

DownloadManager::Operation DownloadManager::findOperation(const std::string& url) const {
  // Addresses are compared as exact text, so two spellings of one address count as two downloads.
  // The earliest queued match wins.
  auto found = std::find_if(queue_.begin(), queue_.end(),
                            [&](const Operation& operation) { return operation->request().url == url; });
  return found == queue_.end() ? nullptr : *found;
}

void DownloadManager::removeOperation(const platform::HttpDownloadOperation& operation) {
  // Matches the object and not its address, so another transfer of the same address stays queued.
  std::erase_if(queue_, [&](const Operation& queued) { return queued.get() == &operation; });
}

void DownloadManager::startWaiting() {
  // Counted once and then kept up by hand: with 48 started and 5 waiting, the first 2 in queue
  // order start and the other 3 stay for a later call.
  auto running = static_cast<std::size_t>(std::count_if(
      queue_.begin(), queue_.end(), [](const Operation& operation) { return operation->isStarted(); }));
  for (std::size_t i = 0; i < queue_.size() && running < kMaxConcurrentDownloads; ++i) {
    auto& operation = queue_[i];
    if (operation->isStarted() || operation->isPaused()) continue;
    operation->start();
    ++running;
  }
}

void DownloadManager::tellStatus(const std::string& url, std::int32_t status) {
  accessCurrentDelegate([&](DownloadDelegate& delegate) { delegate.onDownloadChangeStatus(status); }, url);
}

void DownloadManager::tellFinished(const std::string& url, const std::string& path) {
  tellStatus(url, DownloadStatusFinished);
  accessCurrentDelegate([&](DownloadDelegate& delegate) { delegate.onGetDownloadedFilePath(path); }, url);
}

void DownloadManager::finished(platform::HttpDownloadOperation& operation, const std::string& url) {
  // Copied out first, because removeOperation gives up the queue's hold on the operation.
  auto path = operation.targetPath().string();
  removeOperation(operation);
  startWaiting();
  tellFinished(url, path);
}

void DownloadManager::failed(platform::HttpDownloadOperation& operation, const std::string& url) {
  // The next start begins again from nothing, so what arrived is of no more use.
  std::error_code error;
  // The error_code overload does not throw, so a partial file that is missing or cannot be deleted
  // does not stop the steps below.
  std::filesystem::remove(platform::partialDownloadPath(operation.targetPath()), error);
  // With the row gone, isUrlStored is false and the next start queues with append off.
  DownloadDBManager::removeStoredUrl(url);
  removeOperation(operation);
  startWaiting();
  tellStatus(url, DownloadStatusFailed);
}

}  // namespace zelvo
