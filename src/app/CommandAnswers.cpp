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
#include "tasks/edit/TrackEditLinks.h"
#include "commands/NotesMenuDispatch.h"

namespace
{
    constexpr int NOTE_FILTER_COMMAND = 0x2133;
    constexpr int DATA_FILTER_COMMAND = 0x2134;
    constexpr int FIND_ITEM_COMMAND = 0x2150;
    constexpr int EXTEND_SLUR_COMMAND = 0x2512;
    constexpr int REMAP_PLAYBACK_COMMAND = 0x2302;
    constexpr int SET_METER_COMMAND = 0x2421;
    constexpr int OTTAVA_DIALOG_COMMAND = 0x2575;

    // Whether the tool panel's palette layout is not yet the one the
    // preferences keep (storing it again would change nothing).
    bool HasNewPaletteLayout()
    {
        if (gToolPanelLinks.writeLayout == nullptr || gToolPanelLinks.exists == nullptr || ! gToolPanelLinks.exists())
            return false;
        juce::XmlElement current ("ToolPanel");
        gToolPanelLinks.writeLayout (current);
        return gToolPanelLayout == nullptr || ! gToolPanelLayout->isEquivalentTo (&current, false);
    }
}

// The entry each of these commands runs; the Score, Tracks, Measures,
// Edit and Notes rows need their task's maker; every other command is
// answered.
bool HasCommandAnswer (int id)
{
    if (! HasScoreMenuTask (id))
        return false;

    switch (id)
    {
        case CMD_EXTRACT_PARTS: return static_cast<bool> (gDocumentLinks.runExtractDialog);
        case NOTE_FILTER_COMMAND: return gFindLinks.runNoteFilterDialog != nullptr;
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
        case SET_METER_COMMAND: return gMeterDialogLinks.runMeterDialog != nullptr;
        // "Ottava..." asks its kind in the ottava dialog and has no other road.
        case OTTAVA_DIALOG_COMMAND: return static_cast<bool> (gNoteItemDialogLinks.runOttavaDlg) && HasNotesTask (id);
        default: return HasEditTask (id) && HasNotesTask (id);
    }
}
