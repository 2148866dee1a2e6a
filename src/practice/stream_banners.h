#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zelvo {

// Asks "/stream/top" for the study tab's banners of the stage ("sender" "a_" + stage word +
// "zhai"). `done` gets the reply's "messages" as they came, whatever their shape, only from a
// readable HTTP 200 reply that holds them.
void fetchStreamBanners(const std::string& stageText, std::function<void(const nlohmann::json& messages)> done);

}  // namespace zelvo
