/*
 * Copies the program's state, from global flags, preferences, windows and up to two scores, into
 * one record that is returned by value. ReadCommandContext starts from a record of defaults and
 * overwrites only what has a source at that moment, so a null score, page or measure leaves the
 * default to stand for "none". The score in gScore goes through ReadShownScore, which ends in
 * ReadCursorSurroundings, and then through ReadTrackStates. The score in gMainScore is read
 * separately into fields of its own, so a describer must pick the field of the score its command
 * works on.
 */
#include "app/TCommandContext.h"

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "app/ShellSeams.h"
#include "audio/TapeDeckSeams.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/TChainView.h"
#include "platform/DataFolders.h"

#include "commands/DocumentSeams.h"
#include "commands/EditKeys.h"
#include "commands/FindCommands.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CRebarTask.h"

#include <algorithm>

namespace
{
    // Where the cursor stands, what the view port shows and where the note
    // steps would go.
    void ReadCursorSurroundings (CScore& score, TCommandContext& context)
    {
        const auto& position = score.GetContext();
        context.currentTrack = position.m_track;
        context.currentStaff = position.m_staff;
        // A score without measures reports clock 0 and page 0, whatever its stored position still
        // holds.
        context.currentClock = score.GetNumBars() > 0 ? static_cast<int> (position.m_clock) : 0;
        context.currentHPos = position.m_hPos;
        context.currentPage = score.GetNumBars() > 0 ? position.m_page : 0;

        // When the position names no measure, the length stays 0, so a reader of the record must
        // not divide by it unchecked.
        if (auto* bar = score.GetBar (position.m_measure))
            context.currentBarLength = bar->GetLength();

        if (auto* first = score.GetBar (0))
            context.firstBarPickupGap = first->GetPickupGap();

        // With no view port the view counts as being at its origin. Otherwise both coordinates
        // must be 0: a view scrolled to (0, 40) is not at the origin.
        context.viewAtOrigin = gScoreViewPort == nullptr || gScoreViewPort->getViewPosition().isOrigin();
        // The first argument picks the direction, false for previous or above and true for next or
        // below; the second switches from steps along the music to steps up and down. Only whether
        // a target item was found is kept, not the item.
        context.notePrevious = score.FindNoteStep (false, false).item != nullptr;
        context.noteNext = score.FindNoteStep (true, false).item != nullptr;
        context.noteAbove = score.FindNoteStep (false, true).item != nullptr;
        context.noteBelow = score.FindNoteStep (true, true).item != nullptr;
    }

