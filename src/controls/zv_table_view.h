#pragma once

#include <nlohmann/json.hpp>

#include "platform/ui/table_view.h"

namespace zelvo {

// A table view that carries a dictionary, so one data source can serve several tables.
class ZVTableView : public platform::UITableView {
 public:
  using platform::UITableView::UITableView;

  const nlohmann::json& extraData() const { return extraData_; }
  void setExtraData(nlohmann::json data) { extraData_ = std::move(data); }

 private:
  nlohmann::json extraData_;
};

}  // namespace zelvo
