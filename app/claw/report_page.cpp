/*
 * Turns the report's JSON into two line charts and an HTML page. WriteReportPage gathers the
 * values of both charts in one pass over the levels, has DrawLineChart render them as SVG text,
 * writes the two SVG files, and then builds the page with the same SVG text inside it.
 * DrawLineChart depends on nothing but its argument and scales the values to a canvas of fixed
 * size. Names and titles go through Escape before they enter the markup, and the first file that
 * cannot be written ends the work with an error text.
 */
#include "app/claw/report_page.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Claw {

namespace fs = std::filesystem;

namespace {

constexpr double Width = 640, Height = 340;
// The margins leave a plot of 464 by 256: 640 - 56 - 120 and 340 - 36 - 48. The wide right margin
// holds the legend.
constexpr double Left = 56, Right = 120, Top = 36, Bottom = 48;
// One colour per skill setting, from the sharp bot to the clumsy one.
constexpr const char* Colours[] = {"#1b7f3b", "#1f5fbf", "#c2571a", "#7a3fb0", "#6b6b6b"};

// The least room between two level numbers under the axis: a two-digit
// number at the axis's font size is about 14 px wide.
constexpr double MinLabelGap = 20;

// Every how many levels a number is written under the axis: every level
// while they fit, else every 2nd, 5th, 10th, ... (the first always), so that
// thirty levels do not run into one another.
std::size_t LabelStride(double column) {
    std::size_t stride = 1;
    // Thirty levels are 464 / 29 = 16 apart, too close, so the stride becomes 2 and the gap 32.
    // With a column of 5 it passes 2 (gap 10) and stops at 5 (gap 25). The step limit bounds the
    // loop for extremely narrow columns.
    for (int step = 0; column * static_cast<double>(stride) < MinLabelGap && step < 30; ++step) {
        // On the steps that go from 2 to 5, 20 to 50 and so on, the stride is even, so halving it
        // first loses nothing.
        stride = step % 3 == 1 ? stride / 2 * 5 : stride * 2;  // 2, 5, 10, 20, 50, 100, ...
    }
    return stride;
}

// Makes text fit for element content and double-quoted attributes. One pass over the input means
// an ampersand it writes itself is not escaped again, and bytes of multi-byte characters pass
// through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A round step for about five grid lines up to `max`.
double GridStep(double max) {
    // The maximum must be above zero for the logarithm; DrawLineChart puts 1 in place of anything
    // else. For 7, raw is 1.4 and magnitude 1, so the step is 2 with lines at 0, 2, 4 and 6. For
    // 1, raw is 0.2 and magnitude 0.1, which gives 0.2.
    const double raw = max / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * magnitude >= raw) {
            return step * magnitude;
        }
    }
    // Raw lies between one and ten magnitudes, so the loop normally returns; this covers rounding
    // in the logarithm.
    return 10.0 * magnitude;
}

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    // A file that did not open fails at the first write. The flush brings out errors of buffered
    // data while they can still be reported, since the destructor would swallow them.
    if (!(out << text) || !out.flush()) {
        error = fmt::format("\"{0}\" cannot be written", path.string());
        return false;
    }
    return true;
}

}  // namespace

