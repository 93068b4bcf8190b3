#pragma once

#include <string>
#include <string_view>

// Texts of the store are Windows-1252 bytes. Characters that Windows-1252
// cannot hold become "?"; the five undefined bytes map to the C1 controls.
std::string Win1252ToUtf8(std::string_view bytes);
std::u16string Win1252ToUtf16(std::string_view bytes);
std::string Utf8ToWin1252(std::string_view utf8);
std::string Utf16ToWin1252(std::u16string_view utf16);

// One character each way: the code point of a Windows-1252 byte, and the byte
// of a code point ('?' when Windows-1252 has no such character).
char16_t Win1252ByteToUnicode(unsigned char byte);
char UnicodeToWin1252Byte(char32_t codePoint);

// UTF-8 <-> UTF-16; broken sequences and lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
