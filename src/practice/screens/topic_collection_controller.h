#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/web_view/web_view.h"
#include "src/controls/roll_down.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// One notebook list of one subject (1 answer history, 2 favourites, 3 wrong items) in the web
// bundle's list page, which asks for its settings and its entries page by page over the bridge;
// a picked entry opens the exercise screen on the list. A pull past the page's bottom loads the
// next page. The title can switch the subject unless the opener turns that off.
class TopicCollectionController : public BaseThemableController,
                                  public RollDownDelegate,
                                  public platform::UIWebViewDelegate {
 public:
  static constexpr const char* kPage = "favorite.html";

  static std::shared_ptr<TopicCollectionController> initWithParams(const nlohmann::json& params);

  const nlohmann::json& params() const { return params_; }
  std::int32_t currentSubtype() const { return currentSubtype_; }
  std::int32_t currentCourse() const { return currentCourse_; }
  void setCurrentCourse(std::int32_t course) { currentCourse_ = course; }
  bool noTitleSelection() const { return noTitleSelection_; }
  void setNoTitleSelection(bool off) { noTitleSelection_ = off; }
  std::int32_t total() const { return total_; }
  const std::vector<std::string>& currentQuestions() const { return currentQuestions_; }
  const std::shared_ptr<ZelvoWebView>& webView() const { return webView_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& refreshControl() const { return refreshControl_; }
  const std::shared_ptr<platform::UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<platform::UILabel>& titleViewTitle() const { return titleViewTitle_; }
  const std::shared_ptr<platform::UIImageView>& titleViewImage() const { return titleViewImage_; }
  const std::shared_ptr<RollDown>& rollDownWidget() const { return rollDownWidget_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The page's commands this screen answers; false passes the message on.
  bool processMessage(const nlohmann::json& message, const BridgeReply& reply);
  // A pull at the bottom: asks the page for the next entries.
  void refresh();
  void loadMore();
  void titleClick();

  void onRollDown(RollDown& rollDown, std::int64_t position) override;
  void rollDownWillDismiss(RollDown& rollDown) override;
  void webViewDidPullPastBottom(platform::UIWebView& webView, double distance) override;

 private:
  void getFavorite(const nlohmann::json& arguments, const BridgeReply& reply);
  void openDetail(const nlohmann::json& arguments);
  void showEmptyToast();
  void loadPage();
  void placeTitle(double arrowY);
  void endRefreshing();

  nlohmann::json params_;
  std::int32_t currentSubtype_ = 0;
  std::int32_t currentCourse_ = 0;
  bool noTitleSelection_ = false;
  std::int32_t total_ = 0;
  std::vector<std::string> currentQuestions_;
  std::shared_ptr<ZelvoWebView> webView_;
  std::shared_ptr<platform::UIActivityIndicatorView> refreshControl_;
  std::shared_ptr<platform::UIView> titleView_;
  std::shared_ptr<platform::UILabel> titleViewTitle_;
  std::shared_ptr<platform::UIImageView> titleViewImage_;
  std::shared_ptr<RollDown> rollDownWidget_;
  platform::Subscription titleObservation_;
};

}  // namespace zelvo
