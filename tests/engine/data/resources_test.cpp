// Data assets loaded by path under the assets folder: fields, caching,
// references between assets, loading a folder, and refused paths and files.

#include "engine/data/resources.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "asset_folder.hpp"
#include "engine/data/type_registry.hpp"
#include "support/case_name.hpp"

namespace {

using Engine::Ref;

// The tests write small JSON files into a temporary assets folder and load them as registered
// asset types. The "$type" entry picks the class, the registered fields are filled from the
// entries of the same name, and a path in a reference field loads the asset it names. Loaded
// assets are kept by path, so later loads and references reach the same object until the runtime
// ends. The second half checks refusals: paths that lead out of the folder, and files whose error
// message must name the file and, where there is one, the place in it.
class RsSound : public Engine::Asset {
public:
    float volume = 1.0f;
    Ref<RsSound> fallback;
};
class RsLoudSound : public RsSound {
public:
    int boost = 0;
};
class RsLevel : public Engine::Asset {
public:
    int number = 0;
    Ref<RsSound> music;
    // A template file has no "$type" entry, yet it is referenced by path like an asset.
    Ref<Engine::ObjectTemplate> prize;
};
// Registers without trouble, but its field refers to a scene object, which an asset file cannot
// name. It exists for the refusal case "SceneReferenceInAnAsset".
class RsBadAsset : public Engine::Asset {
public:
    Ref<Engine::SceneObject> object;
};

ENGINE_REGISTER_ASSET(RsSound, field("volume", &RsSound::volume),
                      field("fallback", &RsSound::fallback));
// Through inherits the fields "volume" and "fallback" are accepted in a RsLoudSound file too, as
// sounds/b.json below needs.
ENGINE_REGISTER_ASSET(RsLoudSound, inherits<RsSound>(), field("boost", &RsLoudSound::boost));
ENGINE_REGISTER_ASSET(RsLevel, field("number", &RsLevel::number), field("music", &RsLevel::music),
                      field("prize", &RsLevel::prize));
ENGINE_REGISTER_ASSET(RsBadAsset, field("object", &RsBadAsset::object));

class ResourcesTest : public AssetFolderTest {};

TEST_F(ResourcesTest, LoadsCachesAndLinksAssets) {
    Write("sounds/a.json", R"({"$type": "RsSound", "volume": 0.5, "fallback": "sounds/b.json"})");
    // Together with a.json this makes a circle: a falls back to b, and b back to a. The type is
    // the derived one, although the field in a is declared as a reference to RsSound.
    Write("sounds/b.json", R"({"$type": "RsLoudSound", "boost": 3, "fallback": "sounds/a.json"})");
    Write("templates/prize.json", R"({"name": "Prize"})");
    Write("levels/one.json",
          R"({"$type": "RsLevel", "number": 1, "music": "sounds/a.json",
              "prize": "templates/prize.json"})");
    // This one call brings in all four files, because loading an asset also loads what it refers
    // to.
    auto& level = Engine::Resources::Load<RsLevel>("levels/one.json");
    EXPECT_EQ(level.Name(), "one");
    EXPECT_EQ(level.Path(), "levels/one.json");
    EXPECT_EQ(level.number, 1);
    ASSERT_TRUE(level.music);
    EXPECT_FLOAT_EQ(level.music->volume, 0.5f);
    auto* loud = dynamic_cast<RsLoudSound*>(level.music->fallback.Get());
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->boost, 3);
    // The file of b sets no volume, so the initial value from the class stays.
    EXPECT_FLOAT_EQ(loud->volume, 1.0f);
    EXPECT_EQ(loud->fallback.Get(), level.music.Get()) << "a circle of references is fine";
    ASSERT_TRUE(level.prize);
    EXPECT_EQ(level.prize->Name(), "Prize");
    // The same address proves that the second load came from the cache and made no copy.
    EXPECT_EQ(&Engine::Resources::Load<RsSound>("sounds/a.json"), level.music.Get());
    EXPECT_TRUE(Engine::Resources::IsLoaded("sounds/b.json"));
    try {
        // The asset is already loaded, as a RsSound. The type is checked for cached assets as
        // well, so asking for a RsLevel must throw.
        Engine::Resources::Load<RsLevel>("sounds/a.json");
        FAIL();
    } catch (const Engine::DataError& e) {
        EXPECT_STREQ(e.what(), "sounds/a.json: the asset is RsSound, not RsLevel");
    }
}

