#include "graphics/pngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "graphics/graphicSurface.h"

namespace Sablewind {

namespace {

struct fileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using filePointer = std::unique_ptr<std::FILE, fileCloser>;

filePointer openFile(const std::filesystem::path& path, const char* mode) {
  filePointer file(std::fopen(path.c_str(), mode));
  if (!file)
    throw std::runtime_error(path.string() + ": cannot open (" + std::strerror(errno) + ")");
  return file;
}

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

}  // namespace

rgbPicture pictureOfPixels(std::span<const uint32_t> pixels, int width, int height) {
  rgbPicture picture{width, height, {}};
  picture.rgb.reserve(pixels.size() * 3);
  for (uint32_t pixel : pixels) {
    picture.rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    picture.rgb.push_back(static_cast<uint8_t>(pixel >> 8));
    picture.rgb.push_back(static_cast<uint8_t>(pixel));
  }
  return picture;
}

rgbPicture pictureOfSurface(const graphicSurface& surface) {
  const SDL_Surface* sdl = surface.sdlSurface.get();
  return pictureOfPixels(surface.pixels(), sdl->w, sdl->h);
}

void writePng(const std::filesystem::path& path, const rgbPicture& picture) {
  auto file = openFile(path, "wb");
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, failPng, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error(path.string() + ": cannot write a PNG (out of memory)");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path.string() + ": cannot write a PNG (" + reason + ")");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < picture.height; ++row)
    png_write_row(png, picture.rgb.data() + static_cast<std::size_t>(row) * picture.width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw std::runtime_error(path.string() + ": cannot write (" + std::strerror(errno) + ")");
}

rgbPicture readPng(const std::filesystem::path& path) {
  auto file = openFile(path, "rb");
  std::string reason;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, failPng, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error(path.string() + ": cannot read a PNG (out of memory)");
  }
  // Everything that libpng's error jump may leave is declared before the jump target.
  rgbPicture picture;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error(path.string() + ": not a readable PNG (" + reason + ")");
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Whatever the stored form, read 8-bit RGB without alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  if (picture.width > 8192 || picture.height > 8192 ||
      png_get_rowbytes(png, info) != static_cast<std::size_t>(picture.width) * 3)
    png_error(png, "unsupported size or layout");
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  rows.resize(static_cast<std::size_t>(picture.height));
  for (int row = 0; row < picture.height; ++row)
    rows[row] = picture.rgb.data() + static_cast<std::size_t>(row) * picture.width * 3;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace Sablewind
