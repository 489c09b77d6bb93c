#include "ui/controls/CDialog.h"

#include "platform/CStartupClock.h"
#include "prefs/TPrefs.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/CModalFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

juce::Array<CDialog*> gOpenDialogs;
CDialog::CDlgFrame* gCurDlgFrame = nullptr;
juce::Component* gKeyboardWindow = nullptr;
juce::Component* gVideoWindow = nullptr;
int gMainDisplayWidth = 0;
juce::Component* (*gDialogMainWindow)() = nullptr;
void (*gDialogFocusMainView)() = nullptr;

namespace
{
    constexpr int POINTER_LENGTH = 9;
    constexpr juce::uint32 FRAME_SHADOW_COLOUR = 0xcc000000;
    constexpr int FRAME_SHADOW_RADIUS = 5;
    constexpr int FRAME_SHADOW_OFFSET = 2;

    // What a frame's picture depends on.
    struct TFrameLook
    {
        int width = 0, height = 0;
        bool pointed = false;            // a bubble with its pointer at tip
        juce::Point<float> tip;
        juce::String title;
        juce::uint32 background = 0, title1 = 0, title2 = 0;

        bool operator== (const TFrameLook& other) const
        {
            return width == other.width && height == other.height && pointed == other.pointed && tip == other.tip
                   && title == other.title && background == other.background && title1 == other.title1
                   && title2 == other.title2;
        }
    };

    // A frame's body with its title bar and outline, and the body's alpha
    // blurred for its shadow.
    struct TFramePicture
    {
        TFrameLook look;
        juce::Image body;
        juce::Image shadow;
    };

    // The pictures of the frames painted last, the latest first: a dialog
    // repaints its frame at every change inside it, and blurring the shadow
    // anew each time was most of the cost of painting a dialog.
    std::vector<TFramePicture>& KeptFramePictures()
    {
        static std::vector<TFramePicture> kept;
        return kept;
    }

    // Draws the frame's body for the look.
    juce::Image DrawFrameBody (const TFrameLook& look)
    {
        juce::Image image (juce::Image::ARGB, look.width - 5, look.height - 5, true);
        juce::Graphics ig (image);
        const juce::Rectangle<float> whole (0.0f, 0.0f, static_cast<float> (look.width), static_cast<float> (look.height));
        juce::Path body;

        if (look.pointed)
            body.addBubble (whole.reduced (9.0f), whole, look.tip, 5.0f, 10.0f);
        else
            body.addRoundedRectangle (whole.reduced (9.0f), 5.0f);

        ig.setColour (juce::Colour (look.background));
        ig.fillPath (body);

        const juce::Rectangle<float> bar (14.0f, 14.0f, static_cast<float> (look.width - 28), 20.0f);
        ig.setGradientFill (juce::ColourGradient (juce::Colour (look.title1), 14.0f, 0.0f, juce::Colour (look.title2), 14.0f,
                                                  34.0f, false));
        ig.fillRoundedRectangle (bar, 5.0f);

        ig.setColour (juce::Colours::white);
        ig.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
        ig.drawText (look.title, bar, juce::Justification::centred, true);

        ig.setColour (juce::Colour (0xccffffff));
        ig.strokePath (body, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        return image;
    }

    // The kept picture of the look, made when missing (three are kept).
    const TFramePicture& FramePicture (const TFrameLook& look)
    {
        auto& kept = KeptFramePictures();
        auto found = std::find_if (kept.begin(), kept.end(), [&look] (const TFramePicture& p) { return p.look == look; });

        if (found == kept.end())
        {
            TFramePicture made { look, DrawFrameBody (look), {} };
            // The blurred alpha, as a drop shadow fills it with its colour.
            made.shadow = juce::Image (juce::Image::SingleChannel, made.body.getWidth(), made.body.getHeight(), true);
            juce::Graphics sg (made.shadow);
            juce::DropShadow (juce::Colours::white, FRAME_SHADOW_RADIUS, {}).drawForImage (sg, made.body);

            if (kept.size() >= 3)
                kept.pop_back();
            found = kept.insert (kept.begin(), std::move (made));
        }
        else if (found != kept.begin())
        {
            std::rotate (kept.begin(), found, found + 1);
            found = kept.begin();
        }

        return *found;
    }

    // The floating windows' always-on-top state.
    void SetFloatingOnTop (bool onTop)
    {
        for (auto* window : { gKeyboardWindow, gVideoWindow })
            if (window != nullptr)
                window->setAlwaysOnTop (onTop);
    }

    // The user area of the display that holds a point (the main one when
    // none does).
    juce::Rectangle<int> UserAreaAt (juce::Point<int> point)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        if (const auto* display = displays.getDisplayForPoint (point))
            return display->userArea;
        if (const auto* main = displays.getPrimaryDisplay())
            return main->userArea;
        return {};
    }

