#pragma once

#include "ui/controls/CListBox.h"

class CMIDISettingsDlg;

// One of the three lists of the MIDI settings: the input devices (kind 0)
// and the output ports (kind 1), each row its device's state ("Enabled" or
// "Disabled") and name with a crossed box at the end of a device that is
// not attached; and the instrument names of the output ports (kind 2).
class CDevicesPane : public CListBox
{
public:
    static constexpr int KIND_INPUTS = 0;
    static constexpr int KIND_OUTPUTS = 1;
    static constexpr int KIND_NAMES = 2;
    // The state column's width, and the width of the crossed box's click area.
    static constexpr int STATE_WIDTH = 80;
    static constexpr int REMOVE_WIDTH = 20;

    CDevicesPane (CMIDISettingsDlg& owner, int kind);

    // The row texts' count.
    int getNumRows() override;
    // The state and the crossed box (devices), then the name in yellow, or
    // a dim "none" for an empty one.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // Devices: the state column toggles the device, the crossed box of a
    // device that is not attached removes it. Names: the instrument-name menu.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    CMIDISettingsDlg& m_owner;
    int m_kind;
};
