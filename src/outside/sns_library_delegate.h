#pragma once

#include <memory>

#include "platform/services/social_client.h"

namespace zelvo {

// The application delegate as the platform clients' delegate, which routes what they hand back
// through the gateway; nothing when the running delegate is not one.
std::weak_ptr<platform::SocialClientDelegate> snsLibraryDelegate();

}  // namespace zelvo
