#pragma once

#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"
#include "ui/panels/CChildPanel.h"

#include <array>
#include <memory>

class CNoteTools;

// The "Symbols" page of the tool panel: the thirteen tool boxes, each in its
// own section (CTBContainer), stacked from the top of the page in the
// order the user gives them, each open or closed. The order and the open
// states are the palette layout, kept as a "ToolPanel" element in the
// preferences and, with "PalettesWithScore" on, in each score
// (ReadPaletteLayout, WritePaletteLayout). The stack scrolls by the page's
// drag and the mouse wheel within SCROLL_MIN..0 pixels; all symbol pages
// share the offset (gSymbolScroll).
//
// The page keeps which box is current (m_curKind, m_pCurBox): the box whose
// cells a click into the score inserts; its section wears the current mark.
// The mixer box (kind 12) is never the current box.
class CSymbolPanel : public CChildPanel
{
public:
    static constexpr int NUM_SECTIONS = 13;
    static constexpr int MIXER_KIND = CToolBox::MIXER_KIND;
    static constexpr int NOTE_KIND = CToolBox::NOTES_KIND;
    static constexpr int BOX_COLUMNS = CToolBox::NUM_COLUMNS;
    // The first section's place (below the scroll offset), the width a
    // section has before its box sizes it, the gap between sections and the
    // step past a section without a box.
    static constexpr int SECTION_LEFT = 8;
    static constexpr int SECTION_TOP = 8;
    static constexpr int SECTION_WIDTH = 120;
    static constexpr int SECTION_GAP = 6;
    static constexpr int EMPTY_SECTION_STEP = 28;
    // Sections open in the default order: the first four.
    static constexpr int DEFAULT_OPEN_SECTIONS = 4;
    static constexpr int SCROLL_MIN = -500;
    static constexpr int WHEEL_STEP = 20;
    // A swipe's amounts divided by this become a wheel movement.
    static constexpr float SWIPE_PER_WHEEL = 225.0f;
    // The version of the palette layout element this program writes.
    static constexpr int LAYOUT_VERSION = 1;

    CSymbolPanel();
    ~CSymbolPanel() override;

    // The page's box of a kind (0-12); null for any other value.
    CToolBox* GetBox (int kind) const;
    // The page's note box (kind 0).
    CNoteTools* GetNoteBox() const;
    // The box of a kind marked as the current section's and publishing its
    // tool; null for the mixer and for a kind no section holds.
    CToolBox* FindBox (int kind);
    // FindBox, and the box kept as the page's current box (repainted); the
    // mixer and unknown kinds leave the current box as it was.
    CToolBox* MakeBoxCurrent (int kind);
    // Whether a value names a kind of the kinds table.
    static bool IsToolBoxKind (int kind);
    // The "type" of a "Palette" element; -1 when it is missing or not a
    // whole number.
    static int KindOfPalette (const juce::XmlElement& palette);
    // Stacks the sections from the scroll offset down, each sized round its
    // box, and repaints.
    void Layout();
    // Puts a section dropped at y (page coordinates) in front of the first
    // section whose bottom lies below y, or last; its box becomes current.
    void MoveSection (CTBContainer& section, int dropY);
    // The default order (the kinds table's), the first four sections open.
    void ResetOrder();
    // The section's place from the top, -1 when it is not this page's.
    int IndexOf (const CTBContainer& section) const;
    // The section wearing the current mark; null when none does.
    CTBContainer* MarkedSection();
    // The current mark put on the section holding a kind, taken off the others.
    void MarkSection (int kind);
    // The layout stored in the current score when there is one.
    void StoreLayoutInScore();
    // The shared scroll offset set (kept within SCROLL_MIN..0) and the page
    // laid out again.
    void ScrollTo (int offset);

    // With the insert tool on the Text, Chords or Lyrics tab the tool record
    // names that tab's kind (15-17); otherwise the current box publishes its
    // tool. Both when the page is shown and when it is left: leaving it for
    // another tab is what gives the record that tab's kind.
    void PaneActivated (bool active) override;
    // Remembers the scroll offset for a drag of the page.
    void mouseDown (const juce::MouseEvent& event) override;
    // Scrolls by the pointer's vertical distance from the press.
    void mouseDrag (const juce::MouseEvent& event) override;
    // WHEEL_STEP pixels, up toward 0, down toward SCROLL_MIN.
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    // A swipe to the left closes the tool panel; any other swipe scrolls as
    // the wheel does.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // The boxes by kind; each is a child of the section that holds it.
    std::array<std::unique_ptr<CToolBox>, NUM_SECTIONS> m_boxes;
    // The sections in display order, the top one first.
    std::array<CTBContainer, NUM_SECTIONS> m_sections;
    // The current box and its kind (0 and none until a box is made current).
    int m_curKind = NOTE_KIND;
    CToolBox* m_pCurBox = nullptr;

protected:
    // The scroll as the wheel moves it: one step by the sign of dy.
    void WheelBy (float dy);

private:
    // What a section shows, moved whole when sections change places.
    struct TSectionContents
    {
        int kind;
        bool open;
        bool marked;
    };

    // The box class of a kind: the kinds with a box of their own get it,
    // the others a plain tool box.
    static std::unique_ptr<CToolBox> MakeBox (int kind);

    int m_pressScroll = 0;
};

// The tool panel's symbol page (the first one built); its note box is
// gPaletteNoteTools (CNoteTools).
extern CSymbolPanel* gSymbolPanel;
// The scroll offset of the symbol pages, pixels, within SCROLL_MIN..0.
extern int gSymbolScroll;

// Applies a "ToolPanel" element to the page: its "Palette" children give
// the order from the top ("type") and the open states ("open"); kinds no
// child names follow closed in the kinds table's order; unknown and
// repeated types are skipped. A "Version" other than LAYOUT_VERSION starts
// from the default order. An element without "Palette" children changes no
// order. The box current before stays current.
void ReadPaletteLayout (CSymbolPanel& page, const juce::XmlElement& element);
// Fills the element afresh: "Version" 1 and one "Palette" child ("type",
// "open" 0 or 1) per section from the top.
void WritePaletteLayout (const CSymbolPanel& page, juce::XmlElement& element);
