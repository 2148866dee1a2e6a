#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

// The school stage as the user defaults store it (ZelvoUserDefaults::getStage).
enum StageNumber : std::int32_t {
  StageJunior = 0,
  StageSenior = 1,
  // Nothing chosen yet; treated as senior everywhere.
  StageDefault = 2,
};

// The stage's text the server knows: "chuzhong" for 0, "gaozhong" for 1 and 2, nothing for any
// other number.
inline std::optional<std::string> stageText(std::int32_t stage) {
  switch (stage) {
    case StageJunior:
      return "chuzhong";
    case StageSenior:
    case StageDefault:
      return "gaozhong";
    default:
      return std::nullopt;
  }
}

}  // namespace zelvo
