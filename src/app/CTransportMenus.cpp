/*
 * Builds the transport bar's pop-up menus from the global score, tool and preference state, and
 * turns a chosen item's id back into a change of that state. The apply functions decode the ids
 * the builders hand out, so both sides must change together. OnTransportMenuResult sorts results
 * by menu kind; the view and voice menus use command ids and share DoViewCommand. A parts result
 * has no case there and goes through ApplyPartsChoice instead. View and voice choices act on the
 * current score, while parts and playback style belong to the main score.
 */
#include "app/CTransportMenus.h"

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CProgressBar.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/TCommandContext.h"
#include "app/ViewCommands.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "devices/DeviceLookups.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "model/score/TScoreContext.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"

namespace
{
    // The insert menu's controller sub-menu answers 128 + the controller.
    constexpr int MENU_CONTROLLER_BASE = 128;
    // Item ids start at 1 because JUCE reports a dismissed menu as 0.
    constexpr int MENU_INSERT_SYMBOLS = 1;
    constexpr int MENU_INSERT_VOLUME = 2;
    constexpr int MENU_INSERT_EXPRESSION = 3;
    constexpr int MENU_VOLUME_CONTROLLER = 7;
    constexpr int MENU_EXPRESSION_CONTROLLER = 11;
    constexpr int MENU_RECORD_BOTH_HANDS = 4;
    constexpr int MENU_FIRST_VOICE = CMD_ALL_VOICES + 1;

    // The tools of the tool menu's results 1-4.
    constexpr int kMenuTools[] = { 0, 4, 3, 5 };

    // A View command as a menu line: the command's enabled and ticked states
    // and its key as the table describes them. The menu's own callback
    // carries the choice out; a line bound to the command manager would be
    // carried out a second time by the manager.
    juce::PopupMenu::Item ViewCommandItem (int id, const juce::String& text)
    {
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, ReadCommandContext(), {}, info);
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
        item.isTicked = (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
        // The first and last characters of the key text are cut off: five characters give
        // substring (1, 4), the middle three. Two characters or fewer would leave nothing, so no
        // key is shown.
        const juce::String key = GetCommandKeyText (id).trim();
        if (key.length() > 2)
            item.shortcutKeyDescription = key.substring (1, key.length() - 1);
        return item;
    }

    // Whether the main view shows the score (its first view mode); true
    // without a main view.
    bool IsScoreViewMode()
    {
        return gMainView == nullptr || gMainView->GetViewMode() == CMainView::SCORE_VIEW_MODE;
    }

    // Whether the insert tool enters plain notes: tool 1, symbols tab, mode 0.
    bool IsPlainNoteEntry()
    {
        return gToolState.m_tool == 1 && gToolState.m_tab == 0 && gToolState.m_kind == 0;
    }

    // Makes a voice the edited one (0x2710 all voices, 0x2711 + v voice v),
    // the selection cleared, the views that show voices repainted.
    void ChooseEditedVoice (int commandId)
    {
        // Needs a current score; DoViewCommand has already returned without one.
        DeselectAll();
        TScoreContext& context = gScore->GetContext();
        const bool all = commandId == CMD_ALL_VOICES;
        context.m_flags[TScoreContext::FLAG_ALL_VOICES] = all ? 1 : 0;
        // All voices puts the index back to 0, so readers must test the flag before the index, as
        // CVoiceMenuPane::VoiceText does. For a single voice, 0x2713 - 0x2711 gives index 2, shown
        // as "Voice 3".
        gScore->SetVoice (all ? 0 : commandId - MENU_FIRST_VOICE);
        if (gTransportLinks.repaintMainView)
            gTransportLinks.repaintMainView();
        if (gTransportLinks.repaintGraphicViews)
            gTransportLinks.repaintGraphicViews();
    }
}

