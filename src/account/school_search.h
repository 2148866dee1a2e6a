#pragma once

#include <functional>
#include <string>
#include <vector>

#include "src/core/net/server_reply.h"

namespace zelvo {

// The schools "/geo/near" names.
struct SchoolList {
  ReplyOutcome outcome = ReplyOutcome::NetworkFailure;
  bool answered = false;           // a readable HTTP 200 reply, whatever its own "status"
  std::vector<std::string> names;  // in the server's order; only from a reply it accepted
};

using SchoolListHandler = std::function<void(const SchoolList& schools)>;

// The schools near a place, and the schools whose name holds a text.
void findSchoolsNear(double longitude, double latitude, SchoolListHandler done);
void findSchoolsNamed(const std::string& key, SchoolListHandler done);

}  // namespace zelvo
