/*
 * Edits a glissando live: each control writes straight into the object the dialog refers to, then
 * the task repaints the score so the change shows at once. BuildControls fills the controls from
 * the object and must run before the dialog is shown. Since the edits are already in the object
 * when the dialog ends, the result only tells the caller whether Done closed it.
 */
#include "ui/itemdialogs/CGlissDlg.h"

#include "commands/ScoreAccessors.h"
#include "items/CGlissando.h"
#include "render/FontTable.h"
#include "tasks/edit/CEditGlissTask.h"
#include "ui/controls/CFontListBox.h"
#include "ui/itemdialogs/FontControls.h"

#include <algorithm>

// Nothing is built before BuildControls.
CGlissDlg::CGlissDlg (CGlissando& glissando, CEditGlissTask& task)
    : CDialog ({}), m_glissando (glissando), m_task (task)
{
}

// See the header.
void CGlissDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    // A glissando read without a text or font shows (and is drawn with)
    // the ones it gets: "gliss." in the text font at 9 points.
    m_glissando.FillDefaults();
    // Captions are measured in the dialog's font because their translated lengths differ.
    const auto width = [this] (const juce::String& text) { return juce::roundToInt (m_font.getStringWidthFloat (text)); };
    const juce::String fontText = TRANS ("Font:");
    const juce::String styleText = TRANS ("Style") + ":";
    const juce::String sizeText = TRANS ("Size:");
    // The wider caption sets the column. With widths of 30 and 36, left is 56 and the captions
    // start at 22 and 16, both ending 4 pixels before their controls.
    const int left = std::max (width (fontText), width (styleText)) + 20;

    AddGroupBox (m_fontGroup, { 8, 10, 270, 80 }, 1, TRANS ("Font"));
    AddButton (m_fontBtn, this, { left, 30, 200, 20 }, 1, {});
    AddLabel (m_labels[FONT_LABEL], { left - width (fontText) - 4, 30, width (fontText), 20 }, true, fontText,
              juce::Justification::centredRight);
    AddComboBox (m_style, this, { left, 60, 100, 20 }, true);
    FillFontStyleCombo (m_style);
    AddLabel (m_labels[STYLE_LABEL], { left - width (styleText) - 4, 60, width (styleText), 20 }, true, styleText,
              juce::Justification::centredRight);
    AddLabel (m_labels[SIZE_LABEL], { left + 110, 60, width (sizeText), 20 }, true, sizeText, juce::Justification::centredLeft);
    AddNumeric (m_size, this, { m_labels[SIZE_LABEL].getRight() + 4, 60, 30, 19 }, true, 0);
    ShowFontInControls (m_glissando.m_font, m_fontBtn, m_size, m_style);

    AddGroupBox (m_appearanceGroup, { 8, 96, 270, 130 }, 1, TRANS ("Appearance"));
    AddLabel (m_labels[LINE_TYPE_LABEL], { 16, 114, 150, 19 }, true, TRANS ("Line Type") + ":", juce::Justification::centredLeft);
    AddLabel (m_labels[THICKNESS_LABEL], { 116, 114, 150, 19 }, true, TRANS ("Line Thickness") + ":",
              juce::Justification::centredLeft);
    AddButton (m_lineTypes[SOLID], this, { 26, 134, 150, 16 }, 0, TRANS ("Solid"));
    AddButton (m_lineTypes[WAVY], this, { 26, 154, 150, 16 }, 0, TRANS ("Wavy"));
    AddNumeric (m_thickness, this, { 116, 134, 40, 19 }, true, 1);
    m_thickness.SetRange (MIN_THICKNESS, MAX_THICKNESS, m_glissando.m_lineThickness);
    AddButton (m_boxes[HAS_TEXT], this, { 16, 178, 200, 16 }, 0, TRANS ("Text (gliss.)"));
    AddEditBox (m_text, this, { 36, 198, 200, 19 }, true);
    m_text.setText (m_glissando.GetText(), juce::dontSendNotification);

    AddGroupBox (m_playbackGroup, { 8, 232, 270, 126 }, 1, TRANS ("Playback"));
    // The position in this array is the value kept in m_scaleType, so reordering the names would
    // change what existing glissandos mean.
    const char* const scales[NUM_SCALES] = { "Diatonic", "Chromatic", "White Keys", "Last Harp Pedal Setting" };
    for (int i = 0; i < NUM_SCALES; ++i)
        AddButton (m_scales[static_cast<std::size_t> (i)], this, { 16, 250 + 20 * i, 200, 16 }, 0, TRANS (scales[i]));
    AddButton (m_boxes[PLAY], this, { 16, 334, 150, 16 }, 0, TRANS ("Play"));

    // The radio buttons must not toggle themselves, or a press on the chosen one would switch it
    // off. Their states are set in ShowLineType and buttonClicked instead.
    for (auto& radio : m_lineTypes)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_scales)
        radio.setClickingTogglesState (false);
    // The check boxes do toggle themselves, so buttonClicked can read the new state from them.
    for (auto& box : m_boxes)
        box.setClickingTogglesState (true);
    // The states are set without notification; otherwise buttonClicked would write back and
    // repaint while the dialog is still being built.
    m_boxes[HAS_TEXT].setToggleState (m_glissando.m_hasText != 0, juce::dontSendNotification);
    // The box shows the opposite of the stored bit: a clear mute bit means "Play" is ticked.
    m_boxes[PLAY].setToggleState ((m_glissando.m_flags & BAR_ITEM_MUTE) == 0, juce::dontSendNotification);
    for (int i = 0; i < NUM_SCALES; ++i)
        m_scales[static_cast<std::size_t> (i)].setToggleState (i == m_glissando.m_scaleType, juce::dontSendNotification);
    ShowLineType();
}

