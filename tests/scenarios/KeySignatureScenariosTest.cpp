// A key signature set in the running program: in a new piano score the
// cursor is put in the second measure and Measures > Set Key Signature
// performed as the menu does; the dialog shows C major, its key button
// (clicked through the window system's mouse) opens the key chooser, a
// click on D major there takes it, and Done (clicked likewise) puts the
// key on the page: two sharps drawn at the start of the measure on the
// lower staff, one undo step named as the command. Edit > Undo takes the
// key away and the page and the saved score are as before. A key set in
// the middle of a written piece gets room of its own before the measure's
// first note and rest, on the page, after a save and reopening, and in
// print.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "platform/CPrintDestinations.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MorningPiece.h"
#include "support/PdfTools.h"
#include "ui/dialogs/CPrintDialog.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/edit/KeySigName.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    constexpr int KEY_SCENARIO_D_MAJOR = 9;                  // key table code
    constexpr int KEY_SCENARIO_D_MAJOR_CHOICE = 10;          // chooser index

    class KeySignatureScenariosTest : public ProgramFixture
    {
    protected:
        // The key signatures of the first track in a measure, by key.
        static std::vector<int> KeysIn (int bar)
        {
            std::vector<int> keys;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->m_pItems->GetLiveRecords())
                if (item->m_type == KEYSIG_OBJ)
                    keys.push_back (static_cast<CKeySig*> (item)->m_concertKey);
            return keys;
        }

        // The start of the measure on a staff away from the cursor: the
        // piano's lower staff (the second track's staff when the first has
        // one), its first 60 pixels.
        static juce::Rectangle<int> KeyArea (int bar)
        {
            CTrkBar* trkBar = Score()->GetTrkBar (0, bar);
            trkBar->LinkChain();
            juce::Rectangle<int> staff;
            trkBar->GetStaffRect (staff, 1);
            if (staff.isEmpty() && Score()->GetNumTracks() > 1)
            {
                trkBar = Score()->GetTrkBar (1, bar);
                trkBar->LinkChain();
                trkBar->GetStaffRect (staff, 0);
            }
            return staff.withWidth (std::min (60, staff.getWidth()));
        }

        // The key set through its dialogs; true once it stands in the measure.
        bool SetKeyInMeasure (int bar, int choice)
        {
            return SetKeyThroughTheDialog (bar, choice) && RunLoopUntil ([bar] { return ! KeysIn (bar).empty(); });
        }

        // Where the page that shows a measure draws the key signature's
        // accidentals over that measure's noteheads and rests: on each staff
        // of the first track, the rightmost ink of a sharp, flat or natural
        // in the measure must end left of the first head's or rest's ink
        // (the measure holds no note with an accidental of its own). One
        // line a staff that fails; empty when the key has its own room.
        static juce::String KeyOverNotes (int bar)
        {
            CScore& score = *Score();
            CBar& measure = *score.GetBar (bar);
            CLine& line = *score.GetLine (measure.m_lineIndex);
            line.LinkChain();
            CTrkBar& trkBar = *score.GetTrkBar (0, bar);
            trkBar.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            const std::vector<std::uint16_t> accidentals { 0xE260, 0xE261, 0xE262 };
            std::vector<std::uint16_t> heads = DrawnGlyphBoxes::NoteheadGlyphs();
            for (std::uint16_t rest = 0xE4E2; rest <= 0xE4E6; ++rest)
                heads.push_back (rest);

            CRecordingArtist artist;
            std::vector<std::uint16_t> all = accidentals;
            all.insert (all.end(), heads.begin(), heads.end());
            DrawnGlyphBoxes::UseRealWidths (artist, staff.GetMusicFontSize (0), all);
            {
                const CArtistSwap recording (artist);
                score.GetPage (line.m_pageNumber >= 0 ? line.m_pageNumber : 0)->Draw();
            }

            const float left = static_cast<float> (measure.GetLeft()), right = static_cast<float> (measure.GetRight());
            const auto keys = DrawnGlyphBoxes::Boxes (artist, accidentals);
            const auto notes = DrawnGlyphBoxes::Boxes (artist, heads);
            juce::String found;
            for (int s = 0; s < 2; ++s)
            {
                juce::Rectangle<int> rows;
                trkBar.GetStaffRect (rows, s);
                if (rows.isEmpty())
                    continue;
                const auto band = rows.toFloat().expanded (0.0f, 3.0f * staff.GetSpaceSize (0));
                const auto inMeasure = [&] (const DrawnGlyphBoxes::TBox& box) {
                    const auto centre = box.box.getCentre();
                    return centre.x >= left && centre.x < right && band.contains (centre);
                };
                float keyRight = -1.0e9f, firstNote = 1.0e9f;
                int keyCount = 0;
                for (const auto& box : keys)
                    if (inMeasure (box))
                    {
                        keyRight = std::max (keyRight, box.box.getRight());
                        ++keyCount;
                    }
                for (const auto& box : notes)
                    if (inMeasure (box))
                        firstNote = std::min (firstNote, box.box.getX());
                if (keyCount == 0)
                    found << "staff " << s << ": no key signature drawn in the measure\n";
                else if (keyRight > firstNote)
                    found << "staff " << s << ": the key reaches " << juce::String (keyRight, 1) << ", the first head or rest begins at "
                          << juce::String (firstNote, 1) << "\n";
            }
            return found;
        }
    };
}

