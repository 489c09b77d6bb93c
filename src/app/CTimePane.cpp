/*
 * Shows the cursor's place in the music inside the transport bar and lets the user switch displays
 * and turn pages there. Update copies position, tempo, meter, page and load into the child fields,
 * mostly through SetField, which repaints a field only when its values differ; each field turns
 * its values into text when it paints. The SMPTE text is the exception, worked out from the scores
 * at paint time. The layout hangs on gPrefs and on gShowTempoMeter, which CTransport::resized
 * computes, so a display switch changes the preference and has the transport laid out again.
 */
#include "app/CTimePane.h"

#include "app/CGotoDlg.h"
#include "app/CMainView.h"
#include "app/CTransportMenus.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "app/CTransport.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/TimeHelpers.h"
#include "ui/controls/FacePainters.h"

#include <cmath>

namespace
{
    // A filled triangle in a square, pointing left or right.
    void FillArrowTriangle (juce::Graphics& g, juce::Rectangle<int> square, bool left)
    {
        // The shorter side of the square becomes no base: the triangle's base is one full vertical
        // side and its tip the middle of the opposite side, so it always fills the square's width
        // and height.
        const auto r = square.toFloat();
        juce::Path path;
        if (left)
            path.addTriangle (r.getRight(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getCentreY());
        else
            path.addTriangle (r.getX(), r.getY(), r.getX(), r.getBottom(), r.getRight(), r.getCentreY());
        g.fillPath (path);
    }

    // The digit advance of the display, pixels.
    int TimeDigitAdvance() { return gWideLayout ? 16 : 12; }

    // The digits' font: "Arial" 30 (42 wide) at three quarters width.
    juce::Font TimeDigitFont (float points)
    {
        return juce::Font ("Arial", points, juce::Font::plain).withHorizontalScale (0.75f);
    }

    // The labels' font: "Arial" 11 (14 wide).
    juce::Font TimeLabelFont() { return juce::Font ("Arial", gWideLayout ? 14.0f : 11.0f, juce::Font::plain); }

    // The field under each label, and the label.
    constexpr std::pair<int, const char*> kTimeLabels[] = {
        { CTimePane::KIND_BAR, "Bar" },
        { CTimePane::KIND_BEAT, "Beat" },
        { CTimePane::KIND_CLOCK, "Clock" },
        { CTimePane::KIND_PAGE, "Page" },
    };
}

// The eight fields with their start values; SMPTE hidden, CPU shown.
CTimePane::CTimePane()
{
    setName ("TimePane");
    // Indexed by TKind, so the order must stay that of the enum: bar 1, beat 1, clock 0, page 1,
    // then SMPTE, CPU and tempo at 0 and the meter's numerator 4. With the denominator set below,
    // the meter starts as 4/4.
    const int starts[NUM_KINDS] = { 1, 1, 0, 1, 0, 0, 0, 4 };
    for (int kind = 0; kind < NUM_KINDS; ++kind)
    {
        CDigitPane& pane = m_digits[static_cast<size_t> (kind)];
        pane.m_kind = kind;
        pane.m_value = starts[kind];
        pane.m_value2 = kind == KIND_METER ? 4 : 0;
        addAndMakeVisible (pane);
        // Presses and hovering fall through to the time pane, so its mouse handlers get positions
        // in its own coordinates, the ones the arrow rectangles are kept in.
        pane.setInterceptsMouseClicks (false, false);
    }
    m_digits[KIND_SMPTE].setVisible (false);
    m_digits[KIND_TEMPO].setVisible (false);
    m_digits[KIND_METER].setVisible (false);
}

// The fields go with the pane.
CTimePane::~CTimePane() = default;

// See the header.
std::vector<TDigitRun> CTimePane::GetDigitRuns (int kind, int value)
{
    // The first run is the number itself, ending at the field's right edge; padding comes as
    // further runs to its left. Beat 3 gets one zero at full strength and reads 03, while clock 45
    // is padded inside its own text to 045.
    std::vector<TDigitRun> runs { { juce::String (value), 0, 1.0f } };
    if (kind == KIND_BAR)
    {
        // The dim zeros fill the places from the number's length up to four. Bar 7 has one digit,
        // so zeros go 1, 2 and 3 advances left; bar 1000 fills the field and gets none.
        const int digits = juce::String (std::abs (value)).length();
        for (int i = digits; i < 4 && value < 1000; ++i)
            runs.push_back ({ "0", i, 0.2f });
    }
    else if (kind == KIND_BEAT && value < 10)
        runs.push_back ({ "0", 1, 1.0f });
    else if (kind == KIND_CLOCK)
        runs[0].text = juce::String::formatted ("%03d", value);
    return runs;
}

// A beat length below 1 clock (a damaged meter) shows the first beat at clock 0.
void CTimePane::SplitClock (double clock, int beatClocks, int& beat, int& clockInBeat)
{
    // The early return also keeps a zero beat length away from the division below.
    if (beatClocks < 1 || clock < 0.0)
    {
        beat = 0;
        clockInBeat = 0;
        return;
    }
    // The fraction of a clock is dropped before splitting. With beats of 480 clocks, clock 1000.7
    // becomes 1000, which is beat index 2 and clock 40; Update adds 1 to the beat for display.
    const int whole = static_cast<int> (clock);
    beat = whole / beatClocks;
    clockInBeat = whole % beatClocks;
}

// See the header.
juce::String CTimePane::TempoText (int hundredths)
{
    // Whole tempos leave here, so 12000 gives "120". The loop below then only sees texts with a
    // digit other than 0 after the point and cannot eat into the whole part: 12050 goes from
    // "120.50" to "120.5", and 12005 stays "120.05".
    if (hundredths % 100 == 0)
        return juce::String (hundredths / 100);
    juce::String text = juce::String (hundredths / 100.0, 2);
    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text;
}

// The main score's time at the cursor plus its time-code start, at the
// shown score's frame rate; zeros without tracks and bars.
juce::String CTimePane::SmpteText()
{
    // Both scores are needed, since the position and the frame rate are read from the shown score
    // and the time from the main one. The track and bar counts are checked before GetClockTime is
    // asked.
    if (gMainScore == nullptr || gScore == nullptr || gMainScore->GetNumTracks() == 0
        || gMainScore->GetNumBars() == 0)
        return "00:00:00:00";
    const TScoreContext& context = gScore->GetContext();
    const double ms = gMainScore->GetClockTime (context.m_measure, static_cast<int> (context.m_clock));
    return FormatTimeCode (gScore->m_settings.timeCode.type, 0, static_cast<int> (ms));
}

// See the header.
void CTimePane::SetField (int kind, int value, int value2)
{
    CDigitPane& pane = m_digits[static_cast<size_t> (kind)];
    // Update runs again and again while the transport ticks, so an unchanged field must not cause
    // a repaint. Fields other than the meter leave value2 at its default 0, which matches what the
    // constructor stored for them.
    if (pane.m_value == value && pane.m_value2 == value2)
        return;
    pane.m_value = value;
    pane.m_value2 = value2;
    pane.repaint();
}

// Position, load, tempo and meter, page; then the undo buttons.
void CTimePane::Update()
{
    // This comes before the cursor is read, so that a page step shows in the fields during the
    // same update.
    StepHeldPage (juce::Time::getMillisecondCounter());
    // Without a load link the field keeps its last value. It stands before the score check, so the
    // load is followed even when no score is open.
    if (gTransportLinks.cpuLoad)
        SetField (KIND_CPU, static_cast<int> (std::clamp (gTransportLinks.cpuLoad(), 0.0, 1.0) * 30.0));
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    const TScoreContext& context = score.GetContext();
    const int bars = score.GetNumBars();
    // Bars count from 0 in the score and from 1 on the display. A cursor outside the bars is
    // pulled to the nearest one, and a score without bars uses 0 with no CBar, so the fields read
    // bar 1, beat 1, clock 0.
    const int bar = bars > 0 ? std::clamp (static_cast<int> (context.m_measure), 0, bars - 1) : 0;
    CBar* cursorBar = bars > 0 ? score.GetBar (bar) : nullptr;
    int beat = 0;
    int clock = 0;
    if (cursorBar != nullptr)
        SplitClock (context.m_clock, cursorBar->m_meter.m_beatClocks, beat, clock);

    // Compared before the three SetField calls below; after them the stored values would equal the
    // new ones and no move would be seen.
    const bool moved = m_digits[KIND_BAR].m_value != bar + 1 || m_digits[KIND_BEAT].m_value != beat + 1
                       || m_digits[KIND_CLOCK].m_value != clock;
    SetField (KIND_BAR, bar + 1);
    SetField (KIND_BEAT, beat + 1);
    SetField (KIND_CLOCK, clock);
    // The SMPTE field paints a text it fetches itself, so nothing but this repaint tells it that
    // the cursor moved.
    if (gPrefs.m_showTimeCode && moved)
    {
        // Written directly instead of through SetField: when the cursor moves within one bar the
        // value stays the same, and SetField would skip the repaint that the changed time needs.
        m_digits[KIND_SMPTE].m_value = bar;
        m_digits[KIND_SMPTE].repaint();
    }

    // With the tempo and meter hidden their fields keep old values; the first update after they
    // are shown brings them up to date. Without a bar at the cursor the meter reads 4/4.
    if (gShowTempoMeter)
    {
        SetField (KIND_TEMPO, GetCurrentTempo());
        if (cursorBar != nullptr)
            SetField (KIND_METER, cursorBar->m_meter.m_topNum, cursorBar->m_meter.m_botNum);
        else
            SetField (KIND_METER, 4, 4);
    }

    // Page numbers belong to the page view of the measure display. The visibility is set at each
    // update because the linear view can be switched without a call to this pane.
    const bool linear = score.IsLinearView();
    m_digits[KIND_PAGE].setVisible (! linear && ! gPrefs.m_showTimeCode);
    if (! linear && bars > 0)
        SetField (KIND_PAGE, score.GetPageOfLine (bar) + 1);

    if (gTransport != nullptr)
        gTransport->UpdateUndoButtons();
}

// See the header.
void CTimePane::SetTimeCodeDisplay (bool smpte)
{
    // The preference must change before the transport's resized below, which reads it to choose
    // the pane's width.
    gPrefs.m_showTimeCode = smpte;
    // The page field is shown here even in the linear view; the next Update with a score hides it
    // again.
    for (int kind : { KIND_BAR, KIND_BEAT, KIND_CLOCK, KIND_PAGE })
        m_digits[static_cast<size_t> (kind)].setVisible (! smpte);
    m_digits[KIND_SMPTE].setVisible (smpte);
    m_digits[KIND_TEMPO].setVisible (gShowTempoMeter);
    m_digits[KIND_METER].setVisible (gShowTempoMeter);
    if (gTransport != nullptr)
        gTransport->resized();
}

// The menu's lines as the state stands.
juce::PopupMenu CTimePane::BuildMenu()
{
    // The item numbers are the cases of HandleMenuResult, so the two must be changed together.
    juce::PopupMenu menu;
    menu.addItem (1, "Measure Display", true, ! gPrefs.m_showTimeCode);
    menu.addItem (2, "SMPTE Display", true, gPrefs.m_showTimeCode);
    menu.addItem (3, "Tempo and Meter", true, gShowTempoMeter);
    // Moving the cursor from the menu is offered only while nothing plays. The page item also
    // needs the page view and at least two pages.
    if (gScore != nullptr && ! gPlaying)
    {
        menu.addSeparator();
        menu.addItem (4, "Go to Bar");
        if (! gScore->IsLinearView() && gScore->GetNumPages() > 1)
            menu.addItem (5, "Go to Page");
    }
    return menu;
}

// Shown asynchronously over the pane; the transport carries the choice out.
void CTimePane::ShowMenu (const juce::MouseEvent&)
{
    // One menu at a time, however often the press reaches the pane.
    if (gTransport == nullptr || m_bMenuOpen)
        return;
    // Set before the menu opens and cleared in its callback, which also runs with result 0 when
    // the menu is dismissed. Without that, one cancelled menu would block later ones.
    m_bMenuOpen = true;
    juce::Component::SafePointer<CTimePane> pane (this);
    BuildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (getScreenBounds()),
                               [pane] (int result)
                               {
                                   // The pane can be deleted while the menu is open; the safe
                                   // pointer is null then, and the choice is dropped.
                                   if (pane == nullptr)
                                       return;
                                   pane->m_bMenuOpen = false;
                                   OnTransportMenuResult (result, gTransport, TRANSPORT_MENU_TIME);
                               });
}

