#pragma once

#include <nlohmann/json.hpp>

namespace zelvo {

// Stores the user record a phone login's reply names: the profile's school, sex and nick and
// the account's unique id "code" over the stored record. When "code" names another account
// than the stored record's, that account's local data is wiped first and the record starts
// empty, so nothing of it (its unreported answers among it) passes to the new one.
// Answers whether the reply says the account was made just now ("created").
bool recordPhoneLogin(const nlohmann::json& loginReply);

}  // namespace zelvo
