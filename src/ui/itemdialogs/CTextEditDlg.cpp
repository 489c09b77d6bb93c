/*
 * Lets the user edit a text item's characters, fonts, alignment and enclosure and, for a rehearsal
 * mark, its sequence. BuildControls places the controls, fills them from the task's working copy
 * and recomposes that copy once. After that the control callbacks write their values into the
 * working copy, the rehearsal globals or the text field, and UpdateItem hands the field's content
 * to the task. The current font is shared: SetFontControls sets it from the text, and the font,
 * size and style controls change a copy of it and pass that to ApplyFont.
 */
#include "ui/itemdialogs/CTextEditDlg.h"

#include "render/FontTable.h"
#include "tasks/edit/CEditTextTask.h"
#include "ui/itemdialogs/FontControls.h"

#include <algorithm>

namespace
{
    constexpr int TEXTDLG_ROW_HEIGHT = 19;
    constexpr juce::uint32 TEXTDLG_FIELD_BACKGROUND = 0xFFE0E0E0;
    constexpr int TEXTDLG_MIN_SPACING = 50;
    constexpr int TEXTDLG_MAX_SPACING = 200;
    // Thickness limits in the hundredths shown: 1.00 to 8.00, stored as 16 to 128 sixteenths.
    constexpr int TEXTDLG_MIN_THICKNESS = 100;
    constexpr int TEXTDLG_MAX_THICKNESS = 800;
    // Used with both signs, since offsets and margins may be negative.
    constexpr int TEXTDLG_OFFSET_LIMIT = 32767;
    constexpr int TEXTDLG_RADIO_GAP = 50;
    // Room for a radio button's ring, added to the measured name when the alignment buttons are
    // set side by side.
    constexpr int TEXTDLG_RING_WIDTH = 20;
    // Passed to AddNumeric for the thickness and the offsets, whose values are hundredths; size
    // and spacing are whole numbers and pass 0.
    constexpr std::uint32_t TEXTDLG_HUNDREDTHS = 1;

    // Sixteenths as the hundredths a field shows, and back.
    int TextDlgShown (int sixteenths)
    {
        // 8 sixteenths show as 50 and -24 as -150; the division drops any remainder toward zero.
        return sixteenths * 100 / 16;
    }

    std::int16_t TextDlgStored (int shown)
    {
        // 50 is stored as 8 and 800 as 128. The clamp keeps the cast within 16 bits; the largest
        // offset a field takes, 32767, gives 5242.
        return static_cast<std::int16_t> (std::clamp (shown * 16 / 100, -32768, 32767));
    }
}

// Nothing is built before BuildControls.
CTextEditDlg::CTextEditDlg (CEditTextTask& task)
    : CDialog ({}), m_task (task)
{
}

// See the header.
bool CTextEditDlg::IsRehearsal() const
{
    return m_task.GetKind() == CText::REHEARSAL_TEXT;
}

