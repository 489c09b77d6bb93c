/*
 * Checks a walker for RIFF files and the in-memory file it reads from. Byte images are put
 * together by hand, attached to a memory file and parsed by a walker that logs its handler calls,
 * so a case compares both the result code and the path taken. The other tests use the memory file
 * directly: its cursor and error codes, then loading from disk and sharing images.
 */
#include "synth/MFileMem.h"
#include "synth/MFileRiff.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Sf2Builder::Bytes;
using Sf2Builder::Chunk;
using Sf2Builder::ChunkSized;
using Sf2Builder::Join;
using Sf2Builder::List;
using Sf2Builder::Riff;
using Sf2Builder::TTempFile;

namespace
{
    // A walker that accepts the form "test" and writes down every list and chunk.
    class CLoggingWalker : public MFileRiff
    {
    public:
        std::vector<std::string> log;

    protected:
        static std::string Id (std::uint32_t id)
        {
            std::string text;
            // The identifier's first character sits in its lowest byte, so the text is read from
            // the low end up.
            for (int i = 0; i < 4; ++i)
                text += static_cast<char> ((id >> (8 * i)) & 0xff);
            return text;
        }

        int ListBegin (std::uint32_t, std::uint32_t type, std::uint32_t, std::uint32_t, int depth, void*) override
        {
            // Returning 0 from a handler lets the walk go on.
            log.push_back ("list " + Id (type) + " " + std::to_string (depth));
            return 0;
        }

        int Chunk (std::uint32_t parent, std::uint32_t id, std::uint32_t position, std::uint32_t size, int depth,
                   void*) override
        {
            log.push_back (Id (parent) + "/" + Id (id) + " @" + std::to_string (position) + " " + std::to_string (size)
                           + " " + std::to_string (depth));
            return 0;
        }

        int CheckForm (std::uint32_t form) override
        {
            // The code for a form not taken is the same 11 that a file without the RIFF mark
            // gives.
            return form == FourCc ("test") ? 0 : 11;
        }
    };

    struct TRiffCase
    {
        const char* what;
        Bytes file;
        int result;
        std::vector<std::string> log;
    };

    // A RIFF form "test" whose size field claims the body's size plus extra.
    Bytes TestForm (const Bytes& body)
    {
        return Riff ("test", body);
    }
}

