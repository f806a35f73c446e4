/*
 * Turns numbers and strings into text, with a decimal separator held in one variable for the whole
 * process. SetRadixSource and RefreshFormatSettings write that variable; DecimalSeparator hands it
 * to the %f branch of FormatArgs, which leaves the digits to FormatFixed2. Until the first refresh
 * the separator is a full stop. Access to it and to the stored source takes no lock.
 */
#include "platform/framework/format.h"

#include "platform/framework/exceptions.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace fw {

namespace {

// A function-local static is built on first use, so a call made while other globals are still
// being initialised finds it ready.
std::function<std::string()>& radix_source()
{
    static std::function<std::string()> source;
    return source;
}

char g_decimal_separator = '.';

[[noreturn]] void bad_format(std::string_view format)
{
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

} // namespace

std::string LocaleRadix()
{
    // The global locale stays "C" (the forms and the skin are parsed by it); the user's choice is
    // read from the environment unless the program has set LC_NUMERIC itself.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // An empty name makes newlocale consult the environment variables; a null second argument to
    // setlocale only queries.
    const char* name = current && std::string_view(current) != "C" ? current : "";
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return {};
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // Copied before freelocale, because the radix pointer belongs to the locale object.
    std::string result = radix ? radix : "";
    freelocale(loc);
    return result;
}

void SetRadixSource(std::function<std::string()> source)
{
    radix_source() = std::move(source);
    RefreshFormatSettings();
}

void RefreshFormatSettings()
{
    // An empty std::function tests false, which selects the locale.
    std::string radix = radix_source() ? radix_source()() : LocaleRadix();
    // The separator is a single char, so a radix of several UTF-8 bytes falls back to the full
    // stop, as does empty text.
    g_decimal_separator = radix.size() == 1 ? radix[0] : '.';
}

char DecimalSeparator()
{
    return g_decimal_separator;
}

// Rounds on decimal text instead of multiplying by 100, which could itself round. 0.125 gives
// digits 125000... and exponent -1, so shift is -16 and keep is 2: "12" is kept, the next digit 5
// rounds it to "13", and padding gives "0.13".
std::string FormatFixed2(double value, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // The first 18 significant digits, then rounding half up at the second decimal.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // value * 100 = digits * 10^(exponent - 15)
    int shift = exponent - 15;
    std::string hundredths;
    if (shift >= 0) {
        hundredths = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        int keep = static_cast<int>(digits.size()) + shift;
        // With keep at 0 the first digit still decides: 0.005 becomes 0.01. A negative keep means
        // the value is too small to round up.
        bool round_up = keep >= 0 && keep < static_cast<int>(digits.size())
            && digits[static_cast<std::size_t>(keep)] >= '5';
        hundredths = keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : "0";
        if (round_up) {
            int i = static_cast<int>(hundredths.size()) - 1;
            // Carries through trailing nines: 9.999 keeps "999", which turns to "000" and gains a
            // leading 1, giving 10.00.
            while (i >= 0 && hundredths[static_cast<std::size_t>(i)] == '9')
                hundredths[static_cast<std::size_t>(i--)] = '0';
            if (i < 0)
                hundredths.insert(hundredths.begin(), '1');
            else
                ++hundredths[static_cast<std::size_t>(i)];
        }
    }
    std::size_t first = hundredths.find_first_not_of('0');
    hundredths = first == std::string::npos ? "0" : hundredths.substr(first);
    // Three digits guarantee one before the separator and two after it.
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');
    // Tested after rounding, so -0.004 prints as 0.00 without a sign.
    bool negative = value < 0 && hundredths != "000";
    std::string text = negative ? "-" : "";
    text += hundredths.substr(0, hundredths.size() - 2);
    text += separator;
    text += hundredths.substr(hundredths.size() - 2);
    return text;
}

std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone percent sign at the end of the format throws.
        if (++i >= format.size())
            bad_format(format);
        char conversion = format[i];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        if (next == args.end())
            bad_format(format);
        // Arguments are taken strictly in order; %% takes none.
        const FormatArg& arg = *next++;
        switch (conversion) {
        case 'f':
            if (auto* d = std::get_if<double>(&arg))
                out += FormatFixed2(*d, DecimalSeparator());
            else if (auto* n = std::get_if<std::int64_t>(&arg))
                out += FormatFixed2(static_cast<double>(*n), DecimalSeparator());
            else
                bad_format(format);
            break;
        case 'd':
            if (auto* n = std::get_if<std::int64_t>(&arg))
                out += std::to_string(*n);
            else
                bad_format(format);
            break;
        case 's':
            if (auto* s = std::get_if<std::string_view>(&arg))
                out += *s;
            else
                bad_format(format);
            break;
        // Flags, widths and precisions land here too, so "%5d" throws.
        default:
            bad_format(format);
        }
    }
    return out;
}

} // namespace fw