// See the header.
void CTextEditDlg::BuildControls()
{
    const bool rehearsal = IsRehearsal();
    // The sequence group of a rehearsal mark ends at 430, below the 400 of the usual frame, so
    // that kind needs the taller one.
    m_frame.centreWithSize (FRAME_WIDTH, rehearsal ? REHEARSAL_FRAME_HEIGHT : FRAME_HEIGHT);
    CDialog::BuildControls();
    const auto label = [this] (int which, juce::Rectangle<int> bounds, const juce::String& text, bool right = true) {
        AddLabel (m_labels[static_cast<std::size_t> (which)], bounds, true, text,
                  right ? juce::Justification::centredRight : juce::Justification::centredLeft);
    };

    // The left column is as wide as the wider of its two labels, and 20.
    const juce::String fontText = TRANS ("Font") + ":";
    const juce::String styleText = TRANS ("Style") + ":";
    const int column = std::max (m_font.getStringWidth (fontText), m_font.getStringWidth (styleText)) + 20;
    // The rest of the font group is placed from here, so longer translated labels push it right. A
    // column of 50 puts the font button at 70, the size label at 274 and the number fields at 338.
    const int controlX = 16 + column + 4;
    AddGroupBox (m_fontGroup, { 8, 10, 440, 80 }, 1, TRANS ("Font"));
    label (FONT_LABEL, { 16, 30, column, TEXTDLG_ROW_HEIGHT }, fontText);
    AddButton (m_fontBtn, this, { controlX, 30, 200, 20 }, 1, {});
    const int sizeLabelX = controlX + 204;
    label (SIZE_LABEL, { sizeLabelX, 30, 60, TEXTDLG_ROW_HEIGHT }, TRANS ("Size") + ":");
    const int fieldX = sizeLabelX + 64;
    AddNumeric (m_size, this, { fieldX, 30, 30, TEXTDLG_ROW_HEIGHT }, true, 0);
    label (STYLE_LABEL, { 16, 60, column, TEXTDLG_ROW_HEIGHT }, styleText);
    AddComboBox (m_style, this, { controlX, 60, 100, 20 }, true);
    FillFontStyleCombo (m_style);
    label (SPACING_LABEL, { sizeLabelX, 60, 60, TEXTDLG_ROW_HEIGHT }, TRANS ("Spacing") + ":");
    AddNumeric (m_spacing, this, { fieldX, 60, 30, TEXTDLG_ROW_HEIGHT }, true, 0);
    label (PERCENT_LABEL, { fieldX + 34, 60, 20, TEXTDLG_ROW_HEIGHT }, "%", false);

    AddGroupBox (m_textGroup, { 8, 100, 440, 150 }, 1, TRANS ("Text"));
    AddChild (&m_text, { 16, 120, 424, 100 });
    m_text.setColour (juce::TextEditor::backgroundColourId, juce::Colour (TEXTDLG_FIELD_BACKGROUND));
    m_text.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    m_text.addListener (this);
    // A click in the field brings the font row up to date. The callback holds this dialog, which
    // owns the field, so it cannot outlive what it points to.
    m_text.m_onCaretPlaced = [this] { ShowCaretFont(); };
    const juce::String alignmentNames[NUM_ALIGNMENTS] = { TRANS ("Left"), TRANS ("Center"), TRANS ("Right") };
    int radioX = 120;
    for (int k = 0; k < NUM_ALIGNMENTS; ++k)
    {
        CRadioBtn& radio = m_alignments[static_cast<std::size_t> (k)];
        AddButton (radio, this, { radioX, 226, 70, 16 }, 0, alignmentNames[k]);
        // A click does not flip the button by itself: buttonClicked stores the choice and
        // ShowRadios sets all the states, so a click on the chosen button leaves it on.
        radio.setClickingTogglesState (false);
        // The next button starts after this one's ring, name and gap: a first name 24 wide puts
        // the second button at 120 + 20 + 24 + 50 = 214.
        radioX += TEXTDLG_RING_WIDTH + radio.GetFont().getStringWidth (alignmentNames[k]) + TEXTDLG_RADIO_GAP;
    }

    AddGroupBox (m_enclosureGroup, { 8, 260, 440, 86 }, 1, TRANS ("Enclosure"));
    AddButton (m_opaque, this, { 18, 280, 100, 16 }, 0, TRANS ("Opaque"));
    AddButton (m_enclosure, this, { 18, 300, 100, 16 }, 0, TRANS ("Enclosure"));
    // Unlike the radio buttons, the boxes flip themselves, so buttonClicked can read the new state
    // from the box.
    for (CCheckBox* box : { &m_opaque, &m_enclosure })
        box->setClickingTogglesState (true);
    const juce::String thicknessText = TRANS ("Thickness") + ":";
    const int thicknessWidth = m_font.getStringWidth (thicknessText) + 4;
    label (THICKNESS_LABEL, { 34, 320, thicknessWidth, TEXTDLG_ROW_HEIGHT }, thicknessText, false);
    AddNumeric (m_thickness, this, { 34 + thicknessWidth + 4, 320, 40, TEXTDLG_ROW_HEIGHT }, true, TEXTDLG_HUNDREDTHS);
    const juce::String shapeNames[NUM_SHAPES] = { TRANS ("Rectangle"), TRANS ("Rounded Rectangle"), TRANS ("Oval") };
    for (int k = 0; k < NUM_SHAPES; ++k)
    {
        CRadioBtn& radio = m_shapes[static_cast<std::size_t> (k)];
        AddButton (radio, this, { 160, 280 + 20 * k, 150, 16 }, 0, shapeNames[k]);
        radio.setClickingTogglesState (false);
    }
    label (OFFSETS_LABEL, { 354, 278, 84, TEXTDLG_ROW_HEIGHT }, TRANS ("Offsets") + ":", false);
    label (XY_LABEL, { 312, 298, 40, TEXTDLG_ROW_HEIGHT }, "X Y");
    label (WH_LABEL, { 312, 318, 40, TEXTDLG_ROW_HEIGHT }, "W H");
    // X and Y stand in the upper row, W and H in the lower: k = 2 lands at 354, 318, under X.
    for (int k = 0; k < NUM_OFFSETS; ++k)
        AddNumeric (m_offsets[static_cast<std::size_t> (k)], this, { k % 2 == 0 ? 354 : 398, k < 2 ? 298 : 318, 40, TEXTDLG_ROW_HEIGHT },
                    true, TEXTDLG_HUNDREDTHS);

    // The sequence controls are added for a rehearsal mark alone; FillFromItem makes the same test
    // before it fills them.
    if (rehearsal)
    {
        AddGroupBox (m_sequenceGroup, { 8, 348, 440, 82 }, 1, TRANS ("Sequence"));
        AddButton (m_autoIncrement, this, { 16, 368, 140, 16 }, 0, TRANS ("Auto increment"));
        AddButton (m_appendBar, this, { 16, 388, 200, 16 }, 0, TRANS ("Append measure number"));
        AddButton (m_startNew, this, { 16, 408, 200, 16 }, 0, TRANS ("Start new sequence"));
        for (CCheckBox* box : { &m_autoIncrement, &m_appendBar, &m_startNew })
            box->setClickingTogglesState (true);
        label (TYPE_LABEL, { 160, 368, 97, TEXTDLG_ROW_HEIGHT }, TRANS ("Type") + ":");
        AddComboBox (m_type, this, { 260, 368, 140, 20 }, true);
        const char* const typeNames[NUM_SEQUENCE_TYPES] = { "A,B,C AA,BB,CC", "A,B,C A1,B1,C1", "a,b,c aa,bb,cc", "a,b,c a1,b1,c1", "1,2,3" };
        // A combo box keeps id 0 for "nothing selected", so type k has the id k + 1.
        for (int k = 0; k < NUM_SEQUENCE_TYPES; ++k)
            m_type.addItem (typeNames[k], k + 1);
    }

    // Filling must come first: UpdateItem sends the field's content to the task, and an unfilled
    // field would replace the item's text with nothing.
    FillFromItem();
    UpdateItem();
    m_text.selectAll();
    ShowCaretFont();
    m_pFocusComp = &m_text;
    startTimer (100);
}

