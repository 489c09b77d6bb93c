// The chord page on the real tool panel's Chords tab, over a small chord
// library: the root and bass menus and their spellings, the typed chord
// names and their 750 ms runs, the chord-name reader, the interval row, the
// default frame of a chord the library lacks, MIDI chords from a fed input
// queue, the display settings and fonts written into the score, and a
// selected chord symbol changed through undo and redo.

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/ScoreAccessors.h"
#include "app/PageEditing.h"
#include "commands/PanelItemCommands.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScoreNavigation.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/ChordTables.h"
#include "support/MouseEvents.h"
#include "support/MusicXmlFixture.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

namespace
{
    // A frame of the library: tuning 0 (six strings), its chord and its
    // frets, first string first (-1 muted).
    CGuitarFrame Chord (int root, int type, int bass, std::vector<int> frets, int startFret = 0)
    {
        CGuitarFrame frame {};
        frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        frame.InitNew();
        frame.m_root = static_cast<std::uint8_t> (root);
        frame.m_chordType = static_cast<std::uint8_t> (type);
        frame.m_bass = static_cast<std::uint8_t> (bass);
        frame.m_startFret = static_cast<std::uint8_t> (startFret);
        frame.m_uniqueID = static_cast<std::int16_t> (gChordSuffixes[static_cast<std::size_t> (type)].intervals);
        for (std::size_t s = 0; s < frets.size(); ++s)
            frame.m_fretPos[s] = static_cast<std::int8_t> (frets[s]);
        return frame;
    }

    // The fixture library's indices.
    enum
    {
        C_MAJOR, C_MAJOR_BARRE, C_OVER_E, G_SEVEN, A_MAJOR, A_MINOR, B_FLAT, C_MINOR_SEVEN, NUM_FIXTURE_CHORDS
    };

    void FillLibrary()
    {
        gGuitarLib.ClearChords();
        gGuitarLib.AddChord (Chord (0, 0, 0, { 0, 1, 0, 2, 3, -1 }));
        gGuitarLib.AddChord (Chord (0, 0, 0, { 0, 2, 2, 2, 0, -1 }, 3));
        gGuitarLib.AddChord (Chord (0, 0, 4, { 0, 1, 0, 2, 3, 0 }));
        gGuitarLib.AddChord (Chord (7, 16, 7, { 1, 0, 0, 0, 2, 3 }));
        gGuitarLib.AddChord (Chord (9, 0, 9, { 0, 2, 2, 2, 0, -1 }));
        gGuitarLib.AddChord (Chord (9, 1, 9, { 0, 1, 2, 2, 0, -1 }));
        gGuitarLib.AddChord (Chord (10, 0, 10, { 1, 3, 3, 3, 1, -1 }, 1));
        gGuitarLib.AddChord (Chord (0, 42, 0, { 3, 4, 3, 5, 3, -1 }, 0));
    }

    class CChordPanelTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            FillLibrary();
            m_tools = std::make_unique<CToolPanel>();
            m_tools->setSize (280, 900);
            m_tools->SelectTab (CToolPanel::CHORDS_TAB, false);
            gToolState.m_tool = TToolState::INSERT_TOOL;
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                m_menuTexts.clear();
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                    if (! it.getItem().isSeparator)
                        m_menuTexts.add (it.getItem().text);
                return m_menuAnswer;
            };
        }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            m_tools.reset();
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        CChordPanel& Page() { return m_tools->m_chordPage; }
        CChordView& Grid() { return Page().GetFrameGrid(); }

        // A menu button clicked with the menu answering an item.
        void ChooseFromMenu (CMenuButton& button, int item)
        {
            m_menuAnswer = item;
            Page().buttonClicked (&button);
        }

        // A key as the keyboard gives it.
        static juce::KeyPress Key (juce::juce_wchar c)
        {
            const bool capital = c >= 'A' && c <= 'Z';
            return juce::KeyPress (static_cast<int> (c), capital ? juce::ModifierKeys::shiftModifier : 0, c);
        }

        std::unique_ptr<CToolPanel> m_tools;
        juce::StringArray m_menuTexts;
        int m_menuAnswer = 0;
    };
}

