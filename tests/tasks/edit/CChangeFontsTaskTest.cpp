// The score's font sets changed as one step, as the score fonts dialog's
// Done files it; the dialog answered by the test through its link.

#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "notation/CBarNumber.h"
#include "render/FontTable.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CChangeFontsTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
    using TSets = std::array<TFontSet, CScore::NUM_FONT_SETS>;

    TSets SetsOf (const CScore& score)
    {
        TSets sets {};
        score.GetFontSet (sets.data());
        return sets;
    }

    bool SameBytes (const TSets& a, const TSets& b)
    {
        return std::memcmp (a.data(), b.data(), sizeof (TSets)) == 0;
    }

    // A measure-number item in the first measure, in the given font.
    void PutBarNumber (CScore& score, const TFontInfo& font)
    {
        CBarNumber number;
        std::memset (static_cast<void*> (&number), 0, sizeof (number));
        number.m_length = CBarNumber::RECORD_LENGTH;
        number.m_type = BARNUMBER_OBJ;
        number.InitDefaults (font);
        ASSERT_NE (score.GetBar (0)->AddBarItem (number), nullptr);
        score.RelinkAll (false);
    }

    class ChangeFontsTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// A set is 39 role fonts of six bytes, named in the file by role.
TEST_F (ChangeFontsTaskTest, FontSetRoles)
{
    EXPECT_EQ (sizeof (TFontSet), 234u);
    const struct
    {
        int slot;
        const char* name;
    } roles[] = {
        { TFontSet::BAR_NUM, "barNumFont" },   { TFontSet::TRACK_NUM, "trackNumFont" },
        { TFontSet::MULTI_REST, "multiRestFont" }, { TFontSet::TEMPO, "tempoFont" },
        { TFontSet::ENDINGS, "endingsFont" },  { 12, "systemFont" },        { 13, "rehearsalFont" },
        { 14, "pageFont" },                    { TFontSet::LYRIC, "lyricFont" },
        { TFontSet::FINGERING, "fingeringFont" }, { TFontSet::INSTRUMENT, "instrumentFont" },
        { TFontSet::TITLE, "titleFont1" },     { TFontSet::TITLE + 3, "titleFont4" },
        { TFontSet::INSTRUCTION, "instructionFont1" }, { TFontSet::COMPOSER, "composerFont1" },
        { TFontSet::COPYRIGHT + 3, "copyrightFont4" }, { TFontSet::HEADER + 1, "headerFont2" },
        { TFontSet::FOOTER, "footerFont1" },   { TFontSet::FOOTER + 1, "footerFont2" },
    };
    for (const auto& role : roles)
        EXPECT_EQ (TFontSet::GetAttributeName (role.slot), role.name) << role.slot;
    EXPECT_EQ (TFontSet::GetAttributeName (TFontSet::NUM_FONTS), "");
}

// Done files "Change Fonts": the new sets reach the score and the items
// that take their role font; undo gives back all three old sets and the
// saved items, redo the new ones.
TEST_F (ChangeFontsTaskTest, ChangeFontsUndoesAndRedoesTheThreeSets)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    const TSets old = SetsOf (score);
    PutBarNumber (score, old[static_cast<std::size_t> (score.m_fontType)].m_fonts[TFontSet::BAR_NUM]);

    int asked = 0;
    gLayoutDialogLinks.runChangeFontsDlg = [&asked] (TFontSet* sets, int family) {
        ++asked;
        EXPECT_EQ (family, 0);
        for (int s = 0; s < CScore::NUM_FONT_SETS; ++s)
            sets[s].m_fonts[TFontSet::BAR_NUM].m_size = static_cast<std::int16_t> (20 + s);
        sets[2].m_fonts[TFontSet::LYRIC].m_style = 2;
        gReplaceExistingText = true;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { EXPECT_TRUE (RunChangeFontsDlg (score.m_fontType)); });
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (score.GetUndoText(), "Undo Change Fonts");

    const TSets changed = SetsOf (score);
    EXPECT_FALSE (SameBytes (changed, old));
    EXPECT_EQ (static_cast<int> (changed[1].m_fonts[TFontSet::BAR_NUM].m_size), 21);

    score.Undo();
    EXPECT_TRUE (SameBytes (SetsOf (score), old));
    score.Redo();
    EXPECT_TRUE (SameBytes (SetsOf (score), changed));
}

// Cancelled, or without the dialog, nothing changes and nothing is filed.
TEST_F (ChangeFontsTaskTest, CancelledChangeFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    const TaskFixture::TState before = TaskFixture::Capture (score);
    // Start-up installs the dialog: taken away here.
    gLayoutDialogLinks.runChangeFontsDlg = nullptr;
    EXPECT_FALSE (RunChangeFontsDlg (0));
    gLayoutDialogLinks.runChangeFontsDlg = [] (TFontSet* sets, int) {
        sets[0].m_fonts[0].m_size = 40;
        return false;
    };
    EXPECT_FALSE (RunChangeFontsDlg (0));
    EXPECT_EQ (score.GetUndoIndex(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
}

// A role whose font is no longer installed shows the default text font.
TEST_F (ChangeFontsTaskTest, UninstalledFontShowsTheDefault)
{
    for (const int id : { -1, static_cast<int> (gFontNames.size()), 30000 })
    {
        TFontInfo font { static_cast<std::int16_t> (id), 14, 1, 0 };
        EXPECT_TRUE (ReplaceUninstalledFont (font)) << id;
        EXPECT_EQ (font.m_id, gTextFont.m_id) << id;
        EXPECT_EQ (font.m_size, gTextFont.m_size) << id;
    }
    if (gFontNames.size() > 0)
    {
        TFontInfo installed { 0, 14, 1, 0 };
        EXPECT_FALSE (ReplaceUninstalledFont (installed));
        EXPECT_EQ (installed.m_size, 14);
    }
}
