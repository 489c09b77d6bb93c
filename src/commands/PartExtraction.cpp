#include "commands/PartExtraction.h"

#include "commands/PartBarCopy.h"
#include "commands/TExtractContext.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "model/items/CItemAltered.h"
#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/PartLinks.h"
#include "model/items/TError.h"
#include "prefs/TEngraverSettings.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
    // Vertical offsets the height passes give bar-level items, by kind code.
    constexpr int REHEARSAL_V_OFFSET = -700;
    constexpr int ENDING_HEIGHT = 300;
    constexpr int TEXT_HEIGHT = 100;
    constexpr int FIRST_ENDING_KIND = 9;
    constexpr int FINAL_ENDING_KIND = 10;
    // The margins an item keeps from the notes below it, score units.
    constexpr int RAISE_SIDE_MARGIN = 100;
    constexpr int RAISE_TOP_MARGIN = 50;
    // An ending on a later system stands this much above its line piece.
    constexpr int ENDING_PIECE_BASE = 400;
    constexpr int NEXT_ITEM_GAP = 200;
    // The bracket a part of several tracks draws over all its staves.
    constexpr std::uint8_t PART_BRACKET = TBracket::HOOKED;
    // Kinds of part alterations that are not items of a track-bar.
    constexpr int SYSTEM_ALTERATION = 1;
    constexpr int BAR_ALTERATION = 8;
    constexpr int BAR_NUMBER_ALTERATION = 10;
    constexpr int TEMPO_ALTERATION = 28;
    // Name bytes a part track keeps (with its terminating zero in 64).
    constexpr int TRACK_NAME_BYTES = CTrack::NAME_SIZE - 1;

    bool IsSeparator (juce::juce_wchar c)
    {
        return c == ',' || c == '&' || c == '\n' || c == '\\';
    }

    // Whole characters of the text within a byte budget.
    juce::String CutToBytes (const juce::String& text, int bytes)
    {
        juce::String cut;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            juce::String next = cut + juce::String::charToString (*p);
            if (static_cast<int> (next.getNumBytesAsUTF8()) > bytes)
                break;
            cut = next;
        }
        return cut;
    }

    juce::String OverrideOf (const TPart& part, int track)
    {
        return part.GetTrackName (track);
    }

    // An item that never takes a height from these passes.
    bool IsBarLevelCandidate (const CBarItem& item)
    {
        return ! item.IsMarkedDeleted() && item.m_type != BEATCHART_OBJ && item.m_type != ITEMALTERED_OBJ;
    }

    bool IsEnding (const CBarItem& item)
    {
        return item.m_type == ENDING_OBJ && ! item.IsMarkedDeleted();
    }

    // A tempo mark, text or expression counts its vertical offset down from
    // its staff's top line (negative over the staff), where endings and
    // jump marks count a height up from it: the part's heights are not
    // theirs, and lifting such an item clear of the notes lowers its offset.
    bool OffsetRunsDown (const CBarItem& item)
    {
        return item.m_type == TEMPO_OBJ || item.m_type == TEXT_OBJ || item.m_type == EXPRESSION_OBJ;
    }

    // Items of a track-bar that bar-level items keep clear of.
    bool IsObstacle (const CBarItem& item)
    {
        if (item.IsMarkedDeleted() || item.IsHidden())
            return false;
        switch (item.m_type)
        {
            case PAGETEXT_OBJ: case BEAM_OBJ: case HAIRPIN_OBJ: case DYNAMIC_OBJ: case GLISSANDO_OBJ:
            case LYRIC_OBJ: case OTTAVA_OBJ: case SLUR_OBJ: case TEMPO_OBJ: case TEXT_OBJ: case TIE_OBJ:
            case TUPLET_OBJ: case GUITARFRAME_OBJ: case RAWNOTE_OBJ: case REST_OBJ: case NOTE_OBJ:
                return true;
            case EXPRESSION_OBJ:
                return item.m_length >= static_cast<int> (sizeof (CExpression))
                       && (static_cast<const CExpression&> (item).m_flags2 & CExpression::PRINT_TEXT) != 0;
            default:
                return false;
        }
    }

    // The first shown staff of a measure's system, or -1.
    int FirstShownStaff (CScore& score, CBar& bar)
    {
        CLine* line = score.GetLine (bar.m_lineIndex);
        if (line == nullptr)
            return -1;
        for (int s = 0; s < line->m_numStaves; ++s)
            if (line->IsStaffShown (s))
                return s;
        return -1;
    }

    // How far an item's bounds (grown by the staff-scaled margins) reach
    // down into the obstacles of the measures, converted to offset units;
    // 0 when they do not meet.
    int OverlapWithNotes (CScore& score, CBarItem& item, int firstBar, int lastBar)
    {
        CBar* bar = score.GetBar (firstBar);
        if (bar == nullptr)
            return 0;
        const int staffIndex = FirstShownStaff (score, *bar);
        CLine* line = score.GetLine (bar->m_lineIndex);
        CStaff* staff = line != nullptr ? line->GetStaff (staffIndex) : nullptr;
        if (staff == nullptr)
            return 0;
        const float fontSize = std::max (1.0f, staff->GetMusicFontSize (0));
        const int side = static_cast<int> (staff->HundredthsOfSpace (0, RAISE_SIDE_MARGIN * 100.0f / 16.0f) / 100.0f);
        const int top = static_cast<int> (staff->HundredthsOfSpace (0, RAISE_TOP_MARGIN * 100.0f / 16.0f) / 100.0f);
        if (CTrkBar* home = score.GetTrkBar (staffIndex, firstBar))
            home->LinkChain();
        juce::Rectangle<int> area;
        item.GetBounds (area);
        if (area.isEmpty())
            return 0;
        area = area.expanded (side, top);
        int largest = 0;
        for (int b = firstBar; b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (staffIndex, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* other : trkBar->GetItems()->GetLiveRecords())
            {
                if (! IsObstacle (*other))
                    continue;
                juce::Rectangle<int> bounds;
                other->GetBounds (bounds);
                if (! bounds.isEmpty() && bounds.intersects (area))
                    largest = std::max (largest, area.getBottom() - bounds.getY());
            }
        }
        return static_cast<int> (largest * 100.0f / fontSize);
    }

    // Part alterations of a list: their owners record the main score's
    // placement first, then each alteration finds its item by kind, voice
    // and alter id in the list searched.
    CBarItem* FindAltered (CItemArray* items, const CItemAltered& altered)
    {
        if (items == nullptr)
            return nullptr;
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type != ITEMALTERED_OBJ && item->m_type == static_cast<TItemType> (altered.m_alteredType)
                && item->GetVoice() == altered.GetVoice() && item->GetAlterId() == altered.GetAlterId())
                return item;
        return nullptr;
    }

    // Every item of the list but alterations keeps its current placement as
    // the main score's.
    void RecordMainPlacements (CItemArray* items)
    {
        if (items == nullptr)
            return;
        CItemAltered none {};
        none.m_type = EOB_OBJ;
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type != ITEMALTERED_OBJ)
                item->ApplyAlteredOffsets (none);
    }

    // The list's items record their main-score placement; its alterations,
    // to be applied and used up.
    std::vector<CItemAltered*> TakeAlterations (CItemArray* items)
    {
        RecordMainPlacements (items);
        std::vector<CItemAltered*> found;
        for (CBarItem* item : LiveItemsOf (items))
            if (item->m_type == ITEMALTERED_OBJ && item->m_length >= CItemAltered::RECORD_LENGTH)
                found.push_back (static_cast<CItemAltered*> (item));
        return found;
    }

    // Everything built is dropped and the record holds no part score.
    bool FailExtraction (std::unique_ptr<CScore>& built)
    {
        if (gExtract.part != nullptr && gExtract.part->partScore == built.get())
            gExtract.part->partScore = nullptr;
        built.reset();
        gExtract.running = false;
        return false;
    }

    // The track map from the part's ids.
    void BuildTrackMap (CScore& main, const TPart& part)
    {
        gExtract.numTracks = std::clamp (part.numTracks, 1, TPart::MAX_TRACKS);
        for (int k = 0; k < gExtract.numTracks; ++k)
        {
            const TPartTrack& source = part.tracks[k];
            TExtractTrack& entry = gExtract.tracks[k];
            entry = TExtractTrack {};
            for (int t = 0; t < main.GetNumTracks(); ++t)
                if (main.GetTrack (t)->m_uniqueId == source.trackId)
                {
                    entry.srcTrack = static_cast<std::int16_t> (t);
                    break;
                }
            entry.divisi = source.divisiType != 0 ? 1 : 0;
            entry.splitVoices = static_cast<std::int16_t> (std::clamp (source.splitVoices, 0, 8));
            entry.showClefs = static_cast<std::int16_t> (part.showClefs);
            for (int v = 0; v < TExtractTrack::NUM_VOICES; ++v)
                entry.voiceMap[v] = static_cast<std::int16_t> (entry.splitVoices == 0 ? v : (v == entry.splitVoices - 1 ? 0 : -1));
        }
        gExtract.voiceCount = part.tracks[0].splitVoices != 0 ? 1 : 8;
    }

    // The part's paper, fonts and engraving settings over the main score's.
    void ApplyPartSettings (CScore& main, CScore& score, const TPart& part)
    {
        score.ChangeMusicFont (part.fontType);
        score.m_paper.width = part.width;
        score.m_paper.height = part.height;
        score.m_settings.showFrames = main.m_settings.showFrames;
        score.m_settings.wingedRepeats = main.m_settings.wingedRepeats;
        score.m_paper.topMargin = part.topMargin;
        score.m_paper.leftMargin = part.leftMargin;
        score.m_paper.rightMargin = part.rightMargin;
        score.m_paper.bottomMargin = part.bottomMargin;
        score.m_paper.marginType = part.marginType;
        score.m_settings.landScape = part.landScape != 0;
        score.m_pageScale = static_cast<std::int16_t> (gExtract.scale);
        score.m_fontSets[score.m_fontType].m_fonts[TFontSet::ALT_METER]
            = main.m_fontSets[main.m_fontType].m_fonts[TFontSet::ALT_METER];
        score.m_noteSpacing = part.noteSpacing;
        score.m_engraver = part.engraver;
        gEngraver = part.engraver;
        score.m_settings.separations = false;
        score.m_settings.separationsRight = false;
    }

    // The title page, headers and footers at the part's offsets and fonts,
    // and the part's name in the instrument-name block.
    void CopyPartTexts (CScore& main, CScore& score, const TPart& part)
    {
        for (int block = 0; block < CScore::NUM_TITLE_BLOCKS; ++block)
        {
            TTextBlock text;
            main.GetTitleText (block, text);
            const TPartTitleItem& item = part.titleItems[block];
            for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
                if (item.fonts[line].m_size != 0)
                    text.m_fonts[line] = item.fonts[line];
            text.m_allPages = item.allPages;
            text.m_xOffset += item.x;
            text.m_yOffset += item.y;
            score.SetTitleText (block, text);
        }
        for (int index = 0; index < TPart::NUM_HEADER_ITEMS; ++index)
        {
            THeaderFooter record;
            main.GetHeaderFooter (index, record);
            record.m_xOffset += part.headerItems[index].x;
            record.m_yOffset += part.headerItems[index].y;
            score.SetHeaderFooter (index, record);
        }
        TTitleText name;
        main.GetInstrumentNameText (name);
        name.SetText (part.GetName());
        name.m_xOffset += part.instrumentItems[0].x;
        name.m_yOffset += part.instrumentItems[0].y;
        score.SetInstrumentNameText (name);
    }

    // A bar ending its system behind a start repeat (or after an end repeat)
    // moves to the next system; true when any bar moved.
    bool BreakBeforeRepeats (CScore& score)
    {
        bool changed = false;
        for (int i = 1; i < score.GetNumBars(); ++i)
        {
            CBar* bar = score.GetBar (i);
            CLine* line = score.GetLine (bar->m_lineIndex);
            if (line == nullptr || line->m_numPhysicalBars <= 2 || line->m_firstBar + line->m_numBars - 1 != i)
                continue;
            CBar* previous = score.GetBar (i - 1);
            if (bar->HasStartRepeat() || previous->HasEndRepeat())
            {
                previous->m_lineBreak = 2;
                previous->m_makeSystem = 0;
                changed = true;
            }
        }
        return changed;
    }
}

