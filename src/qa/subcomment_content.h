#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"

namespace zelvo {

// How a comment row lays out: its texts, its place in the run of one answer's comments, and
// the positions the screen keeps up to date as rows come and go.
class SubcommentContent {
 public:
  // The row's place among its answer's comment rows.
  enum Type : std::int32_t { First = 0, Last = 1, Middle = 2, Single = 3 };
  // The height limit a row is laid out within: none.
  static constexpr double kUnboundedHeight = 99999;

  static std::shared_ptr<SubcommentContent> newContentWithUserName(std::optional<std::string> userName,
                                                                   std::optional<std::string> userId,
                                                                   std::optional<std::string> comment,
                                                                   platform::CGSize size, std::int32_t type,
                                                                   std::int64_t moreCommentCount) {
    auto content = std::make_shared<SubcommentContent>();
    content->userName = std::move(userName);
    content->userId = std::move(userId);
    content->comment = std::move(comment);
    content->bound = size;
    content->type = type;
    content->moreCommentCount = moreCommentCount;
    return content;
  }

  std::optional<std::string> comment;
  std::optional<std::string> userName;
  std::optional<std::string> userId;
  // The width the view lays out in, and a height limit.
  platform::CGSize bound;
  std::int32_t type = First;
  std::uint64_t timestamp = 0;
  std::optional<std::string> relativeDateString;
  std::optional<std::string> atComment;
  std::optional<std::string> atUserName;
  std::optional<std::string> atUserId;
  std::optional<std::string> commentId;
  std::optional<std::string> solutionId;
  // Comments of the answer shown so far: the offset of the next page.
  std::int64_t cachedShowCommentCount = 0;
  std::int64_t cachedCurrentPositionInList = 0;
  std::int64_t cachedDataListPosition = 0;
  // Comments of the answer not yet shown.
  std::int64_t moreCommentCount = 0;
  std::int64_t totalCommentCount = 0;
};

}  // namespace zelvo
