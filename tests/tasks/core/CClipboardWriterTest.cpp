// Copying the selection into the clipboard block, read back byte by byte.

#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    namespace L = ClipboardLayout;
    // A quarter lasts 480 clocks in these tests, so a note at clock 480 ends at clock 959.
    constexpr int CLIP_Q = QUARTER_NOTE_INDEX;

    // The items of the first copied track-bar of the block.
    std::vector<const CBarItem*> FirstTrkBarItems()
    {
        std::vector<const CBarItem*> items;
        // The block holds the header, then the bar block, then the track-bar block, so the first
        // track-bar starts after the first two. Its items follow a fixed front of TRKBAR_ITEMS
        // bytes.
        int at = L::HEADER_SIZE + gClipboard.ReadInt (L::BAR_BLOCK_SIZE);
        const int size = gClipboard.ReadInt (at + L::TRKBAR_ITEM_BYTES);
        const int end = at + L::TRKBAR_ITEMS + size;
        for (at += L::TRKBAR_ITEMS; at < end;)
        {
            const auto* item = reinterpret_cast<const CBarItem*> (gClipboard.m_pData + at);
            // The walk stops at the end item, which is not returned. The length test also stops it
            // at a damaged record: a length of 0 would otherwise keep the loop on the same item
            // forever.
            if (item->m_type == EOB_OBJ || item->m_length < 20)
                break;
            // These pointers lead into the clipboard's own block, so use them before the next copy
            // replaces it.
            items.push_back (item);
            at += item->m_length;
        }
        return items;
    }

    // The clipboard is a global that outlives the score of a test, so the globals are reset both
    // before and after each one.
    class ClipboardWriterTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// One head of a three-note chord: a 28 + 16-byte note with one head, and a
