/*
 * Hashes the bytes with GLib into 64 lower-case hex digits, copied into a string before GLib's
 * buffer is freed.
 */
#include "platform/foundation/digest.h"

#include <glib.h>

namespace zelvo::platform {

std::string sha256Hex(std::string_view bytes) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                           bytes.size());
  if (!hex) return {};
  std::string text(hex);
  g_free(hex);
  return text;
}

}  // namespace zelvo::platform
