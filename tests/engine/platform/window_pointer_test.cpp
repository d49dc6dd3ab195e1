/*
 * Feeds mouse and touch events with hand-written times into a pointer and checks what the next
 * sample reports. Events gather between samples, and taking a sample uses up the pressed and
 * released flags, so the order of events and samples matters in each test.
 */
#include "engine/platform/window_pointer.hpp"

#include <gtest/gtest.h>

using Engine::Platform::PointerOrigin;
using Engine::Platform::WindowPointer;

TEST(WindowPointer, AQuickClickBetweenSamplesIsReportedWhole) {
    WindowPointer pointer;
    pointer.OnPress(PointerOrigin::Mouse, {10, 20}, 1.0);
    // The release moves the position too: the sample shows {12, 22}, not the place of the press.
    pointer.OnRelease(PointerOrigin::Mouse, {12, 22}, 1.01);
    const auto sample = pointer.Sample(0);
    EXPECT_FALSE(sample.held);
    EXPECT_TRUE(sample.pressedSinceLast);
    EXPECT_TRUE(sample.releasedSinceLast);
    EXPECT_EQ(sample.position, (Engine::Vec2{12, 22}));
    const auto next = pointer.Sample(0);
    EXPECT_FALSE(next.pressedSinceLast);
    EXPECT_FALSE(next.releasedSinceLast);
}

TEST(WindowPointer, TheMouseCopyOfATouchCountsOnce) {
    WindowPointer pointer;
    pointer.OnPress(PointerOrigin::Touch, {100, 200}, 5.0);
    pointer.OnRelease(PointerOrigin::Touch, {100, 200}, 5.1);
    EXPECT_TRUE(pointer.Sample(0).pressedSinceLast);
    // The browser's synthesised mouse events follow.
    pointer.OnPress(PointerOrigin::Mouse, {100, 200}, 5.15);
    // These come 0.05 s after the touch ended and are dropped; the click at 7.0, 1.9 s after it,
    // counts.
    pointer.OnRelease(PointerOrigin::Mouse, {100, 200}, 5.16);
    const auto sample = pointer.Sample(0);
    EXPECT_FALSE(sample.pressedSinceLast);
    EXPECT_FALSE(sample.held);
    // A real mouse click later counts again.
    pointer.OnPress(PointerOrigin::Mouse, {1, 2}, 7.0);
    EXPECT_TRUE(pointer.Sample(0).pressedSinceLast);
}

TEST(WindowPointer, MouseEventsWhileATouchIsDownAreIgnored) {
    WindowPointer pointer;
    pointer.OnPress(PointerOrigin::Touch, {50, 50}, 1.0);
    pointer.OnMove(PointerOrigin::Touch, {60, 70}, 3.0);
    // A full second after the last touch event the mouse is still ignored, because the touch is
    // held. Neither its move nor its release may disturb the touch.
    pointer.OnMove(PointerOrigin::Mouse, {0, 0}, 4.0);
    pointer.OnRelease(PointerOrigin::Mouse, {0, 0}, 4.0);
    const auto sample = pointer.Sample(0);
    EXPECT_TRUE(sample.held);
    EXPECT_EQ(sample.position, (Engine::Vec2{60, 70}));
}
