/*
 * Builds the endpoint records that describe a server call. ZVUrl and ZVCDNUrl keep only a path and
 * work out the address whenever it is asked for, while NUrl stores a full address and also makes a
 * readable form of it with the query. The path records are filled through initWithApi, which NUrl
 * forbids, so its factories use the setters and finish with buildAbsUrl. pathByAppendingId stands
 * apart and prepares paths that end in an id.
 */
#include "src/core/net/zv_url.h"

#include "platform/foundation/exception.h"
#include "platform/foundation/http_form.h"
#include "platform/foundation/json_values.h"
#include "src/core/net/host_provider.h"

namespace zelvo {

namespace {

// The host is asked for at each call and not stored, so an existing record follows whatever the
// provider returns at that moment.
std::string apiBase() { return HostProvider::globalHost() + "/api/v1"; }

// Works for record types whose initWithApi is usable; with NUrl it would throw.
template <class Record>
std::shared_ptr<Record> makeRecord(std::string path, nlohmann::json params, std::int32_t method) {
  auto record = std::make_shared<Record>();
  record->initWithApi(std::move(path), std::move(params), method);
  return record;
}

[[noreturn]] void unavailable() { throw platform::NSException("Illegal", "this method is unavailable"); }

}  // namespace

// Leaves the body kind, host and address fields as they were, so using it again on a record does
// not reset them.
void URL::initWithApi(std::string api, nlohmann::json params, std::int32_t method) {
  setApi(std::move(api));
  setParams(std::move(params));
  setRequestMethod(method);
}

std::shared_ptr<ZVUrl> ZVUrl::api(std::string path) {
  return makeRecord<ZVUrl>(std::move(path), nullptr, URLRequestMethodUNKNOWN);
}
std::shared_ptr<ZVUrl> ZVUrl::api(std::string path, nlohmann::json params) {
  return makeRecord<ZVUrl>(std::move(path), std::move(params), URLRequestMethodUNKNOWN);
}
std::shared_ptr<ZVUrl> ZVUrl::api(std::string path, nlohmann::json params, std::int32_t method) {
  return makeRecord<ZVUrl>(std::move(path), std::move(params), method);
}
std::string ZVUrl::host() const { return apiBase(); }
std::string ZVUrl::url() const { return apiBase() + api_; }

std::shared_ptr<ZVCDNUrl> ZVCDNUrl::api(std::string path) {
  return makeRecord<ZVCDNUrl>(std::move(path), nullptr, URLRequestMethodUNKNOWN);
}
std::shared_ptr<ZVCDNUrl> ZVCDNUrl::api(std::string path, nlohmann::json params) {
  return makeRecord<ZVCDNUrl>(std::move(path), std::move(params), URLRequestMethodUNKNOWN);
}
std::shared_ptr<ZVCDNUrl> ZVCDNUrl::api(std::string path, nlohmann::json params, std::int32_t method) {
  return makeRecord<ZVCDNUrl>(std::move(path), std::move(params), method);
}
std::string ZVCDNUrl::host() const { return apiBase(); }
std::string ZVCDNUrl::url() const { return apiBase() + api_; }

std::shared_ptr<NUrl> NUrl::url(std::string address, nlohmann::json params) {
  return url(std::move(address), std::move(params), URLRequestMethodUNKNOWN);
}

std::shared_ptr<NUrl> NUrl::url(std::string address, nlohmann::json params, std::int32_t method) {
  auto record = std::make_shared<NUrl>();
  record->setUrl(std::move(address));
  record->setParams(std::move(params));
  record->setRequestMethod(method);
  // Comes last because it reads the address and the parameters. A later setUrl or setParams does
  // not renew the built text.
  record->buildAbsUrl();
  return record;
}

std::shared_ptr<NUrl> NUrl::host(std::string base, std::string path, nlohmann::json params) {
  return host(std::move(base), std::move(path), std::move(params), URLRequestMethodUNKNOWN);
}

std::shared_ptr<NUrl> NUrl::host(std::string base, std::string path, nlohmann::json params,
                                 std::int32_t method) {
  auto record = std::make_shared<NUrl>();
  // Joined before base and path are moved away below. Nothing is put between them: "h" and "/p"
  // give "h/p", but "h" and "p" give "hp".
  record->setUrl(base + path);
  record->setHost(std::move(base));
  record->setApi(std::move(path));
  record->setParams(std::move(params));
  record->setRequestMethod(method);
  record->buildAbsUrl();
  return record;
}

std::shared_ptr<NUrl> NUrl::api(std::string) { unavailable(); }
std::shared_ptr<NUrl> NUrl::api(std::string, nlohmann::json) { unavailable(); }
std::shared_ptr<NUrl> NUrl::api(std::string, nlohmann::json, std::int32_t) { unavailable(); }
// Overridden as well as the factories, so that a call through a URL reference also throws instead
// of setting a path that url() would not show.
void NUrl::initWithApi(std::string, nlohmann::json, std::int32_t) { unavailable(); }
void NUrl::initWithApi(std::string, nlohmann::json) { unavailable(); }

void NUrl::buildAbsUrl() {
  // Plain text, nothing escaped: the address is for reading, no client requests it.
  if (params_.is_null() || (params_.is_object() && params_.empty())) {
    absUrl_ = url_;
  } else if (params_.is_string()) {
    // A text is taken as a finished query: "/list" with "a=1" gives "/list?a=1", and an empty text
    // still leaves the "?".
    absUrl_ = url_ + "?" + platform::stringValue(params_).value_or("");
  } else if (params_.is_object()) {
    std::string query;
    // Members come in the sorted key order of the JSON object, not in the order they were added.
    for (auto& [key, value] : params_.items()) {
      if (!query.empty()) query += '&';
      query += key + "=" + platform::formValueText(value);
    }
    absUrl_ = url_ + "?" + query;
  } else {
    // An array, number or boolean has no query form here, so the record ends with no absolute
    // address at all.
    absUrl_.reset();
  }
}

std::string pathByAppendingId(std::string_view path, std::string_view id) {
  std::string result(path);
  // Exactly one slash is added when the path lacks it, so "/a" and "/a/" give the same result; an
  // empty path becomes "/".
  if (result.empty() || result.back() != '/') result += '/';
  // The escaping below leaves dots as they are, so an id that is nothing but one or two dots is
  // spelled out here. An id such as "a.b" keeps its dot.
  if (id == "." || id == "..") return result + (id == "." ? "%2E" : "%2E%2E");
  return result + platform::percentEscape(id, "-._~");
}

}  // namespace zelvo