// header whose first values, spans and block sizes follow the copy.
TEST_F (ClipboardWriterTest, OneHeadOfAChord)
{
    CScore score;
    // The entries marked true join the note before them, which makes one chord of 60, 64 and 67 as
    // heads 0, 1 and 2. The note in bar 1 stays unselected and must not appear in the block.
    TaskFixture::Build (score, 1, 2, { { 0, 0, 480, CLIP_Q, 60 }, { 0, 0, 480, CLIP_Q, 64, true }, { 0, 0, 480, CLIP_Q, 67, true },
                                       { 0, 1, 0, CLIP_Q, 72 } });
    CBarItem* chord = TaskFixture::HeadAt (score, 0, 0, 480);
    ASSERT_NE (chord, nullptr);
    ASSERT_EQ (reinterpret_cast<CRawNote*> (chord)->m_numParts, 3);
    // Selects head 1 alone, the middle one of pitch 64.
    CSelect::Of (score).AddItem (chord, 1, score.GetTrkBar (0, 0), false);

    ASSERT_TRUE (CopySelectionToClipboard());

    ASSERT_FALSE (gClipboard.IsEmpty());
    EXPECT_EQ (gClipboard.m_tag, TClipboard::TAG);
    // Compares the tag as bytes in memory, so the order of its letters is checked as well as its
    // value.
    EXPECT_EQ (std::memcmp (&gClipboard.m_tag, "STCB", 4), 0);
    // This field gives the size of the header alone; the size of the whole block is checked
    // further down.
    EXPECT_EQ (gClipboard.ReadInt (L::SIZE), 26192);
    EXPECT_EQ (gClipboard.m_pData[L::HAS_ITEMS], 1);
    EXPECT_EQ (gClipboard.m_pData[L::HAS_NOTES], 1);
    for (int i = 6; i < 12; ++i)
        EXPECT_EQ (gClipboard.m_pData[i], 0) << "reserved byte " << i;
    EXPECT_EQ (gClipboard.ReadInt (L::MARK), 272);

    struct TField { int offset; int expected; const char* name; };
    // The last clock is the final clock of the note and not the start of the next: 480 + 480 - 1 =
    // 959. Both spans run from the first clock to that one, 959 - 480 = 479.
    const TField fields[] = {
        { L::FIRST_TRACK, 0, "first track" },   { L::FIRST_STAFF, 0, "first staff" },
        { L::FIRST_BAR, 0, "first bar" },       { L::FIRST_CLOCK, 480, "first clock" },
        { L::FIRST_VOICE, 0, "first voice" },   { L::LAST_TRACK, 0, "last track" },
        { L::LAST_STAFF, 0, "last staff" },     { L::LAST_BAR, 0, "last bar" },
        { L::LAST_CLOCK, 959, "last clock" },   { L::LAST_VOICE, 0, "last voice" },
        { L::FIRST_NOTE_POS, 480, "first note position" }, { L::NOTES_SPAN, 479, "notes span" },
        { L::TOTAL_SPAN, 479, "total span" },
    };
    for (const TField& f : fields)
        EXPECT_EQ (gClipboard.ReadInt (f.offset), f.expected) << f.name;

    // The block sizes: one bar record with its bar-item buffer, one
    // track-bar with the partial chord and the end item, no page items.
    CBar* bar = score.GetBar (0);
    // A bar may have no item buffer, which then counts as 0 bytes. The 244 bytes of the bar record
    // come on top of it.
    const int barItemBytes = bar->GetItems() != nullptr ? static_cast<int> (bar->GetItems()->GetSize()) : 0;
    EXPECT_EQ (gClipboard.ReadInt (L::BAR_BLOCK_SIZE), 244 + barItemBytes);
    // The front of the track-bar takes 88 bytes, the note with one head 28 + 16 = 44 and the end
    // item 20, which makes 152. The end item is counted in the size although the item walk leaves
    // it out.
    EXPECT_EQ (gClipboard.ReadInt (L::TRKBAR_BLOCK_SIZE), 88 + 44 + 20);
    EXPECT_EQ (gClipboard.ReadInt (L::PAGE_BLOCK_SIZE), 0);
    EXPECT_EQ (gClipboard.m_size, 26192 + 244 + barItemBytes + 152);
    EXPECT_EQ (gClipboard.ReadInt (L::HEADER_SIZE + L::BAR_ITEM_BYTES), barItemBytes);
    // Stops at 180 bytes because an address follows there, which says nothing about the bar's
    // contents.
    EXPECT_EQ (std::memcmp (gClipboard.m_pData + L::HEADER_SIZE, bar, 180), 0) << "bar record before its pointer";

    const auto items = FirstTrkBarItems();
    ASSERT_EQ (items.size(), 1u);
    const auto& copy = *reinterpret_cast<const CRawNote*> (items[0]);
    EXPECT_EQ (copy.m_type, NOTE_OBJ);
    EXPECT_EQ (copy.m_length, 44);
    EXPECT_EQ (copy.m_numParts, 1);
    EXPECT_EQ (copy.m_firstPart.m_pitch, 64);
    EXPECT_TRUE (copy.m_firstPart.IsSelected());
    // Covers bytes 10 to 26. The head count differs, 1 in the copy against 3 in the score, so it
    // has to stay outside the compared range.
    EXPECT_EQ (std::memcmp (reinterpret_cast<const std::uint8_t*> (&copy) + 10, reinterpret_cast<const std::uint8_t*> (chord) + 10, 17), 0)
        << "the note's front after its length is copied as it is";

    // The chord in the score keeps its three heads.
    EXPECT_EQ (reinterpret_cast<CRawNote*> (chord)->m_numParts, 3);

    // The track record: one staff, untransposed, treble clef, C major.
    const int record = L::TRACK_RECORDS;
    EXPECT_EQ (gClipboard.m_pData[record + L::TR_SEVERAL_VOICES], 0);
    EXPECT_EQ (gClipboard.ReadInt (record + L::TR_STAVES), 1);
    EXPECT_EQ (gClipboard.ReadInt (record + L::TR_TRANSPOSITION), 0);
    // The second int lies 12 bytes on, three ints later. Clef and key are compared within the
    // record and not with fixed numbers, since nothing in this score changes either of them.
    EXPECT_EQ (gClipboard.ReadInt (record + L::TR_CLEFS + 12), gClipboard.ReadInt (record + L::TR_CLEFS));
    EXPECT_EQ (gClipboard.ReadInt (record + L::TR_KEYS + 12), gClipboard.ReadInt (record + L::TR_KEYS));
}

