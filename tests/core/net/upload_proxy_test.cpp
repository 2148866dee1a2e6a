/*
 * Checks uploads of files and of raw data to the host named in ZELVO_UPLOAD_HOST, here a path on
 * the fake server. An upload reports to its block with state 0 at the start, 1 for progress, and 2
 * for success or 3 for failure at the end. recorder collects these reports, waitForEnd runs the
 * loop until the last one is an end state, and the tests compare them with the form the server
 * received. The last test calls UploadDelegate directly, without a server.
 */
#include "src/core/net/upload_proxy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/file_locations.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

// One call of the upload block. The defaults of -1 lie outside the reported values, which are 0 to
// 3 for the state and 0 to 1 for the progress.
struct Report {
  std::optional<std::string> text;
  std::int64_t state = -1;
  json reply;
  double progress = -1;
};

class UploadProxyTest : public testkit::ApiTest {
 protected:
  // The server belongs to the base fixture, which is constructed first, so its address is already
  // known here.
  UploadProxyTest() { setUploadHost(server.url("/qn")); }
  ~UploadProxyTest() override { unsetenv("ZELVO_UPLOAD_HOST"); }

  // setenv copies the text, so the string may go away after the call.
  static void setUploadHost(const std::string& host) { setenv("ZELVO_UPLOAD_HOST", host.c_str(), 1); }

  UploadBlock recorder() {
    return [this](const std::optional<std::string>& text, std::int64_t state, const json& reply,
                  double progress) {
      EXPECT_TRUE(loop().isLoopThread());
      reports.push_back({text, state, reply, progress});
    };
  }

  // Looks at the last report only, so a report that came after the end with a lower state would
  // make this false again.
  bool ended() const { return !reports.empty() && reports.back().state >= 2; }
  void waitForEnd() {
    ASSERT_TRUE(loop().runUntil([this] { return ended(); }));
  }

  // Merges neighbouring equal states, because the number of progress reports depends on the
  // transfer: 0, 1, 1, 1, 2 becomes 0, 1, 2. A state that comes back later is kept, so a wrong
  // order still shows.
  std::vector<std::int64_t> states() const {
    std::vector<std::int64_t> out;
    for (auto& report : reports) {
      if (out.empty() || out.back() != report.state) out.push_back(report.state);
    }
    return out;
  }

  std::string writeFile(const std::string& name, const std::string& bytes) {
    auto path = home() / name;
    EXPECT_TRUE(platform::writeFileAtomically(path, bytes));
    return path.string();
  }

  std::vector<Report> reports;
};

TEST_F(UploadProxyTest, AFileUploadReportsStartProgressAndSuccessInOrderOnTheMainLoop) {
  ZelvoUserDefaults::setQiniuUpToken("up-token-1");
  server.on("POST", "/qn/").json({{"key", "answers/a.jpg"}, {"hash", "Fh1"}});
  // Two MiB, so that the transfer has progress to report between its start and its end.
  const std::string bytes(2 * 1024 * 1024, 'j');
  auto path = writeFile("a.jpg", bytes);

  UploadProxy::proxy()->uploadFileWithParams({{"file_path", path}, {"file_name", "answers/a.jpg"}},
                                             recorder());
  ASSERT_EQ(reports.size(), 1u);  // at once, before any reply
  EXPECT_EQ(reports[0].text, path);
  EXPECT_EQ(reports[0].state, 0);
  EXPECT_TRUE(reports[0].reply.is_null());
  EXPECT_EQ(reports[0].progress, 0.0);
  waitForEnd();

  EXPECT_EQ(states(), (std::vector<std::int64_t>{0, 1, 2}));
  // Progress must rise strictly from here: the first step has to be above 0, which sets it apart
  // from the start report, and no value may repeat.
  double last = 0;
  for (auto& report : reports) {
    // For a file each report carries the local path, not the name under which it is stored.
    EXPECT_EQ(report.text, path);
    if (report.state != 1) continue;
    EXPECT_TRUE(report.reply.is_null());
    EXPECT_GT(report.progress, last);
    EXPECT_LE(report.progress, 1.0);
    last = report.progress;
  }
  EXPECT_EQ(reports.back().reply, (json{{"key", "answers/a.jpg"}, {"hash", "Fh1"}}));
  EXPECT_EQ(reports.back().progress, 1.0);

  auto seen = server.lastRequest();
  ASSERT_TRUE(seen.part("token"));
  EXPECT_EQ(seen.part("token")->content, "up-token-1");
  ASSERT_TRUE(seen.part("key"));
  EXPECT_EQ(seen.part("key")->content, "answers/a.jpg");
  ASSERT_TRUE(seen.part("file"));
  EXPECT_EQ(seen.part("file")->content, bytes);
  // The token travels in the form only.
  EXPECT_EQ(seen.query, "");
  for (auto& [name, value] : seen.headers) EXPECT_EQ(value.find("up-token-1"), std::string::npos) << name;
}