// The note menus: the black keys named both ways, the spelling each choice
// gives, "Enharmonic" from either menu.
TEST_F (CChordPanelTest, RootAndBassMenusSpellTheirChoices)
{
    ChooseFromMenu (Page().m_rootButton, 11);   // A#
    EXPECT_EQ (Page().m_rootButton.getButtonText(), "A#/Bb");
    EXPECT_EQ (Page().m_bassButton.getButtonText(), "A#/Bb");
    EXPECT_TRUE (gRootFlat);
    EXPECT_EQ (m_menuTexts.size(), 13);
    EXPECT_EQ (m_menuTexts[1], "C#/Db");
    EXPECT_EQ (m_menuTexts[12], "Enharmonic (h)");
    EXPECT_EQ (Grid().m_chordRoot, 10);
    EXPECT_EQ (Grid().m_chordBass, 10);

    struct TCase
    {
        int root;       // menu item of the root (pitch class + 1)
        int bass;       // menu item of the bass
        bool bassFlat;
    };
    const TCase cases[] = {
        { 11, 7, true },    // Gb under Bb: both black keys, the root's spelling
        { 1, 7, false },    // Gb under C: 6 is named with a sharp
        { 1, 11, true },    // Bb under C: named with a flat
        { 2, 9, false },    // G# under C#: both black, the root's sharp
    };
    for (const TCase& c : cases)
    {
        ChooseFromMenu (Page().m_rootButton, c.root);
        ChooseFromMenu (Page().m_bassButton, c.bass);
        EXPECT_EQ (gBassFlat, c.bassFlat) << c.root << " " << c.bass;
        EXPECT_EQ (Grid().m_chordBass, c.bass - 1);
    }

    ChooseFromMenu (Page().m_rootButton, 1);
    gRootFlat = false;
    gBassFlat = true;
    ChooseFromMenu (Page().m_rootButton, CChordPanel::ENHARMONIC_ITEM);
    EXPECT_TRUE (gRootFlat);
    EXPECT_TRUE (gBassFlat);
    ChooseFromMenu (Page().m_rootButton, CChordPanel::ENHARMONIC_ITEM);
    EXPECT_FALSE (gRootFlat);
    EXPECT_FALSE (gBassFlat);
    ChooseFromMenu (Page().m_bassButton, CChordPanel::ENHARMONIC_ITEM);
    EXPECT_FALSE (gRootFlat);
    EXPECT_TRUE (gBassFlat);

    // A dismissed menu changes no choice.
    ChooseFromMenu (Page().m_rootButton, 0);
    EXPECT_EQ (Grid().m_chordRoot, 0);
    EXPECT_TRUE (gBassFlat);
}

