// The rhythm shared by notes and rests: durations, dots, the mark list kept
// inside the record, and the rhythm attributes of the file.

#include "app/ProgramGlobals.h"
#include "notation/NoteFixture.h"

#include <gtest/gtest.h>

namespace
{
    class CRawHeadTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::InitBuffer (m_buffer);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CItemArray m_buffer;
    };

    // One duration case: value, dots, ratio, tremolo, clocks.
    struct TDurationCase
    {
        int index;
        int dots;
        int top;
        int bot;
        bool tremolo;
        double clocks;
    };
}

// Each value index with dots, tuplet ratios and tremolo beams gives the
// clocks of the note-value table; the double whole ignores dots and ratio.
TEST_F (CRawHeadTest, DurationTable)
{
    const TDurationCase cases[] = {
        { 0, 0, 0, 0, false, 3840 }, { 1, 0, 0, 0, false, 1920 }, { 2, 0, 0, 0, false, 960 },
        { 3, 0, 0, 0, false, 480 },  { 4, 0, 0, 0, false, 240 },  { 5, 0, 0, 0, false, 120 },
        { 6, 0, 0, 0, false, 60 },   { 7, 0, 0, 0, false, 30 },   { 8, 0, 0, 0, false, 15 },
        { 3, 1, 0, 0, false, 720 },  { 3, 2, 0, 0, false, 840 },  { 3, 3, 0, 0, false, 900 },
        { 4, 0, 3, 2, false, 160 },  { 3, 0, 5, 4, false, 384 },  { 0, 1, 0, 0, false, 3840 },
        { 0, 2, 3, 2, false, 3840 }, { 0, 0, 0, 0, true, 1920 },  { 3, 1, 0, 0, true, 360 },
        // A damaged value nibble reads as the shortest value, never past the table.
        { 15, 0, 0, 0, false, 15 },
    };
    for (const auto& c : cases)
    {
        auto* note = NoteFixture::AddNote (m_buffer, { 0 });
        note->SetValueIndex (c.index);
        note->SetNumDots (c.dots);
        note->m_tupletTop = static_cast<std::uint8_t> (c.top);
        note->m_tupletBot = static_cast<std::uint8_t> (c.bot);
        note->SetTremoloBeam (c.tremolo);
        EXPECT_DOUBLE_EQ (note->GetDuration(), c.clocks)
            << "index " << c.index << " dots " << c.dots << " ratio " << c.top << ":" << c.bot;
    }
}

// Dots cycle 0 to 3 and back; flags count from the eighth.
TEST_F (CRawHeadTest, DotsCycleAndFlagsCount)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    for (int expected : { 1, 2, 3, 0 })
    {
        rest->CycleDots();
        EXPECT_EQ (rest->GetNumDots(), expected);
    }
    const int flags[16] = { 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5 };
    for (int index = 0; index < 16; ++index)
    {
        rest->SetValueIndex (index);
        EXPECT_EQ (rest->GetNumFlags(), flags[index]) << index;
    }

    // A value index past the table read from a file is kept to the table.
    auto element = juce::parseXML (R"(<Rest index="12" numDots="7"/>)");
    rest->ReadRhythmXml (*element);
    EXPECT_EQ (rest->GetValueIndex(), 8);
    EXPECT_EQ (rest->GetNumDots(), 3);
}

// Toggling the same mark twice leaves the record as it was, length included;
// marks are stored behind the fixed bytes one after the other.
TEST_F (CRawHeadTest, ToggleMarkTwiceRestoresTheRecord)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2 });
    const std::vector<std::uint8_t> before (note->GetBytes(), note->GetBytes() + note->m_length);

    auto* item = note->ToggleMark (m_buffer, NoteFixture::Mark (16));
    ASSERT_NE (item, nullptr);
    item = item->ToggleMark (m_buffer, NoteFixture::Mark (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->GetNumMarks(), 2);
    EXPECT_EQ (item->m_length, 60 + 40 + 54);
    EXPECT_EQ (item->GetMark (1)->m_code, 0);
    EXPECT_EQ (reinterpret_cast<std::uint8_t*> (item->GetMark (0)) - item->GetBytes(), 60);
    EXPECT_EQ (item->GetSize(), item->m_length);

    item = item->ToggleMark (m_buffer, NoteFixture::Mark (0));
    item = item->ToggleMark (m_buffer, NoteFixture::Mark (16));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (std::vector<std::uint8_t> (item->GetBytes(), item->GetBytes() + item->m_length), before);
    EXPECT_TRUE (m_buffer.IsSound());
}

