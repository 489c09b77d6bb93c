// "Choose Score Style" over a temporary libraries folder holding three
// styles written by "Save Score Style As", a file whose outer element is not
// "ScoreStyle" and a file that is not XML. The dialog is driven while it
// runs: rows clicked on their own row components, boxes toggled, Done or
// Cancel pressed. What is checked is the score itself: its native file
// output before the dialog and after it, and the fonts and settings a
// preview shows.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "commands/PartExtraction.h"
#include "commands/ScoreStyleFile.h"
#include "files/FileResult.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "render/FontTable.h"
#include "support/MouseEvents.h"
#include "support/ReferenceScore.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CHSDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // One step done on the running dialog.
    using TDialogStep = std::function<void (CHSDlg&)>;

    // Does the steps on the running dialog one after another, 30 ms apart;
    // a dialog still running after the last step is ended with 0 and fails
    // the test. A step begins only once what the one before posted (a row
    // click, a button's click) has been handled: a slow step can leave a
    // timer call waiting ahead of its own messages.
    class CStyleDialogSteps : public juce::Timer
    {
    public:
        explicit CStyleDialogSteps (std::vector<TDialogStep> steps) : m_steps (std::move (steps)) { startTimer (30); }
        ~CStyleDialogSteps() override { stopTimer(); }

        // The next step once the dialog runs and the last one has settled.
        void timerCallback() override
        {
            auto* dialog = gCurDlgFrame != nullptr ? dynamic_cast<CHSDlg*> (gCurDlgFrame->m_pOwner) : nullptr;
            if (dialog == nullptr || ! dialog->m_frame.isCurrentlyModal (false) || ! *m_settled)
                return;
            if (m_next < m_steps.size())
            {
                m_steps[m_next++](*dialog);
                *m_settled = false;
                juce::MessageManager::callAsync ([settled = m_settled] { *settled = true; });
                return;
            }
            ADD_FAILURE() << "the dialog still runs after its last step";
            dialog->EndDialog (0);
            stopTimer();
        }

        std::vector<TDialogStep> m_steps;
        std::size_t m_next = 0;
        std::shared_ptr<bool> m_settled = std::make_shared<bool> (true);
    };

    // A press and release of the left button in the middle of a row of the
    // list, on the component that shows the row.
    void ClickStyleRow (CHSDlg& dialog, int row)
    {
        const juce::Point<int> centre = dialog.m_list.getRowPosition (row, true).getCentre();
        juce::Component* rowComponent = dialog.m_list.getComponentAt (centre);
        ASSERT_NE (rowComponent, nullptr) << "row " << row;
        ASSERT_NE (rowComponent, &dialog.m_list) << "row " << row;
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const juce::Point<int> at = rowComponent->getLocalPoint (&dialog.m_list, centre);
        rowComponent->mouseDown (MouseEvents::At (*rowComponent, at, left));
        rowComponent->mouseUp (MouseEvents::At (*rowComponent, at, left));
    }

    // What a style sets, so that each of the three differs from the others
    // and from a new score in every part the dialog can load.
    struct TStyleLook
    {
        const char* name;
        std::int16_t staffIndent;
        std::int16_t barsPerLine;
        std::int16_t systemSpace;
        int spacingPreset;
        float spacingFactor;
        std::int16_t fontSize;   // the text fonts take sizes from here up
    };

    const TStyleLook kStyleLooks[] = {
        { "Alpha", 900, 2, 2000, 1, 1.5f, 30 },
        { "Beta", 2400, 3, 900, 2, 0.8f, 50 },
        { "Gamma", 1400, 1, 1600, 0, 2.0f, 70 },
    };

    class CHSDlgTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            gFontNames = { "Arial", "Georgia", "Courier" };
            m_root = TestEnvironment::MakeTempFolder ("stylelibrary");
            CSystemFolders::PointAt (m_root);
            m_styles = GetLibrariesFolder ("Score Styles");
            ASSERT_TRUE (m_styles.createDirectory());
            for (const TStyleLook& look : kStyleLooks)
                SaveStyle (look);
            ASSERT_TRUE (m_styles.getChildFile ("Other.xml").replaceWithText ("<EngraverStyle><Engraver staffIndent=\"5\"/></EngraverStyle>"));
            ASSERT_TRUE (m_styles.getChildFile ("Broken.xml").replaceWithText ("ScoreStyle, but not XML <"));
            gDocumentLinks.runScoreStyleDialog = RunScoreStyleDialog;
        }
        void TearDown() override
        {
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // The text fonts of the style are sized from the look's size up:
        // title block k line k, the headers, the footers, the eleven roles.
        static void DressUp (CScore& score, const TStyleLook& look)
        {
            int size = look.fontSize;
            const auto next = [&size] (int style) { return TFontInfo { 1, static_cast<std::int16_t> (size++), static_cast<std::uint8_t> (style), 0 }; };
            for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
            {
                TTextBlock block;
                score.GetTitleText (kind, block);
                block.m_fonts[kind] = next (2);
                score.SetTitleText (kind, block);
            }
            for (int i = 0; i < 4; ++i)
            {
                THeaderFooter record;
                score.GetHeaderFooter (i, record);
                record.m_font = next (1);
                score.SetHeaderFooter (i, record);
            }
            TFontSet sets[CScore::NUM_FONT_SETS];
            score.GetFontSet (sets);
            for (const TStyleRole& role : kStyleRoles)
                sets[score.m_fontType].m_fonts[role.slot] = next (3);
            score.SetFontSets (sets, false);
            score.m_engraver.staffIndent = look.staffIndent;
            score.m_engraver.barsPerLine = look.barsPerLine;
            score.m_engraver.systemSpace = look.systemSpace;
            SetNoteSpacingPreset (score.m_noteSpacing, look.spacingFactor, look.spacingPreset);
        }

        // Writes a style with "Save Score Style As" from a score dressed in
        // the look.
        void SaveStyle (const TStyleLook& look)
        {
            CScore source;
            ScoreFixture::Build (source, 1, 2, 2, 1);
            DressUp (source, look);
            gScore = gMainScore = &source;
            const juce::File target = m_styles.getChildFile (look.name);
            gDocumentLinks.chooseFile = [target] (const TFileChoice&) { return target; };
            SaveScoreStyle();
            gScore = gMainScore = nullptr;
            gDocumentLinks.chooseFile = nullptr;
            ASSERT_TRUE (target.withFileExtension (".xml").existsAsFile()) << look.name;
        }

        // The native file the score writes now.
        juce::MemoryBlock NativeBytes (CScore& score)
        {
            const juce::File file = m_root.getChildFile ("written.stvx");
            EXPECT_EQ (WriteScoreFile (score, file), ERROR_NONE);
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes;
        }

        // Every font a style carries, as the score holds it now.
        static juce::String TextFonts (const CScore& score)
        {
            juce::StringArray fonts;
            const auto add = [&fonts] (const TFontInfo& f) {
                fonts.add (juce::String (f.m_id) + "/" + juce::String (f.m_size) + "/" + juce::String (f.m_style));
            };
            for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
            {
                TTextBlock block;
                score.GetTitleText (kind, block);
                add (block.m_fonts[kind]);
            }
            for (int i = 0; i < 4; ++i)
            {
                THeaderFooter record;
                score.GetHeaderFooter (i, record);
                add (record.m_font);
            }
            for (const TStyleRole& role : kStyleRoles)
                add (score.GetActiveFont (role.slot));
            return fonts.joinIntoString (" ");
        }

        // The fonts a look gives, in the order of TextFonts.
        static juce::String LookFonts (const TStyleLook& look)
        {
            juce::StringArray fonts;
            int size = look.fontSize;
            for (int i = 0; i < 4; ++i)
                fonts.add ("1/" + juce::String (size++) + "/2");
            for (int i = 0; i < 4; ++i)
                fonts.add ("1/" + juce::String (size++) + "/1");
            for (int i = 0; i < NUM_STYLE_ROLES; ++i)
                fonts.add ("1/" + juce::String (size++) + "/3");
            return fonts.joinIntoString (" ");
        }

        // The look's note spacing.
        static TNoteSpacing LookSpacing (const TStyleLook& look)
        {
            TNoteSpacing spacing;
            SetNoteSpacingPreset (spacing, look.spacingFactor, look.spacingPreset);
            return spacing;
        }

        // Whether two spacing tables hold the same widths.
        static bool SameSpacing (const TNoteSpacing& a, const TNoteSpacing& b)
        {
            return std::memcmp (&a, &b, sizeof (TNoteSpacing)) == 0;
        }

        juce::File m_root;
        juce::File m_styles;
    };
}

