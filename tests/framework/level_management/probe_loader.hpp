#pragma once
// A level loader for the base's tests: its entries are names, its runtime
// level the index that its load phase made, and each phase writes a line to
// a journal. The load phase can wait some frames or raise.

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "framework/level_management/databases/level_database.hpp"
#include "framework/level_management/loaders/level_loader.hpp"

namespace LevelTesting {

class ProbeDatabase final
    : public Quorvale::Ostrel::Common::LevelManagement::Databases::LevelDatabase<ProbeDatabase,
                                                                                 std::string> {};

class ProbeLoader final : public Quorvale::Ostrel::Common::LevelManagement::Loaders::LevelLoader<
                              ProbeLoader, ProbeDatabase, std::string, int> {
public:
    std::vector<std::string> journal;
    int loadFrames = 0;        // frames the load phase waits
    bool raiseInLoad = false;  // the load phase raises (after its wait)
    bool needUnload = true;
    int runtimeLevel = -1;  // valid when not negative

protected:
    ProbeDatabase& LevelDatabase() const override { return ProbeDatabase::Instance(); }
    int CurrentLevelRuntime() const override { return runtimeLevel; }
    void SetCurrentLevelRuntime(int level) override { runtimeLevel = level; }
    bool NeedUnloadBeforeLoad() const override { return needUnload; }
    bool IsRuntimeLevelValid(const int& level) const override { return level >= 0; }

    Engine::Routine Prepare(int index, std::string entry) override {
        journal.push_back("Prepare " + std::to_string(index) + " " + entry);
        return {};
    }
    Engine::Routine Unload(int index, std::string entry) override {
        journal.push_back("Unload " + std::to_string(runtimeLevel) + " for " +
                          std::to_string(index) + " " + entry);
        runtimeLevel = -1;
        return {};
    }
    Engine::Routine Load(int index, std::string entry) override {
        journal.push_back("Load " + std::to_string(index) + " " + entry);
        return LoadBody(Engine::Ref<ProbeLoader>(this), index, loadFrames, raiseInLoad);
    }
    Engine::Routine Cleanup(int index, std::string entry) override {
        journal.push_back("Cleanup " + std::to_string(index) + " " + entry);
        return {};
    }

private:
    static Engine::Routine LoadBody(Engine::Ref<ProbeLoader> self, int index, int frames,
                                    bool raise);
};

inline Engine::Routine ProbeLoader::LoadBody(Engine::Ref<ProbeLoader> self, int index, int frames,
                                             bool raise) {
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame{};
    }
    if (raise) {
        throw std::runtime_error("ProbeLoader: the load phase failed");
    }
    if (ProbeLoader* loader = self.Get()) {
        loader->runtimeLevel = index;
    }
}

}  // namespace LevelTesting
