#include "app/CommandRouting.h"

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/RoutingSeams.h"
#include "app/ShellSeams.h"
#include "app/StaverlyApp.h"
#include "app/ViewCommands.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"

namespace
{
    // Tool-panel commands: the tab each opens and the insert mode it sets.
    constexpr int INSERT_TOOL = 1;
    const int kToolPanelInsertModes[] = { 0, 15, 16, 17 };
    // The insert mode of note entry, shown by the entry cursor.
    constexpr int NOTE_ENTRY_MODE = 8;

    // The web help's address: the maker's redirect with the product,
    // version and referrer.
    const char* const kWebHelpAddress = "https://www.kestrelbay.com/redirect/";
    constexpr int QUICK_PROBE_MS = 500;
    constexpr int LONG_PROBE_MS = 10000;

    // Sets a byte to 1 when it is 0, else to 0.
    void Toggle (bool& flag)
    {
        flag = ! flag;
    }

    // Both changed flags of the shown score.
    void MarkScoreChanged()
    {
        gScore->m_bModified = true;
        gScore->m_bAutoSaveDirty = true;
    }

    // A view flag of the shown score saved with it: toggled, the score
    // changed, then the view refreshed.
    void ToggleScoreFlag (bool& flag, const std::function<void()>& refresh)
    {
        Toggle (flag);
        MarkScoreChanged();

        if (refresh)
            refresh();
    }

    // The preference switches, by command.
    bool* FindPreferenceSwitch (int id)
    {
        switch (id)
        {
            case 0x2601: return &gPrefs.m_beam;
            case 0x2602: return &gPrefs.m_correct;
            case 0x2603: return &gPrefs.m_space;
            case 0x2604: return &gPrefs.m_rests;
            case 0x2605: return &gPrefs.m_transcribe;
            case 0x2606: return &gPrefs.m_wrap;
            case 0x2607: return &gPrefs.m_collisions;
            case CMD_TITLE_HOLDERS: return &gPrefs.m_showTitleHolders;
            case CMD_SHOW_BREAKS: return &gPrefs.m_showBreaks;
            case CMD_TRACK_VOICE_NAMES: return &gPrefs.m_showTrackVoiceNames;
            case CMD_SECONDARY_NAMES: return &gPrefs.m_showSecondaryNames;
            case CMD_CLICK_IN_RECORD: return &gPrefs.m_clickInRecord;
            case CMD_CLICK_IN_PLAY: return &gPrefs.m_clickInPlay;
            case CMD_CLICK_IN_COUNT_OFF: return &gPrefs.m_clickInCountoff;
            case CMD_KEYBOARD_THRU: return &gPrefs.m_thruOn;
            default: return nullptr;
        }
    }

    // The repaint that follows a preference switch.
    void RefreshAfterPreference (int id)
    {
        if (id == CMD_TITLE_HOLDERS || id == CMD_SHOW_BREAKS)
            gRoutes.repaintScoreView();
        else if (id == CMD_TRACK_VOICE_NAMES || id == CMD_SECONDARY_NAMES)
            gRoutes.repaintMainView();
    }

