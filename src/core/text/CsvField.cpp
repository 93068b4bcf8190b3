#include "text/CsvField.h"

#include <algorithm>

namespace {

// "+12,50", "-02:00", "-5": a sign and nothing a formula could be made of.
bool IsPlainNumber(std::string_view text)
{
    const std::string_view rest = text.substr(1);
    const bool hasDigit = std::any_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool onlyNumberChars = std::all_of(
        rest.begin(), rest.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == ':'; });
    return hasDigit && onlyNumberChars;
}

bool LooksLikeFormula(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
        case '=':
        case '@':
        case '\t':
        case '\r':
            return true;
        case '+':
        case '-':
            return !IsPlainNumber(text);
        default:
            return false;
    }
}

}  // namespace

std::string CsvField(std::string_view text)
{
    std::string field;
    if (LooksLikeFormula(text))
        field += '\'';
    field += text;
    if (field.find_first_of(";\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}
