#include "store/detail/StoreArena.h"

#include <sys/mman.h>
#include <algorithm>
#include <new>
#include <utility>

namespace detail {

namespace {

// The first piece holds a year or two, which is what most documents have;
// each further piece doubles, up to 32 MB.
constexpr std::size_t kFirstPiece = 256 * 1024;
constexpr std::size_t kLargestPiece = 32 * 1024 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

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
        const std::size_t grown = std::min(kFirstPiece << std::min<std::size_t>(m_pieces.size(), 16), kLargestPiece);
        const std::size_t pieceSize = std::max(grown, size);
        m_pieces.reserve(m_pieces.size() + 1);
        void* base = ::mmap(nullptr, pieceSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Only a hint: without huge pages the piece works the same, slower.
        if (pieceSize >= kHugePage)
            ::madvise(base, pieceSize, MADV_HUGEPAGE);
#endif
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
    for (const Piece& piece : m_pieces)
        ::munmap(piece.base, piece.size);
    m_pieces.clear();
    m_next = m_end = nullptr;
    m_used = 0;
}

}  // namespace detail
