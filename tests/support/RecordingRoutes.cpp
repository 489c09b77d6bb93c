/*
 * Fills a TRoutes with functions that write down each call instead of carrying it out.
 * InstallRecordingRoutes empties gRoutedCalls and puts the recorders into gRoutes; from then on a
 * command routed through an entry ends in Record, which appends one line of text. Tests compare
 * those lines in order. InstalledRouteNames works separately, on whichever routes it is given, and
 * reports the entries that are set.
 */
#include "support/RecordingRoutes.h"

// Shared by all recorders and emptied only by InstallRecordingRoutes, so calls add up across a
// test until the next install.
juce::StringArray gRoutedCalls;

namespace
{
    // Every entry of the record is a std::function of the same size: a
    // record that grows needs its recorder and its name below.
    static_assert (sizeof (TRoutes) == 37 * sizeof (std::function<void()>),
                   "a new entry of TRoutes needs its recorder and its name here");

    // The text of one argument: ids in hexadecimal, other numbers decimal.
    juce::String ArgumentText (int value)
    {
        // The choice goes by value alone, not by the argument's role: 0x2100 becomes "2100" and -1
        // stays "-1", while 2815 is decimal and 2816 becomes "b00".
        return value >= 0x0B00 ? juce::String::toHexString (value) : juce::String (value);
    }

    // Records a call with its arguments.
    void Record (const char* name, std::initializer_list<int> arguments)
    {
        juce::String call (name);

        // Arguments follow the name, each after one space, so a call without arguments leaves the
        // bare name.
        for (const int argument : arguments)
            call << " " << ArgumentText (argument);

        gRoutedCalls.add (call);
    }

    // An entry of one id that records under the name.
    std::function<void (int)> RecordOne (const char* name)
    {
        // The lambda keeps the pointer, not the text, so the name must outlive the route; the
        // string literals passed below do.
        return [name] (int id) { Record (name, { id }); };
    }

    // An entry of an id and a parameter.
    std::function<void (int, int)> RecordTwo (const char* name)
    {
        return [name] (int id, int parameter) { Record (name, { id, parameter }); };
    }

    // An entry without arguments.
    std::function<void()> RecordNone (const char* name)
    {
        return [name] { Record (name, {}); };
    }
}

// Each entry records under the handler's name.
TRoutes MakeRecordingRoutes()
{
    // Nothing global changes here; the recorders take effect once the result is assigned to
    // gRoutes.
    TRoutes routes;
    routes.doEditCommand = RecordTwo ("DoEditCommand");
    routes.doScoreCommand = RecordTwo ("DoScoreCommand");
    routes.doTracksCommand = RecordTwo ("DoTracksCommand");
    routes.doMeasuresCommand = RecordTwo ("DoMeasuresCommand");
    routes.doNotesCommand = RecordTwo ("DoNotesCommand");
    routes.doCommand = RecordTwo ("DoCommand");
    routes.doNavigationCommand = RecordOne ("DoNavigationCommand");
    routes.doFileCommand = RecordOne ("DoFileCommand");
    routes.switchToScore = RecordOne ("SwitchToScore");
    // Record takes integers only, so the flag is written as 1 or 0: true, 0, 1, 5 gives
    // "MoveCursor 1 0 1 5".
    routes.moveCursor = [] (bool force, int track, int staff, int measure) {
        Record ("MoveCursor", { force ? 1 : 0, track, staff, measure });
    };
    routes.exportAudio = RecordNone ("ExportAudio");
    routes.findNextError = [] (bool range) { Record ("FindNextError", { range ? 1 : 0 }); };
    routes.closeActiveTextEditor = RecordNone ("CloseActiveTextEditor");
    routes.doPaletteCommand = RecordOne ("DoPaletteCommand");
    routes.toolPanelCommand = RecordOne ("ToolPanelCommand");
    routes.showToolPanelTab = RecordOne ("ShowToolPanelTab");
    routes.toggleStepInput = RecordNone ("ToggleStepInput");
    // The recorded text is not the entry's name here, nor in the dialog entries such as
    // showAudioSetup. Tests must match the recorded text.
    routes.toggleAddArticulation = RecordNone ("ToggleStepArticulation");
    routes.storeToolPanelLayout = RecordNone ("StoreToolPanelLayout");
    routes.doViewCommand = RecordOne ("DoViewCommand");
    routes.doTransportCommand = RecordOne ("DoTransportCommand");
    routes.togglePanel = RecordOne ("TogglePanel");
    routes.setTool = RecordTwo ("SetTool");
    routes.repaintScoreView = RecordNone ("RepaintScoreView");
    routes.repaintMainView = RecordNone ("RepaintMainView");
    routes.layoutMainView = RecordNone ("LayoutMainView");
    routes.refreshVideoFrame = RecordNone ("RefreshVideoFrame");
    routes.showAudioSetup = RecordNone ("ShowAudioSetupDialog");
    routes.showMidiSettings = RecordNone ("ShowMidiSettingsDialog");
    routes.showPluginManager = RecordNone ("ShowPluginManager");
    routes.sendAllNotesOff = RecordNone ("SendAllNotesOff");
    routes.sendLocalControl = [] (bool on) { Record ("SendLocalControl", { on ? 1 : 0 }); };
    routes.showKeyBindings = RecordNone ("ShowKeyBindingsDialog");
    routes.showPreferences = RecordNone ("ShowPreferences");
    routes.openFile = [] (const juce::File& file) {
        Record ("OpenFile", {});
        // The file name is text and cannot pass through Record, so it is appended to the line just
        // added. Leaving out the folder keeps the line the same wherever the file lies.
        gRoutedCalls.getReference (gRoutedCalls.size() - 1) << " " << file.getFileName();
        return false;
    };
    // The address is not recorded, only the timeout, which follows the same number rule: 500 gives
    // "ProbeUrl 500", but 3000 gives "ProbeUrl bb8".
    routes.probeUrl = [] (const juce::URL&, int timeoutMs) {
        Record ("ProbeUrl", { timeoutMs });
        return false;
    };
    routes.launchUrl = [] (const juce::URL&) { Record ("LaunchUrl", {}); };
    return routes;
}

