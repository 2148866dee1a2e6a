/*
 * Translates subject numbers to keys and Chinese names and back, using one table indexed by
 * number. A key is a stage string followed by the subject's own part, and the last two functions
 * split and rejoin these parts. Going from a Chinese name to a key also depends on the stage
 * currently held by Stage.
 */
#include "src/curriculum/zelvo_kemu.h"

#include <array>
#include <string_view>

#include "src/curriculum/stage.h"

namespace zelvo {

namespace {

struct Subject {
  std::string_view key;
  std::string_view chineseName;
};

// Indexed by subject number; the numbering travels in tables and requests and never changes.
constexpr std::array<Subject, ZelvoKemu::kCount> kSubjects{{
    {"UNKNOWN", ""},
    {"gaozhongshuxue", "数学"},
    {"chuzhongshuxue", "数学"},
    {"chuzhongwuli", "物理"},
    {"chuzhonghuaxue", "化学"},
    {"gaozhongwuli", "物理"},
    {"gaozhonghuaxue", "化学"},
    {"chuzhongyuwen", "语文"},
    {"chuzhongyingyu", "英语"},
    {"chuzhonglishi", "历史"},
    {"chuzhongzhengzhi", "政治"},
    {"gaozhongyuwen", "语文"},
    {"gaozhongyingyu", "英语"},
    {"gaozhonglishi", "历史"},
    {"gaozhongzhengzhi", "政治"},
    {"gaozhongdili", "地理"},
    {"gaozhongshengwu", "生物"},
    {"chuzhongshengwu", "生物"},
    {"chuzhongdili", "地理"},
}};

constexpr std::string_view kSenior = "gaozhong";
constexpr std::string_view kJunior = "chuzhong";

// Guards the table index, as numbers may come from outside the enum.
bool inRange(std::int32_t kemu) { return kemu >= 0 && kemu < ZelvoKemu::kCount; }

}  // namespace

std::string ZelvoKemu::getStringKemu(std::int32_t kemu) {
  return std::string(inRange(kemu) ? kSubjects[kemu].key : kSubjects[0].key);
}

std::int32_t ZelvoKemu::getIntKemu(const std::string& key) {
  for (std::int32_t i = 0; i < kCount; ++i) {
    if (kSubjects[i].key == key) return i;
  }
  // Differs from 0, which is the answer for the key "UNKNOWN".
  return -1;
}

std::optional<std::string> ZelvoKemu::getChineseKemu(std::int32_t kemu) {
  // Number 0 is refused too, so its empty name is not handed out.
  if (kemu < 1 || kemu >= kCount) return std::nullopt;
  return std::string(kSubjects[kemu].chineseName);
}

std::string ZelvoKemu::getStringKemuWithOutTitle(std::int32_t kemu) {
  std::string_view key = inRange(kemu) ? kSubjects[kemu].key : kSubjects[0].key;
  // Number 5 has the key "gaozhongwuli" and gives "wuli"; "UNKNOWN" has neither prefix and passes
  // through whole.
  if (key.starts_with(kSenior)) return std::string(key.substr(kSenior.size()));
  if (key.starts_with(kJunior)) return std::string(key.substr(kJunior.size()));
  return std::string(key);
}

std::string ZelvoKemu::getKemuFromChinese(const std::string& chineseName) {
  std::int32_t match = 0;
  for (std::int32_t i = 1; i < kCount; ++i) {
    if (kSubjects[i].chineseName == chineseName) {
      match = i;
      // The first match is enough: a name found in both stages has the same key ending in each.
      break;
    }
  }
  // With "物理" the match is 3, "chuzhongwuli", which is cut to "wuli"; in senior school the result
  // is then "gaozhongwuli". Any stage other than junior takes the senior prefix.
  auto stagePrefix = Stage::defaultStage().currentZelvoStage() == StageJunior ? kJunior : kSenior;
  return std::string(stagePrefix) + getStringKemuWithOutTitle(match);
}

}  // namespace zelvo
