/*
 * Carries the layout given by "print" elements into the score in two stages. While measures are
 * read, ReadPrint inserts pages, systems and measures and notes the file's gaps in the import's
 * shared state, where -1 stands for a gap not given. Once the score is laid out,
 * ApplyPrintedDistances puts those gaps back on systems and staves. KeepPrintedPages and
 * FillPagesAsLaidOut then measure the stacked systems against the page height, so they rely on the
 * gaps being in place; m_printedPageBreak decides which of the two acts.
 */
#include "interchange/CMusicXmlPages.h"

#include "interchange/MusicXmlReading.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/PageFurniture.h"
#include "platform/XmlNames.h"

#include <vector>

// A gap the file does not give keeps what the layout made.
void CMusicXmlPages::ApplyPrintedDistances()
{
    CScore& score = *m_import.m_pScore;
    if (score.IsLinearView())
        return;
    // The score's distance between systems is the closest the file sets
    // them: the page layout keeps systems at least that far apart, and
    // would otherwise space the file's systems wider than it does.
    if (const CLine* first = score.GetLine (0); first != nullptr && first->GetStaff (0) != nullptr && m_import.m_closestSystemGap >= 0)
    {
        constexpr float FEWEST = 100.0f, MOST = 3200.0f;   // the engraver settings' range
        // The clamp also keeps the value within 16 bits for the cast below: a gap that scales to
        // 4000 is stored as 3200, one that scales to 60 as 100.
        const float gap = std::clamp (first->GetStaff (0)->ScaleValue (static_cast<float> (m_import.m_closestSystemGap)), FEWEST, MOST);
        score.m_engraver.systemSpace = static_cast<std::int16_t> (gap);
        // The global engraver settings get the same value, so the score's copy and the global one
        // agree on the system distance.
        gEngraver.systemSpace = score.m_engraver.systemSpace;
    }
    // The gap lists reach only as far as the last system or staff that was given a gap, so an
    // index past the end reads as -1, just like a slot that was skipped.
    const auto printed = [] (const std::vector<std::int32_t>& gaps, int index) {
        return index < static_cast<int> (gaps.size()) ? gaps[static_cast<std::size_t> (index)] : -1;
    };
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        CLine* line = score.GetLine (l);
        if (line == nullptr)
            continue;
        // A system takes its own printed gap first, then the file's default (the top distance for
        // the first system, the system distance for the others). When both are negative, the
        // offset below is left alone.
        int systemGap = printed (m_import.m_printedSystemGaps, l);
        if (systemGap < 0)
            systemGap = l == 0 ? m_import.m_defaultTopSystemGap : m_import.m_defaultSystemGap;
        // Tenths are staff spaces of the file: the gap grows with the staff.
        if (const CStaff* first = line->GetStaff (0); systemGap >= 0 && first != nullptr)
            line->m_vOffset = static_cast<std::int32_t> (first->ScaleValue (static_cast<float> (systemGap)));
        const std::vector<std::int32_t> none;
        const auto& staffGaps = l < static_cast<int> (m_import.m_printedStaffGaps.size()) ? m_import.m_printedStaffGaps[static_cast<std::size_t> (l)] : none;
        // Staff 0 is left out because the space above it is the system's own offset, set above.
        for (int s = 1; s < line->m_numStaves; ++s)
        {
            CStaff* staff = line->GetStaff (s);
            int gap = printed (staffGaps, s);
            if (gap < 0)
                gap = m_import.m_defaultStaffGap;
            if (staff != nullptr && gap >= 0)
                staff->m_vOffset = static_cast<std::int32_t> (staff->ScaleValue (static_cast<float> (gap)));
        }
        // The staves are spaced again only after all their offsets are set, since each offset may
        // have changed.
        line->SpaceStaves();
    }
}

