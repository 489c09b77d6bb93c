// The raw view of performed notes: bars over the performed time carried
// into the following measures, velocity bars, the performed bar span,
// dragging in the view, the drop that moves a note in time (into another
// measure when its start lies there), and the conversions of older records.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "model/items/FileVersion.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/NoteFixture.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"
#include "notation/DragState.h"
#include "model/items/TDragInfo.h"

#include <gtest/gtest.h>

namespace
{
    // Three 4/4 measures of 1024 view units each on one treble staff.
    class CRawNoteViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::InitBuffer (m_buffer);
            NoteFixture::SetUpStaff (m_staff);
            gChainView.bars = { TChainBar { 100, 1024, 1920 }, TChainBar { 1200, 1024, 1920 },
                                TChainBar { 2300, 1024, 1920 } };
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The rounded bars drawn, in order.
        std::vector<CRecordingArtist::TCall> Bars() const { return m_artist.Named ("FillRoundedRectF"); }

        CItemArray m_buffer;
        CStaff m_staff;
        CRecordingArtist m_artist;
    };
}

// A head's bar runs from its performed start to its performed end; an end
// beyond the measure is carried into the next one, a head of no length is
// drawn 2 wide, and hidden heads are left out unless selected.
TEST_F (CRawNoteViewTest, BarsOverThePerformedTime)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 4, -3 });
    note->SetClock (480);
    note->GetPart (1)->m_clocks = 1920 + 480;      // ends half way into the next measure
    note->GetPart (2)->m_clocks = 0;
    note->Draw();
    auto bars = Bars();
    ASSERT_EQ (bars.size(), 3u);
    EXPECT_EQ (bars[0].m_args[0], 100 + 256);
    EXPECT_EQ (bars[0].m_args[2], 256);
    EXPECT_EQ (bars[1].m_args[0] + bars[1].m_args[2], 1200 + 512);
    EXPECT_EQ (bars[2].m_args[2], 2);
    const int height = static_cast<int> (m_staff.Scale (3.0f, 0));
    EXPECT_EQ (bars[0].m_args[3], height);
    EXPECT_EQ (bars[0].m_args[1], m_staff.PosToY (0, 0, 0) - height / 2);

    m_artist.Clear();
    note->GetPart (0)->m_flags |= THeadPart::HIDDEN;
    note->Draw();
    EXPECT_EQ (Bars().size(), 2u);
    note->SelectPart (0);
    m_artist.Clear();
    note->Draw();
    EXPECT_EQ (Bars().size(), 3u);

    // A measure of no length ends the walk instead of looping.
    gChainView.bars[0].length = 0;
    m_artist.Clear();
    note->Draw();
    EXPECT_EQ (Bars().size(), 3u);
}

// Other voices are plain grey bars; "RawHeads" draws note heads; the
// edit-MIDI-data mode adds a velocity bar per head over the staff, the
// selected heads' last.
TEST_F (CRawNoteViewTest, VoicesHeadsAndVelocityBars)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2 });
    note->GetPart (1)->m_onVelocity = 64;
    note->SetVoice (1);
    gChainView.currentVoice = 0;
    note->Draw();
    EXPECT_TRUE (Bars().empty());
    EXPECT_EQ (m_artist.Named ("FillRectF").size(), 2u);

    gChainView.currentVoice = -1;
    gChainView.rawHeads = true;
    m_artist.Clear();
    note->Draw();
    EXPECT_EQ (m_artist.Named ("DrawGlyph").size(), 2u);

    gChainView.rawHeads = false;
    gEditMidiData = true;
    note->SelectPart (0);
    m_artist.Clear();
    note->Draw();
    const auto velocity = m_artist.Named ("FillRectF");
    ASSERT_EQ (velocity.size(), 2u);
    const int h = m_staff.GetHeight (0);
    EXPECT_EQ (velocity[0].m_args[3], h * 64 / 128);     // head 1, not selected, first
    EXPECT_EQ (velocity[1].m_args[3], h * 100 / 128);
    EXPECT_EQ (velocity[1].m_args[1] + velocity[1].m_args[3], m_staff.GetTopLineY (0) - h / 2);
    EXPECT_EQ (velocity[0].m_args[2], std::max (2, h / 6));
}

