/*
 * Turns pictures into PNG bytes and back through libpng. The encodePng overloads give encodeRows a
 * callback that sets the header and one that yields each row, and writePng hands the finished
 * bytes to the output writer. Reading runs from readPng through decodePng, which has pngHeaderSize
 * check the start and then lets libpng convert the stored form to RGBA before the colours and
 * alpha are separated. A libpng error goes through failPng, which stores the reason and jumps back
 * to the function owning the libpng structs; that function frees them and throws.
 */
#include "graphics/pngFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "data/byteReader.h"
#include "data/inputFile.h"
#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"

namespace Sablewind {

namespace {

// The 8-byte signature, then the IHDR chunk: its 4-byte length, "IHDR", width and height.
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The 8 signature bytes and the 4-byte length put the name at 12, its four letters put the width
// at 16, and the 4-byte width puts the height at 20.
constexpr std::size_t kHeaderNameAt = 12;
constexpr std::size_t kWidthAt = 16;
constexpr std::size_t kHeightAt = 20;
// No chunk of a picture this program reads needs more.
constexpr png_alloc_size_t kLargestChunk = 8u << 20;
// The pictures here are flat colours: one filter (each byte less the one to its left) and
// zlib's fastest level pack them within a tenth of libpng's defaults in half the time, and an
// export writes thousands of them.
constexpr int kCompressionLevel = 1;

// libpng requires that its error handler does not return. The message is copied into the caller's
// string before the jump abandons the frames below.
[[noreturn]] void failPng(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes go to memory, so there is nothing to flush. With a null pointer here libpng would use
// its own flush, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

// The bytes still to be decoded; libpng's own error ends a read past them.
struct pngSource {
  std::span<const uint8_t> bytes;
};

void takeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<pngSource*>(png_get_io_ptr(png));
  // png_error does not return, so the copy runs only when enough bytes are left: a request for 8
  // with 5 left ends here.
  if (length > source->bytes.size()) png_error(png, "the file ends inside the picture");
  std::memcpy(data, source->bytes.data(), length);
  source->bytes = source->bytes.subspan(length);
}

}  // namespace

// The pixels must be width x height values with no gaps between rows, because encodePng later
// finds a row by width alone.
rgbPicture pictureOfPixels(std::span<const uint32_t> pixels, int width, int height,
                           std::span<const uint32_t> transparent) {
  rgbPicture picture{width, height, std::vector<uint8_t>(pixels.size() * 3)};
  // splitColours writes only the zeros, so every pixel must start out opaque. Without keys the
  // vector stays empty.
  std::vector<uint8_t> alpha(transparent.empty() ? 0 : pixels.size(), 255);
  if (splitColours(pixels, transparent, picture.rgb, alpha)) picture.alpha = std::move(alpha);
  return picture;
}

rgbPicture pictureOfSurface(const graphicSurface& surface, std::span<const uint32_t> transparent) {
  const SDL_Surface* sdl = surface.sdlSurface.get();
  return pictureOfPixels(surface.pixels(), sdl->w, sdl->h, transparent);
}

namespace {

// Sets the header (and palette) of the PNG being written.
using pngHeader = std::function<void(png_structp, png_infop)>;
// The bytes of a row as the header lays them out.
using pngRow = std::function<const uint8_t*(int row)>;

std::vector<uint8_t> encodeRows(const pngHeader& header, const pngRow& row, int height) {
  std::vector<uint8_t> out;
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, failPng, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot make a PNG (out of memory)");
  }
  // Returns 0 when first called and 1 after failPng jumps. It has to precede every libpng call
  // below that can fail, and out and reason are declared above it so that the throw destroys them
  // normally.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot make a PNG (" + reason + ")");
  }
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  // The callback must run before png_write_info, which writes out the header, palette and
  // transparency it sets.
  header(png, info);
  png_write_info(png, info);
  // The row pointer need only stay valid until the next call of row, which lets the RGBA form
  // reuse one buffer.
  for (int line = 0; line < height; ++line) png_write_row(png, row(line));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void setSize(png_structp png, png_infop info, int width, int height, int colourType) {
  // The 8 is the bits per channel, or per index for a palette. libpng refuses a side of 0 here,
  // which ends in encodeRows' throw.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
}

}  // namespace

