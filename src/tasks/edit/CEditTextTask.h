#pragma once

// "Edit Text": the edit of a measure, system, rehearsal, page, expression
// or extract-part text, existing or new. The text dialog edits a working
// copy of the record that is drawn in place of the edited text while the
// dialog is open; Done inserts the copy where its kind belongs (an empty
// text removes the text), Cancel leaves the score as it was. The task is
// renamed to the kind's name, which the Undo menu then shows.

#include "model/score/CScoreTask.h"
#include "items/TextComposition.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The rehearsal sequence's choices, kept between dialogs: they seed the
// next rehearsal text.
extern bool gRehearsalAutoIncrement;
extern bool gRehearsalAppendBarNumber;
extern bool gRehearsalStartNew;
extern int gRehearsalSequenceType;     // 0-4

// The four choices back to off and type 0.
void ResetRehearsalOptions();

class CEditTextTask : public CScoreTask
{
public:
    // Edits the item (a text or page text) or, without one, a new text of
    // the kind at the point (page coordinates of the current page). True
    // when the dialog answered Done; the caller files the task then.
    bool EditText (CScoreItem* item, juce::Point<int> point, int newKind);

    // The working copy the dialog edits (fixed fields directly) and the
    // page shows.
    CText& GetWorking();
    // The text kind (0-5).
    int GetKind() const { return m_kind; }
    // What the dialog's field starts with: the edited text's characters
    // and runs, or a new text's default font and text.
    const TextComposition::TContent& GetContent() const { return m_content; }

    // Recomposes the working copy from the field's content and the
    // rehearsal choices, renumbers the rehearsal marks and repaints. False,
    // changing nothing, when the content is past the limit (the dialog
    // refuses that input).
    bool ApplyToItem (const TextComposition::TContent& content);

    // Where the dialog points, in screen coordinates.
    juce::Rectangle<int> m_target;

private:
    void LoadItem (CScoreItem* item, juce::Point<int> point, int newKind);
    void PlaceNewItem (juce::Point<int> point);
    void LendRehearsalSettings();
    void TakeRehearsalSettings (const CText& text);
    void Attach (bool on);
    bool SaveRehearsalBars();
    void InsertWorking();

    std::vector<std::uint8_t> m_working;
    TextComposition::TContent m_content;
    CText* m_pEdited = nullptr;          // the edited text in the score, or null
    CPage* m_pDrawPage = nullptr;        // where a page text's copy is drawn
    CTrkBar* m_pTrkBar = nullptr;        // where the copy is drawn and goes
    CBar* m_pBar = nullptr;
    int m_kind = 0;
};