// See the header.
void CTimePane::HandleMenuResult (int result)
{
    switch (result)
    {
        case 1: SetTimeCodeDisplay (false); break;
        case 2: SetTimeCodeDisplay (true); break;
        case 3:
            // Order matters here: resized works out gShowTempoMeter from the flipped preference,
            // and SetTimeCodeDisplay then uses that new value for the tempo and meter fields. In a
            // narrow layout the preference flips but the fields stay hidden.
            gPrefs.m_showTempo = ! gPrefs.m_showTempo;
            if (gTransport != nullptr)
                gTransport->resized();
            SetTimeCodeDisplay (gPrefs.m_showTimeCode);
            break;
        case 4:
        case 5:
        {
            // Both go-to items share one path: true asks for a bar, false for a page, and the same
            // flag goes to the dialog and to the move.
            const bool bar = result == 4;
            CGotoDlg::GoTo (bar, CGotoDlg::Run (bar, gTransport));
            break;
        }
        default: break;
    }
    repaint();
}

// The page arrows step through the pages the score has, never while playing.
void CTimePane::StepHeldPage (juce::uint32 now)
{
    if ((! m_bPageBackHeld && ! m_bPageForwardHeld) || gPlaying || gScore == nullptr)
        return;
    // The difference is taken as signed so that the 32-bit counter may wrap. If the next step is
    // due at 5, just after a wrap, and now is 0xFFFFFFFA, the result is -11 and the step still
    // waits.
    if (static_cast<juce::int32> (now - m_nextPageStep) < 0)
        return;
    CScore& score = *gScore;
    TScoreContext& context = score.GetContext();
    // Pages count from 0, and forward wins should both flags be set. A step before the first or
    // past the last page is refused without touching the repeat time.
    const int page = context.m_page + (m_bPageForwardHeld ? 1 : -1);
    if (page < 0 || page >= score.GetNumPages() || page == context.m_page)
        return;
    // The cursor goes to the page's first line, at clock 0. The context is a reference, so the
    // scroll below reads the measure as it stands after this call.
    score.SetCurPosition (context.m_track, context.m_staff, score.GetLineOfPage (page), -1);
    context.m_clock = 0;
    if (gScoreView != nullptr)
    {
        gScoreView->ScrollToPosition (context.m_track, context.m_measure, context.m_staff, -1);
        gScoreView->repaint();
    }
    // Reached only after a real step, so a refused one does not delay the next.
    m_nextPageStep = now + PAGE_REPEAT_MS;
}

