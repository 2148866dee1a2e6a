#include <cctype>

#include "platform/foundation/random_text.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr const char* kCoursePath = "/course/show/";
constexpr const char* kPaidPath = "/course/paid";

fake::FakeReply htmlReply(std::string html) {
  fake::FakeReply reply;
  reply.contentType = "text/html; charset=utf-8";
  reply.body = std::move(html);
  return reply;
}

// Course ids are digits and letters only, so one never reaches the page's markup or links.
bool isCourseId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  for (unsigned char c : id) {
    if (!std::isalnum(c)) return false;
  }
  return true;
}

// A page of the store: a phone's viewport and the pages' own stylesheet, day and night.
std::string storePage(const std::string& title, const std::string& body) {
  return R"(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">)"
         R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"
         R"(<meta name="color-scheme" content="light dark"><title>)" +
         title + R"(</title><link rel="stylesheet" href="/pages/style.css"></head><body>)" + body + "</body></html>";
}

// The explanation of a chapter, as the chapter pages open it ("mode=light"): text only, nothing
// to buy.
fake::FakeReply chapterPage(const std::string& id) {
  return htmlReply(storePage(
      "课程讲解", "<h1>课程讲解</h1><p class=\"lead\">本节（编号 " + id +
                      "）的知识要点、典型例题与方法总结。</p>"
                      "<div class=\"card\"><h2>怎样学这一节</h2><ol><li>先读懂定义和公式的适用条件。</li>"
                      "<li>跟着例题写一遍完整步骤。</li><li>做完练习，把错题收进错题本。</li></ol></div>"));
}

// One address for both: a course of the store with its order links, each naming the order, the
// channel and the page shown once it is paid; in light mode the chapter's explanation.
fake::FakeReply coursePage(const SampleContext& context, SampleCall& call) {
  const std::string id = call.request.path.substr(std::string(kCoursePath).size());
  if (!isCourseId(id)) return refusal(404, "没有这门课程");
  if (call.param("mode") == "light") return chapterPage(id);
  const std::string paid = context.hosts.page(std::string(kPaidPath) + "?course=" + id);
  auto link = [&](const std::string& channel, const std::string& style, const std::string& text) {
    return R"(<p><a id=")" + channel + R"(" class=")" + style + R"(" href="iospay://orderid=order_)" + id +
           "&value=" + channel + "&successURL=" + paid + R"(">)" + text + "</a></p>";
  };
  return htmlReply(storePage(
      "课程 " + id,
      "<h1>高考数学冲刺课</h1><p class=\"lead\">课程 " + id +
          "：函数与导数专题，共 12 讲，每讲 20 分钟，配套练习和讲义。</p>"
          "<div class=\"card\"><h2>课程安排（节选）</h2><ol><li>函数的概念与性质</li><li>指数函数与对数函数</li>"
          "<li>导数的几何意义</li><li>利用导数研究单调性与极值</li><li>导数综合题的常见套路</li></ol></div>"
          "<div class=\"card\"><p class=\"price\">¥99</p><p class=\"note\">购买后可在“我的课程”中随时观看。</p>" +
          link("alipay", "button", "支付宝购买") + link("wx", "button secondary", "微信购买") + "</div>"));
}

fake::FakeReply paidPage(const SampleContext&, SampleCall& call) {
  const std::string id = call.param("course");
  const std::string course = isCourseId(id) ? "课程 " + id : "课程";
  return htmlReply(storePage("付款成功", "<h1>付款成功</h1><div class=\"card\"><p>" + course +
                                             "已加入你的课程，现在就可以开始学习。</p></div>"));
}

// The charge of an order, for the payment client: the store's own fields only, no credentials.
fake::FakeReply charge(const SampleContext&, SampleCall& call) {
  const std::string order = call.param("order_id");
  const std::string channel = call.param("channel");
  if (order.empty() || channel.empty()) return refusal(400, "缺少订单或支付渠道");
  return jsonReply({{"status", 200},
                    {"charge",
                     {{"id", "ch_" + platform::randomHex(12)},
                      {"object", "charge"},
                      {"order_no", order},
                      {"channel", channel},
                      {"amount", 9900},
                      {"currency", "cny"},
                      {"subject", "高考数学冲刺课"}}}});
}

}  // namespace

void addStoreRoutes(SampleRoutes& routes, const SampleContext& context) {
  routes.prefix(kCoursePath, withContext(context, coursePage));
  routes.prefix(kPaidPath, withContext(context, paidPage));
  routes.prefix("/payment/pingpp/pay", withContext(context, charge));
}

}  // namespace zelvo::sample
