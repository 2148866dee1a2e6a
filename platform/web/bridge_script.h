#pragma once

#include <filesystem>
#include <string>

namespace zelvo::platform {

// The DevTools binding the page side of the bridge posts through.
inline constexpr const char* kBridgeBindingName = "__zelvoBridgePost";
// The page function the native side delivers replies through: (message id, value).
inline constexpr const char* kBridgeDeliverName = "__zelvoBridgeDeliver";

// The script that runs in every document before the page's own: it takes the binding away
// from the page and, in a top-level document of the web bundle, offers
// zelvoBridge.send(messageText, replyCallback) over it. Each message posts
// {"id": n, "data": messageText}; the reply to message n comes back through
// __zelvoBridgeDeliver(n, value) and runs the message's callback once.
std::string bridgeScript(const std::filesystem::path& bundleDirectory);

}  // namespace zelvo::platform