// The chord-name reader over the page: root, suffix and bass as the table
// of names gives them; the result is whether a library frame is chosen.
TEST_F (CChordPanelTest, TypedNamesSetRootSuffixAndBass)
{
    struct TCase
    {
        const char* text;
        int root, suffix, bass;
        bool rootFlat, bassFlat;
    };
    const TCase cases[] = {
        { "B", 11, 0, 11, false, false },
        { "Bb", 10, 0, 10, true, false },
        { "B#", 0, 0, 0, false, false },
        { "Cb", 11, 0, 11, true, false },
        { "CM7", 0, 42, 0, false, false },
        { "Cmaj7", 0, 51, 0, false, false },
        { "C^7", 0, 51, 0, false, false },
        { "C-7", 0, 42, 0, false, false },
        { "Cmi", 0, 1, 0, false, false },
        { "F#maj9", 6, 57, 6, false, false },
        { "C6/9", 0, 15, 0, false, false },
        { "Eo7", 4, 4, 4, false, false },
        { "G+", 7, 2, 7, false, false },
        { "A\xc3\x98", 9, 78, 9, false, false },
        { "C7(b5)", 0, 17, 0, false, false },
        { "C/E", 0, 0, 4, false, false },
        { "C/e", 0, 0, 4, false, false },
        { "C/H", 0, 0, 0, false, false },
        { "C(5)", 0, 0, 0, false, false },
        { "C7 (5)", 0, 0, 0, false, false },
        { "Comit3", 0, 0, 0, false, false },
        { "Cm(maj7)", 0, 39, 0, false, false },
        { "Cfoo", 0, 0, 0, false, false },
        { "Bbm7/Ab", 10, 42, 8, true, true },
        { "Caugm7", 0, 67, 0, false, false },
        { "Cdimin", 0, 3, 0, false, false },
        { "+7", 0, 67, 0, false, false },      // no root: the previous C, its suffix replaced
        { "/G", 0, 67, 7, false, false },    // the suffix stays too
    };
    for (const TCase& c : cases)
    {
        ChooseFromMenu (Page().m_rootButton, 1);
        gBassFlat = false;
        Page().ParseChordText (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (Grid().m_chordRoot, c.root) << c.text;
        EXPECT_EQ (Grid().m_chordSuffix, c.suffix) << c.text;
        EXPECT_EQ (Grid().m_chordBass, c.bass) << c.text;
        EXPECT_EQ (gRootFlat, c.rootFlat) << c.text;
        EXPECT_EQ (gBassFlat, c.bassFlat) << c.text;
        EXPECT_EQ (Page().m_suffixList.getSelectedItemIndex(), c.suffix) << c.text;
        EXPECT_EQ (Page().m_rootButton.getButtonText(), GetRootMenuName (c.root)) << c.text;
        EXPECT_EQ (Page().m_bassButton.getButtonText(), GetRootMenuName (c.bass)) << c.text;
    }
}

// The result says whether a library frame of the chord is chosen, and the
// index is that frame's; an empty text changes nothing but the look-up.
TEST_F (CChordPanelTest, ParseResultIsTheChosenLibraryFrame)
{
    EXPECT_TRUE (Page().ParseChordText ("G7"));
    EXPECT_EQ (gCurChordIndex, G_SEVEN);
    EXPECT_EQ (gCurChord.m_chordType, 16);
    EXPECT_EQ (gCurChord.m_fretPos[5], 3) << "the library frame is the current chord";

    Grid().m_chosenFrame = 1;
    EXPECT_TRUE (Page().ParseChordText ("C"));
    EXPECT_EQ (gCurChordIndex, C_MAJOR_BARRE);

    // A major has one frame: the second is not there, and nothing is chosen
    // for A minor after it.
    Grid().m_chosenFrame = 1;
    EXPECT_FALSE (Page().ParseChordText ("Am"));
    EXPECT_EQ (gCurChordIndex, -1);
    EXPECT_EQ (Grid().m_chosenFrame, -1);

    const int records = gGuitarLib.GetNumRecords();
    Grid().m_chosenFrame = 0;
    EXPECT_TRUE (Page().ParseChordText ("Am"));
    const int root = Grid().m_chordRoot, suffix = Grid().m_chordSuffix, bass = Grid().m_chordBass;
    EXPECT_TRUE (Page().ParseChordText (""));
    EXPECT_EQ (gCurChordIndex, A_MINOR);
    EXPECT_EQ (std::make_tuple (Grid().m_chordRoot, Grid().m_chordSuffix, Grid().m_chordBass), std::make_tuple (root, suffix, bass));
    EXPECT_EQ (gGuitarLib.GetNumRecords(), records);
}

// A chord the library lacks gets one default frame (the tuning's strings,
// four frets, no fingering), the first time only, whichever way it is
// chosen; it is then the chosen frame.
TEST_F (CChordPanelTest, ChordWithoutFramesGetsOneDefaultFrame)
{
    const int records = gGuitarLib.GetNumRecords();
    ChooseFromMenu (Page().m_rootButton, 3);   // D
    ASSERT_EQ (gGuitarLib.GetNumRecords(), records + 1);
    const CGuitarFrame& added = *gGuitarLib.GetChord (records);
    EXPECT_EQ (added.m_root, 2);
    EXPECT_EQ (added.m_chordType, 0);
    EXPECT_EQ (added.m_numStrings, 6);
    EXPECT_EQ (added.m_numFrets, 4);
    EXPECT_EQ (added.m_startFret, 0);
    for (int s = 0; s < CGuitarFrame::MAX_STRINGS; ++s)
    {
        EXPECT_EQ (added.m_fretPos[s], 0);
        EXPECT_EQ (added.m_barre[s], 0);
        EXPECT_EQ (added.m_fingerPos[s], 0);
    }
    EXPECT_EQ (gCurChordIndex, records);
    EXPECT_EQ (Grid().m_matchCount, 1);

    ChooseFromMenu (Page().m_rootButton, 1);
    ChooseFromMenu (Page().m_rootButton, 3);
    Page().ParseChordText ("D");
    Page().m_suffixList.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), records + 2) << "D major once, D minor once";
    Page().m_suffixList.setSelectedItemIndex (0, juce::sendNotificationSync);
    Page().m_suffixList.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), records + 2);
}

