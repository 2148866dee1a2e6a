/*
 * Shares made-up records through the QQ, QZone, WeChat, moments and Weibo channels and inspects
 * the requests that reach the fake apps. The record's category picks the message form, and its
 * picture passes through size and quality limits on the way. Requests pile up in each fake's
 * received list, so tests mostly look at the newest one. One test replaces the picture encoder,
 * which is shared state and is reset when the fixture goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "src/outside/sns_picture.h"
#include "src/outside/sns_qq.h"
#include "src/outside/sns_share_entity.h"
#include "src/outside/sns_sina_weibo.h"
#include "src/outside/sns_weixin.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::FakeSocialApp;
using testkit::pictureOf;

class SnsShareTest : public testkit::AppTest {
 protected:
  // The encoder set by the quality test captures that test's locals by reference, so it must not
  // stay installed once the test has returned.
  ~SnsShareTest() override { SnsPicture::setEncoder(nullptr); }

  // What the platform's app was handed for the share.
  static std::shared_ptr<SnsShareEntity> record(std::int32_t category, SnsPicture::Image picture = nullptr) {
    // Fills title, text, description and address whatever the category, so a test can see which of
    // them a channel picks. The picture stays null unless one is given.
    auto entity = std::make_shared<SnsShareEntity>();
    entity->setCategory(category);
    entity->setTitle(std::string("泽沃"));
    entity->setTextContent(std::string("一起学习"));
    entity->setDesc(std::string("高考复习"));
    entity->setUrlContent(std::string("https://www.zelvo.com/item/1"));
    entity->setImageContent(std::move(picture));
    return entity;
  }
  // Builds the form in which the fakes record a thumbnail, for direct comparison.
  static json sizeOf(double width, double height) { return {{"width", width}, {"height", height}}; }

  std::shared_ptr<FakeSocialApp> qq = FakeSocialApp::installOn(platform::SocialClient::qq());
  std::shared_ptr<FakeSocialApp> weChat = FakeSocialApp::installOn(platform::SocialClient::weChat());
  std::shared_ptr<FakeSocialApp> weibo = FakeSocialApp::installOn(platform::SocialClient::weibo());
};

TEST_F(SnsShareTest, EachChannelBoundsItsThumbnails) {
  struct Case {
    const char* name;
    SNS& channel;
    FakeSocialApp& app;
    double width, height;
    // Each app keeps its thumbnail at another place in the request, so each row names the path.
    json::json_pointer where;
    json thumbnail;  // null: none
  };
  // The longer side is brought down to 100 with the proportions kept: 400 by 200 becomes 100 by
  // 50, and 200 by 400 becomes 50 by 100. For small pictures the channels differ: QQ still sends a
  // preview at the original 90 by 60, while WeChat and Weibo send none.
  const Case cases[] = {
      {"QQ, small", SnsQQ::defaultSns(), *qq, 90, 60, json::json_pointer("/content/preview"), sizeOf(90, 60)},
      {"QQ, large", SnsQQ::defaultSns(), *qq, 400, 200, json::json_pointer("/content/preview"), sizeOf(100, 50)},
      {"WeChat, small", SnsWeixin::defaultSns(), *weChat, 100, 100, json::json_pointer("/thumbnail"), nullptr},
      {"WeChat, tall", SnsWeixin::defaultSns(), *weChat, 200, 400, json::json_pointer("/thumbnail"), sizeOf(50, 100)},
      {"Weibo, small", SnsSinaWeibo::defaultSns(), *weibo, 64, 64, json::json_pointer("/media/thumbnail"), nullptr},
      {"Weibo, wide", SnsSinaWeibo::defaultSns(), *weibo, 300, 150, json::json_pointer("/media/thumbnail"),
       sizeOf(100, 50)},
  };
  for (const Case& c : cases) {
    c.channel.shareWithEntity(record(SnsShareEntity::kWebPage, pictureOf(c.width, c.height)), nullptr);
    ASSERT_FALSE(c.app.received.empty()) << c.name;
    // Two rows share each fake, so the last request is the one this row caused.
    const auto& sent = c.app.received.back();
    // A path that is absent reads as JSON null, which equals the null expected in the rows without
    // a thumbnail.
    EXPECT_EQ(sent.value(c.where, json(nullptr)), c.thumbnail) << c.name;
  }
}

TEST_F(SnsShareTest, ARecordOfAnotherCategorySendsNothingAndAnswersNo) {
  struct Case {
    const char* name;
    SNS& channel;
  };
  const Case cases[] = {{"QQ", SnsQQ::defaultSns()},           {"QZone", SnsQQZone::defaultSns()},
                        {"WeChat", SnsWeixin::defaultSns()},   {"moments", SnsWeixinTimeline::defaultSns()},
                        {"Weibo", SnsSinaWeibo::defaultSns()}};
  for (const auto& c : cases) {
    // The record is otherwise complete, picture included, so the refusal can come from nothing but
    // the category.
    for (std::int32_t category : {2, 3, -1}) {
      EXPECT_FALSE(c.channel.shareWithEntity(record(category, pictureOf(20, 20)), nullptr)) << c.name << " " << category;
    }
  }
  EXPECT_TRUE(qq->received.empty());
  EXPECT_TRUE(weChat->received.empty());
  EXPECT_TRUE(weibo->received.empty());
}

TEST_F(SnsShareTest, EachCategoryBecomesThePlatformsMessage) {
  // A text record ignores its picture: the request is marked text_only and has no media. Scene 0
  // is the chat channel and scene 1 the moments channel.
  SnsWeixin::defaultSns().shareWithEntity(record(SnsShareEntity::kText, pictureOf(20, 20)), nullptr);
  SnsWeixinTimeline::defaultSns().shareWithEntity(record(SnsShareEntity::kText), nullptr);
  ASSERT_EQ(weChat->received.size(), 2u);
  EXPECT_EQ(weChat->received[0]["text_only"], true);
  EXPECT_EQ(weChat->received[0]["text"], "一起学习");
  EXPECT_EQ(weChat->received[0]["scene"], 0);
  EXPECT_EQ(weChat->received[1]["scene"], 1);
  EXPECT_FALSE(weChat->received[0].contains("media"));

  // An image record without a picture: WeChat sends no media, Weibo the text alone, QQ no
  // content.
  SnsWeixin::defaultSns().shareWithEntity(record(SnsShareEntity::kImage), nullptr);
  SnsSinaWeibo::defaultSns().shareWithEntity(record(SnsShareEntity::kImage), nullptr);
  SnsQQ::defaultSns().shareWithEntity(record(SnsShareEntity::kImage), nullptr);
  EXPECT_FALSE(weChat->received.back().contains("media"));
  EXPECT_FALSE(weibo->received.back().contains("image"));
  EXPECT_EQ(weibo->received.back()["text"], "一起学习");
  EXPECT_FALSE(qq->received.back().contains("content"));

  // A web page without pictures links its address; only QQ reads the preview address.
  auto page = record(SnsShareEntity::kWebPage);
  page->setImageUrl(std::string("https://pic.zelvo.com/p.png"));
  SnsQQ::defaultSns().shareWithEntity(page, nullptr);
  SnsWeixin::defaultSns().shareWithEntity(page, nullptr);
  EXPECT_EQ(qq->received.back()["content"]["preview_url"], "https://pic.zelvo.com/p.png");
  EXPECT_EQ(qq->received.back()["content"]["url"], "https://www.zelvo.com/item/1");
  // Comparing the whole object also rules out extra fields, such as the preview address.
  EXPECT_EQ(weChat->received.back()["media"], json({{"kind", "webpage"}, {"url", "https://www.zelvo.com/item/1"}}));
  EXPECT_FALSE(weChat->received.back().contains("thumbnail"));
  EXPECT_EQ(platform::readFile(platform::Outbox::path("wechat")).value_or("").find("pic.zelvo.com"), std::string::npos);
}

TEST_F(SnsShareTest, APictureStepsDownInQualityBeforeItIsHalved) {
  // The encoder's sizes: 1 MB per tenth of quality, a halved picture a quarter of that.
  std::vector<double> asked;
  // At full size, quality 1.0 gives 11 MB, 0.8 gives 9 MB and 0.0 gives 1 MB; at 200 by 200 and
  // quality 0.0 it is 262144 bytes. Rounding keeps a quality that lands just under a tenth, after
  // repeated subtraction, from losing a whole megabyte.
  SnsPicture::setEncoder([&](const platform::UIImage& image, double quality) -> std::optional<std::string> {
    asked.push_back(quality);
    const double area = image.size().width * image.size().height / (400.0 * 400.0);
    return std::string(static_cast<std::size_t>((1 + std::lround(quality * 10)) * 1048576 * area), 'j');
  });
  struct Case {
    std::size_t limit;
    std::vector<double> asked;
    double width;
  };
  // The qualities fall by 0.2 until the result fits. QQ's limit is met at 0.4 with 5 MB, WeChat's
  // at 0.8 with 9 MB. A limit of 524288 is still exceeded at 0.0 with 1 MB, so the picture is
  // halved to 200 wide and then fits.
  const Case cases[] = {
      {SnsQQ::kImageLimit, {1.0, 0.8, 0.6, 0.4}, 400},
      {524288, {1.0, 0.8, 0.6, 0.4, 0.2, 0.0}, 200},
      {SnsWeixin::kImageLimit, {1.0, 0.8}, 400},
  };
  for (const Case& c : cases) {
    asked.clear();
    auto jpeg = SnsPicture::jpegWithin(pictureOf(400, 400), c.limit);
    ASSERT_TRUE(jpeg);
    // A halved picture costs one more encoding, so the second row makes seven calls. The loop
    // below compares the six at full size, and the last call is checked separately to be at
    // quality 0.0.
    EXPECT_EQ(asked.size(), c.asked.size() + (c.width < 400 ? 1 : 0)) << c.limit;
    for (std::size_t i = 0; i < c.asked.size(); ++i) EXPECT_DOUBLE_EQ(asked[i], c.asked[i]) << c.limit;
    EXPECT_EQ(jpeg->image->size().width, c.width) << c.limit;
    if (c.width < 400) {
      EXPECT_DOUBLE_EQ(asked.back(), 0.0);
    }
  }
}

TEST_F(SnsShareTest, QZoneSendsARefusedImageAgainAsANewsLinkToTheGlobalHost) {
  // The fake gives this refusal to every request, so the second attempt is refused too. Two
  // requests and a false answer show that the channel tries again once and then stops.
  qq->result = SnsQQ::kQZoneTakesNoImage;
  auto image = record(SnsShareEntity::kImage, pictureOf(40, 40));
  EXPECT_FALSE(SnsQQZone::defaultSns().shareWithEntity(image, nullptr));
  ASSERT_EQ(qq->received.size(), 2u);
  EXPECT_EQ(qq->received[0]["target"], "qzone");
  EXPECT_EQ(qq->received[0]["content"]["kind"], "image");
  EXPECT_EQ(qq->received[1]["content"]["kind"], "news");
  // The retry changes the caller's own record, whose category stays kText afterwards. The share
  // below sends that changed record.
  EXPECT_EQ(image->category(), SnsShareEntity::kText);

  qq->result = SnsQQ::kSent;
  EXPECT_TRUE(SnsQQ::defaultSns().shareWithEntity(image, nullptr));
  // The QQ and QZone channels use the same app, and the target field tells their requests apart.
  EXPECT_EQ(qq->received.back()["target"], "qq");
}

}  // namespace
}  // namespace zelvo