    // The shown score's structure, current position, selection and view.
    void ReadShownScore (CScore& score, TCommandContext& context)
    {
        context.scoreIsPart = GetPartsSummary (score).isPart;
        context.scoreBars = score.GetNumBars();
        context.linearView = score.IsLinearView();
        context.scorePages = score.GetNumPages();

        auto& position = score.GetContext();

        // The default of -1 remains when there is no current page, which keeps that case apart
        // from a page holding 0 systems.
        if (const auto* page = position.GetPage (score))
            context.pageSystems = page->m_numLines;

        // Without a current system the first bar and the bar count both stay 0, and 0 is also a
        // valid bar index, so hasSystem has to be tested before either is used.
        if (const auto* line = position.GetLine (score))
        {
            context.hasSystem = true;
            context.systemIsLast = (line->m_elementFlags & ARRAY_ITEM_LAST) != 0;
            context.systemFirstBar = line->m_firstBar;
            context.systemBars = line->m_numBars;
        }

        // The rebar check is made only with a current measure; without one, currentBar stays -1
        // and rebarHasWork stays false.
        if (const auto* bar = position.GetBar (score))
        {
            context.currentBar = position.m_measure;
            context.currentBreak = bar->m_lineBreak;
            context.beatChartShown = (bar->m_flags & CBar::SHOW_BEAT_CHART) != 0;
            context.rebarHasWork = CRebarTask::HasWork (score);
        }

        if (const auto* trkBar = position.GetTrkBar (score))
        {
            context.ossiaAbove = trkBar->m_ossiaAbove != 0;
            context.ossiaBelow = trkBar->m_ossiaBelow != 0;
        }

        // These two flags tell of the current track alone; ReadTrackStates gathers the same bits
        // over the whole score.
        if (const auto* track = position.GetTrack (score))
        {
            context.trackSoloed = (track->m_flags & CTrack::SOLO) != 0;
            context.trackMuted = (track->m_flags & CTrack::MUTE) != 0;
        }

        // This is the shown score's selection. The main score's is summarised again in
        // ReadCommandContext and lands in selectedItems, so the two counts can differ.
        const auto selection = GetSelectionSummary (score);
        context.scoreSelectedItems = selection.items;
        context.scoreSelectedNotes = selection.notes;
        context.firstSelectedChannel = selection.firstChannel;
        context.selectedTrackCount = selection.tracksWithSelectedBars;
        // The staff moves need a track with a neighbouring staff.
        const CSelect& selected = CSelect::Of (score);
        // The range is clamped to existing tracks: first -1 and last 9 in a score of 4 tracks
        // visits 0 to 3, and a last below the first visits none. One pitched track with two or
        // more staves is enough; drum and tablature tracks never count. A track between the first
        // and the last is tested for its staves only, not for selected items of its own.
        if (selection.items > 0)
            for (int t = std::max (0, static_cast<int> (selected.m_firstTrack));
                 t <= std::min (static_cast<int> (selected.m_lastTrack), score.GetNumTracks() - 1); ++t)
                if (const CTrack* track = score.GetTrack (t))
                    context.selectionOnStaffGroup = context.selectionOnStaffGroup
                                                    || (! track->IsDrumTrack() && ! track->IsTablature() && track->GetNumStaves() >= 2);

        const auto& settings = score.m_settings;
        context.showRulers = settings.showRulers;
        context.showMargin = settings.showMargins;
        context.showGrid = settings.showGrid;
        context.colourSymbols = settings.showVoiceColors;
        context.showInvisible = settings.showInvisibles;
        context.showHandles = position.m_flags[TScoreContext::FLAG_SHOW_HANDLES] != 0;
        context.playStyle = settings.playStyle;
        context.playRepeats = settings.playRepeats;
        // Both zooms are copied whichever view is on; linearView tells which one applies.
        context.pageZoom = score.m_zoom;
        context.linearZoom = score.m_linearZoom;
        context.pageArrangement = settings.viewType;
        context.fitMode = settings.viewFitType;
        context.allVoices = position.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
        context.voice = position.m_voice;
        ReadCursorSurroundings (score, context);
    }

    // Whether any track has its solo or mute bit, and whether a track set
    // hides any track.
    void ReadTrackStates (CScore& score, TCommandContext& context)
    {
        for (int i = 0; i < score.GetNumTracks(); ++i)
            if (const CTrack* track = score.GetTrack (i))
            {
                // The mask holds both bits, so either one sets the flag, and the "or" with the
                // earlier result keeps it set through the remaining tracks.
                context.anyTrackSoloedOrMuted = context.anyTrackSoloedOrMuted
                                                || (track->m_flags & (CTrack::SOLO | CTrack::MUTE)) != 0;
                context.anyTrackHidden = context.anyTrackHidden || score.IsTrackHidden (i);
            }
    }
}

