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
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/PaletteCommands.h"

namespace
{
    // The tool the tool-panel commands choose.
    constexpr int INSERT_TOOL = 1;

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

    // A route's call with its arguments, empty while the route is.
    template <typename... Parameters, typename... Arguments>
    std::function<void()> Bind (const std::function<void (Parameters...)>& route, Arguments... arguments)
    {
        if (! route)
            return {};

        return [route, arguments...] { route (arguments...); };
    }

    // Calls a route that follows a command up (a repaint, a layout) when
    // it is installed.
    void FollowUp (const std::function<void()>& route)
    {
        if (route)
            route();
    }

    // The repaint that follows a preference switch.
    void RefreshAfterPreference (int id)
    {
        if (id == CMD_TITLE_HOLDERS || id == CMD_SHOW_BREAKS)
            FollowUp (gRoutes.repaintScoreView);
        else if (id == CMD_TRACK_VOICE_NAMES || id == CMD_SECONDARY_NAMES)
            FollowUp (gRoutes.repaintMainView);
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
                FollowUp (gRoutes.repaintScoreView);
                break;
            }
            case CMD_SHOW_MARGIN: ToggleScoreFlag (settings.showMargins, gRoutes.repaintScoreView); break;
            case CMD_SHOW_RULERS: ToggleScoreFlag (settings.showRulers, gRoutes.layoutMainView); break;
            case CMD_SHOW_GRID: ToggleScoreFlag (settings.showGrid, gRoutes.repaintScoreView); break;
            case CMD_SYMBOLS_IN_COLOUR: ToggleScoreFlag (settings.showVoiceColors, gRoutes.repaintScoreView); break;
            case CMD_INVISIBLE_SYMBOLS: ToggleScoreFlag (settings.showInvisibles, gRoutes.repaintScoreView); break;
            case CMD_PLAY_REPEATS: Toggle (settings.playRepeats); break;
            default:
                if (id >= CMD_PLAY_AS_RECORDED && id <= CMD_PLAY_AS_WRITTEN)
                    settings.playStyle = static_cast<std::int8_t> (id - CMD_PLAY_AS_RECORDED);
                break;
        }
    }

    // Whether DoScoreOption carries the id out.
    bool IsScoreOption (int id)
    {
        switch (id)
        {
            case CMD_BEAT_CHART: case CMD_BEAT_CHARTS: case CMD_SHOW_HANDLES: case CMD_SHOW_MARGIN:
            case CMD_SHOW_RULERS: case CMD_SHOW_GRID: case CMD_SYMBOLS_IN_COLOUR: case CMD_INVISIBLE_SYMBOLS:
            case CMD_PLAY_REPEATS:
                return true;
            default:
                return id >= CMD_PLAY_AS_RECORDED && id <= CMD_PLAY_AS_WRITTEN;
        }
    }

    // Preference switches, MIDI messages and dialogs; then the shown
    // score's switches and searches.
    std::function<void()> FindOptionsAction (int id)
    {
        if (auto* flag = FindPreferenceSwitch (id))
        {
            return [id, flag] {
                Toggle (*flag);
                RefreshAfterPreference (id);
            };
        }

        switch (id)
        {
            case CMD_LOCAL_ON: return Bind (gRoutes.sendLocalControl, true);
            case CMD_LOCAL_OFF: return Bind (gRoutes.sendLocalControl, false);
            case CMD_ALL_NOTES_OFF: return Bind (gRoutes.sendAllNotesOff);
            case CMD_HOLD_NOTE_VALUES: return [] { gHoldNoteValues = gHoldNoteValues == 0 ? 1 : 0; };
            case CMD_EDIT_KEY_COMMANDS: return Bind (gRoutes.showKeyBindings);
            case CMD_SAVE_TOOL_PALETTES: return Bind (gRoutes.storeToolPanelLayout);
            case CMD_PREFERENCES: return Bind (gRoutes.showPreferences);
            default: break;
        }

        if (gScore == nullptr)
            return {};

        if (id == CMD_INCORRECT_RHYTHMS || id == CMD_RANGE_ERRORS)
            return Bind (gRoutes.findNextError, id == CMD_RANGE_ERRORS);

        if (IsScoreOption (id))
            return [id] { DoScoreOption (id); };

        return {};
    }

    // Quit goes the close button's way; the other File commands to the
    // File menu.
    std::function<void()> FindFileAction (int id)
    {
        if (id != CMD_QUIT)
            return Bind (gRoutes.doFileCommand, id);

        if (gMainWindow == nullptr && juce::JUCEApplication::getInstance() == nullptr)
            return {};

        return [] {
            if (gMainWindow != nullptr)
                gMainWindow->closeButtonPressed();
            else if (auto* app = juce::JUCEApplication::getInstance())
                app->systemRequestedQuit();
        };
    }

    // The Audio/MIDI route: the MIDI settings refresh the cursor after.
    std::function<void()> FindAudioAction (int id)
    {
        switch (id)
        {
            case CMD_AUDIO_SETTINGS: return Bind (gRoutes.showAudioSetup);
            case CMD_MIDI_SETTINGS:
                if (! gRoutes.showMidiSettings)
                    return {};

                return [] {
                    gRoutes.showMidiSettings();
                    if (gScore != nullptr && gRoutes.moveCursor)
                        gRoutes.moveCursor (true, -1, -1, -1);
                };
            case CMD_PLUGIN_MANAGER: return Bind (gRoutes.showPluginManager);
            case CMD_EXPORT_AUDIO: return Bind (gRoutes.exportAudio);
            default: return {};
        }
    }

    // Open scores, panels, floating windows.
    std::function<void()> FindWindowsAction (int id)
    {
        if (id >= CMD_SCORE_FIRST && id <= CMD_SCORE_LAST)
            return Bind (gRoutes.switchToScore, id - CMD_SCORE_FIRST);

        if (id == CMD_VIDEO_WINDOW)
        {
            if (gVideoWindow == nullptr)
                return {};

            return [] {
                if (gVideoWindow->isVisible())
                {
                    gVideoWindow->setVisible (false);
                }
                else
                {
                    gVideoWindow->setVisible (true);
                    FollowUp (gRoutes.refreshVideoFrame);
                }
            };
        }

        if (id == CMD_KEYBOARD_WINDOW)
        {
            if (gKeyboardWindow == nullptr)
                return {};

            return [] { gKeyboardWindow->setVisible (! gKeyboardWindow->isVisible()); };
        }

        if (id >= CMD_TOOL_PANEL && id <= CMD_SCORE_VIEW)
            return Bind (gRoutes.togglePanel, id);

        return {};
    }

    // Kind 0 the local page, when it exists; kind 1 the web address, when
    // it answers.
    std::function<void()> FindHelpAction (int kind)
    {
        if (kind == 0)
        {
            const auto page = GetSharedDataFolder ("Quick Help").getChildFile (gAppName + ".html");

            if (gAppName.isEmpty() || ! page.existsAsFile() || ! gRoutes.openFile)
                return {};

            return [page] { gRoutes.openFile (page); };
        }

        if (! gRoutes.probeUrl || ! gRoutes.launchUrl)
            return {};

        return [] {
            const auto address = juce::URL (kWebHelpAddress)
                                     .withParameter ("product", gAppName)
                                     .withParameter ("version", "5")
                                     .withParameter ("referer", "quick_help");

            if (gRoutes.probeUrl (address, QUICK_PROBE_MS) || gRoutes.probeUrl (address, LONG_PROBE_MS))
                gRoutes.launchUrl (address);
        };
    }

    // The Help route.
    std::function<void()> FindHelpMenuAction (int id)
    {
        if (id == CMD_CHINA_HELP)
            return FindHelpAction (1);
        if (id == CMD_ABOUT)
            return [] { StaverlyApp::ShowAboutSplash(); };
        if (id == CMD_QUICK_HELP)
            return FindHelpAction (0);
        return {};
    }

    // A tab of the tool panel: the insert tool on the tab, whose kind is
    // the current box's on the Symbols tab and 15, 16, 17 on the others.
    // The panel's page slides in before the tab is recorded, since the panel
    // slides only to a tab other than the recorded one. The entry cursor
    // ends off.
    void OpenToolPanelTab (int tab)
    {
        if (gRoutes.setTool)
            gRoutes.setTool (INSERT_TOOL, -1);
        gToolState.m_tool = INSERT_TOOL;
        gRoutes.showToolPanelTab (tab);

        const CToolBox* box = gToolBoxHost.currentBox ? gToolBoxHost.currentBox() : nullptr;
        gToolState.m_tab = tab;
        gToolState.m_kind = tab == 0 ? (box != nullptr ? box->m_kind : 0) : CToolBox::FIRST_TAB_KIND + tab;

        if (gScore == nullptr)
            return;

        auto& flag = gScore->GetContext().m_flags[TScoreContext::FLAG_ENTRY_CURSOR];

        if (flag != 0)
            FollowUp (gRoutes.repaintMainView);

        flag = 0;
    }

    // A tab with its insert mode, once the tool panel shows tabs, or a
    // switch of step input.
    std::function<void()> FindToolPanelsAction (int id)
    {
        if (id == CMD_STEP_INPUT)
            return Bind (gRoutes.toggleStepInput);

        if (id == CMD_ADD_ARTICULATION)
            return Bind (gRoutes.toggleAddArticulation);

        if (id < CMD_OPEN_SYMBOL_TOOLS || id > CMD_OPEN_LYRIC_TOOLS || ! gRoutes.showToolPanelTab)
            return {};

        return [tab = id - CMD_OPEN_SYMBOL_TOOLS] { OpenToolPanelTab (tab); };
    }

    // The palette keys go to the key dialog, the cells' ids need the tool
    // panel's handler and its tool boxes too, and with a selection the
    // command layer's task; either way Shift and Ctrl are let go first. The
    // palette keys insert into the shown music: not on a part, whose copy
    // of it is built again at each showing.
    std::function<void()> FindPaletteAction (int id)
    {
        const bool key = id == CMD_EXPRESSIONS_KEY || id == CMD_ARTICULATIONS_KEY;

        if (key && gScore != nullptr && gScore->IsPartScore())
            return {};

        if (! gRoutes.doPaletteCommand || (! key && (! gRoutes.toolPanelCommand || ! PaletteCommandAnswered (id))))
            return {};

        return [id] {
            gShiftDown = false;
            gCtrlDown = false;
            gRoutes.doPaletteCommand (id);
        };
    }

    // The routes of the ten menus.
    std::function<void()> FindMenuAction (int menu, int id)
    {
        switch (menu)
        {
            case MENU_FILE: return FindFileAction (id);
            case MENU_EDIT: return Bind (gRoutes.doEditCommand, id, -1);
            case MENU_SCORE: return Bind (gRoutes.doScoreCommand, id, -1);
            case MENU_TRACKS: return Bind (gRoutes.doTracksCommand, id, -1);
            case MENU_MEASURES: return Bind (gRoutes.doMeasuresCommand, id, -1);
            case MENU_NOTES: return Bind (gRoutes.doNotesCommand, id, -1);
            case MENU_OPTIONS:
                return id >= CMD_AUTO_BEAM && id <= CMD_PREFERENCES ? FindOptionsAction (id) : nullptr;
            case MENU_AUDIO: return FindAudioAction (id);
            case MENU_WINDOWS:
                return id >= CMD_SCORE_FIRST && id <= CMD_SCORE_VIEW ? FindWindowsAction (id) : nullptr;
            case MENU_HELP: return FindHelpMenuAction (id);
            default: return {};
        }
    }

    // Whether the id is one of the view commands the transport bar takes.
    bool IsTransportViewCommand (int id)
    {
        return (id >= CMD_PAGE_VIEW && id <= CMD_FIT_VIEW) || (id >= CMD_ALL_VOICES && id <= CMD_SHOW_VOICE_LAST)
            || (id >= CMD_VIEW_ZOOM_FIRST && id <= CMD_VIEW_ZOOM_LAST);
    }
}

