#include "ui/controls/CNumeric.h"

#include "notation/DragState.h"
#include "music/NoteNames.h"
#include "notation/NoteNameParser.h"
#include "platform/NumberText.h"
#include "render/Cursors.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CNumericTextEditor.h"

#include <cmath>

// Centred, single-click editing, focus container, border 2, on top, the
// first colours (the theme replaces them on registration).
CNumeric::CNumeric()
{
    SetUpTextField (*this, juce::Justification::horizontallyCentred, 2);
    setColour (juce::Label::backgroundColourId, juce::Colour (0x7fc0c0c0));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffb0b0b0));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0xff808080));
}

// One byte each.
void CNumeric::SetFormat (std::uint32_t flags)
{
    m_bHundredths = (flags & 0xff) != 0;
    m_bChanged = ((flags >> 8) & 0xff) != 0;
    m_bPitch = ((flags >> 16) & 0xff) != 0;
    m_bEmptyAtMin = ((flags >> 24) & 0xff) != 0;
}

// Into m_min .. m_max, the minimum winning over a reversed range.
int CNumeric::Clamp (std::int64_t value) const
{
    if (value < m_min)
        return m_min;
    return static_cast<int> (std::min<std::int64_t> (value, m_max));
}

// Clamp, then the format.
juce::String CNumeric::FormatValue (int value) const
{
    const int v = Clamp (value);

    if (m_bPitch)
        return GetPitchName (v, 0, 0, MIDDLE_C_IS_C4);
    if (v == m_min && m_bEmptyAtMin)
        return {};
    if (m_bHundredths)
        return NumberText::Fixed (static_cast<double> (static_cast<float> (v) / 100.0f), 2);
    return juce::String (v);
}

// The shown text's value.
int CNumeric::GetValue() const
{
    return ValueOfText (getText());
}

// The typed number, clamped before it becomes an int (a huge or non-finite
// number never converts out of range).
int CNumeric::ValueOfText (const juce::String& text) const
{
    if (m_bPitch)
        return ParseNoteName (text, MIDDLE_C_IS_C4);

    if (m_bHundredths)
    {
        const double f = text.getDoubleValue();
        double v = 0.0;
        if (f > 0.0)
            v = (f + 0.001) * 100.0;
        else if (f < 0.0)
            v = -((-f + 0.001) * 100.0);

        if (std::isnan (v))
            return Clamp (0);
        if (v <= static_cast<double> (m_min))
            return m_min;
        if (v >= static_cast<double> (m_max))
            return Clamp (m_max);
        return Clamp (static_cast<std::int64_t> (std::trunc (v)));
    }

    // Leading sign and digits, saturating far beyond any int range.
    const juce::String trimmed = text.trimStart();
    int at = 0;
    bool negative = false;
    if (trimmed[0] == '-' || trimmed[0] == '+')
        negative = trimmed[at++] == '-';

    std::int64_t n = 0;
    for (; juce::CharacterFunctions::isDigit (trimmed[at]); ++at)
        n = std::min<std::int64_t> (n * 10 + (trimmed[at] - '0'), std::int64_t (1) << 40);

    return Clamp (negative ? -n : n);
}

// Rounded to the hundred in 64 bits.
int CNumeric::GetRoundedValue() const
{
    return static_cast<int> ((static_cast<std::int64_t> (GetValue()) * 100 + 49) / 100);
}

// Shown silently.
void CNumeric::SetValue (int value)
{
    setText (FormatValue (value), juce::dontSendNotification);
}

// Rounded, shown silently.
void CNumeric::SetRoundedValue (int value)
{
    SetValue (static_cast<int> ((static_cast<std::int64_t> (value) * 100 + 49) / 100));
}

// Range, then the value.
void CNumeric::SetRange (int min, int max, int value)
{
    SetMinMax (min, max);
    SetValue (value);
}

// Range only.
void CNumeric::SetMinMax (int min, int max)
{
    m_min = min;
    m_max = max;
}

// The group's colours.
void CNumeric::ColoursChanged()
{
    ApplyFieldColours (*this);
}

