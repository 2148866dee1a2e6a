/*
 * Combines stored server figures with answers recorded locally since they were fetched. A fetch
 * writes the report and its time; getBasicStats reads both and uses that time as the border, so
 * that local answers are added on top of the server's count.
 */
#include "src/practice/exercise_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/async_api.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/item_history.h"

namespace zelvo {

using nlohmann::json;

namespace {

// One key serves every stage, so fetching another stage replaces the report stored before.
constexpr const char* kDetailKey = "exe_stats_detail";
constexpr const char* kTimeKey = "exe_stats_ts";

double numberOf(const json& record, const char* key) {
  return platform::doubleValue(platform::fieldOf(record, key));
}

// The whole part, held within the 64-bit range (the server's figures are outside data).
std::int64_t wholePart(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

void ExerciseStats::fetchRemoteData(const std::string& stage) {
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>(
      [](const json& reply) {
        auto text = ZelvoTool::parseObjectToJSONString(reply);
        if (!text) return;
        DBProxy::update_data_withKey(kDetailKey, *text);
        // Written only after the report itself: moving the time forward without a new report would
        // drop the local answers in between from the totals.
        DBProxy::update_data_withKey(
            kTimeKey, DateTool::getTimeString(platform::clock().wallNow(), "yyyy-MM-dd HH:mm:ss"));
      },
      nullptr);
  AsyncAPI::getByApi("/exer/report/detail", {{"_method", "GET"}, {"kemu", stage}}, false, handler);
}

void ExerciseStats::fetchAllRemoteData() {
  fetchRemoteData(Stage::defaultStage().currentZelvoStage() != StageJunior ? "gaozhong"
                                                                           : "chuzhong");
}

json ExerciseStats::getBasicStats(std::int32_t kemu) {
  json record;
  if (auto detail = ZelvoTool::parseJSONStringToDict(DBProxy::get_string_withKey(kDetailKey))) {
    record = platform::fieldOf(*detail, ZelvoKemu::getStringKemu(kemu));
  }
  json result = record.is_object() ? record : json::object();
  // contains answers false on a null record too, so a subject without a stored report gets "0.00".
  result["percentage_rank"] =
      record.contains("percentage_rank") ? platform::fieldOf(record, "percentage_rank") : json("0.00");

  // With no fetch time stored, the early default lets the whole local history since then count.
  const std::string since = DBProxy::get_string_withKey(kTimeKey).value_or("1970-01-01 00:00:00");
  ItemHistory& history = ItemHistory::defaultHistory();
  const json local = history.getDateByTimestamp(kemu, since);
  const double serverTotal = numberOf(record, "total_num");
  const double serverRatio = numberOf(record, "total_ratio");
  const double localTotal = numberOf(local, "total");
  const double localRatio = numberOf(local, "ratio");
  const double total = serverTotal + localTotal;
  // Weights each ratio by its number of answers: 100 at 0.8 and 20 at 0.5 give (80 + 10) / 120 =
  // 0.75. With no answers at all this is 0 / 0, which the finite check below turns into 0.0.
  const double ratio = (serverTotal * serverRatio + localTotal * localRatio) / total;
  result["total_num"] = wholePart(total);
  result["total_ratio"] = std::isfinite(ratio) ? ratio : 0.0;

  // Today's figures come from the local history alone and are not mixed with the server's.
  const json daily = history.getDateByTimestamp(kemu, DateTool::getNDaysAtBeginningString(0));
  result["daily_ratio"] = numberOf(daily, "ratio");
  result["daily_num"] = wholePart(numberOf(daily, "total"));
  return result;
}

void ExerciseStats::clearData() { DBProxy::remove_data_withKey(kDetailKey); }

}  // namespace zelvo
