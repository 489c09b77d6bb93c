#include "audio/RecordFilter.h"

#include "items/CData.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemTypes.h"
#include "prefs/TPrefs.h"

namespace
{
    constexpr int FILTER_ALL = 0;
    constexpr int FILTER_ONLY = 1;
    constexpr int FILTER_ALL_EXCEPT = 2;

    // The "Filter" choice that covers a message kind (and controller).
    bool ChosenDataKind (int status, int controller)
    {
        switch (status & 0xF0)
        {
            case 0xA0: return gPrefs.m_filterAfterTouch;
            case 0xC0: return gPrefs.m_filterProgramChange;
            case 0xD0: return gPrefs.m_filterChannelPressure;
            case 0xE0: return gPrefs.m_filterPitchBend;
            case 0xB0: break;
            default: return false;
        }
        switch (controller)
        {
            case 1: return gPrefs.m_filterModWheel;
            case 2: return gPrefs.m_filterBreath;
            case 4: return gPrefs.m_filterFoot;
            case 5: return gPrefs.m_filterPortamentoTime;
            case 7: return gPrefs.m_filterVolume;
            case 10: return gPrefs.m_filterPan;
            case 64: return gPrefs.m_filterSustain;
            case 65: return gPrefs.m_filterPortamentoPedal;
            default: return true;
        }
    }

    // The kinds that are recorded and replaced together with the notes.
    bool GoesWithNotes (TItemType type)
    {
        switch (type)
        {
            case NOTE_OBJ: case RAWNOTE_OBJ: case REST_OBJ:
            case BEAM_OBJ: case HAIRPIN_OBJ: case GLISSANDO_OBJ: case LYRIC_OBJ:
            case OTTAVA_OBJ: case SLUR_OBJ: case TIE_OBJ: case TUPLET_OBJ:
                return true;
            default:
                return false;
        }
    }
}

// "All except" inverts the notes choice like every other choice, so that
// the take, the replacement and the muting agree on whether notes count.
bool AreRecordedNotesWanted()
{
    switch (gPrefs.m_filterType)
    {
        case FILTER_ALL: return true;
        case FILTER_ONLY: return gPrefs.m_filterNotes;
        case FILTER_ALL_EXCEPT: return ! gPrefs.m_filterNotes;
        default: return false;
    }
}

// Every channel kind with "all"; the choice, or its opposite, otherwise.
bool IsRecordedDataWanted (int status, int controller)
{
    const int kind = status & 0xF0;
    if (kind < 0xA0 || kind > 0xE0)
        return false;
    switch (gPrefs.m_filterType)
    {
        case FILTER_ALL: return true;
        case FILTER_ONLY: return ChosenDataKind (kind, controller);
        case FILTER_ALL_EXCEPT: return ! ChosenDataKind (kind, controller);
        default: return false;
    }
}

// The item's kind through the notes rule or its message kind; the last
// data kind (a system status) is taken only by the "all" filter.
bool IsRecordedKindWanted (const CBarItem& item)
{
    if (GoesWithNotes (item.m_type))
        return AreRecordedNotesWanted();
    if (item.m_type == DATA_LAST_OBJ)
        return gPrefs.m_filterType == FILTER_ALL;
    const int type = static_cast<int> (item.m_type);
    if (type < static_cast<int> (AFTERTOUCH_OBJ) || type > static_cast<int> (PITCHBEND_OBJ))
        return false;
    const int status = 0xA0 + (type - static_cast<int> (AFTERTOUCH_OBJ)) * 16;
    const int controller = item.m_type == CONTROLLER_OBJ ? static_cast<const CData&> (item).GetData1() : -1;
    return IsRecordedDataWanted (status, controller);
}