TEST_F(ResourcesTest, LoadAllFindsEveryAssetOfATypeInPathOrder) {
    Write("audio/z.json", R"({"$type": "RsSound"})");
    Write("audio/deep/m.json", R"({"$type": "RsLoudSound"})");
    Write("audio/level.json", R"({"$type": "RsLevel"})");
    Write("audio/prize.json", R"({"name": "Prize"})");
    Write("audio/scene.json", R"({"objects": []})");
    // Not valid JSON, so the search must pass over it by its extension for LoadAll to succeed.
    Write("audio/notes.txt", "not json");
    Write("elsewhere/x.json", R"({"$type": "RsSound"})");
    auto sounds = Engine::Resources::LoadAll<RsSound>("audio");
    ASSERT_EQ(sounds.size(), 2u);
    // Derived types are included. The order follows the whole path, so "audio/deep/m.json" comes
    // before "audio/z.json", although it lies deeper and was written later.
    EXPECT_EQ(sounds[0]->Path(), "audio/deep/m.json");
    EXPECT_EQ(sounds[1]->Path(), "audio/z.json");
    EXPECT_FALSE(Engine::Resources::IsLoaded("audio/level.json")) << "other types stay unloaded";
    auto templates = Engine::Resources::LoadAll<Engine::ObjectTemplate>("audio");
    // Only prize.json counts as a template: files with "$type" are assets, and the one with
    // "objects" is a scene.
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->Name(), "Prize");
    // The path "." stands for the assets folder itself, so the sound in "elsewhere" joins the two
    // in "audio".
    EXPECT_EQ(Engine::Resources::LoadAll<RsSound>(".").size(), 3u);
    // A folder that does not exist is an error and not an empty result, so a mistyped path is
    // noticed.
    EXPECT_THROW(Engine::Resources::LoadAll<RsSound>("nothing"), Engine::DataError);
}

TEST_F(ResourcesTest, TheStoreLivesAsLongAsTheRuntime) {
    Write("sounds/a.json", R"({"$type": "RsSound"})");
    Ref<RsSound> first = &Engine::Resources::Load<RsSound>("sounds/a.json");
    runtime.reset();
    // The reference notices that its asset went with the runtime and tests as false instead of
    // dangling.
    EXPECT_FALSE(first);
    runtime = std::make_unique<Engine::Runtime>(Options());
    EXPECT_TRUE(Engine::Resources::Load<RsSound>("sounds/a.json").IsAlive());
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
    // The file is a valid RsSound just outside the assets folder, so its location is the only
    // reason to refuse it.
    std::ofstream(root / "secret.json") << R"({"$type": "RsSound"})";
    std::filesystem::create_directories(root / "assets" / "sounds");
    // The text of the paths through these two links stays inside the folder, and only following
    // the links shows that they lead out. A check on ".." alone would let them pass.
    std::filesystem::create_symlink(root / "secret.json", root / "assets" / "sounds" / "link.json");
    std::filesystem::create_directory_symlink(root, root / "assets" / "up");
    for (const char* path : {"../secret.json", "sounds/../../secret.json", "/etc/hostname",
                             "sounds/link.json", "up/secret.json", ""}) {
        EXPECT_THROW(Engine::Resources::LoadAsset(path), Engine::DataError) << path;
        // Exists answers false for such a path and does not throw, so it tells nothing about files
        // outside the folder.
        EXPECT_FALSE(Engine::Resources::Exists(path)) << path;
    }
    try {
        Engine::Resources::LoadAsset("sounds/link.json");
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "sounds/link.json: the path leaves the assets folder");
    }
}

