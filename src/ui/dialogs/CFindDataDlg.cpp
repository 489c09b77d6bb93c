/*
 * Edits a find record through a dialog whose controls are tied to the dialog's own copy of it.
 * RunFindDataDlg fills m_record, sets its mode, and only then calls BuildControls, which chooses
 * the layout from that mode and ties each control to a slot in the copy through m_bindings. Events
 * then write into the copy as they happen, and the expression list is the one control handled here
 * by hand. The caller's record changes only when the dialog ends with 1.
 */
#include "ui/dialogs/CFindDataDlg.h"

#include "commands/FindCommands.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    // The highest value of a seven-bit MIDI data byte, used as the upper limit of every field here
    // except duration and tempo.
    constexpr int FIND_DLG_MAX_MIDI = 127;
    // Display format passed for the tempo pair only; the other playback pairs pass 0.
    constexpr std::uint32_t FIND_DLG_HUNDREDTHS = 1;

    // The order matters: the position in this list is the value stored in expressionType, so
    // "Controller" is stored as 3. Moving an entry would change the meaning of existing records.
    const char* const FIND_DLG_EXPRESSION_TYPES[CFindDataDlg::NUM_EXPRESSION_TYPES] = {
        "Tempo", "Bank Change", "Prg Change", "Controller", "Voice Change", "Key Switch",
    };
}

// Empty until BuildControls; the record is copied in by the opener.
CFindDataDlg::CFindDataDlg() : CDialog ({})
{
}

