// Raw notes and their head parts: the file element, deleting heads, reading
// damaged elements safely, selection, and the class a revived record gets.

#include "app/ProgramGlobals.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemOps.h"
#include "notation/NoteFixture.h"
#include "music/PitchTables.h"

#include <gtest/gtest.h>

namespace
{
    class CRawNoteTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::InitBuffer (m_buffer);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A three-head chord with a staccato, a trill and a fermata, and a
        // few fields of every kind set.
        CRawNote* MakeMarkedChord()
        {
            auto* note = NoteFixture::AddNote (m_buffer, { -2, 0, 3 });
            note->SetStemUp (true);
            note->SetStemHeight (-3);
            note->SetLink (CRawNote::SLUR_OUT, true);
            note->SetNumDots (1);
            note->SetVoice (2);
            note->SetClock (960);
            note->SetSlot (512);
            auto* head = note->GetPart (1);
            head->m_accFlags = static_cast<std::uint8_t> ((ACC_FLAT << THeadPart::ACC_SHIFT) | THeadPart::SHOW_ACC | 0x03);
            head->m_links |= THeadPart::TIE_OUT | (3 << THeadPart::H_OFFSET_SHIFT);
            head->m_offsetTime = -12;
            head->m_channel = 4;
            TNoteMark trill = NoteFixture::Mark (0);
            trill.m_trill.endSlot = 700;
            trill.m_trill.clocks = 60;
            trill.m_playback.m_index = 2;
            CRawHead* item = note;
            for (const auto& mark : { NoteFixture::Mark (25), trill, NoteFixture::Mark (39) })
                item = item->ToggleMark (m_buffer, mark);
            return static_cast<CRawNote*> (item);
        }

        // Reads an element into storage of the given length and answers the note.
        CRawNote* Read (const juce::XmlElement& element, int length, TItemType type = RAWNOTE_OBJ)
        {
            m_storage = NoteFixture::Storage (type, length);
            auto* note = reinterpret_cast<CRawNote*> (m_storage.data());
            note->ReadXml (element);
            return note;
        }

        CItemArray m_buffer;
        std::vector<std::uint8_t> m_storage;
    };
}

// A note with three heads and three marks writes, reads and writes again to
// identical XML, and reads back into the same bytes.
TEST_F (CRawNoteTest, ChordWithMarksRoundTrips)
{
    const auto* note = MakeMarkedChord();
    ASSERT_EQ (note->GetNumMarks(), 3);
    juce::XmlElement first ("RawNote");
    note->WriteXml (first);

    auto* read = Read (first, CRawNote::GetXmlRecordLength (first));
    EXPECT_EQ (read->m_length, note->m_length);
    EXPECT_EQ (read->GetNumParts(), 3);
    juce::XmlElement second ("RawNote");
    read->WriteXml (second);
    EXPECT_EQ (first.toString(), second.toString());
    EXPECT_EQ (std::memcmp (read->GetBytes() + 12, note->GetBytes() + 12, static_cast<std::size_t> (note->m_length - 12)), 0);
}

// Deleting the middle head closes its gap, keeps the record's length and
// leaves the marks readable at their new place.
TEST_F (CRawNoteTest, DeletingMiddleHeadKeepsMarksReadable)
{
    auto* note = MakeMarkedChord();
    const int length = note->m_length;
    note->DeleteHeadPart (1);
    EXPECT_EQ (note->m_length, length);
    EXPECT_EQ (note->GetNumParts(), 2);
    EXPECT_EQ (note->GetPart (1)->m_sPos, 3);
    ASSERT_EQ (note->GetNumMarks(), 3);
    EXPECT_EQ (note->GetMark (0)->m_code, 25);
    EXPECT_EQ (note->GetMark (1)->m_code, 0);
    EXPECT_EQ (note->GetMark (1)->m_trill.endSlot, 700);
    EXPECT_EQ (note->GetMark (2)->m_code, 39);
    EXPECT_EQ (note->GetSize(), length - 16);
    EXPECT_FALSE (note->IsDeleted());
    EXPECT_TRUE (m_buffer.IsSound());

    // The only head left cannot go: the note goes instead.
    note->DeleteHeadPart (0);
    note->DeleteHeadPart (0);
    EXPECT_TRUE (note->IsDeleted());
    EXPECT_EQ (note->GetNumParts(), 1);
}

// A "Parts" element with 300 children keeps 255 heads when the storage
// holds them and only as many as fit when it does not; nothing is written
// past the record.
TEST_F (CRawNoteTest, ThreeHundredHeadsAreCapped)
{
    juce::XmlElement element ("RawNote");
    element.setAttribute ("length", 36);
    auto* parts = element.createNewChildElement ("Parts");
    for (int i = 0; i < 300; ++i)
        parts->createNewChildElement ("Head")->setAttribute ("sPos", i % 20 - 10);

    EXPECT_EQ (CRawNote::GetXmlRecordLength (element), 28 + 255 * 16);
    auto* full = Read (element, CRawNote::GetXmlRecordLength (element));
    EXPECT_EQ (full->GetNumParts(), 255);
    EXPECT_EQ (full->m_length, 28 + 255 * 16);
    EXPECT_EQ (full->GetPart (254)->m_sPos, 254 % 20 - 10);

    auto* small = Read (element, 44);
    EXPECT_EQ (small->GetNumParts(), 1);
    EXPECT_EQ (small->m_length, 44);
}

