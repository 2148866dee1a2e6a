/*
 * Writes the first 33 bytes of a PNG: signature, chunk length, type, data and CRC.
 */
#include "tests/support/png_header.h"

#include <fstream>

namespace zelvo::testkit {

void writePngHeader(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
  std::ofstream out(path, std::ios::binary);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.write(reinterpret_cast<const char*>(signature), sizeof signature);
  auto bigEndian = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.put(static_cast<char>((v >> shift) & 0xFF));
  };
  // The length covers the data alone: 4 bytes each for width and height, and the first 5 of rest.
  bigEndian(13);
  out.write("IHDR", 4);
  bigEndian(width);
  bigEndian(height);
  // 8-bit RGBA, no interlace, then a CRC nobody checks.
  const char rest[9] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
  out.write(rest, sizeof rest);
}

}  // namespace zelvo::testkit
