// The track picture chooser: its list of pictures and grid, the framed
// selection, and what each way of ending a run hands back.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "render/InstrumentList.h"
#include "render/InstrumentTable.h"
#include "support/MouseEvents.h"
#include "ui/controls/CCallOutBox.h"
#include "ui/dialogs/CPickImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    class CPickImageTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The chooser of the running call-out, or null.
    CPickImage* RunningImagePicker()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        for (int i = 0; modal != nullptr && i < modal->getNumChildComponents(); ++i)
            if (auto* picker = dynamic_cast<CPickImage*> (modal->getChildComponent (i)))
                return picker;
        return nullptr;
    }

    // Runs ChooseTrackImage with the index, acting on the chooser once it shows.
    int ChooseWith (int index, std::function<void (CPickImage&)> action)
    {
        juce::Timer::callAfterDelay (60, [action] {
            if (auto* picker = RunningImagePicker())
                action (*picker);
        });
        return ChooseTrackImage (index, { 300, 200 });
    }

    // The grid painted alone.
    juce::Image PaintGrid (CPickImage& picker)
    {
        return picker.m_pane.createComponentSnapshot (picker.m_pane.getLocalBounds(), true, 1.0f);
    }

    // A row whose picture an earlier row already brings, so it is not listed.
    int UnlistedRow (const std::vector<int>& listed)
    {
        for (int row = 0; row < NUM_INSTRUMENTS; ++row)
            if (std::find (listed.begin(), listed.end(), row) == listed.end())
                return row;
        return -1;
    }
}

// Each distinct picture once, family by family, named by the row that
// brings it; "None" right after the last picture in the last row.
TEST_F (CPickImageTest, TheListAndTheGrid)
{
    const char* const names[] = {
        "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Conta Bassoon",
        "Clarinet", "Alto Clarinet", "Bass Clarinet", "Piccolo", "Flute", "Recorder", "Trumpet", "Trombone", "Tuba",
        "French Horn", "Flugelhorn", "Bass Trombone", "Euphonium", "Brass Section", "Violin", "Viola", "Cello",
        "Double Bass", "Strings", "Xylophone", "Timpani", "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
        "Taiko Drum", "Reverse Cymbal", "Snare Drum", "Low Floor Tom", "Tambourine", "Mute Hi Conga", "Maracas",
        "Mute Triangle", "Percussion", "Castanets", "Chimes", "Wind Chimes", "Grand Piano", "Bright Piano",
        "Electric Piano", "Harpsicord", "Clavinet", "Celesta", "Glockenspiel", "Organ", "Harp", "Classical Guitar",
        "Acoustic Guitar", "Electric Jazz Guitar", "Electric Guitar", "Acoustic Bass", "Choir", "Male Vocal",
        "Female Vocal", "Tubular Bells", "Accordion", "Harmonica", "Shakuhachi", "Ocarina", "Sitar", "Banjo",
        "Shamisen", "Koto", "Kalimba", "Bagpipe", "Shanai",
    };
    CPickImage picker (-1);
    ASSERT_EQ (picker.m_pane.m_pictures.size(), std::size (names));
    for (size_t n = 0; n < std::size (names); ++n)
        EXPECT_EQ (GetInstrumentName (picker.m_pane.m_pictures[n]), names[n]) << n;

    EXPECT_EQ (picker.m_pane.NoneCell(), CPickImage::CImagePane::CellBounds (7, 4));
    EXPECT_EQ (picker.m_pane.NoneCell(), juce::Rectangle<int> (242, 422, 60, 60));
    EXPECT_EQ (picker.m_pane.PictureCell (73), CPickImage::CImagePane::CellBounds (7, 3));
    EXPECT_EQ (picker.getWidth(), 608);
    EXPECT_EQ (picker.getHeight(), 566);
    EXPECT_EQ (picker.m_pane.getBounds(), juce::Rectangle<int> (2, 80, 604, 484));
    EXPECT_EQ (picker.m_done.getBounds(), juce::Rectangle<int> (532, 24, 70, 20));
    EXPECT_EQ (picker.m_cancel.getBounds(), juce::Rectangle<int> (532, 50, 70, 20));
    EXPECT_TRUE (picker.m_done.m_bDlgStyle && picker.m_cancel.m_bDlgStyle);

    // Fewer pictures than reach the last row put "None" at its start.
    picker.m_pane.m_pictures.resize (12);
    EXPECT_EQ (picker.m_pane.NoneCell(), CPickImage::CImagePane::CellBounds (7, 0));
}

