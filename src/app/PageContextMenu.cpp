/*
 * Handles the right click on the page: ShowPageContextMenu chooses between the group-name menu,
 * the clicked item's own menu and the page menu. A menu is first built as plain data, then shown
 * through gPageMenuLinks.run, and the id that comes back goes to ActOnPageMenu or ActOnGroupMenu,
 * which pass it to a route or carry it out. What was clicked is read from the score's m_context,
 * so that must already describe the click when the menu is asked for. Edits made here open an undo
 * task first and are dropped when none can be made.
 */
#include "app/PageContextMenu.h"

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/RoutingSeams.h"
#include "audio/CAudioEngine.h"
#include "commands/CommandTaskRows.h"
#include "commands/TaskMakers.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "devices/DevicePatchLookups.h"
#include "items/CDynamic.h"
#include "model/score/TGroupName.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "notation/TToolState.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/CAddExprTask.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"
#include "tasks/edit/GroupNameEdits.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/TInstrumentChoice.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/controls/CChooseDynamic.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// The links are tested before each call in this code: an empty one greys its item, leaves a list
// empty or makes the choice do nothing, so the menu also works before the main view has installed
// its share.
TPageMenuLinks gPageMenuLinks;

namespace
{
    // These ids are those of the program's commands: ActOnPageMenu hands them to the routes
    // unchanged, so they must match what the command dispatchers expect.
    constexpr int MENU_CMD_CUT = 0x2110;
    constexpr int MENU_CMD_COPY = 0x2111;
    constexpr int MENU_CMD_PASTE = 0x2112;
    constexpr int MENU_CMD_CLEAR = 0x2113;
    constexpr int MENU_CMD_SYMBOL_VISIBLE = 0x2160;
    constexpr int MENU_CMD_SYMBOL_INVISIBLE = 0x2161;
    constexpr int MENU_CMD_SYMBOL_COLOR = 0x2162;
    constexpr int MENU_CMD_SYMBOL_TIME = 0x2172;
    constexpr int MENU_CMD_TEMPO = 0x2422;
    constexpr int MENU_CMD_INSERT_BEFORE = 0x2401;
    constexpr int MENU_CMD_INSERT_AFTER = 0x2402;
    constexpr int MENU_CMD_DELETE_MEASURES = 0x2403;
    constexpr int MENU_CMD_LOCK_MEASURES = 0x2416;
    constexpr int MENU_CMD_UNLOCK_MEASURES = 0x2417;
    // This id and the four below it do not appear as menu entries. The menu shows PAGE_MENU_ ids,
    // and ActOnPageMenu turns those into these commands.
    constexpr int MENU_CMD_DOUBLE_BARLINE = 0x3422;
    constexpr int MENU_CMD_FINAL_BARLINE = 0x3423;
    constexpr int MENU_CMD_REPEAT_BARLINE = 0x3424;
    constexpr int MENU_CMD_CONTROLLER_EXPRESSION = 0x3536;
    constexpr int MENU_CMD_KEY_SWITCH_EXPRESSION = 0x3535;
    // The dynamic chooser's size and the text editor's lift.
    constexpr int DYNAMIC_CHOOSER_WIDTH = 320;
    constexpr int DYNAMIC_CHOOSER_HEIGHT = 140;
    constexpr int TEXT_EDITOR_LIFT = 100;
    // A dynamic inserted above the staff is lifted this far (hundredths of
    // the font size).
    constexpr int DYNAMIC_ABOVE_OFFSET = -800;
    // Controller 7 is channel volume in the MIDI standard; an inserted dynamic is written with it.
    constexpr int VOLUME_CONTROLLER = 7;
    // A plug-in instrument's device ids, and the graph nodes that stand
    // for it in a request.
    constexpr int FIRST_PLUGIN_DEVICE = 2000;
    constexpr int FIRST_NODE_DEVICE = 3000;
    constexpr int MAX_CHORD_ROWS = 4;
    // The distance a staff row shown again gets when it has none.
    constexpr int SHOWN_ROW_DISTANCE = 1000;

    // The text is translated here, so callers pass the untranslated wording. A text with no
    // translation, such as an instrument's own expression name, comes back unchanged.
    TContextMenuEntry Item (int id, const juce::String& text, bool enabled = true, bool ticked = false)
    {
        TContextMenuEntry entry (id, juce::translate (text), ticked);
        entry.enabled = enabled;
        return entry;
    }

    TContextMenuEntry Separator()
    {
        return TContextMenuEntry {};
    }

    // The heading carries id 0, which the callers' tests for a positive choice take as nothing
    // chosen. The entries are taken by value and moved in, so a caller can hand over its list
    // without a copy.
    TContextMenuEntry SubMenu (const juce::String& text, TContextMenu entries, bool enabled = true)
    {
        TContextMenuEntry entry (0, juce::translate (text));
        entry.submenu = std::move (entries);
        entry.enabled = enabled;
        return entry;
    }

    // Codes above the page text are the items of track-bars and measures.
    bool IsBarItemType (TItemType type)
    {
        // Rests on the order of the TItemType codes. ShowPageContextMenu casts an item to CBarItem
        // on the strength of this test, so a new type has to be placed on the right side of
        // PAGETEXT_OBJ.
        return static_cast<int> (type) > static_cast<int> (PAGETEXT_OBJ);
    }

    bool IsMainShown (const CScore& score)
    {
        return ! score.IsPartScore();
    }

