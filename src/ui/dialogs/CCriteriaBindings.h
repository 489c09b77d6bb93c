#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"
#include "ui/dialogs/CTempoBtns.h"

#include <cstdint>
#include <span>
#include <vector>

// The controls of a criteria dialog ("Find Item", "Data Filter", "Note
// Filter") bound to the dialog's own copy of its record: a box stores its
// state in its byte at each click, a field its value, clamped into its
// range, in its slot at each change, and the note-head row the value of the
// chosen cell (seven values a page, the last cell turning to the dotted
// page). The dialog stays the listener of its controls and hands each event
// here first.
class CCriteriaBindings
{
public:
    static constexpr int FIELD_WIDTH = 36;
    static constexpr int FIELD_HEIGHT = 19;
    static constexpr int PAIR_STEP = 40;
    static constexpr int VALUES_PER_PAGE = 7;

    explicit CCriteriaBindings (CPane& pane);

    // Forgets every control (before the dialog builds them again).
    void Clear();
    // A box at a place, from its byte.
    void AddBox (CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text, std::uint8_t& byte);
    // A field at a place with its range, from its slot; a second slot, when
    // given, is written alike.
    void AddField (CNumeric& field, int x, int y, int min, int max, std::int16_t& slot, std::int16_t* second = nullptr,
                   std::uint32_t format = 0);
    // A range: its left field at the place, the right one 40 pixels on,
    // "Min" and "Max" painted above them.
    void AddPair (CNumeric& low, CNumeric& high, int x, int y, int min, int max, std::int16_t& lowSlot,
                  std::int16_t& highSlot, std::uint32_t format = 0);
    // The note-head row at a place, showing the note value.
    void AddNoteHeads (CTempoBtns& row, juce::Rectangle<int> bounds, std::int16_t& noteValue);

    // A bound box's or the note-head row's click stored; false for any
    // other button.
    bool Clicked (juce::Button* button);
    // A bound field's change stored and shown as stored; false for any
    // other label.
    bool Changed (juce::Label* label);

    // "Min" and "Max" above every pair.
    void PaintPairHeadings (juce::Graphics& g) const;
    // The articulation glyphs above their boxes.
    static void PaintArticulationGlyphs (juce::Graphics& g, std::span<const CCheckBox> boxes);

private:
    struct TBox
    {
        CCheckBox* box;
        std::uint8_t* byte;
    };
    struct TField
    {
        CNumeric* field;
        std::int16_t* slot;
        std::int16_t* second;   // a second slot written alike, or null
    };

    // The row's cell and page from the note value.
    void ShowNoteHead();

    CPane& m_pane;
    std::vector<TBox> m_boxes;
    std::vector<TField> m_fields;
    std::vector<const CNumeric*> m_pairLows;   // the left fields of the pairs
    CTempoBtns* m_noteHeads = nullptr;
    std::int16_t* m_noteValue = nullptr;
};