// Clefs come with the range whether selected or not; one past the range's
// last slot stays out.
TEST_F (ClipboardWriterTest, ClefsInsideTheRangeOnly)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, CLIP_Q, 72 }, { 0, 1, 0, CLIP_Q, 72 }, { 0, 1, 480, CLIP_Q, 74 } });
    // The range ends at the slot of the last selected note, the first of bar 1. The second clef is
    // placed 10 slots beyond it, so it shares a bar with the selection but lies outside the range.
    const int lastSlot = TaskFixture::HeadAt (score, 0, 1, 0)->m_slot;
    auto inside = RawItems::Clef (960, 700, 6);
    auto outside = RawItems::Clef (960, lastSlot + 10, 6);
    score.GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (inside));
    score.GetTrkBar (0, 1)->GetItems()->InsertItemByClock (RawItems::Item (outside));
    // Only the two notes are selected. Neither clef is, so one found in the block can have come
    // only from the range.
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 1, 0);

    ASSERT_TRUE (CopySelectionToClipboard());

    int clefs = 0;
    int at = L::HEADER_SIZE + gClipboard.ReadInt (L::BAR_BLOCK_SIZE);
    const int end = at + gClipboard.ReadInt (L::TRKBAR_BLOCK_SIZE);
    std::vector<int> clefBars;
    // With a single track the track-bars follow each other bar by bar, so the loop counter is the
    // bar number.
    for (int bar = 0; at < end; ++bar)
    {
        const int size = gClipboard.ReadInt (at + L::TRKBAR_ITEM_BYTES);
        // Unlike FirstTrkBarItems this walk goes on over the end item, so the item lengths must
        // add up to the stored size for the next track-bar to be found.
        for (int i = at + L::TRKBAR_ITEMS; i < at + L::TRKBAR_ITEMS + size;)
        {
            const auto* item = reinterpret_cast<const CBarItem*> (gClipboard.m_pData + i);
            // Also keeps the loop moving, as a length of 0 would never reach the end.
            ASSERT_GE (item->m_length, 20);
            if (item->m_type == CLEF_OBJ)
            {
                ++clefs;
                clefBars.push_back (bar);
            }
            i += item->m_length;
        }
        at += L::TRKBAR_ITEMS + size;
    }
    EXPECT_EQ (clefs, 1);
    EXPECT_EQ (clefBars, std::vector<int> { 0 });
    EXPECT_EQ (gClipboard.ReadInt (L::LAST_BAR), 1);
    // The note at clock 0 of bar 1 ends at 0 + 480 - 1 = 479, and the unselected note at 480 does
    // not extend the range.
    EXPECT_EQ (gClipboard.ReadInt (L::LAST_CLOCK), 479);
    // Bar 0 (1920 clocks) then the note at 0 of bar 1, from the first note at 0.
    EXPECT_EQ (gClipboard.ReadInt (L::NOTES_SPAN), 1920 + 479);
}

