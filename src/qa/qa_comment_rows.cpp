/*
 * Turns the comments of an answer into list rows and pages through the rest. listedComments stamps
 * the comments an answer arrives with, requestFurtherComments reads the next offset from the
 * tapped row, and furtherComments stamps the page that comes back. The paging state lives in the
 * records themselves, so no separate counter has to follow the list.
 */
#include "src/qa/qa_comment_rows.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "src/core/model/date_tool.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;

namespace {
constexpr std::int64_t kCommentPage = 10;

// Works on a copy, so the reply's own record stays unchanged. The relative date is stored as text
// here and does not move on while the row stays listed.
json listed(const json& comment, std::int64_t more, std::int64_t shown) {
  json stored = comment.is_object() ? comment : json::object();
  stored["more_comment_count"] = more;
  stored["current_show_comment_count"] = shown;
  stored["relative_date"] = DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(stored, "timestamp")));
  return stored;
}
}  // namespace

// The offset is the shown count stored in the tapped record, so rows must have gone through
// listedComments or furtherComments first.
void requestFurtherComments(const std::string& solutionId, const json& tapped, std::function<void(const json&)> page) {
  const json params = {{"limit", kCommentPage},
                       {"offset", platform::integerValue(field(tapped, "current_show_comment_count"))},
                       {"order", "asc"}};
  fetchSolutionComments(solutionId, params, std::move(page));
}

std::vector<json> listedComments(const json& answer) {
  const json comments = field(answer, "comments");
  std::vector<json> rows;
  if (!comments.is_array() || comments.empty()) return rows;
  const auto shown = static_cast<std::int64_t>(comments.size());
  // With a "comments_total" of 12 and 2 comments in the record, both rows get 10 more and 2 shown.
  const std::int64_t more = platform::integerValue(field(answer, "comments_total")) - shown;
  for (const auto& comment : comments) rows.push_back(listed(comment, more, shown));
  return rows;
}

std::vector<json> furtherComments(const json& tapped, const json& page) {
  std::vector<json> comments;
  if (!page.is_array()) return comments;
  for (const auto& comment : page) {
    // Entries that are not objects are dropped before counting, so they move neither the remaining
    // count nor the offset.
    if (comment.is_object()) comments.push_back(comment);
  }
  const auto n = static_cast<std::int64_t>(comments.size());
  // A tapped row with 12 more and 3 shown, and a page of 10, gives 2 remaining and 13 shown. The
  // remaining count stops at 0 when the page brings more than was expected.
  const std::int64_t remaining = std::max<std::int64_t>(0, platform::integerValue(field(tapped, "more_comment_count")) - n);
  const std::int64_t shown = platform::integerValue(field(tapped, "current_show_comment_count")) + n;
  for (auto& comment : comments) comment = listed(comment, remaining, shown);
  return comments;
}

// An answer record between two runs of comments ends the first one, so a neighbour that is no
// comment, or the edge of the list, marks an end. A comment with one only after it is First.
std::int32_t commentRowType(const std::vector<json>& list, std::size_t index) {
  const bool before = index > 0 && isComment(list[index - 1]);
  const bool after = index + 1 < list.size() && isComment(list[index + 1]);
  if (before) return after ? SubcommentContent::Middle : SubcommentContent::Last;
  return after ? SubcommentContent::First : SubcommentContent::Single;
}

std::shared_ptr<SubcommentContent> subcommentContentOf(const json& comment, const std::string& text, double width,
                                                       std::int32_t type, std::int64_t row, std::size_t index) {
  auto content = SubcommentContent::newContentWithUserName(
      textOf(comment, "username"), textOf(comment, "usercode"), text, {width, SubcommentContent::kUnboundedHeight},
      type, platform::integerValue(field(comment, "more_comment_count")));
  content->commentId = idOf(comment, "comment_id");
  content->solutionId = idOf(comment, "solution_id");
  content->cachedShowCommentCount = platform::integerValue(field(comment, "current_show_comment_count"));
  content->cachedCurrentPositionInList = row;
  // The table row and the list index are kept apart because a screen may put other rows above the
  // list.
  content->cachedDataListPosition = static_cast<std::int64_t>(index);
  content->timestamp = platform::unsignedLongLongValue(field(comment, "timestamp"));
  if (comment.contains("relative_date")) content->relativeDateString = textOf(comment, "relative_date");
  const json atId = field(comment, "at_usercode");
  const json atName = field(comment, "at_username");
  // The replied-to user is set only when both the id and the name are present, never one alone.
  if (!atId.is_null() && !atName.is_null()) {
    content->atUserId = platform::stringValue(atId);
    content->atUserName = platform::stringValue(atName);
  }
  if (comment.contains("at_content")) content->atComment = textOf(comment, "at_content");
  return content;
}

}  // namespace zelvo
