// Roads to edits while a part is shown, off the menus and the page's item
// editors, in the running program. String Quartet with quarters in every
// track; from the layout panel's parts page the second part is shown and
// the Viola added to it (one step of the main score), so that the part
// holds two tracks; the data view and the graphic editor's piano roll are
// opened on it, and closed for the roads met on the page. Each road of a
// table is walked as a person walks it: a note
// of the piano roll dragged up, the greyed pencil clicked and a note drawn
// in the piano roll, the greyed eraser clicked and drawn over it, the
// track list's first row dragged below the second, a MIDI file dropped on
// the page, File > Load Image, Notes > Set Guitar Frame Capo, the text
// page's "Replace in score". Each would
// change only the part's copy of the music, which the next showing builds
// again and Edit > Undo never reaches, so each is refused where a person
// meets it (the drag or drop is not taken, the command is greyed): the part shown,
// the main score and the list Edit > Undo works on stay as they were, and
// nothing is filed on the part's own list.
// On an imported duet of a flute and drums, with the drums' part shown, a
// voice chosen for a drum sound in the inspector's drum map is one step of
// the main score: the part shown again has that sound's notes in the new
// voice, and Edit > Undo and Redo walk the part and the main score between
// the exact states before and after. So does "Capo is on fret" typed on
// the "Tuning" page for the guitar's part of an imported duet.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CTrackViewContainer.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "commands/CurrentScore.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "platform/CWindowEvents.h"
#include "support/NativeFileText.h"
#include "support/NoteToolEntry.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CComboBox.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CNoteBox.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CTrackList.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CExprPanel.h"
#include "ui/palettes/CExtractionPanel.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CTextSection.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CDrumPanel.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/CPartsTable.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
    // "Set Guitar Frame Capo..." of the Notes menu.
    constexpr int SET_CAPO = 0x25C3;

    class PartRoadsScenariosTest : public ProgramFixture
    {
    protected:
        // The shown score's music as text: per track its name, per measure
        // the live notes and rests (kind, voice, heads' pitches and played
        // starts and lengths). Selection marks are left out.
        static juce::String Digest (CScore& score)
        {
            juce::String text;
            for (int t = 0; t < score.GetNumTracks(); ++t)
            {
                text << "track " << t << " " << CTrackNames::GetName (*score.GetTrack (t), true) << "\n";
                for (int b = 0; b < score.GetNumBars(); ++b)
                {
                    CTrkBar* trkBar = score.GetTrkBar (t, b);
                    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
                    if (items == nullptr)
                        continue;
                    text << " b" << b << ":";
                    for (CBarItem* item : items->GetLiveRecords())
                    {
                        text << " " << static_cast<int> (item->m_type) << "v" << item->GetVoice();
                        if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
                        {
                            const auto& note = reinterpret_cast<const CRawNote&> (*item);
                            for (int p = 0; p < GetNumHeadParts (*item); ++p)
                                if (const THeadPart* head = note.GetPart (p))
                                    text << "," << static_cast<int> (head->m_pitch) << "@" << note.GetPartClock (p) << "+"
                                         << static_cast<int> (head->m_clocks);
                        }
                    }
                    text << "\n";
                }
            }
            return text;
        }

        // A click on a component as the window system sends it, waited for.
        static void Click (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            ASSERT_TRUE (RunLoopUntil ([&done] { return done; }));
            RunPostedMessages();
        }

        // The layout panel opened from the menu (unless it shows), its "Active Parts" tab
        // pressed and the row of the parts table clicked (1 the first part).
        void ShowPartFromThePartsPage (int row)
        {
            if (gLayoutPanel == nullptr || ! gLayoutPanel->isShowing())
            {
                ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
            }
            ASSERT_TRUE (RunLoopUntil ([] { return gLayoutPanel != nullptr && gLayoutPanel->isShowing() && gSlidingPanel == nullptr; }))
                << "the layout panel";
            CLayoutPanel& panel = *gLayoutPanel;
            const int width = panel.getWidth() / CLayoutPanel::NUM_LAYOUT_TABS;
            const juce::Point<int> tab { width * CLayoutPanel::PARTS_TAB + width / 2, 10 };
            ASSERT_TRUE (ClickNowAt (panel, tab)) << "the parts tab";
            ASSERT_TRUE (RunLoopUntil ([] { return gPartsPanel != nullptr && gPartsPanel->isShowing(); })) << "the parts page";
            juce::Component* rowComponent = gPartsPanel->m_table.m_list.getComponentForRowNumber (row);
            ASSERT_NE (rowComponent, nullptr) << "row " << row << " is not on the screen";
            ASSERT_NO_FATAL_FAILURE (Click (*rowComponent));
            ASSERT_TRUE (RunLoopUntil ([row] { return PartShown() && gMainScore->m_curPart == row - 1; })) << "row " << row << " shown";
        }

        // The parts page's "Add Instrument to part" with a track of the
        // score chosen from its menu.
        void AddTrackToTheShownPart (int track)
        {
            CImageBtn& add = gPartsPanel->m_tools[CPartsPanel::ADD_INSTRUMENT];
            ASSERT_TRUE (RunLoopUntil ([&add] { return add.isEnabled(); })) << "the tool bar's timer enables it";
            const juce::String name = CTrackNames::GetName (*gMainScore->GetTrack (track), true);
            AnswerModal ("the menu of tracks", [name] (juce::Component&) { ScenarioClicks::ClickThroughMenu ({ name }, [] {}); });
            ASSERT_TRUE (InFront());
            ASSERT_NO_FATAL_FAILURE (Click (add));
            ASSERT_TRUE (RunLoopUntil ([] { return PartShown() && Score()->GetNumTracks() == 2; })) << "the part shows both tracks";
        }

        // The data view and the graphic editor's piano roll shown.
        void OpenThePianoRoll()
        {
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.isShowing(); })) << "the graphic editor shows";
            ASSERT_TRUE (ClickNowAt (graphic.m_info, { 40, 10 }));
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";
        }

        // The tool panel opened from the menu (unless it shows), one of its
        // tabs pressed on its strip and the page come all the way.
        void OpenToolPage (int tab)
        {
            if (gToolPanelPane == nullptr || ! gToolPanelPane->isShowing())
            {
                ASSERT_TRUE (Perform (CMD_TOOL_PANEL));
            }
            ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                << "the tool panel";
            CToolPanel& tools = *gToolPanelPane;
            ASSERT_TRUE (ClickNowAt (tools, TabCentre (tools, tab))) << tools.GetTabName (tab);
            juce::Component* page = tools.GetSubPanel (tab);
            auto& animator = juce::Desktop::getInstance().getAnimator();
            ASSERT_TRUE (RunLoopUntil ([&] { return page->isShowing() && ! animator.isAnimating(); })) << tools.GetTabName (tab);
        }

        // The "Text" tab's page, come all the way.
        void OpenTheTextPage()
        {
            OpenToolPage (CToolPanel::TEXT_TAB);
        }

        // The middle of a tab on the tool panel's strip.
        static juce::Point<int> TabCentre (CToolPanel& tools, int tab)
        {
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            return { tab * tabWidth + tabWidth / 2, CToolPanel::TAB_STRIP_HEIGHT / 2 };
        }

        // A press and release of the server's pointer at a point of a
        // component, waited for until the component has had the release.
        static void ClickPointAndWait (juce::Component& component, juce::Point<int> at)
        {
            struct TRelease : juce::MouseListener
            {
                bool released = false;
                void mouseUp (const juce::MouseEvent&) override { released = true; }
            };
            TRelease watch;
            component.addMouseListener (&watch, true);
            bool sent = false;
            ScenarioClicks::ClickPointWithPointer (component, at, 1, [&sent] { sent = true; });
            const bool done = RunLoopUntil ([&] {
                if (! sent || ! watch.released)
                    CWindowEvents::SendWakeMessage();
                return sent && watch.released;
            });
            component.removeMouseListener (&watch);
            ASSERT_TRUE (done) << "the release reached " << component.getName();
            RunPostedMessages();
        }

        // A press, a drag and a release of the server's pointer on a lane
        // of the piano roll.
        static void DragOnLane (CPianoLane& lane, juce::Point<int> from, juce::Point<int> to)
        {
            ASSERT_TRUE (DragNow (lane, { from, to }));
        }

        // The pitch of the first note of the part's first track.
        static int FirstPitch()
        {
            CTrkBar* trkBar = Score()->GetTrkBar (0, 0);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return -1;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                    return static_cast<CRawNote*> (item)->GetPart (0)->m_pitch;
            return -1;
        }

        // A MIDI file of one quarter note, written into the user's folder.
        juce::File OneNoteMidiFile()
        {
            juce::MidiMessageSequence notes;
            notes.addEvent (juce::MidiMessage::noteOn (1, 72, static_cast<juce::uint8> (90)), 0.0);
            notes.addEvent (juce::MidiMessage::noteOff (1, 72), 480.0);
            notes.updateMatchedPairs();
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (480);
            midi.addTrack (notes);
            const auto file = m_root.getChildFile ("One note.mid");
            juce::FileOutputStream out (file);
            EXPECT_TRUE (out.openedOk());
            midi.writeTo (out);
            return file;
        }

        // --- The imported duet of a flute and drums ---

        // Two measures of the flute's quarters, and of the drums' bass drum
        // and snare in turn, the drums on a percussion clef.
        static juce::String DrumsDocument()
        {
            const juce::String attributes = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                                            "<time><beats>4</beats><beat-type>4</beat-type></time>";
            juce::String flute;
            juce::String drums;
            for (int beat = 0; beat < 8; ++beat)
            {
                flute << "<note><pitch><step>" << juce::String::charToString (static_cast<juce::juce_wchar> ('C' + beat % 4))
                      << "</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
                const bool bass = beat % 2 == 0;
                drums << "<note><unpitched><display-step>" << (bass ? "F" : "C") << "</display-step><display-octave>"
                      << (bass ? "4" : "5") << "</display-octave></unpitched><duration>1</duration><instrument id=\""
                      << (bass ? "P2-I36" : "P2-I39") << "\"/><voice>1</voice><type>quarter</type></note>";
                if (beat == 3)
                {
                    flute << "</measure><measure number=\"2\">";
                    drums << "</measure><measure number=\"2\">";
                }
            }
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
                   "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                   "<score-part id=\"P2\"><part-name>Drums</part-name>"
                   "<score-instrument id=\"P2-I36\"><instrument-name>Bass Drum</instrument-name></score-instrument>"
                   "<score-instrument id=\"P2-I39\"><instrument-name>Snare</instrument-name></score-instrument>"
                   "<midi-instrument id=\"P2-I36\"><midi-channel>10</midi-channel><midi-unpitched>37</midi-unpitched></midi-instrument>"
                   "<midi-instrument id=\"P2-I39\"><midi-channel>10</midi-channel><midi-unpitched>39</midi-unpitched></midi-instrument>"
                   "</score-part></part-list>"
                   "<part id=\"P1\"><measure number=\"1\">" + attributes + "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + flute + "</measure></part>"
                   "<part id=\"P2\"><measure number=\"1\">" + attributes + "<clef><sign>percussion</sign></clef></attributes>"
                   + drums + "</measure></part></score-partwise>";
        }

        // A flute's quarters and a guitar's tablature staff of whole rests,
        // two measures.
        static juce::String TablatureDocument()
        {
            const juce::String attributes = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                                            "<time><beats>4</beats><beat-type>4</beat-type></time>";
            const juce::String quarters = "<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration>"
                                          "<voice>1</voice><type>quarter</type></note>";
            const juce::String rest = "<note><rest/><duration>4</duration><voice>1</voice><type>whole</type></note>";
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
                   "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                   "<score-part id=\"P2\"><part-name>Guitar</part-name></score-part></part-list>"
                   "<part id=\"P1\"><measure number=\"1\">" + attributes + "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + quarters + quarters + quarters + quarters + "</measure><measure number=\"2\">" + quarters + quarters
                   + quarters + quarters + "</measure></part>"
                   "<part id=\"P2\"><measure number=\"1\">" + attributes
                   + "<clef><sign>TAB</sign><line>5</line></clef><staff-details><staff-lines>6</staff-lines></staff-details></attributes>"
                   + rest + "</measure><measure number=\"2\">" + rest + "</measure></part></score-partwise>";
        }
    };
}

