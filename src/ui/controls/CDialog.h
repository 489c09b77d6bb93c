#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CScroLLBarLF.h"

// Where a call-out frame goes beside its target: its bounds and the tip of
// its pointer (screen coordinates).
struct TFramePlacement
{
    juce::Rectangle<int> bounds;
    juce::Point<float> tip;
};

// Places a frame of size w x h beside a target within a display's user area:
// below, right, left or above, whichever clamped centre lies nearest its
// anchor on the target (ties keep that order; a segment wholly outside the
// area costs 1000).
TFramePlacement PlaceFrame (juce::Rectangle<int> target, juce::Rectangle<int> area, int w, int h);

// Where a call-out of size w x h beside a target (screen coordinates) is
// kept: the part of the target's display that the main window covers, when
// the call-out fits in it, so that its buttons never fall past the window's
// edges; otherwise the display's user area.
juce::Rectangle<int> PlacementArea (juce::Rectangle<int> target, int w, int h);

// The base of every modal dialog. Its controls live in this component,
// which sits in a borderless desktop window, the frame: a call-out with a
// title bar and a pointer toward the edited item. The base adds "Done"
// (ends with 1 by convention) and "Cancel" (0), ends on Escape (0) and
// presses "Done" on Return or the keypad Enter, runs modally and keeps the
// list of open dialogs (the floating windows are not always on top while
// one exists).
class CDialog : public CPane, public juce::Timer
{
public:
    // The call-out frame.
    class CDlgFrame : public CPane
    {
    public:
        explicit CDlgFrame (CDialog& owner);

        // Stores the target and places the frame beside it.
        void SetTarget (juce::Rectangle<int> target, juce::Rectangle<int> area);

        // Keeps the position for a drag.
        void mouseDown (const juce::MouseEvent& event) override;

        // Moves the frame; the pointer is gone for good.
        void mouseDrag (const juce::MouseEvent& event) override;

        // Body with pointer, title bar, title, outline, shadow.
        void paint (juce::Graphics& g) override;

        // To the owning dialog.
        bool keyPressed (const juce::KeyPress& key) override;

        // The dialog at (10, 34), 20 narrower and 44 lower.
        void resized() override;

        // Only the running frame receives events; the main window keeps
        // the moves and resizes of its own frame.
        bool canModalEventBeSentToComponent (const juce::Component* component) override;

        // An outside click ends a dialog that asks for it with 0.
        void inputAttemptWhenModal() override;

        juce::Rectangle<int> m_target;       // screen; empty = no pointer
        CDialog* m_pDialog = nullptr;         // placed by resized
        CDialog* m_pOwner = nullptr;          // receives keys and outside clicks
        juce::Point<int> m_dragOrigin;
        juce::Point<float> m_pointerTip;
        bool m_bCancelOnOutsideClick = false;
    };

    explicit CDialog (const juce::String& title);
    ~CDialog() override;

    // Escape ends with 0, Return and the keypad Enter press "Done" (never
    // with Shift, Ctrl or Alt); the key is not consumed.
    bool keyPressed (const juce::KeyPress& key) override;

    bool canModalEventBeSentToComponent (const juce::Component*) override { return false; }

    // The frame's look and feel, the font, "Done" and "Cancel" at the
    // right. A dialog sizes its frame first, then calls this.
    virtual void BuildControls();

    // Points at a component's screen bounds.
    virtual int RunNearComponent (juce::Component* component, const juce::String& title);

    // Points at a screen rectangle on the display that holds its centre.
    virtual int RunAtRect (const juce::String& title, juce::Rectangle<int> rect);

    // Points at a 10 x 10 target at the point.
    virtual int RunAtPoint (const juce::String& title, juce::Point<int> point);

    // Titles the frame and runs it.
    virtual int RunWithTitle (const juce::String& title);

    // Runs the frame's modal loop; the code passed to EndDialog.
    virtual int RunModal();

    virtual void HideDone();
    virtual void HideCancel();

    // Clicks "Done" as the mouse would.
    virtual void PressDone();

    // Hides the frame and leaves the modal loop with the code.
    virtual void EndDialog (int code);

    // What a dialog's table (CDlgTable) hands to it: a click on a cell
    // (row, column id, the position within the row, the modifier keys), the
    // painting of a cell and of a row's background. Nothing here.
    virtual void TableCellClicked (int, int, int, int, const juce::ModifierKeys&) {}
    virtual void PaintTableCell (juce::Graphics&, int, int, int, int, bool) {}
    virtual void PaintTableRow (juce::Graphics&, int, int, int, bool) {}

    // Sizes the frame for a content size and centres it.
    void SetDialogSize (int width, int height);

    // Opens the edit label's editor or focuses the component, once.
    void timerCallback() override;

    juce::Label* m_pEditLabel = nullptr;
    juce::Component* m_pFocusComp = nullptr;
    void* m_pDialogData = nullptr;    // owners' use; the base only clears it
    void* m_pDialogExtra = nullptr;   // owners' use; the base only clears it
    CDlgFrame m_frame;
    juce::Font m_font;
    CButton m_done;
    CButton m_cancel;
    CScroLLBarLF m_scrollBarLF;   // the look of the dialog's scroll bars
};

// The open dialogs in creation order, and the frame of the one running.
extern juce::Array<CDialog*> gOpenDialogs;
extern CDialog::CDlgFrame* gCurDlgFrame;

// The floating keyboard and video windows (null while closed), kept from
// being always on top while a dialog exists.
extern juce::Component* gKeyboardWindow;
extern juce::Component* gVideoWindow;

// Width of the main display's total area, read at start-up; 0 before.
extern int gMainDisplayWidth;

// The main window, beside which a wide dialog is placed (installed by the
// application; null until then).
extern juce::Component* (*gDialogMainWindow)();

// Gives the keyboard focus to the main view, with its window's input focus,
// when the last modal run ends (installed with the main view; null until
// then).
extern void (*gDialogFocusMainView)();

// Forgets the open dialogs, the floating windows and the main display.
void ResetDialogGlobals();
