#include <gtest/gtest.h>

#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/upload_proxy.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class SampleMessageAndFileTest : public testing::SampleServerTest {
 protected:
  // The listing of a mask, pulled when nothing of it is stored.
  std::vector<MessageEntity> list(std::int32_t mask) {
    std::optional<MessageProxy::Messages> found;
    bool done = false;
    MessageProxy::getMessageForType(mask, [&](const std::optional<MessageProxy::Messages>& messages) {
      found = messages;
      done = true;
    });
    EXPECT_TRUE(loop().runUntil([&] { return done; }));
    return found.value_or(MessageProxy::Messages{});
  }

  // The state and reply an upload of the bytes ended with.
  std::pair<std::int64_t, json> upload(const std::string& bytes) {
    std::pair<std::int64_t, json> end{-1, json()};
    UploadProxy::proxy()->uploadFileWithParams(
        {{"file_data", json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}},
        [&](const std::optional<std::string>&, std::int64_t state, const json& reply, double) {
          if (state >= 2) end = {state, reply};
        });
    EXPECT_TRUE(loop().runUntil([&] { return end.first >= 2; }));
    return end;
  }
};

TEST_F(SampleMessageAndFileTest, EachListPullsTheStudentsMessagesOfItsTypes) {
  EXPECT_EQ(get("/message/get", {{"types", "text"}}).status, 401);
  logIn();

  std::vector<std::string> titles;
  for (auto& message : list(MessageEntity::kText | MessageEntity::kLink)) {
    titles.push_back(message.title().value_or(""));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"欢迎来到泽沃", "高考数学复习计划已更新"}));

  const auto wenda = list(MessageEntity::kWenda);
  ASSERT_EQ(wenda.size(), 2u);
  const json content = json::parse(wenda[0].messageContent().value());
  EXPECT_EQ(content["kind"], "solution");
  EXPECT_EQ(content["avatar_url"], server.pictureHost() + "/avatar_helper.png");
  EXPECT_EQ(content["timestamp"], wenda[0].timestamp() * 1000);

  // A pull from the newest time seen brings nothing new.
  EXPECT_TRUE(get("/message/get", {{"types", "text|link|wenda"},
                                   {"timestamp", ZelvoUserDefaults::getLastMessageTimestamp()}})
                  .reply["messages"]
                  .empty());
}

TEST_F(SampleMessageAndFileTest, UploadsNeedTheIssuedTokenAndAreServedAsPictures) {
  logIn();
  ZelvoUserDefaults::setQiniuUpToken(
      get("/users/status", json::object()).reply["uptoken"].get<std::string>());
  const std::string photo = "\xFF\xD8\xFF\xE0 photo \xFF\xD9";
  const auto [state, reply] = upload(photo);
  ASSERT_EQ(state, 2);
  const auto served = fetch(server.pictureHost() + "/" + reply["key"].get<std::string>());
  EXPECT_EQ(served.statusCode, 200);
  EXPECT_EQ(served.body, photo);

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
  const auto prizes = fetch(server.baseURL() + "/campaign/prize/show");
  EXPECT_EQ(prizes.statusCode, 200);
  EXPECT_NE(prizes.body.find("礼品中心"), std::string::npos);

  for (const char* path : {"/pictures/../accounts.json", "/pictures/%2e%2e%2faccounts.json",
                           "/pages/.hidden", "/pictures/missing.png"}) {
    EXPECT_EQ(fetch(server.baseURL() + path).statusCode, 404) << path;
  }
}

}  // namespace
}  // namespace zelvo
