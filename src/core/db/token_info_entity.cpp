/*
 * Translates platform types between number and stored name by searching one table in either
 * direction, so the two lookups cannot disagree.
 */
#include "src/core/db/token_info_entity.h"

#include <array>
#include <utility>

namespace zelvo {

namespace {
// Numbers and names must both stay unique, since the first match wins. 3 and 8 have no entry, so
// they yield no name.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 7> kTypeNames{{
    {TokenInfoEntity::kQQ, "SocialNetworkTypeQQ"},
    {TokenInfoEntity::kSinaWeibo, "SocialNetworkTypeSinaWeibo"},
    {TokenInfoEntity::kAnonymous, "SocialNetworkTypeAnonymous"},
    {TokenInfoEntity::kQQZone, "SocialNetworkTypeQQZone"},
    {TokenInfoEntity::kWeixin, "SocialNetworkTypeWeixin"},
    {TokenInfoEntity::kWeixinTimeline, "SocialNetworkTypeWeixinTimeline"},
    {TokenInfoEntity::kPhone, "SocialNetworkTypePhone"},
}};
}  // namespace

std::optional<std::string> TokenInfoEntity::getSocialTypeNameForType(std::int32_t type) {
  for (const auto& [number, name] : kTypeNames) {
    if (number == type) return std::string(name);
  }
  return std::nullopt;
}

std::int32_t TokenInfoEntity::getSocialTypeFromName(std::string_view name) {
  for (const auto& [number, stored] : kTypeNames) {
    if (stored == name) return number;
  }
  // No entry uses 0, so it cannot be mistaken for a platform.
  return 0;
}

}  // namespace zelvo
