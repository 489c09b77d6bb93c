#include "model/score/CScoreReflow.h"

#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // Line-break kinds of a measure (m_lineBreak).
    constexpr int BREAK_PAGE = 1;
    constexpr int BREAK_SYSTEM = 2;
    // An overflow below this keeps a measure that is not the last on its system.
    constexpr int OVERFLOW_TOLERANCE = 400;
}

// Whether no track holds anything in the measure but rests.
static bool HoldsOnlyRests (CScore& score, int bar)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = score.GetTrkBar (t, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->m_type != REST_OBJ)
                return false;
    }
    return true;
}

// Whether a bar-level item of the measure reports kind 1 (a system break).
// A coda begins its measure's system only where it stands, at the
// measure's start: one moved right into the measure (a file's coda at a
// later beat, or beside a "To Coda" at the measure's end) marks a place
// inside the measure, and the coda section does not begin with its first
// notes.
static bool HasKindOneItem (CBar& bar)
{
    CBarItem* cursor = nullptr;
    while (bar.FindItemAt (cursor, ANY_ITEM_TYPE))
        if (cursor->GetKind() == 1 && ! (cursor->m_type == TEXTJUMPER_OBJ && cursor->GetHOffset() > 0))
            return true;
    return false;
}

// Breaks the measures into systems from startSystem on; see the header.
bool CScoreReflow::ReflowBars (bool redraw, bool forceBreaks, int startSystem, const TBarsPerSystem* partEntry)
{
    juce::ignoreUnused (redraw);
    const int numBars = m_score.GetNumBars();
    const int numLines = m_score.GetNumLines();
    if (m_score.m_bLinearView || m_score.GetNumTracks() == 0 || numBars == 0 || numLines == 0)
        return true;

    const TBarsPerSystem settings = GetBarsPerSystem (partEntry);

    startSystem = std::clamp (startSystem, 0, numLines - 1);
    const bool first = startSystem > 0;
    std::vector<int> barCounts;
    std::vector<int> unitCounts;
    barCounts.reserve (static_cast<std::size_t> (numBars + 1));
    CountKeptSystems (startSystem, barCounts, unitCounts);

    // The measures' courtesy room stays the same while they are counted.
    const CBar::CCourtesyWidthScope courtesyWidths (m_score);
    int current = startSystem;             // index of the existing system whose width limits the current one
    barCounts.push_back (0);
    unitCounts.push_back (0);
    int runningWidth = 0;
    int limit = RoomOf ((*m_score.m_pLines)[current]);
    int fixedEnd = -1;
    const int startBar = std::clamp<int> ((*m_score.m_pLines)[current].m_firstBar, 0, numBars);

    for (int b = startBar; b < numBars; ++b)
    {
        CBar& bar = (*m_score.m_pBars)[b];
        const int width = ScaleBySpacing (GetFlowWidth (b), (*m_score.m_pLines)[current]);

        bool breakAsked = false;
        bool holdWidthBreak = false;
        if (b > 0)
        {
            const int before = (*m_score.m_pBars)[b - 1].m_lineBreak;
            if (before == BREAK_PAGE || (before == BREAK_SYSTEM && ! (first && b == startBar)))
                breakAsked = true;
        }
        if (bar.m_makeSystem > 0)
        {
            fixedEnd = b + bar.m_makeSystem;
            if (b > 0)
                breakAsked = true;
        }
        else if (fixedEnd >= 0)
        {
            if (b >= fixedEnd)
            {
                breakAsked = true;
                fixedEnd = -1;
            }
            else
                holdWidthBreak = true;
        }

        int& units = unitCounts.back();
        int& bars = barCounts.back();
        if (settings.barsPerSystem)
        {
            if (units < settings.lowerBarCount || units < settings.upperBarCount)
                holdWidthBreak = true;
            else
                breakAsked = true;
        }
        else if (HasKindOneItem (bar))
            breakAsked = true;

        runningWidth += width;
        int overflow = runningWidth - limit;
        const bool last = b == numBars - 1;
        if (! last && (*m_score.m_pBars)[b + 1].m_makeSystem > 0)
            overflow = 0;
        else if (overflow > 0 && ((! last && overflow < OVERFLOW_TOLERANCE) || bar.m_lineBreak == BREAK_PAGE
                                  || bar.m_lineBreak == BREAK_SYSTEM))
            overflow = 0;

        // A system never starts while the current one holds no measures.
        const bool newSystem = bars > 0
                               && ((breakAsked && (forceBreaks || overflow > 0 || bars != 1))
                                   || (overflow > 0 && ! holdWidthBreak));
        if (newSystem)
        {
            barCounts.push_back (1);
            unitCounts.push_back (1);
            runningWidth = width;
            if (current < numLines - 1)
                limit = RoomOf ((*m_score.m_pLines)[++current]);
        }
        else
        {
            ++bars;
            ++units;
        }

        if (bar.m_multiBarAmount > 0)
        {
            const int followers = std::min (bar.m_multiBarAmount - 1, numBars - 1 - b);
            barCounts.back() += followers;
            b += followers;
        }
    }

    SetLineCount (redraw, barCounts);
    return true;
}

