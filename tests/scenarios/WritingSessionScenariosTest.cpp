// A morning's writing in the running program, as a new user does it: File >
// New with E flat major and 6/8 chosen in the New Score dialog, the piano
// score cut to 11 measures through Delete Measure, notes typed in step
// input (letters, durations, an accidental, a rest, a triplet, a tie with
// ";"), a note put with the mouse and made a chord with an interval key,
// two measures copied with Ctrl+C and pasted with Ctrl+V and transposed in
// the Transpose dialog, a key change at measure 10 and a meter change at
// measure 11 through their dialogs, an mf and a crescendo from the dynamics
// box, a slur from the Notes menu, accents by their key, a verse from the
// lyric page, a chord symbol from the chord page, a rehearsal mark from the
// page's menu; the panels shown and hidden, two measures played, the audio
// exported through its dialog, the score saved, closed and opened again,
// printed to a PDF and exported as MusicXML and MIDI. At the end the score,
// the files and the answered dialogs are checked, and pictures of the page
// and of the PDF's first page are kept beside the test program
// (session-entry.png, session-marks.png, session-pdf-page1.png).

#include "app/CExportAudioDlg.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "audio/CScorePlayer.h"
#include "commands/OpenScores.h"
#include "items/CGuitarFrame.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/MidiFileNotes.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CTransposeDlg.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "commands/EditKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    constexpr int SESSION_MEASURES = 11;
    constexpr int SESSION_E_FLAT_CHOICE = 3;       // key chooser index
    constexpr int SESSION_6_8_BUTTON = 8;          // New Score meter button
    constexpr int SESSION_D_MAJOR_CHOICE = 10;
    constexpr int SESSION_D_MAJOR_KEY = 9;
    constexpr int SESSION_KEY_MEASURE = 9;         // measure 10, from 0
    constexpr int SESSION_METER_MEASURE = 10;      // measure 11
    constexpr int SESSION_TIE_MEASURE = 3;         // the tie from measure 4 into 5
    constexpr int SESSION_C5 = 72;
    constexpr int COPY = 0x2111;
    constexpr int ADD_SLUR = 0x2573;
    constexpr int MF_CELL = 5;
    constexpr int CRESCENDO_CELL = 16;

    class WritingSessionScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of a measure of a track in buffer order: "clock:pitch"
        // with a chord's pitches joined by "+", a rest as "clock:r".
        static juce::String Notes (int bar, int track = 0)
        {
            juce::StringArray notes;
            CTrkBar* trkBar = Score()->GetTrkBar (track, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return {};
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetStaff() != 0)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                juce::StringArray pitches;
                for (int part = 0; part < note.m_numParts; ++part)
                    pitches.add (juce::String (note.GetPart (part)->m_pitch));
                notes.add (juce::String (item->GetClock()) + ":" + (note.m_numParts == 0 ? "r" : pitches.joinIntoString ("+")));
            }
            return notes.joinIntoString (" ");
        }

        // The live items of a type in a measure of the first track.
        static std::vector<CBarItem*> ItemsOf (int bar, TItemType type)
        {
            std::vector<CBarItem*> found;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    found.push_back (item);
            return found;
        }

        static int CountOf (TItemType type)
        {
            int count = 0;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                count += static_cast<int> (ItemsOf (bar, type).size());
            return count;
        }

        // A click of the server's pointer on a panel's component, waited for.
        static void Click (juce::Component& component, juce::Point<int> at) { ClickNowAt (component, at); }

        // A click through the window system, waited for.
        static bool ClickThroughWindow (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            return RunLoopUntil ([&done] { return done; });
        }

        // A tab of the tool panel's strip clicked; true once its page shows.
        static bool ClickToolTab (int tabIndex, juce::Component& page)
        {
            CToolPanel& tools = *gToolPanelPane;
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            Click (tools, { tabIndex * tabWidth + tabWidth / 2, 9 });
            auto& animator = juce::Desktop::getInstance().getAnimator();
            return RunLoopUntil ([&] { return page.isShowing() && ! animator.isAnimating() && gSlidingPanel == nullptr; });
        }

        // A cell of a box of the symbol panel clicked (its section opened
        // first): the box's tool becomes the insert tool's.
        static testing::AssertionResult ChooseCell (int kind, int cell)
        {
            if (! RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "the symbol panel does not show";
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == kind)
                {
                    if (! section.m_bOpen)
                        Click (section, { 30, 10 });
                    CToolBox& box = *section.GetBox();
                    Click (box, box.GetCellRect (cell).getCentre());
                    if (gToolState.m_kind != kind || gToolState.m_code != box.m_codes[static_cast<std::size_t> (cell)])
                        return testing::AssertionFailure() << "the tool is kind " << gToolState.m_kind << " code " << gToolState.m_code;
                    return testing::AssertionSuccess();
                }
            return testing::AssertionFailure() << "no section of kind " << kind;
        }

        // Typed keys, each taken.
        void Type (std::initializer_list<const char*> keys)
        {
            for (const char* key : keys)
                ASSERT_TRUE (PressKey (juce::String (key))) << key;
            RunPostedMessages();
        }

        // The measure selected with the selection tool: its transport button
        // clicked (the Selection Tool command goes back to the tool used
        // before when the selection tool is already current), Edit > Select
        // None (a note clicked in is still selected), Ctrl and a
        // double click on an empty place above its notes, Shift and a click
        // in a later measure extending it.
        void SelectMeasures (int first, int last)
        {
            ASSERT_TRUE (ClickThroughWindow (gTransport->m_selectBtn));
            ASSERT_EQ (gToolState.m_tool, 0);
            if (IsCommandEnabled (CMD_SELECT_NONE))
            {
                ASSERT_TRUE (Perform (CMD_SELECT_NONE));
            }
            ClickPage (0, PagePoint (first, 1380, 6), juce::ModifierKeys::ctrlModifier, 2);
            if (last != first)
                ClickPage (0, PagePoint (last, 1380, 6), juce::ModifierKeys::shiftModifier);
            ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected > 0; })) << "nothing selected";
        }

        // The C5 heads of the first track in score order, with their tie
        // marks: "measure:clock in out".
        static juce::String TiedCs()
        {
            juce::StringArray found;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : ItemsOf (bar, NOTE_OBJ))
                {
                    const auto& note = static_cast<const CRawNote&> (*item);
                    for (int h = 0; h < note.m_numParts; ++h)
                        if (note.GetPart (h)->m_pitch == SESSION_C5 && (note.GetPart (h)->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0)
                        {
                            juce::String text = juce::String (bar) + ":" + juce::String (item->GetClock());
                            if ((note.GetPart (h)->m_links & THeadPart::TIE_IN) != 0)
                                text << " in";
                            if ((note.GetPart (h)->m_links & THeadPart::TIE_OUT) != 0)
                                text << " out";
                            found.add (text);
                        }
                }
            return found.joinIntoString (", ");
        }

        // Every measure's notes, one line a measure.
        static juce::String AllNotes()
        {
            juce::StringArray lines;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                lines.add (juce::String (bar + 1) + ": " + Notes (bar));
            return lines.joinIntoString ("\n");
        }

        // The key set through its dialogs; true once it stands in the measure.
        bool SetKey (int bar, int choice)
        {
            return SetKeyThroughTheDialog (bar, choice) && RunLoopUntil ([bar] { return ! ItemsOf (bar, KEYSIG_OBJ).empty(); });
        }
    };
}