TEST_F (PartRoadsScenariosTest, RoadsThatWouldEditAPartsCopyAreRefusedWhereAPersonMeetsThem)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 4);
    for (int track = 0; track < 4; ++track)
        for (int bar = 0; bar < 2; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                ASSERT_TRUE (NoteToolEntry::Enter (main, track, bar, { beat * 480, 3, beat - 2 }));
    ASSERT_NO_FATAL_FAILURE (ShowPartFromThePartsPage (2));
    ASSERT_NO_FATAL_FAILURE (AddTrackToTheShownPart (2));
    ASSERT_EQ (main.GetPart (1)->numTracks, 2);
    // The full score's cursor on the part's first track, so that going to
    // the full score and back shows this part again.
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_NO_FATAL_FAILURE (OpenThePianoRoll());
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    CPianoLane& lane = graphic.m_data.m_pianoLane;
    CTrackViewContainer& view = gMainView->GetTrackViewContainer();
    ASSERT_TRUE (RunLoopUntil ([&view] { return view.m_list.GetCell (1).isShowing(); })) << "the part's two rows";
    const juce::File midi = OneNoteMidiFile();

    struct TRoad
    {
        const char* name;
        bool dataView;      // walked in the data view, else on the page
        std::function<void()> walk;
    };
    // A greyed tool button clicked: the tool in hand stays.
    const auto chooseTool = [&graphic] (juce::Button* button, int tool) {
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (button->isEnabled()) << "the tool waits for the full score";
        bool done = false;
        ScenarioClicks::ClickWithPointer (*button, [&done] { done = true; });
        ASSERT_TRUE (RunLoopUntil ([&done] { return done; }));
        EXPECT_EQ (graphic.m_info.m_tool, tool);
    };
    const TRoad roads[] = {
        { "a note dragged up in the piano roll", true,
          [&] {
              ASSERT_TRUE (lane.BeginBar (0));
              const int pitch = FirstPitch();
              ASSERT_GT (pitch, 0);
              const juce::Point<int> body (lane.ClockToX (0) + lane.DurationToWidth (240),
                                           static_cast<int> (lane.RowY (pitch)) + lane.RowHeight() / 2);
              DragOnLane (lane, body, body.translated (0, -4 * lane.RowHeight()));
          } },
        { "the greyed pencil clicked, a note drawn in the piano roll", true,
          [&] {
              ASSERT_NO_FATAL_FAILURE (chooseTool (gPencilToolBtn, CGraphicInfo::TOOL_SELECT));
              ASSERT_TRUE (lane.BeginBar (0));
              // On the row nearest 86 that the roll shows, as a person
              // draws where they see the roll.
              const auto rowPoint = [&lane] (int pitch) {
                  return juce::Point<int> (lane.ClockToX (120) + 1, static_cast<int> (lane.RowY (pitch)) + lane.RowHeight() / 2);
              };
              const auto shows = [&lane] (juce::Point<int> at) {
                  auto* top = lane.getTopLevelComponent();
                  auto* there = top->getComponentAt (top->getLocalPoint (&lane, at));
                  return there == &lane || lane.isParentOf (there);
              };
              int pitch = -1;
              for (int step = 0; step <= 127 && pitch < 0; ++step)
                  for (const int candidate : { 86 - step, 86 + step })
                      if (pitch < 0 && candidate >= 0 && candidate <= 127 && shows (rowPoint (candidate)))
                          pitch = candidate;
              ASSERT_GE (pitch, 0) << "the roll shows no row at its first beat";
              const juce::Point<int> at = rowPoint (pitch);
              DragOnLane (lane, at, at.translated (lane.DurationToWidth (120), 0));
          } },
        { "the greyed eraser clicked, drawn over the piano roll's first two beats", true,
          [&] {
              ASSERT_NO_FATAL_FAILURE (chooseTool (gEraserToolBtn, CGraphicInfo::TOOL_SELECT));
              ASSERT_TRUE (lane.BeginBar (0));
              const int pitch = FirstPitch();
              ASSERT_GT (pitch, 0);
              const juce::Point<int> from (lane.ClockToX (0) + 1, static_cast<int> (lane.RowY (pitch)) + lane.RowHeight() / 2);
              DragOnLane (lane, from, { lane.ClockToX (960) - 1, from.y });
          } },
        { "the track list's first row dragged below the second", true,
          [&] {
              CTrackList& list = view.m_list;
              const int height = Score()->GetTrack (0)->m_trackListHeight;
              const juce::Point<int> from = list.localPointToGlobal (juce::Point<int> (list.getWidth() / 2, height / 2));
              const juce::Point<int> to = from.translated (0, height + height / 2 + 4);
              std::vector<juce::Point<int>> stroke;
              for (int step = 0; step <= 8; ++step)
                  stroke.push_back (from + (to - from) * step / 8);
              bool done = false;
              ScenarioClicks::PointerStroke (stroke, [&done] { done = true; });
              ASSERT_TRUE (RunLoopUntil ([&done] { return done; }));
              RunPostedMessages();
          } },
        { "a MIDI file dropped on the page", false,
          [&] {
              CPagePane& pane = *PaintedPagePane (0);
              const juce::StringArray files { midi.getFullPathName() };
              EXPECT_FALSE (pane.isInterestedInFileDrag (files)) << "the page takes the file";
              // The drop as the framework hands it on, were the page to take it.
              const juce::Point<int> at = PagePoint (0, 480, 0);
              pane.filesDropped (files, at.x, at.y);
          } },
        { "File > Load Image", false, [&] { EXPECT_FALSE (IsCommandEnabled (CMD_LOAD_IMAGE)) << "the command waits for the full score"; } },
        { "Notes > Set Guitar Frame Capo", false,
          [&] { EXPECT_FALSE (IsCommandEnabled (SET_CAPO)) << "the capo's step would reach into the part's copy"; } },
        { "the text page's \"Replace in score\" clicked", false,
          [&] {
              ASSERT_NO_FATAL_FAILURE (OpenTheTextPage());
              CButton& replace = gToolPanelPane->m_textPage.m_fontSection.m_replaceButton;
              EXPECT_TRUE (RunLoopUntil ([&replace] { return ! replace.isEnabled(); })) << "the button waits for the full score";
              ASSERT_NO_FATAL_FAILURE (Click (replace));
          } },
    };
    for (const TRoad& road : roads)
    {
        SCOPED_TRACE (road.name);
        ASSERT_TRUE (PartShown());
        if (gMainView->IsDataViewShown() != road.dataView)
        {
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            ASSERT_TRUE (RunLoopUntil ([&road] { return gMainView->IsDataViewShown() == road.dataView; }));
        }
        if (road.dataView)
        {
            ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_data.m_pianoView.isShowing(); })) << "the piano roll";
        }
        else
        {
            ASSERT_NE (PaintedPagePane (0), nullptr);
        }
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        const juce::String before = Digest (*Score());
        const juce::String mainBefore = MainScoreText();
        const TUndoState undoBefore = UndoState();
        road.walk();
        ASSERT_TRUE (RunLoopUntil (NoModal)) << "the road left a dialog or menu open";
        if (road.name == roads[1].name)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-piano-roll.png");
        ASSERT_TRUE (PartShown());
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        EXPECT_EQ (Digest (*Score()), before) << "the part as the main score makes it";
        EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
        EXPECT_TRUE (UndoState() == undoBefore) << UndoState().undoText;
        EXPECT_EQ (MainScoreText(), mainBefore) << "the main score untouched";
        ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
        EXPECT_EQ (Digest (*Score()), before) << "the part built again from the main score";
    }

    // The full score shown: its texts take a font again.
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    CButton& replace = gToolPanelPane->m_textPage.m_fontSection.m_replaceButton;
    EXPECT_TRUE (RunLoopUntil ([&replace] { return replace.isEnabled(); })) << "the full score's \"Replace in score\"";
}

