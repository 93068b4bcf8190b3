/*
 * Turns a pending edit into bytes and back: a marker line, then year, month, row, column and text
 * length as little-endian int32, then each UTF-16 unit low byte first. Decoding accepts only a
 * whole record whose cell lies within the store's bounds and whose text is at most kMaxUnits long.
 */
#include "persistence/PendingTyping.h"

#include "store/TimeStore.h"

#include <cstdint>

namespace {

constexpr std::string_view kMarker = "Rerareraveded offene Eingabe 1\n";
constexpr std::size_t kMaxUnits = 1000;

void PutInt(std::string& out, std::int32_t value)
{
    // Shifting the unsigned bits keeps negative values well defined; the low byte goes out first,
    // so -1 writes four 0xFF bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(bits >> shift & 0xFF);
}

std::int32_t GetInt(std::string_view bytes, std::size_t at)
{
    std::uint32_t bits = 0;
    // Reads the four bytes from the highest down, so the byte at `at` ends up lowest; the caller
    // must make sure four bytes remain from `at`.
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string EncodePendingTyping(const PendingTyping& typing)
{
    std::string out(kMarker);
    for (const int value : {typing.year, typing.month, typing.row, typing.column})
        PutInt(out, value);
    PutInt(out, static_cast<std::int32_t>(typing.text.size()));
    for (const char16_t unit : typing.text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

std::optional<PendingTyping> DecodePendingTyping(std::string_view bytes)
{
    // The marker plus five 4-byte fields; a text of 3 units then needs exactly kHead + 6 bytes, no
    // more and no fewer.
    constexpr std::size_t kHead = kMarker.size() + 5 * 4;
    if (bytes.size() < kHead || !bytes.starts_with(kMarker))
        return std::nullopt;
    PendingTyping typing{GetInt(bytes, kMarker.size()),
                         GetInt(bytes, kMarker.size() + 4),
                         GetInt(bytes, kMarker.size() + 8),
                         GetInt(bytes, kMarker.size() + 12),
                         {}};
    const std::int32_t units = GetInt(bytes, kMarker.size() + 16);
    if (typing.year < kFirstYear || typing.year > kLastYear || typing.month < 1 || typing.month > 12 ||
        typing.row < 0 || typing.row >= kRowCount || typing.column < 0 || typing.column > kRemarkColumn || units < 0 ||
        static_cast<std::size_t>(units) > kMaxUnits || bytes.size() != kHead + 2 * static_cast<std::size_t>(units))
        return std::nullopt;
    // The size was checked to be exactly kHead plus two bytes per unit, so bytes[i + 1] always
    // lies within the record.
    for (std::size_t i = kHead; i < bytes.size(); i += 2)
        typing.text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return typing;
}
