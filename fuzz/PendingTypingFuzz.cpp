// Feeds any bytes to the reader of "offene-eingabe.dat". A record that reads
// names a cell that exists and writes back to the very same bytes.

#include "persistence/PendingTyping.h"
#include "store/TimeStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<PendingTyping> typing = DecodePendingTyping(bytes);
    if (!typing)
        return 0;
    if (typing->year < kFirstYear || typing->year > kLastYear || typing->month < 1 || typing->month > 12 ||
        typing->row < 0 || typing->row >= kRowCount || typing->column < 0 || typing->column > kRemarkColumn ||
        size > kMaxPendingTypingBytes)
        std::abort();
    if (EncodePendingTyping(*typing) != bytes)
        std::abort();
    return 0;
}
