#include "platform/web/page_host.h"

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/shared_instance.h"
#include "platform/web/chromium_page_host.h"

namespace zelvo::platform {

namespace {

struct FactorySlot {
  PageHostFactory factory;
};

FactorySlot& factorySlot() {
  static SharedInstance<FactorySlot> shared;
  return shared.get();
}

}  // namespace

std::optional<std::string> WebNavigation::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::shared_ptr<PageHost> makePageHost() {
  auto& slot = factorySlot();
  if (slot.factory) return slot.factory();
  return ChromiumPageHost::make();
}

void setPageHostFactory(PageHostFactory factory) { factorySlot().factory = std::move(factory); }

}  // namespace zelvo::platform
