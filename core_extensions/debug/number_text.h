#pragma once
// Numbers as the developer aids show them. Two families: texts that follow the device's culture (the
// global C++ locale, std::locale(), so its decimal separator), and texts with the culture-independent "."
// for fixed layouts. Neither groups thousands: the aids show plain digits.

#include <cstdint>
#include <string>

namespace CoreExtensions {

// Decimal digits with a minus sign when negative, in the device's culture.
std::string CultureIntegerText(int32_t value);
// General format with up to 7 significant digits (1.234568E+07 past that), in the device's culture:
// 0.5 reads "0,5" where the decimal separator is a comma.
std::string CultureGeneralText(float value);
// The same general format with "." whatever the device: "1", "0.5", "-2".
std::string InvariantGeneralText(float value);
// `decimals` places after ".", rounded half away from zero: FixedText(1.25, 1) is "1.3", FixedText(2, 1)
// "2.0", FixedText(59.5, 0) "60".
std::string FixedText(double value, int decimals);

}  // namespace CoreExtensions