std::vector<uint8_t> encodePng(const rgbPicture& picture) {
  const auto width = static_cast<std::size_t>(picture.width);
  std::vector<uint8_t> line(width * 4);
  auto header = [&](png_structp png, png_infop info) {
    setSize(png, info, picture.width, picture.height,
            picture.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
  };
  auto row = [&](int at) -> const uint8_t* {
    const std::size_t first = static_cast<std::size_t>(at) * width;
    // RGB rows already have the PNG's layout and are passed in place. With a width of 10, row 2
    // starts at pixel 20: byte 60 of rgb, byte 20 of alpha.
    if (!picture.hasAlpha()) return picture.rgb.data() + first * 3;
    joinColours(std::span(picture.rgb).subspan(first * 3, width * 3),
                std::span(picture.alpha).subspan(first, width), line);
    return line.data();
  };
  return encodeRows(header, row, picture.height);
}

std::vector<uint8_t> encodePng(const indexedPicture& picture) {
  // Alpha may be shorter than the palette but not longer, and with 4 colours only indices 0 to 3
  // pass. The size check also keeps the row pointers below inside indices.
  if (picture.colours.empty() || picture.colours.size() > 256 ||
      picture.alpha.size() > picture.colours.size() ||
      picture.indices.size() != static_cast<std::size_t>(picture.width) * picture.height ||
      std::any_of(picture.indices.begin(), picture.indices.end(),
                  [&](uint8_t index) { return index >= picture.colours.size(); }))
    throw std::invalid_argument(
        "a palette picture needs 1 to 256 colours and an index of them a pixel");
  std::vector<png_color> colours;
  for (const paletteEntry& colour : picture.colours)
    colours.push_back({colour.red, colour.green, colour.blue});
  auto header = [&](png_structp png, png_infop info) {
    setSize(png, info, picture.width, picture.height, PNG_COLOR_TYPE_PALETTE);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!picture.alpha.empty())
      png_set_tRNS(png, info, picture.alpha.data(), static_cast<int>(picture.alpha.size()),
                   nullptr);
  };
  auto row = [&](int at) -> const uint8_t* {
    return picture.indices.data() + static_cast<std::size_t>(at) * picture.width;
  };
  return encodeRows(header, row, picture.height);
}

void writePng(const std::filesystem::path& path, const rgbPicture& picture, outputLinks links) {
  // The picture is encoded completely before the writer is called, so a failed encoding never
  // reaches the path.
  const writeResult written = writeOutputFile(path, encodePng(picture), links);
  if (!written.ok()) throw std::runtime_error(written.error);
}

std::optional<pngSize> pngHeaderSize(std::span<const uint8_t> bytes) {
  byteReader header(bytes);
  const auto signature = header.spanAt(0, sizeof kPngSignature);
  const auto name = header.spanAt(kHeaderNameAt, 4);
  const uint32_t width = header.u32At(kWidthAt);
  const uint32_t height = header.u32At(kHeightAt);
  // ok() is asked first, so the signature and name are compared only when all the reads succeeded.
  // The upper bound on each side keeps the casts to int exact.
  if (!header.ok() || !std::equal(signature.begin(), signature.end(), kPngSignature) ||
      std::memcmp(name.data(), "IHDR", 4) != 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return std::nullopt;
  return pngSize{static_cast<int>(width), static_cast<int>(height)};
}

rgbPicture decodePng(std::span<const uint8_t> bytes) {
  // A PNG starts with its header. libpng lets a chunk it does not know come before it, where
  // pngHeaderSize (and other programs) see no PNG; both must agree on what a PNG is.
  if (!pngHeaderSize(bytes))
    throw std::runtime_error("not a readable PNG (no PNG signature and header)");
  std::string reason;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, failPng, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error("cannot read a PNG (out of memory)");
  }
  // Everything that libpng's error jump may leave is declared before the jump target.
  pngSource source{bytes};
  rgbPicture picture;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("not a readable PNG (" + reason + ")");
  }
  png_set_read_fn(png, &source, takeBytes);
  // Set before png_read_info so that an oversized header fails there, ahead of the allocations
  // below. At the limit, rgba takes 8192 x 8192 x 4 bytes, or 256 MiB.
  png_set_user_limits(png, kLargestPngSide, kLargestPngSide);
  png_set_chunk_malloc_max(png, kLargestChunk);
  png_read_info(png, info);
  // Asked before the conversions are set up, since afterwards every row has an alpha byte and the
  // file's own form can no longer be told.
  const bool withAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                         png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Whatever the stored form, read 8-bit RGBA: a transparent colour becomes alpha, and a file
  // without alpha reads as opaque.
  png_set_expand(png);
  // Keeps the high byte of each 16-bit channel: 0x12FF becomes 0x12.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the conversions above: it applies them to info, so that the row size read
  // below is that of the converted rows.
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  // The row pointers below are spaced four bytes a pixel, so any other row size would make libpng
  // write across them.
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(picture.width) * 4)
    png_error(png, "unsupported layout");
  const std::size_t pixelCount = static_cast<std::size_t>(picture.width) * picture.height;
  rgba.resize(pixelCount * 4);
  rows.resize(static_cast<std::size_t>(picture.height));
  // These pointers lead into rgba, which must not be resized until the image is read. An
  // interlaced file visits rows in several passes, so all of them are needed at once.
  for (int row = 0; row < picture.height; ++row)
    rows[row] = rgba.data() + static_cast<std::size_t>(row) * picture.width * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  picture.rgb.resize(pixelCount * 3);
  if (withAlpha) picture.alpha.resize(pixelCount);
  // Pixel 5 takes bytes 20 to 22 of rgba to bytes 15 to 17 of rgb, and byte 23 to alpha[5]. For a
  // file without alpha, the fourth byte is just the 0xFF filler and is dropped.
  for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(4 * pixel), 3,
                picture.rgb.begin() + static_cast<std::ptrdiff_t>(3 * pixel));
    if (withAlpha) picture.alpha[pixel] = rgba[4 * pixel + 3];
  }
  return picture;
}

rgbPicture readPng(const std::filesystem::path& path) {
  fileRead file = readRegularFile(path, kLargestPngFile);
  if (!file.ok()) throw std::runtime_error(path.string() + ": " + file.problem);
  try {
    return decodePng(*file.bytes);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

}  // namespace Sablewind
