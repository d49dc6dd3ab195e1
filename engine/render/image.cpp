#include "engine/render/image.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#else
#include <png.h>
#endif

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace Engine::Render {

// Outside the image the result is transparent black. Inside, the index counts whole rows first: in
// an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Color4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
            pixels[i + 3] / 255.0f};
}

namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no libpng (nor headless runs that write frames in
// bulk): stb's encoder does.
bool EncodePng(const Image& image, const std::string& path) {
    errno = 0;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}
#else
// libpng's own handlers print to standard error ("libpng error: Write
// Error") before the caller reports the failure with the system's reason;
// these only unwind, so a failed write is said once, by the caller.
[[noreturn]] void QuietPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void QuietPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng at its fastest useful setting: frames are written in bulk (every
// captured frame of a headless run), where stb's encoder took about three
// times as long for files about as small.
bool EncodePng(const Image& image, const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &QuietPngError, &QuietPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
        for (int y = 0; y < image.height; ++y) {
            png_write_row(png, image.pixels.data() + stride * static_cast<std::size_t>(y));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    // A failed write leaves its reason in errno; keep it past the clean-up.
    int reason = ok ? 0 : errno;
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        ok = false;
        reason = reason != 0 ? reason : errno;
    }
    errno = reason;
    return ok;
}
#endif

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.Empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "the image is empty";
        return false;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    if (!EncodePng(image, path)) {
        error = errno != 0 ? std::strerror(errno) : "the PNG encoder failed";
        std::error_code ec;
        std::filesystem::remove(target, ec);
        return false;
    }
    return true;
}

Image ReadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The final 4 makes stb expand grey or RGB files to RGBA; `channels` receives the file's own
    // count.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace Engine::Render
