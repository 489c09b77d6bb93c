// A chord drawn with the music font into an offscreen picture: its heads on
// both sides of the stem, the accidentals in their columns, the stem and
// the flag land where the layout puts them. The picture is written beside
// the test program as note-chord.png.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/NoteFixture.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/CArtistScope.h"
#include "support/CFontTestSetup.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // Dark pixels inside a rectangle of a white picture.
    int CountInk (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
        return count;
    }

    // A note with shown accidentals on some heads.
    CNote* AddChord (CItemArray& buffer, const std::vector<std::pair<int, int>>& heads, int valueIndex, int slot)
    {
        std::vector<int> positions;
        for (const auto& h : heads)
            positions.push_back (h.first);
        auto* note = static_cast<CNote*> (NoteFixture::AddNote (buffer, positions, NOTE_OBJ));
        note->SetValueIndex (valueIndex);
        note->m_slot = static_cast<std::int16_t> (slot);
        for (std::size_t k = 0; k < heads.size(); ++k)
        {
            THeadPart* part = note->GetPart (static_cast<int> (k));
            part->SetAccidental (heads[k].second);
            part->SetAccBits (THeadPart::SHOW_ACC, heads[k].second != 0);
        }
        note->SetStemDir (0, false);
        return note;
    }
}

// Three chords on a staff: C sharp, D flat and G as an eighth (stem up, the
// second's upper head right of the stem, the two signs in two columns);
// the same with the stem forced down (the lower head left); a dotted half
// of E, F and A flat high up (stem down).
TEST (CNoteImage, ChordWithSecondAndAccidentals)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());

    CStaff staff;
    NoteFixture::SetUpStaff (staff);
    gChainView.zoom = 375;
    gChainView.bars = { TChainBar { 200, 640, 1920 } };
    staff.m_flagsB |= CStaff::FLAGB_SHOW_LEGERS;

    juce::Image image (juce::Image::ARGB, 900, 700, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        CArtist artist;
        const CArtistSwap inUse (artist);
        std::optional<CArtistScope> drawing (std::in_place, artist, g);
        artist.SetColour (juce::Colours::black);

        const float space = staff.GetSpaceSize (0);
        artist.DrawStaffLines (static_cast<float> (staff.GetLeftX()), static_cast<float> (staff.PosToY (0, 0, 0)),
                               static_cast<float> (staff.GetLineLength()), space, CTrkBar::FIVE_LINES, 1.0f);

        CItemArray buffer;
        NoteFixture::InitBuffer (buffer);
        AddChord (buffer, { { -6, ACC_SHARP }, { -5, ACC_FLAT }, { -2, 0 } }, 4, 0);
        AddChord (buffer, { { -6, ACC_SHARP }, { -5, ACC_FLAT }, { -2, 0 } }, 3, 400);
        AddChord (buffer, { { 4, 0 }, { 5, 0 }, { 7, ACC_FLAT } }, 2, 800);

        std::vector<CNote*> notes;
        for (CBarItem* item = buffer.GetFirstRecord(); item != nullptr; item = buffer.GetRecordAfter (item))
            if (item->m_type == NOTE_OBJ)
                notes.push_back (static_cast<CNote*> (item));
        ASSERT_EQ (notes.size(), 3u);
        notes[1]->SetStemDir (2, false);
        notes[2]->SetNumDots (1);
        notes[2]->ArrangeHeads();
        for (CNote* note : notes)
            note->Draw();

        // Where the first chord's parts should be.
        const int x = ChainSlotToX (0);
        const int w = gChainView.headWidth;
        const int s = static_cast<int> (space);
        const int yC = staff.PosToY (-6, 0, 0);
        const int yD = staff.PosToY (-5, 0, 0);
        drawing.reset();

        EXPECT_GT (w, s / 2);
        EXPECT_GT (CountInk (image, { x + w + 2, yD - s / 4, w - 4, s / 2 }), 10) << "the D right of the stem";
        EXPECT_GT (CountInk (image, { x + 2, yC - s / 4, w - 4, s / 2 }), 10) << "the C in the column";
        EXPECT_GT (CountInk (image, { x - 3 * s, yC - s, 3 * s - 2, 2 * s }), 20) << "the signs left of the column";
        EXPECT_GT (CountInk (image, { x + w - 3, notes[0]->GetStemTipY() + 2, 4, s }), 2) << "the stem at its tip";
    }

    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "note-chord.png"));
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("note-chord.png");
    EXPECT_GT (file.getSize(), 1000);
    ResetProgramGlobals();
}
