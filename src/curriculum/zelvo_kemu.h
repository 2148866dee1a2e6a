#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

// Subject numbers. The numbering travels in tables, launch dictionaries and stored settings and
// never changes; each name is the subject's key.
enum Kemu : std::int32_t {
  KemuUnknown = 0,
  KemuGaozhongShuxue = 1,
  KemuChuzhongShuxue = 2,
  KemuChuzhongWuli = 3,
  KemuChuzhongHuaxue = 4,
  KemuGaozhongWuli = 5,
  KemuGaozhongHuaxue = 6,
  KemuChuzhongYuwen = 7,
  KemuChuzhongYingyu = 8,
  KemuChuzhongLishi = 9,
  KemuChuzhongZhengzhi = 10,
  KemuGaozhongYuwen = 11,
  KemuGaozhongYingyu = 12,
  KemuGaozhongLishi = 13,
  KemuGaozhongZhengzhi = 14,
  KemuGaozhongDili = 15,
  KemuGaozhongShengwu = 16,
  KemuChuzhongShengwu = 17,
  KemuChuzhongDili = 18,
};

// Subject codes: every subject is a number (0 to 18), a key ("gaozhongshuxue") and a Chinese name.
class ZelvoKemu {
 public:
  static constexpr std::int32_t kCount = KemuChuzhongDili + 1;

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
