/*
 * Hands out raw blocks for PagedArray. Blocks below kOwnPagesFromBytes come from malloc, and
 * larger ones come from private anonymous mappings rounded up to whole pages. release needs the
 * byte count and mapped flag that allocate or grow last reported.
 */
#include "db/PagedArray.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace PagedMemory {

namespace {

size_t wholePages(size_t bytes)
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages. With 4096-byte pages, 65537 bytes become 69632, which is 17 pages.
    return (bytes + page - 1) / page * page;
}

void* mapPages(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

}

void* allocate(size_t& bytes, bool& mapped)
{
    // A request of zero becomes one byte, so malloc never gets zero.
    bytes = std::max<size_t>(bytes, 1);
    if (bytes < kOwnPagesFromBytes) {
        mapped = false;
        return std::malloc(bytes);
    }
    bytes = wholePages(bytes);
    mapped = true;
    return mapPages(bytes);
}

void* grow(void* block, size_t held, size_t keep, size_t& bytes, bool& mapped)
{
    if (!block)
        return allocate(bytes, mapped);
    if (mapped) {
        // The pages move as they are, without a copy.
        const size_t to = wholePages(std::max(bytes, held));
        void* p = mremap(block, held, to, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            return nullptr;
        bytes = to;
        return p;
    }
    if (bytes < kOwnPagesFromBytes) {
        bytes = std::max<size_t>(bytes, 1);
        return std::realloc(block, bytes);
    }
    bool nowMapped = false;
    void* p = allocate(bytes, nowMapped);
    if (!p)
        return nullptr;
    // Only the first `keep` bytes are copied, so the rest of the new block is uninitialised.
    std::memcpy(p, block, keep);
    std::free(block);
    mapped = nowMapped;
    return p;
}

void release(void* block, size_t bytes, bool mapped)
{
    if (!block)
        return;
    // munmap needs the length the mapping was made or last remapped with.
    if (mapped)
        munmap(block, bytes);
    else
        std::free(block);
}

}
