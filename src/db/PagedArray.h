#pragma once
// An array of plain values (the IDs of a list, its order, its sort keys) with
// memory of its own: from kOwnPagesFromBytes on it lives in pages mapped for
// it alone, which go back to the system the moment it lets go of them, and
// grows by remapping those pages rather than by copying. It never lies in the
// heap of the thread that made it, where what a big list let go of would stay
// with the program; and it changes nothing for any other memory of the
// process. A smaller one lives on the heap.
//
// Copies share the values until one of them is written (as a QList's do):
// a copy handed to a thread aside costs nothing. Not for concurrent writes.

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace PagedMemory {

// From this size on a block gets pages of its own.
inline constexpr size_t kOwnPagesFromBytes = size_t(64) * 1024;

// A block of at least `bytes`, its usable size in `bytes` (whole pages when
// mapped); nullptr when there is no memory.
void* allocate(size_t& bytes, bool& mapped);
// The block of `held` bytes moved into one of at least `bytes`, the first
// `keep` bytes kept, its usable size in `bytes` and whether it is mapped in
// `mapped` (a heap block that grew past the limit is); nullptr, the old block
// untouched, when there is no memory.
void* grow(void* block, size_t held, size_t keep, size_t& bytes, bool& mapped);
void release(void* block, size_t bytes, bool mapped);

}

template <typename T> class PagedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PagedArray() = default;
    PagedArray(const T* first, const T* last) { assign(first, last); }
    explicit PagedArray(const QList<T>& list) { assign(list.constData(), list.constData() + list.size()); }

    qsizetype size() const { return d ? d->size : 0; }
    bool isEmpty() const { return size() == 0; }

    const T& operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return d->data[i];
    }
    const T& at(qsizetype i) const { return (*this)[i]; }
    T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < size());
        detach();
        return d->data[i];
    }

    const T* begin() const { return d ? d->data : nullptr; }
    const T* end() const { return begin() + size(); }
    const T* cbegin() const { return begin(); }
    const T* cend() const { return end(); }
    T* begin()
    {
        detach();
        return d ? d->data : nullptr;
    }
    T* end() { return begin() + size(); }

    qsizetype indexOf(const T& value) const
    {
        const T* found = std::find(begin(), end(), value);
        return found == end() ? -1 : found - begin();
    }
    bool contains(const T& value) const { return indexOf(value) >= 0; }

    // New values are value-initialised (zero for numbers).
    void resize(qsizetype n)
    {
        if (n <= 0) {
            clear();
            return;
        }
        reserveFor(n, false);
        if (n > d->size)
            std::uninitialized_value_construct(d->data + d->size, d->data + n);
        d->size = n;
    }
    void append(const T& value)
    {
        const T copy = value; // may lie in this array
        reserveFor(size() + 1, true);
        d->data[d->size++] = copy;
    }
    PagedArray& operator<<(const T& value)
    {
        append(value);
        return *this;
    }
    // Lets go of the memory (this copy's share of it).
    void clear() { d.reset(); }

private:
    struct Block {
        T* data = nullptr;
        qsizetype size = 0;
        size_t bytes = 0;
        bool mapped = false;
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() { PagedMemory::release(data, bytes, mapped); }
        qsizetype capacity() const { return qsizetype(bytes / sizeof(T)); }
    };

    void assign(const T* first, const T* last)
    {
        clear();
        if (last > first) {
            reserveFor(last - first, false);
            std::memcpy(d->data, first, size_t(last - first) * sizeof(T));
            d->size = last - first;
        }
    }

    static std::shared_ptr<Block> newBlock(qsizetype capacity)
    {
        auto block = std::make_shared<Block>();
        block->bytes = size_t(capacity) * sizeof(T);
        block->data = static_cast<T*>(PagedMemory::allocate(block->bytes, block->mapped));
        if (!block->data)
            throw std::bad_alloc();
        return block;
    }

    // A block of its own, not shared with another copy.
    void detach()
    {
        if (!d || d.use_count() == 1)
            return;
        auto own = newBlock(std::max<qsizetype>(d->size, 1));
        std::memcpy(own->data, d->data, size_t(d->size) * sizeof(T));
        own->size = d->size;
        d = std::move(own);
    }

    // A block of its own with room for n values; `growing` leaves room for
    // more (appending one at a time).
    void reserveFor(qsizetype n, bool growing)
    {
        const qsizetype want = growing ? std::max<qsizetype>(n, qsizetype(16)) : n;
        if (!d) {
            d = newBlock(growing ? want : n);
            return;
        }
        detach();
        if (n <= d->capacity())
            return;
        const qsizetype capacity = growing ? std::max(want, d->capacity() + d->capacity() / 2) : n;
        size_t bytes = size_t(capacity) * sizeof(T);
        void* moved = PagedMemory::grow(d->data, d->bytes, size_t(d->size) * sizeof(T), bytes, d->mapped);
        if (!moved)
            throw std::bad_alloc();
        d->data = static_cast<T*>(moved);
        d->bytes = bytes;
    }

    std::shared_ptr<Block> d;
};
