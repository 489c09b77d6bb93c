/*
 * Builds the time-code page and keeps three things in step: the controls, the working copy
 * gTimeCodeSettings and the record in the current score. UpdateFromScore carries the record into
 * the copy and the copy into the controls; buttonClicked and labelTextChanged change the copy and
 * let StoreInScore write it back whole. The copy must therefore have been taken from the score
 * that is current when a control is used. Times are held in milliseconds, and the frame rate
 * decides how the start is split into hours, minutes, seconds and frames.
 */
#include "ui/panels/CTimeCodeView.h"

#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TScoreContext.h"
#include "render/ChooseFont.h"
#include "render/TimeHelpers.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CScorePanel.h"

TTimeCodeSettings gTimeCodeSettings;

namespace
{
    const char* const timeCodePosNames[CTimeCodeView::NUM_POSITIONS] = { "None", "Above every measure", "Above every system" };
    const int timeCodePosWidths[CTimeCodeView::NUM_POSITIONS] = { 150, 250, 250 };
    const int timeCodeRateWidths[CTimeCodeView::NUM_RATES] = { 150, 150, 150, 150, 200 };
    const char* const timeCodeStartNames[CTimeCodeView::NUM_START_FIELDS] = { "Hours", "Minutes", "Seconds", "Frames" };
    // Frames have no entry here because their top depends on the rate: ShowSettings sets it to 23,
    // 24 or 29.
    const int timeCodeStartMax[CTimeCodeView::NUM_START_FIELDS - 1] = { 99, 59, 59 };

    // The video offsets' ranges, in hundredths of a second.
    constexpr int TIME_CODE_OFFSET_LIMIT = 32000;

    // The rates' captions; the last two carry a translated note.
    juce::String TimeCodeRateName (int kind)
    {
        switch (kind)
        {
            case 0: return "23.976";
            case 1: return "24";
            case 2: return "25";
            case 3: return "29.97 " + TRANS ("(drop)");
            default: return "30 " + TRANS ("(non-drop)");
        }
    }
}

// A new score's record.
void ResetTimeCodeGlobals()
{
    gTimeCodeSettings = TTimeCodeSettings {};
}

// 23.976 and 29.97 count whole frames like 24 and 30.
int TimeCodeFramesPerSecond (int kind)
{
    // Kinds 0 and 1 share the count 24, and a kind outside 0 to 4 falls to 30 with the last two.
    switch (kind)
    {
        case 0:
        case 1: return 24;
        case 2: return 25;
        default: return 30;
    }
}

