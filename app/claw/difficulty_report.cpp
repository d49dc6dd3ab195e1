/*
 * Measures how hard the game's levels are by letting bots of several named skills play each one
 * repeatedly and turning the outcomes into win rates, written as JSON and as a page. RunReport
 * drives the steps in a fixed order: PrepareReport fills the plan's folders and levels, PlanJobs
 * lists the runs, PlayJobs has worker processes play them, BuildReport condenses the outcomes and
 * WriteReport saves them. The plan's job list ties these together: an outcome sits at its job's
 * index, and LevelEntry finds a level's outcomes purely by arithmetic on that order. Each failing
 * step says its reason and its exit code ends the report.
 */
#include "app/claw/difficulty_report.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <thread>

#include "app/claw/report_page.hpp"
#include "app/claw/report_workers.hpp"
#include "app/claw/say.hpp"
#include "app/session/assets_folder.hpp"
#include "app/session/build_list.hpp"
#include "engine/data/resources.hpp"

namespace Claw {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The name comes from the entry's position in the database, not from its file, so inserting a
// level renames the ones after it.
struct ReportLevel {
    std::string name;  // "Level_0"
    std::string file;  // its entry in the level database
};

// level indexes the plan's levels and skill indexes NamedBotSkills(). The job's own position in
// the plan names its scratch files and finds its outcome.
struct Job {
    int level = 0;
    int skill = 0;
    std::uint64_t seed = 0;
};

// ran stays false until a result file has been parsed; PlayJobs takes a false value after a run as
// its failure.
struct Outcome {
    bool ran = false;
    bool won = false;
    int toys = 0;
    double seconds = 0.0;  // from the first tap to the level's end
    std::string ended;     // finish, obstacle, emptyBasket, timeOut
};

// The level database named in the module registry: its levels in order.
std::vector<ReportLevel> ReadLevels() {
    std::vector<std::string> registries;
    std::error_code ec;
    const fs::path root = Engine::Resources::Root();
    // The error_code forms keep the walk from throwing. A root that cannot be opened ends the loop
    // at once and shows up below as zero registries.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") {
            continue;
        }
        const std::string path = it->path().lexically_relative(root).generic_string();
        const nlohmann::json doc = Engine::Resources::ReadJson(path);
        if (doc.is_object() && doc.value("$type", "") == "ModuleRegistry") {
            registries.push_back(path);
        }
    }
    // All registries are gathered before this check so that the message can give the number found;
    // with two of them there would be no telling which one the game means.
    if (registries.size() != 1) {
        throw Engine::DataError(
            ".", "", fmt::format("expected one ModuleRegistry, found {0}", registries.size()));
    }
    const nlohmann::json registry = Engine::Resources::ReadJson(registries[0]);
    for (const nlohmann::json& module : registry.value("modules", nlohmann::json::array())) {
        if (!module.is_string()) {
            continue;
        }
        const nlohmann::json doc = Engine::Resources::ReadJson(module.get<std::string>());
        const std::string type = doc.is_object() ? doc.value("$type", "") : "";
        // A suffix test: 13 is the length of "LevelDatabase", so any type with that ending matches
        // whatever its prefix. The size check must come first, because size() - 13 would wrap
        // around for a shorter type.
        if (type.size() < 13 || type.compare(type.size() - 13, 13, "LevelDatabase") != 0) {
            continue;
        }
        std::vector<ReportLevel> levels;
        for (const nlohmann::json& entry : doc.value("levels", nlohmann::json::array())) {
            // size() is read before the entry is added, so the first level is Level_0. An entry
            // that is not a string is kept as its JSON text, so it still counts as a level.
            levels.push_back({fmt::format("Level_{0}", levels.size()),
                              entry.is_string() ? entry.get<std::string>() : entry.dump()});
        }
        if (levels.empty()) {
            throw Engine::DataError(module.get<std::string>(), "/levels",
                                    "the level list is empty");
        }
        // The first level database in module order is used; later ones are not looked at.
        return levels;
    }
    throw Engine::DataError(registries[0], "/modules", "no level database among the modules");
}

// "1 run", "12 runs": the counts in the report's lines read as English.
std::string Counted(std::size_t count, std::string_view word) {
    return fmt::format("{0} {1}{2}", count, word, count == 1 ? "" : "s");
}

// A file that cannot be opened gives an empty string rather than an error. ReadRun builds on this:
// empty text fails to parse as JSON, and an empty error file makes it fall back to the exit code.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shows "37 of 240 runs, about 12 s left" on one line of a terminal, or a
// line every tenth of the runs otherwise.
class Progress {
public:
    explicit Progress(int total)
        : _total(total),
          _terminal(isatty(STDERR_FILENO) != 0),
          _start(std::chrono::steady_clock::now()) {}

