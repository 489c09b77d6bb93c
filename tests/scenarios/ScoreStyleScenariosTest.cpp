// Score styles in the running program: "Load Score Style..." from the
// Score menu opens the style dialog over the library's "Score Styles"
// folder (the styles the program ships and the user's own); a click on a
// style shows it on the score at once, Done loads it as one edit, and
// Ctrl+Z takes the score back to exactly what it was. A style saved with
// "Save Score Style..." is listed the next time.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "commands/ScoreStyleFile.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "platform/DataFolders.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "support/ScenarioClicks.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CHSDlg.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreStyleScenariosTest : public ProgramFixture
    {
    protected:
        // A style in the library: the factory engraver settings with the
        // systems far apart, and a large bar-number font.
        static void WriteWideStyle()
        {
            juce::XmlElement style ("ScoreStyle");
            TEngraverSettings engraver;
            SetEngraverDefaults (engraver);
            engraver.systemSpace = WIDE_SPACE;
            WriteEngraverSettings (engraver, *style.createNewChildElement ("Engraver"));
            auto* roles = style.createNewChildElement ("Fonts")->createNewChildElement ("Score");
            auto* barNumbers = roles->createNewChildElement ("font");
            barNumbers->setAttribute ("name", "BarNumber");
            barNumbers->setAttribute ("style", GetFontName (0) + "," + juce::String (BAR_NUMBER_SIZE) + ",1");
            const juce::File folder = GetLibrariesFolder ("Score Styles");
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (style.writeTo (folder.getChildFile ("Wide.xml")));
        }

        // A click of the pointer on a row of the dialog's list.
        static void ClickRow (CHSDlg& dialog, int row)
        {
            EXPECT_TRUE (ClickNow (dialog.m_list, dialog.m_list.getRowPosition (row, true).getCentre())) << "row " << row;
        }

        // How far the second system stands below the first (score units).
        static int SecondSystemGap()
        {
            return static_cast<int> (Score()->GetLine (1)->m_vOffset);
        }

        // What the first page's pane shows now.
        static juce::Image FirstPagePicture()
        {
            auto* pane = PagePane (0);
            return pane != nullptr ? pane->createComponentSnapshot (pane->getLocalBounds()) : juce::Image();
        }

        // Whether two pictures have the same size and pixels.
        static bool SamePictures (const juce::Image& a, const juce::Image& b)
        {
            if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
                return false;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        static constexpr std::int16_t WIDE_SPACE = 4000;
        static constexpr int BAR_NUMBER_SIZE = 23;
    };
}

// The menu command opens the dialog; the clicked style shows on the score
// and its first page (the systems further apart, the bar-number font)
// before Done;
// Done files "Load Score Style"; Ctrl+Z gives back the saved file's bytes.
TEST_F (ScoreStyleScenariosTest, APreviewedStyleIsLoadedAndUndone)
{
    WriteWideStyle();
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::MemoryBlock before = SavedBytes();
    const TUndoState undoBefore = UndoState();
    ASSERT_GT (Score()->GetNumLines(), 1);
    const int gapBefore = SecondSystemGap();
    const juce::Image pageBefore = FirstPagePicture();
    ASSERT_LT (gapBefore, WIDE_SPACE - 400);

    bool previewed = false;
    int previewedGap = 0;
    AnswerDialog<CHSDlg> ("Choose Score Style", [&] (CHSDlg& dialog) {
        const int wide = dialog.m_list.m_rows.indexOf ("Wide");
        ASSERT_GE (wide, 0) << "listed beside the shipped styles";
        ClickRow (dialog, wide);
        previewed = RunLoopUntil ([] { return Score()->m_engraver.systemSpace == WIDE_SPACE; });
        previewedGap = SecondSystemGap();
        EXPECT_FALSE (SamePictures (FirstPagePicture(), pageBefore)) << "the page shows the preview";
        EXPECT_EQ (Score()->GetActiveFont (TFontSet::BAR_NUM).m_size, BAR_NUMBER_SIZE);
        EXPECT_EQ (UndoState(), undoBefore) << "a preview files nothing";
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_LOAD_SCORE_STYLE));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the dialog stays";

    EXPECT_TRUE (previewed) << "the click showed the style";
    EXPECT_GT (previewedGap, gapBefore) << "the systems moved apart";
    EXPECT_EQ (Score()->m_engraver.systemSpace, WIDE_SPACE);
    EXPECT_EQ (SecondSystemGap(), previewedGap);
    EXPECT_EQ (Score()->GetActiveFont (TFontSet::BAR_NUM).m_size, BAR_NUMBER_SIZE);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Load Score Style");

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    RunPostedMessages();
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_NE (Score()->m_engraver.systemSpace, WIDE_SPACE);
    EXPECT_EQ (SecondSystemGap(), gapBefore);
    EXPECT_TRUE (SavedBytes() == before) << "Undo gave the score back as it was";
}