// ---------------------------------------------------------------------------
// Names.

// A separator closes the segment for one track; "," and "&" keep its stem
// ("Flute 1,2": "Flute " stays for the "2"), line feed and "\" start afresh.
std::vector<juce::String> MakePartTrackNames (const TPart& part, int numTracks)
{
    numTracks = std::clamp (numTracks, 0, TPart::MAX_TRACKS);
    std::vector<juce::String> names (static_cast<std::size_t> (numTracks));
    juce::String segment;
    int track = 0;
    const juce::String text = part.GetName();
    for (auto p = text.getCharPointer(); ! p.isEmpty() && track < numTracks; ++p)
    {
        const juce::juce_wchar c = *p;
        if (! IsSeparator (c))
        {
            segment += juce::String::charToString (c);
            continue;
        }
        segment = segment.trimCharactersAtEnd (" ");
        const juce::String own = OverrideOf (part, track);
        names[static_cast<std::size_t> (track)] = CutToBytes (own.isNotEmpty() ? own : segment, TRACK_NAME_BYTES);
        if (c == ',' || c == '&')
            segment = segment.dropLastCharacters (1);
        else
            segment.clear();
        ++track;
    }
    for (; track < numTracks; ++track)
    {
        const juce::String own = OverrideOf (part, track);
        if (own.isNotEmpty() || segment.isNotEmpty())
            names[static_cast<std::size_t> (track)] = CutToBytes (own.isNotEmpty() ? own : segment, TRACK_NAME_BYTES);
    }
    return names;
}

