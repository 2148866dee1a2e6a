#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// A problem page of an older design that nothing opens any more: it keeps where its problem
// stood in a list, the problem's record and flags, and shows the base list as it is.
class QuestionDetailController : public BaseRefreshableTableViewController {
 public:
  std::int64_t positionInList() const { return positionInList_; }
  void setPositionInList(std::int64_t position) { positionInList_ = position; }
  const nlohmann::json& QAData() const { return QAData_; }
  void setQAData(nlohmann::json data) { QAData_ = std::move(data); }
  std::int32_t flags() const { return flags_; }
  void setFlags(std::int32_t flags) { flags_ = flags; }

 private:
  std::int64_t positionInList_ = 0;
  nlohmann::json QAData_ = nlohmann::json::object();
  std::int32_t flags_ = 0;
};

}  // namespace zelvo
