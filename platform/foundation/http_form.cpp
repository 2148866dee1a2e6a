/*
 * Turns parameters into HTTP bodies and query text. A JSON object is walked recursively into
 * key=value pairs that share one output string, with keys and values percent-escaped on the way.
 * Uploads are built instead as multipart parts appended to a growing buffer, which gets its
 * closing boundary only when the body is asked for.
 */
#include "platform/foundation/http_form.h"

#include <cmath>
#include <random>

#include "platform/foundation/json_values.h"

namespace zelvo::platform {

namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Recurses with the path so far as the key and writes at the leaves: {"a":{"b":[1,2]}} gives the
// key a[b][] twice, written a%5Bb%5D%5B%5D=1&a%5Bb%5D%5B%5D=2. An empty object or array has no
// leaf and so writes nothing.
void appendPairs(std::string& out, const std::string& key, const nlohmann::json& value) {
  auto pair = [&out](const std::string& k, const std::string* v) {
    if (!out.empty()) out += '&';
    out += formEscape(k);
    if (v) {
      out += '=';
      out += formEscape(*v);
    }
  };
  if (value.is_object()) {
    for (auto& [inner, innerValue] : value.items()) appendPairs(out, key + "[" + inner + "]", innerValue);
  } else if (value.is_array()) {
    for (auto& element : value) appendPairs(out, key + "[]", element);
  } else if (value.is_null()) {
    pair(key, nullptr);
  } else {
    auto text = formValueText(value);
    pair(key, &text);
  }
}

// Quoted names in part headers: a quote or line break in a name must not end the header.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out + "\"";
}

}  // namespace

std::string percentEscape(std::string_view text, std::string_view keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text: é is C3 A9
  // and becomes %C3%A9.
  for (unsigned char c : text) {
    if (isAsciiAlnum(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string formEscape(std::string_view text) { return percentEscape(text, "-._~/?"); }

std::string formValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  if (value.is_null()) return "";
  if (value.is_number_float()) {
    // A whole decimal reads as the number people write: 2.0 is "2".
    double number = value.get<double>();
    // The bound keeps the cast within long long and the digits exact; 2.5, 1e15 and larger, and
    // non-finite values go on to jsonText.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15) {
      return std::to_string(static_cast<long long>(number));
    }
  }
  return jsonText(value);
}

std::string formURLEncode(const nlohmann::json& params) {
  std::string out;
  if (!params.is_object()) return out;
  for (auto& [key, value] : params.items()) appendPairs(out, key, value);
  return out;
}

MultipartFormData::MultipartFormData() {
  std::random_device device;
  std::mt19937_64 random(device());
  static constexpr char digits[] = "0123456789abcdef";
  std::string boundary = "Boundary+";
  // Nine fixed characters and 24 digits make 33, within the 70 that multipart allows.
  for (int i = 0; i < 24; ++i) boundary += digits[random() % 16];
  boundary_ = boundary;
}

MultipartFormData::MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartFormData::appendField(std::string_view name, std::string_view value) {
  parts_ += "--" + boundary_ + "\r\n";
  parts_ += "Content-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n";
  parts_ += value;
  parts_ += "\r\n";
}

void MultipartFormData::appendFile(std::string_view name, std::string_view fileName,
                                   std::string_view mimeType, std::string_view data) {
  parts_ += "--" + boundary_ + "\r\n";
  parts_ +=
      "Content-Disposition: form-data; name=" + quoted(name) + "; filename=" + quoted(fileName) + "\r\n";
  parts_ += "Content-Type: " + std::string(mimeType) + "\r\n\r\n";
  parts_ += data;
  parts_ += "\r\n";
}

std::string MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

// The closing boundary goes on a copy, so more parts can be appended after a call and body() asked
// again.
std::string MultipartFormData::body() const { return parts_ + "--" + boundary_ + "--\r\n"; }

}  // namespace zelvo::platform
