#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view_controller.h"

namespace zelvo::testkit {

// A screen that writes its life-cycle calls ("A.viewDidLoad", "A.willAppear"...) into a log
// that several screens share, so a test sees their order.
class LoggingScreen : public platform::UIViewController {
 public:
  LoggingScreen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { log_->push_back(name_ + ".viewDidLoad"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace zelvo::testkit