// The eighth mark and, on a rest, marks outside 39-44 are refused.
TEST_F (CRawHeadTest, ToggleMarkRefusals)
{
    auto* note = static_cast<CRawHead*> (NoteFixture::AddNote (m_buffer, { 0 }));
    for (int code : { 16, 17, 18, 19, 20, 22, 23 })
        note = note->ToggleMark (m_buffer, NoteFixture::Mark (code));
    EXPECT_EQ (note->GetNumMarks(), 7);
    const int length = note->m_length;
    note = note->ToggleMark (m_buffer, NoteFixture::Mark (24));
    EXPECT_EQ (note->GetNumMarks(), 7);
    EXPECT_EQ (note->m_length, length);

    auto* rest = static_cast<CRawHead*> (NoteFixture::AddRest (m_buffer, 0));
    rest = rest->ToggleMark (m_buffer, NoteFixture::Mark (16));
    EXPECT_EQ (rest->GetNumMarks(), 0);
    rest = rest->ToggleMark (m_buffer, NoteFixture::Mark (40));
    EXPECT_EQ (rest->GetNumMarks(), 1);
    EXPECT_EQ (rest->m_length, CRest::FIXED_SIZE + 40);
}

// Rhythm attributes appear only when they say something: no ratio, no dots,
// no "Marks" child for an unmarked item; "shiftDotsRight" only with dots.
TEST_F (CRawHeadTest, RhythmAttributesWrittenOnlyWhenSet)
{
    auto* rest = NoteFixture::AddRest (m_buffer, 0);
    rest->SetRhythmFlag (CRawHead::DOTS_RIGHT, true);
    rest->SetRhythmFlag (CRawHead::GRACE, true);
    juce::XmlElement element ("Rest");
    rest->WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("index"), "3");
    EXPECT_FALSE (element.hasAttribute ("tupletTop"));
    EXPECT_FALSE (element.hasAttribute ("tupletBot"));
    EXPECT_FALSE (element.hasAttribute ("numDots"));
    EXPECT_FALSE (element.hasAttribute ("shiftDotsRight"));
    EXPECT_EQ (element.getStringAttribute ("isGrace"), "1");
    EXPECT_EQ (element.getNumChildElements(), 0);

    rest->SetNumDots (2);
    rest->m_tupletTop = 3;
    rest->m_tupletBot = 2;
    juce::XmlElement again ("Rest");
    rest->WriteXml (again);
    EXPECT_EQ (again.getStringAttribute ("numDots"), "2");
    EXPECT_EQ (again.getStringAttribute ("shiftDotsRight"), "1");
    EXPECT_EQ (again.getStringAttribute ("tupletTop"), "3");
    EXPECT_EQ (again.getStringAttribute ("tupletBot"), "2");
}

// Reading three marks of which the second is an unknown old symbol keeps the
// first and the third, in slots 0 and 1.
TEST_F (CRawHeadTest, UnknownOldSymbolIsDropped)
{
    auto element = juce::parseXML (R"(<Rest index="3" sPos="0"><Marks>
        <Mark type="39"/><Mark type="240" symbol="1234"/><Mark type="43"/></Marks></Rest>)");
    ASSERT_NE (element, nullptr);
    auto storage = NoteFixture::Storage (REST_OBJ, CRest::GetXmlRecordLength (*element));
    EXPECT_EQ (storage.size(), 26u + 40 + 40);
    auto* rest = reinterpret_cast<CRest*> (storage.data());
    rest->ReadXml (*element);
    ASSERT_EQ (rest->GetNumMarks(), 2);
    EXPECT_EQ (rest->GetMark (0)->m_code, 39);
    EXPECT_EQ (rest->GetMark (1)->m_code, 43);
    EXPECT_EQ (rest->m_length, 106);
}

// Marks take their playback from the track's articulation of their code;
// trills (which have an articulation entry) and codes without one are left
// alone.
TEST_F (CRawHeadTest, PlaybackFromTrackArticulations)
{
    CRawHead* note = NoteFixture::AddNote (m_buffer, { 0 });
    for (int code : { 17, 0, 71 })
        note = note->ToggleMark (m_buffer, NoteFixture::Mark (code));
    std::vector<int> asked;
    note->SetPlaybackFromTrack ([&asked] (int articulation, TPlayback& playback)
    {
        asked.push_back (articulation);
        playback.m_index = static_cast<std::uint8_t> (articulation);
    });
    EXPECT_EQ (asked, (std::vector<int> { 1, 25 }));
    EXPECT_EQ (note->GetMark (0)->m_playback.m_index, 1);
    EXPECT_EQ (note->GetMark (1)->m_playback.m_index, 0);
    EXPECT_EQ (note->GetMark (2)->m_playback.m_index, 25);
}
