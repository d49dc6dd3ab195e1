#pragma once
// The difficulty report's page: DIR/index.html with the report's tables and
// two line plots (win rate and toys per level, one line per skill setting),
// drawn as SVG by the program itself; the plots are also written on their
// own as DIR/win_rate.svg and DIR/toys.svg for documents to show.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Claw {

struct ChartSeries {
    std::string name;
    std::vector<double> values;  // one per level
};

struct LineChart {
    std::string title;
    std::string valueLabel;
    double maxValue = 1.0;
    bool percent = false;             // values 0..1 shown as 0..100 %
    std::vector<std::string> labels;  // under the x axis, one per level
    std::vector<bool> flagged;        // levels marked as breaking the curve
    std::vector<ChartSeries> series;
};

// A standalone SVG document.
std::string DrawLineChart(const LineChart& chart);

// False, with `error` set, when a file cannot be written.
bool WriteReportPage(const std::filesystem::path& dir, const nlohmann::ordered_json& report,
                     std::string& error);

}  // namespace Claw