// A selection of something other than notes, rests or data items has no
// first note position; two voices in one track set its several-voices byte.
TEST_F (ClipboardWriterTest, FirstNotePositionAndVoices)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CLIP_Q, 72 } });
    auto clef = RawItems::Clef (480, 600, 6);
    CTrkBar* trkBar = score.GetTrkBar (0, 0);
    CBarItem* inserted = trkBar->GetItems()->InsertItemByClock (RawItems::Item (clef));
    ASSERT_NE (inserted, nullptr);
    // The clef is the only selected item; the note at clock 0 is left out so that there is no note
    // to take a position from.
    CSelect::Of (score).AddItem (inserted, CSelect::ALL_PARTS, trkBar, false);

    ASSERT_TRUE (CopySelectionToClipboard());
    // 0x7fff is the value of a first position that was never set. The two flags are separate:
    // there are items to paste, but no notes among them.
    EXPECT_EQ (gClipboard.ReadInt (L::FIRST_NOTE_POS), 0x7fff);
    EXPECT_EQ (gClipboard.m_pData[L::HAS_NOTES], 0);
    EXPECT_EQ (gClipboard.m_pData[L::HAS_ITEMS], 1);

    CScore two;
    // The last value is the voice, so both notes stand at clock 0, one in voice 0 and one in voice
    // 1.
    TaskFixture::Build (two, 1, 1, { { 0, 0, 0, CLIP_Q, 72 }, { 0, 0, 0, CLIP_Q, 60, false, false, false, 1 } });
    TaskFixture::Select (two, 0, 0, 0, 0);
    TaskFixture::Select (two, 0, 0, 0, 1);
    // The call takes no score, and the voices checked below exist only in the score built last, so
    // this copy has to read that one.
    ASSERT_TRUE (CopySelectionToClipboard());
    EXPECT_EQ (gClipboard.m_pData[L::TRACK_RECORDS + L::TR_SEVERAL_VOICES], 1);
    EXPECT_EQ (gClipboard.ReadInt (L::FIRST_VOICE), 0);
    EXPECT_EQ (gClipboard.ReadInt (L::LAST_VOICE), 1);
}

// A copy that holds nothing still replaces the previous block, and says
// there is nothing to paste.
TEST_F (ClipboardWriterTest, EmptyCopyReplacesTheBlock)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CLIP_Q, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    ASSERT_TRUE (CopySelectionToClipboard());
    // The first copy must really hold something, or the zeros after the second would not prove
    // that the block was replaced.
    ASSERT_EQ (gClipboard.m_pData[L::HAS_ITEMS], 1);

    CSelect::Of (score).DeselectItems();
    // An empty selection is no failure: the call returns true and leaves a block of just the
    // header.
    ASSERT_TRUE (CopySelectionToClipboard());
    EXPECT_EQ (gClipboard.m_size, 26192);
    EXPECT_EQ (gClipboard.m_pData[L::HAS_ITEMS], 0);
    // With nothing copied the first values stay at the highest number and the last ones at the
    // lowest, so first is greater than last and the range is empty.
    EXPECT_EQ (gClipboard.ReadInt (L::FIRST_BAR), 0x7fff);
    EXPECT_EQ (gClipboard.ReadInt (L::FIRST_TRACK), 0x7fff);
    EXPECT_EQ (gClipboard.ReadInt (L::LAST_TRACK), -0x7fff);
    for (int offset : { L::BAR_BLOCK_SIZE, L::TRKBAR_BLOCK_SIZE, L::PAGE_BLOCK_SIZE })
        EXPECT_EQ (gClipboard.ReadInt (offset), 0);
}

// A long track name is cut on a whole character with its zero after it;
// the reads of the block never reach past its end.
TEST_F (ClipboardWriterTest, TrackNameCutOnACharacter)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CLIP_Q, 72 } });
    juce::String name;
    // 126 single bytes and two characters of two bytes each make 130. Keeping the first of the two
    // would take 128 bytes before the closing zero, so it has to go as a whole and 126 bytes
    // remain; half of it would be invalid UTF-8.
    name << juce::String::repeatedString ("a", 126) << juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9");
    CTrackNames::SetName (*score.GetTrack (0), name);
    // The name is read back because the expected length is also limited by what the track itself
    // keeps.
    const juce::String stored = CTrackNames::GetName (*score.GetTrack (0), true);
    TaskFixture::Select (score, 0, 0, 0);

    ASSERT_TRUE (CopySelectionToClipboard());
    const char* field = reinterpret_cast<const char*> (gClipboard.m_pData + L::TRACK_RECORDS + L::TR_NAME);
    // The search is limited to the field. Without a closing zero it returns the field size, and
    // the assertion below fails instead of the test reading on into the next field.
    const int length = static_cast<int> (strnlen (field, L::TR_NAME_SIZE));
    ASSERT_LT (length, L::TR_NAME_SIZE);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (field, length));
    EXPECT_TRUE (stored.startsWith (juce::String::fromUTF8 (field, length)));
    EXPECT_EQ (length, std::min (126, static_cast<int> (stored.getNumBytesAsUTF8())));

    // An int takes 4 bytes, so this read would run 2 bytes past the end and the next one would
    // begin before the block. Both must give 0, even though the first starts inside.
    EXPECT_EQ (gClipboard.ReadInt (gClipboard.m_size - 2), 0);
    EXPECT_EQ (gClipboard.ReadInt (-4), 0);
}