// The arrows show while the mouse is over the pane.
void CTimePane::mouseEnter (const juce::MouseEvent&)
{
    m_bHovered = true;
    repaint();
}

// See mouseEnter.
void CTimePane::mouseExit (const juce::MouseEvent&)
{
    m_bHovered = false;
    repaint();
}

// See the header.
void CTimePane::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        ShowMenu (event);
        return;
    }
    // The arrows are drawn within the bottom 14 pixels, so a press higher up is ignored even if it
    // lies on the page field.
    if (gScore == nullptr || gScore->IsLinearView() || event.y < getHeight() - 14)
        return;
    if (m_pageBackRect.contains (event.getPosition()))
        m_bPageBackHeld = true;
    else if (m_pageForwardRect.contains (event.getPosition()))
        m_bPageForwardHeld = true;
    // A press steps at once unless the last step was under 250 ms ago.
    StepHeldPage (juce::Time::getMillisecondCounter());
}

// See the header.
void CTimePane::mouseUp (const juce::MouseEvent&)
{
    // Both are cleared wherever the pointer is released, so dragging off an arrow cannot leave it
    // held.
    m_bPageBackHeld = false;
    m_bPageForwardHeld = false;
}

// The rounded display panel, and the field labels under the measure display.
void CTimePane::paint (juce::Graphics& g)
{
    DrawPanelBackground (g, getWidth(), getHeight());
    if (gPrefs.m_showTimeCode)
        return;

    g.setColour (juce::Colour (gPrefs.m_theme.timeDigitsC));
    const juce::Font font = TimeLabelFont();
    g.setFont (font);
    // Centring on the field's bounds keeps each label with its digits when resized moves them; a
    // hidden page field loses its label too.
    for (const auto& [kind, label] : kTimeLabels)
    {
        const CDigitPane& pane = m_digits[static_cast<size_t> (kind)];
        if (! pane.isVisible())
            continue;
        g.drawSingleLineText (label, pane.getBounds().getCentreX(), getHeight() - 4, juce::Justification::horizontallyCentred);
    }
    const CDigitPane& page = m_digits[KIND_PAGE];
    if (m_bHovered && page.isVisible())
    {
        // Triangles of side a flank "Page", 2 pixels from it, a / 2 + 3 above the bottom.
        const int a = juce::roundToInt (0.8f * font.getHeight());
        // For a label font of height 11, a is 9 and the middle lies 7 above the bottom, so the
        // arrows span from 11 to 2 pixels above it. The rectangles are stored because mouseDown
        // tests presses against them.
        const int labelWidth = juce::roundToInt (font.getStringWidthFloat ("Page"));
        const int middle = getHeight() - (a / 2 + 3);
        m_pageBackRect = { page.getBounds().getCentreX() - labelWidth / 2 - 2 - a, middle - a / 2, a, a };
        m_pageForwardRect = { page.getBounds().getCentreX() + labelWidth / 2 + 2, middle - a / 2, a, a };
        FillArrowTriangle (g, m_pageBackRect, true);
        FillArrowTriangle (g, m_pageForwardRect, false);
    }
    g.setFont (juce::Font ("Arial", font.getHeight() * 1.6f, juce::Font::plain));
    for (int kind : { KIND_BAR, KIND_BEAT })
    {
        // The colons stand at the right edges of the bar and beat fields, so they follow the
        // layout without positions of their own.
        const auto& b = m_digits[static_cast<size_t> (kind)].getBounds();
        g.drawSingleLineText (":", b.getRight(), getHeight() / 2 + (gWideLayout ? 5 : 0));
    }
}

