// The command walk: every command of the command table that the main window
// reports enabled is performed through its command manager, in three states
// of a score made from a template (nothing selected, one note selected, two
// measures of two tracks selected), each command from a fresh copy of its
// state. A command that is enabled must change something one can see: the
// score's saved text or its file, its sound graph, its undo list, the
// selection or the current position, the view, the main window's
// components, the program's other windows or a dialog it showed (answered
// with Cancel), the transport, the tools, the clipboard, the preferences or
// a mode of the program. One that changes nothing fails the walk (it must be
// disabled in that state), unless the list of known failures names it with
// what it waits for. The ticked item of a choice group (the zoom level
// shown, the tool in use) is the choice already made and is not performed.
//
// A fresh copy: after each command the program's own state is put back
// (preferences, tools, clipboard, modes, panels, windows, transport), and
// the whole look is compared with the state as first made; a difference
// makes the base score be closed and opened again (or, for the selection
// alone, the selection made again), and what even that does not put back
// restarts the program. No command runs on a copy that looks different.
//
// Each state's table of commands is printed as it runs: id, name, enabled,
// performed and what changed, then a summary.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "commands/EditKeys.h"
#include "app/CommandTable.h"
#include "app/ShellSeams.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/TapeDeckSeams.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CLine.h"
#include "model/score/CBar.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/CPrefsDocument.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/NoteToolEntry.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/ClipboardBlock.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CDialog.h"

#include <functional>
#include <iostream>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
    // The three states the walk starts each command from.
    enum class TWalkState
    {
        nothingSelected,
        oneNote,
        twoMeasuresOfTwoTracks,
    };

    const char* WalkStateName (TWalkState state)
    {
        switch (state)
        {
            case TWalkState::nothingSelected: return "nothing selected";
            case TWalkState::oneNote: return "one note selected";
            case TWalkState::twoMeasuresOfTwoTracks: return "two measures of two tracks selected";
        }
        return "";
    }

    // The parts of the table walked apart, so that they run side by side:
    // the File and Edit menus; Score, Tracks, Measures and Notes; Options;
    // View; Audio/MIDI, Windows and Help; the transport, tools, tool panels,
    // navigation and palettes.
    enum class TWalkPartOfTable
    {
        fileAndEdit,
        scoreToNotes,
        options,
        view,
        audioToHelp,
        transportToPalettes,
    };

    const char* PartName (TWalkPartOfTable part)
    {
        switch (part)
        {
            case TWalkPartOfTable::fileAndEdit: return "File and Edit";
            case TWalkPartOfTable::scoreToNotes: return "Score to Notes";
            case TWalkPartOfTable::options: return "Options";
            case TWalkPartOfTable::view: return "View";
            case TWalkPartOfTable::audioToHelp: return "Audio/MIDI to Help";
            case TWalkPartOfTable::transportToPalettes: return "transport to palettes";
        }
        return "";
    }

    bool IsInPart (int id, TWalkPartOfTable part)
    {
        switch (part)
        {
            case TWalkPartOfTable::fileAndEdit: return id >= 0x2000 && id < 0x2200;
            case TWalkPartOfTable::scoreToNotes: return id >= 0x2200 && id < 0x2600;
            case TWalkPartOfTable::options: return id >= 0x2600 && id < 0x2700;
            case TWalkPartOfTable::view: return id >= 0x2700 && id < 0x2800;
            case TWalkPartOfTable::audioToHelp: return (id >= 0x2800 && id < 0x3000) || id == CMD_CHINA_HELP;
            case TWalkPartOfTable::transportToPalettes: return id >= 0x3000;
        }
        return false;
    }

    // Commands the walk leaves out, with the reason.
    struct TWalkExclusion
    {
        int id;
        const char* reason;
    };

    const TWalkExclusion kWalkExclusions[] = {
        { CMD_QUIT, "ends the program" },
        { CMD_RECORD, "records from a MIDI input device" },
        { CMD_QUICK_HELP, "opens a page with the desktop's own handler" },
        { CMD_CHINA_HELP, "asks the network for the web help" },
        { CMD_LOCAL_ON, "sends to a MIDI output device" },
        { CMD_LOCAL_OFF, "sends to a MIDI output device" },
        { CMD_ALL_NOTES_OFF, "sends to a MIDI output device" },
    };

    // The choices of a group of which one is always taken (the view kind,
    // the zoom level, the voice shown, the tool, the track set shown): the
    // ticked one is the choice already made, and choosing it again changes
    // nothing.
    struct TChoiceGroup
    {
        int first;
        int last;
    };

    const TChoiceGroup kChoiceGroups[] = {
        { CMD_PAGE_VIEW, CMD_LINEAR_VIEW },
        { CMD_HORIZONTAL_PAGES, CMD_VERTICAL_PAGES },
        { CMD_VIEW_ZOOM_FIRST, CMD_VIEW_ZOOM_LAST },
        { CMD_ALL_VOICES, CMD_SHOW_VOICE_LAST },
        { CMD_PLAY_AS_RECORDED, CMD_PLAY_AS_WRITTEN },
        { CMD_SCORE_FIRST, CMD_SCORE_LAST },
        { CMD_SELECTION_TOOL, CMD_ZOOM_TOOL },
        { CMD_ALL_TRACKS, CMD_TRACK_SET_LAST },
    };

    // The states a known failure holds in.
    constexpr unsigned IN_A = 1, IN_B = 2, IN_C = 4, IN_ALL = 7;

    // Enabled commands that still change nothing, by id range and states,
    // with the reason and the change that removes the entry; the walk
    // prints them and passes over them. An entry whose command now changes
    // something fails the walk, so the list only shrinks.
    struct TKnownWalkFailure
    {
        int first;
        int last;
        unsigned states;
        const char* reason;
        const char* waitsOn;
    };

    const std::vector<TKnownWalkFailure> kKnownWalkFailures = {
    };

    // The bit of a state in TKnownWalkFailure::states.
    unsigned StateBit (TWalkState state)
    {
        return 1u << static_cast<unsigned> (state);
    }

    // One part of what the walk looks at, by name, as text.
    struct TWalkPart
    {
        const char* name;
        juce::String text;
    };

    using TWalkSnapshot = std::vector<TWalkPart>;
    // The place of the score file's part in a snapshot (Look's order).
    constexpr size_t SCORE_FILE_PART = 2;
}

class CommandWalkTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        AnswerEveryModal ([this] (juce::Component& modal) {
            m_dialogsSeen.add (Describe (modal));
            CloseAsAPerson (modal, [what = Describe (modal)] (bool closed) {
                EXPECT_TRUE (closed) << what << " stays open after its Cancel, Close or No button, or Escape";
            });
        });
    }

    // With STAVERLY_WALK_EVERY_VIEW set in the environment, each command
    // runs after the data view (track list and graphic editor) and the
    // linear strip have been shown and painted and the pages are back: a
    // run by hand that looks for what a view leaves behind for the next
    // command (a drawing context, a position, a focus).
    static bool EveryViewFirst()
    {
        return juce::SystemStats::getEnvironmentVariable ("STAVERLY_WALK_EVERY_VIEW", {}).isNotEmpty();
    }

    static void PaintPendingNow()
    {
        if (auto* peer = gMainWindow != nullptr ? gMainWindow->getPeer() : nullptr)
            peer->performAnyPendingRepaintsNow();
    }

    void ShowEveryView()
    {
        if (Score() == nullptr || gMainView == nullptr)
            return;
        if (Perform (CMD_DATA_VIEW))
        {
            RunLoopUntil ([] { return gMainView->IsDataViewShown(); });
            PaintPendingNow();
            Perform (CMD_DATA_VIEW);
            RunLoopUntil ([] { return ! gMainView->IsDataViewShown(); });
            PaintPendingNow();
        }
        if (Perform (CMD_PAGE_LINEAR_VIEW))
        {
            RunLoopUntil ([] { return Score() != nullptr && Score()->IsLinearView(); });
            PaintPendingNow();
            Perform (CMD_PAGE_LINEAR_VIEW);
            RunLoopUntil ([] { return Score() != nullptr && ! Score()->IsLinearView(); });
            PaintPendingNow();
        }
    }

    // The base score: the template with notes in the first three measures
    // of both tracks, saved to a file each copy is opened from.
    void MakeBaseScore()
    {
        ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
        ASSERT_GE (Score()->GetNumTracks(), 2);

        for (int track = 0; track < 2; ++track)
            for (int bar = 0; bar < 3; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    ASSERT_TRUE (NoteToolEntry::Enter (*Score(), track, bar, { beat * 480, 3, beat - 2 }))
                        << "track " << track << " bar " << bar << " beat " << beat;

        m_baseFile = m_root.getChildFile ("walk").getChildFile ("Walk Base.stvx");
        m_baseFile.getParentDirectory().createDirectory();
        // Saved without its sound graph, as a score saved while no graph
        // runs: each copy then keeps the default graph its tracks make, and
        // opens without building the template's graph once more.
        const auto writeGraph = std::exchange (gScoreFileLinks.writeAudioGraph, nullptr);
        const auto written = WriteScoreFile (*Score(), m_baseFile);
        gScoreFileLinks.writeAudioGraph = writeGraph;
        ASSERT_EQ (written, ERROR_NONE);
        ReleaseAllScores();
        m_basePrefs = gPrefs;
        m_baseTools = gToolState;
        m_basePanels = PanelButtonsOn();
        m_baseRecent = gRecentFiles;
    }

    // Every open score closed without a question.
    static void ReleaseAllScores()
    {
        while (gOpenScores.GetOpenScoreCount() > 0)
            ReleaseScore (gOpenScores.m_scores[gOpenScores.GetOpenScoreCount() - 1]);
    }

    // What a command may have left program-wide back to the base's: no
    // dialog, nothing playing, the preferences, tools, clipboard and modes,
    // the panels and floating windows, the focus in the main view.
    void RestoreProgram()
    {
        // What a command showed late (a message posted to the loop) is closed
        // by the walk's answer as a person closes it; what still stands
        // after that fails the walk and is ended only so that it goes on.
        RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        for (int tries = 0; tries < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++tries)
        {
            juce::Component::SafePointer<juce::Component> left (juce::Component::getCurrentlyModalComponent());
            FailAndDismiss (*left, "no window left by the command");
            // Its loop ends when the loop next turns; one that stays is
            // dismissed again on the next try.
            RunLoopUntil ([left] { return left == nullptr || ! left->isCurrentlyModal (false); }, 2000);
        }

        if (gPlayState.load() != 0 && gTapeDeckHandler)
            gTapeDeckHandler (CMD_STOP);

        gPrefs = m_basePrefs;
        gRecentFiles = m_baseRecent;
        gToolState = m_baseTools;
        FreeClipboard();
        gClipboardSize = 0;
        gHoldNoteValues = 0;
        gRedoPitches = false;
        gEditMidiData = false;

        for (auto* window : { gKeyboardWindow, gVideoWindow })
            if (window != nullptr && window->isVisible())
                window->setVisible (false);

        for (const int id : PanelButtonsOn())
            if (! m_basePanels.contains (id))
                gMainView->TogglePanel (id);

        // Without a window manager nothing gives the focus back to the main
        // window after a dialog; the command manager finds its target there.
        if (gMainView->isShowing())
            gMainView->grabKeyboardFocus();

        RunPostedMessages();
    }

    // The base score opened afresh (every open score closed first) and the
    // state's selection made.
    void ReopenState (TWalkState state)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        ++m_reopens;
        ReleaseAllScores();
        ASSERT_TRUE (OpenScoreFile (gOpenScores, m_baseFile, false));
        m_pWalked = Score();
        m_openedContext = m_pWalked->GetContext();
        RunPostedMessages();
        MakeSelection (state);
        RestoreProgram();
        m_reopenMs += juce::Time::getMillisecondCounterHiRes() - started;
    }

    // The state's selection on the walked score, from its position as
    // opened.
    void MakeSelection (TWalkState state)
    {
        switch (state)
        {
            case TWalkState::nothingSelected:
                break;
            case TWalkState::oneNote:
                m_pWalked->SelectFirstNoteOfMeasure (0, 1);
                break;
            case TWalkState::twoMeasuresOfTwoTracks:
                // As a user selects them: a double click above the flute's
                // measure 1 selects the measure, a Shift double click above
                // the piano's measure 2 extends it to whole measures of both
                // tracks.
                ChooseTool (CMD_SELECTION_TOOL);
                ClickPage (0, AboveStaff (1, 0), {}, 2);
                ClickPage (0, AboveStaff (2, 1), juce::ModifierKeys::shiftModifier, 2);
                break;
        }

        RunPostedMessages();
    }

    // The pane point above a track's top staff, late in a measure, where
    // no note is hit.
    juce::Point<int> AboveStaff (int bar, int track) const
    {
        CBar& measure = *m_pWalked->GetBar (bar);
        const CStaff& staff = *m_pWalked->GetLine (measure.m_lineIndex)->GetStaff (track);
        return { measure.PosToX (measure.ClockToPos (1800, true)), staff.PosToY (6, 0, 0) };
    }

    // A command that moved only the selection, the position or the voice
    // shown: the selection taken away, the position as opened, the
    // selection made again.
    void RemakeSelection (TWalkState state)
    {
        if (m_pWalked->m_pSelect != nullptr)
            Selection().DeselectItems();

        m_pWalked->GetContext() = m_openedContext;
        MakeSelection (state);
        RestoreProgram();
    }

    // The program ended and started again, as when a command left what the
    // walk cannot put back (a panel, a window of its own).
    void RestartProgram()
    {
        RestoreProgram();
        ReleaseAllScores();
        m_pApp->shutdown();
        m_pApp = nullptr;
        RunPostedMessages();
        StartProgram();
        m_basePrefs = gPrefs;
        m_baseTools = gToolState;
        m_basePanels = PanelButtonsOn();
        m_baseRecent = gRecentFiles;
        ++m_restarts;
    }

    // What the walk looks at now.
    TWalkSnapshot Look()
    {
        TWalkSnapshot parts;
        const bool open = gOpenScores.m_scores.contains (m_pWalked);
        parts.push_back ({ "score", open ? ScoreText() : juce::String ("closed") });
        parts.push_back ({ "sound graph", open ? GraphText() : juce::String() });
        parts.push_back ({ "score file", FileText() });
        parts.push_back ({ "open scores", juce::String (gOpenScores.GetOpenScoreCount()) + " shown "
                                              + juce::String (gOpenScores.m_current) });
        parts.push_back ({ "undo", open ? UndoText() : juce::String() });
        parts.push_back ({ "selection", open ? SelectionText() : juce::String() });
        parts.push_back ({ "position", open ? PositionText() : juce::String() });
        parts.push_back ({ "view", open ? ViewText() : juce::String() });
        parts.push_back ({ "main window", ComponentText (gMainWindow) });
        parts.push_back ({ "windows", WindowsText() });
        parts.push_back ({ "transport", TransportText() });
        parts.push_back ({ "tools", ToolsText() });
        parts.push_back ({ "clipboard", ClipboardText() });
        parts.push_back ({ "preferences", PreferencesText() });
        parts.push_back ({ "modes", juce::String (gHoldNoteValues) + " " + juce::String (gRedoPitches ? 1 : 0) + " "
                                        + juce::String (gEditMidiData ? 1 : 0) + " " + juce::String (gEditingKeyBindings ? 1 : 0) });
        return parts;
    }

    // The walked score's document text, its sound graph left out: writing
    // that steps the progress bar, which runs the message loop, and the
    // graph is looked at on its own (GraphText).
    juce::String ScoreText() const
    {
        const auto writeGraph = std::exchange (gScoreFileLinks.writeAudioGraph, nullptr);
        auto text = WriteScoreXmlText (*m_pWalked);
        gScoreFileLinks.writeAudioGraph = writeGraph;
        return text;
    }

    // The nodes of the walked score's graph by id and name, and its
    // connections.
    juce::String GraphText() const
    {
        auto* graph = gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;

        if (graph == nullptr)
            return "none";

        juce::String text;
        for (const int id : gAudioEngine->CollectNodeIds (m_pWalked))
            if (auto* node = graph->getNodeForId (juce::AudioProcessorGraph::NodeID (static_cast<juce::uint32> (id))))
                text << id << " " << (node->getProcessor() != nullptr ? node->getProcessor()->getName() : juce::String()) << ", ";
        text << graph->getConnections().size() << " connections";
        return text;
    }

    // The walked score's file on the disk: its size and time.
    juce::String FileText() const
    {
        return m_baseFile.getFullPathName() + " " + juce::String (m_baseFile.getSize()) + " "
             + juce::String (m_baseFile.getLastModificationTime().toMilliseconds());
    }

    // The clipboard block's size and a hash of its bytes.
    static juce::String ClipboardText()
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (int i = 0; ! gClipboard.IsEmpty() && i < gClipboard.m_size; ++i)
            hash = (hash ^ gClipboard.m_pData[i]) * 1099511628211ull;
        return juce::String (gClipboard.m_size) + " " + juce::String::toHexString (static_cast<juce::int64> (hash));
    }

    juce::String UndoText() const
    {
        return juce::String (m_pWalked->GetUndoIndex()) + "/" + juce::String (m_pWalked->GetNumUndoTasks()) + " "
             + m_pWalked->GetUndoText() + " | " + m_pWalked->GetRedoText();
    }

    juce::String SelectionText() const
    {
        const CSelect* select = m_pWalked->m_pSelect.get();

        if (select == nullptr || (select->m_numSelected == 0 && select->m_numMarkedTrkBars == 0))
            return "none";

        juce::String text;
        for (const int value : { select->m_numSelected, select->m_numNotes, select->m_numRawNotes, select->m_numTabNotes,
                                 select->m_numBeams, select->m_numFrames, select->m_numLyrics, select->m_firstTrack,
                                 select->m_firstStaff, select->m_firstBar, select->m_firstClock, select->m_lastTrack,
                                 select->m_lastStaff, select->m_lastBar, select->m_lastClock })
            text << value << " ";
        return text;
    }

    juce::String PositionText() const
    {
        const auto& c = m_pWalked->GetContext();
        juce::String text;
        for (const int value : { c.m_track, c.m_staff, c.m_measure, c.m_page, c.m_system, c.m_voice, c.m_hPos })
            text << value << " ";
        text << c.m_clock;
        return text;
    }

    juce::String ViewText() const
    {
        juce::String text;
        text << "mode " << gMainView->GetViewMode() << " score " << (gMainView->IsScoreViewShown() ? 1 : 0)
             << " data " << (gMainView->IsDataViewShown() ? 1 : 0) << " zoom " << m_pWalked->m_zoom << " linear "
             << m_pWalked->m_linearZoom << " " << (m_pWalked->IsLinearView() ? 1 : 0) << " at "
             << ViewPosition().toString() << " flags";
        for (const auto flag : m_pWalked->GetContext().m_flags)
            text << " " << static_cast<int> (flag);
        // The measures that show their beat chart: a view setting the file
        // does not keep.
        text << " beat charts";
        for (int bar = 0; bar < m_pWalked->GetNumBars(); ++bar)
            if (const CBar* measure = m_pWalked->GetBar (bar); measure != nullptr && (measure->m_flags & CBar::SHOW_BEAT_CHART) != 0)
                text << " " << bar;
        text << " panels";
        for (const int id : PanelButtonsOn())
            text << " " << juce::String::toHexString (id);
        return text;
    }

    // Every visible component under one: its class, bounds, toggle state and
    // scroll position.
    static juce::String ComponentText (juce::Component* component)
    {
        if (component == nullptr || ! component->isVisible())
            return {};

        juce::String text;
        text << typeid (*component).name() << component->getBounds().toString();

        if (auto* button = dynamic_cast<juce::Button*> (component))
            text << (button->getToggleState() ? " on" : "");
        if (auto* viewport = dynamic_cast<juce::Viewport*> (component))
            text << " at " << viewport->getViewPosition().toString();

        text << "{";
        for (auto* child : component->getChildren())
            text << ComponentText (child);
        text << "}";
        return text;
    }

    // The program's visible windows other than the main window.
    static juce::String WindowsText()
    {
        juce::StringArray windows;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window != gMainWindow && window->isVisible())
                windows.add (juce::String (typeid (*window).name()) + " \"" + window->getName() + "\"");

        windows.sort (false);
        return windows.joinIntoString (", ");
    }

    static juce::String TransportText()
    {
        juce::String text;
        text << gPlayState.load() << " " << (gPlaying.load() ? 1 : 0) << " " << gPlayRange.startBar << " "
             << gPlayRange.startClock << " " << gPlayRange.endBar << " " << gPlayRange.endClock << " "
             << gTempoPercent.load() << " " << (gRecordBothHands ? 1 : 0);
        return text;
    }

    static juce::String ToolsText()
    {
        const auto& t = gToolState;
        juce::String text;
        for (const int value : { t.m_tool, t.m_tab, t.m_kind, t.m_code, t.m_sub, t.m_noteCell, t.m_dots, t.m_tupletNum,
                                 t.m_tupletIn, static_cast<int> (t.m_bCautionary), static_cast<int> (t.m_bGrace),
                                 t.m_accidental, t.m_headStyle, t.m_cursorState, t.m_pedalStyle,
                                 static_cast<int> (t.m_bStepArticulation), t.m_stepArticulation, t.m_chordInterval,
                                 t.m_stepPitch, t.m_symbolGlyph, t.m_itemFilter, t.m_symbolStyle })
            text << value << " ";
        text << "step input " << (gStepInputOn ? 1 : 0);
        return text;
    }

    // The preferences as the program stores them, and the recent files.
    static juce::String PreferencesText()
    {
        return CPrefsDocument::Write (gPrefs)->toString() + gRecentFiles.joinIntoString ("|");
    }

    // The names of the parts that differ.
    static juce::StringArray Differences (const TWalkSnapshot& before, const TWalkSnapshot& after)
    {
        juce::StringArray names;
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i].text != after[i].text)
                names.add (before[i].name);
        return names;
    }

    static const TWalkExclusion* FindExclusion (int id)
    {
        for (const auto& exclusion : kWalkExclusions)
            if (exclusion.id == id)
                return &exclusion;
        return nullptr;
    }

    static const TKnownWalkFailure* FindKnownFailure (TWalkState state, int id)
    {
        for (const auto& known : kKnownWalkFailures)
            if ((known.states & StateBit (state)) != 0 && id >= known.first && id <= known.last)
                return &known;
        return nullptr;
    }

    // Whether the command is the ticked choice of a choice group.
    bool IsTickedChoice (int id)
    {
        bool grouped = false;
        for (const auto& group : kChoiceGroups)
            grouped = grouped || (id >= group.first && id <= group.last);

        juce::ApplicationCommandInfo info (id);
        gMainWindow->GetCommandManager().getTargetForCommand (id, info);
        return grouped && (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
    }

    // The state made afresh until it looks as the reference does: the
    // program's own state put back, the score reopened when it differs, the
    // program restarted when even that is not enough (the reference is then
    // the new run's fresh state). False, with a failure, when the state
    // cannot be had.
    bool MakeFresh (TWalkState state, TWalkSnapshot& reference, TWalkSnapshot& now, const juce::String& before)
    {
        RestoreProgram();
        now = Look();

        auto drift = Differences (reference, now);

        if (drift.isEmpty())
            return true;

        // The score file is written again by a save: its time is not part
        // of the state.
        if (drift.contains ("score file"))
            reference[SCORE_FILE_PART].text = now[SCORE_FILE_PART].text;

        drift.removeString ("score file");

        if (drift.isEmpty())
            return true;

        juce::StringArray cheap { "selection", "position", "view" };
        bool onlySelection = true;
        for (const auto& name : drift)
            onlySelection = onlySelection && cheap.contains (name);

        if (onlySelection && gOpenScores.m_scores.contains (m_pWalked))
        {
            RemakeSelection (state);
            now = Look();
            if (Differences (reference, now).isEmpty())
                return true;
        }

        ReopenState (state);
        now = Look();
        drift = Differences (reference, now);

        if (drift.isEmpty())
            return true;

        std::cout << "  (the program is restarted: " << drift.joinIntoString (", ") << " stayed changed after "
                  << before << ")\n";
        RestartProgram();
        ReopenState (state);
        reference = Look();
        now = reference;
        return ! testing::Test::HasFatalFailure();
    }

    // The walk of one state: the commands it enables, each performed from a
    // fresh copy. Each row is printed as soon as its command ran, so that a
    // crash names the command it came after.
    void Walk (TWalkState state, TWalkPartOfTable part)
    {
        MakeBaseScore();
        ASSERT_FALSE (HasFatalFailure());
        ReopenState (state);
        auto reference = Look();

        // Looking twice at the same state sees the same.
        ASSERT_TRUE (Differences (reference, Look()).isEmpty())
            << "the look itself changes: " << Differences (reference, Look()).joinIntoString (", ");

        std::cout << "\n== Command walk: " << WalkStateName (state) << ", " << PartName (part) << " ==\n";
        std::cout << "selection (selected, notes, raw, tab, beams, frames, lyrics, first track staff bar clock, last"
                     " track staff bar clock): "
                  << SelectionText() << "; marked track-bars " << (m_pWalked->m_pSelect != nullptr ? m_pWalked->m_pSelect->m_numMarkedTrkBars : 0)
                  << "\n";
        std::cout << "excluded everywhere:";
        for (const auto& exclusion : kWalkExclusions)
            std::cout << " " << juce::String::toHexString (exclusion.id) << " (" << exclusion.reason << ")";
        std::cout << "\nknown failures:";
        for (const auto& known : kKnownWalkFailures)
            if ((known.states & StateBit (state)) != 0 && known.first <= known.last)
                std::cout << "\n  " << juce::String::toHexString (known.first)
                          << (known.last > known.first ? "-" + juce::String::toHexString (known.last) : juce::String())
                          << ": " << known.reason << "; waits on " << known.waitsOn;
        std::cout << "\n" << std::flush;

        // Which commands the state enables, read before any of them ran.
        std::vector<const TCommandRow*> enabledRows;
        int commands = 0;
        for (const auto& command : GetCommandRows())
            commands += IsInPart (command.id, part) ? 1 : 0;

        for (const auto& command : GetCommandRows())
            if (IsInPart (command.id, part) && IsCommandEnabled (command.id))
                enabledRows.push_back (&command);

        int effect = 0, without = 0, excluded = 0;
        juce::String previous = "the start";
        auto before = reference;

        for (const auto* row : enabledRows)
        {
            const auto& command = *row;
            const auto label = juce::String::toHexString (command.id) + " " + command.name;

            if (! MakeFresh (state, reference, before, previous))
            {
                ADD_FAILURE() << WalkStateName (state) << ": no fresh copy of the state after " << previous;
                return;
            }

            previous = label;

            if (! IsCommandEnabled (command.id))
            {
                ADD_FAILURE() << WalkStateName (state) << ": " << label << " is enabled in the state but not in its fresh copy";
                continue;
            }

            juce::String changed;
            juce::String note;
            bool performed = false;

            if (const auto* exclusion = FindExclusion (command.id))
            {
                note = juce::String ("excluded: ") + exclusion->reason;
                ++excluded;
            }
            else if (IsTickedChoice (command.id))
            {
                note = "the ticked choice, already made";
                ++excluded;
            }
            else
            {
                if (EveryViewFirst())
                    ShowEveryView();
                m_dialogsSeen.clear();
                performed = Perform (command.id);
                // What the command's messages posted in turn, then a window
                // it left standing closed first.
                RunPostedMessages();
                RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
                auto names = Differences (before, Look());

                if (! m_dialogsSeen.isEmpty())
                    names.add ("dialog " + m_dialogsSeen.joinIntoString (", "));

                changed = names.joinIntoString (", ");
                const auto* known = FindKnownFailure (state, command.id);

                if (known != nullptr)
                    note = juce::String ("known: ") + known->reason + "; waits on " + known->waitsOn;

                if (performed && changed.isNotEmpty())
                    ++effect;
                else
                    ++without;

                if (known == nullptr && (! performed || changed.isEmpty()))
                    ADD_FAILURE() << WalkStateName (state) << ": " << label << " is enabled but "
                                  << (performed ? "changed nothing" : "was not performed")
                                  << "; it must change the score, the undo list, the selection or position, the view,"
                                     " a window or dialog, the transport, the tools, the clipboard or the preferences,"
                                     " or be disabled in this state";
                else if (known != nullptr && changed.isNotEmpty())
                    ADD_FAILURE() << WalkStateName (state) << ": " << label << " is listed as a known failure but changed "
                                  << changed << ": take it off the list";
            }

            std::cout << juce::String::toHexString (command.id).paddedLeft ('0', 4) << "  "
                      << juce::String (command.name).paddedRight (' ', 30) << " enabled  "
                      << (performed ? "performed  " : "-          ")
                      << (changed.isEmpty() ? juce::String ("nothing changed") : changed)
                      << (note.isEmpty() ? juce::String() : "  [" + note + "]") << "\n" << std::flush;
        }

        std::cout << "summary (" << WalkStateName (state) << ", " << PartName (part) << "): " << commands << " commands, "
                  << enabledRows.size() << " enabled, " << excluded << " excluded or already chosen, " << effect
                  << " performed with an effect, " << without << " without; " << m_restarts << " restarts, " << m_reopens << " reopens taking " << juce::roundToInt (m_reopenMs) << " ms\n"
                  << std::flush;
    }

    juce::File m_baseFile;
    TPrefs m_basePrefs;
    TToolState m_baseTools;
    juce::Array<int> m_basePanels;
    juce::StringArray m_baseRecent;
    int m_restarts = 0;
    int m_reopens = 0;
    double m_reopenMs = 0;
    CScore* m_pWalked = nullptr;
    TScoreContext m_openedContext {};
    juce::StringArray m_dialogsSeen;
};

