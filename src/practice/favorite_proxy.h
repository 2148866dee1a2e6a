#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// The favourites: one row per favourite item in the table "table_favorite" of the shared
// database, with the time it became a favourite (milliseconds since 1970) and its subject. The
// server hears of every add and delete once the local change has succeeded; a pull brings the
// server's favourites of one subject into the table (it only adds).
//
// Boolean results are the success of the database statement: false when the handle does not
// open or the statement fails. Main thread only.
class FavoriteProxy : public std::enable_shared_from_this<FavoriteProxy> {
 public:
  static FavoriteProxy& defaultProxy();

  // Creates the table when it is missing.
  FavoriteProxy();
  FavoriteProxy(const FavoriteProxy&) = delete;
  FavoriteProxy& operator=(const FavoriteProxy&) = delete;

  // A favourite added again moves to the top with the current time.
  bool addFavoriteWithQid(const std::string& qid, std::int32_t course);
  bool deleteFavoriteWithQid(const std::string& qid, std::int32_t course);
  bool checkIfFavoritedByQid(const std::string& qid);
  // Inserts a pulled favourite; one that is already stored keeps its row and time (false).
  bool addFavoriteWithQid(const std::string& qid, std::uint64_t timestamp, std::int32_t course);

  // The qid at the index (0 the newest) of the subject's favourites; nothing past the end.
  std::optional<std::string> getFavoriteQidByIndex(std::int32_t index, std::int32_t course);
  // Records {"qid", "kemu", "timestamp", "qTime", "qTxt"}, newest first, of the items whose
  // detail is cached; the detail of each one left out is fetched. Nothing when the handle does
  // not open.
  std::optional<std::vector<nlohmann::json>> getFavoriteByOffset(std::int32_t offset,
                                                                 std::int32_t count,
                                                                 std::int32_t course);
  // The favourites older than a local "yyyy-MM-dd HH:mm:ss" time; without a time, the newest.
  // A time that cannot be read lists nothing.
  std::optional<std::vector<nlohmann::json>> getFavoriteByTimestampString(
      const std::optional<std::string>& time, std::int32_t count, std::int32_t course);
  std::int64_t getFavoriteCountForCourse(std::int32_t course);

  // Pulls the server's favourites of the subject.
  void syncFromServer(std::int32_t course);
  // Tells the server of an add or a delete; only with offline set, as every caller passes.
  void notifyServerWithQid(const std::string& qid, const std::string& kemu, bool isAdd,
                           bool isOffline);

  bool deleteFavoriteForCourse(std::int32_t course);
  // Logout.
  bool wipeAllFavorite();
  void cleanAllLastTimestamp();

  // The user-default key of a subject's pull mark.
  static std::string lastTimestampKey(std::int32_t course);
};

}  // namespace zelvo
