// bench-links: engine_data
// Reading a scene of 300 objects with three components each: parsing the
// JSON alone with nlohmann (the floor) and with simdjson (a faster parser),
// against the whole load through the scene manager (read, parse, build the
// objects, set the fields and references, run the first callbacks).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#if CLAW_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include "bench/support/checked_run.hpp"
#include "engine/core/component.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/math/ease_kind.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

// Its defaults differ from what SceneText writes: speed is 1 here against 1.5 + i there, and ease
// is Linear against InOutQuad, so the load has real values to set.
class BenchMover : public Engine::Component {
public:
    float speed = 1;
    Engine::Vec3 direction{};
    Engine::EaseKind ease = Engine::EaseKind::Linear;
};
class BenchLook : public Engine::Component {
public:
    Engine::Color4 tint{};
    std::string label;
    bool visible = true;
};
// The target is another object of the same scene, so a load has to tie objects together as well as
// fill in plain values.
class BenchLink : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> target;
    std::vector<float> weights;
    int priority = 0;
};

// The field names given here are the keys SceneText writes beside each "$type"; a renamed field or
// class has to change in both places.
ENGINE_REGISTER_COMPONENT(BenchMover, field("speed", &BenchMover::speed),
                          field("direction", &BenchMover::direction),
                          field("ease", &BenchMover::ease));
ENGINE_REGISTER_COMPONENT(BenchLook, field("tint", &BenchLook::tint),
                          field("label", &BenchLook::label), field("visible", &BenchLook::visible));
ENGINE_REGISTER_COMPONENT(BenchLink, field("target", &BenchLink::target),
                          field("weights", &BenchLink::weights),
                          field("priority", &BenchLink::priority));

// Sets the size of the text, the wrap of the links and the count each benchmark checks for, so the
// three stay in step.
constexpr int kObjects = 300;

// Builds the scene from i alone, so the text is the same in every run. Object 2, for example,
// stands at (1.0, 1.0, -0.5), is tagged "Prize" and links to "o3". The last one, 299, links to
// (299 + 1) % 300 = 0, so no target is absent; all the other links name an object that comes later
// in the text.
std::string SceneText() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < kObjects; ++i) {
        // nlohmann turns a braced list into an object when each element is a pair starting with a
        // string, and into an array otherwise. The brace depth therefore decides the shape: "$ref"
        // needs its double braces to become an object, while "weights" becomes an array.
        objects.push_back({
            {"name", "Object " + std::to_string(i)},
            {"id", "o" + std::to_string(i)},
            {"tag", i % 2 == 0 ? "Prize" : "Untagged"},
            {"transform",
             {{"position", {i * 0.5, 1.0, -i * 0.25}},
              {"euler", {0, i % 360, 0}},
              {"scale", {1, 1, 1}}}},
            {"components",
             {{{"$type", "BenchMover"},
               {"speed", 1.5 + i},
               {"direction", {{"x", 0}, {"y", 1}, {"z", 0}}},
               {"ease", "InOutQuad"}},
              {{"$type", "BenchLook"},
               {"tint", {0.2, 0.4, 0.6, 1.0}},
               {"label", "prize number " + std::to_string(i)},
               {"visible", i % 3 != 0}},
              {{"$type", "BenchLink"},
               {"target", {{"$ref", "o" + std::to_string((i + 1) % kObjects)}}},
               {"weights", {0.1, 0.2, 0.3}},
               {"priority", i}}}},
        });
    }
    // The indent of 2 adds whitespace, which the parsers must skip and which counts in the bytes
    // processed.
    return nlohmann::json{{"objects", objects}}.dump(2);
}

// Built on the first call and kept, so the benchmarks all work on the same bytes and divide by the
// same size.
const std::string& Text() {
    static const std::string text = SceneText();
    return text;
}

void BM_ParseNlohmann(benchmark::State& state) {
    std::size_t objects = 0;
    for (auto _ : state) {
        // The document lives for one pass, so the time covers freeing its tree as well as building
        // it.
        auto doc = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(doc);
        objects = doc["objects"].size();
    }
    // Looks at the last pass only, and after the loop, so the check costs no measured time.
    if (objects != kObjects) {
        state.SkipWithError("the parsed scene does not hold every object");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMicrosecond);

#if CLAW_HAVE_SIMDJSON
void BM_ParseSimdjson(benchmark::State& state) {
    // Kept outside the loop because the parser owns the memory of the parsed document and reuses
    // it; each parse invalidates the elements of the one before.
    simdjson::dom::parser parser;
    // simdjson may read past the end of its input, so it gets a padded copy, made once before the
    // timing starts.
    const simdjson::padded_string padded(Text());
    std::size_t objects = 0;
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto error = parser.parse(padded).get(doc);
        if (error) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("simdjson refused the scene");
            break;
        }
        benchmark::DoNotOptimize(doc);
        objects = doc["objects"].get_array().size();
    }
    if (objects != kObjects) {
        state.SkipWithError("the parsed scene does not hold every object");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseSimdjson)->Unit(benchmark::kMicrosecond);
#endif

// Google Benchmark may call this several times while it settles on an iteration count, so each
// call makes its own folder and puts the global settings back. The process id in the name keeps
// programs running at once apart.
void BM_LoadScene(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("claw_scene_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the first load.
    std::ofstream(folder / "scenes" / "bench.json") << Text();
    const auto previousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(folder);
    Engine::Log::SetConsoleEnabled(false);
    int objects = 0;
    {
        // The block ends the runtime before the root is restored and the folder removed.
        Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f, .loadFirstScene = false});
        for (auto _ : state) {
            Engine::Scene& scene = Engine::SceneManager::LoadScene("scenes/bench.json");
            objects = scene.ObjectCount();
            // The previous scene's objects are freed at the end of the frame.
            state.PauseTiming();
            // Paused, so that the rest of this frame's work stays out of the load figure too.
            runtime.Tick();
            state.ResumeTiming();
        }
    }
    Engine::Log::SetConsoleEnabled(true);
    Engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(folder);
    // Checked after the cleanup, so a failed run also leaves no folder behind.
    if (objects != kObjects) {
        state.SkipWithError("the loaded scene does not hold every object");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because main must be a global function.
CLAW_BENCHMARK_MAIN()
