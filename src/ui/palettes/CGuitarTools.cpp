#include "ui/palettes/CGuitarTools.h"

#include "notation/ToolOptions.h"
#include "ui/palettes/ChooseWave.h"

namespace
{
    // The groups of cells and the variants they publish.
    constexpr int FIRST_STRING_CELL = 8;
    constexpr int FIRST_BEND_CELL = 16;
    constexpr int LAST_BEND_CELL = 22;
    constexpr int FIRST_BARRE_CELL = 25;
    constexpr int LAST_GUITAR_CELL = 26;
    constexpr int SLIDE_VARIANT = 32;
    constexpr int VIBRATO_VARIANT = 7;
}

// By group: fingers as they are, strings and bends from 0, the barres from 0.
int CGuitarTools::VariantOfCell (int cell)
{
    if (cell < 0 || cell > LAST_GUITAR_CELL)
        return -1;
    if (cell < FIRST_STRING_CELL)
        return cell;
    if (cell < FIRST_BEND_CELL)
        return cell - FIRST_STRING_CELL;
    if (cell <= LAST_BEND_CELL)
        return cell - FIRST_BEND_CELL;
    if (cell == SLIDE_CELL)
        return SLIDE_VARIANT;
    if (cell == VIBRATO_CELL)
        return VIBRATO_VARIANT;
    return cell - FIRST_BARRE_CELL;
}

// The vibrato keeps its variant whether a wave was chosen or the chooser
// dismissed; a cell outside the box leaves the variant.
void CGuitarTools::SelectCell (int cell)
{
    if (IsCell (cell))
    {
        if (cell == VIBRATO_CELL)
            ChooseWave::Choose (gVibratoWave);
        m_sub = VariantOfCell (cell);
    }
    CToolBox::SelectCell (cell);
}