// SVG paints in document order, so the order of the steps is the layering: bands at the back, then
// grid, axis and labels, with the series on top.
std::string DrawLineChart(const LineChart& chart) {
    const double plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    const std::size_t n = chart.labels.size();
    // Stands in for a zero or negative maximum, which would break the division in y and the
    // logarithm in GridStep.
    const double max = chart.maxValue > 0 ? chart.maxValue : 1.0;
    // Spreads the points from edge to edge: five levels are 464 / 4 = 116 apart, at 56, 172, 288,
    // 404 and 520. A single level sits in the middle at 288, which also avoids dividing by n - 1 =
    // 0.
    const auto x = [&](std::size_t i) {
        return Left + (n <= 1 ? plotW / 2 : plotW * static_cast<double>(i) / (n - 1));
    };
    // SVG's y grows downwards, hence the 1 minus: the maximum lands at 36 and zero at 292. Values
    // outside the range are held at the edge of the plot.
    const auto y = [&](double v) { return Top + plotH * (1.0 - std::clamp(v / max, 0.0, 1.0)); };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"20\" font-size=\"15\" font-weight=\"bold\">{3}</text>\n",
        Width, Height, Left, Escape(chart.title));
    // Flagged levels: a pale band behind their column.
    const double column = n <= 1 ? plotW : plotW / (n - 1);
    // The flag list may be shorter than the labels; levels beyond its end count as not flagged.
    for (std::size_t i = 0; i < n && i < chart.flagged.size(); ++i) {
        if (chart.flagged[i]) {
            svg += fmt::format(
                "<rect x=\"{0:.1f}\" y=\"{1}\" width=\"{2:.1f}\" height=\"{3}\" "
                "fill=\"#f6d2d2\"/>\n",
                x(i) - column / 2, Top, column, plotH);
        }
    }
    // Grid and value axis.
    const double step = GridStep(max);
    // Adding the step repeatedly gathers rounding error; the small allowance keeps the top line
    // from being lost to it.
    for (double v = 0; v <= max + 1e-9; v += step) {
        // The label's y is its baseline, so 4 is added to centre the text on its line. With
        // percent set, 0.4 reads as 40%.
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#dddddd\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            Left, y(v), Left + plotW, Left - 6, y(v) + 4,
            chart.percent ? fmt::format("{0:.0f}%", v * 100) : fmt::format("{0:g}", v));
    }
    // The translation comes first, so the text turns about its own anchor and not about the corner
    // of the canvas.
    svg += fmt::format(
        "<text transform=\"translate(14 {0:.1f}) rotate(-90)\" text-anchor=\"middle\">{1}</text>\n",
        Top + plotH / 2, Escape(chart.valueLabel));
    // Level axis.
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#444444\"/>\n",
                       Left, Top + plotH, Left + plotW);
    // The stride counts positions from 1: with a stride of 5 the labels written are the 1st, 5th,
    // 10th, 15th and so on.
    const std::size_t stride = LabelStride(column);
    for (std::size_t i = 0; i < n; ++i) {
        const bool flagged = i < chart.flagged.size() && chart.flagged[i];
        // A flagged level is named whatever the stride: it is the one to look at.
        if (i != 0 && (i + 1) % stride != 0 && !flagged) {
            continue;
        }
        svg += fmt::format("<text x=\"{0:.1f}\" y=\"{1}\" text-anchor=\"middle\"{2}>{3}</text>\n",
                           x(i), Top + plotH + 18,
                           flagged ? " fill=\"#b00020\" font-weight=\"bold\"" : "",
                           Escape(chart.labels[i]));
    }
    svg += fmt::format("<text x=\"{0:.1f}\" y=\"{1}\" text-anchor=\"middle\">level</text>\n",
                       Left + plotW / 2, Height - 8);
    // One line per series, and its legend entry.
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const ChartSeries& series = chart.series[s];
        // The colours start over when they run out: a sixth series gets the first colour again.
        const char* colour = Colours[s % std::size(Colours)];
        std::string points;
        // A series shorter than the labels stops early, and values beyond the last label have no
        // column and are left out.
        for (std::size_t i = 0; i < series.values.size() && i < n; ++i) {
            points += fmt::format("{0}{1:.1f},{2:.1f}", points.empty() ? "" : " ", x(i),
                                  y(series.values[i]));
        }
        svg += fmt::format(
            "<polyline points=\"{0}\" fill=\"none\" stroke=\"{1}\" stroke-width=\"2\"/>\n", points,
            colour);
        for (std::size_t i = 0; i < series.values.size() && i < n; ++i) {
            svg += fmt::format("<circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"3.5\" fill=\"{2}\"/>\n",
                               x(i), y(series.values[i]), colour);
        }
        // Legend entries are 20 apart from 46 downwards: 46, 66, 86. The text starts right of the
        // plot, after a short sample of the line.
        const double ly = Top + 10 + 20.0 * static_cast<double>(s);
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"{3}\" "
            "stroke-width=\"2\"/>\n"
            "<text x=\"{4}\" y=\"{5}\">{6}</text>\n",
            Left + plotW + 14, ly, Left + plotW + 34, colour, Left + plotW + 40, ly + 4,
            Escape(series.name));
    }
    svg += "</svg>\n";
    return svg;
}

