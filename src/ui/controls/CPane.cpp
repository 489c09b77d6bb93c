#include "ui/controls/CPane.h"

#include "ui/controls/CButton.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    const juce::String DIALOG_ID ("dlg");

    // The "dlg" ID when flagged.
    void MarkDialogColours (juce::Component& control, bool dialogColours)
    {
        if (dialogColours)
            control.setComponentID (DIALOG_ID);
    }
}

// No keyboard focus, not by click either.
CPane::CPane()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

CPane::~CPane() = default;

// Visibility.
void CPane::ShowPane (bool show)
{
    setVisible (show);
}

namespace
{
    // The nearest parent of a component that is a pane, or null.
    CPane* FindParentPane (const juce::Component& component)
    {
        for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* pane = dynamic_cast<CPane*> (parent))
                return pane;

        return nullptr;
    }
}

// Passed up to the nearest parent pane, in its coordinates.
void CPane::GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal)
{
    if (auto* parent = FindParentPane (*this))
        parent->GestureMagnify (event.getEventRelativeTo (parent), scale, horizontal);
}

// Passed up to the nearest parent pane.
void CPane::GestureMagnifyScale (float scale)
{
    if (auto* parent = FindParentPane (*this))
        parent->GestureMagnifyScale (scale);
}

// Passed up to the nearest parent pane, in its coordinates.
void CPane::GesturePan (const juce::MouseEvent& event, float dx, float dy)
{
    if (auto* parent = FindParentPane (*this))
        parent->GesturePan (event.getEventRelativeTo (parent), dx, dy);
}

// The framework's pinch as a magnify gesture, fingers taken as side by side.
void CPane::mouseMagnify (const juce::MouseEvent& event, float scaleFactor)
{
    GestureMagnify (event, scaleFactor, true);
}

// Visible, parented, placed.
void CPane::Adopt (juce::Component* child, juce::Rectangle<int> bounds)
{
    if (child == nullptr)
        return;

    child->setVisible (true);
    addChildComponent (child, -1);
    child->setBounds (bounds);
}

// The steps in order: ID, parent, bounds, colours, text, border,
// justification, front, font, fit.
void CPane::AddLabel (CLabel& label, juce::Rectangle<int> bounds, bool dialogColours, const juce::String& text,
                      juce::Justification justification, const juce::Font* fitFont)
{
    MarkDialogColours (label, dialogColours);
    Adopt (&label, bounds);
    AddColorListener (&label);
    label.setText (text, juce::dontSendNotification);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setJustificationType (justification);
    label.toFront (false);
    label.setFont (InterfaceFont (15.0f));

    if (fitFont != nullptr)
    {
        const int w = juce::roundToInt (fitFont->getStringWidthFloat (text)) + 2;
        label.setBounds (FitLabelBounds (label.getBounds(), justification, w));
    }
}

// Left, right or centred with integer halves.
juce::Rectangle<int> FitLabelBounds (juce::Rectangle<int> bounds, juce::Justification justification, int w)
{
    const int x = bounds.getX(), width = bounds.getWidth();

    if (justification.getFlags() == juce::Justification::left)
        return bounds.withWidth (w);

    if (justification.getFlags() == juce::Justification::right)
        return bounds.withX (x + width - w).withWidth (std::max (w, 0));

    const int c = x + width / 2, h = w / 2;
    return bounds.withX (c - h).withWidth (2 * h);
}

// ID, parent, bounds, listener, colours, front.
void CPane::AddListenedField (juce::Component& field, CColorListener& colours, juce::Rectangle<int> bounds,
                              bool dialogColours, const std::function<void()>& listen)
{
    MarkDialogColours (field, dialogColours);
    Adopt (&field, bounds);
    listen();
    AddColorListener (&colours);
    field.toFront (false);
}

// The common steps, then the format bytes.
void CPane::AddNumeric (CNumeric& field, juce::Label::Listener* listener, juce::Rectangle<int> bounds,
                        bool dialogColours, juce::uint32 formatFlags)
{
    AddListenedField (field, field, bounds, dialogColours, [&field, listener] {
        if (listener != nullptr)
            field.addListener (listener);
    });
    field.SetFormat (formatFlags);
}

// The common steps.
void CPane::AddEditBox (CEditBox& box, juce::Label::Listener* listener, juce::Rectangle<int> bounds,
                        bool dialogColours)
{
    AddListenedField (box, box, bounds, dialogColours, [&box, listener] {
        if (listener != nullptr)
            box.addListener (listener);
    });
}

// The common steps.
void CPane::AddComboBox (CComboBox& box, juce::ComboBox::Listener* listener, juce::Rectangle<int> bounds,
                         bool dialogColours)
{
    AddListenedField (box, box, bounds, dialogColours, [&box, listener] {
        if (listener != nullptr)
            box.addListener (listener);
    });
}

// Parent, bounds, text, listener, front, style and focus, colours, fit.
void CPane::AddButton (CButton& button, juce::Button::Listener* listener, juce::Rectangle<int> bounds,
                       int styleFlag, const juce::String& text, const juce::Font* fitFont)
{
    Adopt (&button, bounds);
    button.setButtonText (text);
    if (listener != nullptr)
        button.addListener (listener);
    button.toFront (false);
    button.m_bDlgStyle = (styleFlag & 0xff) != 0;
    button.setWantsKeyboardFocus ((styleFlag & 1) != 0);

    if ((styleFlag & 0xff) == 0)
    {
        const juce::Colour text = ThemeColour (TThemeRole::text);
        button.setColour (juce::TextButton::textColourOnId, text);
        button.setColour (juce::TextButton::textColourOffId, text);
    }

    if (fitFont != nullptr)
        button.setSize (juce::roundToInt (fitFont->getStringWidthFloat (text)) + 20, button.getHeight());
}

// Title and flag, repainted; no listener, not brought forward.
void CPane::AddGroupBox (CGroupBox& box, juce::Rectangle<int> bounds, int dialogStyle, const juce::String& title)
{
    Adopt (&box, bounds);
    box.m_title = title;
    box.m_dlgStyle = static_cast<juce::uint8> (dialogStyle);
    box.repaint();
}

// Visible child with bounds.
void CPane::AddChild (juce::Component* child, int x, int y, int width, int height)
{
    Adopt (child, { x, y, width, height });
}

// Visible child with bounds.
void CPane::AddChild (juce::Component* child, juce::Rectangle<int> bounds)
{
    Adopt (child, bounds);
}

// Visible child as it is.
void CPane::AddChild (juce::Component* child)
{
    if (child == nullptr)
        return;

    child->setVisible (true);
    addChildComponent (child, -1);
}

// The whole component.
void CPane::RepaintPane (juce::Component* component)
{
    if (component != nullptr)
        component->repaint();
}

// Visible in the pane, then the glyph button's command fields.
void AddCommandButton (CFontCharBtn& button, juce::Component* pane, juce::Button::Listener* listener, int code,
                       bool dropMarker)
{
    button.setVisible (true);
    if (pane != nullptr)
        pane->addChildComponent (&button, -1);

    if (listener != nullptr)
        button.addListener (listener);
    button.m_bRounded = true;
    button.m_fontHeight = 16;
    button.m_glyphOffset = 0;
    button.setEnabled (true);
    button.m_charCode = code;
    button.m_onColour = 0xffe0e0e0;
    button.m_bMarker = dropMarker;
}
