#pragma once

#include <stdexcept>
#include <string>

namespace zelvo::platform {

// A programming error with a name and a reason, as the platform raises them ("illegal", "Illegal").
// Never caught by the app: it marks code that must be fixed.
class NSException : public std::logic_error {
 public:
  NSException(std::string name, std::string reason)
      : std::logic_error(reason), name_(std::move(name)), reason_(std::move(reason)) {}
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string name_;
  std::string reason_;
};

}  // namespace zelvo::platform