// Only the three style files are listed, by name; the frame is 450 x 330
// with the boxes at (180, 10), (180, 28) and (180, 46) set from the flags;
// the first row is selected and the score is untouched until a row is
// clicked. Cancel answers false and writes nothing back.
TEST_F (CHSDlgTest, ListsTheStylesAndOpensWithoutAPreview)
{
    CScore score;
    ReferenceScore::Build (score);
    gScore = gMainScore = &score;
    const juce::MemoryBlock before = NativeBytes (score);

    juce::MemoryBlock opened;
    CStyleDialogSteps steps ({ [&] (CHSDlg& dialog) {
        EXPECT_EQ (dialog.m_list.m_rows, juce::StringArray ("Alpha", "Beta", "Gamma"));
        EXPECT_EQ (dialog.m_paths, juce::StringArray (m_styles.getChildFile ("Alpha.xml").getFullPathName(),
                                                      m_styles.getChildFile ("Beta.xml").getFullPathName(),
                                                      m_styles.getChildFile ("Gamma.xml").getFullPathName()));
        EXPECT_EQ (dialog.m_frame.getName(), "Choose Score Style");
        EXPECT_EQ (dialog.m_frame.getWidth(), 450);
        EXPECT_EQ (dialog.m_frame.getHeight(), 330);
        EXPECT_EQ (dialog.m_list.getBounds(), juce::Rectangle<int> (10, 10, 150, 260));
        EXPECT_EQ (dialog.m_textFonts.getBounds(), juce::Rectangle<int> (180, 10, 180, 16));
        EXPECT_EQ (dialog.m_engraver.getBounds(), juce::Rectangle<int> (180, 28, 180, 16));
        EXPECT_EQ (dialog.m_spacing.getBounds(), juce::Rectangle<int> (180, 46, 180, 16));
        EXPECT_EQ (dialog.m_textFonts.getButtonText(), "Load Text Fonts");
        EXPECT_EQ (dialog.m_engraver.getButtonText(), "Load Engraver Settings");
        EXPECT_EQ (dialog.m_spacing.getButtonText(), "Load Note Spacing");
        EXPECT_TRUE (dialog.m_textFonts.getToggleState());
        EXPECT_FALSE (dialog.m_engraver.getToggleState());
        EXPECT_TRUE (dialog.m_spacing.getToggleState());
        EXPECT_EQ (dialog.m_list.getSelectedRow(), 0);
        EXPECT_EQ (dialog.m_pTask->GetScore(), &score);
        opened = NativeBytes (score);
        dialog.m_engraver.triggerClick();
      },
      [] (CHSDlg& dialog) { dialog.m_cancel.triggerClick(); } });

    juce::File file ("/nothing/chosen.xml");
    bool textFonts = true, engraver = false, spacing = true;
    EXPECT_FALSE (RunScoreStyleDialog (file, textFonts, engraver, spacing));
    EXPECT_EQ (opened, before);
    EXPECT_EQ (NativeBytes (score), before);
    EXPECT_EQ (file, juce::File ("/nothing/chosen.xml"));
    EXPECT_FALSE (engraver);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
}

