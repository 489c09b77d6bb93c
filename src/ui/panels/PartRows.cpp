/*
 * Translates between table rows and the lines of the parts list, and edits that list. No row table
 * is stored: FindRowEntry and FirstRowOfPart count the lines afresh, so a row number is good only
 * until the next edit. The edits therefore turn rows into part and line first, change the records,
 * and work out the row to select afterwards. Edits that change a part's lines also rebuild its
 * name from the track names.
 */
#include "ui/panels/PartRows.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <utility>

namespace
{
    // The score whose list holds the records.
    CScore* PartRowsOwner()
    {
        return gMainScore != nullptr ? gMainScore->GetMainScore() : nullptr;
    }

    // The line count of a record, kept within the record.
    int PartRowsLines (const TPart& part)
    {
        return std::clamp (part.numTracks, 0, TPart::MAX_TRACKS);
    }

    // The main score's track at an index; never the current track for -1.
    const CTrack* PartRowsTrackAt (int index)
    {
        CScore* owner = PartRowsOwner();
        return owner != nullptr && index >= 0 ? owner->GetTrack (index) : nullptr;
    }

    // Line i of the part gives way to the lines after it; its name goes too.
    void PartRowsRemoveLine (TPart& part, int line)
    {
        const int lines = PartRowsLines (part);
        for (int i = line; i + 1 < lines; ++i)
        {
            part.tracks[i] = part.tracks[i + 1];
            part.SetTrackName (i, part.GetTrackName (i + 1));
        }
        part.tracks[lines - 1] = TPartTrack {};
        // AddInstrument fills in only empty names, so a name left behind here would turn up on the
        // next track added to the part.
        part.SetTrackName (lines - 1, {});
        part.numTracks = lines - 1;
    }

    // Two lines change places with their names.
    void PartRowsSwapLines (TPart& part, int a, int b)
    {
        std::swap (part.tracks[a], part.tracks[b]);
        const juce::String name = part.GetTrackName (a);
        part.SetTrackName (a, part.GetTrackName (b));
        part.SetTrackName (b, name);
    }
}

// The count is the main score's own.
int PartRows::CountRows()
{
    if (gMainScore == nullptr)
        return 0;
    // Starts at 1 for the master score's row, which exists even without parts.
    int rows = 1;
    for (int p = 0; p < gMainScore->CountParts(); ++p)
        if (const TPart* part = gMainScore->GetPart (p))
            rows += PartRowsLines (*part);
    return rows;
}

// Walks the parts in order, counting their lines.
std::optional<TPartRow> PartRows::FindRowEntry (int row)
{
    if (gMainScore == nullptr || row < 1)
        return std::nullopt;
    int first = 1;
    for (int p = 0; p < gMainScore->CountParts(); ++p)
    {
        const TPart* part = gMainScore->GetPart (p);
        if (part == nullptr)
            break;
        const int lines = PartRowsLines (*part);
        if (row < first + lines)
            return TPartRow { p, row - first, part->tracks[row - first].trackId };
        first += lines;
    }
    return std::nullopt;
}

// See the header.
int PartRows::FirstRowOfPart (int part)
{
    if (gMainScore == nullptr || part < 0 || part >= gMainScore->CountParts())
        return -1;
    int row = 1;
    for (int p = 0; p < part; ++p)
        if (const TPart* record = gMainScore->GetPart (p))
            row += PartRowsLines (*record);
    return row;
}

// See the header.
juce::String PartRows::TrackNameById (int id)
{
    CScore* owner = PartRowsOwner();
    const CTrack* track = owner != nullptr ? PartRowsTrackAt (owner->FindTrackById (id)) : nullptr;
    return track != nullptr ? CTrackNames::GetName (*track, true) : juce::String();
}

// See the header.
void PartRows::BuildPartName (TPart& part)
{
    CScore* owner = PartRowsOwner();
    if (owner == nullptr)
        return;
    juce::StringArray names;
    for (int i = 0; i < PartRowsLines (part); ++i)
    {
        const CTrack* track = PartRowsTrackAt (owner->FindTrackById (part.tracks[i].trackId));
        if (track == nullptr)
            break;
        names.add (CTrackNames::GetName (*track, true));
    }
    part.SetName (names.joinIntoString (", "));
}

// The new record goes where the selected row's part stands.
int PartRows::CreatePart (int selectedRow, int trackIndex)
{
    CScore* owner = PartRowsOwner();
    const CTrack* track = PartRowsTrackAt (trackIndex);
    if (owner == nullptr || owner->GetNumTracks() == 1 || gMainScore->CountParts() < 1 || track == nullptr)
        return -1;
    const TPart* last = gMainScore->GetPart (gMainScore->CountParts() - 1);
    if (last == nullptr)
        return -1;

    TPart part = *last;
    // The copied record must not share the template's open score, since deleting either part would
    // close it for both.
    part.partScore = nullptr;
    for (int i = 0; i < TPart::MAX_TRACKS; ++i)
    {
        part.tracks[i] = TPartTrack {};
        part.SetTrackName (i, {});
    }
    part.numTracks = 1;
    part.tracks[0].unisonType[0] = 1;
    part.tracks[0].trackId = track->m_uniqueId;
    part.SetName (CTrackNames::GetName (*track, true));

    // Appending is the default: a row past the last line finds no entry and leaves this index as
    // it is.
    int index = gMainScore->CountParts();
    if (selectedRow <= 0)
        index = 0;
    else if (const auto entry = FindRowEntry (selectedRow))
        index = entry->part;
    owner->InsertPart (part, index);
    return FirstRowOfPart (index);
}

