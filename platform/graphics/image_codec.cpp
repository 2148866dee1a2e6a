/*
 * Turns PNG and JPEG bytes into bitmaps and bitmaps back into bytes. decode looks at the leading
 * signature and picks decodePng, which feeds cairo from memory, or decodeJpeg; encodePng and
 * encodeJpeg go the other way. Each JPEG operation is a heap-allocated job whose run method sets
 * up error handling first, then makes the libjpeg calls in the order the library demands. A
 * libjpeg error jumps back into run, which destroys the codec object and returns false, and the
 * caller sees an empty result.
 */
#include "platform/graphics/image_codec.h"

#include <cairo.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/cairo_support.h"

namespace zelvo::platform::image_codec {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// cairo's ARGB32 word, as bytes in memory.
constexpr J_COLOR_SPACE kArgb32Bytes = JCS_EXT_BGRA;
#else
// A big-endian machine stores the same word with alpha first.
constexpr J_COLOR_SPACE kArgb32Bytes = JCS_EXT_ARGB;
#endif

bool hasPrefix(std::string_view data, std::string_view prefix) {
  return data.size() >= prefix.size() && data.substr(0, prefix.size()) == prefix;
}

std::shared_ptr<const Bitmap> decodePng(std::string_view data) {
  struct Reader {
    std::string_view rest;
  } reader{data};
  auto read = [](void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // cairo wants exactly the length it asks for, so data that ends early is a read error, which
    // cairo keeps in the surface's status.
    if (r->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->rest.data(), length);
    r->rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_support::SurfacePtr surface(cairo_image_surface_create_from_png_stream(read, &reader));
  return cairo_support::bitmapTakingSurface(std::move(surface));
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// job's setjmp. The job lives on the heap so nothing the jump skips holds a changed local.
struct JpegErrors {
  // Has to stay the first member: jumpOnJpegError casts the manager's address to the whole struct
  // to reach the jump buffer.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jumpOnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
// Stands in for the default handler, which prints warnings to stderr.
void ignoreJpegMessage(j_common_ptr) {}

void installErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  // The two handlers go in after jpeg_std_error, which fills in the whole table and would
  // overwrite them.
  errors.manager.error_exit = jumpOnJpegError;
  errors.manager.output_message = ignoreJpegMessage;
}

struct JpegDecodeJob {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;

  bool run(std::string_view data) {
    info.err = &errors.manager;
    installErrors(errors);
    // Set before the first libjpeg call, so that an error in any of them has somewhere to land.
    // The call returns 0 at first and 1 after a jump.
    if (setjmp(errors.jump)) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    jpeg_create_decompress(&info);
    // The bytes are not copied; they have to outlive the decoding.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    jpeg_read_header(&info, TRUE);
    // This belongs between the two calls: jpeg_read_header puts in a default, and
    // jpeg_start_decompress sets up the conversion from whatever stands here.
    info.out_color_space = kArgb32Bytes;
    jpeg_start_decompress(&info);
    // Checked before the pixel vector is sized from these numbers.
    if (info.output_width < 1 || info.output_width > Bitmap::kMaxSide || info.output_height < 1 ||
        info.output_height > Bitmap::kMaxSide) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    // jpeg_read_scanlines advances output_scanline itself, which is what ends the loop.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(
          &pixels[static_cast<std::size_t>(info.output_scanline) * width]);
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
  }
};

std::shared_ptr<const Bitmap> decodeJpeg(std::string_view data) {
  auto job = std::make_unique<JpegDecodeJob>();
  if (!job->run(data)) return nullptr;
  return Bitmap::make(job->width, job->height, std::move(job->pixels));
}

struct JpegEncodeJob {
  jpeg_compress_struct info{};
  JpegErrors errors;
  // libjpeg allocates the output with malloc, hence std::free. Pointer and size are final only
  // after jpeg_finish_compress, so read them only when run has returned true.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  ~JpegEncodeJob() { std::free(buffer); }

  // The premultiplied words go in as they are: where alpha is below 1 the colour is already
  // darkened as if over black.
  bool run(const Bitmap& image, int quality) {
    info.err = &errors.manager;
    installErrors(errors);
    if (setjmp(errors.jump)) {
      jpeg_destroy_compress(&info);
      return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 4;
    info.in_color_space = kArgb32Bytes;
    // Needs in_color_space to be set already, and puts in a default quality, so jpeg_set_quality
    // has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // libjpeg's row type is not const, but compression only reads the row.
      JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(
          image.pixels() + static_cast<std::size_t>(info.next_scanline) * image.width()));
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
  }
};

}  // namespace

std::shared_ptr<const Bitmap> decode(std::string_view data) {
  if (hasPrefix(data, "\x89PNG\r\n\x1a\n")) return decodePng(data);
  if (hasPrefix(data, "\xFF\xD8\xFF")) return decodeJpeg(data);
  return nullptr;
}

std::optional<std::string> encodePng(const Bitmap& image) {
  auto surface = cairo_support::surfaceForBitmap(image);
  std::string out;
  auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // On failure the bytes gathered so far are dropped with the string.
  if (cairo_surface_write_to_png_stream(surface.get(), write, &out) != CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> encodeJpeg(const Bitmap& image, double quality) {
  // NaN fails the comparison and becomes 0, as negative values do. A quality of 0.8 turns into 80.
  const double clamped = quality >= 0 ? std::min(quality, 1.0) : 0.0;
  const int libjpegQuality = static_cast<int>(std::lround(clamped * 100));
  auto job = std::make_unique<JpegEncodeJob>();
  if (!job->run(image, libjpegQuality)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(job->buffer), job->size);
}

}  // namespace zelvo::platform::image_codec
