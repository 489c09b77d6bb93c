// Groups, barres and old chord symbols on a system of four measures drawn with the real fonts
// into pictures beside the test program for a person to look at:
// groups.png (parentheses round a note, a brace each way, a vertical
// bracket, a horizontal bracket over two notes) and barres.png (an
// ordinary barre, a partial barre at fret XIV with letter C, a barre
// without text, and a short barre lengthened to 80 slots) and
// old-chords.png (unconverted old chords, one selected) and
// converted-chords.png (old chords turned into guitar frames, which then
// show their names only).

#include "items/CBarre.h"
#include "items/CChord.h"
#include "items/CGroup.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

namespace
{
    // The picture of a score the caller fills, with the items of a type drawn.
    void PaintPicture (const char* name, TItemType type, const std::function<void (CScore&)>& fill)
    {
        ItemPicture::PaintItems (name, 4, fill, [type] (CBarItem& item) {
            if (item.m_type == type)
                item.Draw();
        });
    }

    // Puts a record into a measure of track 0.
    void Insert (CScore& score, int bar, RawItems::TBytes& bytes)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, bar);
        trkBar.LinkChain();
        ASSERT_NE (trkBar.InsertItem (RawItems::Item (bytes), false), nullptr);
    }

    // The slot of the note at a clock of a measure.
    int NoteSlot (CScore& score, int bar, int clock)
    {
        const CBarItem* note = NoteToolEntry::HeadAtClock (*score.GetTrkBar (0, bar), clock);
        return note != nullptr ? note->m_slot : 0;
    }

    // A group of a kind between two slots and staff positions.
    RawItems::TBytes Group (int kind, int slot, int endSlot, int sPos, int endSPos, bool above, int amount = 24)
    {
        RawItems::TBytes bytes (CBend::RECORD_LENGTH, 0);
        auto& g = reinterpret_cast<CGroup&> (bytes[0]);
        g.InitFromPlacement (0, 0, slot, 0);
        g.m_kind = static_cast<std::uint8_t> (kind);
        g.m_amount = static_cast<std::int8_t> (amount);
        g.m_endSlot = static_cast<std::int16_t> (endSlot);
        g.m_startSPos = static_cast<std::int16_t> (sPos);
        g.m_endSPos = static_cast<std::int16_t> (endSPos);
        g.SetEndStaffBits (0);
        g.SetAbove (above);
        return bytes;
    }
}

TEST (GroupBarreChordPictureTest, Groups)
{
    PaintPicture ("groups.png", GROUP_OBJ, [] (CScore& score) {
        for (int bar = 0; bar < 3; ++bar)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, WHOLE_NOTE_INDEX, 0 }));
        ASSERT_TRUE (NoteToolEntry::Enter (score, 0, 3, { 0, HALF_NOTE_INDEX, 2 }));
        ASSERT_TRUE (NoteToolEntry::Enter (score, 0, 3, { 960, HALF_NOTE_INDEX, -1 }));
        auto parens = Group (CGroup::PARENTHESES, NoteSlot (score, 0, 0), NoteSlot (score, 0, 0), -1, -1, false, 20);
        reinterpret_cast<CGroup&> (parens[0]).m_startHOffset = -160;
        reinterpret_cast<CGroup&> (parens[0]).m_endHOffset = 200;
        Insert (score, 0, parens);
        auto brace = Group (CGroup::BRACE, 40, 40, 4, 4, false, 30);
        Insert (score, 1, brace);
        auto turned = Group (CGroup::BRACE, 700, 700, 4, 4, true, 30);
        Insert (score, 1, turned);
        auto vertical = Group (CGroup::VERTICAL_BRACKET, 40, 40, 6, -6, false);
        Insert (score, 2, vertical);
        auto horizontal = Group (CGroup::HORIZONTAL_BRACKET, NoteSlot (score, 3, 0), NoteSlot (score, 3, 960), 9, 9, true);
        reinterpret_cast<CGroup&> (horizontal[0]).m_endHOffset = 200;
        Insert (score, 3, horizontal);
    });
}