// Each clicked row shows its style on the score: the text fonts of the
// title blocks, headers and footers that "Save Score Style As" wrote, the
// role fonts, the engraver settings and the note spacing. After three
// styles in turn, Cancel leaves the native file output byte for byte as it
// was, with nothing on the undo list and the program's engraver settings
// the score's again.
TEST_F (CHSDlgTest, PreviewsEachStyleAndCancelPutsTheScoreBack)
{
    CScore score;
    ReferenceScore::Build (score);
    gScore = gMainScore = &score;
    const juce::MemoryBlock before = NativeBytes (score);
    const juce::String fontsBefore = TextFonts (score);
    const TEngraverSettings engraverBefore = score.m_engraver;

    std::vector<TDialogStep> clicks;
    for (int row = 0; row < 3; ++row)
    {
        clicks.push_back ([row] (CHSDlg& dialog) { ClickStyleRow (dialog, row); });
        clicks.push_back ([&, row] (CHSDlg&) {
            const TStyleLook& look = kStyleLooks[row];
            EXPECT_EQ (TextFonts (score), LookFonts (look)) << look.name;
            EXPECT_EQ (score.m_engraver.staffIndent, look.staffIndent) << look.name;
            EXPECT_EQ (score.m_engraver.barsPerLine, look.barsPerLine) << look.name;
            EXPECT_EQ (gEngraver.staffIndent, look.staffIndent) << look.name;
            EXPECT_TRUE (SameSpacing (score.m_noteSpacing, LookSpacing (look))) << look.name;
            EXPECT_NE (NativeBytes (score), before) << look.name;
        });
    }
    clicks.push_back ([] (CHSDlg& dialog) { dialog.m_cancel.triggerClick(); });
    CStyleDialogSteps steps (clicks);

    juce::File file;
    bool textFonts = true, engraver = true, spacing = true;
    EXPECT_FALSE (RunScoreStyleDialog (file, textFonts, engraver, spacing));
    EXPECT_EQ (steps.m_next, clicks.size());
    EXPECT_EQ (TextFonts (score), fontsBefore);
    EXPECT_EQ (score.m_engraver.staffIndent, engraverBefore.staffIndent);
    EXPECT_EQ (gEngraver.staffIndent, engraverBefore.staffIndent);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (score.GetCurrentTask(), nullptr);
    EXPECT_TRUE (NativeBytes (score) == before);
}