// The label and the bevel.
void CNumeric::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLabel (g, *this);
    DrawFieldBevel (g, *this);
}

// The field and its parent.
bool CNumeric::IsActive() const
{
    const auto* parent = getParentComponent();
    return isEnabled() && (parent == nullptr || parent->isEnabled());
}

// Coarse over the left half of a hundredths field.
int CNumeric::StepAt (int x) const
{
    return m_bHundredths && x < getWidth() / 2 ? m_coarseStep : m_fineStep;
}

// The silent empty text, then the value heard once.
void CNumeric::NotifyOnce()
{
    const juce::String shown = getText();
    setText ({}, juce::dontSendNotification);
    setText (shown, juce::sendNotificationSync);
}

namespace
{
    // The program's modifier flags from an event.
    void RecordNumericModifiers (const juce::MouseEvent& event)
    {
        gShiftDown = event.mods.isShiftDown();
        gAltDown = event.mods.isAltDown();
        gCtrlDown = event.mods.isCtrlDown();
    }
}

// Unchanged, the press point kept.
void CNumeric::mouseDown (const juce::MouseEvent& event)
{
    m_pressMods = event.mods.getRawFlags();
    if (! IsActive())
        return;

    RecordNumericModifiers (event);
    m_bChanged = false;
    m_pressX = event.x;
    m_pressY = event.y;
}

// Hidden pointer; a step up beyond 2 pixels or down from 3, the pointer
// put back at the press point.
void CNumeric::mouseDrag (const juce::MouseEvent& event)
{
    if (! IsActive())
        return;

    RecordNumericModifiers (event);
    SetCursor (this, 0);

    if (event.y == m_pressY)
        return;

    const int value = GetValue();
    const int step = StepAt (event.x);
    int next = value;

    if (event.y < m_pressY - 2 && value < m_max)
        next = value + step;
    else if (event.y >= m_pressY + 3 && value > m_min)
        next = value - step;
    else
        return;

    m_bChanged = true;
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
        localPointToGlobal (juce::Point<int> (m_pressX, m_pressY)).toFloat());
    SetValue (next);
}

// The pointer back; a click edits, a drag notifies once.
void CNumeric::mouseUp (const juce::MouseEvent& event)
{
    if (! IsActive())
        return;

    RecordNumericModifiers (event);
    SetCursor (this, 1);

    if (! m_bChanged)
        juce::Label::mouseUp (event);
    else
        NotifyOnce();
}

// One step by the wheel's direction, heard when the wheel rests.
void CNumeric::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! IsActive() || wheel.deltaY == 0.0f)
        return;

    RecordNumericModifiers (event);
    const int step = StepAt (event.x);
    const std::int64_t next = static_cast<std::int64_t> (GetValue()) + (wheel.deltaY > 0.0f ? step : -step);
    startTimer (250);
    m_bChanged = true;
    setText (FormatValue (Clamp (next)), juce::dontSendNotification);
}

// The single notification of a wheel gesture.
void CNumeric::timerCallback()
{
    stopTimer();
    NotifyOnce();
}

// The field's own editor in its editing colours, limited in length.
juce::TextEditor* CNumeric::createEditorComponent()
{
    auto* editor = new CNumericTextEditor (*this);
    editor->setFont (getLookAndFeel().getLabelFont (*this));
    copyAllExplicitColoursTo (*editor);

    const auto copy = [this, editor] (int from, int to)
    {
        if (isColourSpecified (from) || getLookAndFeel().isColourSpecified (from))
            editor->setColour (to, findColour (from));
    };
    copy (juce::Label::textWhenEditingColourId, juce::TextEditor::textColourId);
    copy (juce::Label::backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copy (juce::Label::outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);

    if (m_maxLength != -1)
        editor->setInputRestrictions (m_maxLength);

    m_pEditor = editor;
    return editor;
}

// The editor goes away.
void CNumeric::editorAboutToBeHidden (juce::TextEditor* editor)
{
    m_pEditor = nullptr;
    CLabel::editorAboutToBeHidden (editor);
}
