#include "editing/TimeInput.h"

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads a run of at least one digit starting at `pos`; nullopt when there is
// none or the number grows beyond any hour or minute.
std::optional<int> ReadNumber(std::u16string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - u'0');
        if (value > 99) {
            return std::nullopt;
        }
        ++pos;
    }
    if (pos == start) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool AppendTimeKey(std::u16string& buffer, char16_t key)
{
    if (key == u':') {
        if (buffer.size() == 1) {
            buffer.insert(buffer.begin(), u'0');
        }
    } else {
        buffer.push_back(key);
    }
    if (buffer.size() == 2) {
        buffer.push_back(u':');
    }
    return buffer.size() == 5;
}

std::optional<double> ReadTimeOfDay(std::u16string_view text)
{
    std::size_t pos = 0;
    const std::optional<int> hours = ReadNumber(text, pos);
    if (!hours || *hours > 23) {
        return std::nullopt;
    }
    int minutes = 0;
    if (pos < text.size()) {
        if (text[pos] != u':') {
            return std::nullopt;
        }
        ++pos;
        const std::optional<int> read = ReadNumber(text, pos);
        if (!read || *read > 59 || pos != text.size()) {
            return std::nullopt;
        }
        minutes = *read;
    }
    return (*hours * 60 + minutes) / 1440.0;
}

std::optional<double> ParseTimeBuffer(std::u16string_view buffer)
{
    if (const std::optional<double> time = ReadTimeOfDay(buffer)) {
        return time;
    }
    std::u16string repaired(buffer);
    if (repaired.size() == 3) {
        repaired += u"00";
    } else if (repaired.size() == 4) {
        repaired.erase(2, 1);
        repaired.insert(1, 1, u':');
    } else {
        return std::nullopt;
    }
    return ReadTimeOfDay(repaired);
}