// An undersized "length" attribute and more marks than the field holds are
// read into the storage the reader gave; the record's length is what was read.
TEST_F (CRawNoteTest, UndersizedLengthAndTooManyMarksAreReadSafely)
{
    juce::XmlElement element ("RawNote");
    element.setAttribute ("length", 4);
    element.createNewChildElement ("Parts")->createNewChildElement ("Head")->setAttribute ("pitch", 61);
    auto* marks = element.createNewChildElement ("Marks");
    for (int i = 0; i < 12; ++i)
        marks->createNewChildElement ("Trill")->setAttribute ("type", 0);

    EXPECT_EQ (CRawNote::GetXmlRecordLength (element), 44 + 7 * 54);
    auto* note = Read (element, CRawNote::GetXmlRecordLength (element));
    EXPECT_EQ (note->GetNumMarks(), 7);
    EXPECT_EQ (note->m_length, 44 + 7 * 54);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 61);

    // Storage for two marks only: two are kept.
    auto* cut = Read (element, 44 + 2 * 54 + 20);
    EXPECT_EQ (cut->GetNumMarks(), 2);
    EXPECT_EQ (cut->m_length, 44 + 2 * 54);

    // Storage shorter than a note: the header is read and the note dropped.
    auto* tiny = Read (element, 30);
    EXPECT_TRUE (tiny->IsDeleted());
    EXPECT_EQ (tiny->m_length, 30);
}

// The per-head and per-note attribute rules of the file element.
TEST_F (CRawNoteTest, HeadAttributeRules)
{
    // "divisi" wins over "channel"; a note without heads is deleted.
    auto divisi = juce::parseXML (R"(<RawNote><Parts><Head channel="2" divisi="5" hOffset="-1"/></Parts></RawNote>)");
    auto* note = Read (*divisi, 44);
    EXPECT_EQ (note->GetPart (0)->m_channel, 5);
    EXPECT_EQ (note->GetPart (0)->GetHOffset(), -1);
    EXPECT_FALSE (note->IsDeleted());
    auto empty = juce::parseXML (R"(<RawNote><Parts/></RawNote>)");
    EXPECT_TRUE (Read (*empty, 44)->IsDeleted());
    auto none = juce::parseXML (R"(<RawNote/>)");
    EXPECT_TRUE (Read (*none, 44)->IsDeleted());

    // A head displaced right on a stem-down note writes "shiftRight"; a note
    // without dots writes no dot offset.
    auto* chord = NoteFixture::AddNote (m_buffer, { 0 });
    chord->GetPart (0)->m_links = 1 << THeadPart::H_OFFSET_SHIFT;
    chord->GetPart (0)->m_accFlags = 1;
    juce::XmlElement element ("RawNote");
    chord->WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("shiftRight"), "1");
    EXPECT_FALSE (element.getChildByName ("Parts")->getChildElement (0)->hasAttribute ("dotVOffset"));
}

// Selecting and deselecting heads; the note stays selected while one is.
TEST_F (CRawNoteTest, HeadSelection)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2, 4 });
    note->SelectPart (5);
    EXPECT_FALSE (note->IsSelected());
    note->SelectPart (0);
    note->SelectPart (2);
    EXPECT_TRUE (note->IsSelected());
    EXPECT_EQ (note->CountSelectedParts(), 2);
    EXPECT_TRUE (note->IsPartSelected (2));
    EXPECT_FALSE (note->IsPartSelected (1));
    note->DeSelectPart (0);
    EXPECT_TRUE (note->IsSelected());
    note->DeSelectPart (2);
    EXPECT_FALSE (note->IsSelected());

    note->SelectPart (WHOLE_ITEM_PART);
    EXPECT_EQ (note->CountSelectedParts(), 3);
    note->DeleteSelected();
    EXPECT_TRUE (note->IsDeleted());
}

// Performed clocks per head and as the heads' average; staff moves.
TEST_F (CRawNoteTest, HeadClocksAndStaves)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2 });
    note->SetClock (480);
    note->GetPart (0)->m_offsetTime = 10;
    note->GetPart (1)->m_offsetTime = 30;
    note->GetPart (1)->m_clocks = 240;
    EXPECT_EQ (note->GetPartClock (1), 510);
    EXPECT_EQ (note->GetPartClock (WHOLE_ITEM_PART), 500);
    EXPECT_EQ (note->GetPartEndClock (1), 750);
    EXPECT_EQ (note->GetPerformedLength (WHOLE_ITEM_PART), 360);
    EXPECT_FALSE (note->IsOnLowerStaff());
    note->SetStaff (1);
    EXPECT_EQ (note->GetStaff(), 1);
    EXPECT_EQ (note->GetPartStaff (1), 1);
    EXPECT_TRUE (note->IsOnLowerStaff());
}

// Records revived from bytes behave as their class: a raw note's natural
// size counts its heads and marks, a rest's its marks.
TEST_F (CRawNoteTest, RevivedRecordsBehaveAsThemselves)
{
    EXPECT_STREQ (GetItemOps (RAWNOTE_OBJ).className, "CRawNote");
    EXPECT_STREQ (GetItemOps (REST_OBJ).className, "CRest");

    const auto* chord = MakeMarkedChord();
    std::vector<std::uint8_t> copy (chord->GetBytes(), chord->GetBytes() + chord->m_length);
    auto* revived = ReviveItem (RAWNOTE_OBJ, reinterpret_cast<CScoreItem*> (copy.data()));
    EXPECT_EQ (revived->GetNumParts(), 3);
    EXPECT_EQ (revived->GetSize(), 28 + 48 + 40 + 54 + 40);
    EXPECT_EQ (revived->GetTypeName(), "RawNote");
}
