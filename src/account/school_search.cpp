/*
 * Asks "/geo/near" for school names, by coordinates or by a text; the two searches differ in their
 * parameters alone and share findSchools.
 */
#include "src/account/school_search.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/async_api.h"

namespace zelvo {

namespace {

constexpr const char* kSchoolSearchPath = "/geo/near";

void findSchools(const nlohmann::json& params, SchoolListHandler done) {
  AsyncAPI::getByApi(kSchoolSearchPath, params, false,
                     ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
                       // The outcome is copied first and the handler is called on failure too, so
                       // an empty list from an accepted reply can be told from a failed request.
                       SchoolList schools{reply.outcome(), reply.answered(), {}};
                       const auto& names = reply.field("schools");
                       if (reply.accepted() && names.is_array()) {
                         for (const auto& name : names) {
                           // An entry with no text form is skipped.
                           if (auto text = platform::stringValue(name)) schools.names.push_back(*text);
                         }
                       }
                       if (done) done(schools);
                     }));
}

}  // namespace

void findSchoolsNear(double longitude, double latitude, SchoolListHandler done) {
  findSchools({{"lng", longitude}, {"lat", latitude}}, std::move(done));
}

void findSchoolsNamed(const std::string& key, SchoolListHandler done) { findSchools({{"key", key}}, std::move(done)); }

}  // namespace zelvo
