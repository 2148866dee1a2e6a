#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// Item types of the answer history.
enum ItemHistoryType : std::int32_t {
  ItemTypePulledWrong = 0,
  ItemTypeChoice = 1,
  ItemTypeFillin = 2,
  ItemTypeAnswer = 3,
  ItemTypeMultiple = 4,
};

// The self-assessment codes of fill-in and worked answers, which are also the codes they are
// recorded with (from 1 to 4, where 1 is stored as right until assessed). A choice answer's code
// is the chosen option, 1 to 4.
enum ItemAnswerCode : std::int32_t {
  ItemAnswerWrong = 2,
  ItemAnswerPartlyRight = 3,
  ItemAnswerRight = 4,
};

// The answer history: one row per answered item in the table "itemhistoryx" of the shared
// database (a newer answer to a qid replaces its row). Choice and multiple-choice answers are
// reported to the server as they are recorded; fill-in and worked answers wait for the
// student's self-assessment. The store also keeps the server's wrong-item collection in step
// and gives the notebook its lists and the plan its counts.
//
// A row is marked reported (`sync` 1) only when the server answers the report with "status" 200.
// Reports that failed are sent again by syncFailedItems, which the login and the session check
// call. Wrong answers go to the server's wrong-item collection only once their row is stored.
//
// Every operation opens the shared handle and closes it again; failures are values (-1, 0, an
// empty list or an empty dictionary). Main thread only.
class ItemHistory : public std::enable_shared_from_this<ItemHistory> {
 public:
  static ItemHistory& defaultHistory();

  // Creates the table when it is missing.
  ItemHistory();
  ItemHistory(const ItemHistory&) = delete;
  ItemHistory& operator=(const ItemHistory&) = delete;

  // Recording. An empty qid is no item. Answer codes of choice, fill-in and worked answers must
  // be 1 to 4; any other code returns -1 and stores nothing. The result is the new row's id when
  // the row is reported at once, else -1 (fill-in and worked answers always give -1).
  std::int64_t addChoiceItem(const std::string& qid, std::int32_t answer, bool isCorrect,
                             std::int32_t elapsedTime, const std::string& taskId,
                             std::int32_t kemu);
  std::int64_t addMultiple(const std::string& qid, std::int32_t answer, bool isCorrect,
                           std::int32_t elapsedTime, const std::string& taskId, std::int32_t kemu);
  // Code 2 means wrong; the others are stored as right until the self-assessment says more.
  std::int64_t addFillinItem(const std::string& qid, std::int32_t answer, std::int32_t elapsedTime,
                             const std::string& taskId, std::int32_t kemu);
  std::int64_t addAnswerItem(const std::string& qid, std::int32_t answer, std::int32_t elapsedTime,
                             const std::string& taskId, std::int32_t kemu);
  // The two above with answer code 1.
  std::int64_t addFillinItem(const std::string& qid, std::int32_t elapsedTime,
                             const std::string& taskId, std::int32_t kemu);
  std::int64_t addAnswer(const std::string& qid, std::int32_t elapsedTime,
                         const std::string& taskId, std::int32_t kemu);
  // The general forms, at the current time or at a time in milliseconds since 1970. With synced
  // set the row is reported at once and, when wrong, added to the wrong-item collection.
  std::int64_t addItem(const std::string& qid, std::int32_t type, std::int32_t answer,
                       bool isCorrect, std::int32_t elapsedTime, const std::string& taskId,
                       bool synced, std::int32_t kemu);
  std::int64_t addItem(const std::string& qid, std::int32_t type, std::int32_t answer,
                       bool isCorrect, std::int32_t elapsedTime, std::uint64_t timestamp,
                       const std::string& taskId, bool synced, std::int32_t kemu);

  // The student's self-assessment of a fill-in or worked answer: code 2 wrong, 3 partly right,
  // 4 right; other codes change nothing. A wrong one goes to the wrong-item collection.
  void updateItemResponse(const std::string& qid, std::int32_t answer);
  // Reports the qid's unreported row of the subject, with its current answer.
  void syncItemInDB(const std::string& qid, std::int32_t kemu);
  // Sends one report; the row is marked when the server takes it.
  void syncItemToRemote(std::int64_t rowId, const std::string& qid, std::int32_t answer,
                        std::int32_t correct, std::int32_t elapsedTime, const std::string& taskId,
                        std::int32_t itemType, std::int32_t kemu);
  bool finishReportItem(std::int64_t rowId);
  void reportWrongForKemu(std::int32_t kemu, const std::string& qid);
  // Sends again every unreported choice and multiple-choice row, in id order. Pulled wrong
  // items are never reported, and fill-in and worked rows are reported by the page once the
  // student has assessed them.
  void syncFailedItems();

  // Pulls the server's wrong items of the subject into the table as type 0 rows.
  void syncItemsForKemu(std::int32_t kemu);

  // History records, newest first: {"id", "qid", "timestamp", "qTime", "eid", "correct", "qTxt"}.
  // With a time, only rows recorded before it; a limit of 0 or less means no limit. Only items
  // whose detail is cached are listed; the detail of each one left out is fetched, so a later
  // call lists it.
  std::vector<nlohmann::json> getHistory(const std::optional<std::string>& time, std::int32_t num,
                                         std::int32_t kemu, bool onlyIncorrect);
  std::int64_t getIncorrectCount(std::int32_t ignored, std::int32_t kemu);
  std::int64_t getAllHistoryCountwithKemu(std::int32_t kemu);
  // Up to 50 qids, newest first, of items whose detail is cached.
  std::vector<std::string> getHistoryID(std::int32_t kemu, bool onlyIncorrect);
  std::vector<std::string> getIncorrectIDArray(std::int32_t kemu);
  std::vector<std::string> getAllIDArray(std::int32_t kemu);
  // One empty record per row of the subject.
  std::vector<nlohmann::json> getAllHistoryJSONByKemu(std::int32_t kemu);

  // {"total", "total_choice", "ratio"} over the rows recorded at or after the time (local
  // "yyyy-MM-dd HH:mm:ss"), of one subject or, for 0, of all; "ratio" is the share of right
  // choice answers. An empty dictionary when the handle does not open.
  nlohmann::json getDateByTimestamp(std::int32_t kemu, const std::string& timestamp);
  nlohmann::json getTodayData();
  nlohmann::json getTodayData(std::int32_t kemu);

  // Logout.
  bool clearAllHistory();
  void clearAllSyncTimestamp();

  // The user-default key of a subject's wrong-item pull mark.
  static std::string syncTimestampKey(std::int32_t kemu);
};

}  // namespace zelvo
