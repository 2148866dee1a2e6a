#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/web/page_host.h"

namespace zelvo {

using platform::BridgeReply;

// Something that takes page messages: true when it handled the message, false to pass it on.
class BaseJavascriptHandler {
 public:
  virtual ~BaseJavascriptHandler() = default;
  virtual bool processJavascriptMessage(const nlohmann::json& message,
                                        const BridgeReply& callback) = 0;
};

// A screen's own page-message handler: one callback.
class ZelvoJavascriptHandler : public BaseJavascriptHandler {
 public:
  using Block = std::function<bool(const nlohmann::json& message, const BridgeReply& callback)>;

  ZelvoJavascriptHandler() = default;
  explicit ZelvoJavascriptHandler(Block onJSBlock) : onJSBlock_(std::move(onJSBlock)) {}

  const Block& onJSBlock() const { return onJSBlock_; }
  void setOnJSBlock(Block block) { onJSBlock_ = std::move(block); }

  // The callback's answer; false when there is none.
  bool processJavascriptMessage(const nlohmann::json& message,
                                const BridgeReply& callback) override {
    return onJSBlock_ ? onJSBlock_(message, callback) : false;
  }

 private:
  Block onJSBlock_;
};

}  // namespace zelvo
