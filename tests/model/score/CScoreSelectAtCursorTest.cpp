// Selecting at the cursor: the first note or rest of a track-bar becomes the
// current item and the selection, in place of what was selected; a single
// selected chord head passes its rank from the stem's end to the new chord.

#include "model/items/TrkBarFixture.h"

#include "notation/CRawNote.h"
#include "tasks/core/CSelect.h"

namespace
{
    using ScoreSelectAtCursorTest = TrkBarFixture::Test;

    // Which heads of a note are selected.
    std::vector<bool> SelectedHeads (const CBarItem* item)
    {
        const auto& note = static_cast<const CRawNote&> (*item);
        std::vector<bool> out;
        for (int n = 0; n < note.m_numParts; ++n)
            out.push_back (note.GetPart (n)->IsSelected());
        return out;
    }
}

TEST_F (ScoreSelectAtCursorTest, TakesTheFirstNoteOrRest)
{
    Build (2, 3);
    gScore = &m_score;
    auto before = Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, 3, 0, { { 0, 60 }, { 2, 64 }, { 4, 67 } }) });
    RawItems::TBytes clef = RawItems::Clef (0, 0);
    auto target = Fill (TrkBar (1, 2), { clef, TrkBarFixture::Note (480, 300, 3, 0, { { 0, 62 }, { 2, 65 }, { 4, 69 } }),
                                         TrkBarFixture::Note (960, 600, 3, 0, { { 0, 60 } }) });
    struct TCase
    {
        const char* name;
        bool stemUp;           // of both chords
        int selectedHead;      // of the chord in bar 0; -1 nothing selected
        std::vector<bool> heads;
    };
    const std::vector<TCase> cases = {
        { "nothing selected: the whole note", true, -1, { true, true, true } },
        { "stem up: the same head from the bottom", true, 1, { false, true, false } },
        { "stem down: counted from the other end", false, 2, { false, false, true } },
        { "stem down, the base", false, 0, { true, false, false } },
    };
    for (const TCase& c : cases)
    {
        CSelect& select = CSelect::Of (m_score);
        select.DeselectItems();
        for (CBarItem* chord : { before[0], target[1] })
            static_cast<CRawNote*> (chord)->SetStemUp (c.stemUp);
        if (c.selectedHead >= 0)
            select.AddItem (before[0], c.selectedHead, &TrkBar (0, 0), false);
        m_score.SetCurPosition (1, 0, 0, -1);

        m_score.SelectAtCursor (-1, 2);

        EXPECT_FALSE (before[0]->IsSelected()) << c.name;
        EXPECT_EQ (SelectedHeads (target[1]), c.heads) << c.name;
        EXPECT_FALSE (target[2]->IsSelected()) << c.name;
        EXPECT_EQ (select.m_numSelected, 1) << c.name;
        const TScoreContext& now = m_score.GetContext();
        EXPECT_EQ (now.m_pItem, target[1]) << c.name;
        EXPECT_EQ ((std::vector<int> { now.m_track, now.m_measure, now.m_hPos, static_cast<int> (now.m_clock) }),
                   (std::vector<int> { 1, 2, 300, 480 }))
            << c.name;
    }
}
