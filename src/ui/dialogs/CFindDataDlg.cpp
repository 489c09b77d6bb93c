#include "ui/dialogs/CFindDataDlg.h"

#include "commands/FindCommands.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int FIND_DLG_FIELD_WIDTH = 36;
    constexpr int FIND_DLG_FIELD_HEIGHT = 19;
    constexpr int FIND_DLG_PAIR_STEP = 40;
    constexpr int FIND_DLG_MAX_MIDI = 127;
    constexpr int FIND_DLG_VALUES_PER_PAGE = 7;
    constexpr std::uint32_t FIND_DLG_HUNDREDTHS = 1;

    const char* const FIND_DLG_EXPRESSION_TYPES[CFindDataDlg::NUM_EXPRESSION_TYPES] = {
        "Tempo", "Bank Change", "Prg Change", "Controller", "Voice Change", "Key Switch",
    };
}

// Empty until BuildControls; the record is copied in by the opener.
CFindDataDlg::CFindDataDlg() : CDialog ({})
{
}

// Kept so that a click stores its state.
void CFindDataDlg::AddBox (CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text, std::uint8_t& byte)
{
    AddButton (box, this, bounds, 0, text);
    box.setToggleState (byte != 0, juce::dontSendNotification);
    m_boxes.push_back ({ &box, &byte });
}

// Kept so that typing stores the value.
void CFindDataDlg::AddField (CNumeric& field, int x, int y, int min, int max, std::int16_t& slot, std::int16_t* second,
                             std::uint32_t format)
{
    AddNumeric (field, this, { x, y, FIND_DLG_FIELD_WIDTH, FIND_DLG_FIELD_HEIGHT }, true, format);
    field.SetRange (min, max, slot);
    m_fields.push_back ({ &field, &slot, second });
}

// The record's mode decides the height and whether the notes show.
void CFindDataDlg::BuildControls()
{
    const bool find = IsFindMode();
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, (find ? FIND_HEIGHT : FILTER_HEIGHT) + 44);
    m_boxes.clear();
    m_fields.clear();
    m_pairLows.clear();
    const juce::Font font = InterfaceFont (15.0f);
    const auto fit = [&font] (const juce::String& text) { return juce::roundToInt (font.getStringWidthFloat (text)) + 20; };
    // A range: its left field, and the right one 40 pixels on.
    const auto pair = [this] (CNumeric& low, CNumeric& high, int x, int y, int min, int max, std::int16_t& lowSlot,
                              std::int16_t& highSlot, std::uint32_t format = 0) {
        AddField (low, x, y, min, max, lowSlot, nullptr, format);
        AddField (high, x + FIND_DLG_PAIR_STEP, y, min, max, highSlot, nullptr, format);
        m_pairLows.push_back (&low);
    };

    TNoteCriteria& notes = m_record.notes;
    if (find)
    {
        AddGroupBox (m_notesBox, { 10, 10, 624, 144 }, 1, TRANS ("Notes"));
        AddBox (m_note, { 20, 40, 100, 16 }, TRANS ("Note"), m_record.notesOn);
        int x = 154;
        const struct
        {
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
        for (const auto& r : ranges)
        {
            const juce::String text = TRANS (r.text);
            AddBox (r.box, { x, 40, fit (text), 16 }, text, r.on);
            pair (r.low, r.high, r.box.getRight(), 38, r.min, r.max, r.lowSlot, r.highSlot);
            x = r.high.getRight() + 20;
        }
        const juce::String head = TRANS ("Note Head");
        AddBox (m_noteHead, { 154, 80, fit (head), 16 }, head, notes.noteValueOn);
        AddChild (&m_noteHeads, { m_noteHead.getRight() + 10, 74, 224, 28 });
        m_noteHeads.addListener (this);
        m_noteHeads.m_count = FIND_DLG_VALUES_PER_PAGE + 1;
        m_noteHeads.m_firstValue = 1;
        m_noteHeads.m_bLastCellToggles = 1;
        ShowNoteHead();
        AddBox (m_articulations, { 154, 130, 100, 16 }, TRANS ("Articulations"), notes.articulationsOn);
        for (int k = 0; k < NUM_ARTICULATIONS; ++k)
            AddBox (m_articulationBoxes[static_cast<std::size_t> (k)], { 264 + 30 * k, 130, 20, 16 }, {},
                    notes.articulations[k]);
    }

    const int top = find ? m_notesBox.getBottom() + 10 : 10;
    const auto row = [top] (int i) { return top + 30 + 40 * i; };
    AddGroupBox (m_dataBox, { 10, top, 320, 178 }, 1, TRANS ("MIDI Data"));
    AddBox (m_controller, { 20, row (0), 135, 16 }, TRANS ("Controller"), m_record.dataOn);
    AddBox (m_number, { 154, row (0), 76, 16 }, TRANS ("Number"), m_record.controllerOn);
    AddField (m_controllerNumber, 230, row (0) - 2, 0, FIND_DLG_MAX_MIDI, m_record.controller);
    AddBox (m_value, { 154, row (1), 76, 16 }, TRANS ("Value"), m_record.valueOn);
    pair (m_valueLow, m_valueHigh, 230, row (1) - 2, 0, FIND_DLG_MAX_MIDI, m_record.valueLow, m_record.valueHigh);
    AddBox (m_pitchBend, { 20, row (2), 135, 16 }, TRANS ("Pitch Bend"), m_record.pitchBendOn);
    AddBox (m_pitchBendValue, { 154, row (2), 76, 16 }, TRANS ("Value"), m_record.pitchBendValueOn);
    AddField (m_pitchBendField, 230, row (2) - 2, 0, FIND_DLG_MAX_MIDI, m_record.pitchBendValue);
    AddBox (m_programChange, { 20, row (3), 135, 16 }, TRANS ("Prg Change"), m_record.programChange.on);
    AddBox (m_program, { 154, row (3), 76, 16 }, TRANS ("Value"), m_record.programChange.rangeOn);
    // One program number: the range's both ends.
    AddField (m_programField, 230, row (3) - 2, 0, FIND_DLG_MAX_MIDI, m_record.programChange.low, &m_record.programChange.high);

    const int left = m_dataBox.getRight() + 10;
    AddGroupBox (m_playbackBox, { left, top, 294, 178 }, 1, TRANS ("Playback Control"));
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
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = playback[i];
        AddBox (p.box, { left + 10, row (i), 100, 16 }, TRANS (p.text), p.criterion.on);
        AddBox (p.range, { left + 124, row (i), 80, 16 }, TRANS ("Amount"), p.criterion.rangeOn);
        pair (p.low, p.high, left + 124 + 80, row (i) - 2, 0, p.max, p.criterion.low, p.criterion.high, p.format);
    }
    AddBox (m_expression, { left + 10, row (3), 100, 16 }, TRANS ("Expression"), m_record.expressionOn);
    AddBox (m_expressionType, { left + 124, row (3), 80, 16 }, TRANS ("Type"), m_record.expressionTypeOn);
    AddComboBox (m_expressionTypes, this, { left + 124 + 80, row (3) - 2, 84, 20 }, true);
    for (int i = 0; i < NUM_EXPRESSION_TYPES; ++i)
        m_expressionTypes.addItem (TRANS (FIND_DLG_EXPRESSION_TYPES[i]), i + 1);
    if (m_record.expressionType >= 0 && m_record.expressionType < NUM_EXPRESSION_TYPES)
        m_expressionTypes.setSelectedItemIndex (m_record.expressionType, juce::dontSendNotification);

    CDialog::BuildControls();
}