    // The Options commands that need the shown score.
    void DoScoreOption (int id)
    {
        auto& settings = gScore->m_settings;

        switch (id)
        {
            case CMD_BEAT_CHART: ToggleBeatChart (false); break;
            case CMD_BEAT_CHARTS: ToggleBeatChart (true); break;
            case CMD_SHOW_HANDLES:
            {
                auto& handles = gScore->GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES];
                handles = handles == 0 ? 1 : 0;
                gRoutes.repaintScoreView();
                break;
            }
            case CMD_SHOW_MARGIN: ToggleScoreFlag (settings.showMargins, gRoutes.repaintScoreView); break;
            case CMD_SHOW_RULERS: ToggleScoreFlag (settings.showRulers, gRoutes.layoutMainView); break;
            case CMD_SHOW_GRID: ToggleScoreFlag (settings.showGrid, gRoutes.repaintScoreView); break;
            case CMD_SYMBOLS_IN_COLOUR: ToggleScoreFlag (settings.showVoiceColors, gRoutes.repaintScoreView); break;
            case CMD_INVISIBLE_SYMBOLS: ToggleScoreFlag (settings.showInvisibles, gRoutes.repaintScoreView); break;
            case CMD_INCORRECT_RHYTHMS: gRoutes.findNextError (false); break;
            case CMD_RANGE_ERRORS: gRoutes.findNextError (true); break;
            case CMD_PLAY_REPEATS: Toggle (settings.playRepeats); break;
            default:
                if (id >= CMD_PLAY_AS_RECORDED && id <= CMD_PLAY_AS_WRITTEN)
                    settings.playStyle = static_cast<std::int8_t> (id - CMD_PLAY_AS_RECORDED);
                break;
        }
    }

    // The File route: Quit goes the close button's way.
    void RouteFileCommand (int id)
    {
        if (id != CMD_QUIT)
        {
            gRoutes.doFileCommand (id);
            return;
        }

        if (gMainWindow != nullptr)
            gMainWindow->closeButtonPressed();
        else if (auto* app = juce::JUCEApplication::getInstance())
            app->systemRequestedQuit();
    }

    // The Audio/MIDI route.
    void RouteAudioCommand (int id)
    {
        switch (id)
        {
            case CMD_AUDIO_SETTINGS: gRoutes.showAudioSetup(); break;
            case CMD_MIDI_SETTINGS:
                gRoutes.showMidiSettings();
                if (gScore != nullptr)
                    gRoutes.moveCursor (true, -1, -1, -1);
                break;
            case CMD_PLUGIN_MANAGER: gRoutes.showPluginManager(); break;
            case CMD_EXPORT_AUDIO: gRoutes.exportAudio(); break;
            default: break;
        }
    }

    // The Help route.
    void RouteHelpCommand (int id)
    {
        if (id == CMD_CHINA_HELP)
            ShowHelp (1);
        else if (id == CMD_ABOUT)
            StaverlyApp::ShowAboutSplash();
        else if (id == CMD_QUICK_HELP)
            ShowHelp (0);
    }

    // The routes of the ten menus.
    void RouteMenuCommand (int menu, const juce::ApplicationCommandInfo& info)
    {
        const int id = info.commandID;

        switch (menu)
        {
            case MENU_FILE: RouteFileCommand (id); break;
            case MENU_EDIT: gRoutes.doEditCommand (id, -1); break;
            case MENU_SCORE: gRoutes.doScoreCommand (id, -1); break;
            case MENU_TRACKS: gRoutes.doTracksCommand (id, -1); break;
            case MENU_MEASURES: gRoutes.doMeasuresCommand (id, -1); break;
            case MENU_NOTES: gRoutes.doNotesCommand (id, -1); break;
            case MENU_OPTIONS:
                if (id >= CMD_AUTO_BEAM && id <= CMD_PREFERENCES)
                    DoOptionsCommand (id);
                break;
            case MENU_AUDIO: RouteAudioCommand (id); break;
            case MENU_WINDOWS:
                if (id >= CMD_SCORE_FIRST && id <= CMD_SCORE_VIEW)
                    DoWindowsCommand (id);
                break;
            case MENU_HELP: RouteHelpCommand (id); break;
            default: break;
        }
    }

    // Whether the id is one of the view commands the transport bar takes.
    bool IsTransportViewCommand (int id)
    {
        return (id >= CMD_PAGE_VIEW && id <= CMD_FIT_VIEW) || (id >= CMD_ALL_VOICES && id <= CMD_SHOW_VOICE_LAST)
            || (id >= CMD_VIEW_ZOOM_FIRST && id <= CMD_VIEW_ZOOM_LAST);
    }
}

// Closes the editor, then the first route whose name the category carries.
void RouteCommand (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames)
{
    const int id = info.commandID;
    const auto& category = info.categoryName;

    if (category != "View")
        gRoutes.closeActiveTextEditor();

    const int menu = category.isEmpty() ? -1 : menuNames.indexOf (category);

    if (menu >= 0)
    {
        RouteMenuCommand (menu, info);
        return;
    }

    if (category == "View")
    {
        if (IsTransportViewCommand (id))
            gRoutes.doViewCommand (id);
    }
    else if (category == "Transport")
    {
        gRoutes.doTransportCommand (id);
    }
    else if (category == "Tool Panels")
    {
        DoToolPanelsCommand (info);
    }
    else if (IsPaletteCommand (id))
    {
        gShiftDown = false;
        gCtrlDown = false;
        gRoutes.doPaletteCommand (id);
    }
    else if (category == "Navigation")
    {
        gRoutes.doNavigationCommand (id);
    }
}

