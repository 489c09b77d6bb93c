#pragma once

// "Create Group Name" and "Edit Group Name": a working copy of a staff
// group's name record: the name and abbreviation with their X and Y
// offsets, the group's top and bottom tracks, and the score's "Show group
// abbreviation names". Done with an empty name marks the name field and
// keeps the dialog open.

#include "model/score/TGroupName.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>

class CScore;

class CGroupNamesDlg : public CDialog
{
public:
    static constexpr int WIDTH = 420;
    static constexpr int HEIGHT = 240;
    // How far a name may be moved from its place, either way.
    static constexpr int MAX_OFFSET = 800;
    // The outline of a name field that must not stay empty.
    static constexpr juce::uint32 WARNING_COLOUR = 0xFFD03030;

    // A copy of the record; the track lists come from the score.
    CGroupNamesDlg (const CScore& score, const TGroupName& record, bool showAbbr);

    // The frame, Done and Cancel, the two name rows, the track lists and
    // the box.
    void BuildControls() override;
    // Every button first reads the texts and offsets into the copy; Done
    // with a name ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;
    // The lists set the top and bottom track.
    void comboBoxChanged (juce::ComboBox* box) override;
    // An offset typed past its range shows as its bound.
    void labelTextChanged (juce::Label* label) override;

    const CScore& m_score;
    TGroupName m_record;
    bool m_bShowAbbr = false;
    CCheckBox m_showAbbr;
    CEditBox m_name;
    CEditBox m_abbr;
    std::array<CLabel, 6> m_labels;
    CComboBox m_topTrack;
    CComboBox m_bottomTrack;
    // Name X, name Y, abbreviation X, abbreviation Y.
    std::array<CNumeric, 4> m_offsets;

private:
    // The texts and offsets into the copy.
    void ReadFields();
};

// The dialog on the stack at a screen point, over a copy of the record;
// on Done the record and showAbbr take the copy's values (the group-name
// dialog link).
bool RunGroupNamesDlg (TGroupName& record, bool create, bool& showAbbr, juce::Point<int> screen);
