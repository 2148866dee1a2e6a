#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/module_selector_view.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// A page for trying the themes: two labels and two panels in theme colours; a tap on the first
// panel flips between day and night, one on the second shows the study-mode chooser, whose
// tiles do nothing. No screen of the app opens it.
class TestThemeController : public BaseThemableController {
 public:
  static std::shared_ptr<TestThemeController> newInstance() {
    return BaseThemableController::newInstance<TestThemeController>();
  }

  const std::shared_ptr<platform::UILabel>& label1() const { return label1_; }
  const std::shared_ptr<platform::UILabel>& label2() const { return label2_; }
  const std::shared_ptr<platform::UIView>& view1() const { return view1_; }
  const std::shared_ptr<platform::UIView>& view2() const { return view2_; }
  // The chooser last shown; nullptr before the first.
  const std::shared_ptr<ModuleSelectorView>& moduleSelector() const { return moduleSelector_; }

  void loadView() override;
  void viewDidLoad() override;

  void viewClick();
  void moduleClick();

 private:
  std::shared_ptr<platform::UILabel> label1_;
  std::shared_ptr<platform::UILabel> label2_;
  std::shared_ptr<platform::UIView> view1_;
  std::shared_ptr<platform::UIView> view2_;
  std::shared_ptr<ModuleSelectorView> moduleSelector_;
};

}  // namespace zelvo