    // The target's centre with integer halves.
    juce::Point<int> TargetCentre (juce::Rectangle<int> target)
    {
        return { target.getX() + target.getWidth() / 2, target.getY() + target.getHeight() / 2 };
    }
}

// The window's part of the display when the frame fits in it, else the
// display's user area.
juce::Rectangle<int> PlacementArea (juce::Rectangle<int> target, int w, int h)
{
    const auto display = UserAreaAt (TargetCentre (target));
    auto* window = gDialogMainWindow != nullptr ? gDialogMainWindow() : nullptr;
    if (window == nullptr || ! window->isShowing())
        return display;
    const auto inWindow = display.getIntersection (window->getScreenBounds());
    return inWindow.getWidth() >= w && inWindow.getHeight() >= h ? inWindow : display;
}

// Four candidates scored by distance to their anchors.
TFramePlacement PlaceFrame (juce::Rectangle<int> target, juce::Rectangle<int> area, int w, int h)
{
    const int x = target.getX(), y = target.getY(), tw = target.getWidth(), th = target.getHeight();
    const int cx = x + tw / 2, cy = y + th / 2, hw = w / 2, hh = h / 2;

    struct TCandidate
    {
        juce::Point<float> anchor, from, to;
    };

    const auto P = [] (int px, int py) { return juce::Point<float> (static_cast<float> (px), static_cast<float> (py)); };
    const TCandidate candidates[] = {
        { P (cx, y + th), P (cx - hw, y + th + hh + POINTER_LENGTH), P (cx + hw, y + th + hh + POINTER_LENGTH) },
        { P (x + tw, cy), P (x + tw + hw + POINTER_LENGTH, cy - hh), P (x + tw + hw + POINTER_LENGTH, cy + hh) },
        { P (x, cy), P (x - (hw + POINTER_LENGTH), cy - hh), P (x - (hw + POINTER_LENGTH), cy + hh) },
        { P (cx, y), P (cx - hw, y - (hh + POINTER_LENGTH)), P (cx + hw, y - (hh + POINTER_LENGTH)) },
    };

    const float left = static_cast<float> (area.getX() + hw), right = static_cast<float> (area.getRight() - hw);
    const float top = static_cast<float> (area.getY() + hh), bottom = static_cast<float> (area.getBottom() - hh);
    const auto clampPoint = [&] (juce::Point<float> p) {
        return juce::Point<float> (std::max (left, std::min (p.x, right)), std::max (top, std::min (p.y, bottom)));
    };
    const auto inside = [&] (juce::Point<float> p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
    const juce::Point<float> centre = P (cx, cy);

    float best = 0.0f;
    juce::Point<float> bestCentre, bestTip;

    for (size_t i = 0; i < std::size (candidates); ++i)
    {
        const auto& c = candidates[i];
        const auto a = clampPoint (c.from), b = clampPoint (c.to);
        const auto d = b - a;
        const float length2 = d.x * d.x + d.y * d.y;
        float t = 0.0f;
        if (length2 > 0.0f)
            t = std::clamp (((centre - a).x * d.x + (centre - a).y * d.y) / length2, 0.0f, 1.0f);
        const auto point = a + d * t;

        // A segment touches the area when an end lies inside or it crosses
        // the area (horizontal segments across x, vertical across y).
        bool touches = inside (c.from) || inside (c.to);
        if (! touches && c.from.y == c.to.y)
            touches = c.from.y >= top && c.from.y <= bottom && c.from.x <= right && c.to.x >= left;
        if (! touches && c.from.x == c.to.x)
            touches = c.from.x >= left && c.from.x <= right && c.from.y <= bottom && c.to.y >= top;

        const float score = point.getDistanceFrom (c.anchor) + (touches ? 0.0f : 1000.0f);
        if (i == 0 || score < best)
        {
            best = score;
            bestCentre = point;
            bestTip = c.anchor;
        }
    }

    return { { static_cast<int> (bestCentre.x - static_cast<float> (hw)),
               static_cast<int> (bestCentre.y - static_cast<float> (hh)), w, h },
             bestTip };
}

// Bound to its dialog.
CDialog::CDlgFrame::CDlgFrame (CDialog& owner) : m_pDialog (&owner), m_pOwner (&owner)
{
}

// Target, then the placement, keeping the size.
void CDialog::CDlgFrame::SetTarget (juce::Rectangle<int> target, juce::Rectangle<int> area)
{
    m_target = target;
    const auto placement = PlaceFrame (target, area, getWidth(), getHeight());
    m_pointerTip = placement.tip;
    setBounds (placement.bounds);
}

// The frame's position.
void CDialog::CDlgFrame::mouseDown (const juce::MouseEvent&)
{
    m_dragOrigin = getPosition();
}

// No more pointer; the frame follows the mouse.
void CDialog::CDlgFrame::mouseDrag (const juce::MouseEvent& event)
{
    m_target = {};
    const auto offset = event.getOffsetFromDragStart();
    setBounds (m_dragOrigin.x + offset.x, m_dragOrigin.y + offset.y, getWidth(), getHeight());
    repaint();
}

// Drawn into a picture 5 smaller, then through the drop shadow.
void CDialog::CDlgFrame::paint (juce::Graphics& g)
{
    // A dialog on the screen waits for a person: a start-up still being
    // timed (the New Score dialog of an empty start) is over here.
    FinishStartupClock();

    const int w = getWidth(), h = getHeight();
    if (w <= 5 || h <= 5)
        return;

    const bool pointed = m_target.getWidth() > 0 && m_target.getHeight() > 0;
    const auto tip = pointed ? m_pointerTip - getScreenPosition().toFloat()
                                   + juce::Point<float> (static_cast<float> (POINTER_LENGTH), static_cast<float> (POINTER_LENGTH))
                             : juce::Point<float>();
    const TFramePicture& picture = FramePicture ({ w, h, pointed, tip, getName(), gPrefs.m_theme.dlgBackC,
                                                   ThemeColour (TThemeRole::title1).getARGB(),
                                                   ThemeColour (TThemeRole::title2).getARGB() });

    // What a drop shadow of the body does, from the kept pictures.
    g.setColour (juce::Colour (FRAME_SHADOW_COLOUR));
    g.drawImageAt (picture.shadow, FRAME_SHADOW_OFFSET, FRAME_SHADOW_OFFSET, true);
    g.setOpacity (1.0f);
    g.drawImageAt (picture.body, 0, 0);
}

// The owning dialog decides.
bool CDialog::CDlgFrame::keyPressed (const juce::KeyPress& key)
{
    return m_pOwner != nullptr && m_pOwner->keyPressed (key);
}

// The dialog inside the frame's margins.
void CDialog::CDlgFrame::resized()
{
    if (m_pDialog != nullptr)
        m_pDialog->setBounds (10, 34, getWidth() - 20, getHeight() - 44);
}

// Only the running frame: the main window's frame is moved and resized by
// the window manager, while a press, key or drop there could edit or free
// the items a dialog points into.
bool CDialog::CDlgFrame::canModalEventBeSentToComponent (const juce::Component* component)
{
    return component != nullptr && component == gCurDlgFrame;
}

// Cancelled from outside, or the framework's default.
void CDialog::CDlgFrame::inputAttemptWhenModal()
{
    if (m_bCancelOnOutsideClick && m_pOwner != nullptr)
        m_pOwner->EndDialog (0);
    else
        CPane::inputAttemptWhenModal();
}

// Frame on the desktop, the dialog inside it, registered in the list.
CDialog::CDialog (const juce::String& title) : m_frame (*this)
{
    m_frame.setOpaque (false);
    m_frame.addAndMakeVisible (this);
    m_frame.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    m_frame.m_pDialog = this;
    m_frame.m_pOwner = this;
    m_frame.m_bCancelOnOutsideClick = false;
    m_frame.setName (title);
    m_pEditLabel = nullptr;
    m_pFocusComp = nullptr;
    setVisible (true);

    if (gOpenDialogs.isEmpty())
        SetFloatingOnTop (false);
    gOpenDialogs.add (this);
}

// Out of the list; the floating windows on top again after the last.
CDialog::~CDialog()
{
    stopTimer();
    gCurDlgFrame = nullptr;
    gOpenDialogs.removeFirstMatchingValue (this);
    if (gOpenDialogs.isEmpty())
        SetFloatingOnTop (true);

    if (m_frame.isCurrentlyModal (false))
        m_frame.exitModalState (0);
    m_frame.removeChildComponent (this);
    m_frame.removeFromDesktop();
}

// Escape cancels, Return and the keypad Enter press "Done".
bool CDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
        EndDialog (0);
    else if (code == juce::KeyPress::returnKey || code == 0x50003)
        PressDone();

    return false;
}