// The graphic editor's track box names the track its lanes show: the shown
// part's first track when a part is shown from the parts page, the next
// part's when it is shown, the track whose row is clicked in the track
// list, and the full score's current track once Parts View brings it back.
// It offers the tracks of the score shown.
TEST_F (PartRoadsScenariosTest, TheGraphicEditorsTrackBoxFollowsTheShownScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 4);
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    CComboBox& box = graphic.m_info.m_trackList;
    const auto offered = [&box] {
        juce::StringArray names;
        for (int i = 0; i < box.getNumItems(); ++i)
            names.add (box.getItemText (i));
        return names.joinIntoString (", ");
    };
    // The data view shown (after a showing put the score view up), the box
    // read, the score view put back for the next showing.
    const auto boxInTheDataView = [&] (const juce::String& name, const juce::String& tracks) {
        if (! gMainView->IsDataViewShown())
        {
            ASSERT_NO_FATAL_FAILURE (OpenThePianoRoll());
        }
        EXPECT_EQ (box.getText(), name);
        EXPECT_EQ (offered(), tracks);
        EXPECT_EQ (CTrackNames::GetName (*Score()->GetTrack (GetCurrentTrack()), true), name) << "the track the lanes show";
    };

    ASSERT_NO_FATAL_FAILURE (ShowPartFromThePartsPage (4));
    ASSERT_NO_FATAL_FAILURE (boxInTheDataView ("Violoncello", "Violoncello"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! gMainView->IsDataViewShown(); }));

    ASSERT_NO_FATAL_FAILURE (ShowPartFromThePartsPage (2));
    ASSERT_NO_FATAL_FAILURE (AddTrackToTheShownPart (2));
    ASSERT_NO_FATAL_FAILURE (boxInTheDataView ("Violin II", "Violin II, Viola"));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-track-box.png");

    // The part's second row clicked in the track list, beside its controls.
    CTrackList& list = gMainView->GetTrackViewContainer().m_list;
    ASSERT_TRUE (RunLoopUntil ([&list] { return list.GetCell (1).isShowing(); })) << "the part's two rows";
    const juce::Rectangle<int> row = list.GetCellArea (1);
    bool clicked = false;
    ScenarioClicks::ClickPointWithPointer (list, { row.getX() + 30, row.getCentreY() }, 1, [&clicked] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked && GetCurrentTrack() == 1; })) << "the second row made current";
    ASSERT_NO_FATAL_FAILURE (boxInTheDataView ("Viola", "Violin II, Viola"));

    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! gMainView->IsDataViewShown(); }));
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    const juce::String current = CTrackNames::GetName (*main.GetTrack (GetCurrentTrack()), true);
    ASSERT_NO_FATAL_FAILURE (boxInTheDataView (current, "Violin I, Violin II, Viola, Violoncello"));
}

