#include "text/TextFormats.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// The texts of values that have no digits; they keep their sign.
std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// std::to_chars ignores the C locale, which the GUI toolkit sets from the
// system; the separator comes from the RegionalFormat alone.
std::string ToChars(double value, std::chars_format form, int precision)
{
    // Enough for the 309 integer digits of the largest double in fixed form.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, form, precision);
    return {buffer.data(), result.ptr};
}

// Replaces the '.' of a to_chars text by the locale's separator and drops the
// sign of a text that came out as zero ("-0,00" would read as a debt).
std::string Localise(std::string text, char decimalSeparator)
{
    bool allZero = true;
    for (char& c : text) {
        if (c == '.')
            c = decimalSeparator;
        else if (c >= '1' && c <= '9')
            allZero = false;
        else if (c == 'e')
            break;
    }
    if (allZero && !text.empty() && text.front() == '-')
        text.erase(0, 1);
    return text;
}

// value·100 rounded half to even, as to_chars rounds the exact binary value;
// nullopt when the magnitude needs to_chars' long path (2^50 and beyond).
std::optional<std::uint64_t> Cents(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 0x1p50))
        return std::nullopt;
    if (magnitude == 0.0)
        return 0;
    // magnitude = mantissa · 2^exponent with an integer mantissa below 2^53,
    // read from the bits; below 2^50 the exponent is negative.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fractionBits = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fractionBits : fractionBits | std::uint64_t{1} << 52;
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    if (exponent < -63)
        return 0;                                 // below 2^-11: under half a cent
    const std::uint64_t scaled = mantissa * 100;  // below 2^60
    const int shift = -exponent;
    const std::uint64_t whole = scaled >> shift;
    const std::uint64_t rest = scaled - (whole << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
}

std::string Digits(long long value, int minWidth)
{
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < minWidth)
        text.insert(0, static_cast<std::size_t>(minWidth) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string FormatTimeOfDay(double days, const RegionalFormat& format)
{
    std::int64_t ms = 0;
    if (std::isfinite(days)) {
        // fmod is exact, so even huge values keep a proper time of day.
        const double fraction = std::fmod(std::fabs(days), 1.0);
        ms = static_cast<std::int64_t>(std::nearbyint(fraction * static_cast<double>(kMsPerDay)));
        if (ms >= kMsPerDay)  // 23:59:59.9996 rounds into the next day
            ms -= kMsPerDay;
    }
    const auto hours = static_cast<int>(ms / 3'600'000);
    const auto minutes = static_cast<int>(ms % 3'600'000 / 60'000);
    const char text[5] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10),
                          format.timeSeparator, static_cast<char>('0' + minutes / 10),
                          static_cast<char>('0' + minutes % 10)};
    return {text, sizeof text};
}

std::string FormatHoursMinutes(double hours)
{
    if (!std::isfinite(hours))
        return NonFiniteText(hours);
    const double magnitude = std::fabs(hours);
    // Whole hours stay a double: any finite value must print, not overflow.
    double whole = std::trunc(magnitude);
    double minutes = std::nearbyint((magnitude - whole) * 60.0);
    if (minutes == 60.0) {
        whole += 1.0;
        minutes = 0.0;
    }
    std::string text = hours < 0 ? "-" : "";
    text += ToChars(whole, std::chars_format::fixed, 0);
    text += ':';
    text += PadTwo(std::to_string(static_cast<int>(minutes)));
    return text;
}

std::string PadTwo(std::string text)
{
    while (text.size() <= 1)
        text.insert(text.begin(), '0');
    return text;
}

std::string FormatTwoDecimals(double value, const RegionalFormat& format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Every page shows hundreds of amounts: the common ones skip to_chars.
    if (const std::optional<std::uint64_t> cents = Cents(value)) {
        std::array<char, 24> buffer{};
        char* end = buffer.data() + buffer.size();
        char* p = end;
        std::uint64_t rest = *cents;
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
        *--p = format.decimalSeparator;
        do {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (std::signbit(value) && *cents != 0)
            *--p = '-';
        return {p, end};
    }
    return Localise(ToChars(value, std::chars_format::fixed, 2), format.decimalSeparator);
}

std::string FormatGeneral(double value, const RegionalFormat& format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Like "%.15g": rounded to 15 significant digits, trailing zeros dropped.
    return Localise(ToChars(value, std::chars_format::general, 15), format.decimalSeparator);
}

std::string FormatShortDate(int year, int month, int day, const RegionalFormat& format)
{
    const std::string& pattern = format.shortDatePattern;
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Text between single quotes is literal; two quotes stand for one.
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                text += '\'';
                i += 2;
                continue;
            }
            const std::size_t end = pattern.find('\'', i + 1);
            const std::size_t stop = end == std::string::npos ? pattern.size() : end;
            text.append(pattern, i + 1, stop - i - 1);
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y') {
            text += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        switch (c) {
            case 'd':
                text += Digits(day, run >= 2 ? 2 : 1);
                break;
            case 'M':
                text += Digits(month, run >= 2 ? 2 : 1);
                break;
            default:
                if (run >= 3)
                    text += Digits(year, 4);
                else
                    text += Digits(std::abs(year % 100), run == 2 ? 2 : 1);
                break;
        }
    }
    return text;
}
