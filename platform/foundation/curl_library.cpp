#include "platform/foundation/curl_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/foundation/log.h"

namespace zelvo::platform {

namespace {

struct Loader {
  std::once_flag loaded;
  CurlLibrary library;
  std::string failure;

  // Runs once, on whichever thread asks first; the others wait for it.
  void load() {
    std::call_once(loaded, [this] {
      void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        failure = std::string("cannot load libcurl: ") + dlerror();
        return;
      }
#define ZELVO_CURL_RESOLVE(name)                                                          \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "curl_" #name)); \
  if (!library.name) failure = "libcurl lacks curl_" #name;
      ZELVO_CURL_FUNCTIONS(ZELVO_CURL_RESOLVE)
#undef ZELVO_CURL_RESOLVE
      if (failure.empty()) library.global_init(CURL_GLOBAL_DEFAULT);
    });
  }
};

}  // namespace

const CurlLibrary& CurlLibrary::get() {
  // Never destroyed: the HTTP client lets go of its handles as the process ends.
  static Loader& shared = *new Loader;
  shared.load();
  if (!shared.failure.empty()) {
    writeLog(LogLevel::Error, "http", shared.failure);
    std::abort();
  }
  return shared.library;
}

}  // namespace zelvo::platform
