#pragma once

// A heap block of exactly the bytes it holds: no spare capacity, every change
// of size reallocates.

#include <cstddef>
#include <cstdint>

class CItemBuffer
{
public:
    CItemBuffer() = default;
    ~CItemBuffer();
    CItemBuffer (const CItemBuffer&) = delete;
    CItemBuffer& operator= (const CItemBuffer&) = delete;
    CItemBuffer (CItemBuffer&& other) noexcept;
    CItemBuffer& operator= (CItemBuffer&& other) noexcept;

    // Changes the size by delta bytes (size 0 frees the block). False when
    // the heap refuses to grow the block or the size would drop below 0; the
    // buffer is then unchanged. Shrinking never fails.
    bool Grow (std::int64_t delta);

    // Sets the size in bytes, with the same rules.
    bool SetSize (std::int64_t size);

    std::uint8_t* GetData() { return m_pData; }
    const std::uint8_t* GetData() const { return m_pData; }
    // Size in bytes.
    std::int64_t GetSize() const { return m_size; }

private:
    std::uint8_t* m_pData = nullptr;
    std::int64_t m_size = 0;
};
