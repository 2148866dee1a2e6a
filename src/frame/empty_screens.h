#pragma once

#include "src/frame/base/base_refreshable_table_view_controller.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// Screens with nothing of their own: they show what their base classes give. No screen of the
// app opens them.

// An older-family page with its bar and nothing on it.
class NavigationPageController : public BaseThemeController {};

// An empty list whose pull-to-refresh asks the empty loadDataMore hook and never ends.
class FeedbackController : public BaseRefreshableTableViewController {};

// The same empty list; the settings would open it for a row "应用推荐", which they do not have.
class AppRecommendController : public BaseRefreshableTableViewController {};

// The same empty list, meant for the offline downloads beside the textbook-synchronised practice.
class OfflineDownloadController : public BaseRefreshableTableViewController {};

}  // namespace zelvo