// However the assets folder is named (through a link to it, with "./" or a
// trailing "/"), its files resolve to the same places and a link inside that
// leads out of it is refused.
TEST_F(ResourcesTest, ResolvesTheSameWhateverTheFolderIsCalled) {
    namespace fs = std::filesystem;
    Write("sounds/a.json", R"({"$type": "RsSound", "volume": 0.5})");
    std::ofstream(root / "secret.json") << R"({"$type": "RsSound"})";
    fs::create_symlink(root / "assets" / "sounds" / "a.json", root / "assets" / "inside.json");
    fs::create_symlink(root / "secret.json", root / "assets" / "out.json");
    fs::create_directory_symlink(root / "assets", root / "linked");
    const fs::path file = fs::canonical(root / "assets" / "sounds" / "a.json");
    for (const fs::path& folder : {root / "linked", root / "assets/", root / "./assets",
                                   root / "linked" / "." / "sounds" / ".."}) {
        Engine::Resources::SetRoot(folder);
        EXPECT_EQ(Engine::Resources::Resolve("sounds/a.json"), file) << folder;
        EXPECT_EQ(Engine::Resources::Resolve("inside.json"), file) << folder;
        EXPECT_THROW(Engine::Resources::Resolve("out.json"), Engine::DataError) << folder;
        EXPECT_FALSE(Engine::Resources::Exists("out.json")) << folder;
    }
}

struct BadAsset {
    const char* name;
    const char* text;
    // The whole message, compared for equality, so a change of wording in the loader has to be
    // repeated here.
    const char* message;
};

// Cases print as their name in test names and messages.
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.name;
}

class AssetRefusalTest : public ResourcesTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AssetRefusalTest, RefusesTheFileWithItsPlace) {
    Write("bad/it.json", GetParam().text);
    try {
        Engine::Resources::Load<RsLevel>("bad/it.json");
        // Reached only if the load did not throw; without it an accepted bad file would pass the
        // test.
        FAIL() << GetParam().text;
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // A refused asset must not stay in the cache half filled, or the next load would return it as
    // if it were complete.
    EXPECT_FALSE(Engine::Resources::IsLoaded("bad/it.json"));
}

// The part after "at" is the path inside the JSON, such as /number for the value 1.5. The last two
// cases have none because the file as a whole is wrong. In "AssetOfAnotherType" the file refers to
// itself: the path exists, but it is a RsLevel where the field wants a RsSound.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetRefusalTest,
    ::testing::Values(
        BadAsset{"UnknownType", R"({"$type": "RsLevl"})",
                 "bad/it.json at /$type: unknown type \"RsLevl\""},
        BadAsset{"FractionForAWholeNumber", R"({"$type": "RsLevel", "number": 1.5})",
                 "bad/it.json at /number: expected a whole number, got 1.5"},
        BadAsset{"MissingAsset", R"({"$type": "RsLevel", "music": "sounds/none.json"})",
                 "bad/it.json at /music: the asset \"sounds/none.json\" does not exist"},
        BadAsset{"AbsolutePath", R"({"$type": "RsLevel", "music": "/etc/passwd"})",
                 "bad/it.json at /music: \"/etc/passwd\": the path leaves the assets folder "
                 "(paths are relative to it)"},
        BadAsset{"AssetOfAnotherType", R"({"$type": "RsLevel", "music": "bad/it.json"})",
                 "bad/it.json at /music: \"bad/it.json\" is RsLevel, not RsSound"},
        BadAsset{"SceneReferenceInAnAsset", R"({"$type": "RsBadAsset", "object": {"$ref": "x"}})",
                 "bad/it.json at /object: references to scene objects and components are only "
                 "possible in scenes and templates"},
        BadAsset{"NotAnObject", R"([1, 2])",
                 "bad/it.json: expected an object at the top of the file, got an "
                 "array"},
        BadAsset{"SceneFile", R"({"objects": []})",
                 "bad/it.json: this is a scene file; scenes are loaded through the scene "
                 "manager"}),
    CaseName());

}  // namespace