TEST_F (WritingSessionScenariosTest, ElevenMeasuresInEFlatWrittenPlayedSavedPrintedAndExported)
{
    // --- File > New: E flat major and 6/8 in the New Score dialog. ---
    ASSERT_TRUE (NewScoreFromTemplate ("Piano", [] (CNewScoreDlg& dialog) {
        ChooseKeyInNewScoreDialog (dialog, SESSION_E_FLAT_CHOICE);
        Click (dialog.m_meterBtns, dialog.m_meterBtns.GetButtonRect (SESSION_6_8_BUTTON).getCentre());
        EXPECT_EQ (dialog.m_meterBtns.m_selected, SESSION_6_8_BUTTON);
    }));
    ASSERT_EQ (Score()->GetTrack (0)->m_key, 3) << "E flat major";
    ASSERT_EQ (Score()->GetBar (0)->m_meter.m_barClocks, 1440) << "6/8";

    // Measures > Delete Measure: 12 to the end go.
    const int made = Score()->GetNumBars();
    ASSERT_GT (made, SESSION_MEASURES);
    Score()->SetCurPosition (0, 0, SESSION_MEASURES, 0);
    AnswerDialog<CAddBarDlg> ("Delete Measure", [made] (CAddBarDlg& dialog) {
        ScenarioClicks::InTurn ({ ScenarioKeys::Typed (dialog.m_first, juce::String (SESSION_MEASURES + 1)),
                                  ScenarioKeys::Typed (dialog.m_last, juce::String (made)), ScenarioClicks::Clicked (dialog.m_done) },
                                [] {});
    });
    ASSERT_TRUE (Perform (CMD_DELETE_MEASURE));
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->GetNumBars() == SESSION_MEASURES; }));
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_NE (PaintedPagePane (0), nullptr);

    // --- Step input: the note box's button, eighths typed. ---
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& noteBox = *gSymbolPanel->GetNoteBox();
    ASSERT_TRUE (ClickThroughWindow (noteBox.m_stepInputBtn));
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    Type ({ "8" });
    // Measure 1: E flat, F, G, A flat, G, F (the letters take the key's notes).
    Type ({ "e", "Return", "f", "Return", "g", "Return", "a", "Return", "g", "Return", "f", "Return" });
    EXPECT_EQ (Notes (0), "0:63 240:65 480:67 720:68 960:67 1200:65");
    // Measure 2: a triplet of eighths B flat, C, D; a dotted quarter E flat; an eighth D.
    Type ({ "3", "b", "Return", "c", "Return", "d", "Return", "3", "4", ".", "e", "Return", ".", "8", "d", "Return" });
    EXPECT_EQ (Notes (1), "0:70 160:72 320:74 480:75 1200:74");
    // Measure 3: a dotted quarter B flat, an eighth rest, A natural, B flat.
    Type ({ "4", ".", "b", "Return", ".", "8", "r", "n", "a", "Return", "b", "Return" });
    EXPECT_EQ (Notes (2), "0:70 960:69 1200:70");
    // Measures 4 and 5: a dotted half C5 tied into the next measure's.
    Type ({ "2", ".", "c", "Return", ";", "c", "Return" });
    EXPECT_EQ (Notes (3), "0:72");
    EXPECT_EQ (Notes (4), "0:72");
    EXPECT_EQ (TiedCs(), "3:0 out, 4:0 in");
    ASSERT_TRUE (Perform (CMD_STEP_INPUT));
    ASSERT_FALSE (gStepInputOn);

    // --- The mouse: a note clicked with the insert tool, a third added by its key. ---
    // Step input left the insert tool current; its button keeps it (its
    // command would go back to the selection tool).
    ASSERT_TRUE (ClickThroughWindow (gTransport->m_insertBtn));
    ASSERT_EQ (gToolState.m_tool, 1);
    ClickPage (0, PagePoint (5, 0, -4));
    ASSERT_TRUE (RunLoopUntil ([] { return Notes (5).isNotEmpty(); })) << "the click entered no note";
    EXPECT_TRUE (PressKey ("Shift+3"));
    EXPECT_EQ (Notes (5), "0:63+67") << "E flat with the G above";
    // Measures 9 to 11 clicked in: B flat, D and G.
    ClickPage (0, PagePoint (8, 0, 0));
    ClickPage (0, PagePoint (9, 0, 2));
    ClickPage (0, PagePoint (10, 0, -2));
    EXPECT_EQ (Notes (8), "0:70");
    EXPECT_EQ (Notes (9), "0:74");
    EXPECT_EQ (Notes (10), "0:67");

    // --- Ctrl+C and Ctrl+V: measures 1 and 2 again as 7 and 8, then a second higher. ---
    SelectMeasures (0, 1);
    ASSERT_TRUE (IsCommandEnabled (COPY));
    EXPECT_TRUE (PressKey ("Ctrl+c"));
    ClickPage (0, PagePoint (6, 0, 6));
    ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected == 0; }));
    EXPECT_TRUE (PressKey ("Ctrl+v"));
    EXPECT_EQ (Notes (6), Notes (0));
    EXPECT_EQ (Notes (7), Notes (1));
    SelectMeasures (6, 7);
    bool transposed = false;
    AnswerDialog<CTransposeDlg> ("Transpose", [&transposed] (CTransposeDlg& dialog) {
        for (juce::Button* radio : { static_cast<juce::Button*> (&dialog.m_diatonicBtn), static_cast<juce::Button*> (&dialog.m_upBtn) })
            EXPECT_TRUE (TickNow (*radio)) << radio->getButtonText();
        EXPECT_TRUE (ChooseNow (dialog.m_intervalCombo, dialog.m_intervalCombo.getItemText (1)));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&transposed] { transposed = true; });
    });
    EXPECT_TRUE (PressKey ("Ctrl+t"));
    ASSERT_TRUE (RunLoopUntil ([&transposed] { return transposed && NoModal(); }));
    EXPECT_EQ (Notes (6), "0:65 240:67 480:68 720:70 960:68 1200:67") << "a second up in the key";

    // --- A key change at measure 10 and a meter change at 11. ---
    ASSERT_TRUE (SetKey (SESSION_KEY_MEASURE, SESSION_D_MAJOR_CHOICE));
    AnswerMeterDialog (3, 4);
    Score()->SetCurPosition (0, 0, SESSION_METER_MEASURE, 0);
    ASSERT_TRUE (Perform (CMD_TIME_SIGNATURE));
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->GetBar (SESSION_METER_MEASURE)->m_meter.m_topNum == 3; }));
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "session-entry.png");

    // --- Marks: mf and a crescendo from the dynamics box, a slur, accents. ---
    ASSERT_TRUE (Perform (CMD_OPEN_SYMBOL_TOOLS));
    ASSERT_TRUE (ChooseCell (CToolBox::DYNAMICS_KIND, MF_CELL));
    ClickPage (0, PagePoint (0, 0, -10));
    ASSERT_TRUE (RunLoopUntil ([] { return ! ItemsOf (0, DYNAMIC_OBJ).empty(); })) << "no mf";
    ASSERT_TRUE (ChooseCell (CToolBox::DYNAMICS_KIND, CRESCENDO_CELL));
    // Below the dotted quarter: under the triplet its bracket would be
    // pressed (and selected) instead.
    ClickPage (0, PagePoint (1, 480, -10));
    EXPECT_TRUE (RunLoopUntil ([] { return CountOf (HAIRPIN_OBJ) > 0; })) << "no crescendo";
    SelectMeasures (0, 0);
    ASSERT_TRUE (Perform (ADD_SLUR));
    EXPECT_EQ (ItemsOf (0, SLUR_OBJ).size(), 1u);
    SelectMeasures (2, 2);
    EXPECT_TRUE (PressKey ("/"));
    Perform (CMD_SELECT_NONE);

    // --- A verse from the lyric page. ---
    CToolPanel& tools = *gToolPanelPane;
    ASSERT_TRUE (ClickToolTab (CToolPanel::LYRICS_TAB, tools.m_lyricPage));
    CLyricPanel& lyrics = tools.m_lyricPage;
    TypeInto (lyrics.m_measureField, "2");
    TypeInto (lyrics.m_measureField, "1");
    ASSERT_EQ (Score()->m_context.m_measure, 0) << "the measure field puts the cursor in the first measure";
    ASSERT_TRUE (ClickThroughWindow (lyrics.m_editor));
    ASSERT_TRUE (RunLoopUntil ([&lyrics] { return lyrics.m_editor.hasKeyboardFocus (true); }));
    for (const juce::juce_wchar c : juce::String ("Sing a mor-ning song, now"))
        PressKey (c == ' ' ? juce::KeyPress (juce::KeyPress::spaceKey, 0, ' ') : juce::KeyPress (static_cast<int> (c), 0, c));
    ASSERT_TRUE (ClickThroughWindow (lyrics.m_applyButton));
    ASSERT_TRUE (RunLoopUntil ([] { return ItemsOf (0, LYRIC_OBJ).size() == 6; })) << ItemsOf (0, LYRIC_OBJ).size() << " syllables";
    ASSERT_TRUE (ClickThroughWindow (gTransport->m_selectBtn));

    // --- A chord symbol from the chord page. ---
    ASSERT_TRUE (ClickToolTab (CToolPanel::CHORDS_TAB, tools.m_chordPage));
    ClickPage (0, PagePoint (0, 0, 14));
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && ! gTextInputBox->m_bLyric && gTextInputBox->hasKeyboardFocus (true); }));
    for (const char key : { 'E', 'b' })
        PressKey (juce::KeyPress (key, 0, static_cast<juce::juce_wchar> (key)));
    PressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (RunLoopUntil ([] { return ! ItemsOf (0, GUITARFRAME_OBJ).empty(); })) << "no chord symbol";

    // --- A rehearsal mark from the page's menu. ---
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    bool marked = false;
    AnswerModal ("the page's menu", [] (juce::Component&) { ScenarioClicks::ClickThroughMenu ({ "Text", "Rehearsal..." }, [] {}); });
    AnswerDialog<CTextEditDlg> ("Rehearsal Text", [&marked] (CTextEditDlg& dialog) {
        RunLoopUntil ([&dialog] { return ! dialog.isTimerRunning() && dialog.m_frame.isShowing() && dialog.m_text.hasKeyboardFocus (false); });
        EXPECT_TRUE (ScenarioKeys::TypeOver (dialog.m_frame, "A"));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [&marked] { marked = true; });
    });
    ASSERT_TRUE (InFront());
    RightClickPage (0, PagePoint (3, 0, 12));
    ASSERT_TRUE (RunLoopUntil ([&marked] { return marked && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "session-marks.png");
    TestEnvironment::WritePictureBesideProgram (PagePicture (0), "session-marks-page.png");

    // --- The panels shown and hidden. ---
    for (const int panel : { CMD_INSPECTOR_PANEL, CMD_INSPECTOR_PANEL, CMD_TOOL_PANEL, CMD_TOOL_PANEL })
        EXPECT_TRUE (Perform (panel)) << panel;
    ASSERT_TRUE (RunLoopUntil ([] { return gSlidingPanel == nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));

    // --- Two measures played, the audio exported through its dialog. ---
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_TRUE (StartAudioClock());
    PlayTwoMeasuresWithTheViewFollowing();
    const auto exports = m_root.getChildFile ("Exports");
    gAudioExportFolder = exports.getFullPathName();
    bool exported = false;
    AnswerDialog<CExportAudioDlg> ("export audio", [&exported] (CExportAudioDlg& dialog) {
        EXPECT_TRUE (TypeNow (dialog.m_fileNameBox, "Morning"));
        EXPECT_TRUE (ChooseNow (dialog.m_formatList, dialog.m_formatList.getItemText (dialog.m_formatList.indexOfItemId (2))));
        EXPECT_TRUE (TickNow (dialog.m_modeBtns[0]));
        EXPECT_TRUE (ClickNow (dialog.m_startBtn));
        // The run may be over before the loop first looks: the wait is for
        // its end, the status line's word of a file.
        exported = RunLoopUntil ([&] {
            return ! dialog.IsRunning() && dialog.m_statusLabel.isVisible() && dialog.m_statusLabel.getText().startsWith ("Written");
        }, WAIT_LIMIT_MS);
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (Perform (CMD_EXPORT_AUDIO));
    ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_TRUE (exported);
    EXPECT_GT (exports.getChildFile ("Morning.wav").getSize(), 44) << "the sound file";

    // --- Saved, closed, opened again. ---
    const juce::String written = AllNotes();
    const auto saved = m_root.getChildFile ("Morning.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (saved));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    RunPostedMessages();

    // --- The score as written. ---
    EXPECT_EQ (Score()->GetNumBars(), SESSION_MEASURES);
    EXPECT_EQ (AllNotes(), written);
    EXPECT_EQ (TiedCs(), "3:0 out, 4:0 in");
    ASSERT_EQ (ItemsOf (SESSION_KEY_MEASURE, KEYSIG_OBJ).size(), 1u);
    EXPECT_EQ (static_cast<CKeySig*> (ItemsOf (SESSION_KEY_MEASURE, KEYSIG_OBJ)[0])->m_concertKey, SESSION_D_MAJOR_KEY);
    EXPECT_EQ (Score()->GetBar (SESSION_METER_MEASURE)->m_meter.m_topNum, 3);
    EXPECT_EQ (ItemsOf (1, TUPLET_OBJ).size(), 1u) << "the triplet";
    EXPECT_EQ (ItemsOf (0, DYNAMIC_OBJ).size(), 1u) << "the mf";
    EXPECT_EQ (CountOf (HAIRPIN_OBJ), 1) << "the crescendo";
    EXPECT_EQ (ItemsOf (0, SLUR_OBJ).size(), 1u) << "the slur";
    EXPECT_EQ (ItemsOf (0, LYRIC_OBJ).size(), 6u) << "the verse";
    EXPECT_EQ (ItemsOf (0, GUITARFRAME_OBJ).size(), 1u) << "the chord symbol";
    int rehearsal = 0;
    CBarItem* cursor = nullptr;
    while (Score()->GetBar (3)->FindItemAt (cursor, TEXT_OBJ))
        rehearsal += ! cursor->IsMarkedDeleted() && static_cast<CText*> (cursor)->m_textKind == CText::REHEARSAL_TEXT ? 1 : 0;
    EXPECT_EQ (rehearsal, 1) << "the rehearsal mark";

    // --- Printed to a PDF. ---
    const auto pdf = m_root.getChildFile ("Morning.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_GE (PdfTools::Info (pdf, "Pages").getIntValue(), 1);
    const auto page = PdfTools::PagePicture (pdf, 1, 100);
    ASSERT_TRUE (page.isValid()) << "pdftoppm made no picture";
    TestEnvironment::WritePictureBesideProgram (page, "session-pdf-page1.png");

    // --- Exported as MIDI: the tied C5 struck once. ---
    const auto midi = m_root.getChildFile ("Morning.mid");
    ASSERT_TRUE (ExportMidi (midi));
    std::vector<int> strikes;
    for (const auto& [tick, pitch] : MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (midi)))
        if (pitch == SESSION_C5)
            strikes.push_back (tick);
    EXPECT_NE (std::find (strikes.begin(), strikes.end(), SESSION_TIE_MEASURE * 1440), strikes.end()) << "the tie's first C";
    EXPECT_EQ (std::find (strikes.begin(), strikes.end(), (SESSION_TIE_MEASURE + 1) * 1440), strikes.end()) << "the tied C struck again";

    // --- Exported as MusicXML and brought back in with the same notes. ---
    const auto xml = m_root.getChildFile ("Morning.xml");
    AnswerFileChooser (xml);
    ASSERT_TRUE (Perform (CMD_EXPORT_MUSICXML));
    const juce::String xmlText = xml.loadFileAsString();
    EXPECT_TRUE (xmlText.contains ("<tie type=\"stop\"")) << "the tie's stop";
    EXPECT_TRUE (xmlText.contains ("<accent")) << "the accents";
    EXPECT_TRUE (xmlText.contains ("<wedge")) << "the crescendo";
    const CScore* const savedScore = Score();
    AnswerFileChooser (xml);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([savedScore] { return Score() != nullptr && Score() != savedScore; }));
    RunPostedMessages();
    EXPECT_EQ (AllNotes(), written) << "the MusicXML brought back in";
    EXPECT_EQ (TiedCs(), "3:0 out, 4:0 in");

    EXPECT_TRUE (m_unanswered.isEmpty()) << "left unanswered: " << m_unanswered.joinIntoString (", ");
}