// The directory must exist, as opening a file does not create it. The report must hold the keys
// read here: indexing a const JSON object does not add a missing key, and get throws on a value of
// the wrong type.
bool WriteReportPage(const fs::path& dir, const nlohmann::ordered_json& report,
                     std::string& error) {
    // The win rate keeps its maximum of 1, so its axis runs from 0 to 100% in any report. The
    // maximum for toys is replaced once the values are known.
    LineChart winRate{"Win rate per level", "win rate", 1.0, true, {}, {}, {}};
    LineChart toys{"Toys in the basket per level", "toys (mean)", 1.0, false, {}, {}, {}};
    // The order of this list fixes the order of the series; the results of a level are matched to
    // them by position, not by name.
    for (const auto& skill : report["skills"]) {
        winRate.series.push_back({skill["name"].get<std::string>(), {}});
        toys.series.push_back({skill["name"].get<std::string>(), {}});
    }
    // Starting at 1 keeps the axis from shrinking to nothing when no toys were collected.
    double mostToys = 1.0;
    for (const auto& level : report["levels"]) {
        // The index counts from 0 and the label from 1.
        const std::string label = std::to_string(level["index"].get<int>() + 1);
        // Both charts get the same labels and flags, so their columns agree.
        for (LineChart* chart : {&winRate, &toys}) {
            chart->labels.push_back(label);
            chart->flagged.push_back(level["flagged"].get<bool>());
        }
        const auto& perSkill = level["skills"];
        for (std::size_t s = 0; s < perSkill.size() && s < winRate.series.size(); ++s) {
            winRate.series[s].values.push_back(perSkill[s]["winRate"].get<double>());
            toys.series[s].values.push_back(perSkill[s]["toys"].get<double>());
            mostToys = std::max(mostToys, perSkill[s]["toys"].get<double>());
        }
    }
    // Rounds the top of the axis up to a whole toy: a highest mean of 3.2 gives 4, with grid lines
    // at 0, 1, 2, 3 and 4.
    toys.maxValue = std::ceil(mostToys);
    const std::string winSvg = DrawLineChart(winRate);
    const std::string toySvg = DrawLineChart(toys);
    // The page is written last, so a chart that cannot be written leaves index.html untouched.
    if (!WriteFile(dir / "win_rate.svg", winSvg, error) ||
        !WriteFile(dir / "toys.svg", toySvg, error)) {
        return false;
    }

    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Difficulty report</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 24px; color: #222; }\n"
        "table { border-collapse: collapse; margin: 12px 0 24px; }\n"
        "th, td { border: 1px solid #ccc; padding: 4px 8px; text-align: right; }\n"
        "th { background: #f2f2f2; } td.name { text-align: left; }\n"
        "tr.flagged td { background: #f6d2d2; }\n"
        ".flag { color: #b00020; font-weight: bold; }\n</style>\n</head>\n<body>\n"
        "<h1>Difficulty report</h1>\n";
    const auto& measured = report["measured"];
    // The margin is stored as a fraction and shown in points: 0.15 reads as 15.
    html += fmt::format(
        "<p>Every level played {0} times per skill setting by the autoplay bot (seeds from {1}): "
        "{2} runs in {3} s, {4} at a time. A level is flagged when its win rate over the skills "
        "is more than {5:.0f} points above the level before it.</p>\n",
        report["runsPerSkill"].get<int>(), report["seed"].get<std::uint64_t>(),
        measured["runs"].get<int>(), measured["wallSeconds"].get<double>(),
        measured["parallel"].get<int>(), report["flagMargin"].get<double>() * 100.0);
    html += "<p>Skills: ";
    for (const auto& skill : report["skills"]) {
        html += fmt::format("<b>{0}</b> (reacts after {1:g} s, aims off by up to {2:g}) ",
                            Escape(skill["name"].get<std::string>()),
                            skill["reactionDelay"].get<double>(), skill["aimNoise"].get<double>());
    }
    html += "</p>\n";
    if (report["flagged"].empty()) {
        html += "<p>No level breaks the rising-difficulty curve.</p>\n";
    }
    for (const auto& flag : report["flagged"]) {
        html +=
            fmt::format("<p class=\"flag\">Flagged: {0}</p>\n", Escape(flag.get<std::string>()));
    }
    // The charts are placed in the page as text, so it shows them without needing the SVG files.
    html += winSvg + toySvg;
    html +=
        "<table>\n<tr><th>level</th><th>file</th><th>skill</th><th>runs</th><th>win rate</th>"
        "<th>toys</th><th>s to the end</th><th>s to the finish</th><th>finish</th>"
        "<th>obstacle</th><th>empty basket</th><th>time out</th></tr>\n";
    for (const auto& level : report["levels"]) {
        // A row stands for one level at one skill, so a flagged level has all its rows coloured.
        for (const auto& skill : level["skills"]) {
            const auto& ended = skill["ended"];
            // The time to the finish may be null and is then shown as a dash; it is tested first
            // because reading null as a number throws. A win rate of 0.85 is shown as 85%.
            html += fmt::format(
                "<tr{0}><td class=\"name\">{1}</td><td class=\"name\">{2}</td><td "
                "class=\"name\">{3}</td><td>{4}</td><td>{5:.0f}%</td><td>{6:.2f}</td><td>{7:.1f}"
                "</td><td>{8}</td><td>{9}</td><td>{10}</td><td>{11}</td><td>{12}</td></tr>\n",
                level["flagged"].get<bool>() ? " class=\"flagged\"" : "",
                Escape(level["name"].get<std::string>()), Escape(level["file"].get<std::string>()),
                Escape(skill["skill"].get<std::string>()), skill["runs"].get<int>(),
                skill["winRate"].get<double>() * 100.0, skill["toys"].get<double>(),
                skill["secondsToEnd"].get<double>(),
                skill["secondsToFinish"].is_null()
                    ? std::string("-")
                    : fmt::format("{0:.1f}", skill["secondsToFinish"].get<double>()),
                ended["finish"].get<int>(), ended["obstacle"].get<int>(),
                ended["emptyBasket"].get<int>(), ended["timeOut"].get<int>());
        }
    }
    html += "</table>\n</body>\n</html>\n";
    return WriteFile(dir / "index.html", html, error);
}

}  // namespace Claw
