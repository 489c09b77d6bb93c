#pragma once

// "Edit Hit Point": a film hit point's title and its time as a time code
// (hours, minutes, seconds, frames) at the score's frame-rate type. The
// frames field runs to the last frame a second has at that rate, and the
// time read back is the exact inverse of the time code shown, so a time left
// as it was keeps its milliseconds.

#include "render/TimeHelpers.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>

struct THitPointEdit;

class CHitPointDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 370;
    static constexpr int FRAME_HEIGHT = 150;
    enum { HOURS, MINUTES, SECONDS, FRAMES, NUM_FIELDS };

    CHitPointDlg();

    // The title field (focused) and the four time fields.
    void BuildControls() override;

    // The frames per second of a frame-rate type: 24, 24, 25, 30 and 30 for
    // 23.976, 24, 25, 29.97 drop frame and 30 (any other type).
    static int FramesPerSecond (int rateType);

    // Stores both, sets the frames field's range to the rate's frames and
    // shows the time code of the milliseconds.
    void SetTime (int ms, int rateType);
    // The time code of the four fields.
    TSmpteTime GetTimeCode() const;
    // The milliseconds of the four fields at the rate (SmpteToMs).
    int GetTime() const;

    void SetTitle (const juce::String& title);
    juce::String GetTitle() const;

    // Done commits the pending typing and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    // "H", "M", "S" and "F" centred over the fields, 4 pixels above them.
    void paint (juce::Graphics& g) override;

    int m_rateType = 0;
    int m_ms = 0;
    CLabel m_titleLabel, m_timeLabel;
    CEditBox m_title;
    std::array<CNumeric, NUM_FIELDS> m_fields;
};

// The hit-point edit's dialog at its point, titled "Edit Hit Point": the
// title and time code shown, and on Done written back; true for Done.
bool RunHitPointDlg (THitPointEdit& edit);
