/*
 * Lists the items of the context's current measure and track as a table of their stored values.
 * paint fills the ground, binds gArtist and passes on the Shift key; PaintList filters the items
 * and writes the columns they share, DrawKindValues adds what a kind has of its own, and
 * DrawHeadRows gives a note one row per head part. A single baseline runs through them:
 * DrawHeadRows answers the last one it reached, and the next item is placed from there. The
 * artist's palette colour is shared state that each step sets before it draws.
 */
#include "commands/CListView.h"

#include "devices/DeviceLookups.h"
#include "items/CData.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"

#include <algorithm>

// The x positions of the vertical lines. The value columns below are fitted to them by hand: the
// staff number is centred at 258, midway between 242 and 274, and the slot ends at 336, 2 before
// the line at 338.
const std::array<std::int16_t, 8> gListColumns { 100, 210, 242, 274, 306, 338, 370, 402 };

namespace
{
    // The list's light ground, under the palette's dark text colours.
    constexpr std::uint32_t LIST_BACKGROUND = 0xffeeeeee;
    constexpr float LIST_TEXT_SIZE = 8.0f;
    constexpr int LIST_TEXT_STYLE = 1;
    // These are indexes into the artist's palette, not colour values.
    constexpr int COLOUR_PLAIN = 0;
    constexpr int COLOUR_SELECTED = 1;
    constexpr int COLOUR_LINES = 10;
    constexpr float ROW_LINE_RIGHT = 1000.0f;

    // Column positions of the values.
    constexpr float X_TYPE = 3.0f;
    constexpr float X_POSITION = 122.0f;
    constexpr float X_OFFSET = 174.0f;
    constexpr float X_CLOCK = 208.0f;
    constexpr float X_STAFF = 258.0f;
    constexpr float X_VOICE = 290.0f;
    constexpr float X_SLOT = 336.0f;
    constexpr float X_END_SLOT = 368.0f;
    constexpr float X_SPOS = 390.0f;
    // No column line follows from here on, and the places are shared between kinds: 458 holds a
    // note's on velocity but a tie's V_OFFSET.
    constexpr float X_PARAMETERS = 406.0f;
    constexpr float X_CONTROLLER = 426.0f;
    constexpr float X_CONTROLLER_NAME = 429.0f;
    constexpr float X_ON_VELOCITY = 458.0f;
    constexpr float X_OFF_VELOCITY = 488.0f;
    constexpr float X_LAST = 602.0f;

    // Whether a type is one of the MIDI data records.
    bool IsMidiData (const CBarItem& item)
    {
        // Relies on the order of the type numbers: the data kinds have to stay one unbroken run.
        return item.m_type >= AFTERTOUCH_OBJ && item.m_type <= DATA_LAST_OBJ;
    }