// A head whose performed end lies two measures later spans 2 in the
// edit-MIDI-data mode and 0 otherwise; a system end stops the count.
TEST_F (CRawNoteViewTest, PerformedBarSpan)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0 });
    note->SetClock (960);
    note->GetPart (0)->m_clocks = 1920 * 2;
    EXPECT_EQ (note->GetBarSpan(), 0);
    gEditMidiData = true;
    EXPECT_EQ (note->GetBarSpan(), 2);
    gChainView.bars[1].lastOfSystem = true;
    EXPECT_EQ (note->GetBarSpan(), 1);
    note->GetPart (0)->m_flags |= THeadPart::HIDDEN;
    EXPECT_EQ (note->GetBarSpan(), 0);
}

// The hit head's bar is the hit; dragging steps the head a staff position
// per half space with its pitch; a tablature note with Ctrl changes its
// fret within 0-26; the drop moves the note to its performed start.
TEST_F (CRawNoteViewTest, HitAndDrag)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 4 });
    juce::Rectangle<int> bar;
    note->GetPartBounds (bar, 1);
    EXPECT_TRUE (note->PointInside (bar.getCentre()));
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (gHitArea, HIT_AREA_HEAD);

    TDragInfo press;
    press.startPt[0] = bar.getCentre().x;
    press.startPt[1] = bar.getCentre().y;
    note->BeginDrag (press);
    TDragInfo step;
    step.startPt[1] = bar.getCentreY();
    step.pixelDelta[1] = -static_cast<int> (m_staff.GetSpaceSize (0));
    note->MoveTo (step);
    EXPECT_EQ (note->GetPart (1)->m_sPos, 5);
    EXPECT_EQ (note->GetPart (1)->m_pitch, ScalePosToPitch (5, 0, 0));
    note->MoveTo (step);   // the pointer has not moved since
    EXPECT_EQ (note->GetPart (1)->m_sPos, 5);

    note->SetNoteFlag (CRawNote::TABLATURE, true);
    gCtrlDown = true;
    note->GetPart (1)->m_flags = static_cast<std::uint8_t> ((32 + 26) << THeadPart::HEAD_TYPE_SHIFT);
    note->MoveTo (step);
    EXPECT_EQ (note->GetPart (1)->GetHeadType(), 32 + 26);
    step.pixelDelta[1] = 5;
    note->MoveTo (step);
    EXPECT_EQ (note->GetPart (1)->GetHeadType(), 32 + 25);

    note->SetClock (480);
    note->GetPart (0)->m_offsetTime = 120;
    note->GetPart (1)->m_offsetTime = 200;
    note->DropAt();
    EXPECT_EQ (note->GetClock(), 600);
    EXPECT_EQ (note->GetPart (0)->m_offsetTime, 0);
    EXPECT_EQ (note->GetPart (1)->m_offsetTime, 80);
    EXPECT_EQ (note->GetSlot(), 600 * 1024 / 1920);
}

