#pragma once

#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// An empty list of the early set-up flow, without pull-to-refresh. Nothing opens it.
class PreSettingController : public BaseRefreshableTableViewController {
 public:
  bool shouldEnableRefreshControl() const override { return false; }
  void viewDidLoad() override;
};

}  // namespace zelvo
