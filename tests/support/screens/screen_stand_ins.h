#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/frame/screen_classes.h"

namespace zelvo::testkit {

// Screen classes made by stand-ins for one test. When it ends, each name gets back the factory
// it had before, so no later test of the same program meets a stand-in (or one that points into
// an ended fixture).
class ScreenStandIns {
 public:
  ScreenStandIns() = default;
  ScreenStandIns(const ScreenStandIns&) = delete;
  ScreenStandIns& operator=(const ScreenStandIns&) = delete;
  ~ScreenStandIns() {
    for (auto kept = saved_.rbegin(); kept != saved_.rend(); ++kept) {
      ScreenClasses::registerClassWithParams(kept->first, kept->second);
    }
  }

  void replace(const std::string& className, ScreenClasses::Factory factory) {
    save(className);
    ScreenClasses::registerClass(className, std::move(factory));
  }
  void replaceWithParams(const std::string& className, ScreenClasses::ParamsFactory factory) {
    save(className);
    ScreenClasses::registerClassWithParams(className, std::move(factory));
  }

 private:
  void save(const std::string& className) { saved_.emplace_back(className, ScreenClasses::factoryOf(className)); }

  std::vector<std::pair<std::string, ScreenClasses::ParamsFactory>> saved_;
};

}  // namespace zelvo::testkit