// Typed keys: a capital letter names a bass, keys more than 750 ms apart
// start a new name, "h" and "H" flip the spellings, and the editing keys
// empty the name without being used.
TEST_F (CChordPanelTest, TypedKeysBuildChordNames)
{
    ChooseFromMenu (Page().m_rootButton, 3);   // D
    EXPECT_TRUE (Page().HandleChordKey (Key ('C'), 1000));
    EXPECT_EQ (Grid().m_chordRoot, 2);
    EXPECT_EQ (Grid().m_chordBass, 0);
    EXPECT_EQ (gChordKeyBuffer, "/C");

    EXPECT_TRUE (Page().HandleChordKey (Key ('c'), 5000));
    EXPECT_EQ (Grid().m_chordRoot, 0);
    EXPECT_EQ (Grid().m_chordBass, 0);
    EXPECT_EQ (gChordKeyBuffer, "c");

    // e, m, 7, G within 750 ms of each other: E minor 7 over G.
    juce::int64 now = 10000;
    for (juce::juce_wchar c : { 'e', 'm', '7', 'G' })
    {
        EXPECT_TRUE (Page().HandleChordKey (Key (c), now));
        now += 750;
    }
    EXPECT_EQ (gChordKeyBuffer, "em7/G");
    EXPECT_EQ (std::make_tuple (Grid().m_chordRoot, Grid().m_chordSuffix, Grid().m_chordBass), std::make_tuple (4, 42, 7));

    // 751 ms later a new name begins.
    EXPECT_TRUE (Page().HandleChordKey (Key ('a'), now - 750 + 751));
    EXPECT_EQ (gChordKeyBuffer, "a");
    EXPECT_EQ (std::make_tuple (Grid().m_chordRoot, Grid().m_chordSuffix, Grid().m_chordBass), std::make_tuple (9, 0, 9));

    gRootFlat = false;
    gBassFlat = true;
    EXPECT_TRUE (Page().HandleChordKey (Key ('h'), now));
    EXPECT_TRUE (gRootFlat);
    EXPECT_TRUE (gBassFlat);
    EXPECT_TRUE (Page().HandleChordKey (Key ('H'), now));
    EXPECT_TRUE (gRootFlat);
    EXPECT_FALSE (gBassFlat);

    const juce::KeyPress editingKeys[] = { juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '),
                                           juce::KeyPress (juce::KeyPress::backspaceKey), juce::KeyPress (juce::KeyPress::escapeKey),
                                           juce::KeyPress (juce::KeyPress::deleteKey) };
    for (const juce::KeyPress& key : editingKeys)
    {
        gChordKeyBuffer = "em";
        EXPECT_FALSE (Page().HandleChordKey (key, now)) << key.getTextDescription();
        EXPECT_TRUE (gChordKeyBuffer.isEmpty()) << key.getTextDescription();
    }

    // Keys with Ctrl or Alt are the menus' and the main view's.
    EXPECT_FALSE (Page().HandleChordKey (juce::KeyPress ('g', juce::ModifierKeys::ctrlModifier, 'g'), now));
    gAltDown = true;
    EXPECT_FALSE (Page().HandleChordKey (Key ('g'), now));
    gAltDown = false;

    // Through the tool panel with the insert tool on the Chords tab.
    EXPECT_TRUE (m_tools->HandleToolKey (Key ('G')));
    EXPECT_EQ (Grid().m_chordBass, 7);
}

