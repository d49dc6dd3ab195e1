#pragma once
// An RGBA image with 8 bits per channel, top row first: what a rendered frame
// reads back as, and what gets written to PNG files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"

namespace Engine::Render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), origin top-left; channels in [0, 1].
    Color4 At(int x, int y) const;
};

// Writes the image as a PNG file, creating missing parent folders. False,
// with the reason in `error` (the system's words, "No space left on
// device"), when it cannot be written; nothing of the file is left then.
bool WritePng(const Image& image, const std::string& path, std::string& error);
// Reads a PNG file; an empty image when it cannot be read.
Image ReadPng(const std::string& path);

}  // namespace Engine::Render
