#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/control_container.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The study notebook of one subject: tiles for its wrong items, favourites, offline items and
// answer history, three of them with their counts (read once, when the screen is built) and
// opening the collection page of their list. Opening it pulls the subject's favourites and wrong
// items from the server.
class MyBagController : public BaseThemableController, public ControlContainerDelegate {
 public:
  // The tiles by position.
  enum Tile : std::int64_t { kIncorrectTile = 0, kFavoriteTile = 1, kOfflineTile = 2, kHistoryTile = 3 };
  static constexpr std::size_t kTileCount = 4;
  static constexpr double kTileHeight = 130;

  // One tile's outlets.
  struct TileViews {
    std::weak_ptr<ControlContainer> container;
    std::weak_ptr<platform::UIImageView> background;
    // The cover's label behind the title and the count: pale at night, when their colour is dark.
    std::weak_ptr<platform::UIView> labelPlate;
    std::weak_ptr<platform::UILabel> titleLabel;
    std::weak_ptr<platform::UILabel> countLabel;
    // The tile's width, applied at layout.
    double widthConstraint = 0;
  };

  static std::shared_ptr<MyBagController> newInstance() { return BaseThemableController::newInstance<MyBagController>(); }

  // Set by the opener.
  const std::string& cachedCourseTitle() const { return cachedCourseTitle_; }
  void setCachedCourseTitle(std::string title) { cachedCourseTitle_ = std::move(title); }
  std::int64_t cachedCourseInt() const { return cachedCourseInt_; }
  void setCachedCourseInt(std::int64_t course) { cachedCourseInt_ = course; }

  std::shared_ptr<platform::UILabel> courseLabel() const { return courseLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> courseIcon() const { return courseIcon_.lock(); }
  const TileViews& tile(Tile position) const { return tiles_[static_cast<std::size_t>(position)]; }
  std::int32_t incorrectCount() const { return incorrectCount_; }
  std::int32_t favoriteCount() const { return favoriteCount_; }
  std::int32_t historyCount() const { return historyCount_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void reloadThemableResource(ThemeRes& res) override;
  void controlContainerDidClick(ControlContainer& container) override;

 private:
  void openCollection(std::int32_t subtype, std::int32_t count);
  void paintLabelPlates(bool night);

  std::string cachedCourseTitle_;
  std::int64_t cachedCourseInt_ = 0;
  std::weak_ptr<platform::UILabel> courseLabel_;
  std::weak_ptr<platform::UIImageView> courseIcon_;
  std::array<TileViews, kTileCount> tiles_;
  std::int32_t incorrectCount_ = 0;
  std::int32_t favoriteCount_ = 0;
  std::int32_t historyCount_ = 0;
};

}  // namespace zelvo
