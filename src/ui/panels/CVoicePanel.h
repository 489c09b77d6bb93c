#pragma once

#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"

#include <array>

// The voice table of the inspector's Playback page: one 16-pixel row per
// voice in use of the current track under a 20-pixel header, in ten columns
// ("V", "M", "S", "Chan", "Instrument", "Vol", "Pan", "Pitch", "Bank",
// "Patch"). A press on "M" or "S" switches the voice's mute or solo at once.
// On "Chan", "Vol", "Pan" and "Pitch" a quick click opens the cell's editor
// and holding the button 250 ms its value menu instead; with Ctrl a value
// reaches the pressed voice and every later one. "Instrument" chooses the
// voice's instrument (the right button offers only "None", which clears the
// voice's name); "Bank" and "Patch" offer the device's banks and programs.
// The voice of the last press is gPanelVoice, which the voice operations
// read.
class CVoicePanel : public CPane, private juce::Timer
{
public:
    static constexpr int NUM_COLUMNS = 10;
    static constexpr int HEADER_HEIGHT = 20;
    static constexpr int ROW_HEIGHT = 16;
    static constexpr int HOLD_MS = 250;
    static constexpr std::array<int, NUM_COLUMNS> WIDTHS { 18, 18, 18, 36, 163, 36, 36, 36, 110, 140 };
    enum EColumn { VOICE, MUTE, SOLO, CHAN, INSTRUMENT, VOL, PAN, PITCH, BANK, PATCH };

    // The cell editor: hidden again when its editing ends.
    class CVPNumeric : public CNumeric
    {
    protected:
        void editorAboutToBeHidden (juce::TextEditor* editor) override;
    };

    CVoicePanel();
    ~CVoicePanel() override;

    // 1 + the widths: 612.
    static int TableWidth();
    // The column whose span holds x; -1 outside.
    static int ColumnAt (int x);
    // The left edge of a column.
    static int ColumnLeft (int column);

    // Header, lines, one row per voice in use.
    void paint (juce::Graphics& g) override;
    // See the class comment; nothing while disabled, on the header, left of
    // x 18 or without a score.
    void mouseDown (const juce::MouseEvent& event) override;
    // A release before the hold time opens the cell's editor.
    void mouseUp (const juce::MouseEvent& event) override;
    // The editor's value committed.
    void labelTextChanged (juce::Label* label) override;

    // The value menu of an editable column for a voice: "Chan" 1-16, "Vol"
    // 0-127, "Pan" -64-63, "Pitch" -24-24, ids value - minimum + 1, the
    // voice's value ticked.
    juce::PopupMenu MakeValueMenu (int column, int voice) const;
    // A column's value (as the editor shows it) stored for a voice and, with
    // allFollowing, every later voice.
    static void ApplyValue (int column, int voice, int value, bool allFollowing);
    // The editor's range and the voice's value of a column as shown.
    static juce::Range<int> ValueRange (int column);
    static int ShownValue (int column, int voice);

    CVPNumeric m_editor;
    int m_column = -1;
    int m_row = 0;
    bool m_bCtrl = false;
    juce::Rectangle<int> m_cell;

private:
    // The hold time ran out: the value menu.
    void timerCallback() override;
};
