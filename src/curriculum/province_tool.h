#pragma once

#include <string>
#include <vector>

namespace zelvo {

class ProvinceTool {
 public:
  // The 31 province names in picker order, short forms without 省 or 市.
  static std::vector<std::string> getProvinceList();
};

}  // namespace zelvo
