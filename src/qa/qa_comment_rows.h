#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/qa/subcomment_content.h"

namespace zelvo {

// Comment rows as the Q&A screens list them: each comment record follows its answer, carrying
// "more_comment_count" (the answer's comments not shown yet), "current_show_comment_count" (those
// shown, the offset of the next page) and "relative_date".

// The comments an answer record arrives with, ready to be listed after it.
std::vector<nlohmann::json> listedComments(const nlohmann::json& answer);
// A page of further comments to list after the tapped comment record.
std::vector<nlohmann::json> furtherComments(const nlohmann::json& tapped, const nlohmann::json& page);
// Asks the answer's next page of comments after the tapped comment record; `page` gets the page's
// comments, or null when none came (a failure or an empty page).
void requestFurtherComments(const std::string& solutionId, const nlohmann::json& tapped,
                            std::function<void(const nlohmann::json& comments)> page);
// The row's place among its answer's comments, told by the entries beside it.
std::int32_t commentRowType(const std::vector<nlohmann::json>& list, std::size_t index);
// The layout record of the comment at list index `index`, drawn at table row `row` with the text
// and within the width.
std::shared_ptr<SubcommentContent> subcommentContentOf(const nlohmann::json& comment, const std::string& text,
                                                       double width, std::int32_t type, std::int64_t row,
                                                       std::size_t index);

}  // namespace zelvo