// ---------------------------------------------------------------------------
// The extraction.

// The steps run in order on gExtract; any failure drops what was built.
bool ExtractPart (int index)
{
    CScore* mainPtr = gMainScore;
    if (mainPtr == nullptr || gExtract.running)
        return false;
    CScore& main = *mainPtr->GetMainScore();
    TPart* part = main.GetPart (index);
    if (part == nullptr || index < 0)
        return false;

    CMeasureGraphics::Scope measuring;
    ResetExtractContext();
    gExtract.running = true;
    gExtract.mainScore = &main;
    gExtract.part = part;
    gExtract.partIndex = index;
    gExtract.multiRests = part->multiRests != 0;
    gExtract.minMulti = part->minMulti;
    gExtract.maxMulti = part->maxMulti;
    gExtract.leftEdge = part->leftEdge != 0;
    gExtract.scale = part->scoreSize == 0 ? 100 : part->scoreSize;
    BuildTrackMap (main, *part);

    // A part score that is shown is never destroyed under the view.
    if (CScore* old = part->partScore)
    {
        if (gScore == old)
        {
            gScore = &main;
            if (gPartLinks.setCurrentScore)
                gPartLinks.setCurrentScore (main);
        }
        part->partScore = nullptr;
        old->ClearUndoList();
        old->m_bModified = false;
        delete old;
    }

    std::unique_ptr<CScore> built;
    try
    {
        built = std::make_unique<CScore>();
    }
    catch (const std::bad_alloc&)
    {
        return FailExtraction (built);
    }
    CScore& score = *built;
    gExtract.partScore = &score;
    for (int set = 0; set < CScore::NUM_FONT_SETS; ++set)
        score.m_fontSets[set] = main.m_fontSets[set];
    score.m_fontType = main.m_fontType;
    score.m_settings = main.m_settings;
    score.m_zoom = main.m_zoom;
    score.m_paper = main.m_paper;
    score.m_layout = main.m_layout;
    part->partScore = &score;
    score.m_pParent = &main;

    try
    {
        ApplyPartSettings (main, score, *part);
        score.m_settings.timeCode.pos = 0;
        score.m_settings.timeCode.atEnd = false;
        score.m_settings.timeCode.type = 0;
        score.m_settings.timeCode.hideFirst = false;
        score.m_settings.timeCode.centerText = false;
        score.m_settings.timeCode.drawGrid = false;
        score.m_settings.timeCode.drawTempo = false;
        score.m_fontMap = main.m_fontMap;
        score.BuildStructure (gExtract.numTracks, main.GetNumBars(), 0);
        if (score.GetNumTracks() != gExtract.numTracks || score.GetNumBars() != main.GetNumBars())
            return FailExtraction (built);
        score.m_background = main.m_partBackground;

        const std::vector<juce::String> names = MakePartTrackNames (*part, gExtract.numTracks);
        for (int k = 0; k < gExtract.numTracks; ++k)
            if (names[static_cast<std::size_t> (k)].isNotEmpty())
                names[static_cast<std::size_t> (k)].copyToUTF8 (score.GetTrack (k)->m_name, CTrack::NAME_SIZE);

        CopyPartTexts (main, score, *part);

        if (! CopyPartTracks() || ! SetupPartStaves() || ! CopyPartBars())
            return FailExtraction (built);

        if (main.m_pPageItems != nullptr && score.m_pPageItems != nullptr && ! main.m_pPageItems->CopyTo (*score.m_pPageItems))
            return FailExtraction (built);
        score.RelinkAll (false);

        if (gExtract.multiRests && score.GetNumBars() > 0)
            score.MakeMultiRests (0, score.GetNumBars(), gExtract.minMulti, gExtract.maxMulti, nullptr);

        for (int p = 0; p < score.GetNumPages(); ++p)
            score.GetPage (p)->LayoutLines();
        if (gExtract.numTracks > 1)
        {
            for (int t = 0; t < score.GetNumTracks(); ++t)
                score.GetTrack (t)->m_flags |= CTrack::SHOW_NAME;
            for (int l = 0; l < score.GetNumLines(); ++l)
                score.GetLine (l)->SetBracket (PART_BRACKET, 0, score.GetLine (l)->m_numStaves - 1, true);
        }

        // The part's own breaks are forced, as they were when made on the
        // part: a break after the first measure of a system holds too.
        TBarsPerSystem layout;
        part->GetBarsPerSystem (layout);
        score.ReflowBars (false, true, 0, &layout);
        CopyPartStaffSpacing();

        for (int i = 0; i < score.GetNumBars(); ++i)
            for (CBarItem* item : LiveItemsOf (score.GetBar (i)->GetItems()))
                if (item->IsRehearsalText())
                    item->SetVOffset (REHEARSAL_V_OFFSET);

        score.RelayoutAllPages();
        score.Paginate (false, false, &layout);

        if (BreakBeforeRepeats (score))
            score.ReflowBars (true, false, 0, nullptr);

        for (int i = 0; i < score.GetNumBars(); ++i)
        {
            score.SetCurPosition (-1, -1, i, -1);
            if (! score.GetBar (i)->BuildBeatChart())
                return FailExtraction (built);
        }

        ResetBarItemHeights();
        RaiseEndingsAboveNotes();
        RaiseBarItemsAboveNotes();
        AlignEndingHeights();
        ApplyPartAlterations();
        score.RelayoutAllPages();

        score.SetDocumentName (main.GetDocumentName (-1) + " - " + part->GetName());
    }
    catch (const TError&)
    {
        return FailExtraction (built);
    }
    catch (const std::bad_alloc&)
    {
        return FailExtraction (built);
    }
    built.release();
    gExtract.running = false;
    return true;
}