// "Wavy" greys the thickness, which keeps its value.
void CGlissDlg::ShowLineType()
{
    // Any style other than WAVY is shown as "Solid".
    const bool wavy = m_glissando.m_style == CGlissando::WAVY;
    m_lineTypes[SOLID].setToggleState (! wavy, juce::dontSendNotification);
    m_lineTypes[WAVY].setToggleState (wavy, juce::dontSendNotification);
    m_thickness.setEnabled (! wavy);
}

// The glissando task's repaint.
void CGlissDlg::Repaint()
{
    m_task.FinishTask();
}

// Whole rows of the list from under the button to the bottom edge.
int CGlissDlg::FontListHeight() const
{
    // Dividing and then multiplying drops a partial row: with rows of 16 pixels, a room of 100
    // would give 6 rows, or 96. If the button reaches past the bottom edge, the room is negative
    // and the height becomes 0.
    const int room = getHeight() - m_fontBtn.getBottom();
    return std::max (0, room / CFontListBox::ROW_HEIGHT * CFontListBox::ROW_HEIGHT);
}

// See the header.
void CGlissDlg::buttonClicked (juce::Button* button)
{
    // Done and Cancel return early because there is nothing left to store.
    if (button == &m_done || button == &m_cancel)
    {
        EndDialog (button == &m_done ? 1 : 0);
        return;
    }
    if (button == &m_fontBtn)
    {
        // The chosen font goes directly into the glissando's record, so only a repaint is needed,
        // and only when the call reports a choice.
        if (ChooseFontBelow (m_fontBtn, m_glissando.m_font, FontListHeight()))
            Repaint();
        return;
    }
    if (button == &m_lineTypes[SOLID] || button == &m_lineTypes[WAVY])
        m_glissando.SetWavy (button == &m_lineTypes[WAVY] ? CGlissando::WAVY : CGlissando::STRAIGHT);
    else if (button == &m_boxes[PLAY])
        m_glissando.SetMute (! m_boxes[PLAY].getToggleState());
    else if (button == &m_boxes[HAS_TEXT])
        m_glissando.m_hasText = m_boxes[HAS_TEXT].getToggleState() ? 1 : 0;
    else
        for (int i = 0; i < NUM_SCALES; ++i)
            if (button == &m_scales[static_cast<std::size_t> (i)])
            {
                // All four buttons are set on each press, which leaves exactly the pressed one on.
                for (int k = 0; k < NUM_SCALES; ++k)
                    m_scales[static_cast<std::size_t> (k)].setToggleState (k == i, juce::dontSendNotification);
                m_glissando.m_scaleType = static_cast<std::uint8_t> (i);
            }
    // Every press that did not return above gets here, so the line type buttons and the thickness
    // field always match the stored style before the score is repainted.
    ShowLineType();
    Repaint();
}

// See the header.
void CGlissDlg::labelTextChanged (juce::Label* label)
{
    // Each field writes only its own value; a change from any other label returns without a
    // repaint.
    if (label == &m_text)
        m_glissando.SetText (m_text.getText());
    else if (label == &m_size)
        m_glissando.m_font.m_size = static_cast<std::int16_t> (m_size.GetValue());
    else if (label == &m_thickness)
        m_glissando.m_lineThickness = static_cast<std::uint8_t> (m_thickness.GetValue());
    else
        return;
    Repaint();
}

// Only the text field's editor is followed.
void CGlissDlg::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    // A label creates a new editor each time editing starts, so the listener has to be added on
    // every showing.
    if (label == &m_text)
        editor.addListener (this);
}

// See the header.
void CGlissDlg::textEditorTextChanged (juce::TextEditor& editor)
{
    // Stores the text at each keystroke, without waiting for the label to take over the finished
    // edit.
    m_glissando.SetText (editor.getText());
    Repaint();
}

// The focus given up first; the style's position is its byte.
void CGlissDlg::comboBoxChanged (juce::ComboBox* box)
{
    juce::Component::unfocusAllComponents();
    if (box != &m_style)
        return;
    // Combo ids start one above the style byte, so id 4 stores 3. The clamp covers id 0, no
    // selection, which would otherwise wrap to 255.
    m_glissando.m_font.m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedId() - 1));
    Repaint();
}

// The task's rectangle of the glissando on the screen.
bool RunGlissDlg (CGlissando& glissando, CEditGlissTask& task)
{
    // The dialog holds references to both arguments and lives only for this call.
    CGlissDlg dialog (glissando, task);
    dialog.BuildControls();
    juce::Rectangle<int> target = task.m_targetRect;
    // Without the conversion link the task's rectangle is used unconverted.
    if (gScoreAccessLinks.pageToScreen != nullptr)
        target = gScoreAccessLinks.pageToScreen (target);
    // Only a positive result counts as confirmed: Done gives 1, while Cancel's 0 or a negative
    // result returns false.
    return dialog.RunAtRect (TRANS ("Edit Glissando"), target) > 0;
}
