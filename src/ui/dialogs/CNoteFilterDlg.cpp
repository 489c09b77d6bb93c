#include "ui/dialogs/CNoteFilterDlg.h"

#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int NOTE_FILTER_MAX_MIDI = 127;
    constexpr int NOTE_FILTER_SLIDER_WIDTH = 240;
    constexpr int NOTE_FILTER_SLIDER_HEIGHT = 30;
}

// Empty until BuildControls; the record is copied in by the opener.
CNoteFilterDlg::CNoteFilterDlg() : CDialog ({})
{
}

// Whole steps from 0 to 15, no text box.
void CNoteFilterDlg::AddSlider (CTickSlider& slider, juce::Rectangle<int> bounds, int clocks)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, MAX_SLIDER, 1.0);
    slider.setValue (ClocksToSlider (clocks), juce::dontSendNotification);
    slider.removeListener (this);
    slider.addListener (this);
    AddChild (&slider, bounds);
}

// The nearest sixteenth, held to the slider's range.
int CNoteFilterDlg::ClocksToSlider (int clocks)
{
    const int steps = (std::max (0, clocks) + CLOCKS_PER_SLIDER_STEP / 2) / CLOCKS_PER_SLIDER_STEP;
    return std::min (steps, static_cast<int> (MAX_SLIDER));
}

// The note type group over the note position group.
void CNoteFilterDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    m_bindings.Clear();

    TNoteCriteria& notes = m_record.notes;
    AddGroupBox (m_typeBox, { 10, 10, 420, 236 }, 1, TRANS ("Note Type"));
    const struct
    {
        CCheckBox& box;
        const char* text;
        std::uint8_t& on;
        CNumeric& low;
        CNumeric& high;
        int y, min, max;
        std::int16_t& lowSlot;
        std::int16_t& highSlot;
    } ranges[] = {
        { m_pitch, "Pitch", notes.pitchOn, m_pitchLow, m_pitchHigh, 40, 0, NOTE_FILTER_MAX_MIDI, notes.pitchLow, notes.pitchHigh },
        { m_duration, "Duration", notes.durationOn, m_durationLow, m_durationHigh, 84, MIN_DURATION, MAX_DURATION,
          notes.durationLow, notes.durationHigh },
        { m_velocity, "Velocity", notes.velocityOn, m_velocityLow, m_velocityHigh, 128, 1, NOTE_FILTER_MAX_MIDI,
          notes.velocityLow, notes.velocityHigh },
    };
    for (const auto& r : ranges)
    {
        m_bindings.AddBox (r.box, { 20, r.y, 120, 16 }, TRANS (r.text), r.on);
        m_bindings.AddPair (r.low, r.high, 130, r.y - 2, r.min, r.max, r.lowSlot, r.highSlot);
    }
    m_bindings.AddBox (m_noteHead, { 20, 172, 100, 16 }, TRANS ("Note Head"), notes.noteValueOn);
    m_bindings.AddNoteHeads (m_noteHeads, { 126, 168, 224, 28 }, notes.noteValue);
    m_bindings.AddBox (m_articulations, { 20, 222, 100, 16 }, TRANS ("Articulations"), notes.articulationsOn);
    for (int k = 0; k < NUM_ARTICULATIONS; ++k)
        m_bindings.AddBox (m_articulationBoxes[static_cast<std::size_t> (k)], { 130 + 30 * k, 222, 20, 16 }, {}, notes.articulations[k]);

    const int top = m_typeBox.getBottom() + 10;
    AddGroupBox (m_positionBox, { 10, top, 420, 120 }, 1, TRANS ("Note Position"));
    const juce::String positionText = TRANS ("Measure Position");
    const int textWidth = juce::roundToInt (InterfaceFont (15.0f).getStringWidthFloat (positionText));
    m_bindings.AddBox (m_position, { 20, top + 40, textWidth + 16, 16 }, positionText, m_record.positionOn);
    const int sliderX = 20 + textWidth + 50;
    AddSlider (m_positionSlider, { sliderX, top + 34, NOTE_FILTER_SLIDER_WIDTH, NOTE_FILTER_SLIDER_HEIGHT },
               m_record.positionStart);
    m_bindings.AddBox (m_multiples, { 40, top + 86, 100, 16 }, TRANS ("Multiples of"), m_record.multiples);
    AddSlider (m_multiplesSlider, { sliderX, top + 80, NOTE_FILTER_SLIDER_WIDTH, NOTE_FILTER_SLIDER_HEIGHT },
               m_record.positionStep);

    CDialog::BuildControls();
}

// Each control writes the copy at once.
void CNoteFilterDlg::buttonClicked (juce::Button* button)
{
    if (m_bindings.Clicked (button))
        return;
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The field's value, clamped into its range, and shown as stored.
void CNoteFilterDlg::labelTextChanged (juce::Label* label)
{
    m_bindings.Changed (label);
}

// The place as clocks; its box on, with notification so that its byte is
// set too.
void CNoteFilterDlg::sliderValueChanged (juce::Slider* slider)
{
    const auto clocks = static_cast<std::int16_t> (juce::roundToInt (slider->getValue()) * CLOCKS_PER_SLIDER_STEP);
    if (slider == &m_positionSlider)
    {
        m_record.positionStart = clocks;
        m_position.setToggleState (true, juce::sendNotificationSync);
    }
    else if (slider == &m_multiplesSlider)
    {
        m_record.positionStep = clocks;
        m_multiples.setToggleState (true, juce::sendNotificationSync);
    }
}

// The words over the pairs, the glyphs over the articulation boxes.
void CNoteFilterDlg::paint (juce::Graphics& g)
{
    CDialog::paint (g);
    m_bindings.PaintPairHeadings (g);
    CCriteriaBindings::PaintArticulationGlyphs (g, m_articulationBoxes);
}

// In, run, back on Done.
bool RunNoteFilterDlg (CNoteFilterDlg& dialog, TNoteFilter& record)
{
    dialog.m_record = record;
    dialog.BuildControls();
    if (dialog.RunWithTitle (TRANS ("Note Filter")) < 1)
        return false;
    record = dialog.m_record;
    return true;
}

// The dialog lives for one run.
bool RunNoteFilterDialog (TNoteFilter& record)
{
    CNoteFilterDlg dialog;
    return RunNoteFilterDlg (dialog, record);
}
