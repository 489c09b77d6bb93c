#pragma once

#include "ui/controls/CPane.h"

#include <array>
#include <vector>

// A piece of digit text of a time-pane field: the text, how many digit
// advances left of the field's right edge it ends, and its alpha (the dim
// leading zeros of the bar number are 0.2).
struct TDigitRun
{
    juce::String text;
    int digitsLeft = 0;
    float alpha = 1.0f;
};

// The display in the middle of the transport bar: the cursor's bar, beat,
// clock and page, or its SMPTE time, optionally the tempo and meter at the
// cursor, and the audio engine's load. Refreshed by the transport's tick.
class CTimePane : public CPane
{
public:
    // The fields of the display.
    enum TKind
    {
        KIND_BAR = 0,
        KIND_BEAT,
        KIND_CLOCK,
        KIND_PAGE,
        KIND_SMPTE,
        KIND_CPU,
        KIND_TEMPO,
        KIND_METER,
        NUM_KINDS
    };

    // One field: its kind and the values it shows.
    class CDigitPane : public CPane
    {
    public:
        // The digits of the field, or its labelled text.
        void paint (juce::Graphics& g) override;
        // A pop-up-menu click goes to the time pane.
        void mouseDown (const juce::MouseEvent& event) override;

        int m_kind = 0;
        int m_value = 0;
        int m_value2 = 0;   // the meter's denominator
    };

    CTimePane();
    ~CTimePane() override;

    // Follows the cursor of the current score: position, tempo, meter, page.
    void Update();
    // Switches between the measure display and the SMPTE display.
    void SetTimeCodeDisplay (bool smpte);

    // The display switches and, with a score and the sequencer stopped, the
    // go-to items (results 1-5, see HandleMenuResult).
    static juce::PopupMenu BuildMenu();
    // The menu at the pane; its choice comes back through the transport's
    // menu handler.
    void ShowMenu (const juce::MouseEvent& event);
    // A menu choice: 1 measure display, 2 SMPTE display, 3 tempo and meter
    // flipped, 4 go to a bar, 5 go to a page.
    void HandleMenuResult (int result);
    // While a page arrow is held and the sequencer stopped: one page back
    // (-1) or forward (+1) when the last step is 250 ms old (now in ms).
    void StepHeldPage (juce::uint32 now);

    // The digit runs of the bar, beat and clock fields for a value.
    static std::vector<TDigitRun> GetDigitRuns (int kind, int value);
    // Beat index and clock within the beat of a clock in a measure whose
    // beats are beatClocks long (beat 0, clock 0 for a length below 1).
    static void SplitClock (double clock, int beatClocks, int& beat, int& clockInBeat);
    // A tempo in hundredths of a beat per minute in its shortest form: "120", "120.5".
    static juce::String TempoText (int hundredths);
    // The SMPTE text of the cursor of the current score.
    static juce::String SmpteText();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    // The menu on a pop-up click, else a page arrow held.
    void mouseDown (const juce::MouseEvent& event) override;
    // Both page arrows released.
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The time between two steps of a held page arrow, ms.
    static constexpr juce::uint32 PAGE_REPEAT_MS = 250;

    std::array<CDigitPane, NUM_KINDS> m_digits;
    // Where the page arrows were drawn (empty until drawn while hovered).
    juce::Rectangle<int> m_pageBackRect, m_pageForwardRect;
    bool m_bPageBackHeld = false;
    bool m_bPageForwardHeld = false;
    bool m_bHovered = false;
    // When a held page arrow may step again, ms of the millisecond counter.
    juce::uint32 m_nextPageStep = 0;
    // The menu is showing.
    bool m_bMenuOpen = false;

private:
    // Sets a field's value and repaints it when it changed.
    void SetField (int kind, int value, int value2 = 0);
};
