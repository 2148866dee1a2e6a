/*
 * Turns a payment link from a page into an order and tells whether the order is complete enough to
 * charge. The scheme is cut off by length and not compared, so the caller must have checked it.
 */
#include "src/web/pay_link.h"

#include <string_view>

namespace zelvo {

namespace {
// "iospay://"
constexpr std::size_t kPrefixLength = 9;

// The browser hands such a link over with the colon after an address value's scheme dropped:
// "successURL=http://host/paid" arrives as "successURL=http//host/paid".
std::string restoredValue(std::string_view value) {
  // "https//h" also begins with "http", but what follows is "s//h", so it falls to the second
  // scheme.
  for (std::string_view scheme : {"http", "https"}) {
    if (value.starts_with(scheme) && value.substr(scheme.size()).starts_with("//")) {
      return std::string(scheme) + ":" + std::string(value.substr(scheme.size()));
    }
  }
  return std::string(value);
}
}  // namespace

std::shared_ptr<PayEntity> payEntityFromLink(const std::string& link) {
  auto entity = std::make_shared<PayEntity>();
  if (link.size() <= kPrefixLength) return entity;
  std::string_view rest = std::string_view(link).substr(kPrefixLength);
  while (true) {
    const auto end = rest.find('&');
    const auto part = rest.substr(0, end);
    // Later "=" signs stay in the value, as in "successURL=http//h/p?a=b".
    if (const auto equals = part.find('='); equals != std::string_view::npos) {
      const auto key = part.substr(0, equals);
      std::string value = restoredValue(part.substr(equals + 1));
      if (key == "orderid") {
        entity->setOrderId(std::move(value));
      } else if (key == "value") {
        entity->setChannel(std::move(value));
      } else if (key == "successURL") {
        entity->setCallbackUrl(std::move(value));
      }
    }
    // Must come before the cut: npos + 1 wraps to 0, and the loop would never end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entity;
}

bool canBeCharged(const PayEntity& entity) {
  return entity.orderId() && !entity.orderId()->empty() && entity.channel() && !entity.channel()->empty();
}

}  // namespace zelvo