    // Whether an item other than MIDI data and key signatures lies on the
    // staff row in any measure of the system.
    bool RowHoldsItems (CScore& score, const CLine& line, int track, int row)
    {
        // The system's measure range is clipped to the score at both ends, so a system that claims
        // more measures than the score has does not lead to a lookup past the last one.
        const int end = std::min (line.m_firstBar + line.m_numBars, score.GetNumBars());
        for (int bar = std::max (0, static_cast<int> (line.m_firstBar)); bar < end; ++bar)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            if (trkBar == nullptr)
                continue;
            // The walk starts from a null cursor, which GetNextItem moves on until it returns
            // false. The filter is left at -1 for both fields and the staff row is compared here
            // instead.
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
                if (! CTrkBar::IsMidiDataItem (*cursor) && cursor->m_type != KEYSIG_OBJ && cursor->GetStaff() == row)
                    return true;
        }
        return false;
    }

    // A row counts as shown when its hidden flag is 0. BuildTrackMenu asks for more than one such
    // row before it offers Hide Staff, so that the last visible row of a track cannot be chosen.
    int ShownRows (const CStaff& staff)
    {
        int shown = 0;
        for (int row = 0; row < staff.GetRowCount(); ++row)
            shown += staff.m_staffHidden[row] == 0 ? 1 : 0;
        return shown;
    }

    // Looks at all staves of the system and not just the clicked track's, because ShowHiddenRows
    // brings back the rows of the whole system in one go.
    bool SystemHasHiddenRow (CScore& score, const CLine& line)
    {
        for (int s = 0; s < line.m_numStaves; ++s)
            if (const CStaff* staff = line.GetStaff (s))
                for (int row = 0; row < staff->GetRowCount(); ++row)
                    if (staff->m_staffHidden[row] != 0)
                        return true;
        juce::ignoreUnused (score);
        return false;
    }

    // The menu shown at the pointer: the framework's pop-up menu, run
    // synchronously.
    int RunPopup (const TContextMenu& menu, juce::Point<int> screen)
    {
        // The call blocks until the menu closes and returns 0 when it is dismissed, which the
        // callers read as no choice. The target area is a single pixel, so the menu opens at the
        // pointer.
        juce::PopupMenu popup = MakeItemContextPopup (menu);
        return popup.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ screen.x, screen.y, 1, 1 }));
    }

    int RunDynamicChooser (juce::Point<int> screen)
    {
        // The result counts from 1: InsertChosenDynamic takes entry n as dynamic n - 1, and a
        // result of 0 or less inserts nothing.
        CChooseDynamic chooser (false);
        chooser.setSize (DYNAMIC_CHOOSER_WIDTH, DYNAMIC_CHOOSER_HEIGHT);
        return chooser.ShowAtRect (juce::translate ("Choose Dynamic"), screen);
    }

    // The add-tracks operation behind "Duplicate Track": one track inserted
    // on the main score beside the copied one ("Insert Track"), on the
    // request's device with the patch of the request's sound. The new
    // track's index, or -1 when none was made (no main score shown, the
    // track limit reached).
    int AddTrackLike (const TAddTrackRequest& request)
    {
        // The request's index refers to the main score's tracks, so it is only used while that
        // score is the one shown.
        CScore* main = gMainScore;
        if (main == nullptr || gScore != main || request.track < 0 || request.track >= main->GetNumTracks())
            return -1;
        const TTrackVoice& voice = main->GetTrack (request.track)->m_voices[0];
        TSoundId sound {};
        // The request carries the sound as raw bytes. The check stops the build if the two sizes
        // drift apart, since the memcpy below would then read or write past an end.
        static_assert (sizeof (sound) == sizeof (request.sound));
        std::memcpy (&sound, request.sound, sizeof (sound));

        TInstrumentChoice choice;
        choice.m_track = request.track;
        // 0 puts the new track in the source's place and moves the source down; 1 puts it behind
        // the source.
        choice.m_insertAfter = request.above ? 0 : 1;
        choice.m_device = request.device;
        choice.m_libraryIndex = voice.libraryIndex;
        // The patch is looked up with the voice's own device id and not with request.device, which
        // DuplicateTrack may have turned into a node number.
        choice.m_instrument = FindPatchIndex (voice.deviceId, voice.libraryIndex, voice.patchId & 0xFF, sound);
        // No result is taken from InsertTrack, so the track count before and after tells whether
        // exactly one track was added.
        const int before = main->GetNumTracks();
        InsertTrack (choice);
        if (main->GetNumTracks() != before + 1)
            return -1;
        // Duplicating track 3 above gives 3, with the source now at 4; duplicating it below gives
        // 4, with the source still at 3.
        return request.above ? request.track : request.track + 1;
    }

    // The editor window of the track's hosted instrument, from the current
    // graph; nothing for a track without a plug-in node.
    void ShowTrackInstrumentWindow (int index, const juce::String& title)
    {
        // The index is checked against the shown score before the lookup, so a call without a
        // score or with an index out of range opens nothing.
        CTrack* track = gScore != nullptr && index >= 0 && index < gScore->GetNumTracks() ? gScore->GetTrack (index) : nullptr;
        if (track != nullptr && gAudioEngine != nullptr)
            gAudioEngine->ShowPluginWindow (track->m_voices[0].pluginIndex, title);
    }

    // The voice the track items act on: the context's, or -1 for all.
    int MenuVoice (const TScoreContext& context)
    {
        return context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0 ? -1 : context.m_voice;
    }

    // Inserts the dynamic chosen as entry n at the context, one undo step.
    void InsertChosenDynamic (CScore& score, TScoreContext& context, int n)
    {
        CTrkBar* trkBar = context.GetTrkBar (score);
        CTrack* track = context.GetTrack (score);
        if (trkBar == nullptr || track == nullptr)
            return;
        // The undo task has to exist before the measure is changed. It covers just the clicked
        // track and measure, and without it the insert is given up.
        if (CreateUndoTask ("Enter Dynamic", context.m_track, context.m_measure, context.m_track, context.m_measure) == nullptr)
            return;
        // The item is built in a zeroed, aligned buffer of RECORD_LENGTH bytes. Init must come
        // first, as it gives the record its type and length before the other fields are filled in.
        alignas (CDynamic) std::uint8_t storage[CDynamic::RECORD_LENGTH] = {};
        auto& dynamic = *reinterpret_cast<CDynamic*> (storage);
        dynamic.Init (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH);
        // A negative voice in the context becomes voice 0, because the item has to belong to one
        // real voice.
        dynamic.IBarItem (std::max (0, context.m_voice), static_cast<int> (context.m_clock), context.m_hPos);
        dynamic.SetStaff (context.m_staff);
        dynamic.m_index = static_cast<std::int16_t> (n - 1);
        dynamic.m_playType = 1;
        // Entry 3, for example, stores index 2 and takes the track's value number 2. The clamp
        // keeps the lookup within the sixteen values from 0 to 15.
        dynamic.m_value = static_cast<std::int16_t> (track->m_dynamicValues[std::clamp (n - 1, 0, 15)]);
        dynamic.m_ctrl = VOLUME_CONTROLLER;
        // A first hit value of 0 or more lifts the dynamic by the offset for a place above the
        // staff; a negative one leaves it at 0.
        dynamic.m_vOffset = static_cast<std::int16_t> (context.m_hitValues[0] >= 0 ? DYNAMIC_ABOVE_OFFSET : 0);
        trkBar->InsertItem (dynamic, false);
        if (gRoutes.repaintMainView)
            gRoutes.repaintMainView();
    }

    // The duplicate request for the track, above or below it.
    void DuplicateTrack (CScore& score, int index, bool above)
    {
        // The request is filled from the source track's first voice and sent through the addTrack
        // link; settings, track type and staff types are then copied over, as the request carries
        // only the device and the sound.
        CTrack* track = index >= 0 && index < score.GetNumTracks() ? score.GetTrack (index) : nullptr;
        if (track == nullptr || ! gPageMenuLinks.addTrack)
            return;
        TAddTrackRequest request;
        request.track = index;
        // A device of 2005 with plug-in index 4 is asked for as 3004, for example. Device ids
        // outside 2000 to 2999 go through as they are.
        request.device = track->m_voices[0].deviceId;
        // A hosted instrument is asked for by its node in the audio graph.
        if (request.device >= FIRST_PLUGIN_DEVICE && request.device < FIRST_NODE_DEVICE)
            request.device = FIRST_NODE_DEVICE + track->m_voices[0].pluginIndex;
        static_assert (sizeof (request.sound) == sizeof (track->m_voiceSounds[0]));
        std::memcpy (request.sound, &track->m_voiceSounds[0], sizeof (request.sound));
        request.above = above;
        const int added = gPageMenuLinks.addTrack (request);
        // The link answers -1 when no track was made. The upper test also rejects an index that
        // does not exist in the score passed in.
        if (added < 0 || added >= score.GetNumTracks())
            return;

        // Above, the new track took the source's index and the source moved
        // down one.
        const int source = above ? added + 1 : index;
        // With source 2, a copy above has added = 2 and source = 3, and a copy below has added = 3
        // and source = 2. The test for equal indices keeps a track from being copied onto itself.
        if (source < 0 || source >= score.GetNumTracks() || source == added)
            return;
        // Both tracks are fetched by index again after the insertion; the pointer taken at the top
        // belongs to the time before it and is not used from here on.
        CTrack& from = *score.GetTrack (source);
        CTrack& to = *score.GetTrack (added);
        from.CopySettings (to);
        to.m_trackType = from.m_trackType;
        // The staff type is held by each system as well as the track type by the track, so it is
        // copied in all of them. The staves are then spaced afresh, before Paginate lays out the
        // pages with the new heights.
        for (int l = 0; l < score.GetNumLines(); ++l)
            if (CLine* line = score.GetLine (l))
            {
                const CStaff* fromStaff = line->GetStaff (source);
                if (CStaff* toStaff = line->GetStaff (added); toStaff != nullptr && fromStaff != nullptr)
                    toStaff->m_staffType = fromStaff->m_staffType;
                line->SpaceStaves();
            }
        // The cursor goes to the new track and stays in its measure, so the next command acts on
        // the copy.
        MoveCursor (true, added, score.m_context.m_measure, -1);
        score.Paginate (true, true, nullptr);
    }

    // Tests again for items on the row, although the menu greys the command in that case, so that
    // a row with music on it is not hidden by another way in. The system and staff come from the
    // clicked context, so other systems keep their rows.
    void HideStaffRow (CScore& score, TScoreContext& context)
    {
        CLine* line = context.GetLine (score);
        CStaff* staff = context.GetStaff (score);
        if (line == nullptr || staff == nullptr || RowHoldsItems (score, *line, context.m_track, context.m_staff))
            return;
        if (CreateUndoTask ("Hide Staff", 0, -1, 0, -1) == nullptr)
            return;
        // The clamp keeps the context's row inside the array of hidden flags.
        staff->m_staffHidden[std::clamp (context.m_staff, 0, CStaff::NUM_ROWS - 1)] = 1;
        score.Paginate (true, true, nullptr);
    }

    // Clears the hidden flag of all rows of all staves in the clicked system, as one undo step.
    // Other systems are left as they are.
    void ShowHiddenRows (CScore& score, TScoreContext& context)
    {
        CLine* line = context.GetLine (score);
        if (line == nullptr || CreateUndoTask ("Show Hidden Staff", 0, -1, 0, -1) == nullptr)
            return;
        for (int s = 0; s < line->m_numStaves; ++s)
            if (CStaff* staff = line->GetStaff (s))
                for (int row = 0; row < CStaff::NUM_ROWS; ++row)
                {
                    staff->m_staffHidden[row] = 0;
                    // A row with distance 0 would lie on top of its neighbour, so it gets 1000; a
                    // row with a distance of its own, say 1400, keeps it. SpaceStaves must follow,
                    // and only then Paginate, which works from the spaced staves.
                    if (staff->m_distance[row] == 0)
                        staff->m_distance[row] = SHOWN_ROW_DISTANCE;
                }
        line->SpaceStaves();
        score.Paginate (true, true, nullptr);
    }

    // The text editor of a text kind at the click lifted 100 pixels, with
    // the tool record put back afterwards.
    void EditTextOfKind (CPagePane& pane, juce::Point<int> point, int type)
    {
        // The tool record is borrowed to tell the editor which text to make, so it is saved whole
        // here. An early return added between this line and the restoring one would leave the user
        // with another tool.
        const TToolState saved = gToolState;
        gToolState.m_tool = 1;
        gToolState.m_tab = 1;
        // The kind is the menu id's offset from PAGE_MENU_MEASURE_TEXT: 0 for measure, 1 for
        // system, 2 for rehearsal and 3 for page text.
        gToolState.m_code = type;
        if (gPageMenuLinks.editText)
            gPageMenuLinks.editText (pane, point.translated (0, -TEXT_EDITOR_LIFT));
        gToolState = saved;
        gShiftDown = false;
    }
}