// See the header.
void CMusicXmlPages::KeepPrintedPages()
{
    CScore& score = *m_import.m_pScore;
    if (! m_import.m_printedPageBreak || score.IsLinearView() || score.GetNumLines() == 0)
        return;
    // The same value that StartPrintedSystem writes to the last measure before a new page; a plain
    // system break is 2 and starts no page here.
    constexpr std::uint8_t PAGE_BREAK = 1;
    // The index of the first system on each page. With five systems and a page break before system
    // 3 this becomes {0, 3}: page 0 gets systems 0 to 2 and page 1 gets systems 3 and 4.
    std::vector<int> tops;
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine* line = score.GetLine (l);
        const CBar* before = line != nullptr ? score.GetBar (line->m_firstBar - 1) : nullptr;
        if (l == 0 || (before != nullptr && before->m_lineBreak == PAGE_BREAK))
            tops.push_back (l);
    }
    const int numPages = static_cast<int> (tops.size());
    // Blank pages of the score stay as the pagination left them.
    for (int p = 0; p < score.GetNumPages(); ++p)
        if (score.GetPage (p)->m_isBlank != 0)
            return;
    while (score.GetNumPages() < numPages)
        if (score.InsertPage (score.GetNumPages()) == nullptr)
            return;
    // The page ranges are copied before the loop below overwrites them, so that they can be put
    // back if one of the file's pages turns out too full.
    const std::vector<std::pair<int, int>> paginated = [&score] {
        std::vector<std::pair<int, int>> pages;
        for (int p = 0; p < score.GetNumPages(); ++p)
            pages.emplace_back (score.GetPage (p)->m_topLine, score.GetPage (p)->m_numLines);
        return pages;
    }();
    const int pagesBefore = score.GetNumPages();
    bool fits = true;
    for (int p = 0; p < numPages && fits; ++p)
    {
        CPage& page = *score.GetPage (p);
        const int top = tops[static_cast<std::size_t> (p)];
        const int end = p + 1 < numPages ? tops[static_cast<std::size_t> (p) + 1] : score.GetNumLines();
        page.m_topLine = static_cast<std::int16_t> (top);
        page.m_numLines = static_cast<std::int16_t> (end - top);
        for (int l = top; l < end; ++l)
        {
            score.GetLine (l)->m_firstOnPage = l == top ? 1 : 0;
            score.GetLine (l)->m_lastOnPage = l == end - 1 ? 1 : 0;
            score.GetLine (l)->m_pageNumber = p;
        }
        page.Relayout();
        // Only the ink of the page's last system has to fit, not the space below it. The first
        // page that overflows ends the loop, and the whole attempt is dropped rather than just
        // that page.
        fits = score.GetLine (end - 1)->GetInkBottom() <= page.GetUsableHeight();
    }
    if (! fits)
    {
        for (int p = 0; p < pagesBefore && p < static_cast<int> (paginated.size()); ++p)
        {
            score.GetPage (p)->m_topLine = static_cast<std::int16_t> (paginated[static_cast<std::size_t> (p)].first);
            score.GetPage (p)->m_numLines = static_cast<std::int16_t> (paginated[static_cast<std::size_t> (p)].second);
        }
        // With the old ranges back in place, the score's own reflow lays out the systems again
        // instead of the file's page breaks.
        score.ReflowBars (false, true, 0, nullptr);
        return;
    }
    // The pages past the file's last one hold no systems now.
    while (score.GetNumPages() > numPages)
        score.m_pPages->Remove (score.GetNumPages() - 1);
    score.RelinkAll (false);
    score.RelayoutAllPages();
}

// See the header.
void CMusicXmlPages::FillPagesAsLaidOut()
{
    CScore& score = *m_import.m_pScore;
    const int numLines = score.GetNumLines();
    // The opposite test on m_printedPageBreak from KeepPrintedPages, so at most one of the two
    // rearranges the pages of a score.
    if (m_import.m_printedPageBreak || score.IsLinearView() || numLines == 0)
        return;
    // Blank pages of the score stay as the pagination left them.
    for (int p = 0; p < score.GetNumPages(); ++p)
        if (score.GetPage (p)->m_isBlank != 0)
            return;
    // A page's first system after the first page stands at the file's top
    // distance, when the file gives one.
    const auto startPage = [this] (CLine& line) {
        line.m_firstOnPage = 1;
        // The score's first system is left out, as ApplyPrintedDistances has already given it its
        // top gap.
        if (const CStaff* first = line.GetStaff (0); line.m_number > 0 && m_import.m_defaultTopSystemGap >= 0 && first != nullptr)
            line.m_vOffset = static_cast<std::int32_t> (first->ScaleValue (static_cast<float> (m_import.m_defaultTopSystemGap)));
    };
    int page = 0;
    int top = 0;
    // Makes a page hold the systems first to last, both included, and lays it out at once so that
    // the ink bottoms can be measured. It can be called again for the same page with another
    // range, which the loop below depends on.
    const auto holdOn = [&score] (int index, int first, int last) {
        CPage& held = *score.GetPage (index);
        held.m_topLine = static_cast<std::int16_t> (first);
        held.m_numLines = static_cast<std::int16_t> (last - first + 1);
        for (int l = first; l <= last; ++l)
        {
            CLine& line = *score.GetLine (l);
            line.m_firstOnPage = l == first ? 1 : 0;
            line.m_lastOnPage = l == last ? 1 : 0;
            line.m_pageNumber = index;
        }
        held.Relayout();
    };
    startPage (*score.GetLine (0));
    holdOn (0, 0, 0);
    // Each system is first tried on the current page and taken back if it overflows. If systems 0
    // to 2 fit and 3 does not, page 0 is held with 0 to 3, then again with 0 to 2, and system 3
    // opens page 1. A system too tall for a page still gets one, because a system that opens a
    // page is not tested there alone.
    for (int l = 1; l < numLines; ++l)
    {
        CLine& line = *score.GetLine (l);
        line.m_firstOnPage = 0;
        holdOn (page, top, l);
        if (line.GetInkBottom() <= score.GetPage (page)->GetUsableHeight())
            continue;
        holdOn (page, top, l - 1);
        ++page;
        top = l;
        if (page >= score.GetNumPages() && score.InsertPage (page) == nullptr)
        {
            m_import.m_memoryFailed = true;
            return;
        }
        // The top distance is applied only now that the system is known to open a page; during the
        // trial above it had its ordinary gap, as it would between two systems.
        startPage (line);
        holdOn (page, top, l);
    }
    // Here page is the index of the last page in use, so page + 1 pages stay; removing from the
    // end leaves the indexes of the others unchanged.
    while (score.GetNumPages() > page + 1)
        score.m_pPages->Remove (score.GetNumPages() - 1);
    score.RelinkAll (false);
    score.RelayoutAllPages();
}

