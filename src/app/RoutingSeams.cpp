#include "app/RoutingSeams.h"

juce::StringArray gRoutedCalls;

namespace
{
    // The text of one argument: ids in hexadecimal, other numbers decimal.
    juce::String ArgumentText (int value)
    {
        return value >= 0x0B00 ? juce::String::toHexString (value) : juce::String (value);
    }

    // Records a call with its arguments.
    void Record (const char* name, std::initializer_list<int> arguments)
    {
        juce::String call (name);

        for (const int argument : arguments)
            call << " " << ArgumentText (argument);

        gRoutedCalls.add (call);
    }

    // An entry of one id that records under the name.
    std::function<void (int)> RecordOne (const char* name)
    {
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

// Recorders everywhere.
TRoutes MakeRecordingRoutes()
{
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
    routes.moveCursor = [] (bool force, int track, int staff, int measure) {
        Record ("MoveCursor", { force ? 1 : 0, track, staff, measure });
    };
    routes.exportAudio = RecordNone ("ExportAudio");
    routes.findNextError = [] (bool range) { Record ("FindNextError", { range ? 1 : 0 }); };
    routes.closeActiveTextEditor = RecordNone ("CloseActiveTextEditor");
    routes.doPaletteCommand = RecordOne ("DoPaletteCommand");
    routes.showToolPanelTab = RecordOne ("ShowToolPanelTab");
    routes.toggleStepInput = RecordNone ("ToggleStepInput");
    routes.toggleAddArticulation = RecordNone ("ToggleAddArticulation");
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
        gRoutedCalls.getReference (gRoutedCalls.size() - 1) << " " << file.getFileName();
        return false;
    };
    routes.probeUrl = [] (const juce::URL&, int timeoutMs) {
        Record ("ProbeUrl", { timeoutMs });
        return false;
    };
    routes.launchUrl = [] (const juce::URL&) { Record ("LaunchUrl", {}); };
    return routes;
}

TRoutes gRoutes = MakeRecordingRoutes();

// The recorders back, the record empty.
void ResetRoutingSeams()
{
    gRoutedCalls.clear();
    gRoutes = MakeRecordingRoutes();
}
