#include <cctype>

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

std::string storePage(const std::string& title, const std::string& body) {
  return R"(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">)"
         R"(<meta name="viewport" content="width=device-width"><title>)" +
         title + "</title></head><body>" + body + "</body></html>";
}

// The explanation of a chapter, as the chapter pages open it ("mode=light"): text only, nothing
// to buy.
fake::FakeReply chapterPage(const std::string& id) {
  return htmlReply(storePage("课程讲解", "<h1>课程讲解</h1><p>本节（编号 " + id +
                                     "）的知识要点、典型例题与方法总结。</p><p>先读懂定义，再做例题，最后整理错题。</p>"));
}

// One address for both: a course of the store with its order links, each naming the order, the
// channel and the page shown once it is paid; in light mode the chapter's explanation.
fake::FakeReply coursePage(const SampleContext& context, SampleCall& call) {
  const std::string id = call.request.path.substr(std::string(kCoursePath).size());
  if (!isCourseId(id)) return refusal(404, "没有这门课程");
  if (call.param("mode") == "light") return chapterPage(id);
  const std::string paid = context.hosts.page(std::string(kPaidPath) + "?course=" + id);
  auto link = [&](const std::string& channel, const std::string& text) {
    return R"(<p><a id=")" + channel + R"(" href="iospay://orderid=order_)" + id + "&value=" + channel +
           "&successURL=" + paid + R"(">)" + text + "</a></p>";
  };
  return htmlReply(storePage("课程 " + id, "<h1>高考数学冲刺课</h1><p>课程 " + id +
                                        "：函数与导数专题，共 12 讲。</p><p>价格：¥99</p>" +
                                        link("alipay", "支付宝购买") + link("wx", "微信购买")));
}

fake::FakeReply paidPage(const SampleContext&, SampleCall& call) {
  const std::string id = call.param("course");
  const std::string course = isCourseId(id) ? "课程 " + id : "课程";
  return htmlReply(storePage("付款成功", "<h1>付款成功</h1><p>" + course + "已加入你的课程。</p>"));
}

// The charge of an order, for the payment client: the store's own fields only, no credentials.
fake::FakeReply charge(const SampleContext&, SampleCall& call) {
  const std::string order = call.param("order_id");
  const std::string channel = call.param("channel");
  if (order.empty() || channel.empty()) return refusal(400, "缺少订单或支付渠道");
  return jsonReply({{"status", 200},
                    {"charge",
                     {{"id", "ch_" + randomHex(12)},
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