// A typed name of 300 characters is read without reading past it and
// changes at most root, suffix and bass.
TEST_F (CChordPanelTest, VeryLongTypedName)
{
    juce::String name = "F#m7";
    while (name.length() < 300)
        name << "(b5)/#/,(";
    Page().ParseChordText (name.substring (0, 300));
    EXPECT_EQ (Grid().m_chordRoot, 6);
    juce::String slashes;
    for (int i = 0; i < 300; ++i)
        slashes << (i % 2 == 0 ? "/" : "6");
    Page().ParseChordText (slashes);
    for (int i = 0; i < 300; ++i)
        EXPECT_FALSE (Page().HandleChordKey (juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '), i));
}

// The interval row: a note value, a dotted one, and the dot alone with no
// value chosen, which leaves no interval.
TEST_F (CChordPanelTest, IntervalRowSetsTheChordInterval)
{
    CTempoBtns& row = Page().m_intervalButtons;
    EXPECT_EQ (row.m_count, 6);
    EXPECT_EQ (row.m_selected, -1) << "no interval at start";
    const auto click = [&] (int cell) {
        row.mouseDown (MouseEvents::At (row, row.GetButtonRect (cell).getCentre()));
        Page().buttonClicked (&row);
    };

    click (5);
    EXPECT_EQ (gToolState.m_chordInterval, -1);
    click (3);
    EXPECT_EQ (gToolState.m_chordInterval, 3 + 8);
    click (5);
    EXPECT_EQ (gToolState.m_chordInterval, 3);
    click (3);
    EXPECT_EQ (gToolState.m_chordInterval, -1) << "the chosen cell clicked again clears the choice";
}

namespace
{
    // A score of one measure with one chord symbol (C major) selected, the
    // position on it.
    class CChordPanelScoreTest : public CChordPanelTest
    {
    protected:
        void SetUp() override
        {
            CChordPanelTest::SetUp();
            TaskFixture::Build (m_score, 1, 1, {});
            CGuitarFrame frame = *gGuitarLib.GetChord (C_MAJOR);
            frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
            frame.m_clock = 0;
            frame.m_pageNumber = -1;
            CBarItem* item = m_score.GetTrkBar (0, 0)->InsertItem (frame, true);
            CSelect::Of (m_score).AddItem (item, CSelect::ALL_PARTS, m_score.GetTrkBar (0, 0), false);
            m_score.SetCurPosition (0, 0, 0, -1);
            Page().UpdateSuffixSettings();
        }

        // The score's one chord symbol.
        CGuitarFrame& Symbol()
        {
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    return static_cast<CGuitarFrame&> (*item);
            throw std::runtime_error ("no chord symbol");
        }

        CScore m_score;
    };
}

// Until a chord symbol has been loaded into the page, its choices leave
// the selected chord symbol alone; afterwards a typed name changes it as
// one "Change Chord" step, undone and redone exactly.
TEST_F (CChordPanelScoreTest, SelectedChordSymbolFollowsThePage)
{
    const int steps = m_score.GetNumUndoTasks();
    Page().m_suffixList.setSelectedItemIndex (16, juce::sendNotificationSync);
    ChooseFromMenu (Page().m_rootButton, 8);
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps);
    EXPECT_EQ (Symbol().m_root, 0);
    EXPECT_EQ (Symbol().m_chordType, 0);

    Page().LoadFrame (Symbol());
    EXPECT_FALSE (Page().m_bLoading);
    EXPECT_EQ (gCurChordIndex, C_MAJOR) << "the symbol's fingering is the library's first C major";
    EXPECT_EQ (Grid().m_chosenFrame, 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps);

    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    const TaskFixture::TState after = TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { Page().ParseChordText ("G7"); });
    EXPECT_NE (before.fileText, after.fileText);
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Change Chord");
    EXPECT_EQ (Symbol().m_root, 7);
    EXPECT_EQ (Symbol().m_chordType, 16);
    EXPECT_EQ (Symbol().m_fretPos[5], 3);

    // An index at or past the library's end changes nothing.
    Page().ApplyChordToSelection (gGuitarLib.GetNumRecords());
    juce::String text;
    ChangeChord (text, gGuitarLib.GetNumRecords());
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps + 1);

    // A name typed into the page's chord entry makes the entry's own chord
    // symbol: the selected one stays as it is.
    CGuitarFrame typed {};
    typed.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    typed.InitNew();
    EXPECT_TRUE (gPageEditLinks.parseChord ("Am", typed));
    EXPECT_EQ (Grid().m_chordRoot, 9);
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps + 1);
    EXPECT_EQ (Symbol().m_root, 7);
    EXPECT_FALSE (Page().m_bLoading);
}

