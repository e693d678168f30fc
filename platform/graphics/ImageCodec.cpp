#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/PixelMemory.h"
#include "platform/graphics/PngByteSource.h"

#include <cairo.h>

// libjpeg's headers need the standard C declarations first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>


#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform::graphics {

namespace {

bool sizeIsSane(long long width, long long height, long long pixelLimit)
{
    return width > 0 && height > 0 && width <= ImageCodec::maximumSide && height <= ImageCodec::maximumSide
        && width * height <= std::min(pixelLimit, ImageCodec::maximumPixels);
}

bool startsWith(std::string_view bytes, std::string_view signature) { return bytes.substr(0, signature.size()) == signature; }

constexpr std::string_view pngSignature { "\x89PNG\r\n\x1a\n", 8 };
constexpr std::string_view jpegSignature { "\xFF\xD8\xFF", 3 };

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// libpng reports fatal errors through its error function, which must not return: it jumps back to
// the decoder's setjmp. Warnings (an odd colour profile, say) change nothing in the pixels.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPngWarning(png_structp, png_const_charp) { }

// The last transformation of every row: 8-bit RGBA bytes become Cairo's native-endian premultiplied
// 0xAARRGGBB words in place, so the rows land in the surface as it is drawn from.
void premultiplyRow(png_structp, png_row_infop row, png_bytep data)
{
    for (png_size_t i = 0; i < row->rowbytes; i += 4) {
        std::uint8_t* pixel = data + i;
        const std::uint32_t alpha = pixel[3];
        const auto times = [alpha](std::uint32_t channel) {
            const std::uint32_t product = channel * alpha + 0x80;
            return (product + (product >> 8)) >> 8;
        };
        std::uint32_t word = 0;
        if (alpha == 0xFF)
            word = 0xFF000000u | (std::uint32_t { pixel[0] } << 16) | (std::uint32_t { pixel[1] } << 8) | pixel[2];
        else if (alpha != 0)
            word = (alpha << 24) | (times(pixel[0]) << 16) | (times(pixel[1]) << 8) | times(pixel[2]);
        std::memcpy(pixel, &word, sizeof word);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a step: one shuffle puts each pixel's bytes in Cairo's order and an OR sets its alpha.
// Answers how many pixels it wrote; each step reads 16 bytes for its 12, so the last few pixels of
// the row are left to the caller.
__attribute__((target("ssse3"))) std::size_t rgbToWordsBySsse3(const std::uint8_t* rgb, std::uint32_t* words, std::size_t width)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t x = 0;
    for (; x + 6 <= width; x += 4, rgb += 12) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + x), _mm_or_si128(_mm_shuffle_epi8(bytes, order), opaque));
    }
    return x;
}
#endif

// A row of 8-bit RGB bytes as Cairo's native-endian 0xFFRRGGBB words. libpng's own filler and byte
// swap take two passes of a byte at a time, a third of a full-screen picture's decode.
void rgbRowToWords(const std::uint8_t* rgb, std::uint32_t* words, std::size_t width)
{
    std::size_t x = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasSsse3 = __builtin_cpu_supports("ssse3");
    if (hasSsse3)
        x = rgbToWordsBySsse3(rgb, words, width);
#endif
    for (rgb += 3 * x; x < width; ++x, rgb += 3)
        words[x] = 0xFF000000u | (std::uint32_t { rgb[0] } << 16) | (std::uint32_t { rgb[1] } << 8) | rgb[2];
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back to the
// decoder's or encoder's setjmp. Warnings of missing or corrupt data mark the image as damaged.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool damaged;
};

[[noreturn]] void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

void onJpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        reinterpret_cast<JpegErrors*>(info->err)->damaged = true;
        break;
    default:
        break;
    }
}

void installJpegErrors(JpegErrors& errors, j_common_ptr info)
{
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    errors.damaged = false;
}

// Cairo's ARGB32 pixel is a native-endian 0xAARRGGBB word; these libjpeg layouts match it in memory.
constexpr J_COLOR_SPACE argbLayout = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE xrgbLayout = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

