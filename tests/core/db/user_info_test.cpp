/*
 * Covers the stored user profile and the change announcements its setters send. The fixture
 * registers a RecordingListener with UserDataProxy, and setters of the watched fields report the
 * new and old value there before the record changes. Reading a profile from the database and
 * copying one both fill a new record through these setters, so they announce too. Tests that want
 * only those later announcements clear the listener first.
 */
#include <gtest/gtest.h>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/user_data_proxy.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class RecordingListener : public UserDataDelegate {
 public:
  // Keeps the changes in order of arrival, so tests can compare the whole sequence at once.
  void userDataDidChange(const json& change) override { changes.push_back(change); }
  std::vector<json> changes;
};

json change(int key, json newValue, json oldValue) {
  // A braced list made up only of pairs that start with a string becomes a JSON object, here with
  // the three members a listener receives.
  return {{"user_data_changed_key", key},
          {"user_data_changed_new_value", std::move(newValue)},
          {"user_data_changed_old_value", std::move(oldValue)}};
}

class UserInfoTest : public testkit::AppTest {
 protected:
  UserInfoTest() : listener(std::make_shared<RecordingListener>()) {
    // The keys as the tests below see them: 2 target year, 3 school, 5 target region, 6 nickname,
    // 7 avatar, 8 gender.
    UserDataProxy::defaultProxy().registerDelegate(listener, {2, 3, 5, 6, 7, 8});
  }

  static UserInfoEntity user(const std::string& uniqueId, const std::string& nickName) {
    UserInfoEntity info;
    info.setUniqueId(uniqueId);
    info.setNickName(nickName);
    return info;
  }

  // Reads the table directly, because getUserInfo() returns a single record and does not show row
  // ids or how many rows there are.
  static std::vector<std::pair<std::int64_t, std::string>> storedRows() {
    std::vector<std::pair<std::int64_t, std::string>> rows;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto result = db.executeQuery(
          "SELECT user_table_id, user_unique_id FROM user_info_table ORDER BY user_table_id");
      while (result && result->next()) {
        rows.emplace_back(result->longLongIntForColumn("user_table_id"),
                          result->stringForColumn("user_unique_id").value_or("(null)"));
      }
    });
    return rows;
  }

  ZelvoDB& db() { return ZelvoDB::defaultDatabase(); }

  std::shared_ptr<RecordingListener> listener;
};

TEST_F(UserInfoTest, AStoredUniqueIdIsReplacedAndTheNewestRowIsRead) {
  ASSERT_TRUE(db().insertUserInfo(user("u1", "first")));
  const auto firstId = storedRows().at(0).first;
  ASSERT_TRUE(db().insertUserInfo(user("u1", "second")));
  auto rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].second, "u1");
  // Replacing a user deletes the old row and adds one with a higher id, so the record stored last
  // is also the one with the highest id.
  EXPECT_GT(rows[0].first, firstId);
  EXPECT_EQ(db().getUserInfo()->nickName(), "second");

  // A different unique id adds a second row beside u1. As "u0" sorts before "u1", picking the
  // highest unique id would return the wrong record.
  ASSERT_TRUE(db().insertUserInfo(user("u0", "other")));
  EXPECT_EQ(db().getUserInfo()->uniqueId(), "u0");  // highest row id, not lowest unique id

  EXPECT_TRUE(db().deleteUserInfo());
  EXPECT_TRUE(storedRows().empty());
}

TEST_F(UserInfoTest, EveryFieldRoundTripsAndMissingTextsStayMissing) {
  UserInfoEntity info;
  info.setNickName("小明");
  info.setQuote("好好学习");
  info.setUniqueId("u1");
  info.setGender(2);
  info.setAvatarUri("http://127.0.0.1/a.png");
  info.setSubjectCategory(1);
  info.setTargetYear(2027);
  info.setTargetRegion("北京");
  // Nested dictionaries are stored as text and parsed again on reading, so they are compared by
  // value with the originals.
  info.setBindInfo({{"qq", {{"nick", "q"}}}});
  info.setExtraData({{"grade", 11}});
  ASSERT_TRUE(db().insertUserInfo(info));

  auto stored = db().getUserInfo();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->nickName(), "小明");
  EXPECT_EQ(stored->quote(), "好好学习");
  EXPECT_EQ(stored->gender(), 2);
  EXPECT_EQ(stored->avatarUri(), "http://127.0.0.1/a.png");
  EXPECT_EQ(stored->subjectCategory(), 1);
  EXPECT_EQ(stored->targetYear(), 2027);
  EXPECT_EQ(stored->targetRegion(), "北京");
  EXPECT_EQ(stored->bindInfo(), info.bindInfo());
  EXPECT_EQ(stored->extraData(), info.extraData());
  // Texts that were never set come back as nullopt and not as "".
  EXPECT_EQ(stored->city(), std::nullopt);
  EXPECT_EQ(stored->school(), std::nullopt);
}

