#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zelvo::platform {

// Where the stand-ins of outside services put what their service would send: one file per
// service under Library/Caches/outbox/, one JSON object a line, appended in the order sent.
class Outbox {
 public:
  // Library/Caches/outbox/<service>.jsonl
  static std::filesystem::path path(std::string_view service);
  // Appends the record as one line. Returns false when the file cannot be written.
  static bool append(std::string_view service, const nlohmann::json& record);
};

}  // namespace zelvo::platform
