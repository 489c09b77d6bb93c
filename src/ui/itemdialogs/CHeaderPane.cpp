/*
 * Connects the header and footer controls to the task's m_record. BuildControls fills them from
 * the record; after that each handler changes the record, directly or through the task, and calls
 * Store, which has the task pass it on. There is no pending state to collect at the end, so the
 * owner only needs to close the dialog.
 */
#include "ui/itemdialogs/CHeaderPane.h"

#include "render/FontTable.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/SixteenthOffsets.h"
#include "ui/controls/ControlFonts.h"
#include "ui/itemdialogs/FontControls.h"

#include <algorithm>

namespace
{
    constexpr int HEADER_OFFSET_LIMIT = 32767;
    constexpr int HEADER_PAGE_LIMIT = 1000;
}

// Nothing is built before BuildControls.
CHeaderPane::CHeaderPane (CEditHeaderTask& task)
    : m_task (task)
{
}

// See the header.
void CHeaderPane::BuildControls()
{
    const THeaderFooter& record = m_task.m_record;
    // Puts the label in its slot of m_labels, with the colon added after translation so that the
    // translated texts stay free of it.
    const auto label = [this] (int k, juce::Rectangle<int> bounds, const juce::String& text) {
        AddLabel (m_labels[static_cast<std::size_t> (k)], bounds, true, text + ":", juce::Justification::centredRight);
    };

    AddGroupBox (m_fontGroup, { 8, 0, 420, 80 }, 1, TRANS ("Font"));
    label (FONT_LABEL, { 16, 20, 50, 19 }, TRANS ("Font"));
    // The button starts without text; ShowFontInControls below names the font, once the size field
    // and the filled style list exist as well.
    AddButton (m_fontBtn, this, { 70, 20, 200, 20 }, 1, {});
    label (SIZE_LABEL, { 280, 20, 40, 19 }, TRANS ("Size"));
    AddNumeric (m_size, this, { 324, 20, 30, 19 }, true, 0);
    label (STYLE_LABEL, { 16, 50, 50, 19 }, TRANS ("Style"));
    AddComboBox (m_style, this, { 70, 50, 100, 20 }, true);
    FillFontStyleCombo (m_style);
    ShowFontInControls (record.m_font, m_fontBtn, m_size, m_style);

    AddGroupBox (m_textGroup, { 8, 90, 420, 156 }, 1, TRANS ("Text"));
    AddChild (&m_text, { 16, 110, 402, 23 });
    m_text.setFont (InterfaceFont (15.0f));
    // The text goes in silently and before the listener is added, so that filling the field does
    // not store the record.
    m_text.setText (record.GetText(), juce::dontSendNotification);
    m_text.addListener (this);

    const juce::String alignmentNames[NUM_ALIGNMENTS] = { TRANS ("Left"), TRANS ("Center"), TRANS ("Right") };
    for (int k = 0; k < NUM_ALIGNMENTS; ++k)
    {
        CRadioBtn& radio = m_alignments[static_cast<std::size_t> (k)];
        AddButton (radio, this, { 16, 140 + 18 * k, 100, 16 }, 0, alignmentNames[k]);
        radio.setClickingTogglesState (false);
    }
    ShowAlignment();

    label (START_LABEL, { 110, 140, 90, 19 }, TRANS ("Starting Page"));
    AddNumeric (m_startingPage, this, { 204, 140, 36, 19 }, true, 0);
    // The record counts pages from 0: a stored 0 shows as 1, and labelTextChanged takes the 1 off
    // again.
    m_startingPage.SetRange (1, HEADER_PAGE_LIMIT, std::clamp (record.m_startingPage + 1, 1, HEADER_PAGE_LIMIT));
    label (PAGE_OFFSET_LABEL, { 110, 164, 90, 19 }, TRANS ("Page Offset"));
    AddNumeric (m_pageOffset, this, { 204, 164, 36, 19 }, true, 0);
    m_pageOffset.SetRange (-HEADER_PAGE_LIMIT, HEADER_PAGE_LIMIT, std::clamp (record.m_pageOffset, -HEADER_PAGE_LIMIT, HEADER_PAGE_LIMIT));

    const juce::String hints[NUM_HINTS] = { TRANS ("Use #P for Page"), TRANS ("Use #D for date"), TRANS ("Use #T fortime"),
                                            TRANS ("Use #L for last page") };
    for (int k = 0; k < NUM_HINTS; ++k)
        AddLabel (m_hints[static_cast<std::size_t> (k)], { 246, 138 + 18 * k, 180, 19 }, true, hints[k],
                  juce::Justification::centredLeft);

    label (OFFSET_LABEL, { 16, 198, 80, 19 }, TRANS ("X Y Offset"));
    AddNumeric (m_xOffset, this, { 100, 198, 30, 19 }, true, 0);
    AddNumeric (m_yOffset, this, { 140, 198, 30, 19 }, true, 0);
    // The record keeps offsets in another unit than the fields show; SetOffsets is the way back in
    // labelTextChanged.
    m_xOffset.SetRange (-HEADER_OFFSET_LIMIT, HEADER_OFFSET_LIMIT, RecordOffsetToShown (record.m_xOffset));
    m_yOffset.SetRange (-HEADER_OFFSET_LIMIT, HEADER_OFFSET_LIMIT, RecordOffsetToShown (record.m_yOffset));

    AddButton (m_flip, this, { 16, 222, 250, 16 }, 0, TRANS ("Flip on even/odd pages"));
    m_flip.setClickingTogglesState (true);
    m_flip.setToggleState (record.m_allPages != 0, juce::dontSendNotification);
}