TEST (GroupBarreChordPictureTest, Barres)
{
    PaintPicture ("barres.png", BARRE_OBJ, [] (CScore& score) {
        for (int bar = 0; bar < 4; ++bar)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, WHOLE_NOTE_INDEX, 0 }));
        const int slot = NoteSlot (score, 0, 0);
        struct TBarre
        {
            int kind, fret, amount, letter, endSlot;
        };
        const TBarre barres[] = { { 0, 1, 3, 1, 1000 }, { 0, 14, 4, 2, 1000 }, { 1, 5, 0, 0, 1000 }, { 0, 7, 2, 1, slot + 30 } };
        for (int bar = 0; bar < 4; ++bar)
        {
            const TBarre& b = barres[bar];
            RawItems::TBytes bytes (CBarre::BARRE_LENGTH, 0);
            auto& barre = reinterpret_cast<CBarre&> (bytes[0]);
            barre.InitFromPlacement (0, 0, slot, 0, 10, b.kind);
            barre.SetFret (b.fret);
            barre.m_amount = static_cast<std::int8_t> (b.amount);
            barre.SetLetterStyle (b.letter);
            barre.m_endSlot = static_cast<std::int16_t> (b.endSlot);
            Insert (score, bar, bytes);
        }
    });
}

TEST (GroupBarreChordPictureTest, OldChords)
{
    PaintPicture ("old-chords.png", CHORD_OBJ, [] (CScore& score) {
        for (int bar = 0; bar < 4; ++bar)
        {
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, HALF_NOTE_INDEX, 0 }));
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 960, HALF_NOTE_INDEX, 2 }));
            for (const int clock : { 0, 960 })
            {
                RawItems::TBytes bytes = RawItems::Record (CHORD_OBJ, CChord::RECORD_LENGTH, clock, NoteSlot (score, bar, clock));
                auto& chord = reinterpret_cast<CChord&> (bytes[0]);
                chord.m_rootStep = static_cast<std::uint8_t> ((2 * bar + clock / 960) % 7);
                chord.m_bassStep = CChord::NO_BASS;
                if (bar == 2 && clock == 0)
                    chord.m_flags |= BAR_ITEM_SELECTED;
                Insert (score, bar, bytes);
            }
        }
    });
}

TEST (GroupBarreChordPictureTest, ConvertedOldChords)
{
    PaintPicture ("converted-chords.png", GUITARFRAME_OBJ, [] (CScore& score) {
        // Root step, accidental, bass step, code: G major, B flat over D,
        // E minor seventh (an old code the library lacks), A sus7.
        const struct
        {
            int root, accidental, bass, code;
        } chords[] = { { 4, 0, CChord::NO_BASS, 145 }, { 6, CChord::FLAT, 1, 265 }, { 2, 0, CChord::NO_BASS, 0x489 },
                       { 5, 0, CChord::NO_BASS, CChord::SUS7_CODE } };
        for (int bar = 0; bar < 4; ++bar)
        {
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, WHOLE_NOTE_INDEX, 0 }));
            RawItems::TBytes bytes = RawItems::Record (CHORD_OBJ, CChord::RECORD_LENGTH, 0, NoteSlot (score, bar, 0));
            bytes.resize (CGuitarFrame::RECORD_LENGTH, 0);
            auto& chord = reinterpret_cast<CChord&> (bytes[0]);
            chord.m_rootStep = static_cast<std::uint8_t> (chords[bar].root);
            chord.SetRootAccidental (chords[bar].accidental);
            chord.m_bassStep = static_cast<std::uint8_t> (chords[bar].bass);
            if (chords[bar].bass != CChord::NO_BASS)
                chord.m_chordFlags |= CChord::HAS_BASS;
            chord.m_chordCode = static_cast<std::int16_t> (chords[bar].code);
            ASSERT_TRUE (chord.ConvertToFrame (FILE_VERSION_4_0, CGuitarFrame::RECORD_LENGTH));
            Insert (score, bar, bytes);
        }
    });
}