// Older files: grace notes of 4.1 become eighths, old symbols and music-font
// free symbols get their codes, trill fields move from the note into the
// mark, end slots past the bar move into the next bars, and the playback
// record's old bytes are set.
TEST_F (CRawNoteViewTest, ConvertOldVersion)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0 }, NOTE_OBJ);
    note->SetRhythmFlag (CRawHead::GRACE, true);
    note->SetValueIndex (5);
    note->SetNoteFlag (CRawNote::SHIFT_RIGHT, true);
    note->m_links = static_cast<std::uint8_t> ((2 << 5) | CRawNote::SLUR_IN);

    TNoteMark trill = NoteFixture::Mark (0);
    trill.m_flags = static_cast<std::uint8_t> ((3 << 6) | (2 << 4) | TNoteMark::HAS_SECTION);
    trill.m_trill.endSlot = 2100;
    TNoteMark symbol = NoteFixture::Mark (250);
    symbol.SetFont (gMusicFont);
    symbol.m_symbol.symbol = 223;
    TNoteMark old = NoteFixture::Mark (100);
    old.m_code = TNoteMark::CODE_OLD_SYMBOL;
    old.m_symbol.symbol = 0xED24;
    CRawHead* item = note;
    for (const auto& mark : { trill, symbol, old })
        item = item->ToggleMark (m_buffer, mark);
    note = static_cast<CRawNote*> (item);
    note->GetMark (1)->m_playback.m_keySwitchVel[0] = 9;

    note->ConvertOldVersion (0x0300, 0);
    EXPECT_EQ (note->GetValueIndex(), EIGHTH_NOTE_INDEX);
    const auto* t = note->GetMark (0);
    EXPECT_EQ (t->m_trill.auxFirst, 1);
    EXPECT_FALSE (note->HasNoteFlag (CRawNote::SHIFT_RIGHT));
    EXPECT_EQ (t->m_trill.interval, 3);
    EXPECT_EQ (t->m_trill.accidental, 2);
    EXPECT_EQ (t->m_trill.style, 2 << 4);
    EXPECT_EQ (t->m_trill.clocks, 120);
    EXPECT_EQ (t->m_flags, TNoteMark::HAS_SECTION);
    EXPECT_EQ (note->m_links, CRawNote::SLUR_IN);
    EXPECT_EQ (t->m_trill.endSlot, 2100 - 2048);
    EXPECT_EQ (t->m_trill.endBar, 2);
    EXPECT_EQ (t->m_playback.m_offsetClock[0], -10);
    EXPECT_EQ (note->GetMark (1)->m_code, 111);
    EXPECT_EQ (note->GetMark (1)->m_playback.m_keySwitchVel[0], 0);
    EXPECT_EQ (note->GetMark (2)->m_code, 105);

    // Files of 5.0 and later are left alone.
    note->SetValueIndex (5);
    note->ConvertOldVersion (0x0500, 0);
    EXPECT_EQ (note->GetValueIndex(), 5);
}

// Old Mac records: bit orders of the note's and heads' flag bytes, the
// big-endian performed times, the old head-type list (types past it become
// normal heads) and a silent note-off becoming 64.
TEST_F (CRawNoteViewTest, SwapMacFields)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2 });
    note->m_stem = 0x80;                  // old bit 7: stem up
    note->m_noteFlags = 0x04 | 0x02;      // old bit 2 -> extra stem 1, old bit 1 -> recorded (bit 6)
    note->m_links = 0x80 | 0x01;          // old bit 7 -> slur in, old bit 0 -> bit 4
    auto* head = note->GetPart (0);
    head->m_flags = 0x80 | 3;             // old bit 7 -> hidden, old type 3 -> 8
    head->m_slide = 0x01;                 // old bit 0 -> staff 1
    head->m_accFlags = 0x40 | 0x02;       // dot offset 1, flat
    head->m_offVelocity = 0;
    auto* bytes = reinterpret_cast<std::uint8_t*> (head);
    bytes[12] = 0x01; bytes[13] = 0xE0;   // 480 big-endian
    bytes[14] = 0xFF; bytes[15] = 0xF6;   // -10 big-endian
    note->GetPart (1)->m_flags = 40;      // type 40 has no old meaning

    note->SwapMacFields (0x0400, note->m_length);
    EXPECT_TRUE (note->StemIsUp());
    EXPECT_EQ (note->m_noteFlags & CRawNote::STEM_EXTRA, 1 << 3);
    EXPECT_TRUE (note->HasNoteFlag (CRawNote::RECORDED));
    EXPECT_FALSE (note->HasNoteFlag (CRawNote::TABLATURE));
    EXPECT_EQ (note->m_links, CRawNote::SLUR_IN | 0x10);
    EXPECT_TRUE (head->IsHidden());
    EXPECT_EQ (head->GetHeadType(), 8);
    EXPECT_EQ (head->GetStaff(), 1);
    EXPECT_EQ (head->GetDotVOffset(), 1);
    EXPECT_EQ (head->GetAccidental(), 2);
    EXPECT_EQ (head->m_clocks, 480);
    EXPECT_EQ (head->m_offsetTime, -10);
    EXPECT_EQ (head->m_offVelocity, 64);
    EXPECT_EQ (note->GetPart (1)->GetHeadType(), 0);
}