// Each state and part of the table in a suite of its own, so that they run
// side by side.
#define STAVERLY_COMMAND_WALK(suite, state, part)                                                               \
    class suite : public CommandWalkTest                                                                      \
    {                                                                                                         \
    };                                                                                                        \
    TEST_F (suite, EveryEnabledCommandChangesSomething)                                                       \
    {                                                                                                         \
        Walk (TWalkState::state, TWalkPartOfTable::part);                                                     \
    }

STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedFileAndEdit, nothingSelected, fileAndEdit)
STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedScoreToNotes, nothingSelected, scoreToNotes)
STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedOptions, nothingSelected, options)
STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedView, nothingSelected, view)
STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedAudioToHelp, nothingSelected, audioToHelp)
STAVERLY_COMMAND_WALK (CommandWalkNothingSelectedTransportToPalettes, nothingSelected, transportToPalettes)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteFileAndEdit, oneNote, fileAndEdit)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteScoreToNotes, oneNote, scoreToNotes)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteOptions, oneNote, options)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteView, oneNote, view)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteAudioToHelp, oneNote, audioToHelp)
STAVERLY_COMMAND_WALK (CommandWalkOneNoteTransportToPalettes, oneNote, transportToPalettes)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresFileAndEdit, twoMeasuresOfTwoTracks, fileAndEdit)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresScoreToNotes, twoMeasuresOfTwoTracks, scoreToNotes)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresOptions, twoMeasuresOfTwoTracks, options)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresView, twoMeasuresOfTwoTracks, view)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresAudioToHelp, twoMeasuresOfTwoTracks, audioToHelp)
STAVERLY_COMMAND_WALK (CommandWalkTwoMeasuresTransportToPalettes, twoMeasuresOfTwoTracks, transportToPalettes)

