#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/CFontMapView.h"
#include "ui/panels/CHLine.h"
#include "ui/panels/FillPaperBackground.h"
#include "ui/panels/CTimeCodeView.h"

#include <array>
#include <functional>

// The "Score" page of the layout panel: the score's look in a tabbed
// component with the pages "Style", "Font Map", "Time Code" and
// "Background". A part score has no font map of its own, so on a part
// the "Font Map" tab is left out; the tab index shown is kept when the
// tab set changes.
class CScorePanel : public CChildPanel
{
public:
    static constexpr int MAIN_SCORE_TABS = 4;
    static constexpr int PART_SCORE_TABS = 3;
    static constexpr int NUM_MUSIC_FONTS = 3;
    static constexpr int NUM_DISPLAY_CHECKS = 12;
    // The last display check box, which a part score always shows off.
    static constexpr int PRINT_CUE_CHECK = 11;

    CScorePanel();
    ~CScorePanel() override;

    // The pages show the current score; the tab set follows its kind.
    // Nothing without a current score.
    void UpdateFromScore();

    // Whether the "Time Code" page is the page shown in the tabs.
    bool IsTimeCodeShown() const { return m_timeCodePage.isVisible(); }

    // A click on the "Style" page: a music font, the fonts' settings, a
    // display check box. Nothing without a current score.
    void buttonClicked (juce::Button* button) override;

    // Whether the music font set 0-2 has its radio button (its font was
    // found when the panel was made).
    bool HasMusicFontRadio (int set) const { return m_bFontRadio[static_cast<std::size_t> (set)]; }

    // A mostly horizontal swipe to the right closes the layout panel.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // The tabs for a main score (with "Font Map") or a part score.
    void SetTabSet (bool mainScore);

private:
    // The "Style" page's controls; the radio buttons of fonts not found
    // are left out and the others move up.
    void BuildStylePage();
    // The radio buttons and check boxes show the current score.
    void ShowStyle();
    // A music-font radio button: a main score files "Change Fonts", a
    // part score's entry takes the set; then the shown score takes it.
    void OnMusicFont (int set);
    // A display check box into its score field, the score marked changed.
    void OnDisplayCheck (int check);

public:

    CSectionPane m_stylePage;
    CGroupBox m_fontGroup;
    std::array<CRadioBtn, NUM_MUSIC_FONTS> m_fontRadios;
    std::array<bool, NUM_MUSIC_FONTS> m_bFontRadio {};
    CButton m_fontSettings;
    CGroupBox m_displayGroup;
    std::array<CCheckBox, NUM_DISPLAY_CHECKS> m_displayChecks;
    CHLine m_displayLine;
    CFontMapView m_fontMapPage;
    CTimeCodeView m_timeCodePage;
    CSectionPane m_backgroundPage;
    CGroupBox m_backgroundGroup;
    std::array<CDrawBK, NUM_PAPER_TEXTURES> m_swatches;
    CTabbedComponent m_tabs { false };
};

// Whether a two-axis gesture over the score panel closes the layout panel:
// to the right (h > 0) and more than twice the vertical amount.
bool IsScorePanelCloseSwipe (float h, float v);

// What the layout panel asks of the main view, which installs the entries
// while it lives.
struct TLayoutPanelShellLinks
{
    // Clicks the tool bar's "Open Score Layout"/"Close Score Layout" button.
    std::function<void()> clickPanelButton;
};

extern TLayoutPanelShellLinks gLayoutPanelShellLinks;

// Both changed marks of the shown score and of its main score; nothing
// without a current score.
void MarkScoreChanged();
