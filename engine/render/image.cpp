#include "engine/render/image.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/runtime/log.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Engine::Render {

Color4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
            pixels[i + 3] / 255.0f};
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.Empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error(fmt::format("Cannot write the PNG file \"{0}\": the image is empty.", path));
        return false;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                                  image.width * 4);
    if (ok == 0) {
        Log::Error(fmt::format("Cannot write the PNG file \"{0}\".", path));
        return false;
    }
    return true;
}

Image ReadPng(const std::string& path) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace Engine::Render