// The frame goes round the selected picture's cell, round "None" for -1 and
// round nothing for a row that is not listed; every picture that decodes
// shows (the picture "PickImage.png" is written beside the test program).
TEST_F (CPickImageTest, TheSelectionIsFramed)
{
    const juce::Colour frame (gPrefs.m_theme.buttonC2);
    const juce::Colour ground = juce::Colour (0xFFC0C0C0).brighter (0.65f);
    EXPECT_EQ (ground, juce::Colour (0xFFD8D8D8));

    CPickImage none (-1);
    const auto noneCell = none.m_pane.NoneCell();
    auto image = PaintGrid (none);
    EXPECT_EQ (image.getPixelAt (noneCell.getX(), noneCell.getCentreY()), frame);
    EXPECT_EQ (image.getPixelAt (2 + 60 * 9 + 30, 2 + 60 * 7 + 30), ground);   // an empty cell

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("PickImage.png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (none.createComponentSnapshot (none.getLocalBounds()), out));
    }

    int drawn = 0;
    for (size_t n = 0; n < none.m_pane.m_pictures.size(); ++n)
    {
        const auto cell = none.m_pane.PictureCell (static_cast<int> (n));
        bool changed = false;
        for (int y = cell.getY() + 4; y < cell.getBottom() - 4 && ! changed; y += 2)
            for (int x = cell.getX() + 4; x < cell.getRight() - 4 && ! changed; x += 2)
                changed = image.getPixelAt (x, y) != ground;
        drawn += changed ? 1 : 0;
    }
    EXPECT_EQ (drawn, 74);

    const int trumpet = none.m_pane.m_pictures[14];
    CPickImage picture (trumpet);
    const auto trumpetCell = picture.m_pane.PictureCell (14);
    image = PaintGrid (picture);
    EXPECT_EQ (image.getPixelAt (trumpetCell.getX(), trumpetCell.getCentreY()), frame);
    EXPECT_NE (image.getPixelAt (noneCell.getX(), noneCell.getCentreY()), frame);

    CPickImage unlisted (UnlistedRow (picture.m_pane.m_pictures));
    image = PaintGrid (unlisted);
    EXPECT_NE (image.getPixelAt (noneCell.getX(), noneCell.getCentreY()), frame);
    for (size_t n = 0; n < unlisted.m_pane.m_pictures.size(); ++n)
    {
        const auto cell = unlisted.m_pane.PictureCell (static_cast<int> (n));
        EXPECT_NE (image.getPixelAt (cell.getX(), cell.getY() + 8), frame) << n;
    }
}

// Done hands back the selection + 1 (0 for "None", the row + 1 even for a
// row that is not listed); Cancel, Escape and a click outside give -1;
// Return and a double-click choose; a press selects.
TEST_F (CPickImageTest, WhatARunHandsBack)
{
    const std::vector<int> listed = BuildTrackImageList();
    const int unlisted = UnlistedRow (listed);
    const int oboe = listed[4];
    const auto pressPicture = [] (CPickImage& p, int n, int clicks) {
        const auto at = p.m_pane.PictureCell (n).getCentre();
        p.m_pane.mouseDown (MouseEvents::At (p.m_pane, at, {}, clicks));
        p.m_pane.mouseUp (MouseEvents::At (p.m_pane, at, {}, clicks));
    };
    const auto pressNone = [] (CPickImage& p, int clicks) {
        const auto at = p.m_pane.NoneCell().getCentre();
        p.m_pane.mouseDown (MouseEvents::At (p.m_pane, at, {}, clicks));
        p.m_pane.mouseUp (MouseEvents::At (p.m_pane, at, {}, clicks));
    };

    struct TCase
    {
        const char* what;
        int index;
        std::function<void (CPickImage&)> action;
        int expected;
    };
    const TCase cases[] = {
        { "Done on None", -1, [] (CPickImage& p) { p.buttonClicked (&p.m_done); }, 0 },
        { "Done on an unlisted row", unlisted, [] (CPickImage& p) { p.buttonClicked (&p.m_done); }, unlisted + 1 },
        { "Cancel", oboe, [] (CPickImage& p) { p.buttonClicked (&p.m_cancel); }, -1 },
        { "Escape", oboe, [] (CPickImage& p) { p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, -1 },
        { "Shift+Escape is taken and ignored, then Done", oboe,
          [] (CPickImage& p) {
              EXPECT_TRUE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
              p.buttonClicked (&p.m_done);
          },
          oboe + 1 },
        { "a click outside", oboe, [] (CPickImage& p) { p.m_pBox->inputAttemptWhenModal(); }, -1 },
        { "Return after a press on a picture", -1,
          [pressPicture] (CPickImage& p) {
              pressPicture (p, 0, 1);
              p.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
          },
          listed[0] + 1 },
        { "a press on empty ground keeps the selection", oboe,
          [] (CPickImage& p) {
              p.m_pane.mouseDown (MouseEvents::At (p.m_pane, { 2 + 60 * 9 + 30, 2 + 60 * 7 + 30 }));
              p.buttonClicked (&p.m_done);
          },
          oboe + 1 },
        { "a double-click on a picture", -1, [pressPicture] (CPickImage& p) { pressPicture (p, 20, 2); }, listed[20] + 1 },
        { "a double-click on None", oboe, [pressNone] (CPickImage& p) { pressNone (p, 2); }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ChooseWith (c.index, c.action), c.expected) << c.what;
}

// Over a picture the tooltip names it; over "None" or empty ground the last
// picture's name stays.
TEST_F (CPickImageTest, TheTooltipNamesThePictureUnderThePointer)
{
    CPickImage picker (-1);
    auto& pane = picker.m_pane;
    pane.mouseMove (MouseEvents::At (pane, pane.PictureCell (12).getCentre()));
    EXPECT_EQ (pane.getTooltip(), "Flute");
    pane.mouseMove (MouseEvents::At (pane, pane.NoneCell().getCentre()));
    EXPECT_EQ (pane.getTooltip(), "Flute");
    pane.mouseMove (MouseEvents::At (pane, { 2 + 60 * 9 + 30, 2 + 60 * 7 + 30 }));
    EXPECT_EQ (pane.getTooltip(), "Flute");
    pane.mouseMove (MouseEvents::At (pane, pane.PictureCell (73).getCentre()));
    EXPECT_EQ (pane.getTooltip(), "Shanai");
}
