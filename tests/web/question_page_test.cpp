/*
 * Runs the question page against scripted screen replies and checks both sides of the exchange:
 * the commands it sends and what it draws. A page load asks for theme, config, the next id and
 * that item's detail, then reports itself complete; answering leads to a recorded answer, a talk
 * text and a finish. Replies are set before the load that needs them, since the page asks for them
 * as it loads. Messages pile up within a test, so repeated rounds either clear them or wait for a
 * higher count.
 */
#include <gtest/gtest.h>

#include "tests/web/question_page_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class QuestionPage : public testkit::QuestionPageTest {
 protected:
  QuestionPage() {
    screen["getTalk"] = [](const json&) { return json("坚持就是胜利"); };
    screen["isNightMode"] = [](const json&) { return json("0"); };
  }

  // The page's recorded answer with the elapsed time checked and taken out.
  json savedAnswer(std::size_t count = 1) {
    auto params = waitForCommand("saveItemHistory", count);
    EXPECT_EQ(params.size(), 7u) << params;
    // A message that never came gives null, whose size is 0, so this stops before position 4 is
    // read. The seven values are item id, item type, answer, correctness, elapsed time, eid and
    // subject.
    if (params.size() != 7) return params;
    EXPECT_TRUE(params[4].is_number_integer() && params[4] >= 0) << params;
    params[4] = "elapsed";
    return params;
  }
};

TEST_F(QuestionPage, ChoiceItemAnsweredWrongIsRecordedMarkedAndFinished) {
  auto item = fixture("math_choice");
  serve(practiceConfig("gaozhongshuxue"), item, "task-7");
  ASSERT_TRUE(open());
  ASSERT_EQ(functions(), (std::vector<std::string>{"isNightMode", "getPageConfig",
                                                   "getNextQuestionId", "getQuestionDetail",
                                                   "onPageLoadComplete"}));
  // The list asserted above fixes the positions: 3 is the detail request and 4 the completion
  // report, and both carry the item's id as the one element of an array.
  EXPECT_EQ(messages[3]["params"], json{"gz-sx-1001"});
  EXPECT_EQ(messages[4]["params"], json{"gz-sx-1001"});
  EXPECT_NE(js("document.querySelector('.q-content').textContent").find("已知集合"),
            std::string::npos);
  EXPECT_EQ(js("Array.from(document.querySelectorAll('.q-option')).map(o => o.textContent)"
               ".join('|')"),
            "A{1}|B{2}|C{1, 2}|D{1, 2, 3}");
  EXPECT_EQ(js("document.querySelectorAll('.q-submit, .q-reveal, .q-similar').length"), "0");

  click(".q-option", 1);
  // A single choice is recorded as its position from 1: index 1 is option B, saved as 2, and the
  // right one, C, would be 3.
  EXPECT_EQ(savedAnswer(), (json{"gz-sx-1001", 1, 2, false, "elapsed", "task-7", "gaozhongshuxue"}));
  waitForCommand("getTalk");
  EXPECT_EQ(waitForCommand("onEvent"), (json{"exercise", "answer", "choice"}));
  EXPECT_EQ(waitForCommand("finishQuestion"), json::array());
  EXPECT_EQ(js("Array.from(document.querySelectorAll('.q-option')).map(o => o.className)"
               ".join('|')"),
            "q-option q-other|q-option q-chosen q-other|q-option q-right|q-option q-other");
  EXPECT_EQ(js("document.querySelector('.q-result').textContent"), "回答错误");
  EXPECT_NE(js("document.querySelector('.q-analysis').textContent").find("故选 C"),
            std::string::npos);
  // The message is logged before its reply goes out, so seeing getTalk does not yet mean the text
  // is on the page.
  ASSERT_TRUE(waitFor(
      [&] { return js("document.querySelector('.q-talk').textContent") == "坚持就是胜利"; }));

  // A second tap changes nothing; the similar items open from their link.
  click(".q-option", 2);
  click(".q-similar");
  EXPECT_EQ(waitForCommand("showSimilarQuestions"), json::array());
  EXPECT_EQ(countOf("saveItemHistory"), 1u);
  EXPECT_EQ(countOf("finishQuestion"), 1u);
}

