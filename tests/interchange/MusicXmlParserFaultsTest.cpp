// MusicXML files and containers that broke the XML parser (tests/
// interchange_data/fuzz-musicxml/README.md), and containers whose entries
// are too large to inflate: each opens through the open dispatcher, as
// File > Import calls it, with a result code.

#include "files/ScoreFileOpen.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "support/ChildOpen.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <csignal>
#include <cstring>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
    using MusicXmlParserFaultsTest = MusicXmlFixture::Test;

    // Makes the central directory of a zip archive state another inflated
    // size for the named entry; false when the entry is not found.
    bool StateInflatedSize (const juce::File& file, const juce::String& name, juce::uint32 size)
    {
        // Works on the whole archive in memory and writes it back at the same length, so every
        // offset stored in the zip still holds.
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return false;
        auto* data = static_cast<char*> (bytes.getData());
        const std::size_t nameLength = static_cast<std::size_t> (name.getNumBytesAsUTF8());
        // The bound counts the 46 fixed bytes of a central directory record plus the name behind
        // them, so both comparisons stay inside the block. Written as a sum, it also ends at once
        // for a file shorter than that, where an unsigned subtraction would wrap.
        for (std::size_t at = 0; at + 46 + nameLength <= bytes.getSize(); ++at)
            if (juce::ByteOrder::littleEndianInt (data + at) == 0x02014b50
                && std::memcmp (data + at + 46, name.toRawUTF8(), nameLength) == 0)
            {
                // The inflated size sits 24 bytes into the record, low byte first: 65 MiB,
                // 0x04100000, is stored as 00 00 10 04.
                for (int i = 0; i < 4; ++i)
                    data[at + 24 + static_cast<std::size_t> (i)] = static_cast<char> ((size >> (8 * i)) & 0xff);
                return file.replaceWithData (bytes.getData(), bytes.getSize());
            }
        return false;
    }

    const char* const NOTE_MEASURE = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
                                    "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
                                    "</measure></part>";
    // The full-path must equal the name the score is zipped under, "score.xml" in both tests.
    const char* const CONTAINER = "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";
}

TEST_F (MusicXmlParserFaultsTest, FilesThatBrokeTheParserAreRefused)
{
    const struct
    {
        const char* name;
        int code;
    } cases[] = {
        { "musicxml-parser-utf8-overread.xml", ERROR_INVALID_FILE },
        { "musicxml-parser-pi-hang.xml", ERROR_INVALID_FILE },
        { "musicxml-parser-deep-nesting.mxl", ERROR_INVALID_FILE },
    };
    for (const auto& c : cases)
    {
        const juce::File file = TestEnvironment::DataFolder ("interchange").getChildFile ("fuzz-musicxml").getChildFile (c.name);
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        // An empty optional equals no code, so an open that ends without returning one fails here
        // too.
        EXPECT_EQ (ChildOpen::CodeOfOpen (file), std::optional<int> (c.code)) << c.name;
    }

    // The same faults in the container's own description.
    const juce::String deep = juce::String::repeatedString ("<a>", 60000);
    // The score itself is well formed, which leaves the container description as the cause of the
    // refusal.
    const juce::String document = Document ("<score-part id=\"P1\"/>", NOTE_MEASURE);
    for (const juce::String& container : { "<container>" + deep + "</container>", juce::String ("<container><?x?>w</container>") })
    {
        const juce::File file = MusicXmlFixture::WriteZip (m_folder.getChildFile ("described.mxl"), { { "META-INF/container.xml", container },
                                                                                    { "score.xml", document } });
        // The nested description runs to 180000 characters of tags, so a failure prints just its
        // start.
        EXPECT_EQ (ChildOpen::CodeOfOpen (file), std::optional<int> (ERROR_INVALID_FILE)) << container.substring (0, 20);
    }
}

TEST_F (MusicXmlParserFaultsTest, ContainerEntriesStatedTooLargeAreCorruptedBeforeInflating)
{
    const juce::String document = Document ("<score-part id=\"P1\"/>", NOTE_MEASURE);
    const juce::File file = m_folder.getChildFile ("stated.mxl");
    for (const char* entry : { "META-INF/container.xml", "score.xml" })
    {
        // A fresh archive for each entry drops the size stated for the previous one. The import
        // that follows shows that the unchanged archive opens.
        MusicXmlFixture::WriteZip (file, { { "META-INF/container.xml", CONTAINER }, { "score.xml", document } });
        EXPECT_EQ (Import (file), ERROR_NONE) << entry;
        ASSERT_TRUE (StateInflatedSize (file, entry, 0xfffffff0u)) << entry;
        EXPECT_EQ (Import (file), ERROR_CORRUPTED_FILE) << entry;
        // Each call overwrites the size stated before it. The entry's data stays small throughout,
        // so the stated size alone decides: 65 MiB is refused and 63 MiB accepted, which puts the
        // limit between them. The first value, 0xfffffff0, would be -16 if read as a signed 32-bit
        // number.
        ASSERT_TRUE (StateInflatedSize (file, entry, 65u * 1024 * 1024)) << entry;
        EXPECT_EQ (Import (file), ERROR_CORRUPTED_FILE) << entry;
        ASSERT_TRUE (StateInflatedSize (file, entry, 63u * 1024 * 1024)) << entry;
        EXPECT_EQ (Import (file), ERROR_NONE) << entry;
    }
}
