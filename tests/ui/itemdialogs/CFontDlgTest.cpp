// "Choose Font" under Xvfb: the rows a record selects, what Done, Cancel,
// Return and Escape hand back through ChooseFont, the type-ahead of the
// font list and the sizes a typed caption may give.

#include "app/ProgramGlobals.h"
#include "render/ChooseFont.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CFontDlg.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
    class CFontDlgTest : public testing::Test
    {
    protected:
        // A known font list, so rows and type-ahead don't depend on the
        // machine; the fallback font is one of it.
        void SetUp() override
        {
            gFontNames = { "Arial", "Courier New", "Tahoma", "Times New Roman", "Verdana" };
            gFallbackFont.m_id = 3;
        }

        TFontInfo MakeRecord (int id, int size, int style)
        {
            TFontInfo font;
            font.m_id = static_cast<std::int16_t> (id);
            font.m_size = static_cast<std::int16_t> (size);
            font.m_style = static_cast<std::uint8_t> (style);
            font.m_spare = 7;
            return font;
        }

        CFontTestSetup m_fonts;   // installs the dialog at start-up as the program does
    };

    // Runs ChooseFont with the installed dialog; once it is on screen the
    // answer acts on it (the dialog found as the open one).
    bool ChooseWith (TFontInfo& font, const std::function<void (CFontDlg&)>& answer)
    {
        juce::Timer::callAfterDelay (60, [answer] {
            auto* dialog = dynamic_cast<CFontDlg*> (gOpenDialogs.getLast());
            ASSERT_NE (dialog, nullptr);
            answer (*dialog);
        });
        return ChooseFont ("Alternate meter font", font);
    }
}

// The record's font, style and size pick their rows; a size missing from
// the table stays in the caption without a row, and a font beyond the list
// selects no font row. The frame is 520 x 366.
TEST_F (CFontDlgTest, BuildingSelectsTheRecordsRows)
{
    struct TCase { int id, style, size; int fontRow, styleRow, sizeRow; };
    const TCase cases[] = {
        { 1, 2, 12, 1, 2, 6 },
        { 4, 3, 72, 4, 3, 19 },
        { 0, 0, 13, 0, 0, -1 },
        { 9, 1, 6, -1, 1, 0 },
        { -1, 0, 10, -1, 0, 4 },
    };
    for (const TCase& c : cases)
    {
        CFontDlg dialog;
        BuildFontDlg (dialog, MakeRecord (c.id, c.size, c.style));
        EXPECT_EQ (dialog.m_frame.getWidth(), 520);
        EXPECT_EQ (dialog.m_frame.getHeight(), 366);
        EXPECT_EQ (dialog.m_fontList.getSelectedRow(), c.fontRow) << c.id;
        EXPECT_EQ (dialog.m_styleList.getSelectedRow(), c.styleRow) << c.id;
        EXPECT_EQ (dialog.m_sizeList.getSelectedRow(), c.sizeRow) << c.size;
        EXPECT_EQ (dialog.m_sizeList.m_caption.getText(), juce::String (c.size));
        EXPECT_EQ (dialog.m_fontList.getNumRows(), 5);
        EXPECT_EQ (dialog.m_styleList.m_rows.joinIntoString ("|"), "Regular|Bold|Italic|Bold Italic");
        EXPECT_EQ (dialog.m_sizeList.getNumRows(), 20);
    }
}

// Choosing through ChooseFont with the dialog installed at start-up: Done
// and Return hand back the lists' id, size and style (13 though not in the
// table) and keep the spare byte; Cancel and Escape leave the record. The
// confirmed run's picture is written for a look.
TEST_F (CFontDlgTest, ChooseFontHandsBackOnlyAConfirmedChoice)
{
    ASSERT_EQ (gFontDialogLinks.runFontDialog, &RunFontDlg);
    struct TCase
    {
        const char* name;
        std::function<void (CFontDlg&)> end;
        bool confirmed;
    };
    const TCase cases[] = {
        { "Done", [] (CFontDlg& d) {
              auto image = d.m_frame.createComponentSnapshot (d.m_frame.getLocalBounds(), true, 1.0f);
              TestEnvironment::WritePictureBesideProgram (image, "ChooseFontDialog.png");
              d.buttonClicked (&d.m_done); }, true },
        { "Return", [] (CFontDlg& d) { EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); }, true },
        { "Cancel", [] (CFontDlg& d) { d.buttonClicked (&d.m_cancel); }, false },
        { "Escape", [] (CFontDlg& d) { EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); }, false },
    };
    for (const TCase& c : cases)
    {
        TFontInfo font = MakeRecord (1, 12, 0);
        const bool chosen = ChooseWith (font, [&c] (CFontDlg& d) {
            EXPECT_EQ (d.m_frame.getName(), "Choose Font");
            d.m_fontList.selectRow (3);
            d.m_styleList.selectRow (2);
            d.m_sizeList.m_caption.setText ("13", juce::sendNotificationSync);
            c.end (d);
        });
        EXPECT_EQ (chosen, c.confirmed) << c.name;
        EXPECT_EQ (font.m_id, c.confirmed ? 3 : 1) << c.name;
        EXPECT_EQ (font.m_style, c.confirmed ? 2 : 0) << c.name;
        EXPECT_EQ (font.m_size, c.confirmed ? 13 : 12) << c.name;
        EXPECT_EQ (font.m_spare, 7) << c.name;
    }
}

