#include "ui/dialogs/CCriteriaBindings.h"

#include "render/FontTable.h"
#include "tasks/core/SelectionFilters.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

// Bound to the pane whose controls it keeps.
CCriteriaBindings::CCriteriaBindings (CPane& pane) : m_pane (pane)
{
}

// Nothing bound.
void CCriteriaBindings::Clear()
{
    m_boxes.clear();
    m_fields.clear();
    m_pairLows.clear();
    m_noteHeads = nullptr;
    m_noteValue = nullptr;
}

// Kept so that a click stores its state.
void CCriteriaBindings::AddBox (CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text, std::uint8_t& byte)
{
    m_pane.AddButton (box, &m_pane, bounds, 0, text);
    box.setToggleState (byte != 0, juce::dontSendNotification);
    m_boxes.push_back ({ &box, &byte });
}

// Kept so that typing stores the value.
void CCriteriaBindings::AddField (CNumeric& field, int x, int y, int min, int max, std::int16_t& slot, std::int16_t* second,
                                  std::uint32_t format)
{
    m_pane.AddNumeric (field, &m_pane, { x, y, FIELD_WIDTH, FIELD_HEIGHT }, true, format);
    field.SetRange (min, max, slot);
    m_fields.push_back ({ &field, &slot, second });
}

// Two fields, the left one remembered for the headings.
void CCriteriaBindings::AddPair (CNumeric& low, CNumeric& high, int x, int y, int min, int max, std::int16_t& lowSlot,
                                 std::int16_t& highSlot, std::uint32_t format)
{
    AddField (low, x, y, min, max, lowSlot, nullptr, format);
    AddField (high, x + PAIR_STEP, y, min, max, highSlot, nullptr, format);
    m_pairLows.push_back (&low);
}

// Seven note values and the cell that turns the page to the dotted ones.
void CCriteriaBindings::AddNoteHeads (CTempoBtns& row, juce::Rectangle<int> bounds, std::int16_t& noteValue)
{
    m_pane.AddChild (&row, bounds);
    row.removeListener (&m_pane);
    row.addListener (&m_pane);
    row.m_count = VALUES_PER_PAGE + 1;
    row.m_firstValue = 1;
    row.m_bLastCellToggles = 1;
    m_noteHeads = &row;
    m_noteValue = &noteValue;
    ShowNoteHead();
}

// The cell within its page; the toggle cell shows the dotted page.
void CCriteriaBindings::ShowNoteHead()
{
    const int value = std::clamp<int> (*m_noteValue, 0, 2 * VALUES_PER_PAGE - 1);
    m_noteHeads->m_selected = value % VALUES_PER_PAGE;
    m_noteHeads->m_bToggle = value >= VALUES_PER_PAGE ? 1 : 0;
    m_noteHeads->repaint();
}

// A box into its byte; a cell of the row into the note value.
bool CCriteriaBindings::Clicked (juce::Button* button)
{
    if (m_noteHeads != nullptr && button == m_noteHeads)
    {
        m_noteHeads->setToggleState (false, juce::dontSendNotification);
        m_noteHeads->ClickAtLastPress();
        const int page = m_noteHeads->m_bToggle != 0 ? VALUES_PER_PAGE : 0;
        if (m_noteHeads->m_selected >= 0)
            *m_noteValue = static_cast<std::int16_t> (m_noteHeads->m_selected + page);
        return true;
    }
    for (const TBox& b : m_boxes)
        if (button == b.box)
        {
            *b.byte = b.box->getToggleState() ? 1 : 0;
            return true;
        }
    return false;
}

// The field's value, clamped into its range.
bool CCriteriaBindings::Changed (juce::Label* label)
{
    for (const TField& f : m_fields)
        if (label == f.field)
        {
            *f.slot = static_cast<std::int16_t> (f.field->GetValue());
            f.field->SetValue (*f.slot);
            if (f.second != nullptr)
                *f.second = *f.slot;
            return true;
        }
    return false;
}

// The words in the pane's label colour, small, centred over each field.
void CCriteriaBindings::PaintPairHeadings (juce::Graphics& g) const
{
    g.setColour (m_pane.findColour (juce::Label::textColourId));
    g.setFont (InterfaceFont (12.0f));
    for (const CNumeric* low : m_pairLows)
    {
        const auto above = [&g] (juce::Rectangle<int> field, const juce::String& text) {
            g.drawText (text, field.getX(), field.getY() - 14, field.getWidth(), 12, juce::Justification::centred);
        };
        above (low->getBounds(), TRANS ("Min"));
        above (low->getBounds().translated (PAIR_STEP, 0), TRANS ("Max"));
    }
}

// The music font at 20, each glyph over its box.
void CCriteriaBindings::PaintArticulationGlyphs (juce::Graphics& g, std::span<const CCheckBox> boxes)
{
    TFontInfo music = gMusicFont;
    music.m_size = 20;
    g.setFont (MakeFont (music));
    const std::size_t count = std::min (boxes.size(), std::size (ARTICULATION_GLYPHS));
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto box = boxes[k].getBounds();
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (ARTICULATION_GLYPHS[k])),
                              box.getX() + 2, box.getY() - 2);
    }
}
