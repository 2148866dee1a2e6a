#pragma once

#include <string>

namespace zelvo::sample {

// A password the server keeps, as a salted PBKDF2-HMAC-SHA256 digest
// ("pbkdf2-sha256$<iterations>$<salt>$<digest>", hex), so the state file never holds one
// in the clear.
std::string hashPassword(const std::string& password);
// Whether the password gives that digest; false for a text that is not one.
bool passwordMatchesHash(const std::string& password, const std::string& hashed);

}  // namespace zelvo::sample
