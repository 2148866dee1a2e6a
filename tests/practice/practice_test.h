#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/db/zelvo_db.h"
#include "src/practice/item_detail.h"
#include "tests/support/api_test.h"

namespace zelvo::testkit {

// A practice store test: the fake server stands as the global host, the shared database lives
// in the test's data root.
class PracticeTest : public ApiTest {
 protected:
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

}  // namespace zelvo::testkit