void cmykRowToArgb(const unsigned char* cmyk, unsigned char* target, unsigned width, bool inverted)
{
    auto* pixels = reinterpret_cast<std::uint32_t*>(target);
    for (unsigned x = 0; x < width; ++x) {
        unsigned c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Stored as the amount of paper left, so a channel is (paper left) x (black left).
        const std::uint32_t red = c * k / 255, green = m * k / 255, blue = y * k / 255;
        pixels[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
}

} // namespace

cairo_surface_t* ImageCodec::decode(std::string_view bytes, long long pixelLimit)
{
    if (startsWith(bytes, pngSignature))
        return decodePng(bytes, pixelLimit);
    if (startsWith(bytes, jpegSignature))
        return decodeJpeg(bytes, pixelLimit);
    return nullptr;
}

std::optional<ImageCodec::PixelSize> ImageCodec::pixelSize(std::string_view bytes)
{
    if (startsWith(bytes, pngSignature)) {
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
            return std::nullopt;
        return PixelSize { bigEndian32(bytes, 16), bigEndian32(bytes, 20) };
    }
    if (!startsWith(bytes, jpegSignature))
        return std::nullopt;
    // libjpeg reads the header alone here: its tables, no pixel memory.
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    installJpegErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    std::optional<PixelSize> size;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
        size = PixelSize { info.image_width, info.image_height };
    jpeg_destroy_decompress(&info);
    return size;
}

cairo_surface_t* ImageCodec::decodePng(std::string_view bytes, long long pixelLimit)
{
    // The header chunk must come first; its size is checked before the decoder takes any memory.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR" || !sizeIsSane(bigEndian32(bytes, 16), bigEndian32(bytes, 20), pixelLimit))
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Only plain values live across the jump; the pointers are volatile so their values survive it.
    PngByteSource source { bytes };
    cairo_surface_t* volatile surface = nullptr;
    void* volatile scratch = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (surface)
            cairo_surface_destroy(surface);
        std::free(scratch);
        return nullptr;
    }
    source.feed(png);
    // The chunks' own checksums still catch a damaged file; zlib's second one over the inflated
    // pixels costs a tenth of a full-screen picture's decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);

    // Whatever the file's kind, every row comes out as 8-bit RGB or RGBA, then in Cairo's own pixel
    // form.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const bool opaque = !(colorType & PNG_COLOR_MASK_ALPHA) && !transparentColour;
    // The rows of an opaque picture read in one pass come as RGB, each turned into Cairo's words as
    // it is read. An interlaced one is read whole, its passes filling in each other's rows in place.
    const bool convertsRows = opaque && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    png_set_interlace_handling(png);
    // Opaque pixels need no premultiplying: with their alpha after them, in blue, green, red order,
    // they already are Cairo's words on a little-endian machine.
    if (!convertsRows) {
        if (opaque)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        if (opaque && std::endian::native == std::endian::little)
            png_set_bgr(png);
        else
            png_set_read_user_transform_fn(png, premultiplyRow);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t { width } * (convertsRows ? 3 : 4))
        png_error(png, "unexpected row layout");

    surface = PixelMemory::newSurface(static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        png_error(png, "no memory for the pixels");
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto rowAt = [&](png_uint_32 y) { return pixels + static_cast<std::ptrdiff_t>(stride) * y; };
    if (convertsRows) {
        scratch = std::malloc(png_size_t { width } * 3);
        if (!scratch)
            png_error(png, "no memory for a row");
        auto* row = static_cast<png_bytep>(scratch);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            rgbRowToWords(row, reinterpret_cast<std::uint32_t*>(rowAt(y)), width);
        }
    } else {
        scratch = std::malloc(sizeof(png_bytep) * height);
        if (!scratch)
            png_error(png, "no memory for the rows");
        auto* rows = static_cast<png_bytep*>(scratch);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = rowAt(y);
        png_read_image(png, rows);
    }
    // A file cut after its pixels is damaged too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(scratch);
    cairo_surface_t* decoded = surface;
    cairo_surface_mark_dirty(decoded);
    return decoded;
}

cairo_surface_t* ImageCodec::decodeJpeg(std::string_view bytes, long long pixelLimit)
{
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    installJpegErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    // Only plain pointers live across the jump; they are volatile so their values survive it.
    cairo_surface_t* volatile surface = nullptr;
    unsigned char* volatile cmykRow = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        std::free(cmykRow);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // Checked before jpeg_start_decompress, which takes the memory of a whole progressive picture.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeIsSane(info.image_width, info.image_height, pixelLimit)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : argbLayout;
    jpeg_start_decompress(&info);

    surface = PixelMemory::newSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        std::longjmp(errors.jump, 1);
    if (cmyk) {
        cmykRow = static_cast<unsigned char*>(std::malloc(std::size_t { info.output_width } * 4));
        if (!cmykRow)
            std::longjmp(errors.jump, 1);
    }
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        unsigned char* target = pixels + static_cast<std::ptrdiff_t>(stride) * info.output_scanline;
        JSAMPROW row = cmyk ? cmykRow : target;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            std::longjmp(errors.jump, 1);
        if (cmyk)
            cmykRowToArgb(cmykRow, target, info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(cmykRow);
    cairo_surface_t* decoded = surface;
    if (errors.damaged) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    cairo_surface_mark_dirty(decoded);
    return decoded;
}

std::optional<std::string> ImageCodec::encodePng(cairo_surface_t* surface)
{
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> ImageCodec::encodeJpeg(cairo_surface_t* surface, double quality)
{
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_surface_flush(surface);

    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    installJpegErrors(errors, reinterpret_cast<j_common_ptr>(&info));
    struct Output {
        unsigned char* data { nullptr };
        unsigned long size { 0 };
    } output;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(output.data);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.data, &output.size);
    info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
    info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
    // Premultiplied pixels without their alpha are the image over black.
    info.input_components = 4;
    info.in_color_space = xrgbLayout;
    jpeg_set_defaults(&info);
    const double clamped = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    jpeg_set_quality(&info, std::max(1, static_cast<int>(std::lround(clamped * 100))), TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(stride) * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(output.data), output.size);
    std::free(output.data);
    return bytes;
}

} // namespace platform::graphics
