#pragma once

#include <cstdint>
#include <filesystem>

namespace zelvo::testkit {

// Writes a PNG file that holds only the signature and the header of an image of that size in
// pixels, which is all the image lookup reads.
void writePngHeader(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height);

}  // namespace zelvo::testkit