TEST_F(UploadProxyTest, ADataUploadStartsWithoutTextAndEndsWithTheKeyTheServiceChose) {
  ZelvoUserDefaults::setQiniuUpToken("up-token-2");
  server.on("POST", "/qn/").json({{"key", "FqServiceKey"}});
  // The zero byte in the middle shows that the data is sent by its length and not cut off as text
  // would be.
  std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  UploadProxy::proxy()->uploadFileWithParams({{"file_data", json::binary(jpeg)}}, recorder());
  ASSERT_EQ(reports.size(), 1u);
  // Data has no path to name it by, so there is no text until the service's reply supplies a key.
  EXPECT_EQ(reports[0].text, std::nullopt);
  EXPECT_EQ(reports[0].state, 0);
  waitForEnd();
  EXPECT_EQ(reports.back().state, 2);
  EXPECT_EQ(reports.back().text, "FqServiceKey");
  EXPECT_EQ(reports.back().reply["key"], "FqServiceKey");

  auto seen = server.lastRequest();
  // Without a file_name the form has no "key" part, which leaves the choice of a name to the
  // service.
  EXPECT_EQ(seen.part("key"), nullptr);
  EXPECT_EQ(seen.part("token")->content, "up-token-2");
  EXPECT_EQ(seen.part("file")->content, std::string(jpeg.begin(), jpeg.end()));
}

TEST_F(UploadProxyTest, EveryFailureEndsInState3WithoutReply) {
  ZelvoUserDefaults::setQiniuUpToken("t");
  server.on("POST", "/qn/").json({{"key", "k"}});
  server.on("POST", "/refused/").status(401).json({{"error", "bad token"}});
  server.on("POST", "/garbled/").contentType("text/plain").body("ok");
  struct Case {
    const char* name;
    std::string host;
    json params;
    std::optional<std::string> endText;
  };
  auto missing = (home() / "missing.jpg").string();
  auto present = writeFile("p.jpg", "bytes");
  // Uploads of data end without text, those of a file with its path. Only the first and the third
  // case reach the server: the second finds no listener and the fourth has nothing to send. That
  // gives the count of two at the end.
  for (auto& [name, host, params, endText] : std::vector<Case>{
           {"refused by the service", server.url("/refused"), {{"file_data", "xyz"}}, std::nullopt},
           {"no service listening", testkit::FakeServer::refusedURL(), {{"file_data", "xyz"}}, std::nullopt},
           {"an answer that is not JSON",
            server.url("/garbled"),
            {{"file_path", present}, {"file_name", "k"}},
            present},
           {"a file that cannot be read",
            server.url("/qn"),
            {{"file_path", missing}, {"file_name", "k"}},
            missing},
       }) {
    // The new host has to be in the environment before the restart, so that the proxy used after
    // it works with this case's address.
    setUploadHost(host);
    restartProcess();
    reports.clear();
    UploadProxy::proxy()->uploadFileWithParams(params, recorder());
    waitForEnd();
    EXPECT_EQ(states().front(), 0) << name;
    EXPECT_EQ(reports.back().state, 3) << name;
    EXPECT_EQ(reports.back().text, endText) << name;
    EXPECT_TRUE(reports.back().reply.is_null()) << name;
    EXPECT_EQ(reports.back().progress, 0.0) << name;
  }
  // The unreadable file never went out.
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UploadProxyTest, WithoutAStoredTokenTheFormCarriesNone) {
  server.on("POST", "/qn/").status(401).json({{"error", "no token"}});
  // A missing token does not stop the upload on the client side; the request goes out and the
  // service's 401 turns it into state 3.
  UploadProxy::proxy()->uploadFileWithParams({{"file_data", "xyz"}}, recorder());
  waitForEnd();
  EXPECT_EQ(reports.back().state, 3);
  EXPECT_EQ(server.lastRequest().part("token"), nullptr);
}