// ---------------------------------------------------------------------------
// Tidying the laid-out part.

// Staff distances of a multi-staff track follow the main score's system
// that holds the same first measure.
void CopyPartStaffSpacing()
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    CTrack* current = part.GetTrack (part.GetContext().m_track);
    if (current == nullptr || current->GetNumStaves() <= 1)
        return;
    const int rows = current->GetNumStaves();
    for (int l = 0; l < part.GetNumLines(); ++l)
    {
        CLine* line = part.GetLine (l);
        CBar* firstBar = main.GetBar (line->m_firstBar);
        CLine* source = firstBar != nullptr ? main.GetLine (firstBar->m_lineIndex) : nullptr;
        if (source == nullptr)
            continue;
        for (int k = 0; k < gExtract.numTracks && k < line->m_numStaves; ++k)
        {
            const int from = gExtract.tracks[k].srcTrack < 0 ? main.GetContext().m_track : gExtract.tracks[k].srcTrack;
            CStaff* sourceStaff = source->GetStaff (from);
            CStaff* staff = line->GetStaff (k);
            if (sourceStaff == nullptr || staff == nullptr)
                continue;
            for (int row = 0; row < rows && row < CStaff::NUM_ROWS; ++row)
                staff->m_distance[row] = sourceStaff->m_staffHidden[row] != 0 ? 0 : sourceStaff->m_distance[row];
        }
    }
}

