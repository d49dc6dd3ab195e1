#pragma once
// Checks on rendered images shared by the headless and window tests.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera_view.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_test_scene.hpp"

namespace RenderChecks {

// Hue match that tolerates lighting: the channels must be ordered like the
// expected colour's, with the dominant channel clearly above the weakest.
inline bool LooksLike(Engine::Color4 actual, Engine::Color4 expected) {
    const float e[3] = {expected.r, expected.g, expected.b};
    const float a[3] = {actual.r, actual.g, actual.b};
    const float expectedSpread = std::max({e[0], e[1], e[2]}) - std::min({e[0], e[1], e[2]});
    const float actualSpread = std::max({a[0], a[1], a[2]}) - std::min({a[0], a[1], a[2]});
    if (expectedSpread < 0.15f) {
        // A grey: bright and unsaturated.
        return actualSpread < 0.2f && (a[0] + a[1] + a[2]) / 3 > 0.5f;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (e[i] - e[j] > 0.3f && a[i] - a[j] < 0.15f) {
                return false;
            }
        }
    }
    return true;
}

inline int DistinctColors(const Engine::Render::Image& image) {
    std::set<std::uint32_t> colors;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 7) {
        colors.insert((image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 |
                      (image.pixels[i + 2] >> 3));
    }
    return static_cast<int>(colors.size());
}

// The scene's objects show their colours where the camera sees them.
inline void ExpectTestScene(const Engine::Render::Image& image) {
    ASSERT_FALSE(image.Empty());
    EXPECT_GT(DistinctColors(image), 50) << "the frame looks blank";
    const Engine::Vec2 size{static_cast<float>(image.width), static_cast<float>(image.height)};
    for (const auto& probe : RenderTestScene::Probes) {
        const auto at = Engine::WorldToScreen(RenderTestScene::Camera(), probe.point, size);
        ASSERT_TRUE(at.has_value()) << probe.name;
        const Engine::Color4 c = image.At(static_cast<int>(at->x), static_cast<int>(at->y));
        EXPECT_TRUE(LooksLike(c, probe.color)) << probe.name << " at (" << at->x << ", " << at->y
                                               << ") is " << c.r << " " << c.g << " " << c.b;
    }
}

}  // namespace RenderChecks
