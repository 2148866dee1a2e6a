/*
 * Makes and checks salted password hashes. hashPassword draws a salt, stretches the password with
 * derive and writes both as hex between "$" signs; passwordMatchesHash takes such a text apart,
 * derives again with the stored salt and compares. A part that does not parse, or a failed
 * derivation, reads as no match.
 */
#include "tools/sample_server/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/random_text.h"

namespace zelvo::sample {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// passwordMatchesHash demands this very count, so changing it makes every hash stored before stop
// matching.
constexpr int kIterations = 100000;
constexpr std::size_t kDigestBytes = 32;

std::optional<std::vector<unsigned char>> bytesOfHex(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // from_chars stops at the first character that is no hex digit, so "4g" leaves end one short
    // and is refused.
    auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<unsigned char>> derive(const std::string& password, const std::vector<unsigned char>& salt,
                                                 int iterations) {
  std::vector<unsigned char> digest(kDigestBytes);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(digest.size()), digest.data()) != 1) {
    return std::nullopt;
  }
  return digest;
}

std::string hexOf(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

// The fields between "$" signs.
std::vector<std::string_view> fieldsOf(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const auto dollar = text.find('$');
    fields.push_back(text.substr(0, dollar));
    if (dollar == std::string_view::npos) return fields;
    text.remove_prefix(dollar + 1);
  }
}

}  // namespace

std::string hashPassword(const std::string& password) {
  const auto salt = bytesOfHex(platform::randomHex(16));
  const auto digest = salt ? derive(password, *salt, kIterations) : std::nullopt;
  // The "" stands for failure and matches no password: fieldsOf gives it one field, not four.
  if (!digest) return "";
  return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + hexOf(*salt) + "$" + hexOf(*digest);
}

bool passwordMatchesHash(const std::string& password, const std::string& hashed) {
  const auto fields = fieldsOf(hashed);
  if (fields.size() != 4 || fields[0] != kScheme) return false;
  int iterations = 0;
  auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
  // A damaged state cannot make a login spin: the count is ours.
  if (error != std::errc() || end != fields[1].data() + fields[1].size() || iterations != kIterations) return false;
  const auto salt = bytesOfHex(fields[2]);
  const auto expected = bytesOfHex(fields[3]);
  // The length is checked first because the comparison below reads 32 bytes from both sides; 32
  // bytes are 64 hex digits.
  if (!salt || !expected || expected->size() != kDigestBytes) return false;
  const auto digest = derive(password, *salt, iterations);
  // Unlike memcmp, CRYPTO_memcmp does not stop at the first differing byte, so its time does not
  // depend on where they differ.
  return digest && CRYPTO_memcmp(digest->data(), expected->data(), kDigestBytes) == 0;
}

}  // namespace zelvo::sample
