#pragma once

// "Edit Part Name": the name of a part and the names under which its tracks
// appear in the part, one field per track of the part. Done writes the part's
// name and all eight track-name slots (the slots past the part's tracks
// become empty), each cut to 63 bytes of whole characters, and ends with 1;
// Cancel writes nothing and ends with 0.

#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"

#include <array>

struct TPart;

class CEditPartNameDlg : public CDialog
{
public:
    static constexpr int WIDTH = 420;
    static constexpr int BASE_HEIGHT = 180;
    static constexpr int TRACK_ROW = 24;

    explicit CEditPartNameDlg (TPart& part);

    // The frame (24 pixels a track taller), Done and Cancel, the current
    // track's name, the part's name and a field per track.
    void BuildControls() override;
    // Done stores the fields, Cancel leaves the part.
    void buttonClicked (juce::Button* button) override;

    TPart* m_pPart = nullptr;
    CEditBox m_partName;
    std::array<CEditBox, 8> m_trackNames;
    // "Current Track: ", the first track's name, "Part Name: ", "Track Names".
    std::array<CLabel, 4> m_labels;
};

// The dialog on the stack over the part, titled; true on Done.
bool RunEditPartNameDlg (TPart& part);
