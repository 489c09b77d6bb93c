// Clef changes of an imported score: each stands before the note it
// precedes, the notes are placed for the clef in force, and that clef
// carries on to the later measures and systems. Checked in the model (the
// clef items, the staff positions of the notes, the clefs the systems open
// with) and on the drawn page, read along each staff as a player reads it:
// the clefs and noteheads left to right.

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/CClef.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    constexpr int TREBLE = 0;
    constexpr int BASS = 1;

    // The piano part of midmeasure-clefs.musicxml: its lower staff changes
    // clef at a measure's start (measure 2, the change written before the
    // upper staff's notes), at beat 2 (measure 3), before the last note
    // (measure 4), at the first measure of the second system (measure 5,
    // written after the backup) and twice a beat apart (measure 6); the
    // third system (measure 9) opens without a change.
    juce::File ClefsFile()
    {
        return MusicXmlFixture::RealFileCase ("midmeasure-clefs.musicxml");
    }

    // The clef each lower-staff note of the file is written for, a measure
    // a string.
    const char* const LOWER_STAFF_CLEFS[] = { "FFFF", "GGGG", "GFFF", "FFFG", "FFFF", "FGFF", "FFFF", "FFFF", "FFFF", "FFFF" };

    // The staff position of a natural pitch under a clef.
    int PositionUnder (int clef, int pitch)
    {
        static constexpr int STEP_OF_SEMITONE[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
        return ClefInfo (clef).posOffset + STEP_OF_SEMITONE[pitch % 12] + 7 * (pitch / 12 - 5);
    }

    class MusicXmlMidMeasureClefTest : public MusicXmlFixture::Test
    {
    protected:
        // The first page drawn through a recording artist that answers the
        // real advances of clefs and heads; then each system's staff rows
        // read left to right (row 0 the upper staff).
        std::vector<std::array<juce::String, 2>> ReadSystems()
        {
            CRecordingArtist artist;
            const auto systems = DrawnGlyphBoxes::ReadClefRows (*m_score, 0, artist, true);
            m_clefsOnHeads.clear();
            const auto heads = DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs());
            for (const auto& clef : DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::ClefGlyphs()))
                for (const auto& head : heads)
                    if (DrawnGlyphBoxes::Overlap (clef, head))
                        m_clefsOnHeads << DrawnGlyphBoxes::Describe (clef) << " on " << DrawnGlyphBoxes::Describe (head) << "\n";
            return systems;
        }

        // The live clef items of a measure of track 0 (staff, clock, index).
        std::vector<std::array<int, 3>> Clefs (int bar)
        {
            std::vector<std::array<int, 3>> clefs;
            for (CBarItem* item : Items (*m_score->GetTrkBar (0, bar), CLEF_OBJ))
                clefs.push_back ({ item->GetStaff(), static_cast<int> (item->m_clock), static_cast<CClef&> (*item).m_index });
            return clefs;
        }

        // The clefs that ReadSystems found on a notehead, a line each.
        juce::String m_clefsOnHeads;
    };
}

