#pragma once

#include <functional>
#include <map>
#include <string>

namespace zelvo {

// The seven headers of every API request and of every page the web views load from the server.
// Built at the first use in the process and kept unchanged, so "stage" stays what it was then.
class RequestHeaders {
 public:
  using Headers = std::map<std::string, std::string>;
  using Visitor = std::function<void(const std::string& name, const std::string& value)>;

  static const Headers& allHeaders();
  // Calls the visitor once for each header; an empty visitor does nothing, not even the building.
  static void accessAllHeadersWithBlock(const Visitor& visitor);
};

}  // namespace zelvo
