#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// Standard base64 with padding, as the DevTools protocol carries binary data.
std::string base64Encode(std::string_view bytes);
// Nothing when the text is not base64.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace zelvo::platform