// The program's own answers: the framework's menu, the dynamic popover,
// the instrument chooser, Duplicate Track, the plug-in window, the
// group-name edits (whose dialog is a track-dialog link) and the
// instrument's controllers and key switches. The inspector, the panels'
// refresh, the text editor and the expression entry belong to the main
// view and the page editing: they install theirs when those are built.
void ResetPageMenuLinks()
{
    // Starts from a fresh set, which also drops links that others have installed. This must
    // therefore run before the main view and the page editing put in theirs, not after.
    gPageMenuLinks = TPageMenuLinks {};
    // The instrument chooser at the pointer; a repaint follows a choice.
    gPageMenuLinks.chooseDevice = [] (int track, juce::Point<int> screen) { return ChooseTrackInstrument (track, -1, screen); };
    gPageMenuLinks.run = RunPopup;
    gPageMenuLinks.chooseDynamic = RunDynamicChooser;
    gPageMenuLinks.itemMenu = ShowItemContextMenu;
    gPageMenuLinks.addTrack = AddTrackLike;
    gPageMenuLinks.showPluginWindow = ShowTrackInstrumentWindow;
    // Each group-name change is one undo step of the main score.
    gPageMenuLinks.editGroupName = EditGroupName;
    gPageMenuLinks.deleteGroupName = DeleteGroupName;
    // The instrument's switches of the current voice, as "Add Expression"
    // finds them by index.
    const auto switches = [] (int track, bool controllers) {
        std::vector<TInstrumentExpression> entries;
        CTrack* owner = gScore != nullptr ? gScore->GetTrack (track) : nullptr;
        if (owner == nullptr)
            return entries;
        // Entries that cannot be used are kept and marked disabled instead of being left out: an
        // entry's position becomes its menu id's offset and later the index sent with the command,
        // so dropping one would shift all those after it.
        for (const TInstrumentSwitch& entry : CAddExprTask::SwitchesOf (*owner, gScore->m_context.m_voice, controllers))
            entries.push_back ({ entry.name, ! controllers || entry.number >= 0 });
        return entries;
    };
    // The helper is captured by value, since the links outlive this function's local variables.
    gPageMenuLinks.controllers = [switches] (int track) { return switches (track, true); };
    gPageMenuLinks.keySwitches = [switches] (int track) { return switches (track, false); };
}

