/*
 * Checks when saveProfileFields reports success, by scripting one server answer per case and
 * settling the loop, and then how the fields travel in body and query.
 */
#include "src/curriculum/profile_field_save.h"

#include <gtest/gtest.h>

#include "tests/support/api_test.h"

namespace zelvo {
namespace {

class ProfileFieldSaveTest : public testkit::ApiTest {};

TEST_F(ProfileFieldSaveTest, ASaveStandsOnlyWhenTheServerTookIt) {
  struct Case {
    int status;
    const char* body;
    bool saved;
  };
  // Both the HTTP status and the status in the body must be 200, the latter as a number or as the
  // string "200". A 201 or 500 fails even with a good body.
  for (const auto& c : std::vector<Case>{
           {200, R"({"status":200})", true},
           {200, R"({"status":"200"})", true},
           {200, R"({"status":400,"reason":"年份不对"})", false},
           {200, R"({"status":null})", false},
           {200, R"([200])", false},
           {201, R"({"status":200})", false},
           {200, "<html>", false},
           {500, R"({"status":200})", false},
       }) {
    server.on("POST", "/api/v1/users/math/target").status(c.status).contentType("application/json").body(c.body);
    // Starts empty, so a callback that does not run fails the comparison even where false is
    // expected.
    std::optional<bool> saved;
    saveProfileFields("/users/math/target", {{"target_year", 2027}, {"_method", "PUT"}},
                      [&](bool done) { saved = done; });
    settle();
    EXPECT_EQ(saved, c.saved) << c.status << " " << c.body;
  }
  const auto sent = requestsTo("/api/v1/users/math/target").back();
  EXPECT_EQ(paramsOf(sent), (std::map<std::string, std::string>{{"_method", "PUT"}, {"target_year", "2027"}}));
  EXPECT_NE(sent.query.find("target_year=2027"), std::string::npos) << sent.query;
}

}  // namespace
}  // namespace zelvo
