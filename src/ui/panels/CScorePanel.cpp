#include "ui/panels/CScorePanel.h"

#include "commands/DocumentLinks.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/PartLinks.h"
#include "model/score/TPart.h"
#include "tasks/edit/CChangeFontsTask.h"
#include "tasks/edit/CPartTask.h"

TLayoutPanelShellLinks gLayoutPanelShellLinks;

namespace
{
    // The tabs' colour and the pages' frame.
    const juce::Colour scorePanelTabColour (0xff808080);

    // A page with its section title and no title bar.
    void ScorePanelFramePage (CSectionPane& page, const char* name)
    {
        page.setName (name);
        page.SetTitle ("Style Settings");
        page.m_titleHeight = 0;
        page.setSize (284, 462);
    }

    // The music fonts' captions, by set.
    const char* const scorePanelFontNames[CScorePanel::NUM_MUSIC_FONTS] = { "Corvane", "Corvane Raziro", "Bravura" };

    // A display check box: its caption, y, width and score field (none for
    // "Print cue notes on master score", which belongs to the main score).
    struct TScorePanelCheck
    {
        const char* caption;
        int y;
        int width;
        bool CScore::TSettings::*field;
    };

    const TScorePanelCheck scorePanelChecks[CScorePanel::NUM_DISPLAY_CHECKS] = {
        { "Double bar at end", 118, 140, &CScore::TSettings::doubleBarAtEnd },
        { "System separations on left", 138, 250, &CScore::TSettings::separations },
        { "System separations on right", 158, 250, &CScore::TSettings::separationsRight },
        { "Horizontal pages as booklet", 178, 250, &CScore::TSettings::showAsBooklet },
        { "Symbols in color", 198, 130, &CScore::TSettings::showVoiceColors },
        { "Center single notes in measures", 218, 230, &CScore::TSettings::centerSingleNotes },
        { "Empty measures with whole rests", 255, 250, &CScore::TSettings::filledRests },
        { "Right justify track names", 275, 250, &CScore::TSettings::rightJustifyTrackNames },
        { "Show group names", 295, 250, &CScore::TSettings::showGroupNames },
        { "Lowered accidentals in track names", 315, 250, &CScore::TSettings::loweredAccidentals },
        { "Draw repeats with wings", 335, 250, &CScore::TSettings::wingedRepeats },
        { "Print cue notes on master score", 355, 250, &CScore::TSettings::printCueNotes },
    };

    // Whether the font of a set was found at start-up (its record has a
    // font id and a size; "Corvane" always is).
    bool ScorePanelFontFound (int set)
    {
        const TFontInfo* record = set == 1 ? gScoreFontLinks.raziroMusicFont
                                  : set == 2 ? gScoreFontLinks.bravuraFont
                                             : nullptr;
        return set == 0 || (record != nullptr && record->m_id >= 0 && record->m_size > 0);
    }
}

// Both changed marks of the shown score and of its main score, which the
// file keeps.
void MarkScoreChanged()
{
    if (gScore == nullptr)
        return;
    for (CScore* score : { gScore, gScore->GetMainScore() })
    {
        score->m_bModified = true;
        score->m_bAutoSaveDirty = true;
    }
}

// The four pages in their tabs.
CScorePanel::CScorePanel()
{
    setName ("CScorePanel");
    ScorePanelFramePage (m_stylePage, "Style");
    BuildStylePage();
    m_fontMapPage.setName ("Font Map");
    ScorePanelFramePage (m_backgroundPage, "Background");
    m_backgroundPage.setSize (284, 424);
    m_backgroundPage.AddGroupBox (m_backgroundGroup, { 8, 10, 268, 400 }, 0, TRANS ("Background"));
    for (int i = 0; i < NUM_PAPER_TEXTURES; ++i)
    {
        CDrawBK& swatch = m_swatches[static_cast<std::size_t> (i)];
        swatch.m_index = i;
        m_backgroundPage.AddChild (&swatch, 18 + 64 * (i % 4), 30 + 76 * (i / 4), 60, 72);
    }
    m_timeCodePage.setSize (284, 462);
    m_tabs.setComponentID ("In Panel");
    m_tabs.setBounds (8, 6, 284, 540);
    addAndMakeVisible (m_tabs);
    SetTabSet (true);
}

// The tabs go before the pages they show; the kept paper picture goes.
CScorePanel::~CScorePanel()
{
    m_tabs.clearTabs();
    ReleasePaperCache();
}

// The tab set of the score's kind, then the refresh of every page.
void CScorePanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    ShowStyle();
    m_fontMapPage.UpdateFromScore();
    m_timeCodePage.UpdateFromScore();
    SetTabSet (! gScore->IsPartScore());
}

// The music fonts found, then the display check boxes under a separator.
void CScorePanel::BuildStylePage()
{
    m_stylePage.AddGroupBox (m_fontGroup, { 8, 10, 268, 82 }, 0, TRANS ("Music Font"));
    int y = 30;
    for (int set = 0; set < NUM_MUSIC_FONTS; ++set)
    {
        const auto index = static_cast<std::size_t> (set);
        m_bFontRadio[index] = ScorePanelFontFound (set);
        if (! m_bFontRadio[index])
            continue;
        CRadioBtn& radio = m_fontRadios[index];
        m_stylePage.AddButton (radio, this, { 16, y, 130, 16 }, 0, TRANS (scorePanelFontNames[set]));
        radio.setClickingTogglesState (false);
        radio.setToggleState (set == 0, juce::dontSendNotification);
        y += 20;
    }
    m_stylePage.AddButton (m_fontSettings, this, { 156, m_bFontRadio[1] ? 40 : 20, 100, 21 }, 0,
                           TRANS ("Settings") + "...");

    m_stylePage.AddGroupBox (m_displayGroup, { 8, 98, 268, 282 }, 0, TRANS ("Display"));
    for (int c = 0; c < NUM_DISPLAY_CHECKS; ++c)
    {
        const TScorePanelCheck& row = scorePanelChecks[c];
        m_stylePage.AddButton (m_displayChecks[static_cast<std::size_t> (c)], this, { 16, row.y, row.width, 16 }, 0,
                               TRANS (row.caption));
    }
    m_stylePage.AddChild (&m_displayLine, 16, 243, 252, 1);
}

