// The balance report's chart: per level a group of bars, one per bot, each with its win rate written on
// it, the 95 % interval as a whisker, the level's target band behind it, and the races it is made of.

#include <algorithm>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>

#include "app/balance_report.h"
#include "app/bot_table.h"

namespace app {
namespace {

// Turns finished report rows into one SVG picture, returned as text. A first pass over the rows
// finds the level range and the race count, which together with the bot table fix the picture's
// width before anything is written. The shapes then follow in painting order, because SVG draws
// later elements over earlier ones: grid, then each row's target band, bar, whisker and number,
// then baseline, labels and legend. A bot's place in the bot table sets both its bar's place in a
// group and its legend line.
constexpr double kBarWidth = 30.0;
constexpr double kGroupGap = 28.0;
constexpr double kChartHeight = 200.0;
constexpr double kLeft = 50.0;
constexpr double kTop = 40.0;
constexpr double kLegendWidth = 140.0;
// A win rate of 0 is still drawn, as a sliver on the baseline, so it reads as measured, not missing.
constexpr double kLeastBarHeight = 2.0;

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

std::string_view BotColour(BotKind bot) {
    const BotType* type = FindBotType(bot.name);
    return type != nullptr ? type->colour : "#000000";
}

// Clamped, so a rate outside 0 to 1 cannot leave the plot; 0.25 gives 50.
double HeightOf(double rate) {
    return kChartHeight * std::clamp(rate, 0.0, 1.0);
}

// SVG's y grows downwards, so a higher rate gets a smaller y: 0 lies at 240, 0.25 at 190 and 1 at
// 40.
double YOf(double rate) {
    return kTop + kChartHeight - HeightOf(rate);
}

}  // namespace

std::string BalanceSvg(const std::vector<BalanceRow>& rows) {
    // Without rows the range is 1 to 0, so the level label loop below never runs.
    int32_t firstLevel = rows.empty() ? 1 : rows.front().level;
    int32_t lastLevel = 0;
    int32_t races = 0;
    for (const BalanceRow& row : rows) {
        firstLevel = std::min(firstLevel, row.level);
        lastLevel = std::max(lastLevel, row.level);
        races = std::max(races, row.races);
    }
    // Counts the range, not the levels present: rows for levels 3 and 5 alone still leave an empty
    // group for 4. At least one group keeps an empty chart's grid from having no width.
    const int32_t groups = std::max(lastLevel - firstLevel + 1, 1);
    const std::span<const BotType> bots = BotTypes();
    const double groupWidth = kBarWidth * bots.size() + kGroupGap;
    const double right = kLeft + groupWidth * groups;
    const double width = right + kLegendWidth;
    const double height = kTop + kChartHeight + 50.0;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\""
        << Fixed(height, 0) << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<text x=\"" << kLeft << "\" y=\"18\">Win rate per level and bot, " << races
        << " races each; whiskers: 95% interval; shaded: target</text>\n";
    for (int32_t percent = 0; percent <= 100; percent += 25) {
        const double y = YOf(percent / 100.0);
        out << "<line x1=\"" << kLeft << "\" y1=\"" << Fixed(y, 1) << "\" x2=\"" << Fixed(right, 1) << "\" y2=\""
            << Fixed(y, 1) << "\" stroke=\"#dddddd\"/>\n";
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">" << percent
            << "%</text>\n";
    }
    for (const BalanceRow& row : rows) {
        size_t slot = 0;
        // A bot not in the table ends with slot at bots.size(): its black bar, 28 wide, stands in
        // the gap before the next group.
        for (; slot < bots.size() && bots[slot].name != row.bot.name; ++slot) {
        }
        // Half the gap goes on each side of a group. With three bots a group is 118 wide, so the
        // second bot of the second level starts at 50 + 14 + 118 + 30 = 212.
        const double x = kLeft + kGroupGap / 2 + groupWidth * (row.level - firstLevel) + kBarWidth * slot;
        const double middle = x + (kBarWidth - 2) / 2;
        if (row.target) {
            const double top = YOf(row.target->most);
            // At least 1 high, so a target whose least equals its most still shows.
            const double bandHeight = std::max(HeightOf(row.target->most) - HeightOf(row.target->least), 1.0);
            out << "<rect class=\"target\" x=\"" << Fixed(x - 1, 1) << "\" y=\"" << Fixed(top, 1) << "\" width=\""
                << Fixed(kBarWidth, 1) << "\" height=\"" << Fixed(bandHeight, 1)
                << "\" fill=\"#999999\" fill-opacity=\"0.3\" stroke=\"#666666\" stroke-dasharray=\"3,2\"/>\n";
        }
        // Only the bar is raised to the least height; the whisker and the number keep the true
        // rate.
        const double barHeight = std::max(HeightOf(row.winRate), kLeastBarHeight);
        out << "<rect x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(kTop + kChartHeight - barHeight, 1)
            << "\" width=\"" << Fixed(kBarWidth - 2, 1) << "\" height=\"" << Fixed(barHeight, 1) << "\" fill=\""
            << BotColour(row.bot) << "\"><title>level " << row.level << ", " << BotName(row.bot) << ": "
            << Fixed(row.winRate * 100.0, 1) << "%</title></rect>\n";
        out << "<line class=\"interval\" x1=\"" << Fixed(middle, 1) << "\" y1=\"" << Fixed(YOf(row.winRateLow), 1)
            << "\" x2=\"" << Fixed(middle, 1) << "\" y2=\"" << Fixed(YOf(row.winRateHigh), 1)
            << "\" stroke=\"#000000\"/>\n";
        // The number sits above the whisker, so a short bar's number stays readable.
        out << "<text class=\"value\" x=\"" << Fixed(middle, 1) << "\" y=\""
            << Fixed(std::min(YOf(row.winRateHigh), YOf(row.winRate)) - 4, 1)
            << "\" text-anchor=\"middle\" font-size=\"10\">" << Fixed(row.winRate * 100.0, 0) << "%</text>\n";
    }
    // The baseline on top of the bars: 0 % is a line of its own, not the bottom of the picture.
    out << "<line class=\"baseline\" x1=\"" << kLeft << "\" y1=\"" << Fixed(YOf(0.0), 1) << "\" x2=\""
        << Fixed(right, 1) << "\" y2=\"" << Fixed(YOf(0.0), 1) << "\" stroke=\"#000000\"/>\n";
    // Runs over levels, not rows, so each level is labelled once, under the middle of its bar
    // places.
    for (int32_t level = firstLevel; level <= lastLevel; ++level) {
        const double x = kLeft + kGroupGap / 2 + groupWidth * (level - firstLevel) + kBarWidth * bots.size() / 2;
        out << "<text x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(kTop + kChartHeight + 18, 1)
            << "\" text-anchor=\"middle\">level " << level << "</text>\n";
    }
    for (size_t slot = 0; slot < bots.size(); ++slot) {
        const double y = kTop + 20.0 * slot;
        out << "<rect x=\"" << Fixed(right + 20.0, 1) << "\" y=\"" << Fixed(y, 1)
            << "\" width=\"12\" height=\"12\" fill=\"" << bots[slot].colour << "\"/>\n";
        out << "<text x=\"" << Fixed(right + 38.0, 1) << "\" y=\"" << Fixed(y + 11, 1) << "\">" << bots[slot].name
            << "</text>\n";
    }
    out << "<text x=\"" << Fixed(right + 20.0, 1) << "\" y=\"" << Fixed(kTop + 20.0 * bots.size() + 11, 1)
        << "\">n = " << races << " per bar</text>\n";
    out << "</svg>\n";
    return out.str();
}

}  // namespace app