// Walks hand-made files and compares the code and the handlers' calls: the
// header checks, padding, short tails, overlong chunks and lists.
TEST (MFileRiffTest, WalksChunksAndListsAndStopsAtDamage)
{
    Bytes notRiff = TestForm (Chunk ("abcd", { 1, 2 }));
    notRiff[0] = 'X';

    // The size of 2 is less than the 4 bytes of a list's type, so the walk ends there and never
    // gets to "next".
    Bytes shortList = TestForm (Join ({ ChunkSized ("LIST", 2, { 'a', 'b' }), Chunk ("next", { 1, 2 }) }));

    // A log entry holds parent, chunk, data position, size and depth. The form's header takes 12
    // bytes and a chunk's 8, so the first data lies at 20. Three bytes and a pad byte end at 24,
    // which puts the next data at 32. A list has a 12-byte header of its own: 12 + 12 + 8 = 32 for
    // the first chunk inside it. The overlong chunk is handed to the handler with the 400 bytes it
    // claims, though only 2 follow.
    const std::vector<TRiffCase> cases {
        { "a file not starting with RIFF", notRiff, 11, {} },
        { "a form this walker does not take", Riff ("sfbk", Chunk ("abcd", { 1, 2 })), 11, {} },
        { "an odd chunk is followed by its pad byte",
          TestForm (Join ({ Chunk ("odd1", { 1, 2, 3 }), Chunk ("even", { 4, 5 }) })), 0,
          { "RIFF/odd1 @20 3 0", "RIFF/even @32 2 0" } },
        { "lists are walked depth first",
          TestForm (Join ({ List ("LSTA", Join ({ Chunk ("in_1", { 1, 2 }), Chunk ("in_2", {}) })),
                            Chunk ("out1", { 9, 9 }) })),
          0, { "list LSTA 0", "LSTA/in_1 @32 2 1", "LSTA/in_2 @42 0 1", "RIFF/out1 @50 2 0" } },
        { "fewer than 8 bytes left in a list are ignored",
          TestForm (Join ({ Chunk ("abcd", { 1, 2 }), Bytes { 'x', 'y', 'z', 0, 0, 0, 0 } })), 0,
          { "RIFF/abcd @20 2 0" } },
        { "a chunk longer than its list ends the walk after its handler ran",
          TestForm (Join ({ Chunk ("abcd", { 1, 2 }), ChunkSized ("long", 400, { 1, 2 }) })), 10,
          { "RIFF/abcd @20 2 0", "RIFF/long @30 400 0" } },
        { "a list whose size cannot hold its type", shortList, 10, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MFileMem source;
        ASSERT_EQ (source.Attach (c.file.data(), static_cast<int> (c.file.size())), 0);
        CLoggingWalker walker;
        EXPECT_EQ (walker.Parse (&source, nullptr), c.result);
        EXPECT_EQ (walker.log, c.log);
    }
}

// The in-memory file refuses every read and seek that would leave its image.
TEST (MFileRiffTest, MemoryFileStaysInsideItsImage)
{
    const Bytes image { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    MFileMem file;
    unsigned char buffer[16] {};

    EXPECT_EQ (file.Read (buffer, 1), 9) << "no image";
    EXPECT_EQ (file.Seek (0, 0), 9) << "no image";
    EXPECT_EQ (file.Attach (nullptr, 10), 22);
    ASSERT_EQ (file.Attach (image.data(), 10), 0);

    struct TStep
    {
        const char* what;
        int offset, mode, seekResult, readCount, readResult, tell;
    };

    // The steps share one cursor, so their order matters. Mode 0 counts from the start, 1 from the
    // cursor and 2 from the end. A refused seek gives 8 and a read past the end 5, and both leave
    // the cursor where it was. The relative step, for example, goes from 10 back to 5 and reads 2
    // bytes, ending at 7.
    const TStep steps[] {
        { "read from the start", 0, 0, 0, 4, 0, 4 },
        { "read up to the last byte", -3, 2, 0, 3, 0, 10 },
        { "a read that starts inside but ends outside", 8, 0, 0, 4, 5, 8 },
        { "a read at the end", 0, 2, 0, 1, 5, 10 },
        { "a seek before the start", -1, 0, 8, 0, 0, 10 },
        { "a seek past the end", 11, 0, 8, 0, 0, 10 },
        { "a seek relative to the cursor", -5, 1, 0, 2, 0, 7 },
        { "a bad seek mode", 0, 7, 22, 0, 0, 7 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        EXPECT_EQ (file.Seek (step.offset, step.mode), step.seekResult);
        EXPECT_EQ (file.Read (buffer, step.readCount), step.readResult);
        EXPECT_EQ (file.Tell(), step.tell);
    }

    // The byte at offset k holds k + 1, so offset 5 gives 6. The bad seek after it reads 0 bytes
    // and leaves the buffer alone.
    EXPECT_EQ (buffer[0], 6) << "the relative seek read bytes 6 and 7";
}

// Loading a file: a missing one gives 1; a larger bank after a smaller one
// gets an image of its own size; readers of one file share its image.
TEST (MFileRiffTest, LoadedImagesHaveTheirFileSize)
{
    MFileMem file;
    EXPECT_EQ (file.Load ("/nonexistent/folder/bank.sf2"), 1);

    // Round brackets make this 100 bytes of value 7; braces would make two bytes.
    const Bytes small (100, 7);
    Bytes large (5000, 0);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t> (i * 13);

    const TTempFile smallFile (small);
    const TTempFile largeFile (large);

    MFileMem first;
    ASSERT_EQ (first.Load (smallFile.Path()), 0);
    EXPECT_EQ (first.GetSize(), 100);

    MFileMem second;
    ASSERT_EQ (second.Load (largeFile.Path()), 0);
    ASSERT_EQ (second.GetSize(), 5000);
    EXPECT_EQ (Bytes (second.GetImage(), second.GetImage() + 5000), large);

    MFileMem third;
    ASSERT_EQ (third.Load (largeFile.Path()), 0);
    // The same address, not just equal contents, proves that the image is shared; second still
    // holds it at this point.
    EXPECT_EQ (third.GetImage(), second.GetImage());
    EXPECT_NE (first.GetImage(), second.GetImage());

    unsigned char last = 0;
    // One byte before the end is the last offset that a one-byte read can start from.
    ASSERT_EQ (third.Seek (-1, 2), 0);
    EXPECT_EQ (third.Read (&last, 1), 0);
    EXPECT_EQ (last, large.back());
}
