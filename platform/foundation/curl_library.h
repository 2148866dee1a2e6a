#pragma once

#include <curl/curl.h>

namespace zelvo::platform {

// The libcurl calls the HTTP client and the cookie store make.
#define ZELVO_CURL_FUNCTIONS(X)                                                                   \
  X(global_init) X(easy_init) X(easy_cleanup) X(easy_reset) X(easy_setopt) X(easy_getinfo)         \
  X(easy_strerror) X(multi_init) X(multi_cleanup) X(multi_setopt) X(multi_add_handle)            \
  X(multi_remove_handle) X(multi_socket_action) X(multi_info_read) X(getdate)

// libcurl, loaded when first needed rather than with the program: it and the libraries it stands
// on (TLS, Kerberos, LDAP, SSH and more) take longer to load than a launch takes to draw its first
// frame, and the HTTP client first needs it on the loop's turn after the launch. (Loaded on a
// thread of its own beside the launch, it would hold up the launch's threads and page faults.)
struct CurlLibrary {
#define ZELVO_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  ZELVO_CURL_FUNCTIONS(ZELVO_CURL_MEMBER)
#undef ZELVO_CURL_MEMBER

  // The library, loaded on first use, with curl_global_init done. The process ends with a message
  // when the library or a call of it is missing: nothing of HTTP works without it, as a program
  // linked to it would not have started.
  static const CurlLibrary& get();
};

}  // namespace zelvo::platform
