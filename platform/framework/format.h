#pragma once

// Formatting of numbers into text as the run-time library does it, independent of the process's
// C locale: "%f" gives two decimals, rounded half up as the value's first 18 significant digits
// show it, no thousands separator, and the user's decimal separator.
//
// The decimal separator is read from the user's LC_NUMERIC locale (newlocale, never setlocale) at
// start and again on the desktop's settings-changed notice: its radix character when that is one
// byte, else a full stop; a full stop too when the locale is not installed. Tests replace the
// source of the raw radix text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace fw {

using FormatArg = std::variant<double, std::int64_t, std::string_view>;

// Conversions: %f (a number, two decimals), %d (an integer), %s (a string) and %%. Throws
// EConvertError when the format and the arguments do not match.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args> std::string Format(std::string_view format, const Args&... args)
{
    [[maybe_unused]] auto arg = [](const auto& a) -> FormatArg {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(a);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<std::int64_t>(a);
        else
            return std::string_view(a);
    };
    return FormatArgs(format, { arg(args)... });
}

// The value with two decimals and the given separator.
std::string FormatFixed2(double value, char decimal_separator);

char DecimalSeparator();
// Reads the separator again from its source.
void RefreshFormatSettings();
// The source of the radix text (the locale's RADIXCHAR by default); nullptr puts the locale back.
void SetRadixSource(std::function<std::string()>);
// The radix text of the user's LC_NUMERIC locale; empty when it cannot be read.
std::string LocaleRadix();

} // namespace fw