// The record's mode decides the height and whether the notes show.
void CFindDataDlg::BuildControls()
{
    // Mode 0 is find mode; any other value gets the shorter layout without the note group.
    const bool find = IsFindMode();
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, (find ? FIND_HEIGHT : FILTER_HEIGHT) + 44);
    // Building starts from an empty set, so a repeated build doesn't tie the same controls twice.
    m_bindings.Clear();
    const juce::Font font = InterfaceFont (15.0f);
    // Width of a box for its translated caption: a text 45.4 pixels wide gives 45 + 20 = 65.
    const auto fit = [&font] (const juce::String& text) { return juce::roundToInt (font.getStringWidthFloat (text)) + 20; };

    TNoteCriteria& notes = m_record.notes;
    if (find)
    {
        AddGroupBox (m_notesBox, { 10, 10, 624, 144 }, 1, TRANS ("Notes"));
        m_bindings.AddBox (m_note, { 20, 40, 100, 16 }, TRANS ("Note"), m_record.notesOn);
        int x = 154;
        const struct
        {
            // The references lead straight to the dialog's controls and to the record copy's
            // slots, so one loop can tie all three ranges. The array itself is needed only while
            // building.
            CCheckBox& box;
            const char* text;
            std::uint8_t& on;
            CNumeric& low;
            CNumeric& high;
            int min, max;
            std::int16_t& lowSlot;
            std::int16_t& highSlot;
        } ranges[] = {
            { m_pitch, "Pitch", notes.pitchOn, m_pitchLow, m_pitchHigh, 0, FIND_DLG_MAX_MIDI, notes.pitchLow, notes.pitchHigh },
            { m_duration, "Duration", notes.durationOn, m_durationLow, m_durationHigh, 1, MAX_DURATION, notes.durationLow, notes.durationHigh },
            { m_velocity, "Velocity", notes.velocityOn, m_velocityLow, m_velocityHigh, 1, FIND_DLG_MAX_MIDI, notes.velocityLow, notes.velocityHigh },
        };
        // Laid out from left to right: each range starts 20 pixels after the previous one's high
        // field, so a longer translation pushes the later ranges along instead of overlapping
        // them.
        for (const auto& r : ranges)
        {
            const juce::String text = TRANS (r.text);
            m_bindings.AddBox (r.box, { x, 40, fit (text), 16 }, text, r.on);
            m_bindings.AddPair (r.low, r.high, r.box.getRight(), 38, r.min, r.max, r.lowSlot, r.highSlot);
            x = r.high.getRight() + 20;
        }
        const juce::String head = TRANS ("Note Head");
        m_bindings.AddBox (m_noteHead, { 154, 80, fit (head), 16 }, head, notes.noteValueOn);
        // Placed from the caption box's right edge, because that box's width depends on the
        // translation.
        m_bindings.AddNoteHeads (m_noteHeads, { m_noteHead.getRight() + 10, 74, 224, 28 }, notes.noteValue);
        m_bindings.AddBox (m_articulations, { 154, 130, 100, 16 }, TRANS ("Articulations"), notes.articulationsOn);
        // Eight boxes 30 pixels apart, from x 264 to 474. They have no caption, since paint draws
        // a glyph for each.
        for (int k = 0; k < NUM_ARTICULATIONS; ++k)
            m_bindings.AddBox (m_articulationBoxes[static_cast<std::size_t> (k)], { 264 + 30 * k, 130, 20, 16 }, {},
                    notes.articulations[k]);
    }

    // In the filter layout the lower groups move up to y 10, which puts row 0 at 40 and row 3 at
    // 160. In find mode they begin 10 pixels below the note group.
    const int top = find ? m_notesBox.getBottom() + 10 : 10;
    const auto row = [top] (int i) { return top + 30 + 40 * i; };
    AddGroupBox (m_dataBox, { 10, top, 320, 178 }, 1, TRANS ("MIDI Data"));
    m_bindings.AddBox (m_controller, { 20, row (0), 135, 16 }, TRANS ("Controller"), m_record.dataOn);
    m_bindings.AddBox (m_number, { 154, row (0), 76, 16 }, TRANS ("Number"), m_record.controllerOn);
    m_bindings.AddField (m_controllerNumber, 230, row (0) - 2, 0, FIND_DLG_MAX_MIDI, m_record.controller);
    m_bindings.AddBox (m_value, { 154, row (1), 76, 16 }, TRANS ("Value"), m_record.valueOn);
    m_bindings.AddPair (m_valueLow, m_valueHigh, 230, row (1) - 2, 0, FIND_DLG_MAX_MIDI, m_record.valueLow, m_record.valueHigh);
    m_bindings.AddBox (m_pitchBend, { 20, row (2), 135, 16 }, TRANS ("Pitch Bend"), m_record.pitchBendOn);
    m_bindings.AddBox (m_pitchBendValue, { 154, row (2), 76, 16 }, TRANS ("Value"), m_record.pitchBendValueOn);
    m_bindings.AddField (m_pitchBendField, 230, row (2) - 2, 0, FIND_DLG_MAX_MIDI, m_record.pitchBendValue);
    m_bindings.AddBox (m_programChange, { 20, row (3), 135, 16 }, TRANS ("Prg Change"), m_record.programChange.on);
    m_bindings.AddBox (m_program, { 154, row (3), 76, 16 }, TRANS ("Value"), m_record.programChange.rangeOn);
    // One program number: the range's both ends.
    m_bindings.AddField (m_programField, 230, row (3) - 2, 0, FIND_DLG_MAX_MIDI, m_record.programChange.low, &m_record.programChange.high);

    const int left = m_dataBox.getRight() + 10;
    AddGroupBox (m_playbackBox, { left, top, 294, 178 }, 1, TRANS ("Playback Control"));
    // Tempo, hairpin and dynamic share one shape: a switch for the criterion, a second switch for
    // its amount, and the amount's low and high ends.
    const struct
    {
        CCheckBox& box;
        const char* text;
        CCheckBox& range;
        TRangeCriterion& criterion;
        CNumeric& low;
        CNumeric& high;
        int max;
        std::uint32_t format;
    } playback[] = {
        { m_tempo, "Tempo", m_tempoRange, m_record.tempo, m_tempoLow, m_tempoHigh, MAX_TEMPO, FIND_DLG_HUNDREDTHS },
        { m_hairpin, "Hair Pin", m_hairpinRange, m_record.hairpin, m_hairpinLow, m_hairpinHigh, FIND_DLG_MAX_MIDI, 0 },
        { m_dynamic, "Dynamic", m_dynamicRange, m_record.dynamic, m_dynamicLow, m_dynamicHigh, FIND_DLG_MAX_MIDI, 0 },
    };
    // Takes rows 0 to 2; row 3 is left for the expression controls.
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = playback[i];
        m_bindings.AddBox (p.box, { left + 10, row (i), 100, 16 }, TRANS (p.text), p.criterion.on);
        m_bindings.AddBox (p.range, { left + 124, row (i), 80, 16 }, TRANS ("Amount"), p.criterion.rangeOn);
        m_bindings.AddPair (p.low, p.high, left + 124 + 80, row (i) - 2, 0, p.max, p.criterion.low, p.criterion.high, p.format);
    }
    m_bindings.AddBox (m_expression, { left + 10, row (3), 100, 16 }, TRANS ("Expression"), m_record.expressionOn);
    m_bindings.AddBox (m_expressionType, { left + 124, row (3), 80, 16 }, TRANS ("Type"), m_record.expressionTypeOn);
    AddComboBox (m_expressionTypes, this, { left + 124 + 80, row (3) - 2, 84, 20 }, true);
    // Item ids start at 1 because a JUCE combo box reserves id 0 for "nothing selected". The
    // record stores the position, not the id.
    for (int i = 0; i < NUM_EXPRESSION_TYPES; ++i)
        m_expressionTypes.addItem (TRANS (FIND_DLG_EXPRESSION_TYPES[i]), i + 1);
    // A type outside the list leaves nothing selected and the stored value untouched until the
    // user picks an entry. No notification is sent, so building doesn't run comboBoxChanged.
    if (m_record.expressionType >= 0 && m_record.expressionType < NUM_EXPRESSION_TYPES)
        m_expressionTypes.setSelectedItemIndex (m_record.expressionType, juce::dontSendNotification);

    CDialog::BuildControls();
}