TEST_F(QuestionPage, MultipleChoiceIsRecordedAsTheSumOfTheChosenBitsWithANumericCorrect) {
  struct Case {
    std::vector<int> taps;  // option indexes, in order; a second tap takes a choice back
    // Option i adds 2 to the power i. Taps 1 and 2 give 2 + 4 = 6, the right set; 0, 1, 3, 0 give
    // 2 + 8 = 10, as the second 0 takes its 1 back; 1, 2, 3 give 14, which holds the right pair
    // but one option too many.
    int answer;
    // An integer and not a boolean as for a single choice: the JSON comparison treats 1 and true
    // as different.
    int correct;
  } cases[] = {
      {{1, 2}, 6, 1},
      {{0, 1, 3, 0}, 10, 0},
      {{1, 2, 3}, 14, 0},
  };
  serve(practiceConfig("gaozhongwuli"), fixture("physics_multiple"));
  ASSERT_TRUE(open());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (i > 0) {
      // The same item is served again, so each round starts fresh and its messages are the next in
      // number: round 1 waits for the second completion.
      js("actionListener.nextClick()");
      waitForCommand("onPageLoadComplete", i + 1);
    }
    EXPECT_EQ(js("document.querySelector('.q-submit').disabled"), "true");
    for (int tap : cases[i].taps) click(".q-option", tap);
    click(".q-submit");
    EXPECT_EQ(savedAnswer(i + 1), (json{"gz-wl-2004", 4, cases[i].answer, cases[i].correct,
                                        "elapsed", "", "gaozhongwuli"}))
        << i;
    EXPECT_EQ(waitForCommand("onEvent", i + 1), (json{"exercise", "answer", "multiple"}));
    // Both right options are marked even when one was missed, as in round 1, where options 1 and 3
    // were chosen.
    EXPECT_EQ(js("document.querySelectorAll('.q-option.q-right').length"), "2");
  }
  EXPECT_EQ(countOf("getNextQuestionId"), std::size(cases));
  EXPECT_EQ(countOf("showSimilarQuestions"), 0u);
  EXPECT_EQ(js("document.querySelectorAll('.q-similar').length"), "0");
}

TEST_F(QuestionPage, FillInAndWorkedItemsAreRecordedThenSelfAssessedThenReported) {
  struct Case {
    const char* fixture;
    const char* kemu;
    int type;
    int assessment;
    const char* event;
  } cases[] = {
      {"math_fillin", "gaozhongshuxue", 2, 3, "fillin"},
      {"physics_worked", "gaozhongwuli", 3, 2, "answer"},
  };
  for (const auto& c : cases) {
    messages.clear();
    auto item = fixture(c.fixture);
    const std::string qid = item["id"];
    serve(practiceConfig(c.kemu), item);
    ASSERT_TRUE(open());
    EXPECT_EQ(js("document.querySelectorAll('.q-option, .q-assess').length"), "0") << c.fixture;

    click(".q-reveal");
    // The answer is saved on reveal, before the learner has judged it, so it carries a fixed 1 and
    // false; the judgement follows in a message of its own.
    EXPECT_EQ(savedAnswer(), (json{qid, c.type, 1, false, "elapsed", "", c.kemu}));
    // The answer may hold markup, so the expected text comes from parsing it in the browser too,
    // which drops tags and decodes entities as the page does.
    EXPECT_EQ(js("document.querySelector('.q-reference').textContent"),
              js("new DOMParser().parseFromString(" + json(item["answer"]).dump() +
                 ", 'text/html').body.textContent"));
    EXPECT_EQ(countOf("finishQuestion"), 0u);

    click(".q-assess-" + std::to_string(c.assessment));
    EXPECT_EQ(waitForCommand("updateItemResponse"), (json{qid, c.assessment}));
    EXPECT_EQ(waitForCommand("reportItemResponse"), (json{qid, c.kemu}));
    EXPECT_EQ(waitForCommand("onEvent"), (json{"exercise", "answer", c.event}));
    auto names = functions();
    // Gives the first place of a command in the snapshot `names`, so the three comparisons check
    // that saving comes before assessing, then reporting, then finishing.
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name); };
    EXPECT_LT(at("saveItemHistory"), at("updateItemResponse"));
    EXPECT_LT(at("updateItemResponse"), at("reportItemResponse"));
    EXPECT_LT(at("reportItemResponse"), at("finishQuestion"));

    // One assessment per item.
    click(".q-assess-4");
    click(".q-reveal");
    waitForCommand("getTalk");
    EXPECT_EQ(countOf("updateItemResponse"), 1u);
    EXPECT_EQ(countOf("saveItemHistory"), 1u);
  }
}