    void RunDone() {
        // One lock covers both the count and the output, so that lines from concurrent calls
        // neither mix nor show a stale count.
        std::lock_guard lock(_mutex);
        ++_done;
        // With 240 runs a line appears every 24; below 10 runs the division gives 0, and max keeps
        // the modulo below from dividing by zero. The last run is reported even when it is off the
        // step.
        const int step = std::max(1, _total / 10);
        if (!_terminal && _done % step != 0 && _done != _total) {
            return;
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        // Assumes that the remaining runs take as long on average as those done: 60 of 240 runs in
        // 20 s leave 20 / 60 * 180 = 60 s. _done is at least 1 here, as it was just raised.
        const double left = elapsed / _done * (_total - _done);
        const std::string line =
            fmt::format("claw: report: {0} of {1} runs, about {2:.0f} s left", _done, _total, left);
        // The carriage return redraws the same terminal line, and the trailing spaces cover what a
        // longer earlier line left behind, as when the seconds left drop from 100 to 99.
        std::fputs(_terminal ? ("\r" + line + "    ").c_str() : (line + "\n").c_str(), stderr);
        if (_terminal && _done == _total) {
            std::fputs("\n", stderr);
        }
    }

private:
    std::mutex _mutex;
    int _total;
    int _done = 0;
    bool _terminal;
    std::chrono::steady_clock::time_point _start;
};

// Condenses the runs of one level at one skill. There must be at least one run, since the averages
// divide by their number.
ordered_json SkillStatistics(const std::vector<Outcome>& runs, const std::string& skill) {
    int wins = 0;
    double toys = 0.0, seconds = 0.0, finishSeconds = 0.0;
    // Each ending starts at zero so that it is listed even when it never happened. A new ending
    // must be added here too: the count below reads an int, and a key missing from this list would
    // be null and throw.
    ordered_json ended = {{"finish", 0}, {"obstacle", 0}, {"emptyBasket", 0}, {"timeOut", 0}};
    for (const Outcome& run : runs) {
        wins += run.won;
        toys += run.toys;
        seconds += run.seconds;
        finishSeconds += run.won ? run.seconds : 0.0;
        ended[run.ended] = ended[run.ended].get<int>() + 1;
    }
    const double n = static_cast<double>(runs.size());
    // Keeps three decimals: 2 wins in 3 runs become 0.667.
    const auto rounded = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    // secondsToEnd averages all runs, secondsToFinish the won ones alone. Without a win the latter
    // is null, which avoids a division by zero and cannot be mistaken for a finish in 0 seconds.
    return {{"skill", skill},
            {"runs", runs.size()},
            {"wins", wins},
            {"winRate", rounded(wins / n)},
            {"toys", rounded(toys / n)},
            {"secondsToEnd", rounded(seconds / n)},
            {"secondsToFinish", wins > 0 ? ordered_json(rounded(finishSeconds / wins)) : nullptr},
            {"ended", ended}};
}

// What every run of a report shares.
struct ReportPlan {
    fs::path assets;
    fs::path executable;
    fs::path dir, runs;  // the report's folder and its runs' scratch folder
    std::vector<ReportLevel> levels;
    std::vector<Job> jobs;
    // The upper limit of runs played at the same time, set by PlanJobs.
    int parallel = 1;
};

// The assets folder, its levels and the report's folders; 0, or the exit
// code after saying why.
int PrepareReport(const ClawOptions& options, const fs::path& executable, ReportPlan& plan) {
    plan.assets = FindAssets(options.assetsDir, executable);
    std::error_code ec;
    if (plan.assets.empty() || !fs::is_directory(plan.assets, ec)) {
        Say(plan.assets.empty()
                ? "claw: cannot find the game's assets folder (with build_list.json); "
                  "give it with --assets DIR."
                : fmt::format("claw: the assets folder \"{0}\" does not exist.",
                              plan.assets.string()));
        return 2;
    }
    // The workers are started from this same executable, so nothing can be played without its
    // path. This gives 1 rather than 2 because the user's input is not at fault.
    if (executable.empty()) {
        Say("claw: --report cannot find its own executable to run the plays.");
        return 1;
    }
    plan.executable = executable;
    // The root must be set before the levels are read, because ReadLevels walks the folder that
    // Root() returns.
    Engine::Resources::SetRoot(plan.assets);
    try {
        // The build list itself is not kept; reading it here lets an exception from it end the
        // report with code 2 before any worker starts.
        ReadBuildList();
        plan.levels = ReadLevels();
    } catch (const std::exception& e) {
        Say(fmt::format("claw: {0}", e.what()));
        return 2;
    }
    plan.dir = options.reportDir;
    plan.runs = plan.dir / ".runs";
    std::string error;
    // The report's folder comes first as the scratch folder lies inside it, and the short circuit
    // keeps the error of the first one that fails.
    if (!CheckWritableFolder(plan.dir, error) || !CheckWritableFolder(plan.runs, error)) {
        Say(fmt::format("claw: --report: {0}.", error));
        return 2;
    }
    return 0;
}

// Every level at every skill, the given number of runs each, with seeds in
// a row from the base seed; as many at once as there are cores (or --jobs).
void PlanJobs(const ClawOptions& options, ReportPlan& plan) {
    const std::uint64_t baseSeed = options.seed.value_or(1);
    const int skills = static_cast<int>(NamedBotSkills().size());
    // LevelEntry relies on this nesting of level, then skill, then run; changing it here alone
    // would credit outcomes to the wrong level or skill.
    for (int level = 0; level < static_cast<int>(plan.levels.size()); ++level) {
        for (int skill = 0; skill < skills; ++skill) {
            for (int run = 0; run < options.reportRuns; ++run) {
                // The list's size before the insertion is the job's index, so no two runs of a
                // report share a seed. With base seed 1 and 20 runs, the first skill on the first
                // level gets seeds 1 to 20, the second 21 to 40.
                plan.jobs.push_back({level, skill, baseSeed + plan.jobs.size()});
            }
        }
    }
    // hardware_concurrency() may return 0 when the number of cores is unknown; one is assumed
    // then.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // More workers than jobs would have nothing to do: 8 cores and 5 jobs give 5.
    plan.parallel = std::min<int>(options.jobs.value_or(static_cast<int>(cores)),
                                  static_cast<int>(plan.jobs.size()));
}

// One run's command line: one level headless with the bot, its result
// written to the runs' scratch folder.
WorkerRun RunOf(const ReportPlan& plan, std::size_t index) {
    const Job& job = plan.jobs[index];
    const NamedBotSkill& skill = NamedBotSkills()[static_cast<std::size_t>(job.skill)];
    // The result path must stay the last argument, because ReadRun takes it from arguments.back().
    // The job's index in both file names keeps runs played at the same time from overwriting each
    // other's files.
    return {{"--headless", "--autoplay", "--levels", "1", "--seed", std::to_string(job.seed),
             "--start-level", std::to_string(job.level), "--bot-skill", skill.name, "--assets",
             plan.assets.string(), "--analytics", "/dev/null", "--run-result",
             (plan.runs / fmt::format("run_{0}.json", index)).string()},
            plan.runs / fmt::format("run_{0}.err", index)};
}

// A run's result read back, its files removed. `why` says what went wrong
// when the outcome did not run.
Outcome ReadRun(const WorkerRun& run, int exitCode, std::string& why) {
    const fs::path result = run.arguments.back();
    Outcome outcome;
    try {
        // A result file that is missing or cut short fails to parse and lands in the catch with
        // ran still false.
        const nlohmann::json read = nlohmann::json::parse(ReadText(result));
        outcome.ran = true;
        outcome.won = read.at("result") == "won";
        outcome.toys = read.at("toys").get<int>();
        outcome.seconds = read.at("seconds").get<double>();
        outcome.ended = read.at("ended").get<std::string>();
    } catch (const std::exception&) {
        const std::string text = ReadText(run.errorFile);
        // The most telling reason comes first: a stopped worker, then the exit code if the run
        // wrote no error text, otherwise the first line of that text. Without a line break, find
        // gives npos and substr keeps the whole text.
        why = exitCode == WorkerStopped ? "the worker playing it stopped"
              : text.empty()            ? fmt::format("exit code {0}", exitCode)
                                        : text.substr(0, text.find('\n'));
    }
    // Removal errors are ignored on purpose of the overload: a file that was never written is no
    // problem here.
    std::error_code ec;
    fs::remove(result, ec);
    fs::remove(run.errorFile, ec);
    return outcome;
}

// Plays every job over the planned workers, each a process of its own that
// plays one run after another; stops at the first run that fails, whose
// description it gives in `failure`. The wall-clock seconds.
double PlayJobs(const ReportPlan& plan, std::vector<Outcome>& outcomes, std::string& failure) {
    // Sized in advance so that the callback can store each outcome at its job's index, in whatever
    // order the runs end.
    outcomes.assign(plan.jobs.size(), Outcome{});
    std::vector<WorkerRun> runs;
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        runs.push_back(RunOf(plan, i));
    }
    const auto fail = [&](std::size_t i, const std::string& why) {
        const Job& job = plan.jobs[i];
        const ReportLevel& level = plan.levels[static_cast<std::size_t>(job.level)];
        failure = fmt::format(
            "claw: --report: the run of {0} ({1}) with the {2} bot and seed {3} failed: {4}",
            level.name, level.file, NamedBotSkills()[static_cast<std::size_t>(job.skill)].name,
            job.seed, why);
    };
    Progress progress(static_cast<int>(plan.jobs.size()));
    const auto wallStart = std::chrono::steady_clock::now();
    // Called with the index and exit code of a run that ended. Returning false after a failure
    // asks for no further runs; the progress counts successful runs alone.
    const auto ended = [&](std::size_t i, int exitCode) {
        std::string why;
        outcomes[i] = ReadRun(runs[i], exitCode, why);
        if (!outcomes[i].ran) {
            fail(i, why);
            return false;
        }
        progress.RunDone();
        return true;
    };
    std::string error;
    const std::vector<int> exitCodes =
        RunInWorkers(runs, plan.parallel, plan.executable, ended, error);
    // No exit codes at all means that the workers never started, and error then holds the reason.
    if (exitCodes.empty()) {
        failure = fmt::format("claw: --report: cannot start its workers: {0}", error);
    }
    // Picks up a run whose worker stopped, if no failure has been noted yet. fail() fills failure,
    // which also ends the loop, so the first such run is the one described.
    for (std::size_t i = 0; failure.empty() && i < exitCodes.size(); ++i) {
        if (exitCodes[i] == WorkerStopped) {
            std::string why;
            outcomes[i] = ReadRun(runs[i], WorkerStopped, why);
            fail(i, why);
        }
    }
    // Runs after success and failure alike, and must come after the last ReadRun, which still
    // needs the files in this folder.
    std::error_code ec;
    fs::remove_all(plan.runs, ec);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
}

