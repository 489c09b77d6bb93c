#include "ui/itemdialogs/CHitPointDlg.h"

#include "tasks/edit/EditHitPoint.h"

namespace
{
    constexpr int TIME_FIELD_X[CHitPointDlg::NUM_FIELDS] = { 96, 127, 158, 189 };
    constexpr int TIME_FIELD_Y = 60;
    constexpr int TIME_FIELD_WIDTH = 30;
    constexpr int TIME_FIELD_HEIGHT = 19;
    constexpr int FIELD_MAX[CHitPointDlg::NUM_FIELDS - 1] = { 99, 59, 59 };
    const char* const FIELD_LETTERS[CHitPointDlg::NUM_FIELDS] = { "H", "M", "S", "F" };
}

// Nothing is built before BuildControls.
CHitPointDlg::CHitPointDlg() : CDialog ({})
{
}

// By the rate type.
int CHitPointDlg::FramesPerSecond (int rateType)
{
    switch (rateType)
    {
        case 0:
        case 1: return 24;
        case 2: return 25;
        default: return 30;
    }
}

// The labels right-aligned before their fields.
void CHitPointDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    AddLabel (m_titleLabel, { -10, 10, 100, 19 }, true, TRANS ("Title") + ":", juce::Justification::centredRight);
    AddEditBox (m_title, this, { 96, 10, 150, 19 }, true);
    AddLabel (m_timeLabel, { -10, TIME_FIELD_Y, 100, 19 }, true, TRANS ("Time code") + ":", juce::Justification::centredRight);
    for (int i = 0; i < NUM_FIELDS; ++i)
    {
        CNumeric& field = m_fields[static_cast<std::size_t> (i)];
        AddNumeric (field, this, { TIME_FIELD_X[i], TIME_FIELD_Y, TIME_FIELD_WIDTH, TIME_FIELD_HEIGHT }, true, 0);
        field.SetRange (0, i == FRAMES ? FramesPerSecond (m_rateType) - 1 : FIELD_MAX[i], 0);
    }
    m_pEditLabel = &m_title;
    startTimer (100);
}

// The frames field first takes the rate's range.
void CHitPointDlg::SetTime (int ms, int rateType)
{
    m_ms = ms;
    m_rateType = rateType;
    TSmpteTime time;
    MsToSmpte (ms, rateType, time);
    const int values[NUM_FIELDS] = { time.m_hours, time.m_minutes, time.m_seconds, time.m_frames };
    for (int i = 0; i < NUM_FIELDS; ++i)
        m_fields[static_cast<std::size_t> (i)].SetRange (0, i == FRAMES ? FramesPerSecond (rateType) - 1 : FIELD_MAX[i],
                                                         values[i]);
}

// The fields as they read.
TSmpteTime CHitPointDlg::GetTimeCode() const
{
    TSmpteTime time;
    time.m_hours = m_fields[HOURS].GetValue();
    time.m_minutes = m_fields[MINUTES].GetValue();
    time.m_seconds = m_fields[SECONDS].GetValue();
    time.m_frames = m_fields[FRAMES].GetValue();
    return time;
}

// The one inverse of the time code shown.
int CHitPointDlg::GetTime() const
{
    return SmpteToMs (GetTimeCode(), m_rateType);
}

// Without notifying.
void CHitPointDlg::SetTitle (const juce::String& title)
{
    m_title.setText (title, juce::dontSendNotification);
}

// The field's text.
juce::String CHitPointDlg::GetTitle() const
{
    return m_title.getText();
}

// Any field still being typed in is taken first.
void CHitPointDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_title.hideEditor (false);
        for (auto& field : m_fields)
            field.hideEditor (false);
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// In the dialog's text colour.
void CHitPointDlg::paint (juce::Graphics& g)
{
    CDialog::paint (g);
    g.setColour (m_timeLabel.findColour (juce::Label::textColourId));
    g.setFont (m_font);
    for (int i = 0; i < NUM_FIELDS; ++i)
    {
        const juce::String letter (FIELD_LETTERS[i]);
        const int width = m_font.getStringWidth (letter);
        g.drawSingleLineText (letter, TIME_FIELD_X[i] + (TIME_FIELD_WIDTH - width) / 2, TIME_FIELD_Y - 4);
    }
}

// The time shown through its milliseconds, so the fields show what
// MsToSmpte shows; the fields handed back as they read.
bool RunHitPointDlg (THitPointEdit& edit)
{
    CHitPointDlg dialog;
    dialog.BuildControls();
    dialog.SetTitle (edit.title);
    dialog.SetTime (SmpteToMs (edit.time, edit.rateType), edit.rateType);
    if (dialog.RunAtRect (TRANS ("Edit Hit Point"), { edit.screenPoint.x, edit.screenPoint.y, 10, 10 }) <= 0)
        return false;
    edit.title = dialog.GetTitle();
    edit.time = dialog.GetTimeCode();
    return true;
}
