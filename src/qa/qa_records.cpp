/*
 * Reads fields out of loosely typed JSON records and finds records in the flat list where comments
 * follow their answer. An entry's kind rests on "comment_id" alone, and the searches and the run
 * scan build on that test.
 */
#include "src/qa/qa_records.h"

#include "platform/foundation/json_values.h"

namespace zelvo {

using nlohmann::json;

bool isComment(const json& entry) { return entry.is_object() && entry.contains("comment_id"); }

bool isAnswer(const json& entry) { return entry.is_object() && !entry.contains("comment_id"); }

std::optional<std::string> idOf(const json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return std::nullopt;
  auto id = platform::stringValue(platform::fieldOf(record, key));
  if (!id || id->empty()) return std::nullopt;
  return id;
}

std::string textOf(const json& record, const char* key) {
  return record.is_object() && record.contains(key) ? platform::stringValue(platform::fieldOf(record, key)).value_or("") : "";
}

json field(const json& record, const char* key) { return platform::fieldOf(record, key); }

std::optional<std::size_t> indexOfAnswer(const std::vector<json>& list, const std::string& solutionId) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Answers and comments both carry "solution_id", so without the isAnswer test a comment could
    // be found in place of its answer. A record without an id matches nothing.
    if (isAnswer(list[i]) && idOf(list[i], "solution_id") == solutionId) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> indexOfComment(const std::vector<json>& list, const std::string& commentId) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (isComment(list[i]) && idOf(list[i], "comment_id") == commentId) return i;
  }
  return std::nullopt;
}

// `index` must lie within the list. With an answer at 1 and its comments at 2 and 3 the result is
// 4, the place to insert further ones; without comments it is 2.
std::size_t endOfAnswerComments(const std::vector<json>& list, std::size_t index) {
  const auto solutionId = idOf(list[index], "solution_id");
  std::size_t end = index + 1;
  while (end < list.size() && isComment(list[end]) && idOf(list[end], "solution_id") == solutionId) ++end;
  return end;
}

}  // namespace zelvo