// The part's settings, or the fixed-bars switch and counts of the score's
// layout (the re-flow reads no more of them).
TBarsPerSystem CScoreReflow::GetBarsPerSystem (const TBarsPerSystem* partEntry) const
{
    TBarsPerSystem settings;
    if (partEntry != nullptr)
        settings = *partEntry;
    else
    {
        settings.barsPerSystem = m_score.m_layout.barsPerSystem;
        settings.lowerBarCount = m_score.m_layout.lowerBarCount;
        settings.upperBarCount = m_score.m_layout.barCount;
    }
    return settings;
}

// The systems before startSystem keep their measures: their counts, and
// how many of their measures are shown.
void CScoreReflow::CountKeptSystems (int startSystem, std::vector<int>& barCounts, std::vector<int>& unitCounts)
{
    const int numBars = m_score.GetNumBars();
    for (int l = 0; l < startSystem; ++l)
    {
        const CLine& line = (*m_score.m_pLines)[l];
        barCounts.push_back (line.m_numBars);
        int shown = 0;
        for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars && b < numBars; ++b)
            if (! (*m_score.m_pBars)[b].IsHidden())
                ++shown;
        unitCounts.push_back (shown);
    }
}

// The width a measure takes in the flow, in spacing values: the width it
// needs on its system (its content or multi-measure rest, the room before
// its notes and after them, and the courtesy signature the next measure
// asks for), as the system's justification counts it; at least the
// engraver's minimum for a locked, hidden, multi-rest or empty one.
int CScoreReflow::GetFlowWidth (int b)
{
    CBar& bar = (*m_score.m_pBars)[b];
    int width = bar.GetNeededWidth();
    if (bar.IsLocked() || bar.IsHidden() || bar.m_multiBarAmount > 0 || HoldsOnlyRests (m_score, b))
        width = std::max<int> (width, gEngraver.emptyBarMinSpace);
    return width;
}

// A width in spacing values in score units on the system (its spacing
// unit is score units per hundred spacing values), rounded as the
// measures' justification rounds it.
int CScoreReflow::ScaleBySpacing (int width, const CLine& line)
{
    const int spacing = line.m_maxSpacing > 0 ? line.m_maxSpacing : 100;
    return static_cast<int> ((static_cast<std::int64_t> (width) * spacing + 49) / 100);
}

// The room a system gives its measures: its width less its opening
// (clef, key and meter) and its right edge's gap. Measures counted in
// spacing values against the whole width were squeezed well below their
// natural width, and texts set under them (the syllables of a verse) ran
// into each other.
int CScoreReflow::RoomOf (const CLine& line)
{
    return line.m_width - line.m_startOffset - ScaleBySpacing (line.m_rightEdgeGap, line);
}