// Searched depth first.
const TContextMenuEntry* FindMenuEntry (const TContextMenu& menu, int id)
{
    // An entry is tested before its own sub-menu, and the first match wins. The pointer leads into
    // the caller's menu, so it holds only while that menu exists and is not changed.
    for (const auto& entry : menu)
    {
        if (entry.id == id && ! entry.IsSeparator())
            return &entry;
        if (const auto* found = FindMenuEntry (entry.submenu, id))
            return found;
    }
    return nullptr;
}

// The selection commands need a selection; Paste an empty selection and a
// filled clipboard.
void BuildEditMenu (TContextMenu& menu)
{
    // Without a score both flags are false, and the entries are still added, all of them greyed.
    const bool selection = gScore != nullptr && CSelect::Of (*gScore).HasSelection();
    // On a part only Copy: the others would edit the part's copy of the
    // music, which its next showing builds again from the main score.
    const bool main = gScore != nullptr && IsMainShown (*gScore);
    menu.push_back (Item (MENU_CMD_CUT, "Cut", selection && main));
    menu.push_back (Item (MENU_CMD_COPY, "Copy", selection));
    menu.push_back (Item (MENU_CMD_CLEAR, "Clear", selection && main));
    menu.push_back (Item (MENU_CMD_PASTE, "Paste", ! selection && ! gClipboard.IsEmpty() && main));
    menu.push_back (Separator());
    menu.push_back (Item (MENU_CMD_SYMBOL_VISIBLE, "Make Symbol Visible", selection && main));
    menu.push_back (Item (MENU_CMD_SYMBOL_INVISIBLE, "Make Symbol Invisible", selection && main));
    menu.push_back (Item (MENU_CMD_SYMBOL_COLOR, "Set Symbol Color...", selection && main));
    menu.push_back (Item (MENU_CMD_SYMBOL_TIME, "Set Symbol Playback Time...", selection && main));
}

// Solo, mute and the other track items; the staff items only for tracks
// of two or three staves in the main score; nothing that edits while the
// score plays. An item whose operation is not installed is disabled, and
// so is duplicating on a part (tracks are added to the main score).
void BuildTrackMenu (TContextMenu& menu, int trackIndex, int voice)
{
    // Appends to the caller's menu and leaves it untouched when there is no score or no such
    // track.
    CScore* score = gScore;
    if (score == nullptr || trackIndex < 0 || trackIndex >= score->GetNumTracks())
        return;
    CTrack& track = *score->GetTrack (trackIndex);
    // The staff items take their row and system from this context, while the track comes from
    // trackIndex. The two must therefore name the same track, as they do when BuildPageMenu calls.
    TScoreContext& context = score->m_context;
    // Once the whole track is soloed, the ticks are asked for the whole track even if one voice
    // was clicked. ActOnPageMenu picks its voice by the same rule, so the tick shown is the state
    // that the choice turns over.
    const bool wholeTrack = voice == -1 || track.IsSolo (-1);
    menu.push_back (Separator());
    menu.push_back (Item (PAGE_MENU_SOLO, "Solo Track", true, track.IsSolo (wholeTrack ? -1 : voice)));
    menu.push_back (Item (PAGE_MENU_MUTE, "Mute Track", true, track.IsMute (wholeTrack ? -1 : voice)));
    menu.push_back (Item (PAGE_MENU_CLEAR_SOLO_MUTE, "Clear Solo and Mute on all tracks"));

    if (! gPlaying)
    {
        // Greyed rather than left out, so the menu keeps its shape when a part is shown.
        const bool canDuplicate = gPageMenuLinks.addTrack != nullptr && IsMainShown (*score);
        menu.push_back (Item (PAGE_MENU_DUPLICATE_ABOVE, "Duplicate Track Above", canDuplicate));
        menu.push_back (Item (PAGE_MENU_DUPLICATE_BELOW, "Duplicate Track Below", canDuplicate));

        const CStaff* staff = context.GetStaff (*score);
        CLine* line = context.GetLine (*score);
        const bool multiStaff = track.m_trackType == 1 || track.m_trackType == 2;
        if (multiStaff && IsMainShown (*score) && staff != nullptr && line != nullptr)
        {
            menu.push_back (Separator());
            // The same clamp is used when the choice is carried out, so the ticked channel and the
            // one that gets changed belong to the same row.
            const int row = std::clamp (context.m_staff, 0, 7);
            TContextMenu channels;
            // Channel 0 stands for the default and 1 to 16 for a fixed channel. The id's offset is
            // the channel itself: PAGE_MENU_CHANNEL + 5 sets channel 5.
            channels.push_back (Item (PAGE_MENU_CHANNEL, "Default", true, track.m_channels[row] == 0));
            for (int c = 1; c <= 16; ++c)
                channels.push_back (Item (PAGE_MENU_CHANNEL + c, juce::translate ("Channel") + " " + juce::String (c), true,
                                          track.m_channels[row] == c));
            menu.push_back (SubMenu ("Set Playback Channel", std::move (channels)));
            // Hiding needs a second visible row and a row without items; MIDI data and key
            // signatures do not count as items here.
            const bool canHide = ShownRows (*staff) > 1 && ! RowHoldsItems (*score, *line, trackIndex, context.m_staff);
            menu.push_back (Item (PAGE_MENU_HIDE_STAFF, "Hide Staff", canHide));
            menu.push_back (Item (PAGE_MENU_SHOW_HIDDEN, "Show Hidden Staves", SystemHasHiddenRow (*score, *line)));
        }
    }

    // The solo and mute items were added above on all paths to this point, so the list is not
    // empty and back() can be read.
    if (! menu.back().IsSeparator())
        menu.push_back (Separator());
    menu.push_back (Item (PAGE_MENU_SHOW_INSPECTOR, "Show Track's Inspector", gPageMenuLinks.showInspector != nullptr));
    if (! gPlaying)
        menu.push_back (Item (PAGE_MENU_CHOOSE_INSTRUMENT, "Choose Track's Instrument",
                              gPageMenuLinks.chooseDevice && CanChooseTrackInstrument()));
    // Offered while playing too. It needs a device id of 2000 or more on the track's first voice,
    // below which there is no plug-in window to open.
    menu.push_back (Item (PAGE_MENU_SHOW_INSTRUMENT, "Show Track's Instrument",
                          gPageMenuLinks.showPluginWindow != nullptr && track.m_voices[0].deviceId >= FIRST_PLUGIN_DEVICE));
}

