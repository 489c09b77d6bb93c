/*
 * Edits how one track of a part is extracted, working on the copy m_work. Clicks and typed voices
 * change m_work, and UpdateControls then sets the controls from it, so the copy decides what is
 * shown. Done assigns the whole copy to the record in the part, and Cancel leaves that record
 * alone. RunDivisiDlg checks the line, then builds and runs the dialog.
 */
#include "ui/itemdialogs/CPartVoicingDlg.h"

#include "ui/panels/PartRows.h"

#include <algorithm>

// A copy to work on.
CPartVoicingDlg::CPartVoicingDlg (TPartTrack& record, const juce::String& staffName)
    : CDialog ({}), m_pRecord (&record), m_work (record), m_staffName (staffName)
{
}

// Radios and boxes are set by UpdateControls, never by their own clicks.
void CPartVoicingDlg::BuildControls()
{
    const bool named = m_staffName.isNotEmpty();
    // The top of the first group; the other positions are counted from it, so a staff name moves
    // them all down by 40.
    const int t = named ? 50 : 10;
    m_frame.centreWithSize (WIDTH, HEIGHT + (named ? STAFF_NAME_HEIGHT : 0));
    CDialog::BuildControls();

    if (named)
        AddLabel (m_staffLabel, { 16, 0, 290, 62 }, true, TRANS ("Staff Name") + ": " + m_staffName,
                  juce::Justification::centredLeft);

    AddGroupBox (m_groups[0], { 8, t, 350, 62 }, 1, TRANS ("Extract using"));
    const juce::String voiceTexts[] = { TRANS ("All voices"), TRANS ("Only voice") };
    for (int i = 0; i < 2; ++i)
    {
        // The width follows the translated text, because the voice field is placed 4 to the right
        // of the second radio. That radio must therefore be laid out before the field.
        const int w = juce::roundToInt (m_font.getStringWidthFloat (voiceTexts[i])) + 20;
        AddButton (m_voiceRadios[static_cast<std::size_t> (i)], this, { 16, t + 20 + 18 * i, w, 16 }, 0, voiceTexts[i]);
    }
    AddNumeric (m_voice, this, { m_voiceRadios[1].getRight() + 4, t + 38, 30, 19 }, true, 0);
    // 0 means all voices and lies outside the field's range, so it is shown as 1.
    m_voice.SetRange (1, 8, std::clamp<int> (m_work.splitVoices, 1, 8));

    AddGroupBox (m_groups[1], { 8, t + 68, 350, 150 }, 1, TRANS ("On divisi notes extract"));
    const char* const divisi[] = { "All notes", "Top note", "Bottom note", "Selected notes" };
    // The order of the texts matters: the index i is the value stored in divisiType.
    for (int i = 0; i < 4; ++i)
        AddButton (m_divisiRadios[static_cast<std::size_t> (i)], this, { 16, t + 88 + 18 * i, 150, 16 }, 0, TRANS (divisi[i]));
    const char* const notes[] = { "1st", "2nd", "3rd", "4th", "5th", "6th" };
    // Two columns of three: the fifth note, i = 4, stands at x 150 and one row down, at t + 178.
    for (int i = 0; i < NUM_NOTES; ++i)
        AddButton (m_notes[static_cast<std::size_t> (i)], this, { i < 3 ? 34 : 150, t + 160 + 18 * (i % 3), 150, 16 }, 0,
                   TRANS (notes[i]) + " " + TRANS ("Note"));

    AddGroupBox (m_groups[2], { 8, t + 224, 350, 96 }, 1, TRANS ("If divisi, extract unison notes after expression text"));
    const char* const unison[] = { "unison/tutti", "solo", "a1", "a2", "a3", "a4" };
    for (int i = 0; i < NUM_UNISON_SHOWN; ++i)
        AddButton (m_unison[static_cast<std::size_t> (i)], this, { i < 4 ? 16 : 216, t + 244 + 18 * (i % 4), 200, 16 }, 0,
                   TRANS (unison[i]));

    // A radio does not change on its own click; buttonClicked changes the copy and UpdateControls
    // moves the mark. The boxes do toggle themselves, because buttonClicked reads their new state.
    for (auto& radio : m_voiceRadios)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_divisiRadios)
        radio.setClickingTogglesState (false);
    for (auto& box : m_unison)
        box.setClickingTogglesState (true);
    for (auto& box : m_notes)
        box.setClickingTogglesState (true);
    UpdateControls();
}

// See the header.
void CPartVoicingDlg::UpdateControls()
{
    m_voiceRadios[0].setToggleState (m_work.splitVoices == 0, juce::dontSendNotification);
    m_voiceRadios[1].setToggleState (m_work.splitVoices != 0, juce::dontSendNotification);
    // Both 0 and 1 show as 1, so the radios are what tells "All voices" from voice 1.
    m_voice.SetValue (m_work.splitVoices >= 2 ? std::min (m_work.splitVoices, 8) : 1);
    for (int i = 0; i < NUM_UNISON_SHOWN; ++i)
        m_unison[static_cast<std::size_t> (i)].setToggleState (m_work.unisonType[i] != 0, juce::dontSendNotification);
    for (int i = 0; i < 4; ++i)
        m_divisiRadios[static_cast<std::size_t> (i)].setToggleState (m_work.divisiType == i, juce::dontSendNotification);
    for (int i = 0; i < NUM_NOTES; ++i)
        m_notes[static_cast<std::size_t> (i)].setToggleState (m_work.diviSelection[i] != 0, juce::dontSendNotification);
}

// See the header.
void CPartVoicingDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // This must come before the copy: closing the editor keeps its text and calls
        // labelTextChanged, which stores the voice in m_work.
        m_voice.hideEditor (false);   // a voice still being typed counts
        *m_pRecord = m_work;
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_voiceRadios[0])
        m_work.splitVoices = 0;
    else if (button == &m_voiceRadios[1])
        m_work.splitVoices = std::clamp (m_voice.GetValue(), 1, 8);
    for (int i = 0; i < NUM_UNISON_SHOWN; ++i)
        if (button == &m_unison[static_cast<std::size_t> (i)])
            m_work.unisonType[i] = button->getToggleState() ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (button == &m_divisiRadios[static_cast<std::size_t> (i)])
            m_work.divisiType = i;
    for (int i = 0; i < NUM_NOTES; ++i)
        if (button == &m_notes[static_cast<std::size_t> (i)])
        {
            // Unticking a note also selects "Selected notes". The other divisi choices leave the
            // note flags as they are, so the ticks are still there on return.
            m_work.divisiType = SELECTED_NOTES;
            m_work.diviSelection[i] = button->getToggleState() ? 1 : 0;
        }
    UpdateControls();
}

// See the header.
void CPartVoicingDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_voice)
        return;
    m_work.splitVoices = std::clamp (m_voice.GetValue(), 1, 8);
    UpdateControls();
}

// Lines outside the part open nothing.
bool RunDivisiDlg (TPart& part, int line)
{
    // The count is limited to the array's size, so the line is a valid index below; a part without
    // tracks returns false for every line.
    if (line < 0 || line >= std::clamp (part.numTracks, 0, TPart::MAX_TRACKS))
        return false;
    const juce::String staffName = part.numTracks > 1 ? PartRows::TrackNameById (part.tracks[line].trackId) : juce::String();
    // The dialog keeps a pointer to this record, so the part's tracks must stay in place until it
    // closes.
    CPartVoicingDlg dialog (part.tracks[line], staffName);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Set Divisi Settings for") + " " + part.GetName()) > 0;
}