// The page's typed chord symbol (the in-place chord box's parser) and a
// MusicXML harmony give the chord the controls give.
TEST_F (CChordPanelTest, PageEntryAndImportReadNamesAsTheControls)
{
    ChooseFromMenu (Page().m_rootButton, 8);
    Page().m_suffixList.setSelectedItemIndex (16, juce::sendNotificationSync);
    const int byControls = gCurChordIndex;
    ASSERT_EQ (byControls, G_SEVEN);

    ChooseFromMenu (Page().m_rootButton, 1);
    CGuitarFrame typed {};
    typed.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    typed.InitNew();
    ASSERT_TRUE (gPageEditLinks.parseChord);
    EXPECT_TRUE (gPageEditLinks.parseChord ("G7", typed));
    EXPECT_TRUE (typed.SameChord (*gGuitarLib.GetChord (byControls)));

    const int kept = gCurChordIndex = C_MAJOR;
    EXPECT_TRUE (FindChordByName ("G7"));
    EXPECT_EQ (gCurChordIndex, byControls);
    gCurChordIndex = kept;

    // Without the page the typed symbol is read the same way.
    m_tools.reset();
    ASSERT_EQ (gChordPanel, nullptr);
    CGuitarFrame pageless {};
    pageless.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    pageless.InitNew();
    EXPECT_TRUE (gPageEditLinks.parseChord ("Bb", pageless));
    EXPECT_TRUE (pageless.SameChord (*gGuitarLib.GetChord (B_FLAT)));
    EXPECT_EQ (pageless.m_enharmonic, 1);
    EXPECT_EQ (gCurChordIndex, kept);
}