// See the header.
void CTextEditDlg::FillFromItem()
{
    m_text.SetContent (m_task.GetContent());
    const CText& working = m_task.GetWorking();
    m_spacing.SetRange (TEXTDLG_MIN_SPACING, TEXTDLG_MAX_SPACING, working.m_lineSpacing);
    m_opaque.setToggleState (working.m_opaque != 0, juce::dontSendNotification);
    m_enclosure.setToggleState (working.m_showEnclosure != 0, juce::dontSendNotification);
    const TEnclosure& frame = working.m_enclosure;
    m_thickness.SetRange (TEXTDLG_MIN_THICKNESS, TEXTDLG_MAX_THICKNESS, TextDlgShown (frame.enclThickness));
    // The same order as the offset enum and as the targets in labelTextChanged; a change to one
    // must be made in all three.
    const int offsets[NUM_OFFSETS] = { frame.hShift, frame.vShift, frame.hMargin, frame.vMargin };
    for (int k = 0; k < NUM_OFFSETS; ++k)
        m_offsets[static_cast<std::size_t> (k)].SetRange (-TEXTDLG_OFFSET_LIMIT, TEXTDLG_OFFSET_LIMIT, TextDlgShown (offsets[k]));
    ShowRadios();
    if (IsRehearsal())
    {
        m_autoIncrement.setToggleState (gRehearsalAutoIncrement, juce::dontSendNotification);
        m_appendBar.setToggleState (gRehearsalAppendBarNumber, juce::dontSendNotification);
        // The clamp keeps a sequence type outside the list from selecting no entry: 7 becomes 4,
        // the last type, with the id 5.
        m_type.setSelectedId (std::clamp (gRehearsalSequenceType, 0, NUM_SEQUENCE_TYPES - 1) + 1, juce::dontSendNotification);
        ShowSequenceBoxes();
    }
    SetFontControls (m_task.GetContent().font);
}

