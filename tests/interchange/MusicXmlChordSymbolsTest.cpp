// Chord symbols of a lead sheet come in as the file writes them: flat roots
// and basses keep their flats whether or not the chord library holds a
// chord of the same pitches, alterations given as degrees stay, and a
// harmony moved by an offset stands at its own beat.

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <cstring>

namespace
{
    using MusicXmlFixture::Items;

    juce::File LeadSheetFile()
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/lead-sheet-chord-symbols.musicxml");
    }

    class MusicXmlChordSymbolsTest : public MusicXmlFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlFixture::Test::SetUp();
            gGuitarLib.ClearChords();
        }

        void TearDown() override
        {
            gGuitarLib.ClearChords();
            MusicXmlFixture::Test::TearDown();
        }

        // Every chord symbol of the first part as "bar@clock name".
        juce::String Symbols() const
        {
            juce::StringArray symbols;
            for (int b = 0; b < m_score->GetNumBars(); ++b)
                for (CBarItem* item : Items (*m_score->GetTrkBar (0, b), GUITARFRAME_OBJ))
                    symbols.add (juce::String (b + 1) + "@" + juce::String (item->GetClock()) + " "
                                 + static_cast<CGuitarFrame*> (item)->BuildChordName());
            return symbols.joinIntoString (" | ");
        }
    };

    // A library chord of a root, type and bass, spelled in the first (sharp) column.
    void AddLibraryChord (int root, int type, int bass, int id)
    {
        CGuitarFrame record;
        std::memset (static_cast<void*> (&record), 0, sizeof (record));
        record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        record.m_root = static_cast<std::uint8_t> (root);
        record.m_bass = static_cast<std::uint8_t> (bass);
        record.m_chordType = static_cast<std::uint8_t> (type);
        record.m_numStrings = 6;
        record.m_uniqueID = static_cast<std::int16_t> (id);
        gGuitarLib.AddChord (record);
    }
}

TEST_F (MusicXmlChordSymbolsTest, TheLeadSheetsSymbolsComeInAsWrittenAtTheirBeats)
{
    for (const bool library : { false, true })
    {
        SCOPED_TRACE (library ? "with a library of sharp-spelled chords" : "without a library");
        gGuitarLib.ClearChords();
        if (library)
        {
            AddLibraryChord (3, 58, 3, 1);    // D#maj7
            AddLibraryChord (10, 16, 10, 2);  // A#7
            AddLibraryChord (1, 58, 8, 3);    // C#maj7/G#
            AddLibraryChord (3, 14, 3, 4);    // D#6
            AddLibraryChord (7, 16, 7, 5);    // G7, without the file's flat ninth
        }
        ASSERT_EQ (Import (LeadSheetFile()), 0);
        // The names in the score's spellings ("ma7"); degrees no row of
        // the chord tables holds follow the kind's suffix as written.
        EXPECT_EQ (Symbols(), "1@0 Ebma7 | 1@960 Bb7 | 2@0 Dbma7/Ab | 2@960 Eb6 | 3@0 G7 b9 | 3@960 C7 #11b13 | "
                             "4@0 F7 b13 | 4@960 Bbm7 b5 | 4@1440 D7 omit5 | 5@0 Abadd9");
    }
}
