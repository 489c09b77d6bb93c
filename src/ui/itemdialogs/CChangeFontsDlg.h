#pragma once

// "Choose Score Fonts": the fonts of the 24 text roles in each of the three
// music-font families, edited in a copy of the score's three font sets that
// reaches the opener only on Done. The family buttons and the role buttons
// choose which slot the font panel shows and changes; "Replace existing
// text" is the program-wide choice the opener applies the sets with.

#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/itemdialogs/CFontButton.h"
#include "ui/itemdialogs/CFontPanel.h"

#include <array>

class CChangeFontsDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 710;
    static constexpr int FRAME_HEIGHT = 470;
    static constexpr int NUM_FAMILIES = CScore::NUM_FONT_SETS;
    static constexpr int NUM_ROLES = 24;
    // The slot of each role in a font set, the "Score" column first.
    static const std::array<int, NUM_ROLES> ROLE_SLOTS;

    // The copy of the three sets the dialog edits.
    explicit CChangeFontsDlg (const TFontSet* sets);

    // The frame, the base's buttons, the family and role buttons, the panel
    // on role 0 of the family.
    void BuildControls (int family);
    using CDialog::BuildControls;

    // The family and role buttons, "Replace existing text", Done, Cancel.
    void buttonClicked (juce::Button* button) override;

    // The family and role whose slot the panel shows.
    void Choose (int family, int role);
    int GetFamily() const { return m_family; }
    int GetRole() const { return m_role; }
    const TFontSet* GetSets() const { return m_sets.data(); }

    std::array<CFontButton, NUM_FAMILIES> m_families;
    std::array<CFontButton, NUM_ROLES> m_roles;
    std::array<CGroupBox, 3> m_groups;
    CFontPanel m_panel;
    CCheckBox m_replace;

private:
    std::array<TFontSet, NUM_FAMILIES> m_sets;
    int m_family = 0;
    int m_role = 0;
};

// The dialog over the sets (sets[0..2]), starting on the family; the
// edited sets written back on Done only. True for Done.
bool RunChangeFontsDialog (TFontSet* sets, int family);