// See the header.
void CTextEditDlg::ShowRadios()
{
    // The working copy decides which button is on, so at most one of each group is lit. No
    // notification is sent, or setting a state could come back as a click.
    const CText& working = m_task.GetWorking();
    for (int k = 0; k < NUM_ALIGNMENTS; ++k)
        m_alignments[static_cast<std::size_t> (k)].setToggleState (k == working.m_align, juce::dontSendNotification);
    for (int k = 0; k < NUM_SHAPES; ++k)
        m_shapes[static_cast<std::size_t> (k)].setToggleState (k == working.m_enclosure.enclType, juce::dontSendNotification);
}

// A sequence that does not count cannot start anew.
void CTextEditDlg::ShowSequenceBoxes()
{
    if (! gRehearsalAutoIncrement)
        gRehearsalStartNew = false;
    m_startNew.setToggleState (gRehearsalStartNew, juce::dontSendNotification);
    m_startNew.setEnabled (gRehearsalAutoIncrement);
}

// The task composes, renumbers and repaints.
void CTextEditDlg::UpdateItem()
{
    // GetContent first matches the field's font runs to its present text, so this may be called
    // after any kind of edit.
    m_task.ApplyToItem (m_text.GetContent());
}

// See the header.
void CTextEditDlg::ApplyFont (const TFontInfo& font)
{
    m_currentFont = font;
    m_text.ApplyFont (font);
    // Needed even though the field reports text changes: a new font leaves the characters as they
    // were, and without a selection it changes only what is typed next.
    UpdateItem();
}

// The style list shows bold and italic (underlining is kept as it is).
void CTextEditDlg::SetFontControls (const TFontInfo& font)
{
    m_currentFont = font;
    m_fontBtn.setButtonText (GetFontName (font.m_id));
    m_size.SetRange (ITEM_FONT_MIN_SIZE, ITEM_FONT_MAX_SIZE, font.m_size);
    // The two low style bits, 0 to 3, become the ids 1 to 4: a style of 7 shows as id 4. No
    // notification is sent, or showing a font would apply it to the selection through
    // comboBoxChanged.
    m_style.setSelectedId ((font.m_style & 3) + 1, juce::dontSendNotification);
}

// See the header.
void CTextEditDlg::ShowCaretFont()
{
    const int caret = m_text.getCaretPosition();
    // With the caret at 5 the font of character 4 is taken, so typing goes on in the font of the
    // text to its left.
    const TFontInfo font = m_text.GetFontAt (std::max (0, caret - 1));
    m_text.SetTypingFont (font);
    SetFontControls (font);
}

// See the header.
void CTextEditDlg::SetCurrentFontId (int id)
{
    // Size and style come from the current font, and the whole font is applied, so a selection of
    // several sizes ends up with one.
    TFontInfo font = m_currentFont;
    font.m_id = static_cast<std::int16_t> (id);
    m_fontBtn.setButtonText (GetFontName (id));
    ApplyFont (font);
}

