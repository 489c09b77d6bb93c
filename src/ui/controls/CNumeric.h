#pragma once

#include "ui/controls/CLabel.h"

#include <cstdint>

class CNumericTextEditor;

// An integer field with a range: shown plain, in hundredths ("1.25" is
// 125), as a note name or empty at its minimum. Dragging up or down and the
// wheel step it (coarse over the left half of a hundredths field), with the
// pointer hidden and put back; listeners hear once per gesture.
class CNumeric : public CLabel, private juce::Timer
{
public:
    CNumeric();

    // The four format bytes, lowest first: hundredths, changed, pitch, empty
    // at minimum.
    void SetFormat (std::uint32_t flags);

    // The pitch mode on or off.
    void SetPitchMode (bool on) { m_bPitch = on; }

    // The text of a value, clamped into the range.
    juce::String FormatValue (int value) const;

    // The value of the text, clamped into the range (except in pitch mode).
    int GetValue() const;

    // The value a text stands for, as GetValue reads the shown text.
    int ValueOfText (const juce::String& text) const;

    // (value x 100 + 49) / 100.
    int GetRoundedValue() const;

    // Shows a value without notifying.
    void SetValue (int value);
    void SetRoundedValue (int value);

    // The range, then shows the value without notifying.
    void SetRange (int min, int max, int value);
    void SetMinMax (int min, int max);

    // The group's field colours.
    void ColoursChanged() override;

    // The label's drawing and the bevel.
    void paint (juce::Graphics& g) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    bool m_bHundredths = false;
    bool m_bChanged = false;
    bool m_bPitch = false;
    bool m_bEmptyAtMin = false;
    int m_maxLength = -1;
    int m_coarseStep = 10;
    int m_fineStep = 1;
    int m_min = 0;
    int m_max = 32767;
    int m_pressX = 0;
    int m_pressY = 0;
    // The modifier keys of the last press on the field (juce::ModifierKeys
    // flags): what a change typed after that press was started with.
    int m_pressMods = 0;
    CNumericTextEditor* m_pEditor = nullptr;
    int m_spare = 0;

protected:
    // A CNumericTextEditor in the field's editing colours.
    juce::TextEditor* createEditorComponent() override;

    // Forgets the editor.
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    // The wheel rested: one notification.
    void timerCallback() override;

    // Enabled, with an enabled parent.
    bool IsActive() const;

    // The step for a pointer x: coarse over the left half of a hundredths
    // field.
    int StepAt (int x) const;

    // Empty silently, then the value with a notification.
    void NotifyOnce();

    // The value clamped into the range.
    int Clamp (std::int64_t value) const;
};