// Look and feel, font, the two buttons at the right, focus order.
void CDialog::BuildControls()
{
    if (&m_frame.getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel())
        m_frame.setLookAndFeel (&juce::LookAndFeel::getDefaultLookAndFeel());

    m_font = InterfaceFont (15.0f);
    const juce::String doneText = TRANS ("Done"), cancelText = TRANS ("Cancel");
    const int W = std::max (juce::roundToInt (m_font.getStringWidthFloat (doneText)),
                            juce::roundToInt (m_font.getStringWidthFloat (cancelText)));
    const int x = getWidth() - (W + 30);

    for (auto* button : { &m_done, &m_cancel })
    {
        addAndMakeVisible (button);
        button->addListener (this);
        button->toFront (false);
        button->m_bDlgStyle = true;
        button->setWantsKeyboardFocus (true);
    }

    m_done.setBounds (x, 10, W + 20, 22);
    m_done.setButtonText (doneText);
    m_done.m_bDefault = true;
    m_cancel.setBounds (x, 36, W + 20, 21);
    m_cancel.setButtonText (cancelText);
    m_done.setExplicitFocusOrder (1);
    m_cancel.setExplicitFocusOrder (2);
}

// The component's screen bounds.
int CDialog::RunNearComponent (juce::Component* component, const juce::String& title)
{
    return RunAtRect (title, component != nullptr ? component->getScreenBounds() : juce::Rectangle<int>());
}