// The chord's outer positions feed the marks: an arpeggio waves from the
// lowest to the highest head left of the chord, with its arrow at the top.
TEST_F (CRawNoteViewTest, ChordPositionsAndArpeggio)
{
    const auto* rest = NoteFixture::AddRest (m_buffer, 6);
    EXPECT_EQ (rest->GetTopScalePos(), 0);
    EXPECT_EQ (rest->GetMarkStaffPos (false), -2);
    // Adding the note may move the buffer: the rest is not used afterwards.
    auto* note = NoteFixture::AddNote (m_buffer, { -3, 5, 1 });
    EXPECT_EQ (note->GetTopScalePos(), 5);
    EXPECT_EQ (note->GetBottomScalePos(), -3);
    EXPECT_EQ (note->GetMarkStaffPos (true), -1);
    EXPECT_EQ (note->GetMarkBasePos (false), -200);

    TNoteMark arpeggio = NoteFixture::Mark (31);
    arpeggio.m_flags |= TNoteMark::ARROW_UP;
    note = static_cast<CRawNote*> (note->ToggleMark (m_buffer, arpeggio));
    note->DrawMarks (500);
    const auto waves = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (waves.size(), 1u);
    EXPECT_EQ (waves[0].m_args[1], m_staff.PosToY (-3, 0, 0));
    EXPECT_EQ (waves[0].m_args[3], m_staff.PosToY (5, 0, 0));
    const auto glyphs = m_artist.Named ("DrawGlyph");
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs.back().m_args[2], 0xEB78);
    const auto box = note->GetMarkBounds (*note->GetMark (0), 500);
    EXPECT_EQ (box.getY(), m_staff.PosToY (5, 0, 0));
    EXPECT_EQ (box.getBottom(), m_staff.PosToY (-3, 0, 0));
}

// In the edit-MIDI-data mode a click on a head's velocity bar hits that head
// as a timing bar; outside that mode the bar is not there.
TEST_F (CRawNoteViewTest, VelocityBarHit)
{
    auto* note = NoteFixture::AddNote (m_buffer, { 0, 2 });
    note->GetPart (1)->m_offsetTime = 480;
    const auto frame = note->GetHeadPoint (1);
    const int h = m_staff.GetHeight (0);
    EXPECT_EQ (frame.getY(), m_staff.GetTopLineY (0) - h * 3 / 2);
    EXPECT_EQ (frame.getHeight(), h);
    EXPECT_FALSE (note->PointInside (frame.getCentre()));
    gEditMidiData = true;
    EXPECT_TRUE (note->PointInside (frame.getCentre()));
    EXPECT_EQ (gHitPart, 1);
    EXPECT_EQ (gHitArea, HIT_AREA_TIMING);
}