TEST_F(UploadProxyTest, WhatTheParametersNameDecidesWhatIsUploaded) {
  server.on("POST", "/qn/").json({{"key", "k"}});
  auto path = writeFile("b.jpg", "file bytes");
  // None of these is enough to upload: a file needs both its path and a name in text form, and
  // data must be text or binary, not a number. Such a call is dropped without even a start report.
  for (auto params : {json(nullptr), json::object(), json{{"file_path", path}}, json{{"file_name", "k"}},
                      json{{"file_data", 5}}, json{{"file_path", path}, {"file_name", 7}}}) {
    UploadProxy::proxy()->uploadFileWithParams(params, recorder());
    EXPECT_TRUE(reports.empty()) << params;
  }
  // The check inside the loop catches only reports made during the call; these 50 ms give later
  // ones and any request time to appear.
  loop().runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(server.requestCount(), 0u);

  // Both kinds given: the file goes.
  UploadProxy::proxy()->uploadFileWithParams(
      {{"file_path", path}, {"file_name", "k"}, {"file_data", "data bytes"}}, recorder());
  waitForEnd();
  EXPECT_EQ(reports.back().state, 2);
  EXPECT_EQ(reports.back().text, path);
  EXPECT_EQ(server.lastRequest().part("file")->content, "file bytes");

  // Without a block the upload still runs.
  UploadProxy::proxy()->uploadFileWithParams({{"file_data", "data bytes"}}, nullptr);
  // With no block there is no report to wait for, so the server's count is watched instead: the
  // file above was the first request, this is the second.
  ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() == 2; }));
  EXPECT_EQ(server.lastRequest().part("file")->content, "data bytes");
}

TEST_F(UploadProxyTest, TheDelegateTurnsReportsIntoStates) {
  UploadDelegate delegate(recorder());
  // The delegate tells start from progress by the value alone: 0.0 gives state 0, and 0.01 already
  // gives state 1.
  delegate.uploadProgressUpdated("/p", 0.0f);
  delegate.uploadProgressUpdated("/p", 0.01f);
  delegate.uploadSucceeded("/p", {{"key", "k"}});
  delegate.uploadFailed("/p", platform::NSError{"d", 1, "x"});
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(states(), (std::vector<std::int64_t>{0, 1, 2, 3}));
  // Compared as float, because 0.01f widened to double is not equal to the double 0.01.
  EXPECT_FLOAT_EQ(static_cast<float>(reports[1].progress), 0.01f);
  EXPECT_EQ(reports[2].reply, (json{{"key", "k"}}));
  EXPECT_EQ(reports[2].progress, 1.0);
  EXPECT_TRUE(reports[3].reply.is_null());
  EXPECT_EQ(reports[3].progress, 0.0);
  for (auto& report : reports) EXPECT_EQ(report.text, "/p");

  // Once the block is taken away, further events are swallowed, so the count stays at four.
  delegate.setUploadBlock(nullptr);
  delegate.uploadProgressUpdated("/p", 0.5f);
  delegate.uploadSucceeded("/p", nullptr);
  delegate.uploadFailed("/p", platform::NSError{});
  EXPECT_EQ(reports.size(), 4u);
}

}  // namespace
}  // namespace zelvo