// Endings stand 300 and jump marks of kinds 0-7 100 over the staff. Tempo
// marks, texts and expressions keep their places from the staff's top (the
// rehearsal marks' -700): a height of 100 put them on the bottom line.
void ResetBarItemHeights()
{
    CScore& part = *gExtract.partScore;
    for (int i = 0; i < part.GetNumBars(); ++i)
        for (CBarItem* item : LiveItemsOf (part.GetBar (i)->GetItems()))
        {
            if (! IsBarLevelCandidate (*item) || OffsetRunsDown (*item))
                continue;
            const int kind = item->GetKind();
            if (kind == FIRST_ENDING_KIND || kind == FINAL_ENDING_KIND)
                item->SetVOffset (ENDING_HEIGHT);
            else if (kind >= 0 && kind <= 7)
                item->SetVOffset (TEXT_HEIGHT);
        }
}

// Bar-level items other than endings are lifted clear of the notes of the
// first shown staff; a tempo mark, text or expression only when it stands
// over the staff.
void RaiseBarItemsAboveNotes()
{
    CScore& part = *gExtract.partScore;
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CBar* bar = part.GetBar (i);
        CLine* line = part.GetLine (bar->m_lineIndex);
        const bool startsSystem = line != nullptr && line->m_firstBar == i;
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
        {
            if (! IsBarLevelCandidate (*item) || IsEnding (*item))
                continue;
            if (! startsSystem && item->GetKind() == 1)
                item->SetHOffset (0);
            // An item under the staff (or on it) stays where the score has it.
            const bool down = OffsetRunsDown (*item);
            if (down && item->GetVOffset() >= 0)
                continue;
            if (const int overlap = OverlapWithNotes (part, *item, i, i); overlap > 0)
                item->SetVOffset (item->GetVOffset() + (down ? -overlap : overlap));
        }
    }
}