#undef STAVERLY_COMMAND_WALK

// The walk's three states with their Edit, then their Notes menu open,
// kept as pictures beside the test program (walk-<state>-edit.png,
// walk-<state>-notes.png) for a look at which items each state enables.
class CommandWalkMenus : public CommandWalkTest
{
};

TEST_F (CommandWalkMenus, EditAndNotesMenusOfEachState)
{
    MakeBaseScore();
    ASSERT_FALSE (HasFatalFailure());
    // The menus are modal windows of their own: nothing answers them here.
    AnswerEveryModal (nullptr);

    const struct
    {
        TWalkState state;
        const char* file;
    } states[] = { { TWalkState::nothingSelected, "nothing" },
                   { TWalkState::oneNote, "note" },
                   { TWalkState::twoMeasuresOfTwoTracks, "measures" } };
    const struct
    {
        const char* key;
        int menu;
        const char* file;
    } menus[] = { { "Alt+e", 1, "edit" }, { "Alt+n", 5, "notes" } };

    for (const auto& state : states)
    {
        ReopenState (state.state);
        ASSERT_FALSE (HasFatalFailure());
        // Copy asks for a selection: the pictures show what the menus saw.
        constexpr int copyCommand = 0x2111;
        EXPECT_EQ (IsCommandEnabled (copyCommand), state.state != TWalkState::nothingSelected) << WalkStateName (state.state);

        for (const auto& menu : menus)
        {
            EXPECT_TRUE (OpenMenuByKey (menu.key, menu.menu)) << WalkStateName (state.state);
            // The menu's window stands where it was placed, nothing fading.
            auto& desktop = juce::Desktop::getInstance();
            juce::Component::SafePointer<juce::Component> shown (desktop.getComponent (desktop.getNumComponents() - 1));
            EXPECT_TRUE (RunLoopUntil ([shown, &desktop] {
                return shown != nullptr && XScreen::ReadyForClick (*shown) && ! desktop.getAnimator().isAnimating();
            })) << menu.file;
            RunPostedMessages();
            TestEnvironment::WritePictureBesideProgram (
                Screenshot(), juce::String ("walk-") + state.file + "-" + menu.file + ".png");
            CloseMenus();
        }
    }
}