// See the header.
void CTextEditDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // A value still being typed counts.
        for (CNumeric* field : { &m_size, &m_spacing, &m_thickness, &m_offsets[0], &m_offsets[1], &m_offsets[2], &m_offsets[3] })
            if (field->isBeingEdited())
                field->hideEditor (false);
        UpdateItem();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        // Nothing is written here; the 0 makes RunTextEditDlg answer false.
        EndDialog (0);
        return;
    }
    if (button == &m_fontBtn)
    {
        // The space below the button, cut to a multiple of 16 and never less than 16: 350 pixels
        // left give 336.
        const int listHeight = std::max (16, (getHeight() - m_fontBtn.getBottom()) / 16 * 16);
        TFontInfo font = m_currentFont;
        if (ChooseFontBelow (m_fontBtn, font, listHeight))
            ApplyFont (font);
        return;
    }
    // The branches below write straight into the working copy or the globals; the single
    // UpdateItem at the end makes the change show.
    CText& working = m_task.GetWorking();
    if (button == &m_opaque)
        working.m_opaque = m_opaque.getToggleState() ? 1 : 0;
    else if (button == &m_enclosure)
        working.m_showEnclosure = m_enclosure.getToggleState() ? 1 : 0;
    else if (button == &m_autoIncrement)
    {
        gRehearsalAutoIncrement = m_autoIncrement.getToggleState();
        // Turning the counting off also clears and disables "Start new sequence", so this must
        // follow the new value and precede UpdateItem.
        ShowSequenceBoxes();
    }
    else if (button == &m_appendBar)
        gRehearsalAppendBarNumber = m_appendBar.getToggleState();
    else if (button == &m_startNew)
        gRehearsalStartNew = gRehearsalAutoIncrement && m_startNew.getToggleState();
    else
    {
        for (int k = 0; k < NUM_ALIGNMENTS; ++k)
            if (button == &m_alignments[static_cast<std::size_t> (k)])
                working.m_align = static_cast<std::int16_t> (k);
        for (int k = 0; k < NUM_SHAPES; ++k)
            if (button == &m_shapes[static_cast<std::size_t> (k)])
                working.m_enclosure.enclType = static_cast<std::int8_t> (k);
        // Lights the chosen button and puts out its neighbours, as the buttons do not switch
        // themselves.
        ShowRadios();
    }
    UpdateItem();
}

// See the header.
void CTextEditDlg::labelTextChanged (juce::Label* label)
{
    CText& working = m_task.GetWorking();
    if (label == &m_size)
    {
        // The current font is copied, not changed in place: ApplyFont makes the copy the current
        // one.
        TFontInfo font = m_currentFont;
        font.m_size = static_cast<std::int16_t> (m_size.GetValue());
        ApplyFont (font);
        return;
    }
    if (label == &m_spacing)
        working.m_lineSpacing = m_spacing.GetValue();
    else if (label == &m_thickness)
        working.m_enclosure.enclThickness = TextDlgStored (m_thickness.GetValue());
    else
    {
        std::int16_t* const targets[NUM_OFFSETS] = { &working.m_enclosure.hShift, &working.m_enclosure.vShift,
                                                     &working.m_enclosure.hMargin, &working.m_enclosure.vMargin };
        bool found = false;
        for (int k = 0; k < NUM_OFFSETS; ++k)
            if (label == &m_offsets[static_cast<std::size_t> (k)])
            {
                *targets[k] = TextDlgStored (m_offsets[static_cast<std::size_t> (k)].GetValue());
                found = true;
            }
        // A label that is none of the fields changes nothing, so the item is not recomposed.
        if (! found)
            return;
    }
    UpdateItem();
}

// See the header.
void CTextEditDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_style)
    {
        TFontInfo font = m_currentFont;
        // The reverse of SetFontControls: id 2 gives style 1, and an underlined font keeps its bit
        // 4, making 5. With no selection the id is 0, and the maximum keeps the result from going
        // negative.
        font.m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedId() - 1) | (font.m_style & 4));
        ApplyFont (font);
        return;
    }
    if (box == &m_type)
    {
        // Ids 1 to 5 become types 0 to 4; id 0, nothing selected, also gives 0.
        gRehearsalSequenceType = std::clamp (m_type.getSelectedId() - 1, 0, NUM_SEQUENCE_TYPES - 1);
        UpdateItem();
    }
}

// See the header.
void CTextEditDlg::textEditorTextChanged (juce::TextEditor&)
{
    UpdateItem();
}

// See the header.
bool RunTextEditDlg (CEditTextTask& task)
{
    // The dialog keeps only a reference to the task. BuildControls must run before RunAtRect, as
    // the constructor adds no controls, and any result but 1 counts as not done.
    CTextEditDlg dialog (task);
    dialog.BuildControls();
    return dialog.RunAtRect (task.GetName(), task.m_target) == 1;
}
