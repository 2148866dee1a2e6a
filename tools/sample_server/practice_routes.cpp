#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/foundation/json_values.h"
#include "tools/sample_server/json_fields.h"
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

// A parameter holding a JSON array of ids; nothing when it is not one.
std::optional<std::vector<std::string>> idsOf(const SampleCall& call, const std::string& name) {
  auto value = json::parse(call.param(name), nullptr, false);
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> ids;
  for (auto& id : value) ids.push_back(id.is_string() ? textOf(id) : platform::jsonText(id));
  return ids;
}

std::int64_t integerParam(const SampleCall& call, const std::string& name, std::int64_t fallback) {
  return call.integerParam(name).value_or(fallback);
}

// The stage word ("gaozhong", "chuzhong") a subject key or a stage text begins with.
std::string stageOf(const std::string& text) {
  return text.rfind("chuzhong", 0) == 0 ? "chuzhong" : "gaozhong";
}

// Today plus some days in the server's time zone, as "yyyyMMdd".
std::string localDate(int daysFromToday) {
  std::time_t time = std::time(nullptr) + static_cast<std::time_t>(daysFromToday) * 24 * 60 * 60;
  std::tm local{};
  localtime_r(&time, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// Whether the reported value answers the item right: the choice's number, the sum of the
// chosen choices' bits, or for the other kinds the student's own "做对了" (4).
bool isCorrect(const json& item, const std::string& action, std::int64_t value) {
  if (action != "4") return value == 4;
  const json* answer = fieldOf(item, "answer");
  if (!answer) return false;
  if (auto number = integerOf(*answer)) return value == *number;
  if (!answer->is_array()) return false;
  std::int64_t mask = 0;
  for (auto& choice : *answer) {
    auto number = integerOf(choice);
    if (number && *number >= 1 && *number <= 62) mask |= std::int64_t{1} << (*number - 1);
  }
  return value == mask;
}

bool isCollectionType(const std::string& type) { return type == "timu" || type == "wrong"; }

// "/exer/report_question": one answer, counted in the statistics.
fake::FakeReply reportQuestion(const SampleContext& context, SampleCall& call) {
  const json* item = context.content.item(call.param("qid"));
  if (!item) return refusal(404, "没有这道题");
  const bool correct = isCorrect(*item, call.param("action"), integerParam(call, "value", -1));
  context.state.recordAnswer(*call.phone, call.param("kemu"), correct);
  return jsonReply({{"status", 200}, {"correct", correct}});
}

// "/exer/collection/add" and "/exer/collection/del": favourites ("timu") and wrong items.
fake::FakeReply changeCollection(const SampleContext& context, SampleCall& call, bool add) {
  const std::string type = call.param("collection_type");
  const std::string qid = call.param("oid");
  if (!isCollectionType(type) || qid.empty()) return refusal(400, "参数不完整");
  if (add && !context.content.item(qid)) return refusal(404, "没有这道题");
  if (add) {
    context.state.addToCollection(*call.phone, type, call.param("kemu"), qid);
  } else {
    context.state.removeFromCollection(*call.phone, type, call.param("kemu"), qid);
  }
  return jsonReply({{"status", 200}});
}

fake::FakeReply addToCollection(const SampleContext& context, SampleCall& call) {
  return changeCollection(context, call, true);
}

fake::FakeReply removeFromCollection(const SampleContext& context, SampleCall& call) {
  return changeCollection(context, call, false);
}

// "/exer/collection/sync": the entries added after "last_id", each [qid, type, kemu, time in ms].
fake::FakeReply syncCollection(const SampleContext& context, SampleCall& call) {
  const std::string type = call.param("collection_type");
  if (!isCollectionType(type)) return refusal(400, "参数不完整");
  std::int64_t lastId = integerParam(call, "last_id", 0);
  json added = json::array();
  for (auto& entry :
       context.state.collectionAfter(*call.phone, type, call.param("kemu"), lastId)) {
    added.push_back({entry.qid, type, entry.kemu, entry.timeMs});
    lastId = std::max(lastId, entry.id);
  }
  return jsonReply({{"status", 200}, {"add_collections", added}, {"last_id", lastId}});
}

// The item as handed out: the pictures it names below "/pictures/" as whole addresses on the
// picture host, so a page that has no host to read a path against still shows them.
json itemAsSent(json item, const SampleHosts& hosts) {
  const std::string local = "src=\"/pictures/";
  const std::string hosted = "src=\"" + hosts.picture("/pictures/");
  auto host = [&](json& html) {
    if (!html.is_string()) return;
    std::string text = html.get<std::string>();
    for (auto at = text.find(local); at != std::string::npos; at = text.find(local, at + hosted.size())) {
      text.replace(at, local.size(), hosted);
    }
    html = text;
  };
  for (const char* key : {"content", "answer", "analysis"}) {
    if (item.contains(key)) host(item[key]);
  }
  if (item.contains("options") && item["options"].is_array()) {
    for (json& option : item["options"]) host(option);
  }
  if (item.contains("imgs") && item["imgs"].is_array()) {
    for (json& picture : item["imgs"]) {
      if (picture.is_string()) picture = hosts.picture(picture.get<std::string>());
    }
  }
  return item;
}

// "/tiku/questions": the items of "json_tids"; unknown ids are left out.
fake::FakeReply questions(const SampleContext& context, SampleCall& call) {
  auto ids = idsOf(call, "json_tids");
  if (!ids) return refusal(400, "json_tids 不是数组");
  json found = json::array();
  for (auto& id : *ids) {
    if (const json* item = context.content.item(id)) found.push_back(itemAsSent(*item, context.hosts));
  }
  return jsonReply({{"status", 200}, {"questions", found}});
}

// "/tiku/relevances": the knowledge points of "json_rids", keyed by id and nothing else.
fake::FakeReply relevances(const SampleContext& context, SampleCall& call) {
  auto ids = idsOf(call, "json_rids");
  if (!ids) return refusal(400, "json_rids 不是数组");
  json found = json::object();
  for (auto& id : *ids) {
    if (auto know = context.content.knows.find(id); know != context.content.knows.end()) {
      found[id] = *know;
    }
  }
  return jsonReply(found);
}

// A list of item ids without repeats, up to a limit.
struct ItemList {
  explicit ItemList(std::size_t limit) : limit(limit) {}

  std::size_t limit;
  json ids = json::array();
  std::set<std::string> listed;

  // Appends the subject's items on any of the topics, or all its items without topics.
  void add(const SampleContent& content, const std::string& kemu, const std::optional<std::set<std::string>>& topics) {
    for (const json& entry : content.items) {
      if (ids.size() >= limit) return;
      if (textAt(entry, "kemu") != kemu || !entry.contains("item")) continue;
      const std::string id = textAt(objectAt(entry, "item"), "id");
      if (id.empty() || listed.count(id)) continue;
      bool onTopic = !topics;
      if (topics) {
        for (const json& topic : arrayAt(entry, "topics")) {
          if (topic.is_string() && topics->count(topic.get<std::string>())) onTopic = true;
        }
      }
      if (!onTopic) continue;
      listed.insert(id);
      ids.push_back(id);
    }
  }
};

// "/exer/gaopin": ids of the subject's items on the topic or on a part of it (a chapter's
// sections, a group's), then of those on what it is part of (a section's chapter or group); all
// the subject's items when there are none of either.
fake::FakeReply highFrequency(const SampleContext& context, SampleCall& call) {
  const std::string kemu = call.param("kemu");
  const std::string topic = call.param("topic");
  const SampleTopics& topics = context.content.topics;
  ItemList list(static_cast<std::size_t>(std::max<std::int64_t>(integerParam(call, "limit", 20), 0)));
  if (!topic.empty()) {
    list.add(context.content, kemu, topics.within(kemu, topic));
    std::set<std::string> chapters;
    for (const std::string& whole : topics.above(kemu, topic)) chapters.merge(topics.within(kemu, whole));
    list.add(context.content, kemu, chapters);
  }
  if (list.ids.empty()) list.add(context.content, kemu, std::nullopt);
  return jsonReply({{"status", 200}, {"results", {{"questions", list.ids}}}});
}

// "/exer/daily": the stage's daily questions, the first for today and each next for a day later.
fake::FakeReply daily(const SampleContext& context, SampleCall& call) {
  const std::string stage = stageOf(call.param("stage").empty() ? call.param("kemu")
                                                                  : call.param("stage"));
  json results = json::object();
  int day = 0;
  for (auto& entry : arrayAt(context.content.daily, stage)) results[localDate(day++)] = entry;
  return jsonReply({{"status", 200}, {"results", results}});
}

// "/stream/top": the banners of the stage that "sender" ("a_<stage>zhai") names.
fake::FakeReply banners(const SampleContext& context, SampleCall& call) {
  const std::string sender = call.param("sender");
  json messages = json::array();
  for (auto banner : arrayAt(context.content.banners, stageOf(sender.substr(std::min<std::size_t>(2, sender.size()))))) {
    if (!banner.is_object()) continue;
    json& detail = objectSlot(banner, "detail");
    detail["pic_url"] = context.hosts.picture(textAt(detail, "pic_url"));
    detail["link"] = context.hosts.page(textAt(detail, "link"));
    messages.push_back(banner);
  }
  return jsonReply({{"status", 200}, {"messages", messages}});
}

// "/users/talk": the short texts and articles, at most "count" of each.
fake::FakeReply talks(const SampleContext& context, SampleCall& call) {
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(integerParam(call, "count", 100), 0));
  json reply = {{"status", 200}, {"talks", json::array()}, {"articles", json::array()}};
  for (const char* key : {"talks", "articles"}) {
    json listed = json::array();
    for (auto entry : arrayAt(context.content.talks, key)) {
      if (listed.size() == count) break;
      if (!entry.is_object()) continue;
      if (entry.contains("link")) entry["link"] = context.hosts.page(textAt(entry, "link"));
      listed.push_back(entry);
    }
    reply[key] = listed;
  }
  return jsonReply(reply);
}

// "/exer/report/detail": the statistics of the stage's subjects ("kemu" is the stage text).
fake::FakeReply statistics(const SampleContext& context, SampleCall& call) {
  const std::string stage = stageOf(call.param("kemu"));
  json reply = {{"status", 200}};
  const json student = context.state.student(*call.phone);
  for (auto& [kemu, stats] : objectAt(student, "stats").items()) {
    if (stageOf(kemu) != stage) continue;
    const std::int64_t total = integerAt(stats, "total_num");
    const std::int64_t right = integerAt(stats, "right_num");
    const std::string rank = textAt(stats, "percentage_rank");
    reply[kemu] = {{"total_num", total},
                   {"total_ratio", total > 0 ? static_cast<double>(right) / static_cast<double>(total) : 0.0},
                   {"percentage_rank", rank.empty() ? "0.00" : rank}};
  }
  return jsonReply(reply);
}

}  // namespace

void addPracticeRoutes(SampleRoutes& routes, const SampleContext& context) {
  auto with = [&context](ContextRoute route) { return withContext(context, route); };
  routes.api("/exer/report_question", with(reportQuestion), true);
  routes.api("/exer/collection/add", with(addToCollection), true);
  routes.api("/exer/collection/del", with(removeFromCollection), true);
  routes.api("/exer/collection/sync", with(syncCollection), true);
  routes.api("/tiku/questions", with(questions), false);
  routes.api("/tiku/relevances", with(relevances), false);
  routes.api("/exer/gaopin", with(highFrequency), false);
  routes.api("/exer/daily", with(daily), false);
  routes.api("/stream/top", with(banners), false);
  routes.api("/users/talk", with(talks), false);
  routes.api("/exer/report/detail", with(statistics), true);
}

}  // namespace zelvo::sample
