#include "platform/foundation/random_text.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace zelvo::platform {

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  // Without randomness no mark can be trusted; going on would hand out guessable ones.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    std::abort();
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char byte : random) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0x0F]);
  }
  return hex;
}

}  // namespace zelvo::platform