// Exactly one system per count, each given its measures.
void CScoreReflow::SetLineCount (bool redraw, const std::vector<int>& barCounts)
{
    const int wanted = static_cast<int> (barCounts.size());
    while (m_score.m_pLines->GetCount() > wanted)
        m_score.m_pLines->Remove (m_score.m_pLines->GetCount() - 1);
    while (m_score.m_pLines->GetCount() < wanted)
        if (m_score.NewLine (m_score.m_pLines->GetCount(), nullptr) == nullptr)
            ThrowMemoryError();

    const int numBars = m_score.GetNumBars();
    int bar = 0;
    for (int l = 0; l < wanted; ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        line.m_firstBar = bar;
        line.m_numBars = barCounts[static_cast<std::size_t> (l)];
        line.m_numPhysicalBars = 0;
        line.SetLastElement (l == wanted - 1);
        for (int b = bar; b < bar + line.m_numBars && b < numBars; ++b)
        {
            (*m_score.m_pBars)[b].m_lineIndex = l;
            if (! (*m_score.m_pBars)[b].IsHidden())
                ++line.m_numPhysicalBars;
        }
        bar += line.m_numBars;
    }
    for (int l = 0; l < wanted; ++l)
        (*m_score.m_pLines)[l].JustifyBars();
    m_score.RelinkAll (false);
    Paginate (redraw, false, nullptr);
    m_score.RelinkAll (false);
    m_score.RecalcBars();
}

// Each system of the page fitted and stacked again.
void CScoreReflow::RelayoutPage (int index)
{
    CPage* page = m_score.GetPage (index);
    if (page == nullptr || page->m_numLines <= 0)
        return;
    for (int l = page->m_topLine; l < page->m_topLine + page->m_numLines; ++l)
        if (CLine* line = m_score.GetLine (l))
            line->Relayout();
}

// Every page's systems fitted and stacked again.
bool CScoreReflow::RelayoutAllPages()
{
    for (int p = 0; p < m_score.m_pPages->GetCount(); ++p)
        RelayoutPage (p);
    return true;
}

// The systems over the pages; see the header.
bool CScoreReflow::Paginate (bool redraw, bool keepCounts, const TBarsPerSystem* partEntry)
{
    juce::ignoreUnused (redraw);
    if (m_score.GetNumBars() == 0 || m_score.GetNumTracks() == 0 || m_score.m_bLinearView)
        return true;
    // Each page is laid out again for every system tried on it; the
    // measures' courtesy room stays the same meanwhile.
    const CBar::CCourtesyWidthScope courtesyWidths (m_score);
    const bool fixedPages = partEntry != nullptr ? partEntry->systemsPerPage : m_score.m_layout.systemsPerPage;
    const int lower = partEntry != nullptr ? partEntry->minSystemsPerPage : m_score.m_layout.minSystemsPerPage;
    const int upper = partEntry != nullptr ? partEntry->maxSystemsPerPage : m_score.m_layout.maxSystemsPerPage;
    // A score read with systems but no pages gets its first page here.
    if (m_score.m_pPages->GetCount() == 0 && AddPage (0) == nullptr)
        return false;

    // Blank pages at the end (after page 0) are kept as they are.
    int trailingBlank = 0;
    for (int p = m_score.m_pPages->GetCount() - 1; p > 0 && (*m_score.m_pPages)[p].m_isBlank != 0; --p)
        ++trailingBlank;
    std::vector<int> oldCounts;
    for (const CPage& page : *m_score.m_pPages)
        oldCounts.push_back (page.m_numLines);
    const std::vector<TItemPlace> itemPlaces = RecordItemPlaces();

    const int numLines = m_score.GetNumLines();
    int page = 0;
    int held = 0;
    int top = 0;

    auto nextPage = [&]() -> bool {
        ++page;
        if (page >= m_score.m_pPages->GetCount() && AddPage (page) == nullptr)
            return false;
        return true;
    };
    // Blank pages take no systems: each one met holds none from the system on.
    auto skipBlankPages = [&] (int line) -> bool {
        while ((*m_score.m_pPages)[page].m_isBlank != 0)
        {
            (*m_score.m_pPages)[page].m_numLines = 0;
            (*m_score.m_pPages)[page].m_topLine = static_cast<std::int16_t> (line);
            if (! nextPage())
                return false;
        }
        return true;
    };
    auto closePage = [&]() {
        CPage& p = (*m_score.m_pPages)[page];
        p.m_topLine = static_cast<std::int16_t> (top);
        p.m_numLines = static_cast<std::int16_t> (held);
        if (held > 0)
            (*m_score.m_pLines)[top + held - 1].m_lastOnPage = 1;
    };

    for (int l = 0; l < numLines; ++l)
    {
        CLine& system = (*m_score.m_pLines)[l];
        system.m_vOffset = std::max<int> (system.m_vOffset, gEngraver.systemSpace - 400);
        system.m_vScale = 0.0f;
        if (! skipBlankPages (l))
            return false;
        bool stays = held == 0;
        if (! stays)
        {
            const bool full = fixedPages && held >= lower && held >= upper;
            const int before = system.m_firstBar - 1;
            const bool pageBreak = before >= 0 && before < m_score.GetNumBars() && (*m_score.m_pBars)[before].m_lineBreak == BREAK_PAGE;
            const bool counted = ! keepCounts || page >= static_cast<int> (oldCounts.size())
                                 || held < oldCounts[static_cast<std::size_t> (page)];
            if (! full && ! pageBreak && counted)
            {
                // Tried on the page: it stays when its bottom fits.
                CPage& trial = (*m_score.m_pPages)[page];
                trial.m_topLine = static_cast<std::int16_t> (top);
                trial.m_numLines = static_cast<std::int16_t> (held + 1);
                system.m_firstOnPage = 0;
                trial.Relayout();
                // The room a system keeps below it is for the next one: at
                // the foot of the page only what it draws has to fit.
                stays = system.GetInkBottom() <= trial.GetUsableHeight();
            }
        }
        if (! stays)
        {
            closePage();
            if (! nextPage())
                return false;
            if (! skipBlankPages (l))
                return false;
            held = 0;
        }
        if (held == 0)
            top = l;
        system.m_firstOnPage = held == 0 ? 1 : 0;
        system.m_lastOnPage = 0;
        system.m_pageNumber = page;
        ++held;
    }
    closePage();

    DropUnusedPages (page + 1, trailingBlank, numLines);
    m_score.RelinkAll (false);
    RestoreItemPlaces (itemPlaces);
    PressOverfullPages();
    for (CLine& line : *m_score.m_pLines)
        for (int s = 0; s < line.m_numStaves; ++s)
            if (CStaff* staff = line.GetStaff (s))
                staff->ClearLocked();
    return RelayoutAllPages();
}

