#pragma once

#include <nlohmann/json.hpp>

#include "platform/ui/switch.h"

namespace zelvo {

// A switch that carries a dictionary, so a list of rows knows whose switch changed.
class ZVSwitch : public platform::UISwitch {
 public:
  using platform::UISwitch::UISwitch;

  const nlohmann::json& extraData() const { return extraData_; }
  void setExtraData(nlohmann::json data) { extraData_ = std::move(data); }

 private:
  nlohmann::json extraData_;
};

}  // namespace zelvo
