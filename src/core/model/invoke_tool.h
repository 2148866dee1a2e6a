#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo {

// Calls an operation chosen by name at run time. Operations are registered under a target
// name and a selector; an operation that has no result gives nothing.
class InvokeTool {
 public:
  using Operation =
      std::function<std::optional<nlohmann::json>(const std::vector<nlohmann::json>& arguments)>;

  static void registerOperation(std::string target, std::string selector, Operation operation);

  // The operation's result, called with the arguments up to the first null one (a null ends
  // the list). Nothing for an unknown target or selector, or when the operation throws.
  static std::optional<nlohmann::json> invoke(std::string_view target, std::string_view selector,
                                              const std::vector<nlohmann::json>& arguments);
};

}  // namespace zelvo
