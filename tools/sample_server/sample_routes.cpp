/*
 * Matches a request's path to the route that answers it: exact paths below the API base first,
 * then the longest matching prefix, then a bare 404. The session cookie is resolved to a phone
 * before that, so a route can read it from the call.
 */
#include "tools/sample_server/sample_routes.h"

namespace zelvo::sample {

namespace {

constexpr std::string_view kApiBase = "/api/v1";

}  // namespace

void SampleRoutes::api(const std::string& path, SampleRoute route, bool needsSession) {
  api_[path] = ApiRoute{std::move(route), needsSession};
}

void SampleRoutes::prefix(const std::string& prefix, SampleRoute route) {
  prefixes_.emplace_back(prefix, std::move(route));
}

// The lambda copies the struct, whose members are references: the caller's SampleContext may go,
// but the state, content and hosts must outlive the route.
SampleRoute withContext(const SampleContext& context, ContextRoute route) {
  return [context, route](SampleCall& call) { return route(context, call); };
}

fake::FakeReply SampleRoutes::answer(const fake::RecordedRequest& request,
                                     const SampleState& state) const {
  SampleCall call(request);
  if (auto token = call.sessionToken(); !token.empty()) call.phone = state.phoneOfSession(token);
  if (request.path.rfind(kApiBase, 0) == 0) {
    auto found = api_.find(request.path.substr(kApiBase.size()));
    if (found != api_.end()) {
      if (found->second.needsSession && !call.phone) return needsLogin();
      return found->second.route(call);
    }
  }
  const SampleRoute* best = nullptr;
  std::size_t bestLength = 0;
  for (auto& [prefix, route] : prefixes_) {
    // With >= the later of two equal prefixes wins, and an empty prefix can match at length 0.
    if (request.path.rfind(prefix, 0) == 0 && prefix.size() >= bestLength) {
      best = &route;
      bestLength = prefix.size();
    }
  }
  if (best) return (*best)(call);
  fake::FakeReply missing;
  missing.status = 404;
  missing.contentType.clear();
  return missing;
}

}  // namespace zelvo::sample