// Endings over all the measures they span; the walk stops at the first
// ending that reaches the score's last measure.
void RaiseEndingsAboveNotes()
{
    CScore& part = *gExtract.partScore;
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CBar* bar = part.GetBar (i);
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
        {
            if (! IsEnding (*item))
                continue;
            const int last = std::min (part.GetNumBars() - 1, i + std::max (0, item->GetBarSpan() - 1));
            if (const int overlap = OverlapWithNotes (part, *item, i, last); overlap > 0)
                item->SetVOffset (item->GetVOffset() + overlap);
            if (last >= part.GetNumBars() - 1)
                return;
        }
    }
}

// An ending and the one right after its span stand level on one system;
// jump marks before a later ending rise to it (items that count their
// offset down from the staff are left where they are).
void AlignEndingHeights()
{
    CScore& part = *gExtract.partScore;
    auto firstEnding = [&part] (int barIndex) -> CEnding* {
        CBar* bar = part.GetBar (barIndex);
        if (bar == nullptr || bar->GetItems() == nullptr)
            return nullptr;
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
            if (IsEnding (*item) && item->m_length >= CEnding::RECORD_LENGTH)
                return static_cast<CEnding*> (item);
        return nullptr;
    };
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CBar* bar = part.GetBar (i);
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
        {
            if (! IsEnding (*item) || item->GetKind() != FIRST_ENDING_KIND || item->m_length < CEnding::RECORD_LENGTH)
                continue;
            auto& ending = static_cast<CEnding&> (*item);
            const int after = i + std::max (1, ending.GetBarSpan());
            CEnding* next = firstEnding (after);
            if (next == nullptr)
                continue;
            CBar* nextBar = part.GetBar (after);
            if (nextBar->m_lineIndex == bar->m_lineIndex)
            {
                const int height = std::max (ending.GetVOffset(), next->GetVOffset());
                ending.SetVOffset (height);
                next->SetVOffset (height);
            }
            else if (CLine* nextLine = part.GetLine (nextBar->m_lineIndex); nextLine != nullptr && nextLine->m_firstBar != after)
            {
                const int pieces = std::min (CEnding::NUM_PIECES - 1, nextBar->m_lineIndex - bar->m_lineIndex);
                for (int n = 1; n <= pieces; ++n)
                    ending.m_lineVOffsets[n] = static_cast<std::int16_t> (next->GetVOffset() - ENDING_PIECE_BASE);
            }
        }
    }
    for (int i = 0; i + 1 < part.GetNumBars(); ++i)
    {
        CBar* bar = part.GetBar (i);
        CLine* line = part.GetLine (bar->m_lineIndex);
        if (bar->GetItems() == nullptr || line == nullptr || line->m_firstBar + line->m_numBars - 1 == i)
            continue;
        int target = 0;
        bool found = false;
        if (CEnding* next = firstEnding (i + 1))
        {
            target = next->GetVOffset() - NEXT_ITEM_GAP;
            found = true;
        }
        else if (CItemArray* nextItems = part.GetBar (i + 1)->GetItems())
            for (CBarItem* other : nextItems->GetLiveRecords())
                if (IsBarLevelCandidate (*other) && ! OffsetRunsDown (*other) && other->GetKind() == 1)
                {
                    target = other->GetVOffset();
                    found = true;
                    break;
                }
        if (! found)
            continue;
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
        {
            const int kind = item->GetKind();
            if (IsBarLevelCandidate (*item) && ! IsEnding (*item) && ! OffsetRunsDown (*item) && kind >= 2 && kind <= 6
                && target > item->GetVOffset())
                item->SetVOffset (target);
        }
    }
}

