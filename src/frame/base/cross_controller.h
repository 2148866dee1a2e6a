#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/ui/view_controller.h"
#include "src/frame/base/keyboard_hooks.h"

namespace zelvo {

// What every screen answers to: the weak link to the screen that opened it, the results handed
// back along that chain of openers, and the opener's flag for hiding the navigation bar again.
// Class names are the screens' own (NSStringFromClass).
class CrossControllerTransmissionProtocol {
 public:
  virtual ~CrossControllerTransmissionProtocol() = default;
  // To the direct opener, with no addressee.
  virtual void sendData(const nlohmann::json& data) = 0;
  // Up the chain of openers until a screen of the named class consumes it.
  virtual void sendData(const nlohmann::json& data, const std::string& controllerClassName) = 0;
  virtual bool receivedData(const nlohmann::json& data, const std::string& fromController,
                            const std::optional<std::string>& toController) = 0;
  // True when the screen consumed the data.
  virtual bool handleData(const nlohmann::json& data, const std::string& fromController) = 0;
  virtual bool navigationBarDidDisappear() const = 0;
  virtual void setNavigationBarDidDisappear(bool disappeared) = 0;
  virtual std::shared_ptr<platform::UIViewController> CCTPDelegate() const = 0;
  virtual void setCCTPDelegate(const std::shared_ptr<platform::UIViewController>& opener) = 0;
};

// The older family's way of handing a result to the opener; a screen that takes results so
// derives from it.
class CrossControllerProtocol {
 public:
  virtual ~CrossControllerProtocol() = default;
  virtual void receiveData(const nlohmann::json& data, const std::string& fromClass) = 0;

  // The screen as a taker of receiveData, when it is one: the older family and screens that
  // declare it; nullptr for anything else (the newer base among them).
  static CrossControllerProtocol* implementedBy(platform::UIViewController* screen) {
    return dynamic_cast<CrossControllerProtocol*>(screen);
  }
};

}  // namespace zelvo