// Preference switches, score switches, MIDI messages and dialogs.
void DoOptionsCommand (int id)
{
    if (auto* flag = FindPreferenceSwitch (id))
    {
        Toggle (*flag);
        RefreshAfterPreference (id);
        return;
    }

    switch (id)
    {
        case CMD_LOCAL_ON: gRoutes.sendLocalControl (true); return;
        case CMD_LOCAL_OFF: gRoutes.sendLocalControl (false); return;
        case CMD_ALL_NOTES_OFF: gRoutes.sendAllNotesOff(); return;
        case CMD_HOLD_NOTE_VALUES: gHoldNoteValues = gHoldNoteValues == 0 ? 1 : 0; return;
        case CMD_EDIT_KEY_COMMANDS: gRoutes.showKeyBindings(); return;
        case CMD_SAVE_TOOL_PALETTES: gRoutes.storeToolPanelLayout(); return;
        case CMD_PREFERENCES: gRoutes.showPreferences(); return;
        default: break;
    }

    if (gScore != nullptr)
        DoScoreOption (id);
}

// Open scores, panels, floating windows.
void DoWindowsCommand (int id)
{
    if (id >= CMD_SCORE_FIRST && id <= CMD_SCORE_LAST)
    {
        gRoutes.switchToScore (id - CMD_SCORE_FIRST);
        return;
    }

    if (id == CMD_VIDEO_WINDOW)
    {
        if (gVideoWindow == nullptr)
            return;

        if (gVideoWindow->isVisible())
        {
            gVideoWindow->setVisible (false);
        }
        else
        {
            gVideoWindow->setVisible (true);
            gRoutes.refreshVideoFrame();
        }
        return;
    }

    if (id == CMD_KEYBOARD_WINDOW)
    {
        if (gKeyboardWindow != nullptr)
            gKeyboardWindow->setVisible (! gKeyboardWindow->isVisible());
        return;
    }

    if (id >= CMD_TOOL_PANEL && id <= CMD_SCORE_VIEW)
        gRoutes.togglePanel (id);
}

// The local page or the web address.
void ShowHelp (int kind)
{
    if (kind == 0)
    {
        const auto page = GetSharedDataFolder ("Quick Help").getChildFile (gAppName + ".html");

        if (gAppName.isNotEmpty() && page.existsAsFile())
            gRoutes.openFile (page);

        return;
    }

    const auto address = juce::URL (kWebHelpAddress)
                             .withParameter ("product", gAppName)
                             .withParameter ("version", "5")
                             .withParameter ("referer", "quick_help");

    if (gRoutes.probeUrl (address, QUICK_PROBE_MS) || gRoutes.probeUrl (address, LONG_PROBE_MS))
        gRoutes.launchUrl (address);
}

// A tab with its insert mode, or a switch of the tool panel.
void DoToolPanelsCommand (const juce::ApplicationCommandInfo& info)
{
    const int id = info.commandID;

    if (id == CMD_STEP_INPUT)
    {
        gRoutes.toggleStepInput();
        return;
    }

    if (id == CMD_ADD_ARTICULATION)
    {
        gRoutes.toggleAddArticulation();
        return;
    }

    if (id < CMD_OPEN_SYMBOL_TOOLS || id > CMD_OPEN_LYRIC_TOOLS)
        return;

    const int tab = id - CMD_OPEN_SYMBOL_TOOLS;
    gRoutes.setTool (INSERT_TOOL, -1);
    gToolState.m_tool = INSERT_TOOL;
    gToolState.m_insertMode = kToolPanelInsertModes[tab];
    gToolState.m_toolPanelTab = tab;
    gRoutes.showToolPanelTab (tab);

    if (gScore == nullptr)
        return;

    const bool entryCursor = gToolState.m_tool == INSERT_TOOL && gToolState.m_toolPanelTab == 0
                             && gToolState.m_insertMode == NOTE_ENTRY_MODE;
    auto& flag = gScore->GetContext().m_flags[TScoreContext::FLAG_ENTRY_CURSOR];

    if ((flag != 0) != entryCursor)
        gRoutes.repaintMainView();

    flag = entryCursor ? 1 : 0;
}

// The current measure's bit flips; with all, every measure takes it.
void ToggleBeatChart (bool all)
{
    if (gScore == nullptr)
        return;

    auto* current = gScore->GetContext().GetBar (*gScore);

    if (current == nullptr)
        return;

    const bool on = (current->m_flags & CBar::SHOW_BEAT_CHART) == 0;
    const int first = all ? 0 : gScore->GetContext().m_measure;
    const int last = all ? gScore->GetNumBars() - 1 : first;

    for (int i = first; i <= last; ++i)
    {
        if (auto* bar = gScore->GetBar (i))
        {
            if (on)
                bar->m_flags |= CBar::SHOW_BEAT_CHART;
            else
                bar->m_flags &= static_cast<std::uint8_t> (~CBar::SHOW_BEAT_CHART);
        }
    }

    gRoutes.repaintScoreView();
}