// The tools that put in or take out music, and the panel controls that
// choose what the insert tool puts in or how the score shows its texts and
// chord symbols, are greyed while a part is shown, since they would change
// only the part's copy of it: the tool bar's insert tool and eraser (their
// commands too), a cell of the tool panel's Dynamics box, the text page's
// type rows, expression cells, part-extraction cells and font style, the
// Chords tab (its chord entry), a check box of the chord page's Settings
// and Font tabs, the lyric page's "Apply" and font size, the graphic
// editor's pencil and eraser and a cell of its note box; step input's
// command too. A click on each leaves the selection tool in hand, the
// page's choice, the main score, its changed mark and the list Edit > Undo
// works on as they were. On the full score each is offered again and the
// same click takes its tool (or files its step, changes the main score's
// setting, opens its list or field).
TEST_F (PartRoadsScenariosTest, ToolsThatWouldEditAPartsCopyAreGreyedWhileItIsShown)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& main = *Score();
    for (int track = 0; track < 4; ++track)
        for (int beat = 0; beat < 4; ++beat)
            ASSERT_TRUE (NoteToolEntry::Enter (main, track, 0, { beat * 480, 3, beat - 2 }));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();

    // The tool panel's Dynamics box, opened in its section.
    const auto dynamicsBox = [this]() -> CToolBox* {
        OpenToolPage (CToolPanel::SYMBOLS_TAB);
        if (gSymbolPanel == nullptr)
            return nullptr;
        for (auto& section : gSymbolPanel->m_sections)
            if (section.m_kind == CToolBox::DYNAMICS_KIND)
            {
                if (! section.m_bOpen)
                {
                    EXPECT_TRUE (ClickNowAt (section, { 30, 10 })) << "the Dynamics section's header";
                }
                CToolBox* box = section.GetBox();
                EXPECT_TRUE (RunLoopUntil ([box] { return box != nullptr && box->isShowing(); })) << "the Dynamics box";
                return box;
            }
        return nullptr;
    };
    constexpr int FORTE_CELL = 3;
    constexpr int QUARTER_CELL = 2;
    // The text page showing a type's section, its choice put back to the
    // first expression or word, so that a click on another shows: the
    // type's row clicked and the first cell of the list it shows. The rows
    // take no press while a part is shown, so the part is left through
    // Parts View for the clicks and shown again after, as a person who
    // wants another type there does.
    const auto textPage = [this, &main] (int type) -> CTextPanel* {
        OpenTheTextPage();
        if (gTextPanel == nullptr)
            return nullptr;
        CTextPanel& page = *gTextPanel;
        const bool onThePart = PartShown();
        if (onThePart)
        {
            EXPECT_TRUE (Perform (CMD_PARTS_VIEW));
            EXPECT_TRUE (RunLoopUntil ([&page] { return ! PartShown() && page.m_typeSection.RowsAnswered(); })) << "the full score";
        }
        EXPECT_TRUE (ClickNowAt (page.m_typeSection, CTextSection::RowBounds (type, page.m_typeSection.getWidth()).getCentre()));
        EXPECT_EQ (page.m_textType, type);
        if (type == CTextPanel::EXPRESSION_TYPE)
        {
            EXPECT_TRUE (RunLoopUntil ([&page] { return page.m_exprSection.isShowing() && ! page.m_exprSection.m_rows.empty(); }));
            for (const auto& [row, entry] : page.m_exprSection.m_rows)
                if (entry == 0)
                    EXPECT_TRUE (ClickNowAt (page.m_exprSection, page.m_exprSection.GetCellRect (row).getCentre()));
            EXPECT_EQ (page.m_exprSection.m_selected, 0);
        }
        else if (type == CTextPanel::EXTRACTION_TYPE)
        {
            EXPECT_TRUE (RunLoopUntil ([&page] { return page.m_extractionSection.isShowing(); }));
            EXPECT_TRUE (ClickNowAt (page.m_extractionSection, page.m_extractionSection.GetCellRect (0).getCentre()));
            EXPECT_EQ (page.m_extractionSection.m_selectedCell, 0);
        }
        if (onThePart)
        {
            main.SetCurPosition (1, -1, 0, -1);
            EXPECT_TRUE (Perform (CMD_PARTS_VIEW));
            EXPECT_TRUE (RunLoopUntil ([] { return PartShown(); })) << "the part again";
        }
        return &page;
    };
    constexpr int REHEARSAL_ROW = 2;
    constexpr int SECOND_EXPRESSION = 1;
    constexpr int SOLO_CELL = 3;
    const int textKind = CToolBox::FIRST_TAB_KIND + CToolPanel::TEXT_TAB;
    // The chord page on one of its inner tabs.
    const auto chordPage = [this] (int inner) -> CChordPanel* {
        OpenToolPage (CToolPanel::CHORDS_TAB);
        if (gChordPanel == nullptr)
            return nullptr;
        gChordPanel->m_tabs->setCurrentTabIndex (inner);
        return gChordPanel;
    };
    constexpr int SETTINGS_INNER_TAB = 1;
    constexpr int FONT_INNER_TAB = 2;
    const bool solidBarreBefore = main.m_settings.solidBarre;
    const bool grooveBefore = main.m_settings.grooveSymbols;

    struct TTool
    {
        const char* name;
        bool dataView;      // in the data view, else beside the page
        int command;        // the tool's command, 0 none
        std::function<juce::Component*()> control;
        std::function<juce::Point<int> (juce::Component&)> at;   // where it is clicked
        std::function<bool (juce::Component&)> offered;          // not greyed or dimmed
        std::function<bool()> taken;                              // its tool in hand (its step filed)
        std::function<bool()> chosen = nullptr;                   // the page's choice moved to it
        const char* picture = nullptr;                            // taken on the part after the click
        std::function<void (juce::Component&)> after = nullptr;   // puts away what the click opened
    };
    const auto centre = [] (juce::Component& c) { return c.getLocalBounds().getCentre(); };
    const auto enabled = [] (juce::Component& c) { return c.isEnabled(); };
    const TTool tools[] = {
        { "the tool bar's insert tool", false, CMD_PENCIL_TOOL, [] { return gTransportButtons.insert; }, centre, enabled,
          [] { return gToolState.m_tool == 1; } },
        { "the tool bar's eraser", false, CMD_ERASER_TOOL, [] { return gTransportButtons.eraser; }, centre, enabled,
          [] { return gToolState.m_tool == 2; } },
        { "the Dynamics box's forte", false, 0, [&] { return static_cast<juce::Component*> (dynamicsBox()); },
          [] (juce::Component& c) { return static_cast<CToolBox&> (c).GetCellRect (FORTE_CELL).getCentre(); },
          [] (juce::Component& c) { return static_cast<CToolBox&> (c).IsCellAnswered (FORTE_CELL); },
          [] { return gToolState.m_tool == 1 && gToolState.m_kind == CToolBox::DYNAMICS_KIND; }, nullptr,
          "scenario-part-tools-greyed.png" },
        { "the text page's Rehearsal row", false, 0,
          [&] { CTextPanel* page = textPage (0); return page != nullptr ? &page->m_typeSection : nullptr; },
          [] (juce::Component& c) { return CTextSection::RowBounds (REHEARSAL_ROW, c.getWidth()).getCentre(); },
          [] (juce::Component& c) { return static_cast<CTextSection&> (c).RowsAnswered(); },
          [] { return gToolState.m_tool == 1 && gToolState.m_kind == textKind && gToolState.m_code == REHEARSAL_ROW; },
          [] { return gTextPanel->m_typeSection.m_selectedRow == REHEARSAL_ROW; }, "scenario-part-text-page-greyed.png" },
        { "the text page's second expression", false, 0,
          [&] { CTextPanel* page = textPage (CTextPanel::EXPRESSION_TYPE); return page != nullptr ? &page->m_exprSection : nullptr; },
          [] (juce::Component& c) {
              auto& list = static_cast<CExprPanel&> (c);
              for (const auto& [row, entry] : list.m_rows)
                  if (entry == SECOND_EXPRESSION)
                      return list.GetCellRect (row).getCentre();
              return juce::Point<int> (-1, -1);
          },
          [] (juce::Component& c) { return static_cast<CExprPanel&> (c).CellsAnswered(); },
          [] {
              return gToolState.m_tool == 1 && gToolState.m_kind == textKind && gToolState.m_code == CTextPanel::EXPRESSION_TYPE
                     && gToolState.m_sub == SECOND_EXPRESSION;
          },
          [] { return gTextPanel->m_exprSection.m_selected == SECOND_EXPRESSION; } },
        { "the text page's \"solo\"", false, 0,
          [&] { CTextPanel* page = textPage (CTextPanel::EXTRACTION_TYPE); return page != nullptr ? &page->m_extractionSection : nullptr; },
          [] (juce::Component& c) { return static_cast<CExtractionPanel&> (c).GetCellRect (SOLO_CELL).getCentre(); },
          [] (juce::Component& c) { return static_cast<CExtractionPanel&> (c).CellsAnswered(); },
          [] {
              return gToolState.m_tool == 1 && gToolState.m_kind == textKind && gToolState.m_code == CTextPanel::EXTRACTION_TYPE
                     && gToolState.m_extractKind == CExtractionPanel::KindOfCell (SOLO_CELL);
          },
          [] { return gTextPanel->m_extractionSection.m_selectedCell == SOLO_CELL; } },
        { "the Chords tab", false, 0,
          [&] { OpenToolPage (CToolPanel::SYMBOLS_TAB); return static_cast<juce::Component*> (gToolPanelPane); },
          [] (juce::Component& c) { return TabCentre (static_cast<CToolPanel&> (c), CToolPanel::CHORDS_TAB); },
          [] (juce::Component&) {
              return gChordPanel->m_rootButton.isEnabled() && gChordPanel->m_suffixList.isEnabled()
                     && gChordPanel->GetFrameGrid().isEnabled();
          },
          [] { return gToolState.m_tool == 1 && gToolState.m_kind == CToolBox::FIRST_TAB_KIND + CToolPanel::CHORDS_TAB; },
          nullptr, "scenario-part-chords-greyed.png" },
        { "the Settings tab's \"Solid barre lines\"", false, 0,
          [&] { CChordPanel* page = chordPage (SETTINGS_INNER_TAB); return page != nullptr ? &page->m_solidBarreCheck : nullptr; },
          centre, enabled, [&main, solidBarreBefore] { return main.m_settings.solidBarre != solidBarreBefore; }, nullptr,
          "scenario-part-chord-settings-greyed.png" },
        { "the Font tab's music-font check box", false, 0,
          [&] { CChordPanel* page = chordPage (FONT_INNER_TAB); return page != nullptr ? &page->m_grooveCheck : nullptr; },
          centre, enabled, [&main, grooveBefore] { return main.m_settings.grooveSymbols != grooveBefore; } },
        { "the text page's font style", false, 0,
          [&] { CTextPanel* page = textPage (0); return page != nullptr ? &page->m_fontSection.m_styleBox : nullptr; },
          centre, enabled, [] { return gTextPanel->m_fontSection.m_styleBox.isPopupActive(); }, nullptr,
          "scenario-part-text-font-greyed.png", [] (juce::Component& c) { static_cast<juce::ComboBox&> (c).hidePopup(); } },
        { "the lyric page's font size", false, 0,
          [&] {
              OpenToolPage (CToolPanel::LYRICS_TAB);
              return static_cast<juce::Component*> (&gLyricPanel->m_fontSection.m_sizeField);
          },
          centre, enabled, [] { return gLyricPanel->m_fontSection.m_sizeField.isBeingEdited(); }, nullptr, nullptr,
          [] (juce::Component& c) { static_cast<juce::Label&> (c).hideEditor (true); } },
        { "the lyric page's Apply", false, 0,
          [&] {
              OpenToolPage (CToolPanel::LYRICS_TAB);
              // The words typed into the page's box as a person types them.
              CTextEditor& words = gLyricPanel->m_editor;
              EXPECT_TRUE (ClickNow (words));
              EXPECT_TRUE (RunLoopUntil ([&words] { return words.hasKeyboardFocus (true); }));
              EXPECT_TRUE (ScenarioKeys::TypeOver (*words.getTopLevelComponent(), "la la la la"));
              EXPECT_EQ (words.getText(), "la la la la") << "the keys reach the words box";
              return static_cast<juce::Component*> (&gLyricPanel->m_applyButton);
          },
          centre, enabled, [] { return UndoState().undoText == "Undo Insert Lyric"; } },
        { "the graphic editor's pencil", true, 0, [] { return gPencilToolBtn; }, centre, enabled,
          [&graphic] { return graphic.m_info.m_tool == CGraphicInfo::TOOL_PENCIL; } },
        { "the graphic editor's eraser", true, 0, [] { return gEraserToolBtn; }, centre, enabled,
          [&graphic] { return graphic.m_info.m_tool == CGraphicInfo::TOOL_ERASER; } },
        { "the graphic editor's quarter note", true, 0, [] { return gGraphicNoteBox; },
          [] (juce::Component& c) { return static_cast<CToolBox&> (c).GetCellRect (QUARTER_CELL).getCentre(); },
          [] (juce::Component& c) { return static_cast<CToolBox&> (c).IsCellAnswered (QUARTER_CELL); },
          [&graphic] { return graphic.m_info.m_tool == CGraphicInfo::TOOL_PENCIL; } },
    };
    const auto showView = [this] (bool dataView) {
        if (gMainView->IsDataViewShown() != dataView)
        {
            ASSERT_TRUE (Perform (CMD_DATA_VIEW));
            ASSERT_TRUE (RunLoopUntil ([dataView] { return gMainView->IsDataViewShown() == dataView; }));
        }
    };
    auto& animator = juce::Desktop::getInstance().getAnimator();

    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
    for (const TTool& tool : tools)
    {
        SCOPED_TRACE (juce::String ("on the part: ") + tool.name);
        ASSERT_NO_FATAL_FAILURE (showView (tool.dataView));
        juce::Component* control = tool.control();
        ASSERT_NE (control, nullptr);
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
        ASSERT_TRUE (RunLoopUntil ([control] { return control->isShowing(); }));
        EXPECT_TRUE (RunLoopUntil ([&] { return ! tool.offered (*control); })) << "greyed";
        if (tool.command != 0)
        {
            EXPECT_FALSE (IsCommandEnabled (tool.command));
        }
        const juce::String mainBefore = MainScoreText();
        const TUndoState undoBefore = UndoState();
        main.m_bModified = false;
        ASSERT_NO_FATAL_FAILURE (ClickPointAndWait (*control, tool.at (*control)));
        EXPECT_FALSE (tool.taken()) << "the click took the tool";
        EXPECT_FALSE (main.m_bModified) << "the main score marked changed";
        if (tool.after)
            tool.after (*control);
        if (tool.chosen)
        {
            EXPECT_FALSE (tool.chosen()) << "the page's choice moved, to no avail";
        }
        EXPECT_EQ (gToolState.m_tool, 0) << "the selection tool in hand";
        EXPECT_TRUE (PartShown());
        EXPECT_EQ (MainScoreText(), mainBefore);
        EXPECT_TRUE (UndoState() == undoBefore) << UndoState().undoText;
        if (tool.picture != nullptr)
        {
            ASSERT_TRUE (RunLoopUntil ([&animator] { return ! animator.isAnimating(); }));
            RunPostedMessages();
            TestEnvironment::WritePictureBesideProgram (Screenshot(), tool.picture);
        }
    }
    EXPECT_FALSE (IsCommandEnabled (CMD_STEP_INPUT)) << "step input enters with the insert tool";

    ASSERT_NO_FATAL_FAILURE (showView (false));
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    for (const TTool& tool : tools)
    {
        SCOPED_TRACE (juce::String ("on the full score: ") + tool.name);
        ASSERT_NO_FATAL_FAILURE (showView (tool.dataView));
        juce::Component* control = tool.control();
        ASSERT_NE (control, nullptr);
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
        ASSERT_TRUE (RunLoopUntil ([control] { return control->isShowing(); }));
        EXPECT_TRUE (RunLoopUntil ([&] { return tool.offered (*control); })) << "offered again";
        if (tool.command != 0)
        {
            EXPECT_TRUE (IsCommandEnabled (tool.command));
        }
        ASSERT_NO_FATAL_FAILURE (ClickPointAndWait (*control, tool.at (*control)));
        EXPECT_TRUE (RunLoopUntil (tool.taken)) << "the click takes the tool";
        if (tool.after)
            tool.after (*control);
        if (tool.chosen)
        {
            EXPECT_TRUE (tool.chosen());
        }
    }
    EXPECT_TRUE (IsCommandEnabled (CMD_STEP_INPUT));
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
}

