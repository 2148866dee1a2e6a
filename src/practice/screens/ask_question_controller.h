#pragma once

#include <optional>
#include <string>

#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// The screen where a student asks about an item; it knows the item it was opened for.
class AskQuestionController : public BaseThemeController {
 public:
  const std::optional<std::string>& currentQid() const { return currentQid_; }
  void setCurrentQid(std::string qid) { currentQid_ = std::move(qid); }

 private:
  std::optional<std::string> currentQid_;
};

}  // namespace zelvo