// See the header.
void CMusicXmlPages::PaginateAsTheProgramDoes()
{
    CScore& score = *m_import.m_pScore;
    // Unlike the two methods above, this sets no page range by hand and leaves every break to the
    // score's own pagination.
    if (! score.IsLinearView() && score.GetNumLines() > 0)
        score.Paginate (false, false, nullptr);
}

// See the header.
void CMusicXmlPages::KeepPrintedGap (int system, int staff, int gap)
{
    // More systems than the score can hold are not kept.
    if (system < 0 || system >= 4096 || staff >= 256)
        return;
    // Systems skipped on the way are filled in as not given: a first gap for system 3 makes four
    // entries, with -1 in the first three. A second gap for the same system replaces the first.
    const auto size = static_cast<std::size_t> (system) + 1;
    if (staff < 0)
    {
        if (m_import.m_printedSystemGaps.size() < size)
            m_import.m_printedSystemGaps.resize (size, -1);
        m_import.m_printedSystemGaps[size - 1] = gap;
        return;
    }
    if (m_import.m_printedStaffGaps.size() < size)
        m_import.m_printedStaffGaps.resize (size);
    auto& gaps = m_import.m_printedStaffGaps[size - 1];
    if (gaps.size() <= static_cast<std::size_t> (staff))
        gaps.resize (static_cast<std::size_t> (staff) + 1, -1);
    gaps[static_cast<std::size_t> (staff)] = gap;
}

// A score that has its own bar numbers, headers or footers keeps them.
void CMusicXmlPages::AddPageFurniture()
{
    // The leading :: is needed: without it the name would find this member, which takes no
    // argument, instead of the free function.
    if (! ::AddPageFurniture (*m_import.m_pScore))
        m_import.m_memoryFailed = true;
}

// The systems the "print" elements made, or automatic ones for a long
// score in one system; then the measures flow into them.
void CMusicXmlPages::FormatSystems()
{
    CScore& score = *m_import.m_pScore;
    // A single system of more than 8 measures is broken automatically; with 8 or fewer it goes
    // through the path below and stays as one count.
    if ((score.IsLinearView() || score.GetNumLines() == 1) && score.GetNumBars() > 8)
    {
        score.ReflowBars (false, false, 0, nullptr);
        return;
    }
    std::vector<int> counts;
    counts.reserve (128);
    for (int l = 0; l < score.GetNumLines(); ++l)
        counts.push_back (score.GetLine (l)->m_numBars);
    score.SetLineCount (false, counts);
}

// New systems and pages in the first part, system margins and distances, staff distances.
int CMusicXmlPages::ReadPrint (const juce::XmlElement& element)
{
    const bool newSystem = element.getStringAttribute ("new-system") == "yes";
    const bool newPage = element.getStringAttribute ("new-page") == "yes";
    // The first measure starts no new system, and later parts share the systems that the first
    // part has made, so both go straight to the distances.
    if (m_import.m_partIndex == 0 && m_import.m_measureIndex != 0)
        if (const int result = StartPrintedSystem (newPage, newSystem); result != ERROR_NONE)
            return result;
    // This has to follow StartPrintedSystem, which moves m_systemIndex on: the margins and
    // distances belong to the system that this "print" opens, not to the one before it.
    ReadPrintLayout (element);
    return ERROR_NONE;
}