TEST_F (PartRoadsScenariosTest, ADrumVoiceChosenOnAPartIsOneStepOfTheMainScore)
{
    const auto source = m_root.getChildFile ("Drums.xml");
    ASSERT_TRUE (source.replaceWithText (DrumsDocument()));
    ASSERT_TRUE (ImportFile (source));
    ASSERT_TRUE (RunLoopUntil (NoModal));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 2);
    ASSERT_EQ (main.GetTrack (1)->m_trackType, CTrack::TYPE_DRUM) << "the percussion clef makes a drum track";
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
    ASSERT_EQ (main.m_curPart, 1) << "the drums' part";
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());

    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing() && gSlidingPanel == nullptr; }));
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    page.m_pTabs->setCurrentTabIndex (CTrackInfoPanel::FOURTH_TAB);
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_drumPanel.isShowing(); })) << "the \"Drum Map\" tab";

    // The first note of the part chosen on the page: its sound's entry.
    CTrkBar* first = Score()->GetTrkBar (0, 0);
    ASSERT_NE (first, nullptr);
    CBarItem* note = nullptr;
    for (CBarItem* item : first->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && note == nullptr)
            note = item;
    ASSERT_NE (note, nullptr);
    first->LinkChain();
    juce::Rectangle<int> box;
    note->GetBounds (box);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    // The head clicked, at whichever end of the stem it sits. A press on a
    // part's note puts its drag back, so the note is read before.
    const int pitch = static_cast<CRawNote*> (note)->GetPart (0)->m_pitch;
    const auto picked = [&page] { return Score()->GetTrack (0)->m_drumMap[page.m_curDrumPart].pitch; };
    for (const int y : { box.getY() + 4, box.getBottom() - 4 })
    {
        ClickPage (0, { box.getCentreX(), y });
        if (picked() == pitch)
            break;
    }
    ASSERT_EQ (Score()->GetTrack (0)->m_drumMap[page.m_curDrumPart].pitch, pitch) << "the clicked note's sound is picked";
    ASSERT_NO_FATAL_FAILURE (SelectNothing());

    const juce::String before = Digest (*Score());
    const juce::String mainBefore = MainScoreText();
    const TUndoState undoBefore = UndoState();
    const CScore* const partBefore = Score();
    bool clicked = false;
    ScenarioClicks::ClickPointWithPointer (page.m_drumPanel, CDrumPanel::VoiceCell (1).getCentre(), 1, [&clicked] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&clicked, partBefore] { return clicked && PartShown() && Score() != partBefore; }))
        << "the part shown again";
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-drum-voice.png");
    ASSERT_NO_FATAL_FAILURE (SelectNothing());
    const juce::String after = Digest (*Score());
    EXPECT_NE (after, before) << "the sound's notes in voice 2";
    EXPECT_TRUE (after.contains ("v1")) << after;
    EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
    ASSERT_EQ (UndoState().done, undoBefore.done + 1) << "one step on the main score's list";
    const juce::String step = UndoState().undoText.fromFirstOccurrenceOf ("Undo ", false, false);
    const juce::String mainAfter = MainScoreText();
    EXPECT_NE (mainAfter, mainBefore);
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
    EXPECT_EQ (Digest (*Score()), after) << "the part built again keeps it";

    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Undo " + step));
    ASSERT_TRUE (PartShown());
    ASSERT_NO_FATAL_FAILURE (SelectNothing());
    EXPECT_EQ (Digest (*Score()), before) << "Undo";
    EXPECT_EQ (MainScoreText(), mainBefore) << "Undo gives the main score back";
    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Redo " + step));
    ASSERT_TRUE (PartShown());
    ASSERT_NO_FATAL_FAILURE (SelectNothing());
    EXPECT_EQ (Digest (*Score()), after) << "Redo";
    EXPECT_EQ (MainScoreText(), mainAfter) << "Redo";
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
    EXPECT_EQ (Digest (*Score()), after) << "the part built again after Redo";
}

