/*
 * Passes each analytics call to the tools whose bits are set in flags_. The reporting methods go
 * through forward, which walks the bits and asks analyticsTool for each tool; that lookup goes
 * from bit to class name to shared object. The first lookup also starts the tool, which is how
 * setFlags starts the enabled ones.
 */
#include "src/outside/analytics_proxy.h"

#include "platform/foundation/shared_instance.h"
#include "src/outside/bugly_qq_framework.h"
#include "src/outside/ga_framework.h"
#include "src/outside/umeng_framework.h"

namespace zelvo {

namespace {

// Adapter class name to its shared tool.
StatsProtocol* toolNamed(const std::string& name) {
  // Holds functions rather than objects, so filling the table starts no tool; only the entry asked
  // for is run.
  static const std::map<std::string, StatsProtocol* (*)()> tools{
      {"GAFrameWork", []() -> StatsProtocol* { return &GAFrameWork::frameworkInit(); }},
      {"UMengFrameWork", []() -> StatsProtocol* { return &UMengFrameWork::frameworkInit(); }},
      {"BuglyQQFrameWork", []() -> StatsProtocol* { return &BuglyQQFrameWork::frameworkInit(); }},
  };
  auto it = tools.find(name);
  return it == tools.end() ? nullptr : it->second();
}

}  // namespace

AnalyticsProxy& AnalyticsProxy::defaultProxy() {
  static platform::SharedInstance<AnalyticsProxy> shared;
  return shared.get();
}

// The bits must run 1, 2, 4 and so on without a gap, because walk derives them from the number of
// entries. A fourth tool has to take 8: under 16 it would not be reached.
AnalyticsProxy::AnalyticsProxy()
    : toolMap_{{1, "GAFrameWork"}, {2, "UMengFrameWork"}, {4, "BuglyQQFrameWork"}} {}

// The table is filled by the default constructor first; with an empty one setFlags would start
// nothing.
AnalyticsProxy::AnalyticsProxy(std::int32_t flags) : AnalyticsProxy() { setFlags(flags); }

void AnalyticsProxy::setFlags(std::int32_t flags) {
  flags_ = flags;
  // The returned tool is ignored; the lookup is made for the start it causes.
  walk(flags_, [this](std::int32_t bit) { analyticsTool(bit); });
}

// Does not look at flags_, so asking for a bit that is not enabled starts its tool as well.
StatsProtocol* AnalyticsProxy::analyticsTool(std::int32_t bit) {
  auto it = toolMap_.find(bit);
  return it == toolMap_.end() ? nullptr : toolNamed(it->second);
}

void AnalyticsProxy::walk(std::int32_t bits,
                          const std::function<void(std::int32_t bit)>& action) const {
  // One bit per slot of the table, so bits above the table's reach are never visited.
  std::uint32_t bit = 1;
  // With three entries and bits 5, the loop tests 1, 2 and 4 and runs the action for 1 and 4. Bits
  // 8 alone runs nothing.
  for (std::size_t index = 0; index < toolMap_.size(); ++index, bit <<= 1) {
    auto signedBit = static_cast<std::int32_t>(bit);
    // Ends the walk once the bit no longer fits a positive signed number, which would take a table
    // of more than 31 entries.
    if (signedBit <= 0) break;
    if ((bits & signedBit) > 0) action(signedBit);
  }
}

void AnalyticsProxy::forward(const std::function<void(StatsProtocol&)>& call) {
  walk(flags_, [&](std::int32_t bit) {
    // A bit whose class name has no entry in toolNamed is passed over, and the remaining tools
    // still get the call.
    if (auto* tool = analyticsTool(bit)) call(*tool);
  });
}

void AnalyticsProxy::sendEventWithCategory(const std::string& category, const std::string& action,
                                           const std::string& label) {
  forward([&](StatsProtocol& tool) { tool.sendEventWithCategory(category, action, label); });
}

void AnalyticsProxy::sendEventWithCategory(const std::string& category, const std::string& action,
                                           const std::string& label, const nlohmann::json& value) {
  forward([&](StatsProtocol& tool) { tool.sendEventWithCategory(category, action, label, value); });
}

void AnalyticsProxy::sendSocialEventWithNetworkType(std::int32_t networkType,
                                                    const std::string& action,
                                                    const std::string& target) {
  forward([&](StatsProtocol& tool) {
    tool.sendSocialEventWithNetworkType(networkType, action, target);
  });
}

void AnalyticsProxy::reportError(const std::string& description) {
  forward([&](StatsProtocol& tool) { tool.reportError(description); });
}

void AnalyticsProxy::reportFatal() {
  forward([](StatsProtocol& tool) { tool.reportFatal(); });
}

}  // namespace zelvo
