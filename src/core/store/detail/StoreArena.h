#pragma once

#include <cstddef>
#include <vector>

namespace detail {

// Memory for the month blocks of a store and their texts, taken from the
// system in large pieces and given back only all at once. A full store is
// some 60 MB: faulting that in page by page costs more than reading the whole
// file, so large pieces ask for huge pages.
class StoreArena {
public:
    StoreArena() = default;
    StoreArena(const StoreArena&) = delete;
    StoreArena& operator=(const StoreArena&) = delete;
    StoreArena(StoreArena&& other) noexcept;
    StoreArena& operator=(StoreArena&& other) noexcept;
    ~StoreArena() { Release(); }

    // `size` bytes aligned for any object; throws std::bad_alloc.
    void* Allocate(std::size_t size);
    // Gives every piece back.
    void Release();
    // Bytes handed out so far.
    std::size_t UsedBytes() const { return m_used; }

private:
    struct Piece {
        void* base;
        std::size_t size;
    };
    std::vector<Piece> m_pieces;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_used = 0;
};

}  // namespace detail
