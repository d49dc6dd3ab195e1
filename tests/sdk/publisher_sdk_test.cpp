// The stand-in SDK's analytics file keeps whole lines: a torn last line
// from an earlier run is cut before the first report, and a write that
// fails halfway leaves nothing of its line.

#include "sdk/publisher_sdk.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "support/case_name.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

namespace {

constexpr const char* Report = R"({"report":"level_started","level":"Level_0"})";

class PublisherSdkFileTest : public EngineTest {
protected:
    PublisherSdkFileTest() : file(UniqueTempPath("claw_sdk") / "analytics.jsonl") {
        std::filesystem::create_directories(file.parent_path());
        Sdk::PublisherSdk::SetAnalyticsFile(file);
        Engine::CreateObject("Sdk").AddComponent<Sdk::PublisherSdk>();
    }
    ~PublisherSdkFileTest() override {
        std::filesystem::remove_all(file.parent_path());
        Sdk::PublisherSdk::SetAnalyticsFile({});
    }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path file;
};

// A whole line, then a torn one longer than the blocks the cut reads back.
const std::string& LongFile() {
    static const std::string text = "{\"a\":1}\n" + std::string(10000, 'x');
    return text;
}

struct TornCase {
    const char* name;
    const char* before;
    const char* kept;  // what stays of it before the new report
    int tornBytes;     // 0: no warning
};

class PublisherSdkTornTail : public PublisherSdkFileTest,
                             public ::testing::WithParamInterface<TornCase> {};

TEST_P(PublisherSdkTornTail, IsCutAtTheLastWholeLineBeforeTheFirstReport) {
    const TornCase& c = GetParam();
    Write(c.before);
    Sdk::PublisherSdk::LevelStarted("Level_0");
    Sdk::PublisherSdk::LevelStarted("Level_0");
    EXPECT_EQ(Read(), std::string(c.kept) + Report + "\n" + Report + "\n");
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "torn line"), c.tornBytes > 0 ? 1 : 0);
    if (c.tornBytes > 0) {
        EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning,
                                   "ended in a torn line of " + std::to_string(c.tornBytes) +
                                       " bytes, from an earlier run; it was cut at the last whole "
                                       "line."),
                  1);
    }
    EXPECT_TRUE(Sdk::PublisherSdk::LastWriteError().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublisherSdkTornTail,
    ::testing::Values(TornCase{"Empty", "", "", 0},
                      TornCase{"WholeLines", "{\"a\":1}\n{\"b\":2}\n", "{\"a\":1}\n{\"b\":2}\n", 0},
                      TornCase{"TornAfterALine", "{\"a\":1}\n{\"b\":", "{\"a\":1}\n", 5},
                      TornCase{"OnlyATornLine", "{\"report\":\"lev", "", 14},
                      TornCase{"TornLineLongerThanABlock", LongFile().c_str(), "{\"a\":1}\n",
                               10000}),
    CaseName());

#ifndef __EMSCRIPTEN__
// The browser build's file system has no file-size limit to fail on.
TEST_F(PublisherSdkFileTest, AWriteThatFailsHalfwayLeavesNothingOfItsLine) {
    Write("{\"a\":1}\n");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 20;  // room for a part of the report only
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Sdk::PublisherSdk::LevelStarted("Level_0");
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(Read(), "{\"a\":1}\n");
    EXPECT_NE(Sdk::PublisherSdk::LastWriteError().find("cannot be written: File too large"),
              std::string::npos)
        << Sdk::PublisherSdk::LastWriteError();
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "PublisherSdk: "), 1);
    EXPECT_EQ(Errors(), 0) << "a lost report is a failed write, not bad input";
}
#endif

}  // namespace