// The fields around the first third of the pane; tempo, meter and CPU at
// the right end.
void CTimePane::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int d = TimeDigitAdvance();
    const int fieldHeight = gWideLayout ? 34 : 20;
    // p anchors the fields. At width 190 with 12-pixel digits and no tempo it is 65: bar from 5 to
    // 53, beat from 59 to 83, clock from 90 to 126, page from 130 to 166.
    const int p = gShowTempoMeter ? w / 3 - (gWideLayout ? 12 : 8) : w / 3 + 2;
    m_digits[KIND_BAR].setBounds (p - 5 * d, 6, 4 * d, fieldHeight);
    m_digits[KIND_BEAT].setBounds (p - d / 2, 6, 2 * d, fieldHeight);
    m_digits[KIND_CLOCK].setBounds (p + 2 * d + 1, 6, 3 * d, fieldHeight);
    m_digits[KIND_PAGE].setBounds (m_digits[KIND_CLOCK].getRight() + 4, 6, 3 * d, fieldHeight);
    m_digits[KIND_SMPTE].setBounds (2, 4, static_cast<int> (5.5 * 2 * d), h - 8);
    if (gShowTempoMeter)
    {
        // Three rows of height r stack from the top: with r 13 they start at 2, 15 and 28 and end
        // at 41, inside a pane 42 high.
        const int t = gWideLayout ? 88 : 70;
        const int r = gWideLayout ? 18 : 13;
        m_digits[KIND_TEMPO].setBounds (w - t - 2, 2, t, r);
        m_digits[KIND_METER].setBounds (w - t - 2, r + 2, t, r);
        m_digits[KIND_CPU].setBounds (w - t - 2, 2 * r + 2, t, r);
    }
    else
        m_digits[KIND_CPU].setBounds (w - 32, h / 2 - 15, 30, 24);
    m_digits[KIND_TEMPO].setVisible (gShowTempoMeter);
    m_digits[KIND_METER].setVisible (gShowTempoMeter);
}