// The three groups and their controls, then a refresh.
CTimeCodeView::CTimeCodeView()
{
    setName ("CTimeCodeView");
    SetTitle ("TimeCode Settings");
    m_titleHeight = 0;
    setSize (284, 462);

    AddGroupBox (m_displayGroup, { 8, 10, 268, 184 }, 0, TRANS ("Display"));
    for (int i = 0; i < NUM_POSITIONS; ++i)
    {
        CRadioBtn& radio = m_posRadios[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 30 + 20 * i, timeCodePosWidths[i], 16 }, 0, TRANS (timeCodePosNames[i]));
        // The click does not flip the radio itself. buttonClicked stores the choice and
        // ShowSettings then marks the radio that matches, so the marks follow the stored value.
        radio.setClickingTogglesState (false);
        radio.setToggleState (i == 0, juce::dontSendNotification);
    }
    AddButton (m_atEnd, this, { 16, 90, 250, 16 }, 0, TRANS ("Total time at end of score"));
    AddButton (m_hideFirst, this, { 16, 110, 250, 16 }, 0, TRANS ("Don't show above first measure"));
    AddButton (m_drawGrid, this, { 16, 130, 240, 16 }, 0, TRANS ("Show film cues"));
    AddButton (m_drawTempo, this, { 34, 150, 240, 16 }, 0, TRANS ("Tempo"));
    AddButton (m_centerText, this, { 16, 170, 240, 16 }, 0, TRANS ("Center text"));
    AddButton (m_fontButton, this, { 186, 160, 70, 21 }, 0, TRANS ("Font") + "...");

    AddGroupBox (m_rateGroup, { 8, 200, 268, 124 }, 0, TRANS ("Frame Rate"));
    for (int k = 0; k < NUM_RATES; ++k)
    {
        CRadioBtn& radio = m_rateRadios[static_cast<std::size_t> (k)];
        AddButton (radio, this, { 16, 220 + 20 * k, timeCodeRateWidths[k], 16 }, 0, TimeCodeRateName (k));
        radio.setClickingTogglesState (false);
    }

    AddGroupBox (m_startGroup, { 8, 330, 268, 120 }, 0, TRANS ("Start Time"));
    for (int f = 0; f < NUM_START_FIELDS; ++f)
    {
        const auto index = static_cast<std::size_t> (f);
        AddLabel (m_startCaptions[index], { 23 + 60 * f, 348, 60, 16 }, false, TRANS (timeCodeStartNames[f]),
                  juce::Justification::centred);
        AddNumeric (m_startFields[index], this, { 40 + 60 * f, 368, 26, 19 }, false, 0u);
        // timeCodeStartMax has three entries, so the test keeps the frames field, index 3, from
        // reading past its end. The 29 stands until ShowSettings sets the top for the rate.
        m_startFields[index].SetRange (0, f < FRAMES ? timeCodeStartMax[f] : 29, 0);
    }

    const juce::Font labelFont = InterfaceFont (14.0f);
    AddLabel (m_videoAtLabel, { 16, 398, 80, 19 }, false, TRANS ("Start video"), juce::Justification::centredLeft, &labelFont);
    AddNumeric (m_videoAtField, this, { m_videoAtLabel.getRight() + 3, 399, 44, 19 }, false, 1u);
    // 32000 hundredths are 320 seconds. This offset may be negative, while the one into the video
    // starts at 0.
    m_videoAtField.SetRange (-TIME_CODE_OFFSET_LIMIT, TIME_CODE_OFFSET_LIMIT, 0);
    AddLabel (m_videoAtUnit, { m_videoAtLabel.getRight() + 51, 398, 150, 19 }, false, TRANS ("seconds in score"),
              juce::Justification::centredLeft);
    AddLabel (m_videoFromLabel, { 16, 420, 80, 19 }, false, TRANS ("Start video"), juce::Justification::centredLeft, &labelFont);
    AddNumeric (m_videoFromField, this, { m_videoFromLabel.getRight() + 3, 421, 44, 19 }, false, 1u);
    m_videoFromField.SetRange (0, TIME_CODE_OFFSET_LIMIT, 0);
    AddLabel (m_videoFromUnit, { m_videoFromLabel.getRight() + 51, 420, 150, 19 }, false, TRANS ("seconds in video"),
              juce::Justification::centredLeft);

    // Last, since it fills controls that must already have been added and given their ranges.
    UpdateFromScore();
}

// The offsets in hundredths of a second, truncated.
void CTimeCodeView::UpdateFromScore()
{
    // Without a score the copy and the offset fields keep what they hold, and the other controls
    // are still filled from the copy.
    if (gScore != nullptr)
    {
        gTimeCodeSettings = gScore->m_settings.timeCode;
        // 1234 ms shows as 123. The 4 ms cut off here stay in the copy until this field is edited,
        // since StoreInScore writes the copy and not the shown numbers.
        m_videoAtField.SetValue (gTimeCodeSettings.videoAtTime / 10);
        m_videoFromField.SetValue (gTimeCodeSettings.videoFromTime / 10);
    }
    // The frames field gets its range for the rate before ShowStartTime puts a frame count into
    // it.
    ShowSettings();
    ShowStartTime();
}

// Counted at the rate of the working copy, as the score view counts.
void CTimeCodeView::ShowStartTime()
{
    TSmpteTime time;
    // The start is kept as one time, so a new rate leaves the stored value alone and changes only
    // how it is split for the fields.
    MsToSmpte (gTimeCodeSettings.start, gTimeCodeSettings.frames, time);
    const int values[NUM_START_FIELDS] = { time.m_hours, time.m_minutes, time.m_seconds, time.m_frames };
    for (int f = 0; f < NUM_START_FIELDS; ++f)
        m_startFields[static_cast<std::size_t> (f)].SetValue (values[f]);
}

