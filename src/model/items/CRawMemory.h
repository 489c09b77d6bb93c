#pragma once

// The heap blocks of the item buffers and plain-record arrays. Going through
// one place lets tests make an allocation fail and check that the callers
// leave their data as it was.

#include <cstddef>

class CRawMemory
{
public:
    // Resizes a block (null: a new block; size 0: frees it and answers null).
    // Answers null when the heap refuses; the old block is then untouched.
    static void* Reallocate (void* block, std::size_t size);

    // Frees a block (null is allowed).
    static void Free (void* block);

    // For tests: the next count allocations succeed and every later one
    // fails; -1 lets every allocation through again.
    static void FailAfter (int count);

    // Lets every allocation through again.
    static void Reset();

private:
    static int s_allocationsLeft;   // -1: unlimited
};