// One radio on, that of the alignment (an unknown one shows left).
void CHeaderPane::ShowAlignment()
{
    // A value below 0 lights left and one above 2 lights right. The record keeps its odd value
    // until a radio is clicked.
    const int alignment = std::clamp (m_task.m_record.m_justification, 0, NUM_ALIGNMENTS - 1);
    for (int k = 0; k < NUM_ALIGNMENTS; ++k)
        m_alignments[static_cast<std::size_t> (k)].setToggleState (k == alignment, juce::dontSendNotification);
}

// See the header.
void CHeaderPane::Store()
{
    m_task.StoreRecord();
}

// See the header.
void CHeaderPane::SetFontId (int id)
{
    m_task.m_record.m_font.m_id = static_cast<std::int16_t> (id);
    m_fontBtn.setButtonText (GetFontName (id));
    Store();
}

// See the header.
void CHeaderPane::buttonClicked (juce::Button* button)
{
    THeaderFooter& record = m_task.m_record;
    if (button == &m_fontBtn)
    {
        // The chooser works on the record's font itself, so only the store is left to do, and only
        // when it reports a choice.
        if (ChooseFontBelow (m_fontBtn, record.m_font, FONT_LIST_HEIGHT))
            Store();
        return;
    }
    if (button == &m_flip)
    {
        // The box has already flipped itself when this runs, so its state is the new one.
        record.m_allPages = m_flip.getToggleState() ? 1 : 0;
        Store();
        return;
    }
    for (int k = 0; k < NUM_ALIGNMENTS; ++k)
        if (button == &m_alignments[static_cast<std::size_t> (k)])
        {
            record.m_justification = k;
            // The radios do not toggle on their own, so the new one must be lit here.
            ShowAlignment();
            Store();
            return;
        }
}

// See the header.
void CHeaderPane::labelTextChanged (juce::Label* label)
{
    THeaderFooter& record = m_task.m_record;
    // The size and page numbers go into the record directly, while either offset field sends both
    // values through SetOffsets. A label that is none of these returns before the store.
    if (label == &m_size)
        record.m_font.m_size = static_cast<std::int16_t> (m_size.GetValue());
    else if (label == &m_startingPage)
        record.m_startingPage = m_startingPage.GetValue() - 1;
    else if (label == &m_pageOffset)
        record.m_pageOffset = m_pageOffset.GetValue();
    else if (label == &m_xOffset || label == &m_yOffset)
        m_task.SetOffsets (m_xOffset.GetValue(), m_yOffset.GetValue());
    else
        return;
    Store();
}

// The style's position is its byte.
void CHeaderPane::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_style)
        return;
    // With nothing selected the id is 0, and the max keeps the style at 0 instead of letting -1
    // wrap to 255.
    m_task.m_record.m_font.m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedId() - 1));
    Store();
}

// See the header.
void CHeaderPane::textEditorTextChanged (juce::TextEditor&)
{
    // Runs on each change of the text, so the score follows the typing.
    m_task.SetText (m_text.getText());
    Store();
}
