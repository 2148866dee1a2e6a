/*
 * Starts one upload, of a local file or of bytes in memory, and turns what the storage client
 * tells about it into calls of a single block. uploadFileWithParams checks the parameters, picks
 * the file or the data route and gives the client two closures, one for progress and one for the
 * end. Those closures, the start report and the three UploadDelegate methods all go through
 * report, so the block sees one form whatever the source.
 */
#include "src/core/net/upload_proxy.h"

#include "platform/foundation/json_values.h"
#include "platform/services/upload_manager.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

using platform::UploadManager;
using platform::UploadResponseInfo;

namespace {

enum UploadState : std::int64_t { Started = 0, Progressed = 1, Succeeded = 2, Failed = 3 };

std::optional<std::string> textParameter(const nlohmann::json& params, const char* key) {
  auto it = params.find(key);
  if (it == params.end() || !it->is_string()) return std::nullopt;
  return platform::stringValue(*it);
}

// Binary JSON and plain text both end as one string of raw bytes, which may hold zero bytes. A
// value of another type counts as absent.
std::optional<std::string> bytesParameter(const nlohmann::json& params, const char* key) {
  auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  if (it->is_binary()) {
    auto& bytes = it->get_binary();
    return std::string(bytes.begin(), bytes.end());
  }
  if (it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

void report(const UploadBlock& block, const std::optional<std::string>& text, std::int64_t state,
            const nlohmann::json& reply, double progress) {
  if (block) block(text, state, reply, progress);
}

}  // namespace

void UploadDelegate::uploadProgressUpdated(const std::optional<std::string>& filePath, float percent) {
  report(uploadBlock_, filePath, percent == 0 ? Started : Progressed, nullptr, percent);
}

void UploadDelegate::uploadSucceeded(const std::optional<std::string>& filePath, const nlohmann::json& ret) {
  report(uploadBlock_, filePath, Succeeded, ret, 1.0);
}

void UploadDelegate::uploadFailed(const std::optional<std::string>& filePath, const platform::NSError&) {
  report(uploadBlock_, filePath, Failed, nullptr, 0.0);
}

void UploadProxy::uploadFileWithParams(const nlohmann::json& params, UploadBlock uploadBlock) {
  if (!params.is_object()) return;
  auto filePath = textParameter(params, "file_path");
  auto fileName = textParameter(params, "file_name");
  auto fileData = bytesParameter(params, "file_data");
  // The file route needs both names and wins when data is given too. With "file_path" and
  // "file_data" but no "file_name", the data is uploaded.
  bool fileUpload = filePath && fileName;
  if (!fileUpload && !fileData) return;

  // Read at every upload: a login or session check may have issued a new one.
  auto token = ZelvoUserDefaults::getQiniuUpToken();
  // A file upload is told by its path throughout; a data upload by the key the service reports.
  auto path = fileUpload ? filePath : std::nullopt;
  UploadManager::Options options;
  // Each closure keeps its own copy of the block and the path, so neither refers to this call's
  // locals.
  options.progressHandler = [uploadBlock, path](const std::optional<std::string>& key, double percent) {
    report(uploadBlock, path ? path : key, Progressed, nullptr, percent);
  };
  auto completion = [uploadBlock, path](const UploadResponseInfo& info, const std::optional<std::string>& key,
                                        const nlohmann::json& reply) {
    auto text = path ? path : key;
    if (info.isOK()) {
      report(uploadBlock, text, Succeeded, reply, 1.0);
    } else {
      report(uploadBlock, text, Failed, nullptr, 0.0);
    }
  };
  UploadManager client;
  if (fileUpload) {
    client.putFile(*filePath, fileName, token, std::move(completion), std::move(options));
  } else {
    // The data is present here, since the check above returned when both routes were impossible.
    client.putData(std::move(*fileData), std::nullopt, token, std::move(completion), std::move(options));
  }
  // A data upload has no path, so its start carries no text; a key can first appear in the
  // client's callbacks.
  report(uploadBlock, path, Started, nullptr, 0.0);
}

}  // namespace zelvo