// The recorders in, the record empty.
void InstallRecordingRoutes()
{
    // Calls recorded by an earlier test are dropped, so the first line belongs to the new one.
    gRoutedCalls.clear();
    gRoutes = MakeRecordingRoutes();
}

// Each entry by its name.
juce::StringArray InstalledRouteNames (const TRoutes& r)
{
    juce::StringArray names;
    // Adds the name only when the entry holds a function; an empty std::function compares equal to
    // nullptr.
    auto note = [&names] (const char* name, bool installed) {
        if (installed)
            names.add (name);
    };

    // These names are the field names, unlike the handler names in gRoutedCalls. The list is kept
    // by hand in the order of the record, so a new entry needs its line at the matching place; the
    // size check above notices the growth but not a forgotten line.
    note ("doEditCommand", r.doEditCommand != nullptr);
    note ("doScoreCommand", r.doScoreCommand != nullptr);
    note ("doTracksCommand", r.doTracksCommand != nullptr);
    note ("doMeasuresCommand", r.doMeasuresCommand != nullptr);
    note ("doNotesCommand", r.doNotesCommand != nullptr);
    note ("doCommand", r.doCommand != nullptr);
    note ("doNavigationCommand", r.doNavigationCommand != nullptr);
    note ("doFileCommand", r.doFileCommand != nullptr);
    note ("switchToScore", r.switchToScore != nullptr);
    note ("moveCursor", r.moveCursor != nullptr);
    note ("exportAudio", r.exportAudio != nullptr);
    note ("findNextError", r.findNextError != nullptr);
    note ("closeActiveTextEditor", r.closeActiveTextEditor != nullptr);
    note ("doPaletteCommand", r.doPaletteCommand != nullptr);
    note ("toolPanelCommand", r.toolPanelCommand != nullptr);
    note ("showToolPanelTab", r.showToolPanelTab != nullptr);
    note ("toggleStepInput", r.toggleStepInput != nullptr);
    note ("toggleAddArticulation", r.toggleAddArticulation != nullptr);
    note ("storeToolPanelLayout", r.storeToolPanelLayout != nullptr);
    note ("doViewCommand", r.doViewCommand != nullptr);
    note ("doTransportCommand", r.doTransportCommand != nullptr);
    note ("togglePanel", r.togglePanel != nullptr);
    note ("setTool", r.setTool != nullptr);
    note ("repaintScoreView", r.repaintScoreView != nullptr);
    note ("repaintMainView", r.repaintMainView != nullptr);
    note ("layoutMainView", r.layoutMainView != nullptr);
    note ("refreshVideoFrame", r.refreshVideoFrame != nullptr);
    note ("showAudioSetup", r.showAudioSetup != nullptr);
    note ("showMidiSettings", r.showMidiSettings != nullptr);
    note ("showPluginManager", r.showPluginManager != nullptr);
    note ("sendAllNotesOff", r.sendAllNotesOff != nullptr);
    note ("sendLocalControl", r.sendLocalControl != nullptr);
    note ("showKeyBindings", r.showKeyBindings != nullptr);
    note ("showPreferences", r.showPreferences != nullptr);
    note ("openFile", r.openFile != nullptr);
    note ("probeUrl", r.probeUrl != nullptr);
    note ("launchUrl", r.launchUrl != nullptr);
    return names;
}
