/*
 * Writes numbers as text, with streams for the integer and general formats and snprintf for fixed
 * decimals. The culture and invariant functions differ only in the locale they start from, which
 * WithoutGrouping strips of its thousands separators.
 */
#include "core_extensions/debug/number_text.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace CoreExtensions {
namespace {

// The decimal point of a locale without its thousands grouping.
class PlainDigits final : public std::numpunct<char> {
public:
    explicit PlainDigits(char point) : point(point) {}

protected:
    char do_decimal_point() const override { return point; }
    // An empty grouping means no separators: 1234567 stays "1234567".
    std::string do_grouping() const override { return {}; }

private:
    char point;
};

std::locale WithoutGrouping(const std::locale& base) {
    const char point = std::use_facet<std::numpunct<char>>(base).decimal_point();
    // The new locale takes ownership of the facet and deletes it with its last user, so nothing
    // else may.
    return std::locale(base, new PlainDigits(point));
}

std::string GeneralText(float value, const std::locale& locale) {
    // NaN and the infinities get fixed spellings here, as a stream would write its own.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.0f ? "Infinity" : "-Infinity";
    std::ostringstream text;
    text.imbue(WithoutGrouping(locale));
    text << std::uppercase << std::setprecision(7) << value;
    return text.str();
}

}  // namespace

std::string CultureIntegerText(int32_t value) {
    std::ostringstream text;
    text.imbue(WithoutGrouping(std::locale()));
    text << value;
    return text.str();
}

std::string CultureGeneralText(float value) {
    return GeneralText(value, std::locale());
}

std::string InvariantGeneralText(float value) {
    return GeneralText(value, std::locale::classic());
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0.0 ? "Infinity" : "-Infinity");
    // Rounding happens before printing because snprintf may take a tie to the even digit: 1.25 to
    // one place becomes 12.5, then 13, then 1.3, not 1.2.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // -0.04 to one place rounds to negative zero, which equals 0.0, so the assignment drops its
    // sign.
    if (rounded == 0.0)
        rounded = 0.0;  // no "-0.0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    // snprintf follows the C locale, which a program may have changed: the text promises ".".
    std::string text(buffer);
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return text;
}

}  // namespace CoreExtensions