// The cell within its page; the toggle cell shows the dotted page.
void CFindDataDlg::ShowNoteHead()
{
    const int value = std::clamp<int> (m_record.notes.noteValue, 0, 2 * FIND_DLG_VALUES_PER_PAGE - 1);
    m_noteHeads.m_selected = value % FIND_DLG_VALUES_PER_PAGE;
    m_noteHeads.m_bToggle = value >= FIND_DLG_VALUES_PER_PAGE ? 1 : 0;
    m_noteHeads.repaint();
}

// Each control writes the copy at once.
void CFindDataDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_noteHeads)
    {
        m_noteHeads.setToggleState (false, juce::dontSendNotification);
        m_noteHeads.ClickAtLastPress();
        const int page = m_noteHeads.m_bToggle != 0 ? FIND_DLG_VALUES_PER_PAGE : 0;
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

// The field's value, clamped into its range.
void CFindDataDlg::labelTextChanged (juce::Label* label)
{
    for (const TField& f : m_fields)
        if (label == f.field)
        {
            *f.slot = static_cast<std::int16_t> (f.field->GetValue());
            f.field->SetValue (*f.slot);
            if (f.second != nullptr)
                *f.second = *f.slot;
            return;
        }
}

// The position in the list of expression types.
void CFindDataDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_expressionTypes && m_expressionTypes.getSelectedItemIndex() >= 0)
        m_record.expressionType = static_cast<std::int16_t> (m_expressionTypes.getSelectedItemIndex());
}

// The words over the pairs, the glyphs over the articulation boxes.
void CFindDataDlg::paint (juce::Graphics& g)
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
        above (low->getBounds().translated (FIND_DLG_PAIR_STEP, 0), TRANS ("Max"));
    }
    if (! IsFindMode())
        return;
    TFontInfo music = gMusicFont;
    music.m_size = 20;
    g.setFont (MakeFont (music));
    for (int k = 0; k < NUM_ARTICULATIONS; ++k)
    {
        const auto box = m_articulationBoxes[static_cast<std::size_t> (k)].getBounds();
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (ARTICULATION_GLYPHS[k])), box.getX() + 2,
                              box.getY() - 2);
    }
}

// In, run, back on Done.
bool RunFindDataDlg (CFindDataDlg& dialog, TFindFilter& record, int mode)
{
    dialog.m_record = record;
    dialog.m_record.mode = static_cast<std::int16_t> (mode);
    dialog.BuildControls();
    const juce::String title = mode == 1 ? TRANS ("Data Filter") : TRANS ("Find Item");
    if (dialog.RunWithTitle (title) < 1)
        return false;
    record = dialog.m_record;
    return true;
}

// "Data Filter" is mode 1, "Find Item" mode 0.
bool RunFindDialog (TFindFilter& record, EFindForm form)
{
    CFindDataDlg dialog;
    return RunFindDataDlg (dialog, record, form == EFindForm::dataFilter ? 1 : 0);
}
