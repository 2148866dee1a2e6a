#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::platform {

// Percent-escapes UTF-8 text, leaving unescaped only ASCII letters, digits and the characters of
// `keep`. Upper-case hex digits.
std::string percentEscape(std::string_view text, std::string_view keep);

// The form writer's rule for keys and values: letters, digits and "-._~/?" stay as they are.
std::string formEscape(std::string_view text);

// A JSON value as the form writer writes it: text as is, integers and decimals in their shortest
// form, true/false as 1/0, anything else (objects, arrays) as compact JSON text.
std::string formValueText(const nlohmann::json& value);

// application/x-www-form-urlencoded text of a parameter object: keys in ascending order, nested
// objects as "key[inner]", arrays as one "key[]" pair per element, null as the key alone, pairs
// joined by "&", every key and value escaped with formEscape. A value that is not an object
// gives "".
std::string formURLEncode(const nlohmann::json& params);

// A multipart/form-data body for uploads.
class MultipartFormData {
 public:
  MultipartFormData();  // a fresh random boundary
  explicit MultipartFormData(std::string boundary);

  void appendField(std::string_view name, std::string_view value);
  void appendFile(std::string_view name, std::string_view fileName, std::string_view mimeType,
                  std::string_view data);

  const std::string& boundary() const { return boundary_; }
  // "multipart/form-data; boundary=<boundary>"
  std::string contentType() const;
  // Every part, then the closing boundary.
  std::string body() const;

 private:
  std::string boundary_;
  std::string parts_;
};

}  // namespace zelvo::platform