// Each control writes the copy at once.
void CFindDataDlg::buttonClicked (juce::Button* button)
{
    // The bindings are asked first; a button they recognise needs no further handling.
    if (m_bindings.Clicked (button))
        return;
    // The result is what RunFindDataDlg tests: 1 keeps the edits, 0 drops them.
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The field's value, clamped into its range.
void CFindDataDlg::labelTextChanged (juce::Label* label)
{
    m_bindings.Changed (label);
}

// The position in the list of expression types.
void CFindDataDlg::comboBoxChanged (juce::ComboBox* box)
{
    // The position is -1 while nothing is selected, and that must not reach the record.
    if (box == &m_expressionTypes && m_expressionTypes.getSelectedItemIndex() >= 0)
        m_record.expressionType = static_cast<std::int16_t> (m_expressionTypes.getSelectedItemIndex());
}

// The words over the pairs, the glyphs over the articulation boxes.
void CFindDataDlg::paint (juce::Graphics& g)
{
    CDialog::paint (g);
    m_bindings.PaintPairHeadings (g);
    // The articulation boxes are laid out in find mode only, so otherwise there is no place for
    // their glyphs.
    if (IsFindMode())
        CCriteriaBindings::PaintArticulationGlyphs (g, m_articulationBoxes);
}

// In, run, back on Done.
bool RunFindDataDlg (CFindDataDlg& dialog, TFindFilter& record, int mode)
{
    // The copy comes first, since it would overwrite the mode, and both must precede
    // BuildControls, which reads them.
    dialog.m_record = record;
    dialog.m_record.mode = static_cast<std::int16_t> (mode);
    dialog.BuildControls();
    // The mode is expected to be 0 or 1: the title tests for 1, the layout for 0.
    const juce::String title = mode == 1 ? TRANS ("Data Filter") : TRANS ("Find Item");
    if (dialog.RunWithTitle (title) < 1)
        return false;
    // The whole copy goes back, so the caller's record also takes on the mode passed in.
    record = dialog.m_record;
    return true;
}

// "Data Filter" is mode 1, "Find Item" mode 0.
bool RunFindDialog (TFindFilter& record, EFindForm form)
{
    CFindDataDlg dialog;
    return RunFindDataDlg (dialog, record, form == EFindForm::dataFilter ? 1 : 0);
}
