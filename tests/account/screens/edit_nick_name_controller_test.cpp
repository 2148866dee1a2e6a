/*
 * Checks that the nickname editor takes a name in and hands it back to the screen that opened it.
 * open() pushes the editor from a NameOpener; tapping the done button then either calls the
 * opener's handleData and removes the editor, or shows an alert and leaves it in place. The tests
 * tell the two apart by handedBack and by which controller is on top.
 */
#include "src/account/screens/edit_nick_name_controller.h"

#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

// The profile screen's part: it opens the editor and keeps what comes back.
class NameOpener : public BaseThemableController {
 public:
  // Keeps each delivery whole and in order, so a test can check both its content and that it came
  // once.
  bool handleData(const json& data, const std::string&) override {
    handedBack.push_back(data);
    return true;
  }
  std::vector<json> handedBack;
};

class EditNickNameTest : public testing::AppScreenTest {
 protected:
  void open(const std::string& previousName) {
    opener = std::make_shared<NameOpener>();
    navigation = showInNavigation(opener);
    editor = std::make_shared<EditNickNameController>();
    // Tag and position are not used by the editing itself: they return in the result with the
    // name, so the opener can tell which row it belongs to.
    editor->setTag("昵称");
    editor->setPosition(2);
    editor->setPreviousName(previousName);
    editor->setTitle("昵称");
    opener->startViewController(editor, true);
    settle();
  }
  void tapDone() {
    const auto& buttons = navigation->navigationBar()->rightButtonViews();
    ASSERT_EQ(buttons.size(), 1u);
    testing::tap(*buttons[0]);
    settle();
  }
  // Alerts are looked for among the direct subviews of every window. Null means none is showing,
  // which the refusal test also relies on after closing the alert.
  static std::shared_ptr<platform::UIAlertView> shownAlert() {
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      for (auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
      }
    }
    return nullptr;
  }
  bool editorOnTop() const { return navigation->topViewController() == editor; }

  std::shared_ptr<NameOpener> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<EditNickNameController> editor;
};

TEST_F(EditNickNameTest, ShowsThePresentNameAndHandsItBackUnchanged) {
  open("小泽");
  EXPECT_EQ(editor->inputBar()->inputText()->text(), "小泽");
  EXPECT_EQ(editor->inputBar()->frame(), (platform::CGRect{0, 20, editor->view()->bounds().width(), 44}));
  EXPECT_EQ(editor->navigationItem().rightBarButtonItem()->title(), "完成");
  tapDone();
  // The inner braces of key and value pairs make one JSON object, so this is a list with a single
  // delivery.
  EXPECT_EQ(opener->handedBack, (std::vector<json>{{{"tag", "昵称"}, {"selected", "小泽"}, {"position", 2}}}));
  EXPECT_FALSE(editorOnTop());
}

TEST_F(EditNickNameTest, AnEmptyNameIsRefusedAndTheScreenStays) {
  open("小泽");
  testing::clear(*editor->inputBar()->inputText());
  tapDone();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "名字不能为空");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  testing::tap(*alert->buttonViewAtIndex(0));
  settle();
  EXPECT_FALSE(shownAlert());
  EXPECT_TRUE(opener->handedBack.empty());
  EXPECT_TRUE(editorOnTop());
}

TEST_F(EditNickNameTest, WhatIsTypedGoesBackUntrimmed) {
  open("");
  EXPECT_EQ(editor->inputBar()->inputText()->text(), "");
  // Two spaces are not an empty name: they pass the check that refuses "" and come back as they
  // are.
  testing::type(*editor->inputBar()->inputText(), "  ");
  tapDone();
  ASSERT_EQ(opener->handedBack.size(), 1u);
  EXPECT_EQ(opener->handedBack[0]["selected"], "  ");
}

}  // namespace
}  // namespace zelvo
