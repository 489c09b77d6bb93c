// The note-entry cursor: the glyphs it draws for the tool's note value,
// grace notes and rests, its tablature positions, and a picture of it over
// a staff.

#include "app/CCursorComponent.h"
#include "app/CPagePane.h"
#include "app/PageMouseState.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>

namespace
{
    // The glyph codes drawn (DrawGlyph, DrawGlyphAligned, DrawGlyphNudged)
    // by one call of DrawNoteGlyph, in order.
    std::vector<int> GlyphsOf (int value, bool grace, bool stemUp)
    {
        CRecordingArtist artist;
        {
            const CArtistSwap recording (artist);
            CCursorComponent::DrawNoteGlyph (10.0f, 50, value, 0, grace, stemUp);
        }
        std::vector<int> codes;
        for (const auto& call : artist.TopLevel())
        {
            if (call.m_name == "DrawGlyph")
                codes.push_back (static_cast<int> (call.m_args[2]));
            else if (call.m_name == "DrawGlyphAligned" || call.m_name == "DrawGlyphNudged")
                codes.push_back (static_cast<int> (call.m_args[2]));
        }
        return codes;
    }

    class CursorComponentTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
        }

        void TearDown() override
        {
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
    };
}

// Heads, flags and slashes by value: a sixteenth takes the double flag, a
// thirty-second one internal flag more; a grace note is stemmed up with a
// slash whatever it is asked for.
TEST_F (CursorComponentTest, NoteGlyphsByValue)
{
    const struct { int value; bool grace; bool stemUp; std::vector<int> glyphs; } rows[] = {
        { 0, false, true, { 0xE0A0 } },
        { 1, false, true, { 0xE0A2 } },
        { 2, false, true, { 0xE0A3 } },
        { 3, false, false, { 0xE0A4 } },
        { 4, false, true, { 0xE0A4, 0xE240 } },
        { 4, false, false, { 0xE0A4, 0xE241 } },
        { 5, false, true, { 0xE0A4, 0xE242 } },
        { 6, false, true, { 0xE0A4, 0xE242, 0xE250 } },
        { 6, false, false, { 0xE0A4, 0xE243, 0xE251 } },
        { 3, true, false, { 0xE0A4, 0xE564 } },
        { 6, true, false, { 0xE0A4, 0xE564, 0xE240 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (GlyphsOf (row.value, row.grace, row.stemUp), row.glyphs)
            << "value " << row.value << " grace " << row.grace;
}

// A grace note is drawn at 70 % of the music font's size: its head's ink
// is about that much narrower than a plain quarter's, and the font's size
// comes back afterwards.
TEST_F (CursorComponentTest, GraceNoteIsSmaller)
{
    const auto headInkWidth = [] (bool grace) {
        juce::Image image (juce::Image::ARGB, 200, 200, true);
        juce::Graphics g (image);
        std::optional<CArtistScope> drawing (std::in_place, g);
        gArtist->SetMusicFont (60.0f, -1);
        gArtist->SetColour (juce::Colours::black);
        // Stem down with a whole note's value 3 head only: no stem on the
        // head's left, so the leftmost ink is the head's.
        CCursorComponent::DrawNoteGlyph (60.0f, 100, 3, 0, grace, false);
        const float after = gArtist->GetGlyphWidthF (0xE0A4);
        drawing.reset();
        int left = 200;
        int right = -1;
        for (int y = 95; y <= 105; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        return std::make_pair (right - left, after);
    };

    const auto plain = headInkWidth (false);
    const auto grace = headInkWidth (true);
    ASSERT_GT (plain.first, 0);
    EXPECT_NEAR (static_cast<double> (grace.first) / plain.first, 0.7, 0.12);
    EXPECT_FLOAT_EQ (grace.second, plain.second);
}

// On tablature the cursor sits on string lines only.
TEST_F (CursorComponentTest, TablatureTakesEvenPositions)
{
    const struct { int in; int out; } rows[] = { { 0, 0 }, { 1, 0 }, { 5, 4 }, { -1, -2 }, { -4, -4 }, { -7, -8 } };
    for (const auto& row : rows)
        EXPECT_EQ (CCursorComponent::EvenStaffPosition (row.in), row.out) << row.in;
}

// The picture: over a staff, a quarter with a sharp in parentheses, a
// dotted eighth, a triplet sixteenth, a thirty-second, a grace note and a
// quarter rest; below, the cursor on a tablature staff.
TEST_F (CursorComponentTest, PictureOverAStaff)
{
    CScore score;
    TaskFixture::Build (score, 2, 2, {});
    score.GetTrack (1)->m_trackType = CTrack::TYPE_TABLATURE;
    score.m_zoom = 175;
    TaskFixture::Build (score, 2, 2, {});
    score.GetTrack (1)->m_trackType = CTrack::TYPE_TABLATURE;
    CPagePane pane;
    pane.SetPage (0, false);
    pane.setSize (score.GetPageWidth() + 2, score.GetPageHeight() + 2);

    const juce::Point<int> top = ToolPress::PressAt (score, 0, 0, 0, 0);
    const juce::Point<int> tab = ToolPress::PressAt (score, 0, 0, 0, 1);
    const juce::Rectangle<int> area (top.x - 60, top.y - 120, 900, tab.y - top.y + 240);
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    g.setOrigin (-area.getX(), -area.getY());
    pane.paint (g);

    struct TCursor
    {
        int track, slot, sPos, value, dots, tuplet, accidental, paren, grace;
    };
    const TCursor cursors[] = {
        { 0, 60, 3, 3, 0, 0, 1, 1, 0 },
        { 0, 200, 0, 4, 1, 0, 0, 0, 0 },
        { 0, 340, -3, 5, 0, 3, 0, 0, 0 },
        { 0, 480, 6, 6, 0, 0, 0, 0, 0 },
        { 0, 620, 1, 4, 0, 0, 0, 0, 1 },
        { 0, 760, 0, 12, 0, 0, 0, 0, 0 },
        { 1, 200, 3, 3, 0, 0, 0, 0, 0 },
    };

    gToolState.m_tool = 1;
    int painted = 0;

    for (const auto& c : cursors)
    {
        gToolState.m_noteCell = c.value;
        gToolState.m_dots = c.dots;
        gToolState.m_tupletNum = c.tuplet;
        gToolState.m_accidental = c.accidental;
        gToolState.m_bCautionary = c.paren != 0;
        gToolState.m_bGrace = c.grace != 0;
        const juce::Point<int> at = ToolPress::PressAt (score, 0, c.slot, c.sPos, c.track);
        pane.mouseMove (MouseEvents::At (pane, at));
        ASSERT_TRUE (pane.m_cursor.isVisible());
        const auto bounds = pane.m_cursor.getBounds();
        juce::Image one (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        {
            juce::Graphics cg (one);
            pane.m_cursor.paint (cg);
        }
        bool ink = false;
        for (int y = 0; y < one.getHeight() && ! ink; ++y)
            for (int x = 0; x < one.getWidth() && ! ink; ++x)
                ink = one.getPixelAt (x, y).getAlpha() > 0;
        EXPECT_TRUE (ink) << "cursor " << painted;
        g.drawImageAt (one, bounds.getX(), bounds.getY());
        ++painted;
    }

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory().getChildFile ("NoteCursor.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