// The styles the program ships are listed; "Large Print" previewed shows
// its thicker staff lines and two bars a system on the page, Done loads it
// and Ctrl+Z gives the score back.
TEST_F (ScoreStyleScenariosTest, AShippedStyleIsPreviewedLoadedAndUndone)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::MemoryBlock before = SavedBytes();
    const TUndoState undoBefore = UndoState();
    const juce::Image pageBefore = FirstPagePicture();
    ASSERT_NE (Score()->m_engraver.staffLineUnits, 16);

    bool previewed = false;
    AnswerDialog<CHSDlg> ("Choose Score Style", [&] (CHSDlg& dialog) {
        EXPECT_EQ (dialog.m_list.m_rows, juce::StringArray ("Classical", "Jazz Lead Sheet", "Large Print", "Modern"));
        ClickRow (dialog, 2);
        previewed = RunLoopUntil ([] { return Score()->m_engraver.staffLineUnits == 16; });
        EXPECT_EQ (Score()->m_engraver.barsPerLine, 2);
        EXPECT_FALSE (SamePictures (FirstPagePicture(), pageBefore)) << "the page shows the preview";
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-score-style.png");
        EXPECT_EQ (UndoState(), undoBefore) << "a preview files nothing";
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_LOAD_SCORE_STYLE));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the dialog stays";

    EXPECT_TRUE (previewed);
    EXPECT_EQ (Score()->m_engraver.staffLineUnits, 16);
    EXPECT_EQ (Score()->m_engraver.systemSpace, 1800);
    EXPECT_EQ (UndoState().undoText, "Undo Load Score Style");

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    RunPostedMessages();
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_TRUE (SavedBytes() == before) << "Undo gave the score back as it was";
}

// "Save Score Style..." offers the user's own styles folder; the style
// saved there is listed beside the shipped ones and loads.
TEST_F (ScoreStyleScenariosTest, ASavedStyleIsListedNextTime)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    Score()->m_engraver.systemSpace = WIDE_SPACE;
    const juce::File saved = GetUserScoreStylesFolder().getChildFile ("My Style.xml");
    AnswerFileChooser (saved);
    ASSERT_TRUE (Perform (CMD_SAVE_SCORE_STYLE));
    ASSERT_TRUE (RunLoopUntil ([&saved] { return saved.existsAsFile(); })) << "the style was not written";
    Score()->m_engraver.systemSpace = 1200;

    AnswerDialog<CHSDlg> ("Choose Score Style", [&] (CHSDlg& dialog) {
        EXPECT_EQ (dialog.m_list.m_rows, juce::StringArray ("Classical", "Jazz Lead Sheet", "Large Print", "Modern", "My Style"));
        ClickRow (dialog, 4);
        RunLoopUntil ([] { return Score()->m_engraver.systemSpace == WIDE_SPACE; });
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_LOAD_SCORE_STYLE));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the dialog stays";
    EXPECT_EQ (Score()->m_engraver.systemSpace, WIDE_SPACE);
    EXPECT_EQ (UndoState().undoText, "Undo Load Score Style");
}

// A style whose outer element is sound is listed, but a byte further on that
// is not UTF-8 refuses its text: Done then says so in a box naming the
// style, and the score and its undo list stay as they were.
TEST_F (ScoreStyleScenariosTest, ARefusedStyleIsToldAndChangesNothing)
{
    const juce::File folder = GetLibrariesFolder ("Score Styles");
    ASSERT_TRUE (folder.createDirectory());
    const char broken[] = "<ScoreStyle><Engraver systemSpace=\"4000\"/><!-- caf\xE9 --></ScoreStyle>";
    ASSERT_TRUE (folder.getChildFile ("Broken.xml").replaceWithData (broken, sizeof (broken) - 1));
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::MemoryBlock before = SavedBytes();
    const TUndoState undoBefore = UndoState();

    AnswerDialog<CHSDlg> ("Choose Score Style", [&] (CHSDlg& dialog) {
        const int row = dialog.m_list.m_rows.indexOf ("Broken");
        ASSERT_GE (row, 0) << "its outer element is a style's";
        ClickRow (dialog, row);
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    juce::String told;
    AnswerWithButton ("the box about the refused style", "OK", [&told] (juce::Component& modal) {
        told = modal.getDescription();
        EXPECT_NE (dynamic_cast<juce::AlertWindow*> (&modal), nullptr) << Describe (modal);
        RunLoopUntil ([&modal] { return modal.isShowing(); });
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-score-style-refused.png");
    });
    ASSERT_TRUE (Perform (CMD_LOAD_SCORE_STYLE));
    ASSERT_TRUE (RunLoopUntil ([&told] { return told.isNotEmpty(); }));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the box about the refused style stays";
    EXPECT_TRUE (told.contains ("\"Broken\" was not loaded: its text is not well-formed UTF-8 XML.")) << told;
    EXPECT_EQ (UndoState(), undoBefore);
    EXPECT_TRUE (SavedBytes() == before) << "the score is as it was";
}
