// The pipe passes every byte on in order on its own thread, whatever the
// sizes of the writes and whether it is closed or just goes, and reports a
// target that refuses bytes.

#include "files/CStreamPipe.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // A target that takes a number of bytes and refuses the write that
    // would pass them.
    class CLimitedStream : public juce::OutputStream
    {
    public:
        explicit CLimitedStream (size_t limit) : m_limit (limit) {}
        bool write (const void*, size_t size) override
        {
            if (m_taken + size > m_limit)
                return false;
            m_taken += size;
            return true;
        }
        void flush() override {}
        juce::int64 getPosition() override { return static_cast<juce::int64> (m_taken); }
        bool setPosition (juce::int64) override { return false; }

    private:
        size_t m_limit;
        size_t m_taken = 0;
    };

    // Writes of sizes 0 to 2000 bytes cycling through the letters, also
    // appended to expected.
    void WriteMany (juce::OutputStream& out, std::string& expected)
    {
        for (int i = 0; i < 400; ++i)
        {
            const std::string block (static_cast<size_t> ((i * 37) % 2001), static_cast<char> ('a' + i % 26));
            expected += block;
            EXPECT_TRUE (out.write (block.data(), block.size()));
        }
    }
}

TEST (CStreamPipeTest, PassesEveryByteOnInOrder)
{
    for (const bool closed : { true, false })
    {
        SCOPED_TRACE (closed ? "closed" : "destroyed");
        juce::MemoryOutputStream target;
        std::string expected;
        {
            CStreamPipe pipe (target);
            WriteMany (pipe, expected);
            EXPECT_EQ (pipe.getPosition(), static_cast<juce::int64> (expected.size()));
            if (closed)
            {
                EXPECT_TRUE (pipe.Close());
            }
        }
        EXPECT_EQ (target.toString().toStdString(), expected);
    }
}

TEST (CStreamPipeTest, ReportsARefusingTarget)
{
    CLimitedStream target (10000);
    CStreamPipe pipe (target);
    const std::string block (3000, 'x');
    for (int i = 0; i < 20; ++i)
        pipe.write (block.data(), block.size());
    EXPECT_FALSE (pipe.Close());
    EXPECT_FALSE (pipe.write (block.data(), block.size()));
}
