#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

enum StageNumber : std::int32_t {
  StageJunior = 0,
  StageSenior = 1,
  // Nothing chosen yet; treated as senior everywhere.
  StageDefault = 2,
};

// The current school stage, read once from the user defaults and the one place it changes.
class Stage {
 public:
  static Stage& defaultStage();

  Stage();

  std::int32_t currentZelvoStage() const { return currentZelvoStage_; }
  // Tells the listeners of key 1 while the old stage is still held, then stores and saves.
  void setCurrentZelvoStage(std::int32_t stage);

  // "chuzhong" for 0, "gaozhong" for 1 and 2, nothing for any other number.
  std::optional<std::string> getCurrentStageString() const;
  static std::optional<std::string> stageString(std::int32_t stage);

 private:
  std::int32_t currentZelvoStage_;
};

}  // namespace zelvo
