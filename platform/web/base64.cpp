#include "platform/web/base64.h"

#include <glib.h>

namespace zelvo::platform {

namespace {

bool isBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Whole groups of four digits, with "=" only as the last one or two characters.
bool isBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  std::size_t digits = text.size();
  while (digits > 0 && text.size() - digits < 2 && text[digits - 1] == '=') --digits;
  for (std::size_t i = 0; i < digits; ++i) {
    if (!isBase64Digit(text[i])) return false;
  }
  return true;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string encoded(text);
  g_free(text);
  return encoded;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // GLib's decoder skips whatever is not base64; such text is not what it claims to be.
  if (!isBase64(text)) return std::nullopt;
  if (text.empty()) return std::string();
  const std::string terminated(text);
  gsize length = 0;
  guchar* bytes = g_base64_decode(terminated.c_str(), &length);
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return decoded;
}

}  // namespace zelvo::platform