// One level's entry: its statistics per skill and its win rate over all
// skills, flagged when it is easier than the level before it.
ordered_json LevelEntry(const ReportPlan& plan, std::size_t level,
                        const std::vector<Outcome>& outcomes, int runsPerSkill,
                        double previousWinRate) {
    const auto& skills = NamedBotSkills();
    ordered_json entry = {
        {"index", level}, {"name", plan.levels[level].name}, {"file", plan.levels[level].file}};
    ordered_json perSkill = ordered_json::array();
    double winRate = 0.0;
    // The index of the level's first outcome in job order: level 2 with 3 skills and 20 runs each
    // starts at 2 * 3 * 20 = 120, and each skill then takes the next 20.
    std::size_t at = level * skills.size() * static_cast<std::size_t>(runsPerSkill);
    for (const NamedBotSkill& skill : skills) {
        const std::vector<Outcome> these(
            outcomes.begin() + static_cast<std::ptrdiff_t>(at),
            outcomes.begin() + static_cast<std::ptrdiff_t>(at + runsPerSkill));
        at += static_cast<std::size_t>(runsPerSkill);
        perSkill.push_back(SkillStatistics(these, skill.name));
        // Each skill weighs the same, so win rates of 0.9, 0.5 and 0.1 average to 0.5.
        winRate += perSkill.back()["winRate"].get<double>() / static_cast<double>(skills.size());
    }
    // Rounded before the comparison, so that the flag follows from the very numbers the report
    // shows.
    winRate = std::round(winRate * 1000.0) / 1000.0;
    entry["winRate"] = winRate;
    // A negative previous rate marks the first level, which has nothing to be compared with; this
    // also makes level - 1 below valid. The rise must exceed the margin: if that were 0.05, 0.6
    // after 0.5 would be flagged but 0.54 would not.
    const bool flagged = previousWinRate >= 0.0 && winRate > previousWinRate + FlagMargin;
    entry["flagged"] = flagged;
    if (flagged) {
        entry["flag"] = fmt::format(
            "{0}: a win rate of {1:.0f}% after {2:.0f}% on {3}: easier than the level before it",
            plan.levels[level].name, winRate * 100.0, previousWinRate * 100.0,
            plan.levels[level - 1].name);
    }
    entry["skills"] = std::move(perSkill);
    return entry;
}