// The sub-menus and items in their order; while playing only the track
// items, and those only between the staff's top and bottom lines.
TContextMenu BuildPageMenu (CScore& score, TScoreContext& context, juce::Point<int> point)
{
    // Apart from what it asks of the links and the task makers, the menu depends on the context,
    // the pointer and the tool state; nothing in the score is changed while it is built.
    TContextMenu menu;
    const int voice = MenuVoice (context);

    if (gPlaying)
    {
        const CStaff* staff = context.GetStaff (score);
        // A pointer outside the staff's lines gives an empty menu during playback, on which
        // ShowPageContextMenu shows nothing at all.
        if (staff == nullptr || point.y < staff->GetTopLineY (context.m_staff) || point.y > staff->GetBottomLineY (context.m_staff))
            return menu;
        BuildTrackMenu (menu, context.m_track, voice);
        return menu;
    }

    TContextMenu edit;
    BuildEditMenu (edit);
    menu.push_back (SubMenu ("Edit", std::move (edit)));
    // Marks where the items begin that a part greys as a block. The Edit sub-menu lies before it
    // because BuildEditMenu has already greyed its own entries and keeps Copy usable on a part.
    const std::size_t firstEdit = menu.size();

    const CStaff* staff = context.GetStaff (score);
    menu.push_back (SubMenu ("Measure", {
        Item (CMD_KEY_SIGNATURE, "Key Signature..."), Item (CMD_TIME_SIGNATURE, "Time Signature..."), Item (MENU_CMD_TEMPO, "Tempo..."),
        Separator(),
        Item (MENU_CMD_INSERT_BEFORE, "Insert Before Current Measure"), Item (MENU_CMD_INSERT_AFTER, "Insert After Current Measure"),
        Item (MENU_CMD_DELETE_MEASURES, "Delete Measure(s)..."),
        Separator(),
        Item (PAGE_MENU_DOUBLE_BARLINE, "Double Barline"), Item (PAGE_MENU_START_REPEAT, "Start Repeat"),
        Item (PAGE_MENU_END_REPEAT, "End Repeat"), Item (PAGE_MENU_FINAL_BARLINE, "Final Barline"),
        Separator(),
        // The staff map is set in its dialog alone: without it the item is greyed.
        Item (PAGE_MENU_STAFF_MAP, "Staff Map...", gLayoutDialogLinks.runLineMapDlg && FindTaskMaker ("CTrkLineMapTask") != nullptr),
        Separator(),
        Item (MENU_CMD_LOCK_MEASURES, "Lock Measure(s)"), Item (MENU_CMD_UNLOCK_MEASURES, "Unlock Measure(s)"),
        Item (PAGE_MENU_LOCK_STAFF, "Lock Staff", true, staff != nullptr && (staff->m_flagsA & CStaff::FLAGA_LOCKED) != 0) }));
    // The texts are made in the text dialog alone: without it they are greyed.
    const bool textDialog = static_cast<bool> (gPageItemDialogLinks.runTextEditDlg);
    menu.push_back (SubMenu ("Text", { Item (PAGE_MENU_MEASURE_TEXT + 3, "Page...", textDialog), Item (PAGE_MENU_MEASURE_TEXT, "Measure...", textDialog),
                                       Item (PAGE_MENU_MEASURE_TEXT + 1, "System...", textDialog),
                                       Item (PAGE_MENU_MEASURE_TEXT + 2, "Rehearsal...", textDialog) }));
    menu.push_back (Item (PAGE_MENU_DYNAMIC, "Dynamic..."));
    menu.push_back (Item (PAGE_MENU_EXPRESSION, "Expression..."));
    menu.push_back (Separator());
    // Offered only with the tool set to tool 1, tab 2, and while the staff has fewer than four
    // chord rows, so with three rows the item is there and with four it is gone.
    if (gToolState.m_tool == 1 && gToolState.m_tab == 2 && staff != nullptr && staff->m_numChordRows < MAX_CHORD_ROWS)
    {
        menu.push_back (Item (PAGE_MENU_ADD_CHORD_ROW, "Add Chord Row"));
        menu.push_back (Separator());
    }

    // A link that is not installed counts as an empty list. If both lists are empty, neither
    // sub-menu is added.
    const auto controllers = gPageMenuLinks.controllers ? gPageMenuLinks.controllers (context.m_track) : std::vector<TInstrumentExpression> {};
    const auto switches = gPageMenuLinks.keySwitches ? gPageMenuLinks.keySwitches (context.m_track) : std::vector<TInstrumentExpression> {};
    if (! controllers.empty() || ! switches.empty())
    {
        TContextMenu byController;
        // The ids run upwards from PAGE_MENU_CONTROLLER, and ActOnPageMenu takes those below
        // PAGE_MENU_KEY_SWITCH as controllers. The list has to fit into that gap, just as the key
        // switches have to stay below PAGE_MENU_MEASURE_TEXT.
        for (std::size_t i = 0; i < controllers.size(); ++i)
            byController.push_back (Item (PAGE_MENU_CONTROLLER + static_cast<int> (i), controllers[i].name, controllers[i].enabled));
        TContextMenu byKeySwitch;
        for (std::size_t i = 0; i < switches.size(); ++i)
            byKeySwitch.push_back (Item (PAGE_MENU_KEY_SWITCH + static_cast<int> (i), switches[i].name, switches[i].enabled));
        // If just one list has entries, both sub-menus appear and the empty one is greyed.
        TContextMenuEntry first = SubMenu ("Insert Expression using controller", std::move (byController), ! controllers.empty());
        TContextMenuEntry second = SubMenu ("Insert Expression using key switch", std::move (byKeySwitch), ! switches.empty());
        menu.push_back (std::move (first));
        menu.push_back (std::move (second));
    }

    // The measure, text, dynamic, expression, chord-row and controller
    // items edit the shown music: on a part, a copy that its next showing
    // builds again from the main score, out of Edit > Undo's reach.
    if (! IsMainShown (score))
        for (std::size_t i = firstEdit; i < menu.size(); ++i)
        {
            // The heading and the entries under it are both disabled, so that an entry found by
            // its id with FindMenuEntry also reads as disabled.
            menu[i].enabled = false;
            DisableContextEntries (menu[i].submenu);
        }

    // Added after the greying loop on purpose: solo, mute and the inspector stay usable on a part,
    // and BuildTrackMenu decides for itself which of its items a part rules out.
    BuildTrackMenu (menu, context.m_track, voice);
    return menu;
}