// Painting reads the lists into the working record, as the sample shows it.
TEST_F (CFontDlgTest, PaintingReadsTheChoices)
{
    CFontDlg dialog;
    BuildFontDlg (dialog, MakeRecord (0, 10, 0));
    dialog.m_fontList.selectRow (2);
    dialog.m_styleList.selectRow (1);
    dialog.m_sizeList.selectRow (9);   // "18"
    EXPECT_EQ (dialog.m_sizeList.m_caption.getText(), "18");
    EXPECT_EQ (dialog.m_chosen.m_id, 0);
    dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (dialog.m_chosen.m_id, 2);
    EXPECT_EQ (dialog.m_chosen.m_style, 1);
    EXPECT_EQ (dialog.m_chosen.m_size, 18);
    EXPECT_EQ (dialog.GetSampleBox(), juce::Rectangle<int> (10, 200, 400, 90));
}

// A typed letter selects the first font starting with it, upper-cased; one
// no font starts with changes nothing; arrows move the font list; every key
// is consumed.
TEST_F (CFontDlgTest, KeysSelectFonts)
{
    struct TCase { juce::KeyPress key; int startRow, row; };
    const TCase cases[] = {
        { juce::KeyPress ('t', {}, 't'), 0, 2 },
        { juce::KeyPress ('T', juce::ModifierKeys::shiftModifier, 'T'), 4, 2 },
        { juce::KeyPress ('v', {}, 'v'), 0, 4 },
        { juce::KeyPress ('q', {}, 'q'), 1, 1 },
        { juce::KeyPress ('7', {}, '7'), 3, 3 },
        { juce::KeyPress (juce::KeyPress::downKey), 1, 2 },
        { juce::KeyPress (juce::KeyPress::upKey), 3, 2 },
    };
    for (const TCase& c : cases)
    {
        CFontDlg dialog;
        BuildFontDlg (dialog, MakeRecord (c.startRow, 12, 0));
        EXPECT_TRUE (dialog.keyPressed (c.key)) << c.key.getTextDescription();
        EXPECT_EQ (dialog.m_fontList.getSelectedRow(), c.row) << c.key.getTextDescription();
    }
}

// Return with Shift, Ctrl or Alt does not confirm: the key goes on to the
// list and the dialog stays open.
TEST_F (CFontDlgTest, ModifiedReturnDoesNotConfirm)
{
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        TFontInfo font = MakeRecord (1, 12, 0);
        const bool chosen = ChooseWith (font, [mods] (CFontDlg& d) {
            d.m_fontList.selectRow (4);
            d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, mods, 0));
            EXPECT_TRUE (d.m_frame.isCurrentlyModal());
            d.buttonClicked (&d.m_cancel);
        });
        EXPECT_FALSE (chosen);
        EXPECT_EQ (font.m_id, 1);
    }
}

// A caption that is no usable size (blank, letters, a sign, 0, too large)
// keeps the size the dialog had instead of making an invalid font; leading
// digits count, as C reads numbers.
TEST_F (CFontDlgTest, ACaptionThatIsNoSizeKeepsTheSize)
{
    struct TCase { const char* text; int size; };
    const TCase cases[] = {
        { "13", 13 }, { "999", 999 }, { " 24pt", 24 }, { "1", 1 },
        { "", 20 }, { "abc", 20 }, { "-5", 20 }, { "0", 20 }, { "1000", 20 }, { "99999999999", 20 },
    };
    for (const TCase& c : cases)
    {
        CFontDlg dialog;
        BuildFontDlg (dialog, MakeRecord (0, 20, 0));
        dialog.m_sizeList.m_caption.setText (c.text, juce::sendNotificationSync);
        dialog.ReadChoices();
        EXPECT_EQ (dialog.m_chosen.m_size, c.size) << c.text;
    }
}

// Confirming with no font or style row selected (a record beyond the lists)
// keeps the record's id and style rather than storing -1 or a wrapped row;
// the sample still paints with the fallback font.
TEST_F (CFontDlgTest, ConfirmingWithoutARowKeepsTheRecordsChoice)
{
    TFontInfo font = MakeRecord (40, 14, 0);
    font.m_style = 9;
    const bool chosen = ChooseWith (font, [] (CFontDlg& d) {
        EXPECT_EQ (d.m_fontList.getSelectedRow(), -1);
        EXPECT_EQ (d.m_styleList.getSelectedRow(), -1);
        d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f);
        d.buttonClicked (&d.m_done);
    });
    EXPECT_TRUE (chosen);
    EXPECT_EQ (font.m_id, 40);
    EXPECT_EQ (font.m_style, 9);
    EXPECT_EQ (font.m_size, 14);
}
