/*
 * Converts text between Windows-1252 bytes, UTF-8 and UTF-16 by first turning the input into a
 * stream of code points and then writing each one out in the target form. A Windows-1252 byte maps
 * to its own code point, except 0x80..0x9F, which are looked up in kHighControls; the way back
 * tests those direct ranges and then searches the table. The two ForEachCodePoint overloads decode
 * UTF-16 and UTF-8 into a callback, and AppendUtf8 and AppendUtf16 encode. Nothing here keeps
 * state between calls, so the functions may be called in any order.
 */
#include "text/Win1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80..0x9F. The five bytes Windows-1252 leaves
// undefined keep their C1 control, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// Stands for every broken or unmatched input sequence in both decoders; UnicodeToWin1252Byte finds
// it in neither direct range nor the table, so on the way to Windows-1252 it becomes '?'.
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Walks UTF-16; a lone surrogate comes out as U+FFFD.
template <typename Fn>
void ForEachCodePoint(std::u16string_view utf16, Fn&& fn)
{
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A high surrogate pairs only when a low one follows: 0xD83D then 0xDE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and i then skips the low unit.
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            fn(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(utf16[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            // A high surrogate at the end or before a non-low unit, and any low surrogate without
            // a high one before it, give one replacement each.
            fn(kReplacement);
        } else {
            fn(static_cast<char32_t>(u));
        }
    }
}

// Walks UTF-8; each maximal broken subsequence comes out as one U+FFFD.
template <typename Fn>
void ForEachCodePoint(std::string_view utf8, Fn&& fn)
{
    // The cast makes every comparison below work on 0..255, whatever the signedness of char.
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = byteAt(i);
        if (lead < 0x80) {
            fn(static_cast<char32_t>(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        // These bounds apply only to the first continuation byte; later ones always take
        // 0x80..0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only begin overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0Fu;
            if (lead == 0xE0)
                low = 0xA0;  // no overlong forms
            if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            // Stray continuation bytes, C0, C1 and F5..FF cannot start a sequence and are replaced
            // one byte at a time.
            fn(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        // Each continuation byte adds six bits below those already in cp.
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (j >= utf8.size() || byteAt(j) < lo || byteAt(j) > hi) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (byteAt(j) & 0x3Fu);
        }
        // On failure j stops at the offending byte without consuming it, so that byte starts the
        // next round: E2 82 41 gives one U+FFFD for E2 82 and then 'A'.
        fn(ok ? cp : kReplacement);
        i = j;
    }
}

// Writes one to four bytes by the size of cp: 0xE9 becomes C3 A9 (0xC0 | 0xE9 >> 6, then 0x80 |
// 0xE9 & 0x3F). The decoders here never hand it a surrogate code point.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points from 0x10000 become a pair: 0x1F600 minus 0x10000 is 0xF600, giving 0xD800 + 0x3D
// and 0xDC00 + 0x200.
void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

char16_t Win1252ByteToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80u];
    return static_cast<char16_t>(byte);
}

// Below 0x80 and from 0xA0 to 0xFF a code point is its own byte; anything else is searched among
// the 32 table entries, whose index plus 0x80 is the byte.
char UnicodeToWin1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string Win1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a lower bound: each byte from 0x80 up takes two or three UTF-8 bytes.
    out.reserve(bytes.size());
    for (const char c : bytes)
        AppendUtf8(out, Win1252ByteToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::u16string Win1252ToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out += Win1252ByteToUnicode(static_cast<unsigned char>(c));
    return out;
}

std::string Utf8ToWin1252(std::string_view utf8)
{
    std::string out;
    // Each code point yields exactly one byte and consumes at least one input byte, so this
    // reserve is always enough.
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t cp) { out += UnicodeToWin1252Byte(cp); });
    return out;
}

std::string Utf16ToWin1252(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    ForEachCodePoint(utf16, [&](char32_t cp) { out += UnicodeToWin1252Byte(cp); });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    ForEachCodePoint(utf16, [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t cp) { AppendUtf16(out, cp); });
    return out;
}
