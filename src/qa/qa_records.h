#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo {

// Readings of the Q&A records the server sends: problems, answers and comments as JSON objects.

// A list entry is a comment when it is a record with "comment_id"; any other record is an answer.
bool isComment(const nlohmann::json& entry);
bool isAnswer(const nlohmann::json& entry);
// The key's value read as an id: a text, or a number as its decimal text; none when missing or
// empty.
std::optional<std::string> idOf(const nlohmann::json& record, const char* key);
// The key's value as text; "" when missing or not readable as text.
std::string textOf(const nlohmann::json& record, const char* key);
// The key's value; null when missing or when the record is no object.
nlohmann::json field(const nlohmann::json& record, const char* key);

// Where an answer (by "solution_id", among the records without "comment_id") or a comment (by
// "comment_id") stands in a list now; none when it is gone.
std::optional<std::size_t> indexOfAnswer(const std::vector<nlohmann::json>& list, const std::string& solutionId);
std::optional<std::size_t> indexOfComment(const std::vector<nlohmann::json>& list, const std::string& commentId);
// The end of the run of comments of the answer at `index` that follow it.
std::size_t endOfAnswerComments(const std::vector<nlohmann::json>& list, std::size_t index);

}  // namespace zelvo
