#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

enum URLRequestMethod : std::int32_t {
  URLRequestMethodUNKNOWN = -1,
  URLRequestMethodGET = 0,
  URLRequestMethodPOST = 1,
  URLRequestMethodPUT = 2,
  URLRequestMethodDELETE = 3,
  URLRequestMethodHEAD = 4,
  URLRequestMethodPATCH = 5,
  URLRequestMethodWEIRDPOST = 6,
};

// Body kinds of an endpoint record: 1 sends the body as JSON, anything else form-encoded.
inline constexpr std::int32_t URLSerializerJSON = 1;

// One server call for NetworkRequest: its address, parameters, body kind and method. Texts that
// were never set read empty; parameters that were never set read null.
class URL {
 public:
  virtual ~URL() = default;

  // Sets the path, the parameters and the method.
  virtual void initWithApi(std::string api, nlohmann::json params, std::int32_t method);

  const std::string& api() const { return api_; }
  void setApi(std::string api) { api_ = std::move(api); }
  virtual std::string host() const { return host_; }
  void setHost(std::string host) { host_ = std::move(host); }
  virtual std::string url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  // The address with the parameters as a query; only NUrl builds it, and no client reads it.
  const std::optional<std::string>& absUrl() const { return absUrl_; }
  void setAbsUrl(std::optional<std::string> absUrl) { absUrl_ = std::move(absUrl); }
  const nlohmann::json& params() const { return params_; }
  void setParams(nlohmann::json params) { params_ = std::move(params); }
  std::int32_t serializerType() const { return serializerType_; }
  void setSerializerType(std::int32_t type) { serializerType_ = type; }
  std::int32_t requestMethod() const { return requestMethod_; }
  void setRequestMethod(std::int32_t method) { requestMethod_ = method; }

 protected:
  std::string api_;
  std::string host_;
  std::string url_;
  std::optional<std::string> absUrl_;
  nlohmann::json params_;
  std::int32_t serializerType_ = 0;
  std::int32_t requestMethod_ = URLRequestMethodUNKNOWN;
};

// A path below the API base: the address is always the global host, "/api/v1" and the path,
// whatever setHost or setUrl were given.
class ZVUrl : public URL {
 public:
  static std::shared_ptr<ZVUrl> api(std::string path);
  static std::shared_ptr<ZVUrl> api(std::string path, nlohmann::json params);
  static std::shared_ptr<ZVUrl> api(std::string path, nlohmann::json params, std::int32_t method);
  using URL::api;

  std::string host() const override;
  std::string url() const override;
};

// Built exactly like ZVUrl, on the same base.
class ZVCDNUrl : public URL {
 public:
  static std::shared_ptr<ZVCDNUrl> api(std::string path);
  static std::shared_ptr<ZVCDNUrl> api(std::string path, nlohmann::json params);
  static std::shared_ptr<ZVCDNUrl> api(std::string path, nlohmann::json params, std::int32_t method);
  using URL::api;

  std::string host() const override;
  std::string url() const override;
};

// A full address. The path-based factories and initialisers raise "Illegal".
class NUrl : public URL {
 public:
  static std::shared_ptr<NUrl> url(std::string address, nlohmann::json params);
  static std::shared_ptr<NUrl> url(std::string address, nlohmann::json params, std::int32_t method);
  static std::shared_ptr<NUrl> host(std::string base, std::string path, nlohmann::json params);
  static std::shared_ptr<NUrl> host(std::string base, std::string path, nlohmann::json params,
                                    std::int32_t method);
  using URL::host;
  using URL::url;

  [[noreturn]] static std::shared_ptr<NUrl> api(std::string path);
  [[noreturn]] static std::shared_ptr<NUrl> api(std::string path, nlohmann::json params);
  [[noreturn]] static std::shared_ptr<NUrl> api(std::string path, nlohmann::json params, std::int32_t method);
  using URL::api;
  [[noreturn]] void initWithApi(std::string api, nlohmann::json params, std::int32_t method) override;
  [[noreturn]] void initWithApi(std::string api, nlohmann::json params);

 private:
  void buildAbsUrl();
};

// The path with an id from outside (a push, a page) appended as one escaped path segment, so
// "/", "?", "#" or ".." in the id cannot reach another path or add a query: "/wenda/problems" and
// "p/../x?y" give "/wenda/problems/p%2F..%2Fx%3Fy". Ordinary ids come through unchanged.
std::string pathByAppendingId(std::string_view path, std::string_view id);

}  // namespace zelvo
