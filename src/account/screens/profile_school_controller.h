#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/search_bar.h"
#include "src/account/school_search.h"
#include "src/frame/base/keyboard_hooks.h"
#include "src/frame/list_selector_controller.h"
#include "src/outside/lbs_delegate.h"

namespace zelvo {

// "学校": a list picker of schools that the server names, first those near the user's position,
// then, after a search, those whose name matches the text typed. A tapped school goes back to
// the opener as every list picker's choice does. Nearby and name replies may cross; the one that
// arrives last fills the list.
class ProfileSchoolController : public ListSelectorController,
                                public LBSDelegate,
                                public KeyboardInvoke,
                                public platform::UISearchBarDelegate {
 public:
  static constexpr const char* kNearbyTip = "附近的学校";
  static constexpr const char* kFoundTip = "搜索结果";
  static constexpr double kSearchBarHeight = 44;
  static constexpr double kTipHeight = 30;

  const std::shared_ptr<platform::UIView>& searchBarContainer() const { return searchBarContainer_; }
  const std::shared_ptr<platform::UISearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<platform::UILabel>& schoolTip() const { return schoolTip_; }

  void viewDidLoad() override;

  // The keyboard's search key.
  void searchBarSearchButtonClicked(platform::UISearchBar& searchBar) override;
  // The name search with the bar's text, an empty one included.
  void search();
  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;

  // Each position the location service delivers sends one nearby search.
  void locationManagerDidUpdateLocations(
      platform::CLLocationManager* manager,
      const std::vector<std::shared_ptr<const platform::CLLocation>>& locations) override;
  void locationManagerDidFailWithError(platform::CLLocationManager* manager, const platform::NSError& error) override;

 private:
  void showSchools(const SchoolList& schools);

  std::shared_ptr<platform::UIView> searchBarContainer_;
  std::shared_ptr<platform::UISearchBar> searchBar_;
  std::shared_ptr<platform::UILabel> schoolTip_;
};

}  // namespace zelvo
