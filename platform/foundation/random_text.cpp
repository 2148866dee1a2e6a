#include "platform/foundation/random_text.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zelvo::platform {

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  std::size_t filled = 0;
  while (filled < random.size()) {
    const ssize_t got = getrandom(random.data() + filled, random.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    // Without randomness no mark can be trusted; going on would hand out guessable ones.
    if (got <= 0) std::abort();
    filled += static_cast<std::size_t>(got);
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