TEST_F(QuestionPage, RelativePicturesOfAnItemAreReadAgainstTheGlobalHost) {
  serve(practiceConfig("gaozhongwuli"), fixture("physics_worked"));
  ASSERT_TRUE(open());
  // The attribute is read, not the `src` property, which the browser would resolve by itself and
  // so hide whether the page had rewritten the path.
  EXPECT_EQ(js("document.querySelector('.q-content img').getAttribute('src')"),
            server.url("/static/tiku/wuli/gz-wl-3007.png"));
  EXPECT_EQ(js("document.querySelector('.q-content img').alt"), "物块受力示意图");
}

TEST_F(QuestionPage, APracticeListFilledALittleLaterShowsItsItemWithoutTheEmptyState) {
  auto item = fixture("math_choice");
  serve(practiceConfig("gaozhongshuxue"), item);
  // The first ask starts the list's refill, which the screen stores a moment later.
  bool filled = false;
  screen["getNextQuestionId"] = [&](const json&) {
    if (countOf("getNextQuestionId") == 1) loop().dispatchAfter(0.15, [&] { filled = true; });
    // A reply without qid means no item yet; on practice the page asks again rather than reporting
    // at once.
    return (filled ? json{{"qid", item["id"]}, {"eid", ""}} : json{{"eid", ""}}).dump();
  };
  // Loaded without open, which would run on past the loading text checked below.
  view->loadHtmlFromLocal("test_light.html", server.baseURL());
  waitForCommand("getNextQuestionId");
  EXPECT_EQ(js("document.getElementById('question').textContent"), "加载中…");
  loop().advance(0.15);

  EXPECT_EQ(waitForCommand("onPageLoadComplete"), json{"gz-sx-1001"});
  EXPECT_GE(countOf("getNextQuestionId"), 2u);
  EXPECT_EQ(countOf("onPageLoadComplete"), 1u);
  EXPECT_EQ(js("document.querySelectorAll('.q-option').length"), "4");
}

