#include "base/LenientPNG.h"

#include <png.h>

namespace LenientPNG {
namespace {
// Ancillary chunks (profiles, compressed text) larger than this are skipped.
constexpr png_alloc_size_t kMaxChunk = 8 * 1024 * 1024;

struct Decoding {
  png_structp png = nullptr;
  png_infop info = nullptr;
  QImage image;
};

// libpng reports fatal errors here; the jump ends the decoding and keeps the rows so far.
// Nothing between the jump and its landing owns a resource that needs releasing.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void OnInfo(png_structp png, png_infop info) {
  // Every colour type and depth becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_error(png, "unexpected row layout");
  auto* decoding = static_cast<Decoding*>(png_get_progressive_ptr(png));
  // Rows that never arrive stay transparent. The size limits were checked with the header.
  decoding->image = QImage(int(width), int(height), QImage::Format_RGBA8888);
  decoding->image.fill(0);
}

void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
  auto* decoding = static_cast<Decoding*>(png_get_progressive_ptr(png));
  // libpng passes no row for the passes of an interlaced picture that leave a row unchanged.
  if (row == nullptr || decoding->image.isNull() || rowNumber >= png_uint_32(decoding->image.height())) return;
  png_progressive_combine_row(png, decoding->image.scanLine(int(rowNumber)), row);
}

// Kept apart so that the frame holding the jump target has no objects with destructors.
void Feed(Decoding& decoding, const QByteArray& data) {
  if (setjmp(png_jmpbuf(decoding.png))) return;
  png_process_data(decoding.png, decoding.info, reinterpret_cast<png_bytep>(const_cast<char*>(data.constData())),
                   png_size_t(data.size()));
}
}  // namespace

QImage Decode(const QByteArray& data) {
  Decoding decoding;
  decoding.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (decoding.png == nullptr) return {};
  decoding.info = png_create_info_struct(decoding.png);
  if (decoding.info != nullptr) {
    png_set_user_limits(decoding.png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(decoding.png, kMaxChunk);
    // Damaged chunks are used as they are rather than refused.
    png_set_crc_action(decoding.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_benign_errors(decoding.png, 1);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(decoding.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_progressive_read_fn(decoding.png, &decoding, OnInfo, OnRow, nullptr);
    Feed(decoding, data);
  }
  png_destroy_read_struct(&decoding.png, &decoding.info, nullptr);
  return decoding.image;
}
}  // namespace LenientPNG
