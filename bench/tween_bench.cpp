// bench-links: engine_tweening
// One frame of 10,000 running tweens: ours against tweeny stepping 10,000
// tweens of the same kind (a float eased OutQuad, written through a callback;
// and a three-float local move written into transforms), and against the
// floors: the same easing written by hand over a plain array, the value
// stored directly or through a std::function setter.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/tweening/detail/tween_world.hpp"
#include "engine/tweening/tweens.hpp"

namespace {

constexpr int Count = 10000;
constexpr float Step = 1.0f / 60.0f;
constexpr float LongSeconds = 1.0e6f;  // long enough to keep running for the whole benchmark

Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions options;
    options.fixedStep = Step;
    options.loadFirstScene = false;
    return options;
}

// A floor tween does only what every tween step must: advance its time, stop
// at its end, ease (OutQuad) and write the value.
struct FloorTween {
    double elapsed = 0.0;
    double duration = LongSeconds;
    float from = 0.0f;
    float to = 0.0f;
    float inverseDuration = 1.0f / LongSeconds;
};

// False once the tween has ended.
bool FloorStep(FloorTween& t, float& value) {
    t.elapsed += Step;
    if (t.elapsed >= t.duration) {
        return false;
    }
    const float progress = static_cast<float>(t.elapsed) * t.inverseDuration;
    const float u = 1.0f - progress;
    value = t.from + (t.to - t.from) * (1.0f - u * u);
    return true;
}

// Each benchmark marks its values unwritten before the timed frames and
// checks after them that every tween wrote its value (all written values
// are at or above 0).
constexpr float Unwritten = -1.0f;

void CheckAllWritten(benchmark::State& state, const std::vector<float>& values) {
    if (std::find(values.begin(), values.end(), Unwritten) != values.end()) {
        state.SkipWithError("a tween did not write its value");
    }
}

void CheckAllMoved(benchmark::State& state, const std::vector<Engine::Transform*>& transforms) {
    for (const Engine::Transform* t : transforms) {
        if (t->LocalPosition().z == Unwritten) {
            state.SkipWithError("a tween did not move its transform");
            return;
        }
    }
}

// The frames stay out of line so that an instruction count (callgrind) can
// name each one.
[[gnu::noinline]] void DirectStoreFrame(std::vector<FloorTween>& tweens,
                                        std::vector<float>& values) {
    for (int i = 0; i < Count; ++i) {
        FloorStep(tweens[i], values[i]);
    }
}

void FloorDirectStore(benchmark::State& state) {
    std::vector<float> values(Count, Unwritten);
    std::vector<FloorTween> tweens(Count);
    for (int i = 0; i < Count; ++i) {
        tweens[i].to = 1.0f + i;
    }
    for (auto _ : state) {
        DirectStoreFrame(tweens, values);
        benchmark::DoNotOptimize(values.data());
    }
    CheckAllWritten(state, values);
    state.SetItemsProcessed(state.iterations() * Count);
}

struct FloorSetterTween : FloorTween {
    std::function<void(float)> setter;
};

[[gnu::noinline]] void FunctionSetterFrame(std::vector<FloorSetterTween>& tweens) {
    for (auto& t : tweens) {
        float value;
        if (FloorStep(t, value)) {
            t.setter(value);
        }
    }
}

void FloorFunctionSetter(benchmark::State& state) {
    std::vector<float> values(Count, Unwritten);
    std::vector<FloorSetterTween> tweens(Count);
    for (int i = 0; i < Count; ++i) {
        float* v = &values[i];
        tweens[i].to = 1.0f + i;
        tweens[i].setter = [v](float x) { *v = x; };
    }
    for (auto _ : state) {
        FunctionSetterFrame(tweens);
        benchmark::DoNotOptimize(values.data());
    }
    CheckAllWritten(state, values);
    state.SetItemsProcessed(state.iterations() * Count);
}

void OursFloat(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Options());
    std::vector<float> values(Count);
    for (int i = 0; i < Count; ++i) {
        float* v = &values[i];
        Engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i, LongSeconds)
            .SetEase(Engine::EaseKind::OutQuad);
    }
    runtime.RunFrames(1);  // the first frame reads the start values
    std::fill(values.begin(), values.end(), Unwritten);
    auto& world = Engine::detail::TweenWorld::Current();
    for (auto _ : state) {
        world.Update(Step, Step);
        benchmark::DoNotOptimize(values.data());
    }
    CheckAllWritten(state, values);
    state.SetItemsProcessed(state.iterations() * Count);
}

template <class T>
[[gnu::noinline]] void TweenyFrame(std::vector<T>& tweens) {
    for (auto& t : tweens) {
        t.step(16);
    }
}

void TweenyFloat(benchmark::State& state) {
    std::vector<float> values(Count, Unwritten);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        float* v = &values[i];
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f + i)
                             .during(static_cast<unsigned>(LongSeconds * 1000.0f))
                             .via(tweeny::easing::quadraticOut));
        tweens.back().onStep([v](float x) {
            *v = x;
            return false;
        });
    }
    for (auto _ : state) {
        TweenyFrame(tweens);
        benchmark::DoNotOptimize(values.data());
    }
    CheckAllWritten(state, values);
    state.SetItemsProcessed(state.iterations() * Count);
}

void OursLocalMove(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Options());
    std::vector<Engine::Transform*> transforms;
    for (int i = 0; i < Count; ++i) {
        Engine::Transform& t = Engine::CreateObject("Mover").GetTransform();
        Engine::Tweens::LocalMove(t, {1.0f, 2.0f, static_cast<float>(i)}, LongSeconds)
            .SetEase(Engine::EaseKind::OutQuad);
        transforms.push_back(&t);
    }
    runtime.RunFrames(1);  // the first frame reads the start values
    for (Engine::Transform* t : transforms) {
        t->SetLocalPosition({Unwritten, Unwritten, Unwritten});
    }
    auto& world = Engine::detail::TweenWorld::Current();
    for (auto _ : state) {
        world.Update(Step, Step);
    }
    CheckAllMoved(state, transforms);
    state.SetItemsProcessed(state.iterations() * Count);
}

void TweenyLocalMove(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Options());
    std::vector<tweeny::tween<float, float, float>> tweens;
    std::vector<Engine::Transform*> transforms;
    tweens.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        Engine::Transform* t = &Engine::CreateObject("Mover").GetTransform();
        t->SetLocalPosition({Unwritten, Unwritten, Unwritten});
        transforms.push_back(t);
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(1.0f, 2.0f, static_cast<float>(i))
                             .during(static_cast<unsigned>(LongSeconds * 1000.0f))
                             .via(tweeny::easing::quadraticOut));
        tweens.back().onStep([t](float x, float y, float z) {
            t->SetLocalPosition({x, y, z});
            return false;
        });
    }
    for (auto _ : state) {
        TweenyFrame(tweens);
    }
    CheckAllMoved(state, transforms);
    state.SetItemsProcessed(state.iterations() * Count);
}

BENCHMARK(FloorDirectStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorFunctionSetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursLocalMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyLocalMove)->Unit(benchmark::kMicrosecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