    // The values only some kinds show, on the item's row.
    void DrawKindValues (const CBarItem& item, float y)
    {
        // The tie's field offsets serve the other kinds below as well, so their records must keep
        // these two fields at the same places. The values are read for every item but mean
        // something only in the cases that print them.
        const int endSlot = item.GetRecordInt16 (TieTypeField::END_SLOT);
        const int staffPos = item.GetRecordInt16 (TieTypeField::STAFF_POS);
        switch (item.m_type)
        {
            case BEAM_OBJ:
            case SLUR_OBJ:
            case TUPLET_OBJ:
                gArtist->DrawNumberRight (X_END_SLOT, y, endSlot);
                gArtist->DrawNumberRight (X_SPOS, y, staffPos);
                break;
            case BEND_OBJ:
            case BARRE_OBJ:
                gArtist->DrawNumberRight (X_SPOS, y, staffPos);
                break;
            case TIE_OBJ:
                gArtist->DrawNumberRight (X_END_SLOT, y, endSlot);
                gArtist->DrawNumberRight (X_SPOS, y, staffPos);
                gArtist->DrawNumberLeft (X_PARAMETERS, y, item.GetRecordInt16 (TieTypeField::H_OFFSET));
                gArtist->DrawNumberLeft (X_ON_VELOCITY, y, item.GetRecordInt16 (TieTypeField::V_OFFSET));
                break;
            case HAIRPIN_OBJ:
                gArtist->DrawNumberLeft (X_END_SLOT, y, endSlot);
                break;
            case CLEF_OBJ:
            case KEYSIG_OBJ:
            case DYNAMIC_OBJ:
            case OTTAVA_OBJ:
                gArtist->DrawNumberLeft (X_PARAMETERS, y, item.GetValue());
                break;
            case LYRIC_OBJ:
                gArtist->DrawNumberLeft (X_PARAMETERS, y, item.GetValue());
                gArtist->TextLeft (X_LAST, y, static_cast<const CLyric&> (item).GetText());
                break;
            case SYMBOL_OBJ:
            case GUITARFRAME_OBJ:
                gArtist->DrawNumberRight (X_OFFSET, y, item.m_offsetClock);
                break;
            case GROUP_OBJ:
            case REST_OBJ:
                gArtist->DrawNumberRight (X_SPOS, y, item.GetStaffPos());
                break;
            case TEMPO_OBJ:
                gArtist->DrawNumberRight (X_LAST, y, item.GetValue());
                break;
            case EXPRESSION_OBJ:
                if (static_cast<const CExpression&> (item).m_flags != 0)
                    gArtist->TextLeft (X_PARAMETERS, y, "Expression");
                break;
            case CONTROLLER_OBJ:
            {
                // Kept within 0 to 127 because it indexes the table of names; a stored 200 would
                // be listed as 127.
                const int number = std::clamp (static_cast<const CData&> (item).GetData1(), 0, 127);
                gArtist->TextRight (X_CONTROLLER, y, juce::String (number) + ":");
                gArtist->TextLeft (X_CONTROLLER_NAME, y, gControllerNames[static_cast<std::size_t> (number)]);
                gArtist->DrawNumberRight (X_LAST, y, static_cast<const CData&> (item).GetData2Byte());
                break;
            }
            default:
                // Data kinds without a case of their own print their value; the remaining kinds
                // add nothing to the row.
                if (IsMidiData (item))
                    gArtist->DrawNumberRight (X_LAST, y, item.GetValue());
                break;
        }
    }

    // The rows of a note's head parts; answers the baseline of the last.
    float DrawHeadRows (const CRawNote& note, float y, int beatClocks, int key)
    {
        for (int n = 0; n < note.m_numParts; ++n)
        {
            const THeadPart& part = *note.GetPart (n);
            const float row = y + static_cast<float> (n * CListView::HEAD_ROW_HEIGHT);
            // Head parts are selected one by one, so a part's row can differ in colour from the
            // type name, which follows the whole item.
            gArtist->SetPaletteColour (part.IsSelected() ? COLOUR_SELECTED : COLOUR_PLAIN);
            // Position and clock belong to the note and repeat on each row; the other values are
            // the part's own.
            gArtist->TextCentred (X_POSITION, row, CListView::FormatPosition (note.m_clock, beatClocks));
            gArtist->DrawNumberRight (X_OFFSET, row, part.m_offsetTime);
            gArtist->DrawNumberRight (X_CLOCK, row, note.m_clock);
            gArtist->DrawNumberRight (X_SPOS, row, part.m_sPos);
            gArtist->TextLeft (X_PARAMETERS, row,
                               GetPitchName (part.m_pitch, key, gPrefs.m_noteNameType, MIDDLE_C_IS_C4) + " ("
                                   + juce::String (part.m_pitch) + ")");
            gArtist->DrawNumberRight (X_ON_VELOCITY, row, part.m_onVelocity);
            gArtist->DrawNumberRight (X_OFF_VELOCITY, row, part.m_offVelocity);
            gArtist->DrawNumberRight (X_LAST, row, part.m_clocks);
        }
        // A note without parts answers y itself and so still takes one row; one with three parts
        // answers two head rows below y.
        return y + static_cast<float> (std::max (0, note.m_numParts - 1) * CListView::HEAD_ROW_HEIGHT);
    }
}

