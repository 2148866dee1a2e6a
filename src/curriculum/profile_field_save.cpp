/*
 * Posts profile fields to a server path and reports the judged reply through a callback, which may
 * be empty.
 */
#include "src/curriculum/profile_field_save.h"

#include "src/core/net/network_request.h"

namespace zelvo {

void saveProfileFields(const std::string& path, nlohmann::json params, std::function<void(bool saved)> done) {
  NetworkRequest::defaultRequest().weirdPost(
      ZVUrl::api(path, std::move(params)), NetworkHandler::judged([done = std::move(done)](const ServerReply& reply) {
        if (done) done(reply.accepted());
      }));
}

}  // namespace zelvo
