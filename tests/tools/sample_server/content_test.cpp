/*
 * Checks the sample content first as data and then as the server hands it out. The data test holds
 * each entry against the rules for its kind of question and gathers every fault in words. The
 * topic tests take names from the app's own textbook and comprehensive trees, ask the server for
 * practice items on each, and trace the returned ids back to their topics in the content. That
 * content is loaded once and shared by all tests, while the course tree is set up by the fixture
 * before a test asks for a root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

// The sample content as the server reads it, topics of the app's resources included.
const sample::SampleContent& sampleContent() {
  // Loaded on the first call and kept until the process ends. A failed load is reported in
  // whichever test calls first; later calls get the same empty content without a second report.
  static const sample::SampleContent content = [] {
    std::string error;
    auto loaded = sample::SampleContent::load(sample::SampleContent::defaultFolder(), error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded ? std::move(*loaded) : sample::SampleContent{};
  }();
  return content;
}

// A node without content or without a name gives an empty text, which the study tab test below
// uses to tell an unnamed parent.
std::string nameOf(const TreeItem& node) { return node.content() ? node.content()->name().value_or("") : ""; }

// The node's name and the names of every node below it.
std::set<std::string> namesWithin(const TreeItem& node) {
  // A leaf may have no child list at all, so its own name is the whole result. A name that occurs
  // twice in the tree is kept once.
  std::set<std::string> names = {nameOf(node)};
  if (!node.children()) return names;
  for (const auto& child : *node.children()) names.merge(namesWithin(*child));
  return names;
}

// Empty text counts as missing. It takes a single json value so that std::all_of can use it on a
// list of options.
bool isText(const json& value) { return value.is_string() && !value.get<std::string>().empty(); }

// What is wrong with an entry of the content, in words; nothing for a well-formed one.
std::vector<std::string> faultsOf(const json& entry, const sample::SampleContent& content,
                                  const std::set<std::string>& ids) {
  std::vector<std::string> faults;
  // Faults are collected, not thrown. Reads below fall back to null and loops to an empty array,
  // so a field that is missing or of the wrong type is reported and the remaining fields are still
  // checked.
  auto fault = [&](const std::string& text) { faults.push_back(text); };
  const std::string kemu = entry.value("kemu", json()).is_string() ? entry["kemu"].get<std::string>() : "";
  if (ZelvoKemu::getIntKemu(kemu) <= 0) fault("no subject");
  const json topics = entry.value("topics", json());
  if (!topics.is_array() || topics.empty()) fault("no topics");
  for (const json& topic : topics.is_array() ? topics : json::array()) {
    // A topic has to be in the tree of the entry's own subject; the same name under another
    // subject does not count.
    if (!topic.is_string() || !content.topics.contains(kemu, topic.get<std::string>())) {
      fault("topic " + topic.dump() + " is in no tree of " + kemu);
    }
  }

  const json item = entry.value("item", json::object());
  for (const char* key : {"content", "analysis"}) {
    if (!isText(item.value(key, json()))) fault(std::string("no ") + key);
  }
  const json knows = item.value("knows", json());
  if (!knows.is_array() || knows.empty()) fault("no knowledge point");
  for (const json& know : knows.is_array() ? knows : json::array()) {
    // end() stands both for an id that is not text and for one that is not found. The test below
    // asks for it first, so the iterator is never read in either case.
    auto found = know.is_string() ? content.knows.find(know.get<std::string>()) : content.knows.end();
    if (found == content.knows.end() || !isText(found->value("name", json())) ||
        !isText(found->value("content", json()))) {
      fault("knowledge point " + know.dump() + " is missing or incomplete");
    }
  }
  const json brothers = item.value("brother_ids", json());
  if (!brothers.is_array()) fault("no brother_ids");
  for (const json& brother : brothers.is_array() ? brothers : json::array()) {
    // The ids are those of the whole content, so an entry may name one that comes later in the
    // list. Its own id is refused.
    if (!brother.is_string() || !ids.count(brother.get<std::string>()) || brother == item.value("id", json())) {
      fault("similar item " + brother.dump() + " is not another item");
    }
  }

  // Every picture the stem shows is listed in "imgs", and every listed one exists.
  const std::string stem = item.value("content", json()).is_string() ? item["content"].get<std::string>() : "";
  // Both sides are sets, so the order of pictures and a picture shown twice make no difference.
  // The pattern keeps the part between the quotes, so src="/pictures/a.png" gives /pictures/a.png.
  std::set<std::string> shown;
  const std::regex source("src=\"(/pictures/[^\"]+)\"");
  for (std::sregex_iterator at(stem.begin(), stem.end(), source), end; at != end; ++at) shown.insert((*at)[1]);
  std::set<std::string> listed;
  const json pictures = item.value("imgs", json());
  if (!pictures.is_array()) fault("no imgs");
  for (const json& picture : pictures.is_array() ? pictures : json::array()) {
    if (picture.is_string()) listed.insert(picture.get<std::string>());
  }
  if (shown != listed) fault("the pictures shown are not the pictures listed");
  for (const std::string& picture : listed) {
    // The leading slash is cut off because joining a folder with an absolute path drops the
    // folder: /pictures/a.png would be looked for at the root of the disk.
    if (!std::filesystem::is_regular_file(content.folder / picture.substr(1))) fault(picture + " is missing");
  }

  const json options = item.value("options", json());
  const json answer = item.value("answer", json());
  const bool hasChoices = options.is_array() && options.size() >= 2 && options.size() <= 4 &&
                          std::all_of(options.begin(), options.end(), isText);
  auto isChoice = [&](const json& number) {
    // Answers count from 1: with three options 1, 2 and 3 pass, 0 and 4 do not. The lower bound is
    // tested first, so a negative number never reaches the unsigned comparison, where it would
    // turn into a huge one.
    return number.is_number_integer() && number.get<int>() >= 1 && number.get<std::size_t>() <= options.size();
  };
  // A type that is missing or not a whole number becomes 0 and ends in the default branch.
  switch (item.value("type", json()).is_number_integer() ? item["type"].get<int>() : 0) {
    case 1:
      if (!hasChoices) fault("a choice needs 2 to 4 options");
      if (!isChoice(answer)) fault("the answer is not one of the options");
      break;
    case 4:
      if (!hasChoices) fault("a multiple choice needs 2 to 4 options");
      // The set drops repeats, so a shorter set means that an option was named twice: [1, 3, 1]
      // leaves two of three and is refused.
      if (!answer.is_array() || answer.empty() || !std::all_of(answer.begin(), answer.end(), isChoice) ||
          std::set<json>(answer.begin(), answer.end()).size() != answer.size()) {
        fault("the answer is not a set of the options");
      }
      break;
    case 2:
      // A fill-in needs its blank in the stem and then falls through, since it shares the rules of
      // type 3: no options, and an answer in words.
      if (stem.find("＿＿＿＿") == std::string::npos) fault("a fill-in has no blank");
      [[fallthrough]];
    case 3:
      if (!options.is_null()) fault("only choices have options");
      if (!isText(answer)) fault("no reference answer");
      break;
    default:
      fault("no type");
  }
  return faults;
}

TEST(SampleContentTest, EveryItemIsWellFormedWithItsAnswerAnalysisAndKnowledgePoints) {
  const auto& content = sampleContent();
  ASSERT_TRUE(content.items.is_array());
  // The ids are gathered in a pass of their own, because the check of similar items needs all of
  // them before it looks at the first entry.
  std::set<std::string> ids;
  for (const json& entry : content.items) {
    const json id = entry.value("item", json::object()).value("id", json());
    // Stops the test, as the second pass reads the id of each entry with no fallback.
    ASSERT_TRUE(isText(id)) << entry.dump();
    EXPECT_TRUE(ids.insert(id.get<std::string>()).second) << id << " is not unique";
  }
  // The question types met in each subject. A subject with no items gives an empty set when it is
  // asked for, so the comparison below fails instead of passing unnoticed.
  std::map<std::string, std::set<int>> kinds;
  for (const json& entry : content.items) {
    for (const std::string& fault : faultsOf(entry, content, ids)) ADD_FAILURE() << entry["item"]["id"] << ": " << fault;
    if (entry["kemu"].is_string() && entry["item"]["type"].is_number_integer()) {
      kinds[entry["kemu"].get<std::string>()].insert(entry["item"]["type"].get<int>());
    }
  }
  // The sample student's subjects have items of every kind.
  for (const char* kemu : {"gaozhongshuxue", "gaozhongwuli"}) EXPECT_EQ(kinds[kemu], (std::set<int>{1, 2, 3, 4})) << kemu;
  // The items of the account's Q&A and daily questions are kept.
  for (const char* id : {"gz-sx-1001", "gz-sx-1002", "gz-sx-1003", "gz-sx-1004", "gz-wl-2001", "gz-wl-2002",
                         "gz-wl-2003", "gz-wl-2004", "cz-sx-0001"}) {
    EXPECT_TRUE(ids.count(id)) << id;
  }
}

class SampleTopicsTest : public testkit::SampleServerTest {
 protected:
  // The textbook list as a launch loads it.
  SampleTopicsTest() {
    // GoogleTest builds a new fixture for each test, so this runs before every test body.
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
  }

  json highFrequency(const std::string& kemu, const json& topic) {
    // A null topic is left out of the request altogether, which is how the tests get the list for
    // a whole subject. The result is the array of item ids in the server's order.
    json params = {{"kemu", kemu}, {"flag", "287"}, {"t", 1}};
    if (!topic.is_null()) params["topic"] = topic;
    return get("/exer/gaopin", params).reply["results"]["questions"];
  }

  // Whether the item is on one of the topics.
  static bool isOn(const std::string& qid, const std::set<std::string>& topics) {
    // An id that is not in the content gives false, so an item the server made up fails the check
    // as well.
    for (const json& entry : sampleContent().items) {
      if (entry["item"]["id"] != qid) continue;
      for (const json& topic : entry["topics"]) {
        if (topics.count(topic.get<std::string>())) return true;
      }
    }
    return false;
  }
};

// What the study tab sends for a node: in the textbook mode every row's name (a chapter's pencil,
// a section's), in the comprehensive mode the groups' and their sections' names.
TEST_F(SampleTopicsTest, EveryTopicOfTheSampleStudentsStudyTabPractisesItsOwnItemsOrItsChapters) {
  const json& targets = student()["targets"];
  // Stage and subject category are state shared by the whole app. They are set from the student's
  // targets before the comprehensive trees are generated further down.
  Stage::defaultStage().setCurrentZelvoStage(StageSenior);
  ZelvoUserDefaults::setSubjectCategory(targets["target_subject"].get<std::int32_t>());

  struct Topic {
    std::string kemu;
    std::shared_ptr<TreeItem> node;
  };
  std::vector<Topic> topics;
  // The trees stay whole while their nodes are asked for their parents.
  std::vector<std::shared_ptr<TreeItem>> trees;
  // A std::function, because the lambda has to call itself by name. It adds everything below the
  // node but not the node itself.
  std::function<void(const std::string&, const std::shared_ptr<TreeItem>&)> addBelow =
      [&](const std::string& kemu, const std::shared_ptr<TreeItem>& node) {
        if (!node->children()) return;
        for (const auto& child : *node->children()) {
          topics.push_back({kemu, child});
          addBelow(kemu, child);
        }
      };
  for (const auto& [kemu, material] : targets["jiaocai"].items()) {
    const auto root = CourseProxy::getInstance().getRootIdForCourse(kemu, material.get<std::string>());
    ASSERT_TRUE(root) << kemu;
    const auto textbook = CourseProxy::getInstance().getTreeByRootId(*root);
    ASSERT_TRUE(textbook->children() && !textbook->children()->empty()) << *root;
    // The first level of the textbook is only passed through: its children are the first rows to
    // become topics. In the comprehensive tree just the root is left out, so the groups are topics
    // too.
    for (const auto& stripChapter : *textbook->children()) addBelow(kemu, stripChapter);
    const auto groups = Stage::defaultStage().generateTreeForCourse(ZelvoKemu::getIntKemu(kemu));
    ASSERT_TRUE(groups && groups->children() && !groups->children()->empty()) << kemu;
    addBelow(kemu, groups);
    trees.insert(trees.end(), {textbook, groups});
  }

  for (const Topic& topic : topics) {
    const std::string name = nameOf(*topic.node);
    const json ids = highFrequency(topic.kemu, name);
    // Three is also the number of places that a chapter or group must fill with its own items, so
    // a shorter list could not show that.
    ASSERT_GE(ids.size(), 3u) << topic.kemu << " " << name;
    const std::set<std::string> own = namesWithin(*topic.node);
    std::set<std::string> chapters = own;
    // The parent brings in its own name and those of all the sections beside this one. An unnamed
    // parent adds nothing, which leaves the node with its own names only.
    if (auto parent = topic.node->parent(); parent && !nameOf(*parent).empty()) chapters.merge(namesWithin(*parent));
    // A section without children is held to the wider set from the first place on, since one
    // without items gets its chapter's. For a group with five ids, the first three must be its own
    // and the other two may be its parent's.
    const bool group = topic.node->children() && !topic.node->children()->empty();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // A chapter or group practises at least three of its own first.
      EXPECT_TRUE(isOn(ids[i].get<std::string>(), group && i < 3 ? own : chapters))
          << topic.kemu << " " << name << ": " << ids[i];
    }
  }
}

TEST_F(SampleTopicsTest, ASectionDrawsOnItsChapterAndOnlyATopicWithoutEitherOnTheSubject) {
  const json falling = highFrequency("gaozhongwuli", "5 自由落体运动");
  ASSERT_GE(falling.size(), 3u);
  EXPECT_EQ(falling[0], "gz-wl-2002");
  EXPECT_EQ(falling[1], "gz-wl-2004");

  // Galileo's section has no items: it practises its chapter's, which the chapter's own list
  // begins with.
  const json galileo = highFrequency("gaozhongwuli", "6 伽利略对自由落体运动的研究");
  const json chapter = highFrequency("gaozhongwuli", "第二章 匀变速直线运动的研究");
  ASSERT_GE(galileo.size(), 3u);
  // std::equal reads as many ids from the chapter as the section has, so the chapter's list must
  // not be the shorter one.
  ASSERT_GE(chapter.size(), galileo.size());
  EXPECT_TRUE(std::equal(galileo.begin(), galileo.end(), chapter.begin()));
  // Even the last id belongs to one of the chapter's other sections, so the list was not filled up
  // from the rest of the subject.
  EXPECT_TRUE(isOn(galileo.back().get<std::string>(), {"5 自由落体运动", "1 实验：探究小车速度随时间变化的规律",
                                    "2 匀变速直线运动的速度与时间的关系", "3 匀变速直线运动的位移与时间的关系",
                                    "4 匀变速直线运动的速度与位移的关系"}));
  // A comprehensive section without items practises its group's.
  EXPECT_EQ(highFrequency("gaozhongshuxue", "几何证明选讲"), json::array({"gz-sx-1085", "gz-sx-1086", "gz-sx-1087"}));

  // No such topic, no topic, and a topic that is not text: the subject's first twenty.
  const json subject = highFrequency("gaozhongwuli", json());
  // This list, asked for without a topic or a limit, is the measure for the fallbacks below. They
  // are compared with it whole, order included.
  EXPECT_EQ(subject.size(), 20u);
  EXPECT_EQ(subject[0], "gz-wl-2005");
  EXPECT_EQ(highFrequency("gaozhongwuli", "第九章 没有的章"), subject);
  // A limit that is not a number leaves the usual twenty, or the two lists would differ in length.
  EXPECT_EQ(post("/exer/gaopin", {{"kemu", "gaozhongwuli"}, {"topic", 5}, {"limit", "many"}}, true)
                .reply["results"]["questions"],
            subject);
  EXPECT_EQ(get("/exer/gaopin", {{"kemu", "gaozhongwuli"}, {"topic", "2 弹力"}, {"limit", 2}})
                .reply["results"]["questions"]
                .size(),
            2u);
  // A subject without items gives an empty list and borrows none from another.
  EXPECT_TRUE(highFrequency("gaozhongdili", "没有题的学科").empty());
}

// The first-run chooser's other subjects: a newcomer on the first textbook practises a chapter.
TEST_F(SampleTopicsTest, EveryOtherSubjectOfTheChooserHasAChaptersWorthOfItems) {
  for (const char* kemu : {"gaozhonghuaxue", "gaozhongshengwu", "gaozhongyuwen", "gaozhongyingyu", "chuzhongshuxue"}) {
    const auto root = CourseProxy::getInstance().getRootIdForCourse(kemu, std::nullopt);
    ASSERT_TRUE(root) << kemu;
    // The best count over all chapters. With 4, 12 and 7 own items in three chapters it ends at
    // 12, which is enough; one full chapter will do.
    std::size_t most = 0;
    const auto textbook = CourseProxy::getInstance().getTreeByRootId(*root);
    for (const auto& book : *textbook->children()) {
      for (const auto& chapter : *book->children()) {
        const json ids = highFrequency(kemu, nameOf(*chapter));
        const auto own = namesWithin(*chapter);
        // Only ids on the chapter's own topics are counted. The server fills a short list from
        // wider topics, so the length of the list alone would prove nothing.
        most = std::max<std::size_t>(most, std::count_if(ids.begin(), ids.end(), [&](const json& id) {
                                       return isOn(id.get<std::string>(), own);
                                     }));
      }
    }
    EXPECT_GE(most, 10u) << kemu;
  }
}

TEST_F(SampleTopicsTest, AnItemsPicturesComeFromThePictureHost) {
  // The ids travel as JSON text inside one parameter, not as a JSON array.
  const json items = get("/tiku/questions", {{"json_tids", R"(["gz-wl-2003"])"}}).reply["questions"];
  ASSERT_EQ(items.size(), 1u);
  const std::string picture = items[0]["imgs"][0];
  // rfind from position 0 can match only at the very start, so this asks for a prefix. The port is
  // left open.
  EXPECT_EQ(picture.rfind("http://127.0.0.1:", 0), 0u) << picture;
  // The stem must carry the very address that "imgs" lists, although the content itself holds only
  // the path below /pictures/.
  EXPECT_NE(items[0]["content"].get<std::string>().find("src=\"" + picture + "\""), std::string::npos);
  const auto fetched = fetch(picture);
  EXPECT_EQ(fetched.statusCode, 200);
  // A PNG file begins with one byte that is not text, followed by these three letters.
  EXPECT_EQ(fetched.body.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace zelvo