// The guitar's part of an imported duet shown, "Capo is on fret" of the
// inspector's "Tuning" page typed: the main score's guitar track takes the
// capo in one "Edit Track" step, the part is built again with it, and
// Edit > Undo and Redo take the capo away from both and give it back.
TEST_F (PartRoadsScenariosTest, TheCapoSetOnAPartIsOneExactStepOfTheMainScore)
{
    const auto source = m_root.getChildFile ("Guitar.xml");
    ASSERT_TRUE (source.replaceWithText (TablatureDocument()));
    ASSERT_TRUE (ImportFile (source));
    ASSERT_TRUE (RunLoopUntil (NoModal));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 2);
    ASSERT_TRUE (main.GetTrack (1)->IsTablature()) << "the TAB clef makes a tablature track";
    ASSERT_EQ (main.GetTrack (1)->m_capo, 0);
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
    ASSERT_EQ (main.m_curPart, 1) << "the guitar's part";
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());

    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing() && gSlidingPanel == nullptr; }));
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    page.m_pTabs->setCurrentTabIndex (CTrackInfoPanel::FOURTH_TAB);
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_capo.isShowing(); })) << "the \"Tuning\" tab";

    const auto capos = [&main] { return std::make_pair (static_cast<int> (main.GetTrack (1)->m_capo), static_cast<int> (Score()->GetTrack (0)->m_capo)); };
    const juce::String mainBefore = MainScoreText();
    const TUndoState undoBefore = UndoState();
    TypeInto (page.m_capo, "2");
    ASSERT_TRUE (RunLoopUntil ([&capos] { return capos().first != 0; })) << "the main score's guitar takes the capo";
    RunPostedMessages();
    EXPECT_EQ (capos(), std::make_pair (2, 2)) << "the main score's track and the part shown";
    EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
    ASSERT_EQ (UndoState().done, undoBefore.done + 1) << "one step on the main score's list";
    const juce::String step = UndoState().undoText.fromFirstOccurrenceOf ("Undo ", false, false);
    const juce::String mainAfter = MainScoreText();
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
    EXPECT_EQ (capos(), std::make_pair (2, 2)) << "the part built again keeps it";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-capo.png");

    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Undo " + step));
    ASSERT_TRUE (PartShown());
    EXPECT_EQ (capos(), std::make_pair (0, 0)) << "Undo";
    EXPECT_EQ (MainScoreText(), mainBefore) << "Undo gives the main score back";
    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Redo " + step));
    ASSERT_TRUE (PartShown());
    EXPECT_EQ (capos(), std::make_pair (2, 2)) << "Redo";
    EXPECT_EQ (MainScoreText(), mainAfter) << "Redo";
}