// Done through "Load Score Style": the row clicked last is loaded with the
// boxes as they were left (here without the note spacing) as one undo
// step, and Undo gives the native file output back byte for byte.
TEST_F (CHSDlgTest, DoneLoadsTheLastRowAsOneUndoStep)
{
    CScore score;
    ReferenceScore::Build (score);
    gScore = gMainScore = &score;
    const juce::MemoryBlock before = NativeBytes (score);
    const TNoteSpacing spacingBefore = score.m_noteSpacing;

    CStyleDialogSteps steps ({ [] (CHSDlg& dialog) { ClickStyleRow (dialog, 2); },
                               [] (CHSDlg& dialog) { ClickStyleRow (dialog, 1); },
                               [] (CHSDlg& dialog) { dialog.m_spacing.triggerClick(); },
                               [] (CHSDlg& dialog) { dialog.m_done.triggerClick(); } });
    LoadScoreStyle();

    EXPECT_EQ (steps.m_next, steps.m_steps.size());
    const TStyleLook& beta = kStyleLooks[1];
    EXPECT_EQ (TextFonts (score), LookFonts (beta));
    EXPECT_EQ (score.m_engraver.staffIndent, beta.staffIndent);
    EXPECT_EQ (score.m_engraver.systemSpace, beta.systemSpace);
    EXPECT_TRUE (SameSpacing (score.m_noteSpacing, spacingBefore));
    ASSERT_EQ (score.GetNumUndoTasks(), 1);
    EXPECT_EQ (score.GetUndoText(), "Undo Load Score Style");

    ASSERT_TRUE (score.Undo());
    EXPECT_TRUE (NativeBytes (score) == before);
}