// Digits right-aligned on the bottom edge (the bar's dim zeros to their
// left), the SMPTE time centred, the labelled texts at the middle.
void CTimePane::CDigitPane::paint (juce::Graphics& g)
{
    const juce::Colour colour (gPrefs.m_theme.timeDigitsC);
    const int d = TimeDigitAdvance();
    const int w = getWidth();
    const int h = getHeight();
    switch (m_kind)
    {
        case KIND_BAR:
        case KIND_BEAT:
        case KIND_CLOCK:
            g.setFont (TimeDigitFont (gWideLayout ? 42.0f : 30.0f));
            for (const TDigitRun& run : GetDigitRuns (m_kind, m_value))
            {
                g.setColour (colour.withMultipliedAlpha (run.alpha));
                // In a bar field 48 wide with 12-pixel digits, a run 3 advances left ends at 12,
                // so the digit and its zeros line up in columns.
                g.drawSingleLineText (run.text, w - run.digitsLeft * d, h, juce::Justification::right);
            }
            break;
        case KIND_PAGE:
            g.setColour (colour);
            g.setFont (TimeDigitFont (gWideLayout ? 42.0f : 30.0f));
            g.drawSingleLineText (juce::String (m_value), w / 2, h, juce::Justification::horizontallyCentred);
            break;
        case KIND_SMPTE:
            g.setColour (colour);
            g.setFont (TimeDigitFont (gWideLayout ? 46.0f : 36.0f));
            g.drawSingleLineText (SmpteText(), w / 2, static_cast<int> (h * 0.8f), juce::Justification::horizontallyCentred);
            break;
        case KIND_CPU:
        case KIND_TEMPO:
        case KIND_METER:
        {
            g.setColour (colour);
            g.setFont (TimeLabelFont());
            const char* name = m_kind == KIND_CPU ? "CPU" : (m_kind == KIND_TEMPO ? "Tempo" : "Meter");
            const juce::String value = m_kind == KIND_CPU     ? juce::String (m_value) + "%"
                                       : m_kind == KIND_TEMPO ? TempoText (m_value)
                                                              : juce::String (m_value) + "/" + juce::String (m_value2);
            // The CPU field is squarer when it stands alone, so its name goes over its value; with
            // the tempo and meter shown it becomes a row like theirs, "CPU:" left of the middle
            // and the value right of it.
            if (m_kind == KIND_CPU && ! gShowTempoMeter)
            {
                g.drawText (name, 0, 0, w, h / 2, juce::Justification::centred, false);
                g.drawText (value, 0, h / 2, w, h / 2, juce::Justification::centred, false);
                break;
            }
            g.drawText (juce::String (name) + ":", 0, 0, w / 2, h, juce::Justification::centredRight, false);
            g.drawText (value, w / 2 + 2, 0, w / 2 - 2, h, juce::Justification::centredLeft, false);
            break;
        }
        default: break;
    }
}

// A pop-up-menu click goes to the time pane.
void CTimePane::CDigitPane::mouseDown (const juce::MouseEvent& event)
{
    // The position is converted to the parent's coordinates, because the pane's handler measures
    // it against its own height and arrows.
    if (auto* parent = getParentComponent(); parent != nullptr && event.mods.isPopupMenu())
        parent->mouseDown (event.getEventRelativeTo (parent));
}