// A chord played on a MIDI keyboard (the input queue fed as the input
// thread feeds it) loads the library's frame of it; an empty library loads
// nothing; twenty held keys are read safely.
TEST_F (CChordPanelTest, MidiChordsLoadTheirLibraryFrame)
{
    const auto play = [] (std::initializer_list<int> pitches) {
        for (int pitch : pitches)
            gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (90)));
        for (int pitch : pitches)
            gMidiInQueue->AddMessage (juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (0)));
    };
    gMidiInQueue->Clear();
    ChooseFromMenu (Page().m_rootButton, 10);   // A
    Page().m_midiButton.setToggleState (true, juce::dontSendNotification);
    Page().buttonClicked (&Page().m_midiButton);
    ASSERT_TRUE (Page().m_bMidiInput);

    play ({ 60, 64, 67 });
    m_tools->PanelTick();
    EXPECT_EQ (gCurChordIndex, C_MAJOR);
    EXPECT_TRUE (gCurChord.SameChord (*gGuitarLib.GetChord (C_MAJOR)));
    EXPECT_EQ (Grid().m_chordRoot, 0);
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);

    // MIDI input off: the queue is emptied and nothing is loaded.
    Page().m_midiButton.setToggleState (false, juce::dontSendNotification);
    Page().buttonClicked (&Page().m_midiButton);
    play ({ 57, 60, 64 });
    m_tools->PanelTick();
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
    EXPECT_EQ (Grid().m_chordRoot, 0);

    Page().m_midiButton.setToggleState (true, juce::dontSendNotification);
    Page().buttonClicked (&Page().m_midiButton);
    for (int pitch = 40; pitch < 60; ++pitch)
        gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (90)));
    m_tools->PanelTick();
    for (int pitch = 40; pitch < 60; ++pitch)
        gMidiInQueue->AddMessage (juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (0)));
    m_tools->PanelTick();
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);

    gGuitarLib.ClearChords();
    const CGuitarFrame current = gCurChord;
    play ({ 60, 64, 67 });
    m_tools->PanelTick();
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 0);
    EXPECT_TRUE (gCurChord.SameChord (current)) << "nothing loaded";
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
}

// A library without chords: choosing, typing and loading still work, and
// the chosen chord gets its default frame.
TEST_F (CChordPanelTest, LibraryWithoutChords)
{
    gGuitarLib.ClearChords();
    EXPECT_TRUE (Page().ParseChordText ("Ebm7"));
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 2) << "E flat major, then E flat minor 7";
    EXPECT_EQ (gCurChordIndex, 1);
    gGuitarLib.ClearChords();
    Page().LoadFrame (Chord (5, 1, 5, { 1, 1, 2, 3, 3, 1 }, 1));
    EXPECT_EQ (Grid().m_chordRoot, 5);
    EXPECT_EQ (Grid().m_chordSuffix, 1);
    EXPECT_EQ (Grid().m_chosenFrame, Grid().m_matchCount) << "the loaded fingering is not in the library";
}