// With a part shown the preview changes the part, and Cancel leaves both
// the part and the main score as they were.
TEST_F (CHSDlgTest, CancelWithAPartShownLeavesThePart)
{
    CScore main;
    ReferenceScore::Build (main);
    gScore = gMainScore = &main;
    main.RebuildParts();
    ASSERT_GT (main.CountParts(), 0);
    InstallPartExtraction();
    main.ShowPart (0, false);
    CScore* part = gScore;
    ASSERT_NE (part, &main);
    ASSERT_EQ (gMainScore, &main);
    const juce::MemoryBlock partBefore = NativeBytes (*part);
    const juce::MemoryBlock mainBefore = NativeBytes (main);
    const juce::String partFonts = TextFonts (*part);

    CStyleDialogSteps steps ({ [] (CHSDlg& dialog) { ClickStyleRow (dialog, 0); },
                               [&] (CHSDlg& dialog) {
                                   EXPECT_EQ (dialog.m_pTask->GetScore(), part);
                                   EXPECT_EQ (TextFonts (*part), LookFonts (kStyleLooks[0]));
                                   EXPECT_EQ (part->m_engraver.staffIndent, kStyleLooks[0].staffIndent);
                                   ClickStyleRow (dialog, 2);
                               },
                               [] (CHSDlg& dialog) { dialog.m_cancel.triggerClick(); } });
    juce::File file;
    bool textFonts = true, engraver = true, spacing = true;
    EXPECT_FALSE (RunScoreStyleDialog (file, textFonts, engraver, spacing));

    EXPECT_EQ (gScore, part);
    EXPECT_EQ (TextFonts (*part), partFonts);
    EXPECT_TRUE (NativeBytes (*part) == partBefore);
    EXPECT_TRUE (NativeBytes (main) == mainBefore);
}

// A click that can show nothing only puts the score back: a listed style
// deleted or spoilt before its row is clicked, and a style clicked with
// every box off. The score is as it was before the dialog even while the
// dialog still runs.
TEST_F (CHSDlgTest, AClickThatCanShowNothingOnlyRestores)
{
    struct TCase
    {
        const char* what;
        std::function<void (CHSDlg&)> spoil;
    };
    const juce::File beta = m_styles.getChildFile ("Beta.xml");
    const juce::String betaText = beta.loadFileAsString();
    const TCase cases[] = {
        { "deleted", [&] (CHSDlg&) { ASSERT_TRUE (beta.deleteFile()); } },
        { "not XML any more", [&] (CHSDlg&) { ASSERT_TRUE (beta.replaceWithText ("<ScoreStyle><Engraver")); } },
        { "empty", [&] (CHSDlg&) { ASSERT_TRUE (beta.replaceWithText ({})); } },
        { "every box off", [] (CHSDlg& dialog) {
              for (auto* box : { &dialog.m_textFonts, &dialog.m_engraver, &dialog.m_spacing })
                  box->setToggleState (false, juce::dontSendNotification);
          } },
    };
    for (const TCase& c : cases)
    {
        ASSERT_TRUE (beta.replaceWithText (betaText));
        CScore score;
        ReferenceScore::Build (score);
        gScore = gMainScore = &score;
        const juce::MemoryBlock before = NativeBytes (score);

        juce::MemoryBlock during;
        CStyleDialogSteps steps ({ [] (CHSDlg& dialog) { ClickStyleRow (dialog, 0); },
                                   [&] (CHSDlg& dialog) {
                                       EXPECT_NE (NativeBytes (score), before) << c.what;
                                       c.spoil (dialog);
                                       ClickStyleRow (dialog, 1);
                                   },
                                   [&] (CHSDlg& dialog) {
                                       during = NativeBytes (score);
                                       dialog.m_done.triggerClick();
                                   } });
        juce::File file;
        bool textFonts = true, engraver = true, spacing = true;
        EXPECT_TRUE (RunScoreStyleDialog (file, textFonts, engraver, spacing)) << c.what;
        EXPECT_EQ (file, beta) << c.what;
        EXPECT_TRUE (during == before) << c.what;
        EXPECT_TRUE (NativeBytes (score) == before) << c.what;
        gScore = gMainScore = nullptr;
    }
}

