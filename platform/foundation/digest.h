#pragma once

#include <string>
#include <string_view>

namespace zelvo::platform {

// The SHA-256 digest of the bytes as 64 lower-case hex digits. Used to turn outside text (cache
// keys, image addresses) into file names that cannot leave their folder.
std::string sha256Hex(std::string_view bytes);

}  // namespace zelvo::platform