// Reads the globals, the shown score and the main score.
TCommandContext ReadCommandContext()
{
    TCommandContext context;
    context.playing = gPlaying;
    context.writingScore = gWritingScore;
    context.autoSaving = gAutoSaving;
    context.printing = gPrinting;

    context.openScores = gOpenScores.GetOpenScoreCount();

    // An empty slot still adds an empty name, so names and slots share their indices: with slot 1
    // of three empty, the name at index 2 still belongs to slot 2.
    for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
        context.openScoreNames.add (gOpenScores.m_scores[i] != nullptr
                                        ? gOpenScores.m_scores[i]->GetDocumentNameField()
                                        : juce::String());

    context.recentFiles = gRecentFiles;

    if (gScore != nullptr)
    {
        context.hasScore = true;
        context.scoreTracks = gScore->GetNumTracks();
        context.scoreModified = gScore->m_bModified;
        context.scoreFilePath = gScore->GetFilePath().getFullPathName();
        context.scoreParts = GetPartsSummary (*gScore).parts;
        ReadShownScore (*gScore, context);
        ReadTrackStates (*gScore, context);
        context.selectByKindEffects = SelectByKindEffects (CSelect::Of (*gScore));
        // The mode and size tests keep the zoom at 0 unless a track view with something to show is
        // up, so 0 serves as "no zoom to step".
        if (gMainView != nullptr && gMainView->GetViewMode() != CMainView::SCORE_VIEW_MODE && gScore->GetNumTracks() > 0
            && gScore->GetNumBars() > 0)
            context.trackViewZoom = gMainView->GetTrackViewContainer().m_viewport.GetHorizontalZoom();
    }

    if (gMainScore != nullptr)
    {
        context.hasMainScore = true;
        context.mainIsPart = GetPartsSummary (*gMainScore).isPart;
        context.mainTracks = gMainScore->GetNumTracks();
        context.mainBars = gMainScore->GetNumBars();
        // The position and the task count are taken together because each needs the other:
        // position 2 of 5 tasks leaves tasks on both sides, while position 5 of 5 leaves none to
        // redo.
        context.undoPosition = gMainScore->GetUndoIndex();
        context.undoTasks = gMainScore->GetNumUndoTasks();
        context.undoText = gMainScore->GetUndoText();
        context.redoText = gMainScore->GetRedoText();

        const auto selection = GetSelectionSummary (*gMainScore);
        context.selectedItems = selection.items;
        context.firstSelectedHasInspector = selection.firstHasInspector;
        context.selectedHairpin = selection.hasHairpin;
        context.trackSetNames.clear();

        // Names follow the order of the score's sets, so an index into this list is also the index
        // of the set.
        for (const auto& set : gMainScore->m_trackSets)
            context.trackSetNames.add (set.name);
    }

    context.clipboardHasData = gClipboardSize > 0;
    context.lastCommand = gLastCommand;
    context.editMidiData = gEditMidiData;
    context.redoPitches = gRedoPitches;

    context.prefBeam = gPrefs.m_beam;
    context.prefCorrect = gPrefs.m_correct;
    context.prefSpace = gPrefs.m_space;
    context.prefRests = gPrefs.m_rests;
    context.prefTranscribe = gPrefs.m_transcribe;
    context.prefWrap = gPrefs.m_wrap;
    context.prefCollisions = gPrefs.m_collisions;
    context.prefTitleHolders = gPrefs.m_showTitleHolders;
    context.prefBreaks = gPrefs.m_showBreaks;
    context.prefTrackVoiceNames = gPrefs.m_showTrackVoiceNames;
    context.prefSecondaryNames = gPrefs.m_showSecondaryNames;
    context.prefThru = gPrefs.m_thruOn;
    context.prefClickInRecord = gPrefs.m_clickInRecord;
    context.prefClickInPlay = gPrefs.m_clickInPlay;
    context.prefClickInCountOff = gPrefs.m_clickInCountoff;
    context.holdNoteValues = gHoldNoteValues != 0;

    context.currentScore = gOpenScores.m_current;
    context.keyBindingsOpen = gEditingKeyBindings;
    // A window that exists but is hidden counts as not visible, whereas the tool panel below is
    // judged by its existence alone.
    context.keyboardVisible = gKeyboardWindow != nullptr && gKeyboardWindow->isVisible();
    context.videoVisible = gVideoWindow != nullptr && gVideoWindow->isVisible();
    context.toolPanel = gToolPanel != nullptr;
    context.stepInput = gStepInputOn;
    context.addArticulation = gToolState.m_bStepArticulation != 0;
    context.panelsOn = PanelButtonsOn();
    context.appName = gAppName;
    context.language = gLanguage;
    context.playState = gPlayState;
    context.tool = gToolState.m_tool;
    return context;
}
