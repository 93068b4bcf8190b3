#include "store/detail/StoreArena.h"

#include <sys/mman.h>
#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <utility>

namespace detail {

namespace {

// The first piece holds a month with its texts, the second a few; they come
// from the heap, which reuses its memory. From the third on, pieces are
// mapped on their own with huge pages, 2 MB doubling up to 32 MB.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kLargestPiece = 32 * 1024 * 1024;

std::size_t PieceSize(std::size_t index)
{
    if (index < 2)
        return index == 0 ? 64 * 1024 : 256 * 1024;
    return std::min(kHugePage << std::min<std::size_t>(index - 2, 4), kLargestPiece);
}

// Small pieces given back are kept for the next store: a document read into
// a staging store and then another one would otherwise take fresh memory,
// page by page, each time.
class SmallPieceCache {
public:
    void* Take(std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        for (Entry& entry : m_entries)
            if (entry.base && entry.size == size)
                return std::exchange(entry.base, nullptr);
        return nullptr;
    }

    // False when the cache is full and the caller frees the piece.
    bool Keep(void* base, std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        for (Entry& entry : m_entries)
            if (!entry.base) {
                entry = {base, size};
                return true;
            }
        return false;
    }

private:
    struct Entry {
        void* base = nullptr;
        std::size_t size = 0;
    };
    std::mutex m_mutex;
    std::array<Entry, 8> m_entries{};
};

SmallPieceCache& Cache()
{
    // Never destroyed: stores may be freed during the program's exit.
    static auto* cache = new SmallPieceCache;
    return *cache;
}

}  // namespace

StoreArena::StoreArena(StoreArena&& other) noexcept
    : m_pieces(std::exchange(other.m_pieces, {})),
      m_next(std::exchange(other.m_next, nullptr)),
      m_end(std::exchange(other.m_end, nullptr)),
      m_used(std::exchange(other.m_used, 0))
{
}

StoreArena& StoreArena::operator=(StoreArena&& other) noexcept
{
    if (this != &other) {
        Release();
        m_pieces = std::exchange(other.m_pieces, {});
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
        m_used = std::exchange(other.m_used, 0);
    }
    return *this;
}

void* StoreArena::Allocate(std::size_t size)
{
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (static_cast<std::size_t>(m_end - m_next) < size) {
        const std::size_t pieceSize = std::max(PieceSize(m_pieces.size()), size);
        m_pieces.reserve(m_pieces.size() + 1);
        void* base = nullptr;
        if (pieceSize < kHugePage) {
            base = Cache().Take(pieceSize);
            if (!base)
                base = ::operator new(pieceSize);
        } else {
            base = ::mmap(nullptr, pieceSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base == MAP_FAILED)
                throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
            // Only a hint: without huge pages the piece works the same, slower.
            ::madvise(base, pieceSize, MADV_HUGEPAGE);
#endif
        }
        m_pieces.push_back({base, pieceSize});
        m_next = static_cast<std::byte*>(base);
        m_end = m_next + pieceSize;
    }
    void* p = m_next;
    m_next += size;
    m_used += size;
    return p;
}

void StoreArena::Release()
{
    for (const Piece& piece : m_pieces) {
        if (piece.size < kHugePage) {
            if (!Cache().Keep(piece.base, piece.size))
                ::operator delete(piece.base);
        } else {
            ::munmap(piece.base, piece.size);
        }
    }
    m_pieces.clear();
    m_next = m_end = nullptr;
    m_used = 0;
}

}  // namespace detail
