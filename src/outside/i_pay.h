#pragma once

#include <memory>

#include "src/outside/pay_entity.h"

namespace zelvo {

class PayCallback;

// A payment wrapper: pays an order and tells its delegate how it ended.
class IPay {
 public:
  virtual ~IPay() = default;
  // True once the payment of the order has started.
  virtual bool payWithEntity(const std::shared_ptr<PayEntity>& entity) = 0;
  virtual bool payWithPrice(double price) = 0;
  virtual std::shared_ptr<PayCallback> payCallbackDelegate() const = 0;
  virtual void setPayCallbackDelegate(std::weak_ptr<PayCallback> delegate) = 0;
};

}  // namespace zelvo
