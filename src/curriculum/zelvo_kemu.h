#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

// Subject codes: every subject is a number (0 to 18), a key ("gaozhongshuxue") and a Chinese name.
class ZelvoKemu {
 public:
  static constexpr std::int32_t kCount = 19;

  // The key of a number; "UNKNOWN" for 0 and for numbers outside 0 to 18.
  static std::string getStringKemu(std::int32_t kemu);
  // The number of a key (exact, case-sensitive), -1 when the key is unknown.
  static std::int32_t getIntKemu(const std::string& key);
  // The Chinese name of 1 to 18; nothing otherwise.
  static std::optional<std::string> getChineseKemu(std::int32_t kemu);
  // The key without its stage string ("shuxue"); "UNKNOWN" for 0.
  static std::string getStringKemuWithOutTitle(std::int32_t kemu);
  // The key of the subject with that Chinese name in the current stage.
  static std::string getKemuFromChinese(const std::string& chineseName);
};

}  // namespace zelvo