// The group menu left of the staves, an item's own menu, or the page menu.
void ShowPageContextMenu (CPagePane& pane, juce::Point<int> point)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;

    CPage* page = context.GetPage (*score);
    const CStaff* staff = context.GetStaff (*score);
    if (page != nullptr && staff != nullptr)
    {
        // The zone is measured from the staff's left indent in view units and its width is four
        // times as large while printing. It is tested before the item, so a click inside it brings
        // the group menu even when an item lies there.
        const int leftZone = page->XToView (staff->m_leftIndent) + score->ToView (gPrinting ? 4 * GROUP_ZONE_UNITS : GROUP_ZONE_UNITS);
        if (point.x < leftZone)
        {
            // Returns in any case: on a part score ShowGroupNameMenu shows nothing, and the page
            // menu does not take its place.
            ShowGroupNameMenu (pane, point, context);
            return;
        }
    }

    auto* item = static_cast<CScoreItem*> (context.m_pItem);
    // While the score plays, a clicked item does not bring its own menu and the click falls
    // through to the reduced page menu.
    if (! gPlaying && item != nullptr && (IsBarItemType (item->GetType()) || item->GetType() == PAGETEXT_OBJ))
    {
        CSelect& selection = CSelect::Of (*score);
        // An existing selection is kept, so the item menu can act on several items. Page text is
        // not added, because it is no bar item and the cast to CBarItem below would be wrong for
        // it.
        if (! selection.HasSelection() && item->GetType() != PAGETEXT_OBJ)
        {
            selection.AddItem (static_cast<CBarItem*> (item), CSelect::ALL_PARTS, context.GetTrkBar (*score), true);
            pane.repaint();
        }
        if (gPageMenuLinks.itemMenu)
            gPageMenuLinks.itemMenu (context);
        return;
    }

    pane.m_hitKind = 0;
    // Kept false while the menu runs its own event loop, so that the flag forbids closing under an
    // open menu. It is set back before the test for an empty menu, which returns early; a return
    // placed in between would leave it false.
    gCloseAllowed = false;
    const TContextMenu menu = BuildPageMenu (*score, context, point);
    int chosen = 0;
    if (! menu.empty() && gPageMenuLinks.run)
        chosen = gPageMenuLinks.run (menu, pane.localPointToGlobal (point));
    gCloseAllowed = true;
    if (menu.empty())
        return;
    if (CTrkBar* trkBar = context.GetTrkBar (*score))
        trkBar->LinkChain();

    // A dismissed menu gives 0, and the click then ends with the selection dropped instead of a
    // command.
    if (chosen <= 0)
        CPagePane::DeselectAndRelink();
    else
        ActOnPageMenu (pane, point, chosen);
}