TEST_F(QuestionPage, AReplyWithoutQidShowsTheEmptyStateAfterAFewAsksOnPracticeOnly) {
  struct Case {
    const char* name;
    json config;
    // Asks in one load before giving up: a practice page, type 1, tries 5 times, while the type 3
    // review takes the first empty reply as final.
    std::size_t asks;
  } cases[] = {
      {"practice", practiceConfig("gaozhongshuxue"), 5},
      {"notebook review", {{"type", 3}, {"subtype", 3}, {"kemu", "gaozhongshuxue"}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    screen["getPageConfig"] = [config = c.config](const json&) { return config.dump(); };
    screen["getNextQuestionId"] = [](const json&) { return json{{"eid", ""}}.dump(); };
    // open succeeds here as well, because the page reports completion for the empty state too,
    // with null in place of the id.
    ASSERT_TRUE(open());
    EXPECT_EQ(waitForCommand("onPageLoadComplete"), json{nullptr});
    EXPECT_EQ(countOf("getNextQuestionId"), c.asks);
    EXPECT_EQ(countOf("getQuestionDetail"), 0u);
    EXPECT_EQ(js("document.getElementById('question').textContent"), "暂无题目");
  }
}

TEST_F(QuestionPage, AnItemThatNeverReachesTheCacheEndsInTheEmptyState) {
  serve(practiceConfig("gaozhongshuxue"), fixture("math_choice"));
  // Null is sent as a reply, meaning not cached, unlike an empty optional, which would send the
  // page nothing.
  screen["getQuestionDetail"] = [](const json&) { return json(); };
  ASSERT_TRUE(open());
  EXPECT_EQ(waitForCommand("onPageLoadComplete"), json{nullptr});
  EXPECT_EQ(countOf("getQuestionDetail"), 20u);
  EXPECT_EQ(countOf("getNextQuestionId"), 1u);
  EXPECT_EQ(js("document.getElementById('question').textContent"), "暂无题目");
}

TEST_F(QuestionPage, AnItemNotYetCachedIsAskedForAgainUntilItArrives) {
  auto item = fixture("math_choice");
  serve(practiceConfig("gaozhongshuxue"), item);
  // Nothing cached, then a text that is no item, then the item.
  std::vector<json> replies = {nullptr, "[\"gz-sx-1001\"]", item.dump()};
  screen["getQuestionDetail"] = [&](const json& params) {
    EXPECT_EQ(params, json{"gz-sx-1001"});
    // Ask n takes reply n: the count already includes the current ask, so the first reads index 0,
    // and the minimum keeps a fourth or later ask on the last reply, index 2.
    return replies[std::min(countOf("getQuestionDetail"), replies.size()) - 1];
  };
  view->loadHtmlFromLocal("test_light.html", server.baseURL());
  waitForCommand("getQuestionDetail");
  EXPECT_EQ(js("document.getElementById('question').textContent"), "加载中…");
  EXPECT_EQ(waitForCommand("onPageLoadComplete"), json{"gz-sx-1001"});
  EXPECT_EQ(countOf("getQuestionDetail"), 3u);
  EXPECT_EQ(js("document.querySelectorAll('.q-option').length"), "4");
}

TEST_F(QuestionPage, DailyQuestionsUnansweredFirstAskWaitsForTheReload) {
  auto item = fixture("math_choice");
  serve(practiceConfig("gaozhongshuxue"), item);
  auto answerNext = screen["getNextQuestionId"];
  // Today's item is not known yet: the screen fetches it and gives no reply.
  screen["getNextQuestionId"] = [](const json&) { return std::nullopt; };
  view->loadHtmlFromLocal("test_light.html", server.baseURL());
  waitForCommand("getNextQuestionId");
  EXPECT_EQ(js("document.getElementById('question').textContent"), "加载中…");
  // Without a reply the page neither retries nor reports, so the sequence stops at the third
  // command.
  EXPECT_EQ(functions(),
            (std::vector<std::string>{"isNightMode", "getPageConfig", "getNextQuestionId"}));

  screen["getNextQuestionId"] = answerNext;
  ASSERT_TRUE(open());
  EXPECT_EQ(countOf("getNextQuestionId"), 2u);
  EXPECT_EQ(countOf("onPageLoadComplete"), 1u);
  EXPECT_EQ(js("document.querySelectorAll('.q-option').length"), "4");
}

TEST_F(QuestionPage, TheNightPageStartsDarkAndAnswersLikeTheDayPage) {
  // No theme reply: the page keeps its own colours.
  screen["isNightMode"] = [](const json&) { return std::nullopt; };
  serve(practiceConfig("gaozhongshuxue"), fixture("math_choice"), "task-9");
  ASSERT_TRUE(open("test_night.html"));
  EXPECT_EQ(js("document.body.className"), "night");
  EXPECT_EQ(js("document.querySelectorAll('.q-option').length"), "4");

  click(".q-option", 2);
  EXPECT_EQ(savedAnswer(), (json{"gz-sx-1001", 1, 3, true, "elapsed", "task-9", "gaozhongshuxue"}));
  EXPECT_EQ(js("document.querySelector('.q-result').textContent"), "回答正确");
  waitForCommand("finishQuestion");
}

TEST_F(QuestionPage, TheProblemScreensSingleItemStaysOnItsLastItem) {
  screen["isNightMode"] = [](const json&) { return json("1"); };
  screen["getPageConfig"] = [this](const json&) {
    return json{{"kemu", "gaozhongwuli"}, {"type", 4}, {"host", server.baseURL()}}.dump();
  };
  screen["getNextQuestionId"] = [](const json&) {
    return json{{"type", 4}, {"qid", "gz-wl-2004"}, {"eid", ""}, {"isLast", true}}.dump();
  };
  auto item = fixture("physics_multiple");
  screen["getQuestionDetail"] = [item](const json&) { return item.dump(); };
  ASSERT_TRUE(open());
  EXPECT_EQ(js("document.body.className"), "night");

  // The reply called the item the last, and this click must leave it in place: it still takes an
  // answer, and the ask count stays at 1.
  js("actionListener.nextClick()");
  click(".q-option", 0);
  click(".q-submit");
  EXPECT_EQ(savedAnswer(), (json{"gz-wl-2004", 4, 1, 0, "elapsed", "", "gaozhongwuli"}));
  EXPECT_EQ(countOf("getNextQuestionId"), 1u);

  EXPECT_EQ(js("uiCtrl.switchBackgroundColor(false); document.body.className"), "day");
  EXPECT_EQ(js("uiCtrl.switchBackgroundColor(true); document.body.className"), "night");
  // A script that throws comes back as empty text, not as an exception in the test.
  EXPECT_EQ(js("no_such_function()"), "");
}

TEST_F(QuestionPage, ItemHtmlKeepsItsMarkupAndLosesEverythingThatRuns) {
  auto item = fixture("hostile_choice");
  serve(practiceConfig("chuzhongshuxue"), item);
  ASSERT_TRUE(open());
  // Undefined means nothing has set this global; it is read again after the taps, since handlers
  // run later than the load.
  EXPECT_EQ(js("String(window.itemScriptRan)"), "undefined");
  EXPECT_EQ(js("document.querySelectorAll('#question script, #question iframe, #question svg, "
               "#question form, #question base, #question meta, #question a, #question [id], "
               "#question [onerror], #question [onclick], #question [onmouseover]').length"),
            "0");
  // The first picture is resolved against the host, while the second keeps its element but has
  // lost its source, which String turns into the text null.
  EXPECT_EQ(js("Array.from(document.querySelectorAll('.q-content img'))"
               ".map(i => String(i.getAttribute('src'))).join('|')"),
            server.url("/cube.png") + "|null");
  auto content = js("document.querySelector('.q-content').textContent");
  EXPECT_NE(content.find("查看提示"), std::string::npos);
  EXPECT_NE(content.find("负数的奇次幂"), std::string::npos);
  EXPECT_EQ(content.find("itemScriptRan"), std::string::npos);
  EXPECT_EQ(content.find("提交"), std::string::npos);
  EXPECT_EQ(js("document.querySelector('.q-content div').style.color"), "rgb(229, 72, 77)");

  // Nothing the content carried runs on a tap or a hover, and the page's own names stand.
  js("document.querySelector('.q-content div').click()");
  js("document.querySelectorAll('.q-text span')[0].dispatchEvent(new MouseEvent('mouseover'))");
  click(".q-option", 0);
  EXPECT_EQ(savedAnswer(), (json{"cz-sx-0042", 1, 1, true, "elapsed", "", "chuzhongshuxue"}));
  EXPECT_EQ(js("String(window.itemScriptRan)"), "undefined");
  // Browsers expose elements with an id as properties of window, so content could shadow a page
  // name; `native.call` must still be a function, and the file protocol shows that the page has
  // not been led elsewhere.
  EXPECT_EQ(js("typeof native.call + ' ' + location.protocol"), "function file:");
  for (const auto& message : messages) {
    EXPECT_EQ(message.dump().find("injected"), std::string::npos) << message;
  }
}

TEST_F(QuestionPage, SanitiserKeepsListedMarkupOnly) {
  struct Case {
    const char* html;
    // What is left once the browser has written the fragment back out. Tags such as font and a are
    // dropped but leave their text, while script, style, noscript, svg, math and template go with
    // their contents; the tbody is added by the HTML parser.
    const char* kept;
  } cases[] = {
      {R"h(<p onclick="x()" class="c" id="i">a<b>b</b><sup>2</sup></p>)h", "<p>a<b>b</b><sup>2</sup></p>"},
      {R"h(<font color="red">红</font><a href="javascript:x()">链接</a>)h", "红链接"},
      {R"h(t<script>x()</script><style>p{}</style><noscript><p>n</p></noscript>)h", "t"},
      {R"h(<img src="pic.png" onload="x()" width="20">)h",
       R"h(<img src="http://127.0.0.1:9/pic.png" width="20">)h"},
      {R"h(<img src=" JaVaScript:x()"><img src="data:image/png;base64,iVBO">)h",
       R"h(<img><img src="data:image/png;base64,iVBO">)h"},
      {R"h(<math><mi>x</mi></math><svg><text>y</text></svg><!-- c -->z)h", "z"},
      {R"h(<table><tr><td colspan="2" style="color: red">1</td></tr></table>)h",
       R"h(<table><tbody><tr><td colspan="2" style="color: red">1</td></tr></tbody></table>)h"},
      {R"h(<template><img src=x onerror=x()></template><object data="a"></object>o)h", "o"},
      // Blanks are marked to stay on one line; a lone low line or underlined words are not.
      {R"h(的值是＿＿＿＿，和__。a_b)h",
       R"h(的值是<span class="item-blank">＿＿＿＿</span>，和<span class="item-blank">__</span>。a_b)h"},
      {R"h(是<u>　　　</u>，<u>词</u>)h", R"h(是<u class="item-blank">　　　</u>，<u>词</u>)h"},
  };
  // With neither config nor id the page settles in the empty state, which is enough here: the
  // cases call the page's `itemHtml` directly.
  screen["getPageConfig"] = [](const json&) { return json::object().dump(); };
  screen["getNextQuestionId"] = [](const json&) { return json::object().dump(); };
  ASSERT_TRUE(open());
  for (const auto& c : cases) {
    EXPECT_EQ(js("(() => { const d = document.createElement('div'); d.appendChild("
                 "itemHtml.fragment(" + json(c.html).dump() + ", 'http://127.0.0.1:9/'));"
                 " return d.innerHTML; })()"),
              c.kept)
        << c.html;
  }
  // Without a base a relative source cannot be resolved, so it is dropped and the bare image
  // stays.
  EXPECT_EQ(js("itemHtml.fragment('<img src=\"pic.png\">', null).firstChild.outerHTML"), "<img>");
  // However the line falls, a blank is never split between two lines.
  EXPECT_EQ(js("(() => { const d = document.createElement('div'); d.style.width = '120px';"
               " document.body.appendChild(d); const split = [];"
               " for (let n = 0; n < 16; n++) { d.textContent = '';"
               "   d.appendChild(itemHtml.fragment('字'.repeat(n) + '＿＿＿＿＿＿。', null));"
               "   if (d.querySelector('.item-blank').getClientRects().length !== 1) split.push(n); }"
               " d.remove(); return split.join(','); })()"),
            "");
  EXPECT_EQ(js("String(window.x)"), "undefined");
}

}  // namespace
}  // namespace zelvo