// A selected tempo mark is copied with its transient bit and selected; a
// selection holding only a page text has items and a page-item block with
// the text and an end item.
TEST_F (ClipboardWriterTest, TempoMarksAndPageItems)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, CLIP_Q, 72 } });
    CTrkBar* trkBar = score.GetTrkBar (0, 0);
    auto tempo = RawItems::Record (TEMPO_OBJ, 122, 480, 300);
    CBarItem* inserted = trkBar->GetItems()->InsertItemByClock (RawItems::Item (tempo));
    ASSERT_NE (inserted, nullptr);
    CSelect::Of (score).AddItem (inserted, CSelect::ALL_PARTS, trkBar, false);
    // Clears the bit on the score's own mark, so the one found in the copy can have been set only
    // while copying.
    inserted->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_MARKED);

    ASSERT_TRUE (CopySelectionToClipboard());
    const auto items = FirstTrkBarItems();
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0]->m_type, TEMPO_OBJ);
    EXPECT_EQ (items[0]->m_length, 122);
    // Masks both bits and asks for both, leaving any other flag of the mark free.
    EXPECT_EQ (items[0]->m_flags & (BAR_ITEM_MARKED | BAR_ITEM_SELECTED), BAR_ITEM_MARKED | BAR_ITEM_SELECTED);
    EXPECT_EQ (inserted->m_flags & BAR_ITEM_MARKED, 0) << "the score's tempo mark is left alone";
    EXPECT_EQ (gClipboard.m_pData[L::HAS_NOTES], 0);

    // Without this the tempo mark would be copied again and the page text would not be the only
    // selected item.
    CSelect::Of (score).DeselectItems();
    auto text = RawItems::Record (PAGETEXT_OBJ, 80, 0, 0);
    // The page text is selected through its flag, before it is added, as it belongs to no
    // track-bar that could be passed to AddItem.
    RawItems::Item (text).m_flags |= BAR_ITEM_SELECTED;
    score.AddPageItem (RawItems::Item (text));
    ASSERT_EQ (score.GetNumPageItems(), 1);
    ASSERT_TRUE (score.GetPageItem (0)->IsSelected());

    ASSERT_TRUE (CopySelectionToClipboard());
    EXPECT_EQ (gClipboard.m_pData[L::HAS_ITEMS], 1);
    EXPECT_EQ (gClipboard.ReadInt (L::PAGE_BLOCK_SIZE), 80 + 20);
    // The page items close the block, so the text starts 80 + 20 = 100 bytes before its end. The
    // next check reaches the same place from the front, adding up the header and the two blocks
    // before it.
    const int at = gClipboard.m_size - 100;
    EXPECT_EQ (at, L::HEADER_SIZE + gClipboard.ReadInt (L::BAR_BLOCK_SIZE) + gClipboard.ReadInt (L::TRKBAR_BLOCK_SIZE));
    EXPECT_EQ (reinterpret_cast<const CBarItem*> (gClipboard.m_pData + at)->m_type, PAGETEXT_OBJ);
    EXPECT_EQ (reinterpret_cast<const CBarItem*> (gClipboard.m_pData + at + 80)->m_type, EOB_OBJ);
    EXPECT_EQ (reinterpret_cast<const CBarItem*> (gClipboard.m_pData + at + 80)->m_length, 20);
}
