/*
 * Edits a private copy of three font sets, one slot at a time. Choose turns the current family and
 * role into a slot of that copy and hands the panel its address, so the panel works on the copy
 * directly and switching slots needs no saving step. RunChangeFontsDialog drives the sequence of
 * copying, building, running and, for a result of 1, copying back.
 */
#include "ui/itemdialogs/CChangeFontsDlg.h"

#include "tasks/edit/CChangeFontsTask.h"

#include <algorithm>

// Indexed by role in step with CHANGEFONTS_ROLE_NAMES: role 13, for example, is slot MEASURE + 1
// here and "System" there. Reordering one table without the other would put a label on the wrong
// font.
const std::array<int, CChangeFontsDlg::NUM_ROLES> CChangeFontsDlg::ROLE_SLOTS = {
    TFontSet::BAR_NUM, TFontSet::ENDINGS, TFontSet::ALT_METER, TFontSet::MULTI_REST, TFontSet::GUITAR, TFontSet::GUITAR_FRET,
    TFontSet::TEMPO, TFontSet::METRONOME, TFontSet::TABLATURE, TFontSet::TRACK_NUM, TFontSet::TRACK_ABBR, TFontSet::INSTRUMENT,
    TFontSet::MEASURE, TFontSet::MEASURE + 1, TFontSet::MEASURE + 2, TFontSet::MEASURE + 3, TFontSet::LYRIC, TFontSet::TITLE,
    TFontSet::COMPOSER, TFontSet::COPYRIGHT, TFontSet::INSTRUCTION, TFontSet::HEADER, TFontSet::FOOTER, TFontSet::TIME_CODE,
};

namespace
{
    const char* const CHANGEFONTS_ROLE_NAMES[CChangeFontsDlg::NUM_ROLES] = {
        "Bar Number", "Ending", "Alternate Meter", "Multi-Rest", "Guitar Chord", "Guitar Fret", "Tempo", "Metronome",
        "Tablature", "Track Name", "Track Abbreviation", "Instrument Name", "Measure", "System", "Rehearsal", "Page",
        "Lyric", "Title", "Composer", "Copyright", "Instructions", "Header", "Footer", "Time Code Font",
    };
    const char* const CHANGEFONTS_FAMILY_NAMES[CChangeFontsDlg::NUM_FAMILIES] = { "Corvane", "Corvane Raziro", "Bravura" };
    constexpr int CHANGEFONTS_PER_COLUMN = 12;
}

// See the header.
CChangeFontsDlg::CChangeFontsDlg (const TFontSet* sets) : CDialog ({})
{
    // The caller's pointer must lead to NUM_FAMILIES consecutive sets.
    std::copy (sets, sets + NUM_FAMILIES, m_sets.begin());
}

// See the header.
void CChangeFontsDlg::BuildControls (int family)
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    for (int f = 0; f < NUM_FAMILIES; ++f)
    {
        CFontButton& button = m_families[static_cast<std::size_t> (f)];
        AddButton (button, this, { 172 + 120 * f, 16, 110, 24 }, 0, CHANGEFONTS_FAMILY_NAMES[f]);
        // With self-toggling off, Choose alone decides which button is lit, and pressing the lit
        // one again can't turn it off.
        button.setClickingTogglesState (false);
    }
    AddGroupBox (m_groups[0], { 10, 56, 160, 356 }, 1, TRANS ("Score") + ":");
    AddGroupBox (m_groups[1], { 180, 56, 160, 356 }, 1, TRANS ("Text") + ":");
    AddGroupBox (m_groups[2], { 350, 56, 250, 336 }, 1, {});
    for (int r = 0; r < NUM_ROLES; ++r)
    {
        CFontButton& button = m_roles[static_cast<std::size_t> (r)];
        // Role 13 falls in column 1, row 1, so its button stands at x 190, y 104.
        const int column = r / CHANGEFONTS_PER_COLUMN;
        AddButton (button, this, { 20 + 170 * column, 56 + 22 + 26 * (r % CHANGEFONTS_PER_COLUMN), 140, 24 }, 0,
                   TRANS (CHANGEFONTS_ROLE_NAMES[r]));
        button.setClickingTogglesState (false);
    }
    // Taller than its rows, so that the font list opened under the font
    // button fits inside it.
    AddChild (&m_panel, { 360, 74, 232, 318 });
    m_panel.BuildControls();
    AddButton (m_replace, this, { 380, 395, 250, 16 }, 0, TRANS ("Replace existing text"));
    m_replace.setClickingTogglesState (true);
    // Set without notification, so showing the stored choice doesn't count as a click.
    m_replace.setToggleState (gReplaceExistingText, juce::dontSendNotification);
    // Last, because it lights the buttons and fills the panel built above.
    Choose (family, 0);
}

// An uninstalled font in the slot becomes the default text font first.
void CChangeFontsDlg::Choose (int family, int role)
{
    // Both values index arrays below, so an opener's out-of-range family becomes the nearest valid
    // one.
    m_family = std::clamp (family, 0, NUM_FAMILIES - 1);
    m_role = std::clamp (role, 0, NUM_ROLES - 1);
    for (int f = 0; f < NUM_FAMILIES; ++f)
        m_families[static_cast<std::size_t> (f)].setToggleState (f == m_family, juce::dontSendNotification);
    for (int r = 0; r < NUM_ROLES; ++r)
        m_roles[static_cast<std::size_t> (r)].setToggleState (r == m_role, juce::dontSendNotification);
    TFontInfo& slot = m_sets[static_cast<std::size_t> (m_family)].m_fonts[ROLE_SLOTS[static_cast<std::size_t> (m_role)]];
    // Done before the panel gets the slot, so that it shows the replacement. Slots that are not
    // chosen keep their font, installed or not.
    ReplaceUninstalledFont (slot);
    m_panel.SetSlot (&slot);
}

// See the header.
void CChangeFontsDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done || button == &m_cancel)
    {
        EndDialog (button == &m_done ? 1 : 0);
        return;
    }
    if (button == &m_replace)
    {
        // A global and not part of the copied sets, so it changes with the click and doesn't wait
        // for Done.
        gReplaceExistingText = m_replace.getToggleState();
        return;
    }
    // A new family keeps the current role, and a new role below keeps the family, so one text role
    // can be compared across families.
    for (int f = 0; f < NUM_FAMILIES; ++f)
        if (button == &m_families[static_cast<std::size_t> (f)])
            Choose (f, m_role);
    for (int r = 0; r < NUM_ROLES; ++r)
        if (button == &m_roles[static_cast<std::size_t> (r)])
            Choose (m_family, r);
}

// See the header.
bool RunChangeFontsDialog (TFontSet* sets, int family)
{
    CChangeFontsDlg dialog (sets);
    dialog.BuildControls (family);
    // Any result but 1 leaves the caller's sets as they were.
    if (dialog.RunWithTitle (TRANS ("Choose Score Fonts")) != 1)
        return false;
    std::copy (dialog.GetSets(), dialog.GetSets() + CChangeFontsDlg::NUM_FAMILIES, sets);
    return true;
}
