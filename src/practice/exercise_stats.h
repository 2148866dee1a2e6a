#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo {

// The server's exercise statistics per subject ("/exer/report/detail"), kept in the key-value
// store, merged with the local answer history into one subject's figures.
class ExerciseStats {
 public:
  // Fetches and stores the statistics of a stage ("chuzhong" or "gaozhong").
  static void fetchRemoteData(const std::string& stage);
  // The statistics of the current stage.
  static void fetchAllRemoteData();
  // The stored record of the subject with "total_num" and "total_ratio" taken over the answers
  // recorded since the last fetch, "percentage_rank" ("0.00" when none), and today's local
  // "daily_num" and "daily_ratio".
  static nlohmann::json getBasicStats(std::int32_t kemu);
  // Forgets the stored statistics; the time of the last fetch stays.
  static void clearData();
};

}  // namespace zelvo
