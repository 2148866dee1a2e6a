#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"

namespace zelvo {

// One order being paid: the store's order id, the channel code ("alipay", "wx", "upacp", "bfb")
// and the page to load once paid. Amount, subject, body and the presenting screen are never set.
class PayEntity {
 public:
  const std::optional<std::string>& orderId() const { return orderId_; }
  void setOrderId(std::optional<std::string> id) { orderId_ = std::move(id); }
  const std::optional<std::string>& channel() const { return channel_; }
  void setChannel(std::optional<std::string> channel) { channel_ = std::move(channel); }
  const std::optional<std::string>& callbackUrl() const { return callbackUrl_; }
  void setCallbackUrl(std::optional<std::string> url) { callbackUrl_ = std::move(url); }
  double amount() const { return amount_; }
  void setAmount(double amount) { amount_ = amount; }
  const std::optional<std::string>& subject() const { return subject_; }
  void setSubject(std::optional<std::string> subject) { subject_ = std::move(subject); }
  const std::optional<std::string>& body() const { return body_; }
  void setBody(std::optional<std::string> body) { body_ = std::move(body); }
  std::shared_ptr<platform::UIViewController> RBController() const { return RBController_.lock(); }
  void setRBController(std::weak_ptr<platform::UIViewController> controller) { RBController_ = std::move(controller); }

 private:
  std::optional<std::string> orderId_;
  std::optional<std::string> channel_;
  std::optional<std::string> callbackUrl_;
  double amount_ = 0;
  std::optional<std::string> subject_;
  std::optional<std::string> body_;
  std::weak_ptr<platform::UIViewController> RBController_;
};

}  // namespace zelvo
