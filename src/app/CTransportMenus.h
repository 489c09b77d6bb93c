#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CTransport;

// Which pop-up of the transport bar a menu result comes from.
enum TTransportMenuKind
{
    TRANSPORT_MENU_VIEW = 0,     // the view and voice menus: View commands
    TRANSPORT_MENU_TOOL = 2,
    TRANSPORT_MENU_INSERT = 3,
    TRANSPORT_MENU_RECORD = 4,
    TRANSPORT_MENU_SWING = 5,
    TRANSPORT_MENU_TIME = 6,     // the time pane's menu
};

// The transport bar's quick-setting menus: their contents, built from the
// current score, the tool record and the recording filter, and what each
// choice changes. The transport shows them; the builders are separate so
// that what a menu offers can be read without showing it.
class CTransportMenus
{
public:
    // The mouse tools (results 1-4), the current one ticked.
    static juce::PopupMenu BuildToolMenu();
    // Symbols, volume, expression and the 128 controllers (results 128 + n);
    // all but the symbols greyed while a part is shown.
    static juce::PopupMenu BuildInsertMenu();
    // "All Voices" and the eight voices; empty without a current score.
    static juce::PopupMenu BuildVoiceMenu();
    // View kind, page arrangement, zoom steps, fits and zoom levels; empty
    // without a current score.
    static juce::PopupMenu BuildViewMenu();
    // "Master Score" and one line per part (results 2 + the rows before it);
    // empty without a current score or with a single-track main score.
    static juce::PopupMenu BuildPartsMenu();
    // Playback style: as recorded, swing, as written.
    static juce::PopupMenu BuildSwingMenu();
    // The recording filter and "Record Both Hands".
    static juce::PopupMenu BuildRecordMenu();

    // A tool menu result made current through the transport.
    static void ApplyToolChoice (CTransport& transport, int result);
    // An insert menu result: the insert tool with its controller.
    static void ApplyInsertChoice (CTransport& transport, int result);
    // A parts menu result: the full score or the part shown through the parts list.
    static void ApplyPartsChoice (CTransport& transport, int result);
    // The part whose rows in the parts list hold a row (row 0 the full
    // score, each part as many rows as it has entries): its index, or -1
    // for the full score or a row past the list.
    static int PartOfRow (int row);
    // A swing menu result: the main score's playback style.
    static void ApplySwingChoice (int result);
    // A record menu result: the filter, or both hands flipped.
    static void ApplyRecordChoice (int result);

    // A View command (view kind, arrangement, zoom, fit, voice) on the
    // current score; fromMenu tells a voice menu choice from its key.
    static void DoViewCommand (CTransport& transport, int commandId, bool fromMenu);
    // One zoom step in or out: the score's zoom in the score view mode,
    // the graphic editor's horizontal zoom in the others.
    static void StepViewZoom (bool in);
};

// A menu's result handed back to the transport (0: dismissed, nothing).
void OnTransportMenuResult (int result, CTransport* transport, int menuKind);