TEST_F (KeySignatureScenariosTest, KeyChosenInTheChooserShowsOnThePageAndUndoes)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_GE (Score()->GetNumBars(), 3);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    Score()->SetCurPosition (0, 0, 1, 0);
    RunPostedMessages();
    const juce::Rectangle<int> area = KeyArea (1);
    ASSERT_FALSE (area.isEmpty());
    const int inkedBefore = InkedIn (area);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    ASSERT_TRUE (KeysIn (1).empty());
    ASSERT_TRUE (IsCommandEnabled (CMD_KEY_SIGNATURE));

    bool done = false;
    int shownChoice = -1;
    juce::String buttonAfterChoice;
    AnswerDialog<CKeySigDlg> ("Set Key Signature", [&] (CKeySigDlg& dialog) {
        shownChoice = dialog.m_keyPane.m_keyIndex;
        ScenarioClicks::ClickThroughPeer (dialog.m_keyButton, [&dialog, &done, &buttonAfterChoice] {
            buttonAfterChoice = dialog.m_keyButton.getButtonText();
            ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
        });
    });
    AnswerDialog<CChooseKeyDlg> ("Choose Key", [] (CChooseKeyDlg& chooser) {
        CKSPane& pane = chooser.m_panes[KEY_SCENARIO_D_MAJOR_CHOICE];
        ScenarioClicks::WhenShowing (chooser.m_frame, [&chooser, &pane] {
            EXPECT_TRUE (chooser.m_panes[0].m_bSelected);
            // The chooser's keys drawn on the screen, then its picture.
            ScenarioClicks::WhenTrue ([&chooser] { return InkedOnScreen (chooser.m_frame) > 200; }, [&pane] {
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "KeySignatureChooserOnScreen.png");
                ScenarioClicks::ClickThroughPeer (pane, [] {});
            });
        });
    });
    ASSERT_TRUE (Perform (CMD_KEY_SIGNATURE));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    ASSERT_TRUE (RunLoopUntil ([] { return ! KeysIn (1).empty(); }));
    RunPostedMessages();

    EXPECT_EQ (shownChoice, 0);
    EXPECT_EQ (buttonAfterChoice, GetKeySigName (KEY_SCENARIO_D_MAJOR_CHOICE));
    EXPECT_EQ (KeysIn (1), std::vector<int> { KEY_SCENARIO_D_MAJOR });
    EXPECT_EQ (UndoState().undoText, "Undo Set Key Signature");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    ASSERT_TRUE (RunLoopUntil ([&] { return InkedIn (area) > inkedBefore; }));
    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "KeySignatureOnPage.png");

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (RunLoopUntil ([] { return KeysIn (1).empty(); }));
    ASSERT_TRUE (RunLoopUntil ([&] { return InkedIn (area) == inkedBefore; }));
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}

// The piece written in E flat, then Measures > Set Key Signature at measure
// 10 (or 11, whichever stands inside a system) with D major chosen in the chooser (three naturals and two sharps in
// the middle of a system): on both staves of the piano the signature ends
// before the measure's first note and its whole rest begin, as a key at a
// system's start does; the same after File > Save As, Close and File >
// Open. The printed page is kept beside the program as
// key-change-page1.png.
TEST_F (KeySignatureScenariosTest, KeyChangedMidScoreMakesRoomBeforeTheFirstNote)
{
    const auto source = MorningPiece::Write (m_root, "Morning Song.xml");
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_TRUE (ScoreSettled());
    // The first measure of the plain ending that stands inside a system.
    int bar = MorningPiece::KEY_CHANGE_MEASURE;
    while (bar < MorningPiece::NUM_MEASURES - 1 && Score()->GetBar (bar)->m_lineIndex != Score()->GetBar (bar - 1)->m_lineIndex)
        ++bar;
    ASSERT_EQ (Score()->GetBar (bar)->m_lineIndex, Score()->GetBar (bar - 1)->m_lineIndex) << "the measure is inside a system";
    ASSERT_TRUE (SetKeyInMeasure (bar, KEY_SCENARIO_D_MAJOR_CHOICE));
    ASSERT_TRUE (ScoreSettled());
    EXPECT_EQ (KeysIn (bar), std::vector<int> { KEY_SCENARIO_D_MAJOR });
    EXPECT_EQ (Score()->GetBar (bar)->m_lineIndex, Score()->GetBar (bar - 1)->m_lineIndex) << "the measure still inside its system";
    EXPECT_EQ (KeyOverNotes (bar), juce::String()) << "on the page";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "key-change-window.png");

    const auto saved = m_root.getChildFile ("Morning Song.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (saved));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_TRUE (ScoreSettled());
    EXPECT_EQ (KeysIn (bar), std::vector<int> { KEY_SCENARIO_D_MAJOR });
    EXPECT_EQ (KeyOverNotes (bar), juce::String()) << "after reopening";

    const auto pdf = m_root.getChildFile ("Morning Song.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto page = PdfTools::PagePicture (pdf, 1, 100);
    ASSERT_TRUE (page.isValid()) << "pdftoppm made no picture";
    TestEnvironment::WritePictureBesideProgram (page, "key-change-page1.png");
}
