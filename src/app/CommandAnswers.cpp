/*
 * Decides whether a command has something behind it to carry it out, so that DescribeByBlock can
 * disable menu commands that would do nothing. An id first passes the Score menu's task test; a
 * switch then picks the link that must be filled for it, in some cases together with the Edit or
 * Notes task test. The links are global callbacks read afresh at each query, so a dialog's command
 * answers false until its link is filled. One command is judged by live data instead: the tool
 * panel's layout against the stored one.
 */
#include "app/CommandAnswers.h"

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentLinks.h"
#include "commands/EditMenuDispatch.h"
#include "commands/FindCommands.h"
#include "model/score/CScoreNavigation.h"
#include "prefs/PreferencesStore.h"
#include "commands/MeterDialogLinks.h"
#include "commands/ScoreMenuDispatch.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/TrackEditLinks.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "commands/NotesMenuDispatch.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

namespace
{
    // These ids serve as case labels in HasCommandAnswer, next to the CMD_ ids from the header.
    // Two labels with the same value would not compile, so an id given here must not also have a
    // case under a CMD_ name.
    constexpr int NOTE_FILTER_COMMAND = 0x2133;
    constexpr int DATA_FILTER_COMMAND = 0x2134;
    constexpr int FIND_ITEM_COMMAND = 0x2150;
    constexpr int EXTEND_SLUR_COMMAND = 0x2512;
    constexpr int REMAP_PLAYBACK_COMMAND = 0x2302;
    constexpr int OTTAVA_DIALOG_COMMAND = 0x2575;
    constexpr int MULTI_REST_COMMAND = 0x2431;
    constexpr int EDIT_MULTI_REST_COMMAND = 0x330F;
    constexpr int RESPACE_STAVES_COMMAND = 0x2220;
    constexpr int SCALE_ITEMS_COMMAND = 0x2163;
    constexpr int SCALE_STAVES_COMMAND = 0x3407;
    constexpr int INSERT_PAGE_COMMAND = 0x2200;
    constexpr int INSERT_BLANK_PAGE_COMMAND = 0x2202;
    constexpr int INSERT_MEASURES_COMMAND = 0x2400;
    constexpr int DELETE_MEASURES_COMMAND = 0x2403;
    constexpr int SET_MEASURE_NUMBER_COMMAND = 0x2424;
    constexpr int EDIT_MEASURE_NUMBER_COMMAND = 0x3300;
    constexpr int HIDE_SHOW_STAVES_COMMAND = 0x2212;
    constexpr int EXPLODE_TRACK_COMMAND = 0x2303;
    constexpr int CREATE_TRACK_SET_COMMAND = 0x2304;
    constexpr int NOTES_TO_TABLATURE_COMMAND = 0x25C2;
    constexpr int MODIFY_CONTROLLER_COMMAND = 0x2173;
    constexpr int MODIFY_NOTES_COMMAND = 0x2503;
    constexpr int HUMANIZE_COMMAND = 0x2504;
    constexpr int SET_CAPO_COMMAND = 0x25C3;
    constexpr int ADD_NAVIGATION_MARKER_COMMAND = 0x2423;
    constexpr int EDIT_NAVIGATION_MARKER_COMMAND = 0x330B;
    constexpr int SET_ENDING_COMMAND = 0x3304;
    constexpr int EDIT_REPEAT_COMMAND = 0x330D;
    constexpr int EDIT_HARP_PEDAL_COMMAND = 0x330A;
    constexpr int SET_TEMPO_COMMAND = 0x2422;
    constexpr int EDIT_PLAYBACK_TIME_COMMAND = 0x2172;
    constexpr int QUANTIZE_COMMAND = 0x2505;

    // Whether the tool panel's palette layout is not yet the one the
    // preferences keep (storing it again would change nothing).
    bool HasNewPaletteLayout()
    {
        // The order matters: exists is tested for being filled before it is called, and the panel
        // must exist before writeLayout is asked to describe it.
        if (gToolPanelLinks.writeLayout == nullptr || gToolPanelLinks.exists == nullptr || ! gToolPanelLinks.exists())
            return false;
        // The comparison below includes the tag name, so a stored layout under any other tag would
        // count as new each time.
        juce::XmlElement current ("ToolPanel");
        gToolPanelLinks.writeLayout (current);
        // With no stored layout, whatever the panel holds counts as new. The false makes attribute
        // order matter: the same attributes written in another order are a difference.
        return gToolPanelLayout == nullptr || ! gToolPanelLayout->isEquivalentTo (&current, false);
    }
}

