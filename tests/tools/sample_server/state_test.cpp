/*
 * Checks what the sample server saves in state.json and how it reads that file back. The tests
 * change data over HTTP or write the file by hand, restart the server over the same folder, and
 * compare what it then answers. Restarting the app is a separate step from restarting the server:
 * the first tests the stored cookie, the second the stored state. Expected values mix the server's
 * initial content with the changes a test made, so editing that content can break them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "tests/tools/sample_server/sample_server_fixture.h"
#include "tools/sample_server/sample_call.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSHTTPCookieStorage;

class SampleStateTest : public testkit::SampleServerTest {
 protected:
  // True gives the server a state folder under the data root; with the default, the folder path
  // would be empty and nothing would be there to restart from.
  SampleStateTest() : SampleServerOn(true) {}

  std::filesystem::path stateFile() const { return stateFolder() / "state.json"; }
  std::string stateText() const { return platform::readFile(stateFile()).value_or(""); }

  // The session cookie the app's store holds for the server.
  std::optional<platform::NSHTTPCookie> sessionCookie() const {
    for (auto& cookie : NSHTTPCookieStorage::sharedHTTPCookieStorage().cookiesForHost("127.0.0.1")) {
      if (cookie.name == sample::kSessionCookie) return cookie;
    }
    return std::nullopt;
  }

  // A multipart upload of the bytes under the key, with the token.
  long upload(const std::string& token, const std::string& key, const std::string& bytes) {
    // Each part opens with "--cut" and the form closes with "--cut--", matching the boundary named
    // in the content type below. The blank line ends a part's headers, so the bytes start right
    // after it.
    const std::string form = "--cut\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token +
                             "\r\n--cut\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + key +
                             "\r\n--cut\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                             "Content-Type: image/jpeg\r\n\r\n" +
                             bytes + "\r\n--cut--\r\n";
    return send(platform::HttpMethod::Post, server->uploadHost(), form, "multipart/form-data; boundary=cut").statusCode;
  }

  // Pulls without a last_id and returns the question ids in the order the server lists them. Needs
  // a logged-in session, as the lists belong to a student.
  std::vector<std::string> collection(const std::string& type, const std::string& kemu) {
    const json pulled = get("/exer/collection/sync", {{"collection_type", type}, {"kemu", kemu}}).reply;
    std::vector<std::string> qids;
    for (const auto& entry : pulled["add_collections"]) qids.push_back(entry[0]);
    return qids;
  }
};

TEST_F(SampleStateTest, TheLoginCookieLastsThirtyDaysAndOutlivesTheApp) {
  logIn();
  const auto cookie = sessionCookie();
  ASSERT_TRUE(cookie);
  // Must hold before the next line, which dereferences the expiry date.
  ASSERT_FALSE(cookie->isSessionOnly());
  const auto lasts = std::chrono::duration_cast<std::chrono::seconds>(*cookie->expiresDate - platform::clock().wallNow());
  // The 60 s of slack covers the time between the login and this reading of the clock.
  EXPECT_NEAR(static_cast<double>(lasts.count()), static_cast<double>(sample::kSessionSeconds), 60);

  // A new run of the app reads the cookie back from the data root and is still the student.
  restartProcess();
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "user");
}

// Makes one change of each kind, restarts both sides, then reads everything back without logging
// in again. Ids and the token are captured before the restart, so the later checks compare with
// what the server had really given out.
TEST_F(SampleStateTest, ARestartOverTheStateFolderKeepsTheSessionTheNotebookTheStatisticsAndThePosts) {
  ASSERT_EQ(logIn().reply["status"], 200);
  const json status = get("/users/status", json::object()).reply;
  const std::string token = status["uptoken"];
  const auto changed = [&](const std::string& path, const json& params) {
    const Heard heard = post(path, params);
    EXPECT_EQ(heard.status, 200) << path << " " << heard.reply.dump();
    return heard.reply;
  };
  // The content starts this list with gz-sx-1002. Adding 1004 and deleting 1002 leaves just 1004,
  // which tells a restored list from a freshly loaded one.
  changed("/exer/collection/add", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"oid", "gz-sx-1004"}});
  changed("/exer/collection/del", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"oid", "gz-sx-1002"}});
  changed("/exer/collection/add", {{"collection_type", "wrong"}, {"kemu", "gaozhongwuli"}, {"oid", "gz-wl-2001"}});
  // The mark is read after both changes above, so a later pull from it must leave them out.
  const std::int64_t lastId = get("/exer/collection/sync", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}})
                                  .reply["last_id"];
  changed("/exer/report_question", {{"qid", "gz-sx-1001"}, {"action", 4}, {"value", 3}, {"kemu", "gaozhongshuxue"}});
  changed("/users/info", {{"nick", "小泽同学"}});
  const std::string answer =
      changed("/wenda/problems/p1002/solutions", {{"content", "∅ 是集合，不是 M 的元素。"}})["solution"]["solution_id"];
  const std::string reply = changed("/wenda/solutions/s2003/comments", {{"content", "明白了"}})["comment"]["comment_id"];
  changed("/wenda/solutions/s2001/favour", json::object());
  changed("/wenda/solutions/accepteds", {{"solution_id", "s2003"}});
  // The request is a POST; the _method parameter asks for the deletion.
  changed("/wenda/comments/c3004", {{"_method", "DELETE"}});
  const std::string raised =
      changed("/wenda/questions/gz-sx-1003/problems", {{"content", "x = 3 为什么要去掉？"}})["problem"]["problem_id"];
  // The bytes are not valid UTF-8, so the comparison after the restart shows that the photo comes
  // back byte for byte.
  ASSERT_EQ(upload(token, "photo_1.jpg", "\xFF\xD8 photo \xFF\xD9"), 200);
  const json newcomer = {{"phone_number", unregistered()}, {"code", smsCode()}, {"password", "xin-mima-7"}};
  ASSERT_EQ(post("/users/bind/phone", newcomer).reply["created"], true);
  // The newcomer's login took the cookie; the student's comes back for the checks below.
  ASSERT_EQ(logIn().reply["status"], 200);
  // Taken after the question report above, so the dump includes it; the whole text is compared
  // again after the restart.
  const std::string stats = get("/exer/report/detail", {{"kemu", "gaozhong"}}).reply.dump();

  restartProcess();
  // The port comes from the state here, so the hosts set at the start still lead to the new
  // server.
  restartServer();

  const json after = get("/users/status", json::object()).reply;
  EXPECT_EQ(after["result"], "user");
  EXPECT_EQ(after["code"], status["code"]);
  EXPECT_EQ(after["uptoken"], token);
  EXPECT_EQ(collection("timu", "gaozhongshuxue"), std::vector<std::string>{"gz-sx-1004"});
  // The content's entry comes first and the one added above follows; the comparison depends on
  // that order.
  EXPECT_EQ(collection("wrong", "gaozhongwuli"), (std::vector<std::string>{"gz-wl-2003", "gz-wl-2001"}));
  // Ids go on growing, so a pull from the app's mark brings only what is new.
  changed("/exer/collection/add", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"oid", "gz-sx-1001"}});
  const json pulled =
      get("/exer/collection/sync", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"last_id", lastId}}).reply;
  // Asserted because indexing a const json array past its end is undefined. Had the ids started
  // over, 1001 could fall at or below the mark and be missing here.
  ASSERT_EQ(pulled["add_collections"].size(), 1u);
  EXPECT_EQ(pulled["add_collections"][0][0], "gz-sx-1001");
  EXPECT_EQ(get("/exer/report/detail", {{"kemu", "gaozhong"}}).reply.dump(), stats);
  EXPECT_EQ(get("/users/info", json::object()).reply["nick"], "小泽同学");

  const json solutions = get("/wenda/problems/p1002/solutions", json::object()).reply;
  EXPECT_EQ(solutions["my_solution"]["solution_id"], answer);
  EXPECT_EQ(get("/wenda/problems/p1002", json::object()).reply["problem"]["status"], 1);
  const json comments = get("/wenda/solutions/s2003/comments", {{"offset", 0}, {"limit", 10}}).reply["comments"];
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.back()["comment_id"], reply);
  const json liked = get("/wenda/problems/p1001/solutions", json::object()).reply["solutions"];
  ASSERT_FALSE(liked.empty());
  EXPECT_EQ(liked[0]["vote"], true);
  EXPECT_EQ(liked[0]["comments_total"], 3) << "the deleted comment stays deleted";
  EXPECT_EQ(get("/wenda/problems/" + raised, json::object()).reply["problem"]["content"], "x = 3 为什么要去掉？");
  const auto photo = fetch(server->pictureHost() + "/photo_1.jpg");
  EXPECT_EQ(photo.statusCode, 200);
  EXPECT_EQ(photo.body, "\xFF\xD8 photo \xFF\xD9");
  // Logging in with the password bound before the restart shows that it can still be checked,
  // although the file must not contain it as text.
  EXPECT_EQ(send(platform::HttpMethod::Put, server->apiBase() + "/auth",
                 "username=" + unregistered() + "&password=xin-mima-7", "application/x-www-form-urlencoded")
                .statusCode,
            200);

  // What only the server may read: no password or session in the clear, and the owner's only.
  const std::string text = stateText();
  for (const char* secret : {"xin-mima-7", "zelvo2026"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  ASSERT_TRUE(sessionCookie());
  // The state holds a SHA-256 digest of the session, so the cookie's own value must not be found.
  EXPECT_EQ(text.find(sessionCookie()->value), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(stateFile().c_str(), &info), 0);
  // The mask drops the file type bits from the mode; 0600 is read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Covers both ways of asking for a port: a taken one named outright makes the constructor throw,
// while port 0 over the same state folder must settle on another.
TEST_F(SampleStateTest, TheRememberedPortIsTakenOnlyWhenNoServerListensOnIt) {
  // Two servers on one port would share its requests.
  EXPECT_THROW(sample::SampleServer(sample::SampleContent::defaultFolder(), server->port()), std::runtime_error);
  const sample::SampleServer second(sample::SampleContent::defaultFolder(), 0, stateFolder());
  EXPECT_NE(second.port(), server->port());
  EXPECT_EQ(get("/users/status", json::object()).status, 200) << "the first one still answers";
}

TEST_F(SampleStateTest, ADamagedStateStartsFromTheContentAndSaysSo) {
  ASSERT_EQ(logIn().reply["status"], 200);
  post("/exer/collection/add", {{"collection_type", "timu"}, {"kemu", "gaozhongshuxue"}, {"oid", "gz-sx-1004"}});
  // Saved after a login and an added favourite. It must not be empty, or the half-length case
  // below would merely repeat the empty one.
  const std::string whole = stateText();
  ASSERT_FALSE(whole.empty());
  // From unreadable to nearly right: an empty file, a cut one, bytes that are not JSON, JSON with
  // the wrong root, another version, and students of the wrong type.
  const std::string damaged[] = {"", whole.substr(0, whole.size() / 2), "\xFF\xFE not JSON", "[]",
                                 R"({"version": 2, "students": []})", R"({"version": 1, "students": "林小泽"})"};
  for (const std::string& text : damaged) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // server restarts.
    std::ofstream(stateFile(), std::ios::binary | std::ios::trunc) << text;
    ::testing::internal::CaptureStderr();
    // A damaged file cannot be relied on for the port, so the old one is passed in.
    restartServer(false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be read; starting from the content"), std::string::npos) << text << "\n" << said;
    // The damaged text is kept beside the state. The "?" tells a missing copy from the case where
    // the text itself is empty.
    EXPECT_EQ(platform::readFile(stateFolder() / "state.json.bad").value_or("?"), text);
    // The content's state: the favourite added before is gone, the content's are back.
    EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest") << text;
    // The sessions were lost with the state, so the list can be read only after a new login.
    ASSERT_EQ(logIn().reply["status"], 200);
    EXPECT_EQ(collection("timu", "gaozhongshuxue"), std::vector<std::string>{"gz-sx-1002"}) << text;
  }

  // A missing file is a different case from a damaged one and has its own message.
  std::filesystem::remove(stateFile());
  ::testing::internal::CaptureStderr();
  restartServer(false);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no saved state in " + stateFile().string()), std::string::npos);
  EXPECT_EQ(logIn().reply["status"], 200);
}

// Wrong types inside a well-formed file must cost just the values concerned, unlike the damaged
// files above, which make the server drop the whole state.
TEST_F(SampleStateTest, EachPartOfTheStateIsReadThroughItsTypeAndAWrongOneReadsAsAbsent) {
  // These are the cookie values; the state below holds their digests, as the server would save
  // them.
  const std::string live = "live-session", ended = "ended-session";
  const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
  // Good and bad entries sit side by side. One session ends in 3,600,000 ms, an hour ahead,
  // another ended 1 ms ago, and a third has wrong types. Of the collections, only id 4 is sound:
  // the next has its id as text, the last its type as an array.
  const json state = {
      {"version", 1},
      {"students",
       {{{"phone", phone()}, {"code", 100001}, {"nick", json::array({"林"})}, {"targets", "北京"}, {"stats", {1, 2}}},
        {{"phone", 13800000000}},
        "not a student"}},
      {"sessions",
       {{{"digest", platform::sha256Hex(live)}, {"phone", phone()}, {"ends", nowMs + 3600 * 1000}},
        {{"digest", platform::sha256Hex(ended)}, {"phone", phone()}, {"ends", nowMs - 1}},
        {{"digest", 7}, {"phone", phone()}, {"ends", "later"}}}},
      {"collections",
       {{{"phone", phone()}, {"type", "timu"}, {"id", 4}, {"kemu", "gaozhongshuxue"}, {"qid", "gz-sx-1001"}, {"time", 1}},
        {{"phone", phone()}, {"type", "timu"}, {"id", "5"}, {"kemu", "gaozhongshuxue"}, {"qid", "gz-sx-1003"}},
        {{"phone", phone()}, {"type", json::array({"timu"})}, {"id", 6}, {"kemu", "gaozhongshuxue"}, {"qid", "gz-sx-1004"}}}},
      {"files", {{{"key", "stolen.png"}, {"type", "image/png"}, {"name", "../../state.json"}}}},
      {"likes", "s2001"},
      {"removed", {"c3004", 3003}},
      {"posted_solutions", {{"p1002", "答案"}}},
      {"solution_edits", {{"s2003", json::array({"改"})}}},
      {"upload_token", 12},
      {"port", server->port()},
      {"last_posted_id", -5}};
  std::ofstream(stateFile(), std::ios::trunc) << state.dump();
  // Restarts with the port from the state, so this also shows that the port is still read from
  // among the bad values.
  restartServer();

  // Puts a session straight into the cookie store without a login, which would create a new
  // session and hide whether the saved one was read.
  auto as = [&](const std::string& token) {
    platform::NSHTTPCookie cookie;
    cookie.name = sample::kSessionCookie;
    cookie.value = token;
    cookie.domain = "127.0.0.1";
    NSHTTPCookieStorage::sharedHTTPCookieStorage().setCookie(cookie);
  };
  as(ended);
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");
  as(live);
  const json status = get("/users/status", json::object()).reply;
  EXPECT_EQ(status["result"], "user");
  // The saved code was a number, so it reads as empty text; the numeric upload token is likewise
  // dropped, yet a usable one must be there.
  EXPECT_EQ(status["code"], "");
  EXPECT_FALSE(status["uptoken"].get<std::string>().empty());
  EXPECT_EQ(collection("timu", "gaozhongshuxue"), std::vector<std::string>{"gz-sx-1001"});
  // The saved name climbs out of the folder with "../..", so the key must not be served even
  // though its fields are all text.
  EXPECT_EQ(fetch(server->pictureHost() + "/stolen.png").statusCode, 404);
  // One list can be partly good: c3004 stays removed while the number beside it is ignored, which
  // leaves three comments.
  EXPECT_EQ(get("/wenda/solutions/s2001/comments", {{"offset", 0}, {"limit", 10}}).reply["comments"].size(), 3u);
  EXPECT_EQ(get("/wenda/problems/p1002/solutions", json::object()).reply["solutions"].size(), 1u);

  // Fields of the wrong type read as absent, and a save puts right ones in their place.
  const json info = get("/users/info", json::object()).reply;
  EXPECT_EQ(info["status"], 200);
  EXPECT_FALSE(info.contains("nick"));
  // The whole reply is compared, so any field made from the mistyped targets would fail here.
  EXPECT_EQ(get("/users/math/target", json::object()).reply, json({{"status", 200}}));
  EXPECT_EQ(get("/exer/report/detail", {{"kemu", "gaozhong"}}).reply, json({{"status", 200}}));
  EXPECT_EQ(post("/users/math/target", {{"_method", "PUT"}, {"target_year", 2028}}).reply["status"], 200);
  EXPECT_EQ(get("/users/math/target", json::object()).reply["target_year"], 2028);
  EXPECT_EQ(post("/exer/report_question", {{"qid", "gz-sx-1001"}, {"action", 4}, {"value", 3}, {"kemu", "gaozhongshuxue"}})
                .status,
            200);
  // The saved stats were an array and read as absent, so counting starts from nothing and one
  // report gives 1.
  EXPECT_EQ(get("/exer/report/detail", {{"kemu", "gaozhong"}}).reply["gaozhongshuxue"]["total_num"], 1);
  const Heard answered = post("/wenda/problems/p1001/solutions", {{"content", "画数轴"}});
  // The saved last id of -5 is a number but out of range. It must not be counted on from, which
  // would give -4; numbering starts at 9001.
  EXPECT_EQ(answered.reply["solution"]["solution_id"], "s9001");
}

}  // namespace
}  // namespace zelvo
