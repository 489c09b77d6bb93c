#include "ui/dialogs/CNoteFilterDlg.h"

#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int NOTE_FILTER_FIELD_WIDTH = 36;
    constexpr int NOTE_FILTER_FIELD_HEIGHT = 19;
    constexpr int NOTE_FILTER_PAIR_STEP = 40;
    constexpr int NOTE_FILTER_MAX_MIDI = 127;
    constexpr int NOTE_FILTER_VALUES_PER_PAGE = 7;
    constexpr int NOTE_FILTER_SLIDER_WIDTH = 240;
    constexpr int NOTE_FILTER_SLIDER_HEIGHT = 30;
}

// Empty until BuildControls; the record is copied in by the opener.
CNoteFilterDlg::CNoteFilterDlg() : CDialog ({})
{
}

// Kept so that a click stores its state.
void CNoteFilterDlg::AddBox (CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text, std::uint8_t& byte)
{
    AddButton (box, this, bounds, 0, text);
    box.setToggleState (byte != 0, juce::dontSendNotification);
    m_boxes.push_back ({ &box, &byte });
}

// Kept so that typing stores the value.
void CNoteFilterDlg::AddField (CNumeric& field, int x, int y, int min, int max, std::int16_t& slot)
{
    AddNumeric (field, this, { x, y, NOTE_FILTER_FIELD_WIDTH, NOTE_FILTER_FIELD_HEIGHT }, true, 0);
    field.SetRange (min, max, slot);
    m_fields.push_back ({ &field, &slot });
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
    m_boxes.clear();
    m_fields.clear();
    m_pairLows.clear();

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
        AddBox (r.box, { 20, r.y, 120, 16 }, TRANS (r.text), r.on);
        AddField (r.low, 130, r.y - 2, r.min, r.max, r.lowSlot);
        AddField (r.high, 130 + NOTE_FILTER_PAIR_STEP, r.y - 2, r.min, r.max, r.highSlot);
        m_pairLows.push_back (&r.low);
    }
    AddBox (m_noteHead, { 20, 172, 100, 16 }, TRANS ("Note Head"), notes.noteValueOn);
    AddChild (&m_noteHeads, { 126, 168, 224, 28 });
    m_noteHeads.removeListener (this);
    m_noteHeads.addListener (this);
    m_noteHeads.m_count = NOTE_FILTER_VALUES_PER_PAGE + 1;
    m_noteHeads.m_firstValue = 1;
    m_noteHeads.m_bLastCellToggles = 1;
    ShowNoteHead();
    AddBox (m_articulations, { 20, 222, 100, 16 }, TRANS ("Articulations"), notes.articulationsOn);
    for (int k = 0; k < NUM_ARTICULATIONS; ++k)
        AddBox (m_articulationBoxes[static_cast<std::size_t> (k)], { 130 + 30 * k, 222, 20, 16 }, {}, notes.articulations[k]);

    const int top = m_typeBox.getBottom() + 10;
    AddGroupBox (m_positionBox, { 10, top, 420, 120 }, 1, TRANS ("Note Position"));
    const juce::String positionText = TRANS ("Measure Position");
    const int textWidth = juce::roundToInt (InterfaceFont (15.0f).getStringWidthFloat (positionText));
    AddBox (m_position, { 20, top + 40, textWidth + 16, 16 }, positionText, m_record.positionOn);
    const int sliderX = 20 + textWidth + 50;
    AddSlider (m_positionSlider, { sliderX, top + 34, NOTE_FILTER_SLIDER_WIDTH, NOTE_FILTER_SLIDER_HEIGHT },
               m_record.positionStart);
    AddBox (m_multiples, { 40, top + 86, 100, 16 }, TRANS ("Multiples of"), m_record.multiples);
    AddSlider (m_multiplesSlider, { sliderX, top + 80, NOTE_FILTER_SLIDER_WIDTH, NOTE_FILTER_SLIDER_HEIGHT },
               m_record.positionStep);

    CDialog::BuildControls();
}

// The cell within its page; the toggle cell shows the dotted page.
void CNoteFilterDlg::ShowNoteHead()
{
    const int value = std::clamp<int> (m_record.notes.noteValue, 0, 2 * NOTE_FILTER_VALUES_PER_PAGE - 1);
    m_noteHeads.m_selected = value % NOTE_FILTER_VALUES_PER_PAGE;
    m_noteHeads.m_bToggle = value >= NOTE_FILTER_VALUES_PER_PAGE ? 1 : 0;
    m_noteHeads.repaint();
}

// Each control writes the copy at once.
void CNoteFilterDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_noteHeads)
    {
        m_noteHeads.setToggleState (false, juce::dontSendNotification);
        m_noteHeads.ClickAtLastPress();
        const int page = m_noteHeads.m_bToggle != 0 ? NOTE_FILTER_VALUES_PER_PAGE : 0;
        if (m_noteHeads.m_selected >= 0)
            m_record.notes.noteValue = static_cast<std::int16_t> (m_noteHeads.m_selected + page);
        return;
    }
    for (const TBox& b : m_boxes)
        if (button == b.box)
        {
            *b.byte = b.box->getToggleState() ? 1 : 0;
            return;
        }
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The field's value, clamped into its range, and shown as stored.
void CNoteFilterDlg::labelTextChanged (juce::Label* label)
{
    for (const TField& f : m_fields)
        if (label == f.field)
        {
            *f.slot = static_cast<std::int16_t> (f.field->GetValue());
            f.field->SetValue (*f.slot);
            return;
        }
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
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (InterfaceFont (12.0f));
    for (const CNumeric* low : m_pairLows)
    {
        const auto above = [&g] (juce::Rectangle<int> field, const juce::String& text) {
            g.drawText (text, field.getX(), field.getY() - 14, field.getWidth(), 12, juce::Justification::centred);
        };
        above (low->getBounds(), TRANS ("Min"));
        above (low->getBounds().translated (NOTE_FILTER_PAIR_STEP, 0), TRANS ("Max"));
    }
    TFontInfo music = gMusicFont;
    music.m_size = 20;
    g.setFont (MakeFont (music));
    for (int k = 0; k < NUM_ARTICULATIONS; ++k)
    {
        const auto box = m_articulationBoxes[static_cast<std::size_t> (k)].getBounds();
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (ARTICULATION_GLYPHS[k])),
                              box.getX() + 2, box.getY() - 2);
    }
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