// Per page item with a page in the score, whether that page is blank and
// which page of its kind it is.
std::vector<CScoreReflow::TItemPlace> CScoreReflow::RecordItemPlaces()
{
    std::vector<TItemPlace> itemPlaces (static_cast<std::size_t> (m_score.GetNumPageItems()));
    for (int n = 0; n < m_score.GetNumPageItems(); ++n)
    {
        const CBarItem* item = m_score.GetPageItem (n);
        const int on = item != nullptr ? m_score.GetPageItemPage (*item) : -1;
        if (on < 0 || on >= m_score.m_pPages->GetCount())
            continue;
        TItemPlace& place = itemPlaces[static_cast<std::size_t> (n)];
        place.blank = (*m_score.m_pPages)[on].m_isBlank != 0;
        place.ordinal = 0;
        for (int p = 0; p < on; ++p)
            if (((*m_score.m_pPages)[p].m_isBlank != 0) == place.blank)
                ++place.ordinal;
    }
    return itemPlaces;
}

// Pages from keepUntil on go; the blank ones among the trailing blank pages
// come back at the end, holding no systems.
void CScoreReflow::DropUnusedPages (int keepUntil, int trailingBlank, int numLines)
{
    std::vector<CPage> blanks;
    for (int p = std::max (keepUntil, m_score.m_pPages->GetCount() - trailingBlank); p < m_score.m_pPages->GetCount(); ++p)
        if ((*m_score.m_pPages)[p].m_isBlank != 0)
            blanks.push_back ((*m_score.m_pPages)[p]);
    while (m_score.m_pPages->GetCount() > keepUntil)
        m_score.m_pPages->Remove (m_score.m_pPages->GetCount() - 1);
    for (const CPage& blank : blanks)
    {
        CPage& added = m_score.m_pPages->Add (blank);
        added.m_numLines = 0;
        added.m_topLine = static_cast<std::int16_t> (numLines);
    }
}