// See the header.
bool PartRows::AddInstrument (int row, int trackIndex)
{
    CScore* owner = PartRowsOwner();
    const auto entry = FindRowEntry (row);
    const CTrack* track = PartRowsTrackAt (trackIndex);
    if (owner == nullptr || ! entry || track == nullptr || owner->GetNumTracks() == 1)
        return false;
    TPart* part = gMainScore->GetPart (entry->part);
    if (part == nullptr || PartRowsLines (*part) >= TPart::MAX_TRACKS)
        return false;

    const int line = PartRowsLines (*part);
    part->tracks[line] = TPartTrack {};
    part->tracks[line].trackId = track->m_uniqueId;
    part->tracks[0].unisonType[0] = 1;
    part->numTracks = line + 1;
    // Needs the raised count, because the name is built from the lines within numTracks.
    BuildPartName (*part);
    for (int i = 0; i < part->numTracks; ++i)
    {
        if (part->GetTrackName (i).isNotEmpty())
            continue;
        const CTrack* named = PartRowsTrackAt (owner->FindTrackById (part->tracks[i].trackId));
        if (named == nullptr)
            named = owner->GetTrack (-1);   // the current track
        if (named != nullptr)
            part->SetTrackName (i, CTrackNames::GetName (*named, true));
    }
    return true;
}

// Every row is mapped before anything changes, so each deletion hits the
// line the user selected.
TPartRowState PartRows::DeleteRows (const std::vector<int>& rows, TPartRowState state, bool filedByCaller)
{
    std::vector<TPartRow> lines;
    for (int row : rows)
        if (const auto entry = FindRowEntry (row))
            lines.push_back (*entry);
    std::sort (lines.begin(), lines.end(), [] (const TPartRow& a, const TPartRow& b) {
        return a.part != b.part ? a.part > b.part : a.line > b.line;
    });
    // Sorting has put duplicates side by side. A row given twice would otherwise also delete the
    // line that slid into its place.
    lines.erase (std::unique (lines.begin(), lines.end()), lines.end());

    for (const TPartRow& entry : lines)
    {
        // Fetched anew on each round, since removing a part moves the records after it.
        TPart* part = gMainScore != nullptr ? gMainScore->GetPart (entry.part) : nullptr;
        if (part == nullptr)
            continue;
        if (PartRowsLines (*part) <= 1)
        {
            const int before = gMainScore->CountParts();
            if (filedByCaller)
            {
                CScore* partScore = part->partScore;
                part->partScore = nullptr;
                if (partScore != nullptr)
                {
                    partScore->m_bModified = false;
                    CScore::DeletePartScore (partScore);
                }
                gMainScore->m_pParts->erase (gMainScore->m_pParts->begin() + entry.part);
            }
            else
                gMainScore->DeletePart (entry.part);
            if (gMainScore->CountParts() == before)
                continue;   // the deletion could not be filed: nothing changed
            // With parts 2 and 1 deleted and the state on part 2, the state goes to 1 and then to
            // 0; deleting part 0 under it gives -1.
            if (state.part > entry.part)
                --state.part;
            else if (state.part == entry.part)
            {
                state.part = entry.part - 1;
                state.line = 0;
            }
            continue;
        }
        PartRowsRemoveLine (*part, entry.line);
        BuildPartName (*part);
        if (state.part == entry.part && entry.line <= state.line && state.line > 0)
            --state.line;
    }

    state.row = state.part >= 0 ? std::max (0, FirstRowOfPart (state.part)) + state.line : 0;
    if (state.part < 0)
        state.line = 0;
    return state;
}

// A part moves as a whole; its first line then stands on the row selected.
int PartRows::MoveRow (int row, bool up)
{
    const auto entry = FindRowEntry (row);
    // Row 0 and rows past the end have no entry, so the one null test covers them too.
    TPart* part = entry ? gMainScore->GetPart (entry->part) : nullptr;
    if (part == nullptr)
        return -1;

    if (entry->line > 0)
    {
        const int other = up ? entry->line - 1 : entry->line + 1;
        if (other >= PartRowsLines (*part))
            return -1;
        PartRowsSwapLines (*part, entry->line, other);
        BuildPartName (*part);
        return up ? row - 1 : row + 1;
    }

    // For the first or last part this index lies outside the list, and the move relies on GetPart
    // answering null for it.
    const int other = up ? entry->part - 1 : entry->part + 1;
    TPart* neighbour = gMainScore->GetPart (other);
    if (neighbour == nullptr)
        return -1;
    // The whole records change places, score pointers included, so each part keeps its own open
    // score.
    std::swap (*part, *neighbour);
    // Counted after the swap, as the new row depends on the neighbour's length: a part of three
    // lines moved down past one of two goes from row 1 to row 3.
    return FirstRowOfPart (other);
}

// The records of the main score (its parent's), counted in gMainScore.
bool PartRows::CopyPageSettings (const CScore& source)
{
    if (gMainScore == nullptr || gMainScore->CountParts() == 0)
        return false;
    for (int p = 0; p < gMainScore->CountParts(); ++p)
    {
        TPart* part = gMainScore->GetPart (p);
        if (part == nullptr)
            break;
        part->landScape = source.m_settings.landScape ? 1 : 0;
        part->marginType = source.m_paper.marginType;
        part->width = source.m_paper.width;
        part->height = source.m_paper.height;
        part->topMargin = source.GetTopMarginScaled (true);
        part->bottomMargin = source.GetBottomMarginScaled (true);
        part->leftMargin = source.GetLeftMarginScaled (true);
        part->rightMargin = source.GetRightMarginScaled (true);
        part->scoreSize = source.m_pageScale;
    }
    return true;
}
