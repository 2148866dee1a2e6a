#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample_server/sample_call.h"
#include "tools/sample_server/sample_content.h"
#include "tools/sample_server/sample_state.h"

namespace zelvo::sample {

// The sample server's paths and what answers each.
class SampleRoutes {
 public:
  // A path below "/api/v1". A route that needs a session answers needsLogin() to a request
  // whose cookie names none.
  void api(const std::string& path, SampleRoute route, bool needsSession);
  // Every path that begins with the prefix (the longest prefix wins).
  void prefix(const std::string& prefix, SampleRoute route);

  // The reply to a request; 404 with an empty body for a path no route names.
  fake::FakeReply answer(const fake::RecordedRequest& request, const SampleState& state) const;

 private:
  struct ApiRoute {
    SampleRoute route;
    bool needsSession = false;
  };
  std::map<std::string, ApiRoute> api_;
  std::vector<std::pair<std::string, SampleRoute>> prefixes_;
};

// Everything a set of routes works with.
struct SampleContext {
  SampleState& state;
  const SampleContent& content;
  const SampleHosts& hosts;
};

using ContextRoute = fake::FakeReply (*)(const SampleContext& context, SampleCall& call);
// A route that is handed the context with each call.
SampleRoute withContext(const SampleContext& context, ContextRoute route);

// The route sets, each in a file of its own.
// Login, registration, the session, the profile, the study targets, uploads of the avatar and
// the school search.
void addAccountRoutes(SampleRoutes& routes, const SampleContext& context);
// Items, knowledge points, answers, favourites and wrong items, statistics, the daily question,
// banners and talks.
void addPracticeRoutes(SampleRoutes& routes, const SampleContext& context);
// The user's messages.
void addMessageRoutes(SampleRoutes& routes, const SampleContext& context);
// The upload host, pictures and pages, the gift centre among them.
void addFileRoutes(SampleRoutes& routes, const SampleContext& context);
// The course store: course pages with order links, the page after a payment and the charge.
void addStoreRoutes(SampleRoutes& routes, const SampleContext& context);
// The Q&A problems on the items, their answers and the answers' comments, likes, deletions,
// acceptance and reports, and the problems students raise on items and free ones.
void addQARoutes(SampleRoutes& routes, const SampleContext& context);

}  // namespace zelvo::sample