// Each change is a clef item of the lower staff where the file puts it: a
// change at a measure's start at the end of the measure before (its clock
// the measure's length, after every note, however the file orders the
// staves), one inside a measure at its note's clock. Every note stands
// where the clef in force puts its pitch, the upper staff's all under the
// treble clef, and each system opens with the clefs in force there.
TEST_F (MusicXmlMidMeasureClefTest, NotesFollowTheClefInForce)
{
    ASSERT_EQ (Import (ClefsFile()), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumBars(), 10);
    ASSERT_EQ (score.GetNumLines(), 3);

    using TClefs = std::vector<std::array<int, 3>>;
    EXPECT_EQ (Clefs (0), (TClefs { { 1, 1920, TREBLE } }));
    EXPECT_EQ (Clefs (1), TClefs {});
    EXPECT_EQ (Clefs (2), (TClefs { { 1, 480, BASS } }));
    EXPECT_EQ (Clefs (3), (TClefs { { 1, 1440, TREBLE }, { 1, 1920, BASS } }));
    EXPECT_EQ (Clefs (5), (TClefs { { 1, 480, TREBLE }, { 1, 960, BASS } }));
    for (const int bar : { 4, 6, 7, 8, 9 })
        EXPECT_EQ (Clefs (bar), TClefs {}) << "measure " << bar + 1;

    for (int bar = 0; bar < 10; ++bar)
    {
        SCOPED_TRACE ("measure " + juce::String (bar + 1));
        juce::String upper;
        juce::String lower;
        for (CBarItem* item : Heads (*score.GetTrkBar (0, bar)))
        {
            const auto& note = static_cast<const CRawNote&> (*item);
            const bool low = note.GetStaff() == 1;
            const juce::juce_wchar written = low ? LOWER_STAFF_CLEFS[bar][lower.length()] : 'G';
            const int clef = written == 'G' ? TREBLE : BASS;
            (low ? lower : upper) << juce::String::charToString (written);
            EXPECT_EQ (note.m_firstPart.m_sPos, PositionUnder (clef, note.m_firstPart.m_pitch))
                << "pitch " << static_cast<int> (note.m_firstPart.m_pitch) << " at clock " << item->m_clock;
        }
        EXPECT_EQ (upper, "GGGG");
        EXPECT_EQ (lower, LOWER_STAFF_CLEFS[bar]);
    }

    for (int l = 0; l < 3; ++l)
    {
        const CStaff& staff = *score.GetLine (l)->GetStaff (0);
        EXPECT_EQ (staff.GetClef (0), TREBLE) << "system " << l + 1;
        EXPECT_EQ (staff.GetClef (1), BASS) << "system " << l + 1;
    }
}

// The drawn page read along each staff: a change inside a measure stands
// between the note before it and the one it precedes, a change at a
// measure's start before the barline, the change that opens the second
// system as a courtesy clef at the first system's end and again at the
// second system's start; the second system ends without one, as nothing
// changes at the third. No clef covers a notehead.
TEST_F (MusicXmlMidMeasureClefTest, DrawnPageReadsEachClefBeforeItsNote)
{
    ASSERT_EQ (Import (ClefsFile()), 0);
    const auto systems = ReadSystems();
    ASSERT_EQ (systems.size(), 3u);
    const char* const lower[] = {
        "F" "nnnn" "G" "nnnn" "nFnnn" "nnnGn" "F",
        "F" "nnnn" "nGnFnn" "nnnn" "nnnn",
        "F" "nnnn" "nnnn",
    };
    const char* const upper[] = { "G" "nnnnnnnnnnnnnnnn", "G" "nnnnnnnnnnnnnnnn", "G" "nnnnnnnn" };
    for (std::size_t s = 0; s < 3; ++s)
    {
        EXPECT_EQ (systems[s][0], upper[s]) << "system " << s + 1;
        EXPECT_EQ (systems[s][1], lower[s]) << "system " << s + 1;
    }
    EXPECT_EQ (m_clefsOnHeads, juce::String());
}

// The suite's file of clef changes: a mezzo-soprano C clef (on the second
// line) opens the implicit measure that ends measure 2, a treble clef
// returns before the third note of measure 3. Its notes (all C5) stand two
// lines below the mezzo-soprano clef's C, on the third space under the
// treble clef, and the page reads each clef before its notes.
TEST_F (MusicXmlMidMeasureClefTest, SuiteFileReadsEachClefBeforeItsNotes)
{
    ASSERT_EQ (Import (SuiteFile ("46c-Midmeasure-Clef.xml")), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumBars(), 4);
    constexpr int MEZZO = 5;
    using TClefs = std::vector<std::array<int, 3>>;
    EXPECT_EQ (Clefs (2), (TClefs { { 0, 960, MEZZO } }));
    EXPECT_EQ (Clefs (3), (TClefs { { 0, 960, TREBLE } }));
    std::vector<int> positions;
    for (int bar = 1; bar < 4; ++bar)
        for (CBarItem* item : Items (*score.GetTrkBar (0, bar), NOTE_OBJ))
            positions.push_back (static_cast<const CRawNote&> (*item).m_firstPart.m_sPos);
    EXPECT_EQ (positions, (std::vector<int> { 1, 1, 5, 5, 5, 5, 1, 1 }));

    const auto systems = ReadSystems();
    ASSERT_EQ (systems.size(), 1u);
    EXPECT_EQ (systems[0][0], "G" "nn" "Cnn" "nnGnn");
    EXPECT_EQ (m_clefsOnHeads, juce::String());
}
