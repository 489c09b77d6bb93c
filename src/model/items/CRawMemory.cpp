#include "model/items/CRawMemory.h"

#include <cstdlib>

int CRawMemory::s_allocationsLeft = -1;

// Resizes, allocates or frees a block; a refused request leaves it untouched.
void* CRawMemory::Reallocate (void* block, std::size_t size)
{
    if (size == 0)
    {
        std::free (block);
        return nullptr;
    }
    if (s_allocationsLeft == 0)
        return nullptr;
    if (s_allocationsLeft > 0)
        --s_allocationsLeft;
    return std::realloc (block, size);
}

// Frees a block.
void CRawMemory::Free (void* block)
{
    std::free (block);
}

// Lets count more allocations succeed, then refuses the rest.
void CRawMemory::FailAfter (int count)
{
    s_allocationsLeft = count;
}

// Lets every allocation through.
void CRawMemory::Reset()
{
    s_allocationsLeft = -1;
}
