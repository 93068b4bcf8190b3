#include "sheet/RemarkNumber.h"

#include "store/TextCell.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> ParseRemarkNumber(std::string_view text, char decimalSeparator)
{
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;

    // Checked by hand and rewritten with "." so that from_chars never sees
    // anything but the grammar above.
    char plain[TextCell::kMaxLength + 1];
    if (text.size() > TextCell::kMaxLength)
        return std::nullopt;
    std::size_t n = 0;
    std::size_t i = 1;
    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++mantissaDigits;
            plain[n++] = c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            plain[n++] = '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return std::nullopt;
        plain[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain[n++] = text[i++];
        int exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits)
            plain[n++] = text[i];
        if (exponentDigits == 0 || i != text.size())
            return std::nullopt;
    }

    double value = 0;
    const auto [end, error] = std::from_chars(plain, plain + n, value);
    if (error != std::errc() || end != plain + n || !std::isfinite(value))
        return std::nullopt;
    return text[0] == '-' ? -value : value;
}