TEST_F(UserInfoTest, StoredTextThatIsNotJsonReadsAsAMissingDictionary) {
  ZelvoDB::accessDB([](DatabaseHandle& db) {
    // Written with plain SQL, since the entity's setters take JSON values and could not produce
    // broken text. Text that does not parse and NULL must both read as null, without an exception.
    ASSERT_TRUE(db.executeUpdate(
        "INSERT INTO user_info_table (user_unique_id, user_bind_info, user_extra_data) "
        "VALUES ('u1', '{not json', NULL)"));
  });
  auto stored = db().getUserInfo();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->bindInfo().is_null());
  EXPECT_TRUE(stored->extraData().is_null());
}

TEST_F(UserInfoTest, AnEmptyTableGivesAnEmptyRecordAndAnnouncesNothing) {
  // An empty table still gives a record, with its fields unset. A missing result is what a
  // database that cannot be opened gives.
  auto stored = db().getUserInfo();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->uniqueId(), std::nullopt);
  EXPECT_EQ(stored->gender(), 0);
  EXPECT_TRUE(listener->changes.empty());
}

TEST_F(UserInfoTest, ReadingAStoredProfileAnnouncesTheStoredFieldsFromEmpty) {
  UserInfoEntity info;
  info.setNickName("小明");
  info.setGender(2);
  ASSERT_TRUE(db().insertUserInfo(info));
  // Drops the announcements made by the two setters above, so only those caused by reading remain.
  listener->changes.clear();

  // The new record starts out empty, so each stored value is announced as a change from "" or 0.
  // The school is NULL in the row and causes no announcement.
  db().getUserInfo();
  EXPECT_EQ(listener->changes,
            (std::vector<json>{change(6, "小明", ""), change(8, 2u, 0u)}));  // no key 3
}

TEST_F(UserInfoTest, TheAnnouncingSettersCompareByValueAndAnnounceBeforeStoring) {
  UserInfoEntity info;
  info.setNickName("a");
  // No announcement: the texts are equal, even though they are separate objects.
  info.setNickName(std::string("a"));  // an equal text in another object
  info.setNickName("b");
  // Clearing the name is announced with "" as the new value, since the announcement has no form of
  // its own for a missing text.
  info.setNickName(std::nullopt);
  // The record goes from missing to "", which is a change, although both sides look the same in
  // the announcement: change(6, "", "").
  info.setNickName("");  // missing replaced by "" still announces
  info.setGender(1);
  // Setting the same gender again is silent, and setting the subject category below adds no entry
  // either.
  info.setGender(1);
  info.setSubjectCategory(2);
  info.setTargetYear(2027);
  info.setTargetRegion("上海");
  info.setAvatarUri("x");
  info.setSchool("一中");
  EXPECT_EQ(listener->changes,
            (std::vector<json>{change(6, "a", ""), change(6, "b", "a"), change(6, "", "b"),
                               change(6, "", ""), change(8, 1u, 0u), change(2, 2027, 0),
                               change(5, "上海", ""), change(7, "x", ""), change(3, "一中", "")}));
  // JSON numbers compare equal across integer and floating point, so the comparison above would
  // not notice a year sent as 2027.0.
  EXPECT_TRUE(listener->changes[5]["user_data_changed_new_value"].is_number_integer());

  // A listener told of a change still sees the old value in the record.
  class Peeking : public UserDataDelegate {
   public:
    // Holds a reference to the record and not a copy, so the record must outlive any announcement
    // sent to this listener.
    explicit Peeking(UserInfoEntity& record) : record(record) {}
    void userDataDidChange(const json&) override { seen = record.school(); }
    UserInfoEntity& record;
    std::optional<std::string> seen;
  };
  auto peeking = std::make_shared<Peeking>(info);
  UserDataProxy::defaultProxy().registerDelegate(peeking, {3});
  // The recording listener stays registered; both are told of this change. The peeking one reads
  // the school during the call and still finds the earlier value.
  info.setSchool("二中");
  EXPECT_EQ(peeking->seen, "一中");
}

TEST_F(UserInfoTest, CopyGivesEveryValueThroughTheSetters) {
  UserInfoEntity info;
  info.setNickName("n");
  info.setQuote("q");
  info.setCity("c");
  info.setSchool("s");
  info.setBindInfo({{"k", 1}});
  listener->changes.clear();

  UserInfoEntity copy = info.copy();
  EXPECT_EQ(copy.quote(), "q");
  EXPECT_EQ(copy.city(), "c");
  EXPECT_EQ(copy.bindInfo(), info.bindInfo());
  // Nickname and school are announced from "" because the copy starts empty. Quote, city and bind
  // info are copied without an announcement.
  EXPECT_EQ(listener->changes, (std::vector<json>{change(6, "n", ""), change(3, "s", "")}));
}

TEST_F(UserInfoTest, GenderNames) {
  // 3 and 4 share one name, while 0 and numbers above the range have none.
  const std::pair<int, std::optional<std::string>> cases[] = {
      {1, "男"}, {2, "女"}, {3, "未知"}, {4, "未知"}, {0, std::nullopt}, {5, std::nullopt}};
  for (const auto& [gender, name] : cases) {
    EXPECT_EQ(UserInfoEntity::getGenderStringByGender(gender), name) << gender;
  }
}

}  // namespace
}  // namespace zelvo
