#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/frame/base/base_themable_controller.h"

namespace zelvo::testkit {

// A screen that opens the one under test and keeps what it hands back.
class OpenerScreen : public BaseThemableController {
 public:
  bool handleData(const nlohmann::json& data, const std::string& fromController) override {
    handedBack.push_back(data);
    return true;
  }
  std::vector<nlohmann::json> handedBack;
};

}  // namespace zelvo::testkit
