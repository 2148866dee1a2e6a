/*
 * Feeds raw server replies to the SMS code request and the school search, and checks what each
 * makes of them. Each table row gives an HTTP status, a body and the expected result; the request
 * is made, the loop settled, and the value handed to the callback compared field by field. The
 * rows cover wrong types, missing fields and bodies that are not JSON, which must yield defaults
 * and still reach the callback.
 */
#include "src/account/phone_requests.h"

#include <gtest/gtest.h>

#include "src/account/school_search.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class PhoneRequestsTest : public testkit::ApiTest {
 protected:
  // The callback writes to a local variable, so the loop has to settle before this returns. If no
  // answer came, the expectation fails and a default answer is returned, which spares the caller
  // from reading an empty optional.
  PhoneAnswer answerTo(int status, const std::string& body) {
    server.on("GET", "/api/v1/users/sms").status(status).contentType("application/json").body(body);
    std::optional<PhoneAnswer> answer;
    requestSmsCode("13800138000", [&](const PhoneAnswer& a) { answer = a; });
    settle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(PhoneAnswer{});
  }
};

TEST_F(PhoneRequestsTest, AnAnswerReadsEachFieldOnlyWhenItHasItsShape) {
  struct Case {
    int status;
    const char* body;
    bool answered;
    bool accepted;
    std::optional<std::int32_t> serverStatus;
    std::optional<std::string> reason;
    bool success;
    std::int32_t errorCode;
    std::optional<bool> available;
  };
  // A missing or null status reads as none, but an object reads as 0. For "available" it is the
  // other way round: null reads as false and only a missing field as none. The text "yes" counts
  // as success. accepted() needs both an answered request and status 200, so the 201 row is
  // refused although its body says 200.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200,"success":true,"available":0})", true, true, 200, std::nullopt, true, 0, false},
           {200, R"({"status":"400","reason":"太频繁","error_code":"2000"})", true, false, 400, "太频繁", false, 2000,
            std::nullopt},
           {200, R"({"status":null,"reason":7,"success":"yes","available":null})", true, false, std::nullopt,
            std::nullopt, true, 0, false},
           {200, R"({"status":{"code":200},"reason":["x"],"success":{}})", true, false, 0, std::nullopt, false, 0,
            std::nullopt},
           {200, R"(["status",200])", true, false, std::nullopt, std::nullopt, false, 0, std::nullopt},
           {201, R"({"status":200})", false, false, 200, std::nullopt, false, 0, std::nullopt},
           // A refusal of 4xx still says why.
           {400, R"({"status":400,"error_code":2000,"reason":"密码错误"})", false, false, 400, "密码错误", false, 2000,
            std::nullopt},
           {200, "not json", false, false, std::nullopt, std::nullopt, false, 0, std::nullopt},
       }) {
    const auto answer = answerTo(c.status, c.body);
    EXPECT_EQ(answer.answered, c.answered) << c.body;
    EXPECT_EQ(answer.accepted(), c.accepted) << c.body;
    EXPECT_EQ(answer.status, c.serverStatus) << c.body;
    EXPECT_EQ(answer.reason, c.reason) << c.body;
    EXPECT_EQ(answer.success, c.success) << c.body;
    EXPECT_EQ(answer.errorCode, c.errorCode) << c.body;
    EXPECT_EQ(answer.available, c.available) << c.body;
  }
}

TEST_F(PhoneRequestsTest, SchoolsAreTheTextsOfAnAcceptedList) {
  struct Case {
    int status;
    const char* body;
    bool answered;
    std::vector<std::string> names;
  };
  // From the first list, the text and the number 2 are kept, the latter as "2", while null and the
  // object are dropped. A body status of 500 still counts as answered but gives no names; HTTP 201
  // and 502 do not count as answered.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200,"schools":["一中",2,null,{"name":"三中"}]})", true, {"一中", "2"}},
           {200, R"({"status":500,"schools":["一中"]})", true, {}},
           {200, R"({"status":200,"schools":"一中"})", true, {}},
           {201, R"({"status":200,"schools":["一中"]})", false, {}},
           {502, "", false, {}},
       }) {
    server.on("GET", "/api/v1/geo/near").status(c.status).contentType("application/json").body(c.body);
    std::optional<SchoolList> found;
    findSchoolsNamed("中学", [&](const SchoolList& schools) { found = schools; });
    settle();
    // ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(found.has_value()) << c.body;
    EXPECT_EQ(found->answered, c.answered) << c.body;
    EXPECT_EQ(found->names, c.names) << c.body;
  }
}

}  // namespace
}  // namespace zelvo
