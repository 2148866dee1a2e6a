// The one compiled copy of nlohmann-json's value type that cmake/json_instance.h declares.
#include "cmake/json_instance.h"

template class nlohmann::basic_json<>;
