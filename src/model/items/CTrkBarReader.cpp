#include "model/items/CTrkBarReader.h"

#include "model/items/AlertLinks.h"
#include "model/items/CBinStream.h"
#include "model/items/COwnedItems.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint32_t TAG_BDAT = CBinStream::MakeTag ('B', 'D', 'A', 'T');
    // A stored record length counts a 4-byte class slot; ours holds 8 bytes
    // and the file carries neither.
    constexpr int STORED_SLOT_BYTES = 4;
    // Records of files before 4.0 grow by their colour and offset clock.
    constexpr int OLD_HEADER_GROWTH = 2;

    // Whether a code may stand in a track-bar's buffer.
    bool IsTrackBarCode (int code)
    {
        return code == ItemTypeCode (EOB_OBJ) || (code >= 16 && code <= 175);
    }

    // Stamps an end-of-bar record at a place of the buffer.
    void StampEndOfBar (std::uint8_t* place)
    {
        const CBarItem endOfBar;
        std::memcpy (place, endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    }
}

// Reads the block record by record into a buffer sized from it.
void CTrkBarReader::ReadItems (CScore* score, CBinStream& in)
{
    m_trkBar.m_pScore = score;
    in.EndChunk();

    if (gPreviewOpen && m_trkBar.GetBarIndex() >= CountFirstPageBars (score))
        return;

    const int blockLength = in.OpenChunk (TAG_BDAT);
    const int count = in.IsChunkExhausted() || in.IsAtEnd() ? 0 : static_cast<std::uint16_t> (in.ReadShort());

    const std::int64_t size = static_cast<std::int64_t> (count) * ROOM_PER_RECORD + blockLength + EXTRA_ROOM;
    auto items = std::make_unique<CItemArray>();
    if (! items->SetSize (size))
        ThrowMemoryError();
    std::memset (items->GetData(), 0, static_cast<std::size_t> (size));

    std::int64_t kept = 0;
    bool damaged = false;
    for (int i = 0; i < count && ! damaged; ++i)
    {
        std::uint8_t* place = items->GetData() + kept;
        StampEndOfBar (place);
        // The room left keeps space for the end-of-bar item that closes the buffer.
        const std::int64_t room = size - kept - BAR_ITEM_HEADER_SIZE;

        std::int16_t stored = 0;
        if (! in.PeekShort (stored))
        {
            damaged = true;
            break;
        }
        const int length = stored + STORED_SLOT_BYTES;
        const int grown = length + (gOldBinaryHeader ? OLD_HEADER_GROWTH : 0);
        if (length < BAR_ITEM_HEADER_SIZE || stored - STORED_SLOT_BYTES > in.GetBytesLeft() || grown > room)
        {
            damaged = true;
            break;
        }

        auto* record = reinterpret_cast<CBarItem*> (place);
        try
        {
            record->ReadMac (score, in, static_cast<int> (std::min<std::int64_t> (room, 0x7FFF)));
        }
        catch (const TError& e)
        {
            if (e.m_code != ERROR_INVALID_FILE && e.m_code != ERROR_CORRUPTED_FILE)
                throw;
            damaged = true;
            break;
        }

        const int code = ItemTypeCode (record->m_type);
        if (record->m_length < BAR_ITEM_HEADER_SIZE || record->m_length > room || ! IsTrackBarCode (code))
        {
            damaged = true;
            break;
        }
        if (code == OLD_PICTURE_CODE)
            continue;
        kept += record->m_length;
        if (code == ItemTypeCode (EOB_OBJ))
            break;
    }

    if (damaged)
    {
        // The damaged place becomes the end-of-bar item that closes the buffer.
        StampEndOfBar (items->GetData() + kept);
        kept += BAR_ITEM_HEADER_SIZE;
        if (! gPreviewOpen)
            ShowRepairAlert();
    }
    if (kept == 0)
    {
        StampEndOfBar (items->GetData());
        kept = BAR_ITEM_HEADER_SIZE;
    }
    items->SetSize (kept);
    // Records are stamped by their class only while they are read; the kept
    // ones get theirs again, and a buffer without its end-of-bar item is closed.
    for (CBarItem* r = items->GetFirstRecord(); r != nullptr; r = items->GetRecordAfter (r))
        items->Revive (r);
    items->CutDamaged();

    COwnedItems::Free (m_trkBar);
    m_trkBar.m_pItems = items.release();
    in.EndChunk();
}

// Counts the measures of the first page's systems.
int CTrkBarReader::CountFirstPageBars (CScore* score)
{
    if (score == nullptr)
        return 0;
    CPage* page = score->GetPage (0);
    if (page == nullptr)
        return 0;
    int bars = 0;
    for (int i = 0; i < page->m_numLines; ++i)
        if (CLine* line = score->GetLine (page->m_topLine + i))
            bars += line->m_numBars;
    return bars;
}

// "Track 2 measure 14 was damaged and needed repair." under "Warning".
void CTrkBarReader::ShowRepairAlert() const
{
    const juce::String message = juce::String ("Track") + " " + juce::String (m_trkBar.GetResolvedTrackIndex() + 1) + " "
                                 + "measure" + " " + juce::String (m_trkBar.GetResolvedBarIndex() + 1) + " "
                                 + "was damaged and needed repair.";
    ShowAlert ("Warning", message);
}