// The entry each of these commands runs; the Score, Tracks, Measures,
// Edit and Notes rows need their task's maker; every other command is
// answered.
bool HasCommandAnswer (int id)
{
    // This test comes before the switch, so a filled dialog link cannot enable an id whose Score
    // menu task is missing.
    if (! HasScoreMenuTask (id))
        return false;

    switch (id)
    {
        // A std::function turns into bool only explicitly, so a link returned alone needs the
        // cast; as an operand of && it converts by itself.
        case CMD_EXTRACT_PARTS: return static_cast<bool> (gDocumentLinks.runExtractDialog);
        case NOTE_FILTER_COMMAND: return gFindLinks.runNoteFilterDialog != nullptr;
        // Both ids depend on the one find dialog, so they are enabled and disabled together.
        case DATA_FILTER_COMMAND:
        case FIND_ITEM_COMMAND: return gFindLinks.runFindDialog != nullptr;
        case CMD_INSERT_TRACK: return static_cast<bool> (gCommandLinks.chooseInstrument);
        case EXTEND_SLUR_COMMAND: return static_cast<bool> (gCommandLinks.extendSlur);
        case CMD_MIDI_SETTINGS: return static_cast<bool> (gAudioEngineLinks.runMidiSettingsDialog);
        case CMD_EXPORT_AUDIO: return static_cast<bool> (gCommandLinks.runExportAudio);
        // The layout stored is the tool panel's: nothing to store without it,
        // nor while the preferences keep it already.
        case CMD_SAVE_TOOL_PALETTES: return HasNewPaletteLayout();
        case REMAP_PLAYBACK_COMMAND: return static_cast<bool> (gTrackEditLinks.runRemapDialog);
        case CMD_TIME_SIGNATURE: return gMeterDialogLinks.runMeterDialog != nullptr;
        // "Ottava..." asks its kind in the ottava dialog and has no other road.
        case OTTAVA_DIALOG_COMMAND: return static_cast<bool> (gNoteItemDialogLinks.runOttavaDlg) && HasNotesTask (id);
        case CMD_KEY_SIGNATURE: return static_cast<bool> (gLayoutDialogLinks.runKeySigDlg);
        case MULTI_REST_COMMAND:
        case EDIT_MULTI_REST_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runMultiBarDlg);
        case RESPACE_STAVES_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runRespaceDlg);
        case SCALE_ITEMS_COMMAND:
        // The dialog alone is not enough: a case that returns here never reaches the default, so
        // it has to ask for the Edit task itself.
        case SCALE_STAVES_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runPctDlg) && HasEditTask (id);
        case INSERT_PAGE_COMMAND:
        case INSERT_BLANK_PAGE_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runAddPageDlg);
        case INSERT_MEASURES_COMMAND:
        case DELETE_MEASURES_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runAddBarDlg);
        case SET_MEASURE_NUMBER_COMMAND:
        case EDIT_MEASURE_NUMBER_COMMAND: return static_cast<bool> (gLayoutDialogLinks.runBarNumDlg);
        // The track-edit commands whose only road is their dialog.
        case HIDE_SHOW_STAVES_COMMAND: return static_cast<bool> (gTrackDialogLinks.runOptimizeDialog);
        case EXPLODE_TRACK_COMMAND: return static_cast<bool> (gTrackDialogLinks.runExplodeDialog);
        case CREATE_TRACK_SET_COMMAND: return static_cast<bool> (gTrackDialogLinks.runTrackSetDialog);
        case NOTES_TO_TABLATURE_COMMAND: return gTrackDialogLinks.runTabDialog && HasNotesTask (id);
        // The playback edits whose only road is their dialog.
        case MODIFY_CONTROLLER_COMMAND: return static_cast<bool> (gPlaybackEditDialogLinks.runModifyCtrlDlg) && HasEditTask (id);
        case MODIFY_NOTES_COMMAND: return static_cast<bool> (gPlaybackEditDialogLinks.runModifyDlg) && HasNotesTask (id);
        case HUMANIZE_COMMAND: return static_cast<bool> (gPlaybackEditDialogLinks.runHumanizeDlg) && HasNotesTask (id);
        // The page-item edits whose only road is their dialog.
        case SET_CAPO_COMMAND: return static_cast<bool> (gPageItemDialogLinks.runCapoDlg) && HasNotesTask (id);
        // Adding and editing share one dialog. The two task tests repeat those of the default,
        // with the link as a further condition; while the link is empty, && stops before either is
        // asked.
        case ADD_NAVIGATION_MARKER_COMMAND:
        case EDIT_NAVIGATION_MARKER_COMMAND: return gPageItemDialogLinks.runJumperDlg && HasEditTask (id) && HasNotesTask (id);
        case SET_ENDING_COMMAND: return gPageItemDialogLinks.runEndingDlg && HasEditTask (id) && HasNotesTask (id);
        case EDIT_REPEAT_COMMAND: return gPageItemDialogLinks.runRepeatDlg && HasEditTask (id) && HasNotesTask (id);
        case EDIT_HARP_PEDAL_COMMAND: return gPageItemDialogLinks.runHarpDlg && HasEditTask (id) && HasNotesTask (id);
        // Tempo, playback time and quantize: their dialogs are their only road.
        case SET_TEMPO_COMMAND: return static_cast<bool> (gPlaybackEditDialogLinks.runTempoDlg);
        case EDIT_PLAYBACK_TIME_COMMAND: return gPlaybackEditDialogLinks.runOffsetDlg && HasEditTask (id);
        case QUANTIZE_COMMAND: return gPlaybackEditDialogLinks.runQuantizeDlg && HasNotesTask (id);
        // Both tests are asked whatever menu the id belongs to, so each must answer true for ids
        // outside its own rows, or it would disable the other menu's commands. CMD_UNDO (0x2100),
        // for example, has no case and is judged here by both. A new command that can only work
        // through a dialog needs its own case above, since nothing here looks at a link and it
        // would stay enabled without its dialog.
        default: return HasEditTask (id) && HasNotesTask (id);
    }
}
