/*
 * Checks the fixed tables for subjects, categories and provinces. Subject numbers are turned into
 * keys and names and back, and a cross-check pairs the junior and senior number that share a name.
 * The category and province tests pin exact texts and positions, so a changed entry or order shows
 * up here.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/curriculum/province_tool.h"
#include "src/curriculum/subject_entity.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {
namespace {

TEST(ZelvoKemuTest, EveryNumberRoundTripsThroughItsKey) {
  // Starts at 0, so the "UNKNOWN" key has to survive the round trip as well.
  for (std::int32_t kemu = 0; kemu < ZelvoKemu::kCount; ++kemu) {
    EXPECT_EQ(ZelvoKemu::getIntKemu(ZelvoKemu::getStringKemu(kemu)), kemu);
  }
}

TEST(ZelvoKemuTest, Lookups) {
  EXPECT_EQ(ZelvoKemu::getStringKemu(0), "UNKNOWN");
  EXPECT_EQ(ZelvoKemu::getStringKemu(1), "gaozhongshuxue");
  EXPECT_EQ(ZelvoKemu::getStringKemu(18), "chuzhongdili");
  EXPECT_EQ(ZelvoKemu::getIntKemu("UNKNOWN"), 0);
  // A key that is not in the table gives -1, unlike "UNKNOWN", which is an entry with number 0.
  // The match takes the whole key and its case.
  EXPECT_EQ(ZelvoKemu::getIntKemu("shuxue"), -1);
  EXPECT_EQ(ZelvoKemu::getIntKemu("GaozhongShuxue"), -1);
  EXPECT_EQ(ZelvoKemu::getChineseKemu(0), std::nullopt);
  EXPECT_EQ(ZelvoKemu::getChineseKemu(19), std::nullopt);
  EXPECT_EQ(ZelvoKemu::getChineseKemu(16), "生物");
  EXPECT_EQ(ZelvoKemu::getStringKemuWithOutTitle(17), "shengwu");
  EXPECT_EQ(ZelvoKemu::getStringKemuWithOutTitle(0), "UNKNOWN");
  EXPECT_EQ(ZelvoKemu::getStringKemuWithOutTitle(12), "yingyu");
}

TEST(ZelvoKemuTest, EachNameBelongsToOneJuniorAndOneSeniorNumber) {
  // Nine of the numbers 1 to 18 are junior; the other nine are their senior counterparts.
  std::set<std::int32_t> junior{2, 3, 4, 7, 8, 9, 10, 17, 18};
  for (std::int32_t a = 1; a < ZelvoKemu::kCount; ++a) {
    int matches = 0;
    for (std::int32_t b = 1; b < ZelvoKemu::kCount; ++b) {
      if (b != a && ZelvoKemu::getChineseKemu(a) == ZelvoKemu::getChineseKemu(b)) {
        ++matches;
        // count gives 0 or 1 for a set, so unequal counts mean that exactly one of the pair is
        // junior.
        EXPECT_NE(junior.count(a), junior.count(b)) << a << " " << b;
        EXPECT_EQ(ZelvoKemu::getStringKemuWithOutTitle(a), ZelvoKemu::getStringKemuWithOutTitle(b));
      }
    }
    EXPECT_EQ(matches, 1) << a;
    EXPECT_EQ(ZelvoKemu::getStringKemu(a).starts_with("chuzhong"), junior.count(a) == 1) << a;
  }
}

TEST(SubjectEntityTest, CategoryNames) {
  EXPECT_EQ(SubjectEntity::getStringFromCategory(0), "文科");
  EXPECT_EQ(SubjectEntity::getStringFromCategory(1), "理科");
  EXPECT_EQ(SubjectEntity::getStringFromCategory(2), "文理不分科");
  EXPECT_EQ(SubjectEntity::getStringFromCategory(3), std::nullopt);
  EXPECT_EQ(SubjectEntity::getStringFromCategory(-1), std::nullopt);
  EXPECT_EQ(SubjectEntity::getCategoryFromString("理科"), 1);
  EXPECT_EQ(SubjectEntity::getCategoryFromString("文理不分科"), 2);
  // Text that matches no whole name gives 0, as does no text at all; 0 is also the number of 文科.
  EXPECT_EQ(SubjectEntity::getCategoryFromString("理"), 0);
  EXPECT_EQ(SubjectEntity::getCategoryFromString(std::nullopt), 0);
}

TEST(ProvinceToolTest, ThirtyOneProvincesInPickerOrder) {
  auto provinces = ProvinceTool::getProvinceList();
  ASSERT_EQ(provinces.size(), 31u);
  EXPECT_EQ(provinces.front(), "广东");
  EXPECT_EQ(provinces[1], "北京");
  EXPECT_EQ(provinces.back(), "海南");
  // A set drops duplicates, so a size of 31 shows that no province is listed twice.
  EXPECT_EQ(std::set<std::string>(provinces.begin(), provinces.end()).size(), 31u);
}

}  // namespace
}  // namespace zelvo
