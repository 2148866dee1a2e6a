#pragma once

#include <cstddef>
#include <string>

namespace zelvo::platform {

// That many bytes from the system's cryptographic source as lower-case hex digits: the marks
// that tie an answer to the one request it belongs to, which nobody outside may guess.
std::string randomHex(std::size_t bytes);

}  // namespace zelvo::platform