// The page, the system and the measure that "print" asks for.
int CMusicXmlPages::StartPrintedSystem (bool newPage, bool newSystem)
{
    CScore& score = *m_import.m_pScore;
    if (newPage)
    {
        m_import.m_printedPageBreak = true;
        ++m_import.m_pageIndex;
        CPage* page = score.InsertPage (m_import.m_pageIndex);
        if (page == nullptr)
            return ERROR_OUT_OF_MEMORY;
        page->m_numLines = 0;
        page->m_topLine = static_cast<std::int16_t> (m_import.m_systemIndex);
    }
    if (newPage || newSystem)
    {
        ++m_import.m_systemIndex;
        CLine* line = score.InsertSystemAt (m_import.m_systemIndex, m_import.m_pageIndex);
        if (line == nullptr)
            return ERROR_OUT_OF_MEMORY;
        // The system starts without measures; InsertBarInSystem below puts the current measure in
        // it.
        line->m_numBars = 0;
        line->m_firstBar = m_import.m_measureIndex;
        line->m_vOffset = newPage ? m_import.m_topSystemDistance : m_import.m_systemDistance;
        for (int s = 1; s < line->m_numStaves; ++s)
            if (CStaff* staff = line->GetStaff (s))
                staff->m_vOffset = m_import.m_staffDistance + 400;
    }
    // A "print" that asks for no break gets here too, and its measure then joins the current
    // system.
    if (score.InsertBarInSystem (m_import.m_measureIndex, m_import.m_systemIndex) == nullptr)
        return ERROR_OUT_OF_MEMORY;
    m_import.RecalcAddedMeasure();
    if (newPage || newSystem)
        if (CBar* previous = score.GetBar (m_import.m_measureIndex - 1))
        {
            // The break is recorded on the measure before the new system, 1 for a page and 2 for a
            // system, which is where KeepPrintedPages looks for it.
            previous->m_lineBreak = newPage ? 1 : 2;
            previous->m_makeSystem = 0;
        }
    return ERROR_NONE;
}

// "system-layout" (first part) and "staff-layout" (every part) of a "print".
void CMusicXmlPages::ReadPrintLayout (const juce::XmlElement& element)
{
    CScore& score = *m_import.m_pScore;
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "system-layout") && m_import.m_partIndex == 0)
        {
            CLine* line = score.GetLine (score.IsLinearView() ? 0 : m_import.m_systemIndex);
            if (line == nullptr)
                continue;
            for (const auto* value : child->getChildIterator())
            {
                if (IsNamed (*value, "system-margins"))
                {
                    // The margin goes both to this system and into the import's state, in
                    // hundredths of an inch.
                    if (const auto* left = FindChildNamed (*value, "left-margin"))
                        line->m_hOffset = m_import.m_systemLeftMargin = m_import.TenthsToHundredths (static_cast<float> (GetElementInt (*left)));
                    if (const auto* right = FindChildNamed (*value, "right-margin"))
                        line->m_endHOffset = m_import.m_systemRightMargin = m_import.TenthsToHundredths (static_cast<float> (GetElementInt (*right)));
                }
                else if (IsNamed (*value, "top-system-distance") || IsNamed (*value, "system-distance"))
                {
                    line->m_vOffset = m_import.TenthsToGap (*value);
                    KeepPrintedGap (score.IsLinearView() ? 0 : m_import.m_systemIndex, -1, line->m_vOffset);
                    // Only distances between two systems count towards the closest gap; a top
                    // distance lies above the first system of a page and would distort it.
                    if (IsNamed (*value, "system-distance"))
                        m_import.KeepClosestSystemGap (line->m_vOffset);
                }
            }
        }
        else if (IsNamed (*child, "staff-layout"))
        {
            // The system is found through the measure rather than m_systemIndex, because this
            // branch also runs for later parts, whose measures lie in systems already made. The
            // part index picks the staff in it.
            CBar* bar = score.GetBar (m_import.m_measureIndex);
            CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
            CStaff* staff = line != nullptr ? line->GetStaff (m_import.m_partIndex) : nullptr;
            if (staff == nullptr)
                continue;
            staff->m_vOffset = 0;
            const int number = IntAttribute (*child, "number", 1);
            for (const auto* distance : child->getChildWithTagNameIterator ("staff-distance"))
            {
                const int v = m_import.TenthsToUnits (static_cast<float> (GetElementInt (*distance))) + 500;
                if (number <= 1)
                {
                    staff->m_vOffset = m_import.TenthsToGap (*distance);
                    KeepPrintedGap (bar->m_lineIndex, m_import.m_partIndex, staff->m_vOffset);
                }
                // Inner distances 2-9 are the eight the staff keeps; others are left out.
                else if (number <= CStaff::NUM_ROWS + 1)
                    staff->m_distance[number - 2] = v;
            }
        }
    }
}