// Measures first (systems and bar-level items), then every track-bar.
void ApplyPartAlterations()
{
    CScore& part = *gExtract.partScore;
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CItemArray* items = part.GetBar (i)->GetItems();
        for (CItemAltered* alteration : TakeAlterations (items))
        {
            CItemAltered& altered = *alteration;
            if (altered.m_alteredType == SYSTEM_ALTERATION)
            {
                const int index = altered.m_index == -1 ? part.GetContext().m_system : altered.m_index;
                if (index >= 0 && index < part.GetNumLines())
                {
                    CLine* line = part.GetLine (index);
                    line->ApplyAlteredOffsets (altered);
                    if (CPage* page = part.GetPage (line->m_pageNumber))
                        page->LayoutLines();
                }
            }
            else if (CBarItem* target = FindAltered (items, altered))
                target->ApplyAlteredOffsets (altered);
            altered.MarkDeleted();
        }
    }
    for (int t = 0; t < part.GetNumTracks(); ++t)
        for (int i = 0; i < part.GetNumBars(); ++i)
        {
            CTrkBar* trkBar = part.GetTrkBar (t, i);
            CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
            for (CItemAltered* alteration : TakeAlterations (items))
            {
                CItemAltered& altered = *alteration;
                CBar* bar = part.GetBar (i);
                switch (altered.m_alteredType)
                {
                    case BAR_NUMBER_ALTERATION:
                        if (altered.m_index < part.GetNumBars())
                            if (CItemArray* barItems = bar->GetItems())
                                for (CBarItem* number : barItems->GetLiveRecords())
                                    if (number->m_type == BARNUMBER_OBJ)
                                        number->ApplyAlteredOffsets (altered);
                        break;
                    case BAR_ALTERATION:
                        bar->ApplyAlteredOffsets (altered);
                        break;
                    case TEMPO_ALTERATION:
                        if (CBarItem* target = FindAltered (bar->GetItems(), altered))
                            target->ApplyAlteredOffsets (altered);
                        break;
                    default:
                        if (CBarItem* target = FindAltered (items, altered))
                            target->ApplyAlteredOffsets (altered);
                        break;
                }
                altered.MarkDeleted();
            }
        }
}

// ---------------------------------------------------------------------------
// Installation.

// The part scores' link hands the built score over; ShowPart attaches it again.
void InstallPartExtraction()
{
    gPartLinks.extractPart = [] (CScore& main, int index) -> std::unique_ptr<CScore> {
        CScore* previous = gMainScore;
        gMainScore = &main;
        const bool built = ExtractPart (index);
        gMainScore = previous;
        TPart* part = main.GetPart (index);
        if (! built || part == nullptr || part->partScore == nullptr)
            return nullptr;
        std::unique_ptr<CScore> score (part->partScore);
        part->partScore = nullptr;
        return score;
    };
}