// Statistics per level and skill, in job order.
ordered_json BuildReport(const ClawOptions& options, const ReportPlan& plan,
                         const std::vector<Outcome>& outcomes, double wall) {
    ordered_json report;
    report["assets"] = plan.assets.string();
    // The default must match the one in PlanJobs, or the report would name a seed that its runs
    // did not use.
    report["seed"] = options.seed.value_or(1);
    report["runsPerSkill"] = options.reportRuns;
    report["flagMargin"] = FlagMargin;
    report["skills"] = ordered_json::array();
    for (const NamedBotSkill& named : NamedBotSkills()) {
        const BotSkill& skill = named.skill;
        // The bot's settings are stored with the results, so that a win rate can still be
        // interpreted after a skill has been retuned.
        report["skills"].push_back({{"name", named.name},
                                    {"reactionDelay", skill.reactionDelay},
                                    {"aimNoise", skill.aimNoise},
                                    {"motionMisjudge", skill.motionMisjudge},
                                    {"holdOverrun", skill.holdOverrun},
                                    {"lateRelease", skill.lateRelease},
                                    {"clearance", skill.clearance}});
    }
    report["levels"] = ordered_json::array();
    report["flagged"] = ordered_json::array();
    double previousWinRate = -1.0;
    for (std::size_t level = 0; level < plan.levels.size(); ++level) {
        ordered_json entry = LevelEntry(plan, level, outcomes, options.reportRuns, previousWinRate);
        if (entry["flagged"].get<bool>()) {
            report["flagged"].push_back(entry["flag"]);
        }
        // Must be read before the entry is moved into the report. Each level is compared with its
        // direct predecessor, not with the hardest one so far.
        previousWinRate = entry["winRate"].get<double>();
        report["levels"].push_back(std::move(entry));
    }
    const double runs = static_cast<double>(plan.jobs.size());
    // These figures describe the measuring itself: 240 runs in 50 s give 4.8 runs per second.
    report["measured"] = {{"runs", plan.jobs.size()},
                          {"parallel", plan.parallel},
                          {"wallSeconds", std::round(wall * 100.0) / 100.0},
                          {"runsPerSecond", std::round(runs / wall * 100.0) / 100.0}};
    return report;
}

