/*
 * Keeps text values in the shared object cache under prefixed keys. Writing, reading and removing
 * all build the key with getStoredKey, so a changed prefix would put entries stored under the old
 * one out of reach.
 */
#include "src/core/model/db_proxy.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/object_cache.h"

namespace zelvo {

using platform::ObjectCache;

namespace {

// A missing key stays missing rather than becoming the bare prefix, which is the entry an empty
// key maps to.
std::optional<std::string> storedKey(std::optional<std::string_view> key) {
  if (!key) return std::nullopt;
  return DBProxy::getStoredKey(*key);
}

}  // namespace

std::string DBProxy::getStoredKey(std::string_view key) {
  return "dbproxy_" + std::string(key);
}

void DBProxy::update_data_withKey(std::optional<std::string_view> key,
                                  std::optional<std::string_view> value) {
  if (!key || !value) return;
  ObjectCache::defaultCache().setObject(getStoredKey(*key), value);
}

void DBProxy::insert_key(std::optional<std::string_view> key, std::optional<std::string_view> value) {
  update_data_withKey(key, value);
}

void DBProxy::remove_data_withKey(std::optional<std::string_view> key) {
  ObjectCache::defaultCache().removeObjectForKey(storedKey(key));
}

std::optional<std::string> DBProxy::get_string_withKey(std::optional<std::string_view> key) {
  return ObjectCache::defaultCache().objectForKey(storedKey(key));
}

std::int32_t DBProxy::get_int_withKey(std::optional<std::string_view> key) {
  auto value = get_string_withKey(key);
  // A stored "0" and an absent entry look the same here.
  return value ? platform::intValue(*value) : 0;
}

}  // namespace zelvo
