/*
 * Keeps a table of operations keyed by target and selector, and runs them by name.
 * registerOperation must come before the matching invoke, which otherwise gives nothing.
 */
#include "src/core/model/invoke_tool.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/foundation/shared_instance.h"

namespace zelvo {

namespace {

using Registry = std::map<std::pair<std::string, std::string>, InvokeTool::Operation>;

Registry& registry() {
  static platform::SharedInstance<Registry> shared;
  return shared.get();
}

}  // namespace

void InvokeTool::registerOperation(std::string target, std::string selector, Operation operation) {
  // Registering the same pair again replaces the earlier operation.
  registry().insert_or_assign({std::move(target), std::move(selector)}, std::move(operation));
}

std::optional<nlohmann::json> InvokeTool::invoke(std::string_view target, std::string_view selector,
                                                 const std::vector<nlohmann::json>& arguments) {
  auto& operations = registry();
  auto it = operations.find(std::make_pair(std::string(target), std::string(selector)));
  // An empty function can be registered; it is treated like an unknown name.
  if (it == operations.end() || !it->second) return std::nullopt;
  // Arguments 1, null, 2 reach the operation as just 1.
  auto end = std::find_if(arguments.begin(), arguments.end(),
                          [](const nlohmann::json& argument) { return argument.is_null(); });
  try {
    return it->second(std::vector<nlohmann::json>(arguments.begin(), end));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace zelvo
