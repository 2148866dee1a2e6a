#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/http_client.h"
#include "src/core/zelvo_db.h"
#include "src/practice/item_detail.h"
#include "tests/support/api_test.h"

namespace zelvo::testing {

// A practice store test: the fake server stands as the global host, the shared database lives
// in the test's data root.
class PracticeTest : public ApiTest {
 protected:
  // Serves the main loop until every request sent has been answered and its handler has run.
  void settle() {
    EXPECT_TRUE(loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; }))
        << "requests still running";
  }

  // The requests that reached a path, in order of arrival.
  std::vector<RecordedRequest> requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (auto& request : server.requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }

  // The decoded parameters of a request: the body of a POST, else the query.
  static std::map<std::string, std::string> paramsOf(const RecordedRequest& request) {
    std::map<std::string, std::string> params;
    for (auto& [key, value] :
         request.method == "POST" ? request.formPairs() : request.queryPairs()) {
      params[key] = value;
    }
    return params;
  }

  // One column of every row of a query, as text, in the query's order.
  static std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto row = db.executeQuery(sql);
      while (row && row->next()) values.push_back(row->stringForColumnIndex(0).value_or("NULL"));
    });
    return values;
  }

  static void execute(const std::string& sql) {
    ZelvoDB::accessDB([&](DatabaseHandle& db) { EXPECT_TRUE(db.executeUpdate(sql)) << sql; });
  }

  // Caches an item detail with the given content.
  static void cacheItem(const std::string& qid, const std::string& content = "题目") {
    ItemDetail::putItem(qid, nlohmann::json{{"id", qid}, {"content", content}}.dump());
  }
};

}  // namespace zelvo::testing
