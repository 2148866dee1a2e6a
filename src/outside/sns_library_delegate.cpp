/*
 * Casts the app delegate on each call; a failed cast gives an empty weak pointer.
 */
#include "src/outside/sns_library_delegate.h"

#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

std::weak_ptr<platform::SocialClientDelegate> snsLibraryDelegate() {
  return std::dynamic_pointer_cast<platform::SocialClientDelegate>(ZelvoAppDelegate::getAppDelegate());
}

}  // namespace zelvo