// Commands go to their dispatchers; the other ids are carried out here.
void ActOnPageMenu (CPagePane& pane, juce::Point<int> point, int id)
{
    // The score is read again from the global, not passed in, so the action applies to the score
    // shown at the time of the choice.
    CScore* score = gScore;
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    const juce::Point<int> screen = pane.localPointToGlobal (point);

    // Single ids are dealt with here and return; only the ids that carry an index or a channel in
    // their offset reach the range tests after the switch.
    switch (id)
    {
        case MENU_CMD_CUT: case MENU_CMD_COPY: case MENU_CMD_CLEAR: case MENU_CMD_PASTE:
        case MENU_CMD_SYMBOL_VISIBLE: case MENU_CMD_SYMBOL_INVISIBLE: case MENU_CMD_SYMBOL_COLOR: case MENU_CMD_SYMBOL_TIME:
            if (gRoutes.doEditCommand)
                gRoutes.doEditCommand (id, -1);
            return;
        case CMD_KEY_SIGNATURE: case CMD_TIME_SIGNATURE: case MENU_CMD_TEMPO:
        case MENU_CMD_INSERT_BEFORE: case MENU_CMD_INSERT_AFTER: case MENU_CMD_DELETE_MEASURES:
            if (gRoutes.doMeasuresCommand)
                gRoutes.doMeasuresCommand (id, 0);
            return;
        case MENU_CMD_LOCK_MEASURES: case MENU_CMD_UNLOCK_MEASURES:
            if (gRoutes.doMeasuresCommand)
                gRoutes.doMeasuresCommand (id, -1);
            return;
        case PAGE_MENU_START_REPEAT:
        case PAGE_MENU_END_REPEAT:
            // Both items send the same repeat command and differ only in the position left in the
            // context: 0, the left end, for a start repeat and 1023 for an end repeat. It must be
            // set before the command runs.
            context.m_hPos = id == PAGE_MENU_START_REPEAT ? 0 : 1023;
            if (gRoutes.doCommand)
                gRoutes.doCommand (MENU_CMD_REPEAT_BARLINE, -1);
            return;
        case PAGE_MENU_DOUBLE_BARLINE:
        case PAGE_MENU_FINAL_BARLINE:
            if (gRoutes.doCommand)
                gRoutes.doCommand (id == PAGE_MENU_DOUBLE_BARLINE ? MENU_CMD_DOUBLE_BARLINE : MENU_CMD_FINAL_BARLINE, -1);
            return;
        case PAGE_MENU_STAFF_MAP:
            // A null task means that the command could not begin, and nothing happens. Otherwise
            // the task is run by the score it belongs to.
            if (CCruise* task = BeginCommandTask ("CTrkLineMapTask", "Staff Map", 0, -1))
                task->GetScore()->DoTask (task);
            return;
        case PAGE_MENU_LOCK_STAFF:
            if (CStaff* staff = context.GetStaff (*score); staff != nullptr)
                if (CScoreTask* task = CreateUndoTask ("Lock Staff", 0, -1, 0, -1))
                {
                    // Turns the flag over, so the same item locks and unlocks. The change lies
                    // between the making of the undo task and FinishTask, so it belongs to that
                    // step.
                    staff->m_flagsA ^= CStaff::FLAGA_LOCKED;
                    task->FinishTask();
                }
            return;
        case PAGE_MENU_DYNAMIC:
        {
            const int n = gPageMenuLinks.chooseDynamic ? gPageMenuLinks.chooseDynamic (screen) : 0;
            if (n > 0)
                InsertChosenDynamic (*score, context, n);
            return;
        }
        case PAGE_MENU_EXPRESSION:
        {
            // The expression entry is steered through the tool record and the shift flag, so both
            // are set for the call and the record is put back afterwards. The shift flag ends up
            // false, whatever it was before.
            const TToolState saved = gToolState;
            gToolState.m_tool = 1;
            gToolState.m_tab = 1;
            gToolState.m_code = 4;
            gShiftDown = true;
            const CStaff* staff = context.GetStaff (*score);
            // The last argument tells whether the click was above the top of the clicked staff
            // row; without a staff it is false.
            if (gPageMenuLinks.insertExpression)
                gPageMenuLinks.insertExpression (pane, point, staff != nullptr && point.y < staff->GetTop (context.m_staff));
            gShiftDown = false;
            gToolState = saved;
            return;
        }
        case PAGE_MENU_ADD_CHORD_ROW:
            if (CStaff* staff = context.GetStaff (*score); staff != nullptr)
                if (CreateUndoTask ("Add Chord Row", 0, -1, 0, -1) != nullptr)
                {
                    // Capped at four rows here as well, though the menu no longer offers the item
                    // at that number.
                    staff->m_numChordRows = std::min (MAX_CHORD_ROWS, staff->m_numChordRows + 1);
                    pane.repaint();
                }
            return;
        case PAGE_MENU_SOLO:
        case PAGE_MENU_MUTE:
        {
            CTrack* track = context.GetTrack (*score);
            if (track == nullptr)
                return;
            const int voice = MenuVoice (context);
            // In a soloed track a click on voice 2 asks for -1, so the whole track's solo goes
            // off; in a track that is not soloed only voice 2 is turned over. The mute item goes
            // by the track's solo state too, as its tick does.
            const int asked = voice == -1 || track->IsSolo (-1) ? -1 : voice;
            if (id == PAGE_MENU_SOLO)
                SetTrackSolo (context.m_track, asked, ! track->IsSolo (asked), false, *score);
            else
                SetTrackMute (context.m_track, asked, ! track->IsMute (asked), false, *score);
            return;
        }
        case PAGE_MENU_CLEAR_SOLO_MUTE:
            for (int t = 0; t < score->GetNumTracks(); ++t)
            {
                // Runs over all tracks of the score, not just the clicked one, and with -1
                // addresses each track as a whole.
                SetTrackSolo (t, -1, false, false, *score);
                SetTrackMute (t, -1, false, false, *score);
            }
            return;
        case PAGE_MENU_DUPLICATE_ABOVE:
        case PAGE_MENU_DUPLICATE_BELOW:
            DuplicateTrack (*score, context.m_track, id == PAGE_MENU_DUPLICATE_ABOVE);
            return;
        case PAGE_MENU_HIDE_STAFF:
            HideStaffRow (*score, context);
            return;
        case PAGE_MENU_SHOW_HIDDEN:
            ShowHiddenRows (*score, context);
            return;
        case PAGE_MENU_SHOW_INSPECTOR:
            if (gPageMenuLinks.showInspector)
                gPageMenuLinks.showInspector();
            return;
        case PAGE_MENU_CHOOSE_INSTRUMENT:
            // The repaint hangs on the link's answer, so leaving the chooser without a choice
            // draws nothing anew.
            if (gPageMenuLinks.chooseDevice && gPageMenuLinks.chooseDevice (context.m_track, screen) && gRoutes.repaintMainView)
                gRoutes.repaintMainView();
            return;
        case PAGE_MENU_SHOW_INSTRUMENT:
            if (CTrack* track = context.GetTrack (*score); track != nullptr && gPageMenuLinks.showPluginWindow)
                gPageMenuLinks.showPluginWindow (context.m_track, GetTrackNameText (*track));
            return;
        default:
            break;
    }

    if (id >= PAGE_MENU_CHANNEL && id <= PAGE_MENU_CHANNEL + 16)
    {
        CTrack* track = context.GetTrack (*score);
        // The undo task is made first, and without it the channel stays as it was. The offset 0 to
        // 16 is stored as it is, 0 being the default.
        if (track != nullptr && CreateUndoTask ("Set Playback Channel", 0, -1, 0, -1) != nullptr)
            track->m_channels[std::clamp (context.m_staff, 0, 7)] = id - PAGE_MENU_CHANNEL;
    }
    else if (id >= PAGE_MENU_MEASURE_TEXT && id <= PAGE_MENU_MEASURE_TEXT + 3)
        EditTextOfKind (pane, point, id - PAGE_MENU_MEASURE_TEXT);
    else if (id >= PAGE_MENU_KEY_SWITCH && id < PAGE_MENU_MEASURE_TEXT)
    {
        // The offset is the position in the list that BuildPageMenu got from the link, and the
        // command looks the switch up by that same index.
        if (gRoutes.doCommand)
            gRoutes.doCommand (MENU_CMD_KEY_SWITCH_EXPRESSION, id - PAGE_MENU_KEY_SWITCH);
    }
    else if (id >= PAGE_MENU_CONTROLLER && id < PAGE_MENU_KEY_SWITCH)
    {
        if (gRoutes.doCommand)
            gRoutes.doCommand (MENU_CMD_CONTROLLER_EXPRESSION, id - PAGE_MENU_CONTROLLER);
    }
}