// See the header.
juce::PopupMenu CTransportMenus::BuildToolMenu()
{
    juce::PopupMenu menu;
    const char* names[] = { "Select Tool (Esc)", "Hand Tool (H)", "Scale Tool", "Zoom Tool (Z)" };
    // The index picks both the name and the tool, so the two arrays must keep the same order.
    // Result 2 is "Hand Tool (H)" and selects kMenuTools[1], tool 4.
    for (int i = 0; i < 4; ++i)
        menu.addItem (i + 1, names[i], true, gToolState.m_tool == kMenuTools[i]);
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildInsertMenu()
{
    const int controller = gToolState.m_cursorState;
    // Data drawn on a part would go into its copy of the music, which its
    // next showing builds again from the main score: the data entries wait
    // for the full score.
    const bool data = gScore == nullptr || ! gScore->IsPartScore();
    juce::PopupMenu menu;
    menu.addItem (MENU_INSERT_SYMBOLS, "Insert Symbols", true, controller == -1);
    menu.addItem (MENU_INSERT_VOLUME, "Insert Volume", data, controller == MENU_VOLUME_CONTROLLER);
    menu.addItem (MENU_INSERT_EXPRESSION, "Insert Expression", data, controller == MENU_EXPRESSION_CONTROLLER);

    juce::PopupMenu controllers;
    // Adding the base keeps controller 0 apart from a dismissed menu and controllers 1-3 apart
    // from the fixed entries. Controller 7 gets id 135 and is ticked here as well as at "Insert
    // Volume".
    for (int n = 0; n < 128; ++n)
        controllers.addItem (MENU_CONTROLLER_BASE + n, juce::String (n) + ": " + gControllerNames[static_cast<std::size_t> (n)],
                             data, controller == n);
    menu.addSubMenu ("Insert Controller", controllers, data);
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildVoiceMenu()
{
    juce::PopupMenu menu;
    if (gScore == nullptr)
        return menu;
    const bool all = gScore->GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
    // The tick comes straight from the flag and no key is shown, unlike the voice lines, which
    // take both from the command table.
    menu.addItem (CMD_ALL_VOICES, "All Voices", true, all);
    for (int v = 0; v < 8; ++v)
        menu.addItem (ViewCommandItem (MENU_FIRST_VOICE + v, "Voice " + juce::String (v + 1)));
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildViewMenu()
{
    juce::PopupMenu menu;
    if (gScore == nullptr)
        return menu;
    const bool linear = gScore->IsLinearView();
    // Only the view kind not in use is offered, so this line is never ticked.
    if (linear)
        menu.addItem (CMD_PAGE_VIEW, "Page View", IsScoreViewMode(), false);
    else
        menu.addItem (ViewCommandItem (CMD_LINEAR_VIEW, "Linear View"));
    menu.addItem (ViewCommandItem (CMD_HORIZONTAL_PAGES, "Horizontal Pages"));
    menu.addItem (ViewCommandItem (CMD_VERTICAL_PAGES, "Vertical Pages"));
    menu.addSeparator();
    menu.addItem (ViewCommandItem (CMD_ZOOM_IN, "Zoom In"));
    menu.addItem (ViewCommandItem (CMD_ZOOM_OUT, "Zoom Out"));
    if (! linear)
    {
        menu.addItem (ViewCommandItem (CMD_FIT_PAGE_WIDTH, "Fit Page Width"));
        // Relies on the height command following the width command directly; DoViewCommand turns
        // the same distance into the fit type.
        menu.addItem (ViewCommandItem (CMD_FIT_PAGE_WIDTH + 1, "Fit Page Height"));
        menu.addItem (ViewCommandItem (CMD_FIT_VIEW, "Fit in View"));
    }
    menu.addSeparator();
    // The ids follow the order of gZoomLevels, and DoViewCommand uses the distance from the first
    // id as the table index. The table and the command range must therefore grow together.
    for (std::size_t i = 0; i < gZoomLevels.size(); ++i)
        menu.addItem (ViewCommandItem (CMD_VIEW_ZOOM_FIRST + static_cast<int> (i), juce::String (gZoomLevels[i]) + "%"));
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildPartsMenu()
{
    juce::PopupMenu menu;
    if (gScore == nullptr || gMainScore == nullptr || gMainScore->GetNumTracks() == 1)
        return menu;
    menu.addItem (1, "Master Score", true, gMainScore->m_curPart == -1);
    menu.addSeparator();
    // Counts rows of the parts list, not parts: row 0 is the full score and each part takes one
    // row per track. With parts of 1, 2 and 1 tracks the rows are 1, 2 and 4, so the ids are 2, 3
    // and 5.
    int row = 1;
    for (int i = 0; i < gMainScore->CountParts(); ++i)
    {
        const TPart* part = gMainScore->GetPart (i);
        // A missing part takes no rows, which agrees with PartOfRow.
        if (part == nullptr)
            continue;
        menu.addItem (row + 1, juce::String::fromUTF8 (part->name), true, gMainScore->m_curPart == i);
        row += part->numTracks;
    }
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildSwingMenu()
{
    // Without a main score -1 matches no style, so no line is ticked.
    const int style = gMainScore != nullptr ? gMainScore->m_settings.playStyle : -1;
    juce::PopupMenu menu;
    menu.addItem (1, "Play As Recorded", true, style == 0);
    menu.addItem (2, "Play in Swing", true, style == 1);
    menu.addItem (3, "Play As Written", true, style == 2);
    return menu;
}

// See the header.
juce::PopupMenu CTransportMenus::BuildRecordMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Record All", true, gPrefs.m_filterType == 0);
    menu.addItem (2, "Record Only Notes", true, gPrefs.m_filterType == 1);
    menu.addItem (3, "Record All Except Notes", true, gPrefs.m_filterType == 2);
    // This tick is independent of the three filter lines, so two lines can be ticked at once.
    menu.addItem (MENU_RECORD_BOTH_HANDS, "Record Both Hands", true, gRecordBothHands);
    return menu;
}

// See the header.
void CTransportMenus::ApplyToolChoice (CTransport& transport, int result)
{
    // The range test also guards the array index.
    if (result >= 1 && result <= 4)
        transport.SetTool (kMenuTools[result - 1], -1);
}

// See the header.
void CTransportMenus::ApplyInsertChoice (CTransport& transport, int result)
{
    // -1 already means symbols, so -2 marks a result that matches no entry.
    int controller = -2;
    if (result == MENU_INSERT_SYMBOLS)
        controller = -1;
    else if (result == MENU_INSERT_VOLUME)
        controller = MENU_VOLUME_CONTROLLER;
    else if (result == MENU_INSERT_EXPRESSION)
        controller = MENU_EXPRESSION_CONTROLLER;
    else if (result >= MENU_CONTROLLER_BASE && result < MENU_CONTROLLER_BASE + 128)
        controller = result - MENU_CONTROLLER_BASE;
    if (controller == -2)
        return;
    if (gTransportLinks.repaintMainView)
        gTransportLinks.repaintMainView();
    transport.SetTool (1, controller);
}

// See the header.
void CTransportMenus::ApplyPartsChoice (CTransport& transport, int result)
{
    // Ids are one above the row: 1 becomes row 0, the master score.
    if (result >= 1 && gTransportLinks.selectPartsRow)
        gTransportLinks.selectPartsRow (result - 1);
    // Runs for a dismissed menu too, so the button does not stay down; no listener is told of the
    // change.
    transport.m_partsMenu.setToggleState (false, juce::dontSendNotification);
}

// See the header.
int CTransportMenus::PartOfRow (int row)
{
    if (gMainScore == nullptr || row <= 0)
        return -1;
    // Each part covers the rows from start up to, but not including, start + rows. With 1, 2 and 1
    // tracks the starts are 1, 2 and 4, so row 3 belongs to part 1.
    int start = 1;
    for (int i = 0; i < gMainScore->CountParts(); ++i)
    {
        const TPart* part = gMainScore->GetPart (i);
        const int rows = part != nullptr ? part->numTracks : 0;
        if (row >= start && row < start + rows)
            return i;
        start += rows;
    }
    return -1;
}

// See the header.
void CTransportMenus::ApplySwingChoice (int result)
{
    if (gMainScore != nullptr && result >= 1 && result <= 3)
        gMainScore->m_settings.playStyle = static_cast<std::int8_t> (result - 1);
}

// See the header.
void CTransportMenus::ApplyRecordChoice (int result)
{
    // Tested before the range check below, which would reject this id; the filter stays as it was.
    if (result == MENU_RECORD_BOTH_HANDS)
    {
        gRecordBothHands = ! gRecordBothHands;
        return;
    }
    if (result < 1 || result > 3)
        return;
    gPrefs.m_filterType = result - 1;
    if (result != 1)
        gPrefs.m_filterNotes = true;
}

// See the header.
void CTransportMenus::StepViewZoom (bool in)
{
    if (! IsScoreViewMode())
    {
        if (gTransportLinks.stepGraphicZoom)
            gTransportLinks.stepGraphicZoom (in ? 1 : -1);
        return;
    }
    // A step of 0 or less is not applied, so the zoom stays as it is.
    const int zoom = StepZoom (gScore != nullptr ? gScore->GetZoom() : 100, in);
    if (zoom > 0)
        SetZoom (zoom);
}

// See the header.
void CTransportMenus::DoViewCommand (CTransport& transport, int commandId, bool fromMenu)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;

    if (commandId == CMD_PAGE_VIEW || commandId == CMD_LINEAR_VIEW)
        score.SetLinearView (commandId == CMD_LINEAR_VIEW, true);
    else if (commandId == CMD_ZOOM_IN || commandId == CMD_ZOOM_OUT)
    {
        // The fit commands store 1 and up, so 0 means no fit: an explicit zoom ends it.
        score.m_settings.viewFitType = 0;
        StepViewZoom (commandId == CMD_ZOOM_IN);
    }
    else if (commandId == CMD_HORIZONTAL_PAGES || commandId == CMD_VERTICAL_PAGES)
    {
        score.m_settings.viewType = static_cast<std::int16_t> (commandId - CMD_HORIZONTAL_PAGES);
        score.m_settings.viewFitType = 0;
        // The score's own zoom is passed back, so the arrangement changes without a new
        // percentage.
        if (gMainView != nullptr)
            gMainView->SetZoom (score.GetZoom());
        else
            SetZoom (score.GetZoom());
    }
    else if (commandId >= CMD_FIT_PAGE_WIDTH && commandId <= CMD_FIT_VIEW)
    {
        // Page width gives 1 and the next command, page height, gives 2.
        score.m_settings.viewFitType = static_cast<std::int16_t> (commandId - CMD_FIT_PAGE_WIDTH + 1);
        // The view's size has not changed, so JUCE would not call resized() by itself.
        if (gMainView != nullptr)
            gMainView->resized();
    }
    else if (commandId >= CMD_ALL_VOICES && commandId <= CMD_SHOW_VOICE_LAST)
    {
        // A voice key pressed with a selection acts on the selection, unless plain notes are being
        // entered. A menu choice or "All Voices" only changes the edited voice, which clears the
        // selection.
        const bool moveSelection = ! fromMenu && ! IsPlainNoteEntry() && commandId != CMD_ALL_VOICES
                                   && CSelect::Of (score).HasSelection();
        // Both command ranges run in voice order: 0x2713 becomes CMD_VOICE_FIRST + 2.
        if (moveSelection)
            DoCommand (gOpenScores, CMD_VOICE_FIRST + (commandId - MENU_FIRST_VOICE), -1);
        else
            ChooseEditedVoice (commandId);
    }
    else if (commandId >= CMD_VIEW_ZOOM_FIRST && commandId <= CMD_VIEW_ZOOM_LAST)
    {
        score.m_settings.viewFitType = 0;
        SetZoom (gZoomLevels[static_cast<std::size_t> (commandId - CMD_VIEW_ZOOM_FIRST)]);
    }
    // CViewMenuPane and CVoiceMenuPane fetch their text while painting, so a repaint is what
    // brings it up to date.
    transport.m_viewMenu.repaint();
    transport.m_voiceMenu.repaint();
}

// By the kind of menu; a dismissed menu (0) or a transport gone changes
// nothing, and neither does a choice while a score file is written or read
// (the progress bar lets menus run then, and a choice could edit the score).
void OnTransportMenuResult (int result, CTransport* transport, int menuKind)
{
    if (result == 0 || transport == nullptr || IsScoreFileBusy())
        return;
    switch (menuKind)
    {
        // Passing true keeps a voice choice from acting on the selection.
        case TRANSPORT_MENU_VIEW: CTransportMenus::DoViewCommand (*transport, result, true); break;
        case TRANSPORT_MENU_TOOL: CTransportMenus::ApplyToolChoice (*transport, result); break;
        case TRANSPORT_MENU_INSERT: CTransportMenus::ApplyInsertChoice (*transport, result); break;
        case TRANSPORT_MENU_RECORD: CTransportMenus::ApplyRecordChoice (result); break;
        case TRANSPORT_MENU_SWING: CTransportMenus::ApplySwingChoice (result); break;
        case TRANSPORT_MENU_TIME:
            if (transport->m_pTimePane != nullptr)
                transport->m_pTimePane->HandleMenuResult (result);
            break;
        default: break;
    }
}