// Target, placement on its display, run.
int CDialog::RunAtRect (const juce::String& title, juce::Rectangle<int> rect)
{
    m_frame.m_target = rect;
    m_frame.SetTarget (rect, PlacementArea (rect, m_frame.getWidth(), m_frame.getHeight()));
    return RunWithTitle (title);
}

// A 10 x 10 target.
int CDialog::RunAtPoint (const juce::String& title, juce::Point<int> point)
{
    return RunAtRect (title, { point.x, point.y, 10, 10 });
}

// Title, run.
int CDialog::RunWithTitle (const juce::String& title)
{
    m_frame.setName (title);
    return RunModal();
}

// A target beyond the main display moves left first; then the loop.
int CDialog::RunModal()
{
    gCurDlgFrame = &m_frame;
    auto& target = m_frame.m_target;

    if (gMainDisplayWidth > 0 && target.getRight() > gMainDisplayWidth)
    {
        target.setX (gMainDisplayWidth - target.getWidth());
        m_frame.SetTarget (target, PlacementArea (target, m_frame.getWidth(), m_frame.getHeight()));
    }

    const CModalFocus focus;
    m_frame.setVisible (true);
    return m_frame.runModalLoop();
}

// "Done" hidden.
void CDialog::HideDone()
{
    m_done.setVisible (false);
}

// "Cancel" hidden.
void CDialog::HideCancel()
{
    m_cancel.setVisible (false);
}

// As a click on "Done".
void CDialog::PressDone()
{
    m_done.triggerClick();
}

// Out of the loop, hidden (in this order: the framework cancels a modal
// component that is hidden, with 0, so hiding first would lose the code).
void CDialog::EndDialog (int code)
{
    m_frame.exitModalState (code);
    m_frame.setVisible (false);
}

// The frame for a content size.
void CDialog::SetDialogSize (int width, int height)
{
    m_frame.centreWithSize (width + 20, height + 50);
}

// Editor or focus once the dialog is on the screen, then no more.
void CDialog::timerCallback()
{
    if (! isShowing())
        return;
    if (m_pEditLabel != nullptr && m_pEditLabel->isShowing())
        m_pEditLabel->showEditor();
    // A focus field on a page that is not shown waits for none.
    if (m_pFocusComp != nullptr && m_pFocusComp->isShowing())
        m_pFocusComp->grabKeyboardFocus();
    stopTimer();
}

// No dialogs, no floating windows, no main display.
void ResetDialogGlobals()
{
    gOpenDialogs.clear();
    gCurDlgFrame = nullptr;
    gKeyboardWindow = nullptr;
    gVideoWindow = nullptr;
    gMainDisplayWidth = 0;
    gDialogMainWindow = nullptr;
    gDialogFocusMainView = nullptr;
}
