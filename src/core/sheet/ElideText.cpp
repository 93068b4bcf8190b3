#include "sheet/ElideText.h"

#include "sheet/PageCanvas.h"

#include <vector>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Byte offsets of the code point starts of `text`, then text.size().
std::vector<std::size_t> CodePointBounds(std::string_view text)
{
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u)
            bounds.push_back(i);
    bounds.push_back(text.size());
    return bounds;
}

// The largest count of code points n in [0, last] for which fits(n) holds,
// fits being monotone (true up to some n); -1 when none does.
template <typename Fits>
int LargestFitting(int last, Fits&& fits)
{
    int lo = 0;
    int hi = last;
    if (!fits(0))
        return -1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

}  // namespace

std::string ElideText(PageCanvas& canvas, std::string_view text, int maxWidth)
{
    if (canvas.TextWidth(text) <= maxWidth)
        return std::string(text);
    const std::vector<std::size_t> bounds = CodePointBounds(text);
    const int count = static_cast<int>(bounds.size()) - 1;
    const auto candidate = [&](int n) {
        return std::string(text.substr(0, bounds[static_cast<std::size_t>(n)])) + std::string(kEllipsis);
    };
    const int n = LargestFitting(count, [&](int k) { return canvas.TextWidth(candidate(k)) <= maxWidth; });
    return n < 0 ? std::string() : candidate(n);
}

std::string ElideTextStart(PageCanvas& canvas, std::string_view text, int maxWidth)
{
    if (canvas.TextWidth(text) <= maxWidth)
        return std::string(text);
    const std::vector<std::size_t> bounds = CodePointBounds(text);
    const int count = static_cast<int>(bounds.size()) - 1;
    // k code points kept from the end.
    const auto candidate = [&](int k) {
        return std::string(kEllipsis) + std::string(text.substr(bounds[static_cast<std::size_t>(count - k)]));
    };
    const int n = LargestFitting(count, [&](int k) { return canvas.TextWidth(candidate(k)) <= maxWidth; });
    return n < 0 ? std::string() : candidate(n);
}
