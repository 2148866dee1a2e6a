#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/net/async_api.h"

namespace zelvo {

// The facade of the high-frequency lists: it adjusts the flag by subject and topic, asks
// "/exer/gaopin" for batches (each request gets a new ItemProxy as its handler) and works out
// the plan page's figures on beaten competitors.
class ItemProxy : public ZelvoAsyncJsonHandler {
 public:
  using ZelvoAsyncJsonHandler::ZelvoAsyncJsonHandler;

  static std::optional<std::string> getNextItem(std::int32_t kemu,
                                                const std::optional<std::string>& topic,
                                                std::int32_t flag);
  static void moveToNext(std::int32_t kemu, const std::optional<std::string>& topic,
                         std::int32_t flag);
  static void moveToLast(std::int32_t kemu, const std::optional<std::string>& topic,
                         std::int32_t flag);
  // Some English and Chinese topics add item kinds to the flag.
  static std::int32_t alterFlag(std::int32_t kemu, const std::optional<std::string>& topic,
                                std::int32_t flag);
  // Asks for a further batch of an adjusted flag's list, one request per subject and topic at
  // a time; the batch is stored and its item details are fetched ahead.
  static void fetchItems(std::int32_t kemu, const std::optional<std::string>& topic,
                         std::int32_t flag);

  // The share of competitors beaten after that many answers: 0 for a negative count, rising
  // from 0 towards 1.
  static double calculatePercentageOfExceedByAnswerCount(std::int64_t count);
  // How many more competitors, of 10,000, five further answers beat.
  static std::int64_t calculateExceedCountByFurtherAnswer(std::int64_t count);
};

}  // namespace zelvo
