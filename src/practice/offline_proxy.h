#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/core/db/db_accessible.h"
#include "src/core/net/network_request.h"

namespace zelvo {

// Download status of an offline list.
enum OfflineStatus : std::int32_t {
  OfflineStatusNone = 1,          // no row yet
  OfflineStatusListStored = 2,    // the item list is stored, its details are not
  OfflineStatusFailed = 4,        // a step failed; never stored
  OfflineStatusDetailStored = 5,  // the details are stored
};

// The offline item store: a subject and module's high-frequency list and its item details,
// downloaded into "offline_table" (one row per list) and "offline_question_table" (one row per
// item, with the image addresses found in it). The database registers it as a table owner, so
// its tables are made at every launch; the download runs only when called.
class OfflineProxy : public DBAccessible {
 public:
  static OfflineProxy& defaultProxy();

  std::uint64_t currentDBVersion() override { return 2; }
  std::string tableName() override { return "offline_table"; }
  bool createDB(DatabaseHandle& db) override;
  // Drops both tables and makes them anew.
  bool upgradeDB(DatabaseHandle& db, std::uint64_t from, std::uint64_t to) override;

  std::vector<std::string> getAllQidsForKemu(std::int32_t kemu, const std::string& topic);
  std::optional<std::string> getQuestionDetailForQid(const std::string& qid);
  std::vector<std::string> getAllTopicsForKemu(std::int32_t kemu);

  // Moves the list's download one stage on from where it stands and returns the stored status
  // as it was; the steps that follow run as the replies arrive. A list whose details are stored
  // has its items written again.
  std::int32_t downloadWithType(std::int32_t type, std::int32_t kemu, const std::string& topic,
                                std::int32_t flag);
  // Asks "/tiku/questions" for the details of a JSON text of qids; nothing without a handler.
  void fetchingQuestionsDetail(const std::string& qids, const std::string& kemu,
                               const NetworkRequest::Handler& handler);
  // Writes the items of a JSON text of item details.
  void downloadAllResource(const std::string& items, std::int32_t kemu, const std::string& topic,
                           std::int32_t flag, std::int64_t timestamp);
  // Writes the items of an array of item objects, or of an object whose "questions" is one;
  // anything else writes nothing.
  void downloadAllResourcesFromDict(const nlohmann::json& items, std::int32_t kemu,
                                    const std::string& topic, std::int32_t flag,
                                    std::int64_t timestamp);

  // The image addresses of an item: its "imgs" when that is a non-empty array, else the source
  // attributes in its "content".
  static nlohmann::json imagesOfItem(const nlohmann::json& item);
};

}  // namespace zelvo