// Beats from 1, three digits each.
juce::String CListView::FormatPosition (int clock, int beatClocks)
{
    // At least 1, so that a beat of 0 clocks does not divide by zero. With 480 clocks to the beat,
    // clock 1200 gives beat 1200 / 480 + 1 = 3 and remainder 240, "003:240". Padding only fills
    // up, so a remainder of 1000 or more keeps its four digits.
    const int beat = std::max (1, beatClocks);
    return juce::String (clock / beat + 1).paddedLeft ('0', 3) + ":" + juce::String (clock % beat).paddedLeft ('0', 3);
}

// The modifier state decides whether MIDI data is listed.
void CListView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (LIST_BACKGROUND));
    const CArtistScope drawing (g);
    // The key is read while painting, so pressing or releasing it shows at the next paint.
    PaintList (juce::ModifierKeys::currentModifiers.isShiftDown());
}

// Every listed item a row (a note a row per head part), a line under each,
// the column lines over all of them.
void CListView::PaintList (bool shiftDown)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    const TScoreContext& ctx = score.GetContext();
    CBar* bar = ctx.GetBar (score);
    CTrkBar* trkBar = ctx.GetTrkBar (score);
    // With nothing to list, the column lines are left out as well.
    if (bar == nullptr || trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    gArtist->SetFont (gTextFont.m_id, LIST_TEXT_SIZE, LIST_TEXT_STYLE, 0);
    // Cut time halves the beat, so positions count twice as many: with 960 clocks to the beat,
    // clock 960 reads "003:000" instead of "002:000".
    const int beatClocks = bar->m_meter.IsCutTime() ? bar->m_meter.m_beatClocks / 2 : bar->m_meter.m_beatClocks;
    const bool allVoices = ctx.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;

    float y = static_cast<float> (FIRST_BASELINE);
    // Stays 0 when no item passes the filters, and the column lines then have no length.
    float lastRow = 0.0f;
    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
    {
        // A skipped item leaves y alone, so the listed rows close up without gaps.
        if (! allVoices && item->GetVoice() != ctx.m_voice)
            continue;
        const bool midi = IsMidiData (*item);
        if (midi && ! shiftDown)
            continue;
        // Needed for each item, since the line under the previous row left the line colour set.
        gArtist->SetPaletteColour (item->IsSelected() ? COLOUR_SELECTED : COLOUR_PLAIN);
        gArtist->TextLeft (X_TYPE, y, item->GetTypeName());
        // MIDI data is listed with slot 0, whatever its record holds.
        gArtist->DrawNumberRight (X_SLOT, y, midi ? 0 : item->m_slot);
        gArtist->DrawNumberCentred (X_VOICE, y, item->GetVoice());
        gArtist->DrawNumberCentred (X_STAFF, y, item->GetStaff());
        DrawKindValues (*item, y);
        float rowEnd = y;
        // Both note kinds are read as CRawNote. Their position, offset and clock are written once
        // per head part, so only the other kinds get them here.
        if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            rowEnd = DrawHeadRows (static_cast<const CRawNote&> (*item), y, beatClocks, trkBar->m_keyAtStart);
        else
        {
            gArtist->TextCentred (X_POSITION, y, FormatPosition (item->m_clock, beatClocks));
            gArtist->DrawNumberRight (X_OFFSET, y, item->m_offsetClock);
            gArtist->DrawNumberRight (X_CLOCK, y, item->m_clock);
        }
        gArtist->SetPaletteColour (COLOUR_LINES);
        gArtist->DrawThickLine (0.0f, rowEnd + 3.0f, ROW_LINE_RIGHT, rowEnd + 3.0f, 1.0f);
        lastRow = rowEnd + 3.0f;
        // Counted from the item's last baseline, so a note of several parts pushes the next item
        // down by its extra head rows.
        y = rowEnd + static_cast<float> (ROW_HEIGHT);
    }
    gArtist->SetPaletteColour (COLOUR_LINES);
    // Drawn last because their length is known only now: they end on the line under the last row.
    for (const std::int16_t x : gListColumns)
        gArtist->DrawThickLine (x, 0.0f, x, lastRow, 1.0f);
}