// The Settings and Font tabs write into the score and mark it changed; the
// lists show what the score holds; Shift-click on "Show guitar frames"
// also hides the page's grid; the score keeps everything through a save.
TEST_F (CChordPanelScoreTest, SettingsAndFontsAreTheScores)
{
    CChordPanel& page = Page();
    CScore::TSettings& s = m_score.m_settings;
    m_score.m_bModified = false;

    page.m_typeList.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (page.m_spellingList.getItemText (1), "Cmi");
    const int majorSpelling = s.chordSpelling[0];
    page.m_spellingList.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (s.chordSpelling[1], 1);
    EXPECT_EQ (s.chordSpelling[0], majorSpelling);
    EXPECT_TRUE (m_score.m_bModified);

    page.m_sizeList.setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_EQ (page.m_sizeList.getItemText (5), "75%");
    EXPECT_EQ (s.chordScale[1], 75);
    s.chordScale[1] = 90;
    page.ShowSuffixCategory (1);
    EXPECT_EQ (page.m_sizeList.getText(), "90%");

    page.m_typeList.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (page.m_spellingList.getItemText (2), "CM");
    page.m_spellingList.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (s.chordSpelling[2], 2);

    s.bassBelow = false;
    page.m_belowRadios[2].setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (s.bassBelow);
    EXPECT_EQ (s.belowStyle, 2);
    EXPECT_TRUE (page.m_bassBelowCheck.getToggleState());
    EXPECT_EQ (gChordMirrors.belowStyle, 2);
    EXPECT_TRUE (gChordMirrors.bassBelow);

    // A plain click: the score only; Shift: the page's grid too.
    gPrefs.m_chordPanelFrames = true;
    page.resized();
    ASSERT_TRUE (Grid().isVisible());
    gShiftDown = false;
    page.m_showFramesCheck.setToggleState (! s.showFrames, juce::sendNotificationSync);
    EXPECT_EQ (s.showFrames, page.m_showFramesCheck.getToggleState());
    EXPECT_TRUE (gPrefs.m_chordPanelFrames);
    EXPECT_TRUE (Grid().isVisible());
    gShiftDown = true;
    page.m_showFramesCheck.setToggleState (false, juce::sendNotificationSync);
    gShiftDown = false;
    EXPECT_FALSE (s.showFrames);
    EXPECT_FALSE (gPrefs.m_chordPanelFrames);
    EXPECT_FALSE (Grid().isVisible());

    page.m_parenChecks[1].setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (s.parenModifiers);
    page.m_solidBarreCheck.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (s.solidBarre);
    EXPECT_TRUE (gChordMirrors.solidBarre);

    // The fret-number font size marks the score changed too.
    m_score.m_bModified = false;
    page.m_fontSizeFields[1].setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (GetChordFretFont().m_size, 12);
    EXPECT_TRUE (m_score.m_bModified);
    page.m_fontStyleLists[0].setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (GetChordFont().m_style, 1);

    const juce::File file = TestEnvironment::MakeTempFolder ("chordsettings").getChildFile (juce::String ("settings") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (m_score, file), ERROR_NONE);
    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
    const CScore::TSettings& r = reopened.m_settings;
    EXPECT_EQ (std::vector<int> (r.chordSpelling, r.chordSpelling + 6), std::vector<int> (s.chordSpelling, s.chordSpelling + 6));
    EXPECT_EQ (std::vector<int> (r.chordScale, r.chordScale + 6), std::vector<int> (s.chordScale, s.chordScale + 6));
    EXPECT_EQ (std::make_tuple (r.bassBelow, r.belowStyle, r.showFrames, r.parenModifiers, r.solidBarre),
               std::make_tuple (true, std::int16_t { 2 }, false, true, true));
    const TFontSet& set = reopened.m_fontSets[reopened.m_fontType];
    EXPECT_EQ (set.m_fonts[4].m_size, 12);
    EXPECT_EQ (set.m_fonts[3].m_style, 1);

    // The page shows what a score holds when it becomes current, the
    // Spelling list that of the category the Type list shows.
    s.halfDim = true;
    s.chordSpelling[2] = 4;
    gActivationLinks.refreshPanels();
    EXPECT_TRUE (page.m_halfDimCheck.getToggleState());
    EXPECT_EQ (page.m_typeList.getSelectedItemIndex(), 2);
    EXPECT_EQ (page.m_spellingList.getItemText (0), "Cma7");
    EXPECT_EQ (page.m_spellingList.getSelectedItemIndex(), 4);
}

namespace
{
    class ChordPanelImportTest : public MusicXmlFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlFixture::Test::SetUp();
            FillLibrary();
        }
    };
}

// A MusicXML harmony "G7" (with and without the page) takes the library's
// frame that the page's controls choose for G7.
TEST_F (ChordPanelImportTest, HarmonyTakesTheChordOfTheControls)
{
    const juce::String measure = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                                 "<beat-type>4</beat-type></time></attributes>"
                                 "<harmony><root><root-step>G</root-step></root><kind text=\"7\">dominant</kind></harmony>"
                                 "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>"
                                 "</measure>";
    for (bool withPage : { false, true })
    {
        SCOPED_TRACE (withPage);
        std::unique_ptr<CToolPanel> tools;
        if (withPage)
            tools = std::make_unique<CToolPanel>();
        ASSERT_EQ (ImportMeasures (measure), 0);
        const CGuitarFrame* imported = nullptr;
        for (CBarItem* item : m_score->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == GUITARFRAME_OBJ)
                imported = static_cast<const CGuitarFrame*> (item);
        ASSERT_NE (imported, nullptr);
        EXPECT_TRUE (imported->SameChord (*gGuitarLib.GetChord (G_SEVEN)));
    }
}
