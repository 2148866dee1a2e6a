/*
 * Runs the app's message and upload proxies, and plain fetches of pictures and pages, against the
 * sample server the fixture provides. The proxies answer through callbacks, so two helpers turn
 * them into ordinary return values by running the fixture's loop until the callback has reported.
 * The tests then compare what arrived with fixed sample values or with the content the server has
 * loaded. The last test starts from that content instead, and fetches the pictures it names.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/upload_proxy.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class SampleMessageAndFileTest : public testkit::SampleServerTest {
 protected:
  // The listing of a mask, pulled when nothing of it is stored.
  std::vector<MessageEntity> list(std::int32_t mask) {
    std::optional<MessageProxy::Messages> found;
    // A flag of its own, because the callback may hand over an empty optional, which found alone
    // could not tell from a callback that has not run yet.
    bool done = false;
    MessageProxy::getMessageForType(mask, [&](const std::optional<MessageProxy::Messages>& messages) {
      found = messages;
      done = true;
    });
    EXPECT_TRUE(loop().runUntil([&] { return done; }));
    // No messages becomes an empty list, so a test sees a wrong size or wrong titles instead of a
    // throw from value().
    return found.value_or(MessageProxy::Messages{});
  }

  // The state and reply an upload of the bytes ended with.
  std::pair<std::int64_t, json> upload(const std::string& bytes) {
    // -1 lies below the end states, so the wait cannot finish on the initial value.
    std::pair<std::int64_t, json> end{-1, json()};
    // The bytes go in as a json binary value, since a photo's bytes such as FF D8 are not valid
    // UTF-8, which a json string must be to be serialised.
    UploadProxy::proxy()->uploadFileWithParams(
        {{"file_data", json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}},
        [&](const std::optional<std::string>&, std::int64_t state, const json& reply, double) {
          // Reports with a state below 2 are progress and are passed over. The tests expect 2 for
          // an accepted upload and 3 for a refused one.
          if (state >= 2) end = {state, reply};
        });
    EXPECT_TRUE(loop().runUntil([&] { return end.first >= 2; }));
    return end;
  }
};

TEST_F(SampleMessageAndFileTest, EachListPullsTheStudentsMessagesOfItsTypes) {
  // Asked before logIn, so the request belongs to no student and is refused.
  EXPECT_EQ(get("/message/get", {{"types", "text"}}).status, 401);
  logIn();

  std::vector<std::string> titles;
  // The types are bits of one mask, so a single pull brings texts and links together, and the
  // comparison below fixes their order too.
  for (auto& message : list(MessageEntity::kText | MessageEntity::kLink)) {
    titles.push_back(message.title().value_or(""));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"欢迎来到泽沃", "高考数学复习计划已更新"}));

  const auto wenda = list(MessageEntity::kWenda);
  ASSERT_EQ(wenda.size(), 2u);
  // A wenda message holds its content as JSON text, which has to be parsed before its fields can
  // be compared.
  const json content = json::parse(wenda[0].messageContent().value());
  EXPECT_EQ(content["kind"], "solution");
  EXPECT_EQ(content["avatar_url"], server->pictureHost() + "/avatar_wang.png");
  // The content's time is a thousand times the entity's: milliseconds against seconds.
  EXPECT_EQ(content["timestamp"], wenda[0].timestamp() * 1000);

  // A pull from the newest time seen brings nothing new.
  EXPECT_TRUE(get("/message/get", {{"types", "text|link|wenda"},
                                   {"timestamp", ZelvoUserDefaults::getLastMessageTimestamp()}})
                  .reply["messages"]
                  .empty());
}

TEST_F(SampleMessageAndFileTest, UploadsNeedTheIssuedTokenAndAreServedAsPictures) {
  logIn();
  // upload() passes no token, so the result hangs on the one stored here; it has to be set after
  // the login and before the upload.
  ZelvoUserDefaults::setQiniuUpToken(
      get("/users/status", json::object()).reply["uptoken"].get<std::string>());
  // The space after \xE0 also ends the hex escape: a hex digit in that place would be read as part
  // of the number.
  const std::string photo = "\xFF\xD8\xFF\xE0 photo \xFF\xD9";
  const auto [state, reply] = upload(photo);
  ASSERT_EQ(state, 2);
  const auto served = fetch(server->pictureHost() + "/" + reply["key"].get<std::string>());
  EXPECT_EQ(served.statusCode, 200);
  EXPECT_EQ(served.body, photo);

  // The same bytes as before, so the token alone accounts for the other end state.
  ZelvoUserDefaults::setQiniuUpToken(std::string("not-the-token"));
  EXPECT_EQ(upload(photo).first, 3);
}

TEST_F(SampleMessageAndFileTest, ContentPicturesAndPagesAreServedAndNothingOutsideTheirFolders) {
  const json banners = get("/stream/top", {{"sender", "a_gaozhongzhai"}}).reply["messages"];
  ASSERT_EQ(banners.size(), 3u);
  const auto picture = fetch(banners[0]["detail"]["pic_url"]);
  EXPECT_EQ(picture.statusCode, 200);
  EXPECT_EQ(picture.mimeType(), "image/png");
  const auto page = fetch(banners[0]["detail"]["link"]);
  EXPECT_EQ(page.statusCode, 200);
  EXPECT_NE(page.body.find("高考数学复习计划"), std::string::npos);
  const auto prizes = fetch(server->baseURL() + "/campaign/prize/show");
  EXPECT_EQ(prizes.statusCode, 200);
  EXPECT_NE(prizes.body.find("礼品中心"), std::string::npos);

  // The first two paths both climb out of the pictures folder, once with plain dots and once
  // percent-encoded, where %2e%2e%2f stands for "../". They and the hidden name must get the same
  // 404 as a picture that does not exist.
  for (const char* path : {"/pictures/../accounts.json", "/pictures/%2e%2e%2faccounts.json",
                           "/pages/.hidden", "/pictures/missing.png"}) {
    EXPECT_EQ(fetch(server->baseURL() + path).statusCode, 404) << path;
  }
}

// The pixel size a PNG's header gives; 0 × 0 for bytes that are not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
  // The height ends at offset 23, hence at least 24 bytes. The comparison skips byte 0, which in a
  // PNG is not a letter.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto at = [&](std::size_t offset) {
    std::uint32_t value = 0;
    // PNG stores numbers with the highest byte first: 00 00 02 EE gives 2 × 256 + 238 = 750.
    // Without the cast, EE would become negative where char is signed.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
  };
  // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk name, so it starts at
  // 16 and the height at 20.
  return {at(16), at(20)};
}

TEST_F(SampleMessageAndFileTest, EveryBannerAndAvatarTheContentNamesIsADrawnPictureAtThePhonesScale) {
  // Sets, so a picture named by several records is fetched once. The default avatar is put in by
  // hand and gets checked even if no record names it.
  std::set<std::string> banners, avatars = {"avatar_default.png"};
  for (const auto& [stage, list] : server->content().banners.items()) {
    for (const auto& banner : list) banners.insert(banner["detail"]["pic_url"].get<std::string>());
  }
  for (const auto& student : server->content().accounts["students"]) avatars.insert(student["head"].get<std::string>());
  for (const auto& message : server->content().messages) {
    if (message["content"].contains("avatar_url")) avatars.insert(message["content"]["avatar_url"].get<std::string>());
  }
  for (const auto& problem : server->content().problems["problems"]) {
    avatars.insert(problem["avatar_url"].get<std::string>());
    for (const auto& solution : problem["solutions"]) avatars.insert(solution["avatar_url"].get<std::string>());
  }
  // These lower bounds keep the loop below from passing with little or nothing to check.
  EXPECT_GE(banners.size(), 4u);
  EXPECT_GE(avatars.size(), 7u);
  for (const auto& [names, size] : {std::pair{banners, std::pair<std::uint32_t, std::uint32_t>{750, 300}},
                                    std::pair{avatars, std::pair<std::uint32_t, std::uint32_t>{128, 128}}}) {
    for (const auto& name : names) {
      const auto picture = fetch(server->pictureHost() + "/" + name);
      EXPECT_EQ(picture.statusCode, 200) << name;
      EXPECT_EQ(picture.mimeType(), "image/png") << name;
      // Bytes that are not a PNG give 0 × 0 and fail here as well.
      EXPECT_EQ(pngSize(picture.body), size) << name;
    }
  }
}

}  // namespace
}  // namespace zelvo