// Each page item goes to the page of the kind and ordinal it was on; an item
// whose page of that ordinal is gone keeps its page.
void CScoreReflow::RestoreItemPlaces (const std::vector<TItemPlace>& itemPlaces)
{
    for (int n = 0; n < m_score.GetNumPageItems() && n < static_cast<int> (itemPlaces.size()); ++n)
    {
        const TItemPlace& place = itemPlaces[static_cast<std::size_t> (n)];
        CBarItem* item = m_score.GetPageItem (n);
        if (item == nullptr || place.ordinal < 0)
            continue;
        for (int p = 0, seen = 0; p < m_score.m_pPages->GetCount(); ++p)
            if (((*m_score.m_pPages)[p].m_isBlank != 0) == place.blank && seen++ == place.ordinal)
            {
                m_score.SetPageItemPage (*item, p);
                break;
            }
    }
}

// Every page with systems stacked again; one whose last system ends below
// the room presses its lone system together.
void CScoreReflow::PressOverfullPages()
{
    for (CPage& placed : *m_score.m_pPages)
    {
        if (placed.m_isBlank != 0 || placed.m_numLines <= 0)
            continue;
        placed.Relayout();
        CLine* last = m_score.GetLine (placed.m_topLine + placed.m_numLines - 1);
        const int bottom = last != nullptr ? last->GetInkBottom() : 0;
        const int usable = placed.GetUsableHeight();
        if (usable < bottom)
            placed.SetSystemScale (bottom - usable);
    }
}

// The scale falls until the last system of every page fits.
void CScoreReflow::FitToPages()
{
    constexpr int SCALE_STEP = 5;
    constexpr int LOWEST_SCALE = 25;
    const int start = m_score.m_pageScale > 0 ? m_score.m_pageScale : CScore::DEFAULT_PAGE_SCALE;
    int scale = start;
    for (int p = 0; p < m_score.GetNumPages() && scale > LOWEST_SCALE;)
    {
        const CPage& page = *m_score.GetPage (p);
        const int usable = m_score.m_bLinearView ? m_score.m_line.GetBottomExtent (false) + 2400 : m_score.GetAvailableHeightAt (scale);
        const CLine* last = page.m_numLines > 0 ? m_score.GetLine (page.m_topLine + page.m_numLines - 1) : nullptr;
        if (last != nullptr && usable < last->GetBottomExtent (true))
        {
            scale -= SCALE_STEP;
            m_score.m_pageScale = static_cast<std::int16_t> (scale);
            p = 0;
            continue;
        }
        ++p;
    }
    m_score.RelinkAll (false);
    Paginate (false, false, nullptr);
    if (scale == start)
        return;
    for (CLine& line : *m_score.m_pLines)
        line.SetStaffDistances (-1);
    for (CPage& page : *m_score.m_pPages)
        page.JustifyVertically();
    Paginate (false, false, nullptr);
}

// A fresh page in the array at the index.
CPage* CScoreReflow::InsertPage (int index)
{
    if (index < 0 || index > m_score.m_pPages->GetCount())
        return nullptr;
    CPage page;
    page.Init (&m_score);
    CPage& inserted = m_score.m_pPages->Insert (index, page);
    inserted.m_isBlank = 0;
    inserted.m_numLines = 0;
    return &inserted;
}

// InsertPage; its systems would follow those of the page before.
CPage* CScoreReflow::AddPage (int index)
{
    CPage* page = InsertPage (index);
    if (page == nullptr)
        return nullptr;
    if (index > 0)
    {
        const CPage& before = (*m_score.m_pPages)[index - 1];
        page->m_topLine = static_cast<std::int16_t> (before.m_topLine + before.m_numLines);
    }
    else
        page->m_topLine = 0;
    for (int p = 0; p < m_score.m_pPages->GetCount(); ++p)
        (*m_score.m_pPages)[p].m_number = static_cast<std::int16_t> (p);
    for (int n = 0; n < m_score.GetNumPageItems(); ++n)
        if (CBarItem* item = m_score.GetPageItem (n); item != nullptr && m_score.GetPageItemPage (*item) >= index)
            m_score.SetPageItemPage (*item, m_score.GetPageItemPage (*item) + 1);
    return page;
}
