// nlohmann-json, with its value type declared as compiled elsewhere (cmake/json_instance.cpp):
// the precompiled header includes this, so no unit instantiates its members again.
#pragma once

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