// The first route whose name the category carries.
std::function<void()> FindCommandAction (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames)
{
    const int id = info.commandID;
    const auto& category = info.categoryName;
    const int menu = category.isEmpty() ? -1 : menuNames.indexOf (category);

    if (menu >= 0)
        return FindMenuAction (menu, id);

    if (category == "View")
        return IsTransportViewCommand (id) ? Bind (gRoutes.doViewCommand, id) : nullptr;

    if (category == "Transport")
        return Bind (gRoutes.doTransportCommand, id);

    if (category == "Tool Panels")
        return FindToolPanelsAction (id);

    if (IsPaletteCommand (id))
        return FindPaletteAction (id);

    if (category == "Navigation")
        return Bind (gRoutes.doNavigationCommand, id);

    return {};
}

namespace
{
    // Commands carried out and not yet returned (one runs inside another's
    // dialog loop).
    int commandsRunning = 0;
}

// Closes the editor, then the command's action, counted while it runs.
void RouteCommand (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames)
{
    if (info.categoryName != "View")
        FollowUp (gRoutes.closeActiveTextEditor);

    if (const auto action = FindCommandAction (info, menuNames))
    {
        ++commandsRunning;
        const juce::ScopeGuard returned { [] { --commandsRunning; } };
        action();
    }
}

// Any command still on the way.
bool IsCommandRunning()
{
    return commandsRunning > 0;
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

    FollowUp (gRoutes.repaintScoreView);
}