// One of each radio group on.
void CTimeCodeView::ShowSettings()
{
    const TTimeCodeSettings& s = gTimeCodeSettings;
    for (int i = 0; i < NUM_POSITIONS; ++i)
        m_posRadios[static_cast<std::size_t> (i)].setToggleState (i == s.pos, juce::dontSendNotification);
    for (int k = 0; k < NUM_RATES; ++k)
        m_rateRadios[static_cast<std::size_t> (k)].setToggleState (k == s.frames, juce::dontSendNotification);
    m_atEnd.setToggleState (s.atEnd, juce::dontSendNotification);
    m_hideFirst.setToggleState (s.hideFirst, juce::dontSendNotification);
    m_drawGrid.setToggleState (s.drawGrid, juce::dontSendNotification);
    m_drawTempo.setToggleState (s.drawTempo, juce::dontSendNotification);
    m_centerText.setToggleState (s.centerText, juce::dontSendNotification);
    // Frames count from 0, so 25 a second allows 0 to 24.
    m_startFields[FRAMES].SetMinMax (0, TimeCodeFramesPerSecond (s.frames) - 1);
}

// Every click ends with the start shown again and the whole copy stored.
void CTimeCodeView::buttonClicked (juce::Button* button)
{
    if (gScore == nullptr || button == nullptr)
        return;
    TTimeCodeSettings& s = gTimeCodeSettings;
    // Each check box is paired with the field it sets. The click has already flipped the box when
    // this runs, so its toggle state is the new value.
    const std::pair<CCheckBox*, bool*> checks[] = {
        { &m_atEnd, &s.atEnd }, { &m_hideFirst, &s.hideFirst }, { &m_drawGrid, &s.drawGrid },
        { &m_drawTempo, &s.drawTempo }, { &m_centerText, &s.centerText },
    };
    for (const auto& [box, field] : checks)
        if (button == box)
            *field = box->getToggleState();
    if (button == &m_fontButton)
    {
        // The font lives in the score's active font set and not in the time-code record, so the
        // chooser works directly on the score's entry and StoreInScore does not carry it.
        TFontInfo& font = gScore->m_fontSets[gScore->m_fontType].m_fonts[TFontSet::TIME_CODE];
        if (ChooseFont (TRANS ("Time Code"), font))
            MarkScoreChanged();
    }
    for (int i = 0; i < NUM_POSITIONS; ++i)
        if (button == &m_posRadios[static_cast<std::size_t> (i)])
            s.pos = static_cast<std::int8_t> (i);
    for (int k = 0; k < NUM_RATES; ++k)
        if (button == &m_rateRadios[static_cast<std::size_t> (k)])
            s.frames = static_cast<std::int16_t> (k);
    // The marks and the frames range follow the rate first, then the start is split again at that
    // rate.
    ShowSettings();
    ShowStartTime();
    StoreInScore();
}

// The start through the time-code conversion pair, so that the fields
// show back what was entered; an offset field writes only its own value.
void CTimeCodeView::labelTextChanged (juce::Label* label)
{
    if (gScore == nullptr || label == nullptr)
        return;
    TTimeCodeSettings& s = gTimeCodeSettings;
    // Fields hold hundredths and the record milliseconds: 150 entered is stored as 1500.
    if (label == &m_videoAtField)
        s.videoAtTime = m_videoAtField.GetValue() * 10;
    else if (label == &m_videoFromField)
        s.videoFromTime = m_videoFromField.GetValue() * 10;
    else
    {
        // The start is a single value, so an edit in one of its four fields reads all four and
        // joins them at the copy's rate.
        TSmpteTime time;
        time.m_hours = m_startFields[HOURS].GetValue();
        time.m_minutes = m_startFields[MINUTES].GetValue();
        time.m_seconds = m_startFields[SECONDS].GetValue();
        time.m_frames = m_startFields[FRAMES].GetValue();
        s.start = SmpteToMs (time, s.frames);
    }
    StoreInScore();
}

// The whole record.
void CTimeCodeView::StoreInScore()
{
    if (gScore == nullptr)
        return;
    gScore->m_settings.timeCode = gTimeCodeSettings;
    MarkScoreChanged();
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}

// The flag of the current score's position record.
void CTimeCodeView::visibilityChanged()
{
    if (gScore == nullptr)
        return;
    // isVisible is this component's own state, so hiding just a parent leaves the flag set. Unlike
    // StoreInScore, this does not mark the score changed.
    gScore->GetContext().m_flags[TScoreContext::FLAG_TIME_CODE] = isVisible() ? 1 : 0;
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}