// Without a "Score Styles" folder, shared or the user's, the dialog has no
// list and no boxes; Done answers true with no file, which "Load Score
// Style" passes over.
TEST_F (CHSDlgTest, WithoutTheFolderDoneGivesNoFile)
{
    ASSERT_TRUE (m_styles.deleteRecursively());
    ASSERT_TRUE (GetUserScoreStylesFolder().deleteRecursively());
    CScore score;
    ScoreFixture::BuildLaidOut (score, 1, 2, 2, 1);
    gScore = gMainScore = &score;

    CStyleDialogSteps steps ({ [] (CHSDlg& dialog) {
                                   EXPECT_EQ (dialog.m_list.getParentComponent(), nullptr);
                                   EXPECT_EQ (dialog.m_textFonts.getParentComponent(), nullptr);
                                   EXPECT_TRUE (dialog.m_done.isVisible());
                                   dialog.m_done.triggerClick();
                               } });
    LoadScoreStyle();
    EXPECT_EQ (steps.m_next, 1u);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
}

// "Save Score Style As" offers the user's own styles folder (made for it),
// and the dialog lists the user's styles beside the shared ones, one row a
// name: a user style named as a shared one ("beta", in another case) is the
// one listed and previewed; a user file that is no style is left out.
TEST_F (CHSDlgTest, ListsTheUsersStylesBesideTheShared)
{
    const juce::File user = GetUserScoreStylesFolder();
    EXPECT_FALSE (user.isAChildOf (GetLibrariesFolder ({}))) << "the user's folder is not in the shared libraries";

    CScore source;
    ScoreFixture::Build (source, 1, 2, 2, 1);
    DressUp (source, kStyleLooks[2]);
    gScore = gMainScore = &source;
    juce::File offered;
    gDocumentLinks.chooseFile = [&offered] (const TFileChoice& choice) {
        offered = choice.start;
        return choice.start.getChildFile ("Mine");
    };
    SaveScoreStyle();
    gDocumentLinks.chooseFile = nullptr;
    gScore = gMainScore = nullptr;
    EXPECT_EQ (offered, user);
    EXPECT_TRUE (user.isDirectory());
    ASSERT_TRUE (user.getChildFile ("Mine.xml").existsAsFile());
    ASSERT_TRUE (user.getChildFile ("Mine.xml").copyFileTo (user.getChildFile ("beta.xml")));
    ASSERT_TRUE (user.getChildFile ("Notes.xml").replaceWithText ("<Notes/>"));

    CScore score;
    ReferenceScore::Build (score);
    gScore = gMainScore = &score;
    CStyleDialogSteps steps ({ [&] (CHSDlg& dialog) {
                                   EXPECT_EQ (dialog.m_list.m_rows, juce::StringArray ("Alpha", "beta", "Gamma", "Mine"));
                                   EXPECT_EQ (dialog.m_paths[1], user.getChildFile ("beta.xml").getFullPathName());
                                   EXPECT_EQ (dialog.m_paths[3], user.getChildFile ("Mine.xml").getFullPathName());
                                   ClickStyleRow (dialog, 1);
                               },
                               [&] (CHSDlg& dialog) {
                                   EXPECT_EQ (TextFonts (score), LookFonts (kStyleLooks[2])) << "the user's beta";
                                   dialog.m_cancel.triggerClick();
                               } });
    juce::File file;
    bool textFonts = true, engraver = true, spacing = true;
    EXPECT_FALSE (RunScoreStyleDialog (file, textFonts, engraver, spacing));
    EXPECT_EQ (steps.m_next, steps.m_steps.size());
}
