/*
 * Stands between callers and ItemStore: it adjusts the flag by subject and topic, then passes the
 * call on, so a list is read and moved under the same adjusted flag. When ItemStore runs low it
 * calls back into fetchItems with that flag, and the reply is stored under it and followed by a
 * request for the item details. A named lock keeps a second request for the same subject and topic
 * from starting while one is open. The last two functions compute progress figures and touch no
 * stored data.
 */
#include "src/practice/item_proxy.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/foundation/json_values.h"
#include "src/core/model/timeout_lock.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_store.h"

namespace zelvo {

using nlohmann::json;

namespace {

// Compares bytes, which also works for whole UTF-8 characters. A text shorter than the prefix
// gives a shorter substr and so compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<std::string> ItemProxy::getNextItem(std::int32_t kemu,
                                                  const std::optional<std::string>& topic,
                                                  std::int32_t flag) {
  return ItemStore::getNextItem(kemu, topic, alterFlag(kemu, topic, flag));
}

void ItemProxy::moveToNext(std::int32_t kemu, const std::optional<std::string>& topic,
                           std::int32_t flag) {
  ItemStore::moveToNext(kemu, topic, alterFlag(kemu, topic, flag));
}

void ItemProxy::moveToLast(std::int32_t kemu, const std::optional<std::string>& topic,
                           std::int32_t flag) {
  ItemStore::moveToLast(kemu, topic, alterFlag(kemu, topic, flag));
}

// Adds at most one kind of bit, as the first matching rule returns: a flag of 1 becomes 0x41,
// 0x101 or 5. The bits are set with OR, so adjusting an adjusted flag again changes nothing.
std::int32_t ItemProxy::alterFlag(std::int32_t kemu, const std::optional<std::string>& topic,
                                  std::int32_t flag) {
  if (!topic) return flag;
  const std::string_view t = *topic;
  if (kemu == KemuChuzhongYingyu && (t == "yuedujineng" || startsWith(t, "阅读理解")))
    return flag | 0x40;
  if ((kemu == KemuChuzhongYingyu || kemu == KemuGaozhongYingyu) &&
      (t == "shumianbiaoda" || startsWith(t, "文"))) {
    return flag | 0x100;
  }
  if (kemu == KemuChuzhongYuwen && (t == "zuowen" || endsWith(t, "作文"))) return flag | 0x100;
  if (kemu == KemuChuzhongYingyu && t == "英汉互译") return flag | 4;
  if (kemu == KemuChuzhongYuwen && t == "现代名句默写") return flag | 4;
  return flag;
}

void ItemProxy::fetchItems(std::int32_t kemu, const std::optional<std::string>& topic,
                           std::int32_t flag) {
  // Takes the flag as it is, without alterFlag, since ItemStore passes on one already adjusted.
  if (!topic || flag == 0) return;
  // The flag isn't part of the name, so lists of one topic with different flags share the lock.
  const std::string lockName = std::to_string(kemu) + *topic;
  if (TimeoutLock::isLocked(lockName)) return;
  TimeoutLock::lock(lockName);
  const std::string kemuKey = ZelvoKemu::getStringKemu(kemu);
  const json params = {
      {"topic", *topic}, {"flag", std::to_string(flag)}, {"t", 1}, {"kemu", kemuKey}};
  const std::string key = *topic;
  // Must run on every outcome of the request, failures included, or the lock would stay held after
  // the request has ended.
  auto release = [lockName] { TimeoutLock::unlock(lockName); };
  auto handler = std::make_shared<ItemProxy>(
      [=](const json& reply) {
        release();
        const json* questions = nullptr;
        if (reply.is_object()) {
          auto results = reply.find("results");
          if (results != reply.end() && results->is_object()) {
            auto found = results->find("questions");
            if (found != results->end() && found->is_array()) questions = &*found;
          }
        }
        // An empty batch leaves the stored list untouched; the lock is already released, so a
        // later call may ask again.
        if (!questions || questions->empty()) return;
        ItemStore::storeData(kemu, key, flag, *questions);
        std::vector<std::string> ids;
        for (const json& id : *questions) {
          if (auto text = platform::stringValue(id)) ids.push_back(std::move(*text));
        }
        ItemDetail::fetchItemsDetail(ids, kemuKey);
      },
      [release](std::int64_t, const json&) { release(); },
      [release](std::int64_t, const NSError&) { release(); },
      [release](std::int64_t, const NSError&) { release(); });
  AsyncAPI::getByApi("/exer/gaopin", params, false, handler);
}

// The curve equals tanh(0.02 * count): 0 answers give 0, 50 give about 0.76, and further answers
// add less and less.
double ItemProxy::calculatePercentageOfExceedByAnswerCount(std::int64_t count) {
  if (count < 0) return 0;
  return 2.0 / (std::exp(-0.04 * static_cast<double>(count)) + 1.0) - 1.0;
}

std::int64_t ItemProxy::calculateExceedCountByFurtherAnswer(std::int64_t count) {
  // So far along the curve stands at 1 and five more answers beat no one further.
  if (count > std::numeric_limits<std::int64_t>::max() - 5) return 0;
  const double gain = calculatePercentageOfExceedByAnswerCount(count + 5) -
                      calculatePercentageOfExceedByAnswerCount(count);
  // The cast drops the fraction: from 0 answers the gain is about 0.09967, which gives 996; from
  // 50 it gives 389.
  return static_cast<std::int64_t>(gain * 10000.0);
}

}  // namespace zelvo
