#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CButton;
class CColorListener;
class CComboBox;
class CEditBox;
class CFontCharBtn;
class CGroupBox;
class CLabel;
class CNumeric;

// The base component of every pane, side panel, tool box and dialog. It
// listens to its own controls (buttons, labels, combo boxes; the base
// handlers do nothing) and adds controls the program's standard way:
// visible child, bounds, listener, colour registration, brought to the
// front without focus. A control added with dialog colouring carries the
// component ID "dlg"; any non-empty ID selects the dialog colours. The pane
// owns its controls as members; the Add operations never allocate.
class CPane : public juce::Component,
              public juce::Button::Listener,
              public juce::Label::Listener,
              public juce::ComboBox::Listener,
              public juce::SettableTooltipClient
{
public:
    CPane();
    ~CPane() override;

    void buttonClicked (juce::Button*) override {}
    void labelTextChanged (juce::Label*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    // Shows or hides the pane.
    virtual void ShowPane (bool show);

    // Empty in the base.
    virtual void PaneHook() {}

    // Told when a side panel's page becomes the page shown (true) or
    // stops being it (false); empty in the base.
    virtual void PaneActivated (bool active) { juce::ignoreUnused (active); }

    // The side-panel slide: told before the pane slides in (true) or out,
    // and when it has slid in (true) or out. Empty in the base.
    virtual void SlideStart (bool opening) { juce::ignoreUnused (opening); }
    virtual void SlideEnd (bool opened) { juce::ignoreUnused (opened); }

    // The gesture callbacks: a pinch (scale against the last step; horizontal
    // when the fingers lie more side by side than above each other), a pinch
    // with its scale alone, and a pan by dx, dy pixels. By default each hands
    // the event, in the parent's coordinates, to the nearest parent pane.
    virtual void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal);
    virtual void GestureMagnifyScale (float scale);
    virtual void GesturePan (const juce::MouseEvent& event, float dx, float dy);

    // A trackpad pinch feeds GestureMagnify.
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;

    // A label with its text (no notification), no border, the justification,
    // the interface font at 15; with a fit font, the width fitted to the text.
    void AddLabel (CLabel& label, juce::Rectangle<int> bounds, bool dialogColours, const juce::String& text,
                   juce::Justification justification, const juce::Font* fitFont = nullptr);

    // In the Add helpers below a null listener leaves the control unheard
    // (its owner reads it when the dialog ends).

    // A numeric field listened to by the listener, with its four format bytes.
    void AddNumeric (CNumeric& field, juce::Label::Listener* listener, juce::Rectangle<int> bounds,
                     bool dialogColours, juce::uint32 formatFlags);

    // An edit box listened to by the listener.
    void AddEditBox (CEditBox& box, juce::Label::Listener* listener, juce::Rectangle<int> bounds, bool dialogColours);

    // A combo box listened to by the listener.
    void AddComboBox (CComboBox& box, juce::ComboBox::Listener* listener, juce::Rectangle<int> bounds,
                      bool dialogColours);

    // A button (also a check box or radio button) with its text and style
    // flag: focus wanted for an odd flag, the text colours m_theme.textC for
    // flag 0; with a fit font the width becomes the text width + 20.
    void AddButton (CButton& button, juce::Button::Listener* listener, juce::Rectangle<int> bounds, int styleFlag,
                    const juce::String& text, const juce::Font* fitFont = nullptr);

    // A group box with its title and dialog-style flag.
    void AddGroupBox (CGroupBox& box, juce::Rectangle<int> bounds, int dialogStyle, const juce::String& title);

    // A visible child, with bounds when given.
    void AddChild (juce::Component* child, int x, int y, int width, int height);
    void AddChild (juce::Component* child, juce::Rectangle<int> bounds);
    void AddChild (juce::Component* child);

    // Repaints the whole component.
    static void RepaintPane (juce::Component* component);

    void* m_pPaneData = nullptr;   // owners' use; the base only clears it
    int m_paneTag = 0;             // owners' use; the base only clears it

private:
    // Visible child of the pane (skipped for null), with bounds.
    void Adopt (juce::Component* child, juce::Rectangle<int> bounds);

    // The common steps of the listened fields: ID, parent, bounds, the
    // listener (added by listen), colour registration, front.
    void AddListenedField (juce::Component& field, CColorListener& colours, juce::Rectangle<int> bounds,
                           bool dialogColours, const std::function<void()>& listen);
};

// A glyph button for a command: added visibly without bounds, the listener,
// rounded face, glyph 16 with offset 0, enabled, the code as its character,
// on colour 0xFFE0E0E0 and the drop-down marker flag.
void AddCommandButton (CFontCharBtn& button, juce::Component* pane, juce::Button::Listener* listener, int code,
                       bool dropMarker);

// The x and width of a label fitted to a text width w (already rounded + 2):
// left keeps the left edge, right the right edge, others centre on the old
// centre with integer halves.
juce::Rectangle<int> FitLabelBounds (juce::Rectangle<int> bounds, juce::Justification justification, int w);
