#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPane.h"
#include "ui/mixer/CBusComponent.h"
#include "ui/mixer/CMixerInfoBtn.h"

#include <array>

// The column beside the mixer's strips: the master strip, the four section
// buttons ("Tracks", "Groups", "Effects", "MIDI"/"Audio") and the "+" that
// adds a group bus.
class CMixerInfo : public CPane
{
public:
    static constexpr int MAX_GROUP_BUSES = 8;

    CMixerInfo();
    ~CMixerInfo() override;

    // "+" enabled while fewer than 8 group buses exist; the master strip
    // refreshed.
    void UpdateAddGroupButton();
    // "Narrow channel strips" and, below 8 groups, "Add group channel".
    juce::PopupMenu MakeOptionsMenu() const;
    // The options menu run and its choice carried out.
    void ShowOptionsMenu();
    void ApplyOption (int id);
    // A group bus appended (not undoable, the score not marked changed).
    void AddGroupBus (bool fromMenu);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;

    std::array<CMixerInfoBtn, 4> m_sectionButtons;
    CButton m_addGroupButton;
    CBusComponent m_masterStrip;
};