// Parsed files kept for a process playing many games: an unchanged file is
// given again without being read, a changed one (another size or change
// time) is parsed anew, and turning the keeping off forgets them all.
TEST_F(ResourcesTest, KeptParsedFilesFollowTheirChanges) {
#ifdef __EMSCRIPTEN__
    // Keeping parsed files is for the report's worker processes, which the
    // page has none of; its file system under node does not keep the
    // change times this test sets.
    GTEST_SKIP() << "the page keeps no parsed files";
#endif
    namespace fs = std::filesystem;
    Write("a.json", R"({"n": 1})");
    Engine::Resources::KeepParsedFiles(true);
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 1);
    // Same size, same change time: the kept copy, not the file's new bytes.
    const fs::path file = root / "assets" / "a.json";
    const auto changed = fs::last_write_time(file);
    Write("a.json", R"({"n": 2})");
    fs::last_write_time(file, changed);
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 1) << "the file is kept";
    EXPECT_EQ(Engine::Resources::ReadJsonShared("a.json"),
              Engine::Resources::ReadJsonShared("a.json"))
        << "a reader that only looks gets the kept document itself";
    // Another change time: read again.
    fs::last_write_time(file, changed + std::chrono::seconds(1));
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 2);
    // Another size: read again.
    Write("a.json", R"({"n": 333})");
    fs::last_write_time(file, changed + std::chrono::seconds(1));
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 333);
    // A file that became malformed is refused, not given from the keeping.
    Write("a.json", R"({"n": 4)");
    fs::last_write_time(file, changed + std::chrono::seconds(2));
    EXPECT_THROW(Engine::Resources::ReadJson("a.json"), Engine::DataError);
    // Off: every read parses the file.
    Engine::Resources::KeepParsedFiles(false);
    Write("a.json", R"({"n": 5})");
    fs::last_write_time(file, changed);
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 5);
}

// Places kept while files are kept belong to their assets folder: the same
// path in another folder is that folder's file, a link out of the folder is
// still refused, and a file missing at first is found once it is there.
TEST_F(ResourcesTest, KeptPlacesBelongToTheirAssetsFolder) {
    namespace fs = std::filesystem;
    Write("a.json", R"({"n": 1})");
    fs::create_directories(root / "other");
    std::ofstream(root / "other" / "a.json", std::ios::binary) << R"({"n": 2})";
    std::ofstream(root / "outside.json", std::ios::binary) << R"({"n": 3})";
    fs::create_symlink(root / "outside.json", root / "assets" / "out.json");
    Engine::Resources::KeepParsedFiles(true);
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 1);
    EXPECT_THROW(Engine::Resources::Resolve("out.json"), Engine::DataError);
    EXPECT_THROW(Engine::Resources::Resolve("out.json"), Engine::DataError) << "asked again";
    EXPECT_FALSE(Engine::Resources::Exists("later.json"));
    Write("later.json", R"({"n": 4})");
    EXPECT_EQ(Engine::Resources::ReadJson("later.json")["n"], 4);
    Engine::Resources::SetRoot(root / "other");
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 2) << "the other folder's file";
    Engine::Resources::SetRoot(root / "assets");
    EXPECT_EQ(Engine::Resources::ReadJson("a.json")["n"], 1);
    Engine::Resources::KeepParsedFiles(false);
}

// Folder listings kept while files are kept belong to their assets folder,
// and turning the keeping off lists the folder anew.
TEST_F(ResourcesTest, KeptListingsBelongToTheirAssetsFolder) {
    Write("audio/a.json", R"({"$type": "RsSound"})");
    Write("../other/audio/b.json", R"({"$type": "RsSound"})");
    Write("../other/audio/c.json", R"({"$type": "RsSound"})");
    Engine::Resources::KeepParsedFiles(true);
    EXPECT_EQ(Engine::Resources::LoadAll<RsSound>("audio").size(), 1u);
    Engine::Resources::SetRoot(root / "other");
    EXPECT_EQ(Engine::Resources::LoadAll<RsSound>("audio").size(), 2u) << "the other folder's";
    Engine::Resources::SetRoot(root / "assets");
    EXPECT_EQ(Engine::Resources::LoadAll<RsSound>("audio").size(), 1u);
    Engine::Resources::KeepParsedFiles(false);
    Write("audio/d.json", R"({"$type": "RsSound"})");
    EXPECT_EQ(Engine::Resources::LoadAll<RsSound>("audio").size(), 2u) << "listed anew";
}