// A part score shows its own set; "Print cue notes on master score" is
// off on a part.
void CScorePanel::ShowStyle()
{
    for (int set = 0; set < NUM_MUSIC_FONTS; ++set)
        m_fontRadios[static_cast<std::size_t> (set)].setToggleState (set == gScore->m_fontType, juce::dontSendNotification);
    for (int c = 0; c < NUM_DISPLAY_CHECKS; ++c)
    {
        const bool on = c == PRINT_CUE_CHECK && gScore->IsPartScore() ? false : gScore->m_settings.*scorePanelChecks[c].field;
        m_displayChecks[static_cast<std::size_t> (c)].setToggleState (on, juce::dontSendNotification);
    }
}

// The "Style" page's own controls; the score view is repainted after each.
void CScorePanel::buttonClicked (juce::Button* button)
{
    if (gScore == nullptr || button == nullptr)
        return;
    for (int set = 0; set < NUM_MUSIC_FONTS; ++set)
        if (button == &m_fontRadios[static_cast<std::size_t> (set)])
            OnMusicFont (set);
    if (button == &m_fontSettings && gMainScore != nullptr)
        RunChangeFontsDlg (gMainScore->m_fontType);
    for (int c = 0; c < NUM_DISPLAY_CHECKS; ++c)
        if (button == &m_displayChecks[static_cast<std::size_t> (c)])
            OnDisplayCheck (c);
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}

// The change-fonts step keeps the score and its sets for Undo; a part's
// set lives in its entry of the parts list.
void CScorePanel::OnMusicFont (int set)
{
    for (int s = 0; s < NUM_MUSIC_FONTS; ++s)
        m_fontRadios[static_cast<std::size_t> (s)].setToggleState (s == set, juce::dontSendNotification);
    if (gScore->IsPartScore())
    {
        TPart* part = gScore->FindPart();
        if (part == nullptr)
            return;
        part->fontType = set;
        // No undo step of its own, and none that an undo of an older
        // change of the parts list would take back.
        if (gMainScore != nullptr && gMainScore->m_pParts != nullptr)
            KeepPartChangeThroughUndo (static_cast<int> (part - gMainScore->m_pParts->data()),
                                       [set] (TPart& kept) { kept.fontType = set; });
    }
    else
    {
        auto task = std::make_unique<CChangeFontsTask>();
        if (! task->BeginTask (gScore, "Change Fonts"))
            return;
        gScore->AddUndoTask (task.release());
    }
    // The shown score takes the set and is spaced again; the layout
    // panel's pages are refreshed with the other panels.
    SetScoreMusicFont (set);
}

// The booklet places the pages again; the name column and the group names
// lay every system out again.
void CScorePanel::OnDisplayCheck (int check)
{
    const bool on = m_displayChecks[static_cast<std::size_t> (check)].getToggleState();
    const TScorePanelCheck& row = scorePanelChecks[check];
    if (row.field == &CScore::TSettings::rightJustifyTrackNames)
        gScore->SetRightJustifyTrackNames (on);
    else if (row.field == &CScore::TSettings::showGroupNames)
        gScore->SetShowGroupNames (on);
    else
        gScore->m_settings.*row.field = on;
    if (row.field == &CScore::TSettings::showAsBooklet && gPartLinks.setViewZoom)
        gPartLinks.setViewZoom (gScore->GetZoom());
    MarkScoreChanged();
}

// Rebuilt only when the count differs; the index shown is kept (at most
// the last tab).
void CScorePanel::SetTabSet (bool mainScore)
{
    const int wanted = mainScore ? MAIN_SCORE_TABS : PART_SCORE_TABS;
    if (m_tabs.getNumTabs() == wanted)
        return;
    const int index = juce::jmax (0, m_tabs.getCurrentTabIndex());
    m_tabs.clearTabs();
    m_tabs.AddTab (TRANS ("Style"), scorePanelTabColour, &m_stylePage);
    if (mainScore)
        m_tabs.AddTab (TRANS ("Font Map"), scorePanelTabColour, &m_fontMapPage);
    else
        m_fontMapPage.setVisible (false);
    m_tabs.AddTab (TRANS ("Time Code"), scorePanelTabColour, &m_timeCodePage);
    m_tabs.AddTab (TRANS ("Background"), scorePanelTabColour, &m_backgroundPage);
    m_tabs.setCurrentTabIndex (juce::jmin (index, wanted - 1));
    m_tabs.ResizeToCurrentTab();
}

// Through the main view's button, as a click on it.
void CScorePanel::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsScorePanelCloseSwipe (dx, dy) && gLayoutPanelShellLinks.clickPanelButton)
        gLayoutPanelShellLinks.clickPanelButton();
}

// h > 0 and h > 2 v.
bool IsScorePanelCloseSwipe (float h, float v)
{
    return h > 0.0f && h > 2.0f * v;
}