// A trill draws its glyph, its auxiliary accidental and, with a section, a
// wave to the end slot of its end bar, or to the system's end when that bar
// lies on a later system; the trill line draws the wave only.
TEST_F (CRawNoteViewTest, TrillSections)
{
    TNoteMark trill = NoteFixture::Mark (0);
    trill.m_flags |= TNoteMark::HAS_SECTION;
    trill.m_trill.accidental = 2;
    trill.m_trill.endBar = 1;
    trill.m_trill.endSlot = 512;
    auto* note = static_cast<CRawNote*> (NoteFixture::AddNote (m_buffer, { 0 })->ToggleMark (m_buffer, trill));
    // The glyphs the mark drew itself, not those along the wave.
    const auto ownGlyphs = [this] {
        std::vector<double> codes;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == "DrawGlyph")
                codes.push_back (call.m_args[2]);
        return codes;
    };
    note->DrawMarks (150);
    EXPECT_EQ (ownGlyphs(), (std::vector<double> { 0xE566, 0xE260 }));
    auto waves = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (waves.size(), 1u);
    EXPECT_EQ (waves[0].m_args[2], 1200 + 512);
    EXPECT_EQ (waves[0].m_args[4], 0xEAA9);
    // Its rectangle reaches to the section's end.
    EXPECT_EQ (note->GetMarkBounds (*note->GetMark (0), 150).getRight(), 1200 + 512);

    gChainView.bars[0].lastOfSystem = true;
    m_artist.Clear();
    note->DrawMarks (150);
    waves = m_artist.Named ("DrawGlyphLine");
    ASSERT_EQ (waves.size(), 1u);
    EXPECT_EQ (waves[0].m_args[2], m_staff.GetRightX() - static_cast<int> (m_artist.m_defaultCharWidth));

    note->GetMark (0)->m_code = 2;
    note->GetMark (0)->m_trill.accidental = 0;
    m_artist.Clear();
    note->DrawMarks (150);
    EXPECT_TRUE (ownGlyphs().empty());
    EXPECT_EQ (m_artist.Named ("DrawGlyphLine").size(), 1u);
}

// Old PC voice slots become the channels of the device table's entries;
// a slot past the table is left alone.
TEST_F (CRawNoteViewTest, ConvertVoiceSlot)
{
    auto* note = static_cast<CRawNote*> (NoteFixture::AddNote (m_buffer, { 0, 2, 4 })->ToggleMark (m_buffer, NoteFixture::Mark (16)));
    note->GetPart (0)->m_channel = 1;   // entry 0
    note->GetPart (1)->m_channel = 3;   // entry 2
    note->GetPart (2)->m_channel = 40;  // entry 39: past the table
    note->GetMark (0)->m_playback.m_channel = 2;
    std::vector<std::uint8_t> table (293 + 32 * 3, 0);
    table[293] = 5;
    table[293 + 32] = 6;
    table[293 + 64] = 7;
    note->ConvertVoiceSlot (table);
    EXPECT_EQ (note->GetPart (0)->m_channel, 6);
    EXPECT_EQ (note->GetPart (1)->m_channel, 8);
    EXPECT_EQ (note->GetPart (2)->m_channel, 40);
    EXPECT_EQ (note->GetMark (0)->m_playback.m_channel, 7);
}

namespace
{
    // One track of four 4/4 measures; the dropped note stands in measure 1.
    class CRawNoteDropTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::Build (m_score, 1, 4, 2, 2);
            m_score.RelinkAll (false);
            gChainScore = &m_score;
        }
        void TearDown() override
        {
            CRawMemory::Reset();
            ResetProgramGlobals();
        }

        // A raw note in measure 1 at a clock with two heads starting at the
        // offsets given, its track-bar current.
        CRawNote& PutNote (int clock, int offset0, int offset1)
        {
            RawItems::TBytes bytes = RawItems::Note (clock, 0, QUARTER_NOTE_INDEX, 0, 0,
                                                     { { 0, offset0, 240 }, { 0, offset1, 240 } });
            RawItems::Item (bytes).m_type = RAWNOTE_OBJ;
            CTrkBar* trkBar = m_score.GetTrkBar (0, 1);
            RawItems::Fill (*trkBar->GetItems(), { bytes });
            trkBar->LinkChain();
            return static_cast<CRawNote&> (*trkBar->GetItems()->GetFirstRecord());
        }

        // The live raw notes of a measure's track-bar.
        std::vector<CRawNote*> NotesIn (int bar)
        {
            std::vector<CRawNote*> notes;
            for (CBarItem* item : RawItems::Records (*m_score.GetTrkBar (0, bar)->GetItems()))
                if (item->GetType() == RAWNOTE_OBJ && ! item->IsMarkedDeleted())
                    notes.push_back (static_cast<CRawNote*> (item));
            return notes;
        }

        CScore m_score;
    };
}

