#include "platform/foundation/file_url.h"

#include "platform/foundation/ascii_text.h"

namespace zelvo::platform {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '%', '?' and '#' must stay out of this set: the decoder gives each a meaning of its own.
bool keptInPath(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

}  // namespace

std::string fileURLForPath(const std::filesystem::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, so that bytes above 127 give table indexes from 0 to 15.
  for (unsigned char c : path.string()) {
    if (keptInPath(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::optional<std::filesystem::path> pathForFileURL(std::string_view url) {
  constexpr std::string_view scheme = "file://";
  if (!equalsIgnoringCase(url.substr(0, scheme.size()), scheme)) return std::nullopt;
  url.remove_prefix(scheme.size());
  auto slash = url.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto host = url.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  url.remove_prefix(slash);
  // Cut before decoding, so an escaped %23 or %3F stays part of the path.
  url = url.substr(0, url.find_first_of("?#"));

  std::string path;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // Both digits must be present: "/%4" is refused.
    if (i + 2 >= url.size()) return std::nullopt;
    int high = hexDigit(url[i + 1]), low = hexDigit(url[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    char decoded = static_cast<char>(high * 16 + low);
    // A zero byte would end the path early in C calls.
    if (decoded == '\0') return std::nullopt;
    path += decoded;
    i += 2;
  }
  return std::filesystem::path(path);
}

}  // namespace zelvo::platform