// Edit, Delete or Create, by whether a group takes in the clicked track.
void ShowGroupNameMenu (CPagePane& pane, juce::Point<int> point, TScoreContext& context)
{
    CScore* score = gScore;
    if (score == nullptr || score->IsPartScore())
        return;
    const auto names = score->GetGroupNames();
    // Decides which items are live: with a group around the track it is Edit and Delete, without
    // one it is Create. Delete does not depend on the dialog.
    const bool found = std::any_of (names.begin(), names.end(), [&] (const TGroupName& n) { return n.Contains (context.m_track); });
    // Editing and creating go through the group-name dialog.
    const bool dialog = gPageMenuLinks.editGroupName && gTrackDialogLinks.runGroupNameDialog;
    const TContextMenu menu { Item (GROUP_MENU_EDIT, "Edit group name", found && dialog),
                              Item (GROUP_MENU_DELETE, "Delete group name", found),
                              Item (GROUP_MENU_CREATE, "Create group name", ! found && dialog) };
    // The same hold on closing as for the page menu, for as long as this menu is open.
    gCloseAllowed = false;
    const int chosen = gPageMenuLinks.run ? gPageMenuLinks.run (menu, pane.localPointToGlobal (point)) : 0;
    gCloseAllowed = true;
    if (chosen > 0)
        ActOnGroupMenu (pane, point, context, chosen);
}

// The group's record edited on a copy, removed, or made for the bracket
// group around the track (else the track and the next).
void ActOnGroupMenu (CPagePane& pane, juce::Point<int> point, TScoreContext& context, int id)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    // Works on a copy of the list. Nothing reaches the score until SetGroupNames, so the returns
    // on a cancelled dialog leave the groups as they were.
    std::vector<TGroupName> names = score->GetGroupNames();
    // The first group that contains the track is taken, so where groups overlap the earlier one in
    // the list is edited or deleted.
    const auto at = std::find_if (names.begin(), names.end(), [&] (const TGroupName& n) { return n.Contains (context.m_track); });
    const juce::Point<int> screen = pane.localPointToGlobal (point);

    if (id == GROUP_MENU_EDIT && at != names.end())
    {
        // The dialog gets its own copy of the record, so a cancelled edit leaves the entry in the
        // list alone.
        TGroupName copy = *at;
        if (! gPageMenuLinks.editGroupName || ! gPageMenuLinks.editGroupName (copy, false, screen))
            return;
        *at = copy;
        // The names are stored before the systems are spaced again, so that the spacing works with
        // the new names.
        score->SetGroupNames (names);
        score->RespaceLines();
    }
    else if (id == GROUP_MENU_DELETE && at != names.end())
    {
        // The position is worked out while the iterator is still valid. It fits the score's own
        // list too, because the local copy has not been changed yet. With the link installed, the
        // removal is left to it entirely.
        const int index = static_cast<int> (at - names.begin());
        if (gPageMenuLinks.deleteGroupName)
            gPageMenuLinks.deleteGroupName (index);
        else
        {
            names.erase (at);
            score->SetGroupNames (names);
        }
    }
    else if (id == GROUP_MENU_CREATE && at == names.end())
    {
        TGroupName made;
        // The starting span is the track and the next one, cut off at the last track: in a score
        // of four tracks, track 3 gives a group from 3 to 3.
        made.topTrack = context.m_track;
        made.bottomTrack = std::min (context.m_track + 1, score->GetNumTracks() - 1);
        if (CLine* line = context.GetLine (*score))
        {
            // The nearest bracket over the track, from the staff it starts at.
            for (int s = context.m_track; s >= 0; --s)
                if (const CStaff* staff = line->GetStaff (s))
                {
                    // A bracket covers the track when its staff plus its span reaches it. For
                    // track 3, a bracket on staff 1 with span 2 does (1 + 2 = 3) and gives a group
                    // from 1 to 3, while one with span 1 does not. Empty entries and markers are
                    // passed over.
                    const auto covering = std::find_if (std::begin (staff->m_brackets), std::end (staff->m_brackets), [&] (const TBracket& b) {
                        return b.type != TBracket::NONE && b.type != TBracket::MARKER && s + b.staffSpan >= context.m_track;
                    });
                    if (covering != std::end (staff->m_brackets))
                    {
                        made.topTrack = s;
                        made.bottomTrack = std::min (s + covering->staffSpan, score->GetNumTracks() - 1);
                        // Ends the walk up the staves, so a bracket that starts closer to the
                        // track wins over one that starts higher up.
                        break;
                    }
                }
        }
        // The clicked track's name is only the proposal that the dialog opens with.
        if (CTrack* track = context.GetTrack (*score))
            made.name = GetTrackNameText (*track);
        // The second argument is true for a new group and false for an edited one. The record
        // joins the list only after the dialog has been accepted.
        if (! gPageMenuLinks.editGroupName || ! gPageMenuLinks.editGroupName (made, true, screen))
            return;
        names.push_back (made);
        score->SetGroupNames (names);
        score->RespaceLines();
    }
    else
        return;

    // Reached after an edit, a deletion or a creation has gone through; a cancelled dialog or an
    // id that does not fit the track has returned before this.
    if (gPageMenuLinks.refreshPanels)
        gPageMenuLinks.refreshPanels();
}
