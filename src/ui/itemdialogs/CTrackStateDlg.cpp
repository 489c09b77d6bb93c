#include "ui/itemdialogs/CTrackStateDlg.h"

#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    constexpr int TRACK_LIST_TOP = 30;
    constexpr int HOLLYWOOD_FIELD_WIDTH = 40;
    constexpr int HOLLYWOOD_FIELD_HEIGHT = 19;
    // The values' range, 1/4 points.
    constexpr int HOLLYWOOD_VALUE_MIN = -999;
    constexpr int HOLLYWOOD_VALUE_MAX = 999;
}

// Rows for the score's tracks.
CTrackStateDlg::CTrackStateDlg (CScore& score, TMeterDisplay& display)
    : CDialog ({}), m_score (score), m_display (display)
{
    m_numTracks = std::min (score.GetNumTracks(), static_cast<int> (display.m_numTracks));
    BuildControls();
}

// 396 wide, a row of 18 per track and 200 for the rest.
void CTrackStateDlg::BuildControls()
{
    SetDialogSize (WIDTH, m_numTracks * ROW_HEIGHT + EXTRA_HEIGHT);
    AddLabel (m_trackTitle, { 16, 8, 200, ROW_HEIGHT }, true, TRANS ("Track"), juce::Justification::centredLeft);
    AddLabel (m_showTitle, { 220, 8, 60, ROW_HEIGHT }, true, TRANS ("Show"), juce::Justification::centredLeft);
    for (int t = 0; t < m_numTracks; ++t)
    {
        const int y = TRACK_LIST_TOP + t * ROW_HEIGHT;
        auto name = std::make_unique<CLabel>();
        AddLabel (*name, { 16, y, 200, ROW_HEIGHT - 2 }, true, CTrackNames::GetName (*m_score.GetTrack (t), false),
                  juce::Justification::centredLeft);
        auto box = std::make_unique<CCheckBox>();
        AddButton (*box, this, { 220, y, 60, ROW_HEIGHT - 2 }, 0, {});
        box->setToggleState (m_display.m_trackShow[t] != 0, juce::dontSendNotification);
        m_trackNames.push_back (std::move (name));
        m_showBoxes.push_back (std::move (box));
    }

    const int y0 = TRACK_LIST_TOP + m_numTracks * ROW_HEIGHT + 10;
    AddLabel (m_units, { 16, y0, 300, ROW_HEIGHT }, true, TRANS ("(All values are in 1/4 points)"),
              juce::Justification::centredLeft);
    AddLabel (m_thicknessLabel, { 16, y0 + 26, 150, HOLLYWOOD_FIELD_HEIGHT }, true, TRANS ("Line thickness"),
              juce::Justification::centredLeft);
    AddLabel (m_offsetsLabel, { 16, y0 + 52, 150, HOLLYWOOD_FIELD_HEIGHT }, true, TRANS ("X and Y Offsets"),
              juce::Justification::centredLeft);
    AddLabel (m_gapsLabel, { 16, y0 + 78, 150, HOLLYWOOD_FIELD_HEIGHT }, true, TRANS ("Meter Character Gaps"),
              juce::Justification::centredLeft);
    const juce::Rectangle<int> fields[5] = {
        { 176, y0 + 26, HOLLYWOOD_FIELD_WIDTH, HOLLYWOOD_FIELD_HEIGHT },
        { 176, y0 + 52, HOLLYWOOD_FIELD_WIDTH, HOLLYWOOD_FIELD_HEIGHT },
        { 224, y0 + 52, HOLLYWOOD_FIELD_WIDTH, HOLLYWOOD_FIELD_HEIGHT },
        { 176, y0 + 78, HOLLYWOOD_FIELD_WIDTH, HOLLYWOOD_FIELD_HEIGHT },
        { 224, y0 + 78, HOLLYWOOD_FIELD_WIDTH, HOLLYWOOD_FIELD_HEIGHT },
    };
    for (std::size_t k = 0; k < m_values.size(); ++k)
    {
        AddNumeric (m_values[k], nullptr, fields[k], true, 0);
        m_values[k].SetRange (HOLLYWOOD_VALUE_MIN, HOLLYWOOD_VALUE_MAX, m_display.m_hollywood[k]);
    }
    CDialog::BuildControls();
}

// See the header.
void CTrackStateDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        for (std::size_t k = 0; k < m_values.size(); ++k)
            m_display.m_hollywood[k] = static_cast<std::int16_t> (m_values[k].GetValue());
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    for (int t = 0; t < m_numTracks; ++t)
    {
        CCheckBox& box = *m_showBoxes[static_cast<std::size_t> (t)];
        if (button != &box)
            continue;
        const bool on = box.getToggleState();
        const bool anotherTicked = std::any_of (m_showBoxes.begin(), m_showBoxes.end(),
                                                [&box] (const auto& other) { return other.get() != &box && other->getToggleState(); });
        if (! on && ! anotherTicked)
        {
            box.setToggleState (true, juce::dontSendNotification);
            PlayAlertSound();
            return;
        }
        m_display.m_trackShow[t] = on ? 1 : 0;
        return;
    }
}

// Made, titled and run.
int RunTrackStateDlg (CScore& score, TMeterDisplay& display)
{
    CTrackStateDlg dialog (score, display);
    return dialog.RunWithTitle (TRANS ("Hollywood Lines"));
}
