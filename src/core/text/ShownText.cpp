#include "text/ShownText.h"

#include "text/Win1252.h"

#include <cstdio>

namespace {

bool Hidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

std::string ShownText(std::string_view text)
{
    const std::u16string units = Utf8ToUtf16(text);
    std::u16string shown;
    shown.reserve(units.size());
    for (const char16_t unit : units) {
        if (!Hidden(unit)) {
            shown += unit;
            continue;
        }
        char escaped[16];
        if (unit < 0x100)
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(unit));
        else
            std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(unit));
        for (const char* p = escaped; *p; ++p)
            shown += static_cast<char16_t>(*p);
    }
    return Utf16ToUtf8(shown);
}