// A performed start outside the note's measure carries the note through
// the neighbouring measures by their lengths into the measure it falls in,
// heads keeping their distance to the first one; the last measure keeps a
// start past its end, and nothing goes before the first measure.
TEST_F (CRawNoteDropTest, MovesIntoTheMeasureOfItsStart)
{
    struct TCase
    {
        int clock, offset0, offset1;
        int bar, newClock, newOffset1;
    };
    const TCase cases[] = {
        { 960, 120, 200, 1, 1080, 80 },            // inside: stays
        { 1800, 240, 300, 2, 120, 60 },            // into the next measure
        { 1800, 2160, 2160, 3, 120, 0 },           // two measures on
        { 100, -300, -250, 0, 1720, 50 },          // back into the first measure
        { 1800, 4000, 4000, 3, 1960, 0 },          // the last measure keeps it
    };
    for (const TCase& c : cases)
    {
        SetUp();
        CRawNote& note = PutNote (c.clock, c.offset0, c.offset1);
        CRawNote* placed = note.DropAt();
        ASSERT_NE (placed, nullptr) << c.clock << " " << c.offset0;
        const auto notes = NotesIn (c.bar);
        ASSERT_EQ (notes.size(), 1u) << c.offset0;
        EXPECT_EQ (notes[0], placed);
        EXPECT_EQ (placed->GetClock(), c.newClock) << c.offset0;
        EXPECT_EQ (placed->GetPart (0)->m_offsetTime, 0);
        EXPECT_EQ (placed->GetPart (1)->m_offsetTime, c.newOffset1);
        EXPECT_EQ (placed->GetSlot(), std::clamp (m_score.GetBar (c.bar)->ClockToPos (c.newClock, false), 0, 1023));
        if (c.bar != 1)
        {
            EXPECT_TRUE (NotesIn (1).empty()) << c.offset0;
        }
        TearDown();
    }

    // Before the first measure there is nothing: the note opens it.
    RawItems::TBytes bytes = RawItems::Note (100, 0, QUARTER_NOTE_INDEX, 0, 0, { { 0, -300, 240 } });
    RawItems::Item (bytes).m_type = RAWNOTE_OBJ;
    RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(), { bytes });
    m_score.GetTrkBar (0, 0)->LinkChain();
    auto& first = static_cast<CRawNote&> (*m_score.GetTrkBar (0, 0)->GetItems()->GetFirstRecord());
    EXPECT_EQ (first.DropAt(), &first);
    EXPECT_EQ (first.GetClock(), 0);
}

// A move into another measure whose copy or room is refused leaves the
// note where it was, with its clock and head times, not deleted.
TEST_F (CRawNoteDropTest, RefusedMoveLeavesTheNote)
{
    for (int allowed : { 0, 1 })
    {
        CRawNote& note = PutNote (1800, 240, 300);
        const RawItems::TBytes before (reinterpret_cast<const std::uint8_t*> (&note),
                                       reinterpret_cast<const std::uint8_t*> (&note) + note.GetRecordSize());
        CRawMemory::FailAfter (allowed);
        EXPECT_EQ (note.DropAt(), nullptr) << allowed;
        CRawMemory::Reset();
        const RawItems::TBytes after (reinterpret_cast<const std::uint8_t*> (&note),
                                      reinterpret_cast<const std::uint8_t*> (&note) + note.GetRecordSize());
        EXPECT_EQ (after, before) << allowed;
        EXPECT_TRUE (NotesIn (2).empty()) << allowed;
    }
}

// Through the item dispatch a raw note drops in time and the drop names
// the moved record.
TEST_F (CRawNoteDropTest, DispatchedDropMovesInTime)
{
    CRawNote& note = PutNote (1800, 240, 240);
    TDropState drop;
    drop.m_pending = true;
    note.Drop (drop);
    ASSERT_EQ (NotesIn (2).size(), 1u);
    EXPECT_EQ (drop.m_pItem, NotesIn (2)[0]);
}