// DIR/report.json and DIR/index.html; 0, or 1 after saying what could not
// be written.
int WriteReport(const ReportPlan& plan, const ordered_json& report) {
    const fs::path jsonPath = plan.dir / "report.json";
    {
        std::ofstream out(jsonPath);
        // Output is buffered, so a full disk may only show at the flush; checking both catches it.
        // The enclosing block closes the file before the page is written.
        if (!(out << report.dump(2) << "\n") || !out.flush()) {
            Say(fmt::format("claw: --report: \"{0}\" cannot be written.", jsonPath.string()));
            return 1;
        }
    }
    std::string error;
    if (!WriteReportPage(plan.dir, report, error)) {
        Say(fmt::format("claw: --report: {0}.", error));
        return 1;
    }
    return 0;
}

}  // namespace

int RunReport(const ClawOptions& options, const fs::path& executable) {
    ReportPlan plan;
    if (const int code = PrepareReport(options, executable, plan); code != 0) {
        return code;
    }
    PlanJobs(options, plan);
    Say(fmt::format("claw: report: {0} x {1} x {2} = {3}, {4} at a time",
                    Counted(plan.levels.size(), "level"), Counted(NamedBotSkills().size(), "skill"),
                    Counted(static_cast<std::size_t>(options.reportRuns), "run"),
                    Counted(plan.jobs.size(), "run"), plan.parallel));
    std::vector<Outcome> outcomes;
    std::string failure;
    const double wall = PlayJobs(plan, outcomes, failure);
    // A single failed run discards the whole report: the remaining outcomes may be unplayed
    // defaults, which would count as losses in the statistics.
    if (!failure.empty()) {
        Say(failure);
        return 1;
    }
    const ordered_json report = BuildReport(options, plan, outcomes, wall);
    if (const int code = WriteReport(plan, report); code != 0) {
        return code;
    }
    for (const auto& flag : report["flagged"]) {
        Say(fmt::format("claw: report: flagged {0}", flag.get<std::string>()));
    }
    // The closing line goes to stdout while the progress goes to stderr, so a script can capture
    // the result without the progress.
    std::fputs(fmt::format("claw: report of {0} in {1:.1f} s ({2:.1f} runs per second on "
                           "{3} at a time): {4}\n",
                           Counted(plan.jobs.size(), "run"), wall,
                           static_cast<double>(plan.jobs.size()) / wall, plan.parallel,
                           (plan.dir / "index.html").string())
                   .c_str(),
               stdout);
    return 0;
}

}  // namespace Claw
