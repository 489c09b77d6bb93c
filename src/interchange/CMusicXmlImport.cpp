#include "interchange/CMusicXmlImport.h"
#include "interchange/MusicXmlTimeSignature.h"

#include "interchange/CImportedDynamics.h"
#include "interchange/CMusicXmlBeams.h"
#include "interchange/CMusicXmlLayout.h"
#include "interchange/CMusicXmlNotes.h"
#include "interchange/CMusicXmlSlurs.h"
#include "interchange/CMusicXmlTies.h"
#include "interchange/MusicXmlReading.h"
#include "interchange/MusicXmlChordKinds.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/TError.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/THeaderFooter.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTempoMap.h"
#include "model/score/TTextBlock.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/CClef.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "notation/TPlacement.h"
#include "platform/CSafeXmlReader.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/InstrumentList.h"
#include "render/MusicNameTables.h"
#include "items/CBend.h"
#include "items/CGlissando.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/CLyric.h"
#include "items/ChordRecognition.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TTupletInfo.h"
#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "notation/CBarNumber.h"
#include "notation/PageFurniture.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "items/HairpinTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <optional>

TMusicXmlLinks gMusicXmlLinks;

// Every link empty.
void ResetMusicXmlLinks()
{
    gMusicXmlLinks = TMusicXmlLinks {};
}

namespace
{
    // The clef sign table: sign, clef code.
    struct TClefSign
    {
        const char* sign;
        int clef;
    };
    constexpr TClefSign CLEF_SIGNS[] = {
        { "G", 0 }, { "F", 1 }, { "C", 2 }, { "A", 3 }, { "Percussion", 11 }, { "Tablature", 13 }, { "Tab", 13 },
    };
    constexpr int PERCUSSION_SIGN = 4;
    constexpr int FIRST_TABLATURE_SIGN = 5;
    constexpr int LAST_TABLATURE_SIGN = 6;
    constexpr int CLEF_TABLATURE = 13;

    constexpr int FINAL_BARLINE = 4;

    // The farthest a length of the file is taken: 100 inches in page units
    // (1/1200 inch) and in hundredths. Real pages stay far within it; the
    // layout's arithmetic in page units does not overflow below it.
    constexpr float MAX_PAGE_UNITS = 120000.0f;
    constexpr float MAX_HUNDREDTHS = 10000.0f;
    // The smallest page, and the margins put back when they leave no room.
    constexpr int MIN_PAGE_SIZE = 1200;
    constexpr int DEFAULT_MARGIN = 600;

    // A single-precision result truncated toward zero, held within ±limit
    // (a value that no integer holds would make the cast undefined).
    int TruncateToInt (float value, float limit)
    {
        if (! std::isfinite (value))
            return 0;
        return static_cast<int> (std::clamp (value, -limit, limit));
    }

    // A page side within MIN_PAGE_SIZE and 100 inches, and two margins that
    // leave at least MIN_PAGE_SIZE of it (else both are the default).
    void BoundPageSide (std::int32_t& size, std::int32_t& margin1, std::int32_t& margin2)
    {
        size = std::clamp (size, MIN_PAGE_SIZE, static_cast<int> (MAX_PAGE_UNITS));
        if (margin1 < 0 || margin2 < 0 || static_cast<std::int64_t> (margin1) + margin2 > size - MIN_PAGE_SIZE)
            margin1 = margin2 = std::min (DEFAULT_MARGIN, (size - MIN_PAGE_SIZE) / 2);
    }
    constexpr std::uint16_t SIX_LINES = 0x7E0;
    // The track's display flags that the staff kinds set or clear.
    constexpr std::uint8_t STAFF_DISPLAY_FLAGS = 0x24;

    // The first child of a name compared without letter case.
    const juce::XmlElement* FindChildIgnoringCase (const juce::XmlElement& element, const char* name)
    {
        for (const auto* child : element.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child;
        return nullptr;
    }

    // Copies text into a fixed UTF-8 field of size bytes, cut on a
    // character boundary, terminated.
    void CopyUtf8 (char* field, int size, const juce::String& text)
    {
        std::memset (field, 0, static_cast<std::size_t> (size));
        int used = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const int bytes = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*p));
            if (used + bytes > size - 1)
                break;
            juce::CharPointer_UTF8 dest (field + used);
            dest.write (*p);
            used += bytes;
        }
    }

    // Puts a text into a block from a line on: each line break starts the
    // next line, up to line 3.
    void PutBlockText (TTextBlock& block, int line, const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);
        if (lines.isEmpty())
            lines.add ({});
        for (int i = 0; i < lines.size() && line + i < TTextBlock::NUM_LINES; ++i)
            CopyUtf8 (block.m_lines[line + i], TTextBlock::LINE_SIZE, lines[i]);
    }

    // Puts a score's "Space" preference back on every way out.
    struct TSpaceGuard
    {
        bool saved = gPrefs.m_space;
        TSpaceGuard() { gPrefs.m_space = false; }
        ~TSpaceGuard()
        {
            gPrefs.m_space = saved;
            if (gMusicXmlLinks.closeProgress != nullptr)
                gMusicXmlLinks.closeProgress();
        }
        TSpaceGuard (const TSpaceGuard&) = delete;
        TSpaceGuard& operator= (const TSpaceGuard&) = delete;
    };

    // The largest text an ".mxl" entry may inflate to: several times the
    // largest real scores, so that a few bytes that claim gigabytes are
    // refused before anything is inflated.
    constexpr juce::int64 MAX_CONTAINER_ENTRY_BYTES = 64 * 1024 * 1024;

    // A zip entry parsed as it is inflated: null when it is not well-formed
    // XML; an entry larger than the limit (as its header says, or once
    // inflated when the header understates it) is damaged.
    std::unique_ptr<juce::XmlElement> ParseZipEntry (juce::ZipFile& zip, int index)
    {
        const juce::ZipFile::ZipEntry* entry = zip.getEntry (index);
        if (entry == nullptr)
            return nullptr;
        if (entry->uncompressedSize > MAX_CONTAINER_ENTRY_BYTES)
            throw TError { ERROR_CORRUPTED_FILE };
        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (index));
        if (stream == nullptr)
            return nullptr;
        auto root = CSafeXmlReader::Parse (*stream, MAX_CONTAINER_ENTRY_BYTES, CSafeXmlReader::TDocumentType::NAMED);
        if (root == nullptr && stream->getPosition() > MAX_CONTAINER_ENTRY_BYTES)
            throw TError { ERROR_CORRUPTED_FILE };
        return root;
    }

    // The score document of an ".mxl" container, or null (refused).
    std::unique_ptr<juce::XmlElement> OpenContainer (const juce::File& file)
    {
        juce::ZipFile zip (file);
        if (zip.getNumEntries() < 2)
            return nullptr;
        const int containerIndex = zip.getIndexOfFileName ("META-INF/container.xml", false);
        if (containerIndex < 0)
            return nullptr;
        const auto container = ParseZipEntry (zip, containerIndex);
        if (container == nullptr)
            return nullptr;
        const auto* rootFiles = container->getChildByName ("rootfiles");
        const auto* first = rootFiles != nullptr ? rootFiles->getFirstChildElement() : nullptr;
        if (first == nullptr)
            return nullptr;
        const juce::String path = first->getStringAttribute ("full-path");
        if (path.isEmpty())
            return nullptr;
        const int scoreIndex = zip.getIndexOfFileName (path, false);
        if (scoreIndex < 0)
            return nullptr;
        return ParseZipEntry (zip, scoreIndex);
    }
}

// --- Entry

// Finds the document, reads it, names the score.
int ImportMusicXmlFile (CScore& score, const juce::File& file)
{
    const juce::String extension = file.getFileExtension().trimCharactersAtStart (".").toLowerCase();
    std::unique_ptr<juce::XmlElement> root;
    int result = ERROR_INVALID_FILE;
    try
    {
        if (extension == "mxl")
            root = OpenContainer (file);
        else if (extension == "xml" || extension == "musicxml")
            root = CSafeXmlReader::ParseFile (file);
    }
    catch (const TError& error)
    {
        result = error.m_code != ERROR_NONE ? error.m_code : ERROR_CORRUPTED_FILE;
    }
    catch (const std::bad_alloc&)
    {
        result = ERROR_OUT_OF_MEMORY;
    }

    if (root != nullptr)
    {
        try
        {
            CMusicXmlImport context;
            result = context.ReadScorePartwise (score, *root, file.getFileNameWithoutExtension());
        }
        catch (const TError& error)
        {
            result = error.m_code != ERROR_NONE ? error.m_code : ERROR_OUT_OF_MEMORY;
        }
        catch (const std::bad_alloc&)
        {
            result = ERROR_OUT_OF_MEMORY;
        }
    }
    score.SetDocumentName (file.getFileNameWithoutExtension());
    score.m_bModified = true;
    score.m_bAutoSaveDirty = true;
    return result;
}

// An empty context with room for every part record.
CMusicXmlImport::CMusicXmlImport()
    : m_parts (static_cast<std::size_t> (MAX_PARTS))
{
}

// Single precision in the stated order, truncated.
int CMusicXmlImport::TenthsToUnits (float tenths) const
{
    const float value = tenths * m_millimeters / static_cast<float> (m_tenths) / 25.4f * 1200.0f;
    return TruncateToInt (value, MAX_PAGE_UNITS);
}

// Single precision in the stated order, truncated.
int CMusicXmlImport::TenthsToHundredths (float tenths) const
{
    const float value = tenths * m_millimeters / static_cast<float> (m_tenths) / 25.4f * 100.0f;
    return TruncateToInt (value, MAX_HUNDREDTHS);
}

// In 64 bits with divisions of at least 1, so that no file divides by zero or overflows.
int CMusicXmlImport::DurationToClocks (const juce::XmlElement& duration) const
{
    const std::int64_t value = static_cast<std::int64_t> (GetElementInt (duration)) * 480 / std::max (1, m_divisions);
    return static_cast<int> (std::clamp<std::int64_t> (value, -MAX_MEASURE_CLOCK, MAX_MEASURE_CLOCK));
}

// The steps of the import in order; "Space" is off while it runs.
int CMusicXmlImport::ReadScorePartwise (CScore& score, const juce::XmlElement& root, const juce::String& name)
{
    TSpaceGuard space;
    m_autoSlurPlacement = true;
    m_partIndex = m_partCount = m_groupCount = 0;
    m_systemLeftMargin = m_systemRightMargin = 0;
    m_millimeters = 6.35f;
    m_tenths = 40;
    m_staffDistance = 800;
    m_pageWidth = 10200;
    m_pageHeight = 13200;
    m_leftMargin = m_rightMargin = m_topMargin = m_bottomMargin = 600;
    m_systemDistance = 1200;
    m_topSystemDistance = 2400;
    m_defaultStaffGap = m_defaultSystemGap = m_defaultTopSystemGap = -1;
    m_printedSystemGaps.clear();
    m_printedStaffGaps.clear();
    m_printedPageBreak = false;
    m_spanEnds.Clear();
    m_partNameFontGiven = false;
    m_wordFontFamily = -1;
    m_measureStart = 0;
    m_insert = {};
    m_pScore = &score;
    gChainScore = &score;
    if (gMusicXmlLinks.openProgress != nullptr)
        gMusicXmlLinks.openProgress ("Converting " + name);

    if (root.getTagName() != "score-partwise")
        return ERROR_INVALID_FILE;
    const int result = ReadScoreElements (root);
    if (result != ERROR_NONE)
        return result;

    SetOpeningTempo();
    PlayWrittenRepeats();
    score.RecalcBars();
    score.RelayoutAllPages();
    FillTitlePage();
    ApplyPartNameFont();
    AddPageFurniture();
    if (Progress ("Formatting Score", 0.0))
        return ERROR_CANCELLED;

    const int numBars = score.GetNumBars();
    for (int b = 0; b < numBars; ++b)
    {
        Progress ("Formatting Score", static_cast<double> (b) / numBars);
        CBar* bar = score.GetBar (b);
        if (b == numBars - 1)
            bar->SetRightType (FINAL_BARLINE);
        CLine* line = bar->GetLine();
        if (line != nullptr && line->m_firstBar == b)
            line->UpdateLayout();
    }
    FormatSystems();
    if (! CMusicXmlLayout (*m_pScore, m_groups, m_groupCount).BuildBeatCharts())
        return ERROR_OUT_OF_MEMORY;
    ClearLostBeamFlags();
    ApplyPrintedDistances();
    score.ReflowBars (false, true, 0, nullptr);
    KeepPrintedPages();
    FillPagesAsLaidOut();
    score.AlignJumpMarks();
    m_spanEnds.Settle (score);
    // Laid out at last: the marks that fell on notes or on each other move.
    CImportedDynamics (score).KeepClear();

    if (! gTemplatePreview && gMusicXmlLinks.attachScore != nullptr)
        gMusicXmlLinks.attachScore (score);
    return m_memoryFailed ? ERROR_OUT_OF_MEMORY : ERROR_NONE;
}

// A file plays at a quarter of 120 until a tempo of its own says otherwise
// (a tempo mark at the start replaces this when the bars are timed).
void CMusicXmlImport::SetOpeningTempo()
{
    if (CBar* first = m_pScore->GetBar (0))
    {
        first->m_tempo = OPENING_TEMPO;
        first->m_tempoNoteHead = QUARTER_NOTE_VALUE;
        first->m_tempoNoteDot = 0;
    }
}

// A new score leaves repeats unplayed, and a file has no word for the
// setting: a file that writes a repeat, an ending or a jump means it to be
// heard. Segno and coda signs alone only mark where a jump lands.
void CMusicXmlImport::PlayWrittenRepeats()
{
    for (int b = 0; b < m_pScore->GetNumBars(); ++b)
        for (int n = 0; CBarItem* jump = m_pScore->GetBar (b)->GetJump (n); ++n)
            if (const int kind = static_cast<CJumper&> (*jump).m_kind; kind != CJumper::SEGNO && kind != CJumper::CODA)
            {
                m_pScore->m_settings.playRepeats = true;
                return;
            }
}

// Progress through the link; cancelled when the link says so.
bool CMusicXmlImport::Progress (const juce::String& text, double fraction)
{
    return gMusicXmlLinks.updateProgress != nullptr && gMusicXmlLinks.updateProgress (text, fraction);
}

// The first part name whose element names a font sets it.
void CMusicXmlImport::ReadPartNameFont (const juce::XmlElement& element)
{
    if (m_partNameFontGiven)
        return;
    if (! element.hasAttribute ("font-family") && ! element.hasAttribute ("font-size") && ! element.hasAttribute ("font-weight")
        && ! element.hasAttribute ("font-style"))
        return;
    m_partNameFont = m_pScore->GetActiveFont (TFontSet::TRACK_NUM);
    ReadFontAttributes (element, m_partNameFont);
    m_partNameFontGiven = true;
}

// Into the active set's instrument-name slot, as a title takes its credit's
// font: a serif family the system lacks comes out in the serif text font.
void CMusicXmlImport::ApplyPartNameFont()
{
    TFontInfo font = m_pScore->GetActiveFont (TFontSet::TRACK_NUM);
    if (m_partNameFontGiven)
        font = m_partNameFont;
    else if (m_wordFontFamily >= 0)
        font.m_id = static_cast<std::int16_t> (m_wordFontFamily);
    else
        return;
    // Only the slot changes: setting the whole sets would give the tempo
    // marks and bar numbers read so far the set's fonts again.
    m_pScore->m_fontSets[m_pScore->m_fontType].m_fonts[TFontSet::TRACK_NUM] = font;
}

// Title from the work or movement title and the work number's first three
// lines; composer, lyricist (instructions) and rights into line 0 of theirs.
void CMusicXmlImport::FillTitlePage()
{
    TTextBlock title;
    m_pScore->GetTitleText (0, title);
    if (title.m_lines[0][0] == 0)
    {
        const juce::String text = m_workTitle.isNotEmpty() ? m_workTitle : m_movementTitle;
        if (text.isNotEmpty())
            CopyUtf8 (title.m_lines[0], TTextBlock::LINE_SIZE, text);
    }
    if (m_workNumber.isNotEmpty())
    {
        juce::StringArray lines;
        lines.addLines (m_workNumber);
        for (int i = 0; i < 3 && i < lines.size(); ++i)
            CopyUtf8 (title.m_lines[1 + i], TTextBlock::LINE_SIZE, lines[i]);
    }
    m_pScore->SetTitleText (0, title);

    const std::pair<int, const juce::String*> blocks[] = { { 2, &m_composer }, { 1, &m_lyricist }, { 3, &m_rights } };
    for (const auto& [index, text] : blocks)
    {
        TTextBlock block;
        m_pScore->GetTitleText (index, block);
        PutBlockText (block, 0, *text);
        m_pScore->SetTitleText (index, block);
    }
}

// A gap the file does not give keeps what the layout made.
void CMusicXmlImport::ApplyPrintedDistances()
{
    CScore& score = *m_pScore;
    if (score.IsLinearView())
        return;
    const auto printed = [] (const std::vector<std::int32_t>& gaps, int index) {
        return index < static_cast<int> (gaps.size()) ? gaps[static_cast<std::size_t> (index)] : -1;
    };
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        CLine* line = score.GetLine (l);
        if (line == nullptr)
            continue;
        int systemGap = printed (m_printedSystemGaps, l);
        if (systemGap < 0)
            systemGap = l == 0 ? m_defaultTopSystemGap : m_defaultSystemGap;
        // Tenths are staff spaces of the file: the gap grows with the staff.
        if (const CStaff* first = line->GetStaff (0); systemGap >= 0 && first != nullptr)
            line->m_vOffset = static_cast<std::int32_t> (first->ScaleValue (static_cast<float> (systemGap)));
        const std::vector<std::int32_t> none;
        const auto& staffGaps = l < static_cast<int> (m_printedStaffGaps.size()) ? m_printedStaffGaps[static_cast<std::size_t> (l)] : none;
        for (int s = 1; s < line->m_numStaves; ++s)
        {
            CStaff* staff = line->GetStaff (s);
            int gap = printed (staffGaps, s);
            if (gap < 0)
                gap = m_defaultStaffGap;
            if (staff != nullptr && gap >= 0)
                staff->m_vOffset = static_cast<std::int32_t> (staff->ScaleValue (static_cast<float> (gap)));
        }
        line->SpaceStaves();
    }
}

// See the header.
void CMusicXmlImport::KeepPrintedPages()
{
    CScore& score = *m_pScore;
    if (! m_printedPageBreak || score.IsLinearView() || score.GetNumLines() == 0)
        return;
    constexpr std::uint8_t PAGE_BREAK = 1;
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
        fits = score.GetLine (end - 1)->GetBottomExtent (false) <= page.GetUsableHeight();
    }
    if (! fits)
    {
        for (int p = 0; p < pagesBefore && p < static_cast<int> (paginated.size()); ++p)
        {
            score.GetPage (p)->m_topLine = static_cast<std::int16_t> (paginated[static_cast<std::size_t> (p)].first);
            score.GetPage (p)->m_numLines = static_cast<std::int16_t> (paginated[static_cast<std::size_t> (p)].second);
        }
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
void CMusicXmlImport::FillPagesAsLaidOut()
{
    CScore& score = *m_pScore;
    const int numLines = score.GetNumLines();
    if (m_printedPageBreak || score.IsLinearView() || numLines == 0)
        return;
    // Blank pages of the score stay as the pagination left them.
    for (int p = 0; p < score.GetNumPages(); ++p)
        if (score.GetPage (p)->m_isBlank != 0)
            return;
    // A page's first system after the first page stands at the file's top
    // distance, when the file gives one.
    const auto startPage = [this] (CLine& line) {
        line.m_firstOnPage = 1;
        if (const CStaff* first = line.GetStaff (0); line.m_number > 0 && m_defaultTopSystemGap >= 0 && first != nullptr)
            line.m_vOffset = static_cast<std::int32_t> (first->ScaleValue (static_cast<float> (m_defaultTopSystemGap)));
    };
    int page = 0;
    int top = 0;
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
    for (int l = 1; l < numLines; ++l)
    {
        CLine& line = *score.GetLine (l);
        line.m_firstOnPage = 0;
        holdOn (page, top, l);
        if (line.GetBottomExtent (false) <= score.GetPage (page)->GetUsableHeight())
            continue;
        holdOn (page, top, l - 1);
        ++page;
        top = l;
        if (page >= score.GetNumPages() && score.InsertPage (page) == nullptr)
        {
            m_memoryFailed = true;
            return;
        }
        startPage (line);
        holdOn (page, top, l);
    }
    while (score.GetNumPages() > page + 1)
        score.m_pPages->Remove (score.GetNumPages() - 1);
    score.RelinkAll (false);
    score.RelayoutAllPages();
}

// See the header.
void CMusicXmlImport::KeepPrintedGap (int system, int staff, int gap)
{
    // More systems than the score can hold are not kept.
    if (system < 0 || system >= 4096 || staff >= 256)
        return;
    const auto size = static_cast<std::size_t> (system) + 1;
    if (staff < 0)
    {
        if (m_printedSystemGaps.size() < size)
            m_printedSystemGaps.resize (size, -1);
        m_printedSystemGaps[size - 1] = gap;
        return;
    }
    if (m_printedStaffGaps.size() < size)
        m_printedStaffGaps.resize (size);
    auto& gaps = m_printedStaffGaps[size - 1];
    if (gaps.size() <= static_cast<std::size_t> (staff))
        gaps.resize (static_cast<std::size_t> (staff) + 1, -1);
    gaps[static_cast<std::size_t> (staff)] = gap;
}

// A score that has its own bar numbers, headers or footers keeps them.
void CMusicXmlImport::AddPageFurniture()
{
    if (! ::AddPageFurniture (*m_pScore))
        m_memoryFailed = true;
}

// The systems the "print" elements made, or automatic ones for a long
// score in one system; then the measures flow into them.
void CMusicXmlImport::FormatSystems()
{
    CScore& score = *m_pScore;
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

// Notes flagged as beamed whose beam is not there lose the flag.
void CMusicXmlImport::ClearLostBeamFlags()
{
    CScore& score = *m_pScore;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextAnyNote (cursor))
            {
                auto& note = static_cast<CRawNote&> (*cursor);
                if (note.HasFlag (CRawHead::HAS_BEAM)
                    && (gMarkedItemServices.findBeam == nullptr || ! gMarkedItemServices.findBeam (*trkBar, note)))
                    note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
            }
        }
}

// --- Header

// The root's children in document order, then the layout.
int CMusicXmlImport::ReadScoreElements (const juce::XmlElement& root)
{
    bool partListRead = false;
    for (const auto* child : root.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "work")
            ReadWork (*child);
        else if (tag == "identification")
            ReadIdentification (*child);
        else if (tag == "movement-number")
            m_movementNumber = GetElementText (*child);
        else if (tag == "movement-title")
            m_movementTitle = GetElementText (*child);
        else if (tag == "defaults")
            ReadDefaults (*child);
        else if (tag == "credit")
            ReadCredit (*child);
        else if (tag == "part-list")
        {
            if (const int result = ReadPartList (*child); result != ERROR_NONE)
                return result;
            partListRead = true;
        }
        else if (tag == "part")
        {
            // A part before any part list names no track.
            if (! partListRead)
                return ERROR_INVALID_FILE;
            if (const int result = ReadPart (*child); result != ERROR_NONE)
                return result;
        }
    }
    // A document without a part list has no score to lay out.
    if (! partListRead)
        return ERROR_INVALID_FILE;
    if (! LayoutImportedScore())
        return ERROR_OUT_OF_MEMORY;
    // The syllables read at the notes' places move off the notes they overlap.
    m_pScore->AvoidLyricCollisions();
    return ERROR_NONE;
}

// Work number and title; later elements replace earlier ones.
int CMusicXmlImport::ReadWork (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("work-number"))
            m_workNumber = GetElementText (*child);
        else if (child->hasTagName ("work-title"))
            m_workTitle = GetElementText (*child);
    }
    return 0;
}

// Composer, lyricist (or poet) and rights.
int CMusicXmlImport::ReadIdentification (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("creator"))
        {
            const juce::String type = child->getStringAttribute ("type");
            if (type == "composer")
                m_composer = GetElementText (*child);
            else if (type == "poet" || type == "lyricist")
                m_lyricist = GetElementText (*child);
        }
        else if (child->hasTagName ("rights"))
            m_rights = GetElementText (*child);
    }
    return 0;
}

// Scaling, page, system and staff layout, and the word and lyric fonts.
int CMusicXmlImport::ReadDefaults (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "scaling")
        {
            // A scale of no length, or of more than a metre per tenths setting, keeps 6.35.
            if (const auto* mm = FindChildIgnoringCase (*child, "millimeters"))
                if (const float value = GetElementText (*mm).getFloatValue(); value > 0.0f && value <= 1000.0f)
                    m_millimeters = value;
            // A tenths setting of 0 or below would divide every conversion by it: keep 40.
            if (const auto* tenths = FindChildIgnoringCase (*child, "tenths"); tenths != nullptr && GetElementInt (*tenths) > 0)
                m_tenths = GetElementInt (*tenths);
        }
        else if (tag == "page-layout")
            ReadPageLayout (*child);
        else if (tag == "system-layout")
            ReadSystemLayout (*child);
        else if (tag == "staff-layout")
            ReadStaffLayout (*child);
        else if (tag == "word-font")
        {
            ReadFontAttributes (*child, m_wordFont);
            if (child->hasAttribute ("font-family"))
                m_wordFontFamily = m_wordFont.m_id;
        }
        else if (tag == "lyric-font")
            ReadFontAttributes (*child, m_lyricFont);
    }
    return 0;
}

// Page size and margins in page units; every "page-margins" applies.
int CMusicXmlImport::ReadPageLayout (const juce::XmlElement& element)
{
    const auto units = [this] (const juce::XmlElement& e) { return TenthsToUnits (static_cast<float> (GetElementInt (e))); };
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("page-width"))
            m_pageWidth = units (*child);
        else if (child->hasTagName ("page-height"))
            m_pageHeight = units (*child);
        else if (child->hasTagName ("page-margins"))
            for (const auto* margin : child->getChildIterator())
            {
                if (margin->hasTagName ("left-margin"))
                    m_leftMargin = units (*margin);
                else if (margin->hasTagName ("right-margin"))
                    m_rightMargin = units (*margin);
                else if (margin->hasTagName ("top-margin"))
                    m_topMargin = units (*margin);
                else if (margin->hasTagName ("bottom-margin"))
                    m_bottomMargin = units (*margin);
            }
    }
    return 0;
}

// The defaults' system distances.
int CMusicXmlImport::ReadSystemLayout (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("system-distance"))
        {
            m_systemDistance = TenthsToUnits (static_cast<float> (GetElementInt (*child)));
            m_defaultSystemGap = TenthsToGap (*child);
        }
        else if (child->hasTagName ("top-system-distance"))
        {
            m_topSystemDistance = TenthsToUnits (static_cast<float> (GetElementInt (*child)));
            m_defaultTopSystemGap = TenthsToGap (*child);
        }
    }
    return 0;
}

// The defaults' staff distance, tenths x 10.
int CMusicXmlImport::ReadStaffLayout (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
        if (child->hasTagName ("staff-distance"))
        {
            m_staffDistance = std::clamp (GetElementInt (*child), -12000, 12000) * 100 / 10;
            m_defaultStaffGap = TenthsToGap (*child);
        }
    return 0;
}

// Family (uninstalled: the default text font), size when given, style.
void CMusicXmlImport::ReadFontAttributes (const juce::XmlElement& element, TFontInfo& font) const
{
    if (element.hasAttribute ("font-family"))
        font.m_id = static_cast<std::int16_t> (TextFontIdOf (element.getStringAttribute ("font-family")));
    if (element.hasAttribute ("font-size"))
        font.m_size = static_cast<std::int16_t> (std::clamp (LeadingInt (element.getStringAttribute ("font-size")), 0, 32767));
    font.m_style = 0;
    if (element.getStringAttribute ("font-weight") == "bold")
        font.m_style = 1;
    if (element.getStringAttribute ("font-style") == "italic")
        font.m_style = 2;
}

// A staff or system gap of the file in staff page units: tenths x 10, none
// below 0 or beyond a page.
int CMusicXmlImport::TenthsToGap (const juce::XmlElement& element)
{
    return std::clamp (GetElementInt (element), 0, 2000) * 10;
}

// MusicXML names a list of families ("Edwin, Times New Roman, serif"): the
// first installed one; else a serif look is the serif text font (a title
// asked in a serif face does not come out sans), any other the text font.
int CMusicXmlImport::TextFontIdOf (const juce::String& families)
{
    juce::StringArray names;
    names.addTokens (families, ",", "\"'");
    names.trim();
    names.removeEmptyStrings();
    for (const auto& name : names)
        if (const int id = GetFontId (name.unquoted(), false); id >= 0)
            return id;
    static const char* const serifLooks[] = { "serif", "times", "georgia", "palatino", "garamond", "cambria", "antiqua",
                                              "century", "edwin", "baskerville", "bodoni", "caslon", "didot", "minion",
                                              "charter", "roman", "bookman", "schoolbook", "academico" };
    for (const auto& name : names)
    {
        const juce::String lower = name.toLowerCase();
        if (lower.contains ("sans"))
            return gTextFont.m_id;
        for (const char* look : serifLooks)
            if (lower.contains (look))
                return gFallbackFont.m_id >= 0 ? gFallbackFont.m_id : gTextFont.m_id;
    }
    return gTextFont.m_id;
}

// The credits of page 1 into the title page's blocks by their alignment.
int CMusicXmlImport::ReadCredit (const juce::XmlElement& element)
{
    if (IntAttribute (element, "page", 1) != 1)
        return 0;
    for (const auto* words : element.getChildWithTagNameIterator ("credit-words"))
    {
        const int defaultX = LeadingInt (words->getStringAttribute ("default-x"));
        const juce::String text = GetElementText (*words);
        const juce::String halign = words->getStringAttribute ("halign");
        const juce::String valign = words->getStringAttribute ("valign");
        const juce::String justify = words->getStringAttribute ("justify");
        if (words->hasAttribute ("xml:space") || text.isEmpty())
            continue;

        int block = -1;
        int startLine = 0;
        if (valign == "top" && halign.isEmpty() && justify == "center")
        {
            block = 0;
            startLine = (m_workTitle.isNotEmpty() || m_movementTitle.isNotEmpty() ? 1 : 0) + (m_workNumber.isNotEmpty() ? 1 : 0);
        }
        else if (valign == "top" && halign == "right")
        {
            block = 2;
            startLine = m_composer.isNotEmpty() ? 1 : 0;
        }
        else if (valign == "top" && halign == "left")
        {
            block = 1;
            startLine = m_lyricist.isNotEmpty() ? 1 : 0;
        }
        else if (valign == "bottom" && halign.isEmpty() && justify == "center")
        {
            block = 3;
            startLine = m_rights.isNotEmpty() ? 1 : 0;
        }
        if (block < 0)
            continue;
        // A credit of the header's own words gives their line its font only.
        if (RepeatsHeaderText (block, text))
        {
            TTextBlock header;
            m_pScore->GetTitleText (block, header);
            ReadFontAttributes (*words, header.m_fonts[0]);
            m_pScore->SetTitleText (block, header);
            continue;
        }

        TTextBlock copy;
        m_pScore->GetTitleText (block, copy);
        int line = startLine;
        while (line < TTextBlock::NUM_LINES && copy.m_lines[line][0] != 0)
            ++line;
        if (block == 0)
            line = std::min (line, TTextBlock::NUM_LINES - 1);
        else if (line >= TTextBlock::NUM_LINES)
            continue;
        ReadFontAttributes (*words, copy.m_fonts[line]);
        PutBlockText (copy, line, text);
        if (block == 1)
            copy.m_xOffset = TenthsToUnits (static_cast<float> (defaultX)) - m_pScore->m_paper.leftMargin;
        m_pScore->SetTitleText (block, copy);
    }
    return 0;
}

// The title block holds the work or movement title and the work number,
// the others the composer, the lyricist and the rights.
bool CMusicXmlImport::RepeatsHeaderText (int block, const juce::String& text) const
{
    const juce::String words = text.trim();
    const auto same = [&words] (const juce::String& header) { return header.isNotEmpty() && header.trim() == words; };
    switch (block)
    {
        case 0: return same (m_workTitle.isNotEmpty() ? m_workTitle : m_movementTitle) || same (m_workNumber);
        case 1: return same (m_lyricist);
        case 2: return same (m_composer);
        case 3: return same (m_rights);
        default: return false;
    }
}

// --- Part list

// Parts and groups, then the score's tracks, paper and the tracks' settings.
int CMusicXmlImport::ReadPartList (const juce::XmlElement& element)
{
    m_groups.fill ({});
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("score-part"))
        {
            // The table holds 128 parts: further ones are left out with their "part" elements.
            if (m_partCount < MAX_PARTS)
                ReadScorePart (*child);
            else
                m_skippedPartIds.add (child->getStringAttribute ("id"));
        }
        else if (child->hasTagName ("part-group"))
            ReadPartGroup (*child);
    }
    if (m_partCount == 0)
        return ERROR_INVALID_FILE;

    CScore& score = *m_pScore;
    if (! score.BuildStructure (m_partCount, 1, 0))
        return ERROR_OUT_OF_MEMORY;
    // A page too small for its margins, or beyond any paper, is held to one that can be laid out.
    BoundPageSide (m_pageWidth, m_leftMargin, m_rightMargin);
    BoundPageSide (m_pageHeight, m_topMargin, m_bottomMargin);
    score.m_paper.width = m_pageWidth;
    score.m_paper.height = m_pageHeight;
    score.m_paper.leftMargin = m_leftMargin;
    score.m_paper.topMargin = m_topMargin;
    score.m_paper.rightMargin = m_rightMargin;
    score.m_paper.bottomMargin = m_bottomMargin;

    const float size = m_millimeters * 2.9f / static_cast<float> (m_tenths) / 25.4f * 1200.0f;
    const int staffSize = std::clamp (TruncateToInt (size, 255.0f), 1, 255);
    for (int i = 0; i < m_partCount; ++i)
    {
        const TXmlPart& part = m_parts[static_cast<std::size_t> (i)];
        CTrack* track = score.GetTrack (i);
        track->SetStaffSize (staffSize, true);
        CopyUtf8 (track->m_name, CTrack::NAME_SIZE, part.partName);
        CopyUtf8 (track->m_abbr, CTrack::NAME_SIZE, part.partAbbreviation);
        track->m_flags = static_cast<std::uint8_t> (track->m_flags & ~(CTrack::SHOW_NAME | CTrack::SHOW_ABBR));
        const int channel = std::clamp (part.midiChannel - 1, 0, 15);
        const int program = std::clamp (part.midiProgram - 1, 0, 127);
        for (auto& voice : track->m_voices)
        {
            voice.channel = static_cast<std::uint8_t> (channel);
            voice.patchId = program;
        }
    }
    return ERROR_NONE;
}

// One part record: names, instrument sound, MIDI channel and program.
void CMusicXmlImport::ReadScorePart (const juce::XmlElement& element)
{
    TXmlPart& part = m_parts[static_cast<std::size_t> (m_partCount)];
    part.id = element.getStringAttribute ("id");
    m_partIndex = m_partCount;
    part.showName = true;
    part.octaveShifts = {};
    part.octaveStops = {};
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "part-name")
        {
            part.partName = GetElementText (*child);
            ReadPartNameFont (*child);
        }
        else if (tag == "part-abbreviation")
            part.partAbbreviation = GetElementText (*child);
        else if (tag == "part-name-display")
        {
            part.showName = true;
            for (const auto* text : child->getChildWithTagNameIterator ("display-text"))
                ReadPartNameFont (*text);
        }
        else if (tag == "score-instrument")
        {
            part.scoreInstrumentId = child->getStringAttribute ("id");
            if (const auto* name = child->getChildByName ("instrument-name"))
                part.instrumentName = GetElementText (*name);
            if (const auto* sound = child->getChildByName ("instrument-sound"))
            {
                const int index = FindInstrument (HashSoundId (GetElementText (*sound)));
                const int program = index >= 0 ? GetInstrumentProgram (GetInstrumentRecord (index).tableIndex) : -1;
                if (program != -1)
                    part.midiProgram = program + 1;
            }
        }
        else if (tag == "midi-instrument")
        {
            part.midiInstrumentId = child->getStringAttribute ("id");
            for (const auto* value : child->getChildIterator())
            {
                if (value->hasTagName ("midi-channel"))
                    part.midiChannel = std::clamp (GetElementInt (*value), 0, 16);
                else if (value->hasTagName ("midi-program"))
                    part.midiProgram = std::clamp (GetElementInt (*value), 0, 128);
            }
        }
    }
    ++m_partCount;
    ++m_partIndex;
}

// A group's start, stop and symbol by its number.
void CMusicXmlImport::ReadPartGroup (const juce::XmlElement& element)
{
    const int number = LeadingInt (element.getStringAttribute ("number"));
    const int slot = number >= 2 ? number - 1 : 0;
    // The table has 128 slots: higher numbers are left out.
    if (slot >= MAX_GROUPS)
        return;
    TXmlGroup& group = m_groups[static_cast<std::size_t> (slot)];
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
        group.first = m_partIndex;
    else if (type == "stop")
    {
        m_groupCount = std::max (m_groupCount, slot + 1);
        group.last = m_partIndex - 1;
    }
    for (const auto* symbol : element.getChildWithTagNameIterator ("group-symbol"))
    {
        const juce::String text = GetElementText (*symbol);
        if (text == "bracket")
            group.symbol = 2;
        else if (text == "brace")
            group.symbol = 1;
    }
}

// --- Measures

// The part record of the part's id, the per-part reset, every measure.
int CMusicXmlImport::ReadPart (const juce::XmlElement& element)
{
    const juce::String id = element.getStringAttribute ("id");
    int index = -1;
    for (int i = 0; i < m_partCount && index < 0; ++i)
        if (m_parts[static_cast<std::size_t> (i)].id == id)
            index = i;
    if (index < 0)
        return m_skippedPartIds.contains (id) ? ERROR_NONE : ERROR_INVALID_FILE;

    m_currentPart = index;
    m_partIndex = index;
    CScore& score = *m_pScore;
    if (index >= score.GetNumTracks())
        return ERROR_NONE;
    if (Progress ("Reading Part " + juce::String (index + 1), static_cast<double> (index) / std::max (1, m_partCount)))
        return ERROR_CANCELLED;

    TXmlPart& part = Part();
    part.voiceBeams.fill ({});
    part.voiceGraceBeams.fill ({});
    part.verseOffsets.fill (0);
    part.lyricLines.clear();
    m_insert.track = index;
    m_pageIndex = m_systemIndex = m_measureIndex = 0;
    m_divisions = std::max (1, m_divisions);
    const auto prefFont = [] (const TFontInfo& font, int size) {
        TFontInfo result = font;
        if (result.m_size == 0)
        {
            result = gTextFont;
            if (size != 0)
                result.m_size = static_cast<std::int16_t> (size);
        }
        return result;
    };
    m_wordFont = prefFont (gPrefs.m_fonts[PREF_FONT_BAR_TEXT], 0);
    m_lyricFont = prefFont (gPrefs.m_fonts[PREF_FONT_LYRIC_TEXT], 0);
    m_tempoFont = prefFont (gPrefs.m_fonts[PREF_FONT_TEMPO], 10);
    part.ties.clear();
    part.slurs.clear();
    part.finishedSlurs.clear();
    part.earlySlurStops.clear();
    part.glisses.clear();
    part.tuplets.clear();
    part.wedges.clear();
    part.octaves.clear();
    part.pedal = {};
    part.pedalStyle = -1;
    part.octaveShifts = {};
    part.octaveStops = {};
    part.endingStart = 0;
    part.endingHeight = 30;

    for (const auto* measure : element.getChildWithTagNameIterator ("measure"))
    {
        if (ReadMeasure (*measure) == ERROR_OUT_OF_MEMORY)
            m_memoryFailed = true;
        ++m_measureIndex;
    }
    if (! CMusicXmlTies (*this).FinishOpenTies())
        m_memoryFailed = true;
    if (part.showName)
        if (CTrack* track = Track())
            track->m_flags |= CTrack::SHOW_NAME;
    return ERROR_NONE;
}

// The measure made sure of, "print" first, the children in order, the end repairs.
int CMusicXmlImport::ReadMeasure (const juce::XmlElement& element)
{
    m_clock = m_graceOffset = m_previousClock = m_measureStart = 0;
    m_clockFraction = m_lastClockFraction = 0.0;
    m_voiceRuns = {};
    m_unplacedRests.clear();

    TXmlPart& part = Part();
    if (static_cast<int> (part.measures.size()) <= m_measureIndex)
        part.measures.resize (static_cast<std::size_t> (m_measureIndex) + 1);
    TXmlMeasure& info = part.measures[static_cast<std::size_t> (m_measureIndex)];
    // A measure without a key element stays in the key of the measure before.
    if (m_measureIndex > 0)
    {
        const TXmlMeasure& before = part.measures[static_cast<std::size_t> (m_measureIndex - 1)];
        info.key = before.key;
        info.mode = before.mode;
    }
    info.width = LeadingInt (element.getStringAttribute ("width"));

    CScore& score = *m_pScore;
    if (const auto* print = FindChildIgnoringCase (element, "print"))
        ReadPrint (*print);
    else if (m_partIndex == 0 && m_measureIndex >= score.GetNumBars())
    {
        if (score.InsertBarInSystem (m_measureIndex, m_systemIndex) == nullptr)
            return ERROR_OUT_OF_MEMORY;
        score.RecalcBars();
    }
    while (m_measureIndex >= score.GetNumBars())
        if (score.AppendBar() == nullptr)
            return ERROR_OUT_OF_MEMORY;

    PlacePickup (element, info);
    if (! FitUnmeteredMeasure (element, info))
        return ERROR_OUT_OF_MEMORY;
    m_clock = m_previousClock = m_measureStart;
    m_insert.measure = m_measureIndex;
    m_insert.clock = 0;
    m_lastDirectionKind.clear();

    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "attributes")
            ReadAttributes (*child);
        else if (tag == "backup")
        {
            for (const auto* duration : child->getChildWithTagNameIterator ("duration"))
                if (m_clock > m_measureStart)
                {
                    // A backup past the measure's start stops at the start.
                    m_clock = std::max (m_measureStart, m_clock - DurationToClocks (*duration));
                    m_previousClock = m_clock;
                    m_clockFraction = 0.0;
                }
        }
        else if (tag == "forward")
        {
            for (const auto* duration : child->getChildWithTagNameIterator ("duration"))
            {
                m_clock = std::clamp (m_clock + DurationToClocks (*duration), 0, MAX_MEASURE_CLOCK);
                m_previousClock = m_clock;
                m_clockFraction = 0.0;
            }
        }
        else if (tag == "note")
        {
            if (CMusicXmlNotes (*this).ReadNote (*child) == ERROR_OUT_OF_MEMORY)
                m_memoryFailed = true;
        }
        else if (tag == "direction")
            ReadDirection (*child);
        else if (tag == "barline")
            ReadBarline (*child);
        else if (tag == "harmony")
            ReadHarmony (*child);
        else if (tag == "sound")
        {
            ReadSoundJump (*child, nullptr);
            ReadSoundTempo (*child);
        }
    }

    const bool built = FinishMeasureSpanners() && CMusicXmlTies (*this).AddLetRingTies();
    // The rest filling of a pickup starts where its content does.
    if (CBar* bar = score.GetBar (m_measureIndex); bar != nullptr && bar->IsPickup())
        bar->Recalc();
    if (CTrkBar* trkBar = TrkBar (m_measureIndex))
    {
        FinishMeasureRests (*trkBar);
        PlaceUnplacedRests (*trkBar);
    }
    m_unplacedRests.clear();
    return built ? ERROR_NONE : ERROR_OUT_OF_MEMORY;
}

// Durations in the file's divisions as they change inside the measure.
int CMusicXmlImport::MeasureContentClocks (const juce::XmlElement& measure) const
{
    std::int64_t divisions = std::max (1, m_divisions);
    std::int64_t clock = 0, longest = 0;
    const auto clocksOf = [&divisions] (const juce::XmlElement* duration) {
        return duration != nullptr ? std::clamp<std::int64_t> (GetElementInt (*duration), 0, MAX_FILE_INT) * 480 / divisions : 0;
    };
    for (const auto* child : measure.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "attributes")
        {
            if (const auto* value = child->getChildByName ("divisions"); value != nullptr && GetElementInt (*value) > 0)
                divisions = GetElementInt (*value);
        }
        else if (tag == "backup")
            clock = std::max<std::int64_t> (0, clock - clocksOf (child->getChildByName ("duration")));
        else if (tag == "forward")
            clock += clocksOf (child->getChildByName ("duration"));
        else if (tag == "note" && child->getChildByName ("chord") == nullptr && child->getChildByName ("grace") == nullptr)
        {
            std::int64_t length = clocksOf (child->getChildByName ("duration"));
            if (const auto* type = child->getChildByName ("type"))
                for (int i = 0; i < 8; ++i)
                    if (GetElementText (*type).trim() == gXmlNoteTypes[static_cast<std::size_t> (i)])
                    {
                        double nominal = gNoteDurations[i];
                        for (double addition = nominal / 2.0; const auto* dot : child->getChildWithTagNameIterator ("dot"))
                        {
                            (void) dot;
                            nominal += addition;
                            addition /= 2.0;
                        }
                        if (const auto* modification = child->getChildByName ("time-modification"))
                        {
                            const auto* actual = modification->getChildByName ("actual-notes");
                            const auto* normal = modification->getChildByName ("normal-notes");
                            if (actual != nullptr && normal != nullptr && GetElementInt (*actual) > 0)
                                nominal = nominal * GetElementInt (*normal) / GetElementInt (*actual);
                        }
                        length = static_cast<std::int64_t> (nominal);
                    }
            clock += length;
        }
        clock = std::min<std::int64_t> (clock, MAX_MEASURE_CLOCK);
        longest = std::max (longest, clock);
    }
    return static_cast<int> (longest);
}

// A measure is a pickup when the file says so ("implicit"), or when it is
// shorter than its meter and numbered 0 or not at all; the first part
// decides for the bar. A pickup's content ends at the barline, as the rest
// of the model (timing, rest filling, playback) keeps it; a full measure
// numbered 0 is an ordinary measure.
void CMusicXmlImport::PlacePickup (const juce::XmlElement& measure, TXmlMeasure& info)
{
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (bar == nullptr)
        return;
    int meter = m_partIndex == 0 && m_measureIndex > 0 ? m_pScore->GetBar (m_measureIndex - 1)->m_meter.m_barClocks
                                                        : bar->m_meter.m_barClocks;
    if (m_partIndex == 0)
        for (const auto* attributes : measure.getChildWithTagNameIterator ("attributes"))
            if (const auto* time = attributes->getChildByName ("time"))
            {
                if (const int clocks = TimeNumbersClocks (ReadTimeNumbers (*time)); clocks > 0)
                    meter = std::min (clocks, static_cast<int> (MAX_MEASURE_CLOCK));
            }
    const int length = MeasureContentClocks (measure);
    const bool shortOne = length > 0 && length < meter;
    if (m_partIndex == 0)
    {
        const bool unnumbered = ! measure.hasAttribute ("number") || LeadingInt (measure.getStringAttribute ("number")) == 0;
        info.implicit = measure.getStringAttribute ("implicit") == "yes" || (shortOne && unnumbered);
        bar->m_flags = static_cast<std::uint8_t> (info.implicit ? (bar->m_flags | CBar::PICKUP) : (bar->m_flags & ~CBar::PICKUP));
    }
    else
        info.implicit = bar->IsPickup();
    m_measureStart = info.implicit && shortOne ? meter - length : 0;
}

// A time without a meter ("senza-misura") holds until a time with numbers:
// a bar of such a measure gets a meter as long as the first part's content
// (in the longest note value that counts it, at most in 64ths), shown
// nowhere, so that no rest fills it out and no signature stands over it.
// Such a measure is never a pickup. A measure without content keeps the
// meter of the bar before it, hidden. False when the beat chart cannot be
// made.
bool CMusicXmlImport::FitUnmeteredMeasure (const juce::XmlElement& measure, TXmlMeasure& info)
{
    TXmlPart& part = Part();
    for (const auto* attributes : measure.getChildWithTagNameIterator ("attributes"))
        for (const auto* time : attributes->getChildWithTagNameIterator ("time"))
            part.unmetered = time->getChildByName ("senza-misura") != nullptr;
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (! part.unmetered || bar == nullptr)
        return true;
    info.implicit = false;
    m_measureStart = 0;
    if (m_partIndex != 0)
        return true;
    bar->m_flags = static_cast<std::uint8_t> (bar->m_flags & ~CBar::PICKUP);
    TMeter& meter = bar->m_meter;
    if (const int length = MeasureContentClocks (measure); length > 0)
    {
        int bottom = 4;
        while (bottom < 64 && length % (CLOCKS_PER_WHOLE / bottom) != 0)
            bottom *= 2;
        const int unit = CLOCKS_PER_WHOLE / bottom;
        meter.m_topNum = static_cast<std::uint8_t> (std::clamp ((length + unit - 1) / unit, 1, 255));
        meter.m_botNum = static_cast<std::uint8_t> (bottom);
        meter.SetCutTime (false);
        meter.SetCommonTime (false);
        meter.m_numPulses = 0;
        meter.CalcWidth();
        meter.SetDefaultGrouping();
        ApplyCompositeNumbers (meter, {});
        meter.CalcWidth();
        if (! bar->NewBeatChart (std::max (1, static_cast<int> (meter.m_topNum)), true))
            return false;
    }
    meter.SetShowMain (false);
    meter.SetShowComp (false);
    bar->Recalc();
    return true;
}

// The voices are filled with rests; stems of shared staves.
void CMusicXmlImport::FinishMeasureRests (CTrkBar& trkBar)
{
    trkBar.LinkChain();
    // The rests read from the file stay, also on a staff that holds only
    // rests; only the gaps between the notes are filled.
    for (int j = 0; j < StaffCount(); ++j)
    {
        // Only the voices the staff uses: a voice with no notes or rests
        // gets none.
        TVoiceRanges ranges;
        const int n = CTrkBarVoices (trkBar).GetVoiceRanges (j, ranges, false);
        for (int v = 0; v < CTrkBarVoices::NUM_VOICES; ++v)
            if (ranges.voices[static_cast<std::size_t> (v)].count > 0)
                CTrkBarRests (trkBar).FillRests ({ j, v }, CTrkBarRests::NO_CLOCK, false, false);
        if (n > 1)
            SetStemsKeepingOpenTies (trkBar, j);
    }
}

// The stem pass of a shared staff drops the tie marks whose tie it does not
// find; a tie over the bar line is made only when its stop note is read in
// a later measure, so the marks the file gave are put back after the pass.
void CMusicXmlImport::SetStemsKeepingOpenTies (CTrkBar& trkBar, int staff)
{
    std::vector<std::vector<bool>> tieOut;
    for (CBarItem* cursor = nullptr; trkBar.GetNextNote (cursor, { staff, -1 });)
    {
        const auto& note = static_cast<const CRawNote&> (*cursor);
        std::vector<bool>& heads = tieOut.emplace_back();
        for (int h = 0; h < note.m_numParts; ++h)
            heads.push_back (note.GetPart (h) != nullptr && (note.GetPart (h)->m_links & THeadPart::TIE_OUT) != 0);
    }
    CTrkBarVoices (trkBar).SetStemDirections (staff, false);
    trkBar.LinkChain();
    std::size_t n = 0;
    for (CBarItem* cursor = nullptr; trkBar.GetNextNote (cursor, { staff, -1 }) && n < tieOut.size(); ++n)
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts && h < static_cast<int> (tieOut[n].size()); ++h)
            if (tieOut[n][static_cast<std::size_t> (h)])
                if (THeadPart* head = note.GetPart (h))
                    head->SetLinkBits (THeadPart::TIE_OUT, true);
    }
}

// The reader's first guess (above the middle for the first voice, below it
// for the second) knows nothing of the other voices and puts a lone voice's
// rests on the top line: with every voice of the measure read, each such rest
// takes the place an entered rest takes, the middle line when its staff has
// one voice, clear of the other voice when it has more.
void CMusicXmlImport::PlaceUnplacedRests (CTrkBar& trkBar)
{
    if (m_unplacedRests.empty())
        return;
    trkBar.LinkChain();
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextItemOfType (cursor, REST_OBJ, { -1, -1 }))
    {
        const auto unplaced = std::find_if (m_unplacedRests.begin(), m_unplacedRests.end(), [cursor] (const TUnplacedRest& r) {
            return r.staff == cursor->GetStaff() && r.voice == cursor->GetVoice() && r.clock == cursor->GetClock();
        });
        if (unplaced != m_unplacedRests.end())
            CTrkBarVoices (trkBar).PositionRest (*cursor);
    }
}

// New systems and pages in the first part, system margins and distances, staff distances.
int CMusicXmlImport::ReadPrint (const juce::XmlElement& element)
{
    const bool newSystem = element.getStringAttribute ("new-system") == "yes";
    const bool newPage = element.getStringAttribute ("new-page") == "yes";
    if (m_partIndex == 0 && m_measureIndex != 0)
        if (const int result = StartPrintedSystem (newPage, newSystem); result != ERROR_NONE)
            return result;
    ReadPrintLayout (element);
    return ERROR_NONE;
}

// The page, the system and the measure that "print" asks for.
int CMusicXmlImport::StartPrintedSystem (bool newPage, bool newSystem)
{
    CScore& score = *m_pScore;
    if (newPage)
    {
        m_printedPageBreak = true;
        ++m_pageIndex;
        CPage* page = score.InsertPage (m_pageIndex);
        if (page == nullptr)
            return ERROR_OUT_OF_MEMORY;
        page->m_numLines = 0;
        page->m_topLine = static_cast<std::int16_t> (m_systemIndex);
    }
    if (newPage || newSystem)
    {
        ++m_systemIndex;
        CLine* line = score.InsertSystemAt (m_systemIndex, m_pageIndex);
        if (line == nullptr)
            return ERROR_OUT_OF_MEMORY;
        line->m_numBars = 0;
        line->m_firstBar = m_measureIndex;
        line->m_vOffset = newPage ? m_topSystemDistance : m_systemDistance;
        for (int s = 1; s < line->m_numStaves; ++s)
            if (CStaff* staff = line->GetStaff (s))
                staff->m_vOffset = m_staffDistance + 400;
    }
    if (score.InsertBarInSystem (m_measureIndex, m_systemIndex) == nullptr)
        return ERROR_OUT_OF_MEMORY;
    score.RecalcBars();
    if (newPage || newSystem)
        if (CBar* previous = score.GetBar (m_measureIndex - 1))
        {
            previous->m_lineBreak = newPage ? 1 : 2;
            previous->m_makeSystem = 0;
        }
    return ERROR_NONE;
}

// "system-layout" (first part) and "staff-layout" (every part) of a "print".
void CMusicXmlImport::ReadPrintLayout (const juce::XmlElement& element)
{
    CScore& score = *m_pScore;
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("system-layout") && m_partIndex == 0)
        {
            CLine* line = score.GetLine (score.IsLinearView() ? 0 : m_systemIndex);
            if (line == nullptr)
                continue;
            for (const auto* value : child->getChildIterator())
            {
                if (value->hasTagName ("system-margins"))
                {
                    if (const auto* left = value->getChildByName ("left-margin"))
                        line->m_hOffset = m_systemLeftMargin = TenthsToHundredths (static_cast<float> (GetElementInt (*left)));
                    if (const auto* right = value->getChildByName ("right-margin"))
                        line->m_endHOffset = m_systemRightMargin = TenthsToHundredths (static_cast<float> (GetElementInt (*right)));
                }
                else if (value->hasTagName ("top-system-distance") || value->hasTagName ("system-distance"))
                {
                    line->m_vOffset = TenthsToGap (*value);
                    KeepPrintedGap (score.IsLinearView() ? 0 : m_systemIndex, -1, line->m_vOffset);
                }
            }
        }
        else if (child->hasTagName ("staff-layout"))
        {
            CBar* bar = score.GetBar (m_measureIndex);
            CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
            CStaff* staff = line != nullptr ? line->GetStaff (m_partIndex) : nullptr;
            if (staff == nullptr)
                continue;
            staff->m_vOffset = 0;
            const int number = IntAttribute (*child, "number", 1);
            for (const auto* distance : child->getChildWithTagNameIterator ("staff-distance"))
            {
                const int v = TenthsToUnits (static_cast<float> (GetElementInt (*distance))) + 500;
                if (number <= 1)
                {
                    staff->m_vOffset = TenthsToGap (*distance);
                    KeepPrintedGap (bar->m_lineIndex, m_partIndex, staff->m_vOffset);
                }
                // Inner distances 2-9 are the eight the staff keeps; others are left out.
                else if (number <= CStaff::NUM_ROWS + 1)
                    staff->m_distance[number - 2] = v;
            }
        }
    }
}

// --- Attributes

// Divisions, key, time, clefs, transposition, staves and staff details.
int CMusicXmlImport::ReadAttributes (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "divisions")
            // Divisions below 1 would divide by zero: they count as 1.
            m_divisions = std::max (1, GetElementInt (*child));
        else if (tag == "key")
        {
            if (ReadKey (*child) == ERROR_OUT_OF_MEMORY)
                m_memoryFailed = true;
        }
        else if (tag == "time")
        {
            if (ReadTime (*child) == ERROR_OUT_OF_MEMORY)
                m_memoryFailed = true;
        }
        else if (tag == "clef")
            ReadClef (*child);
        else if (tag == "transpose" && m_measureIndex == 0)
            ReadTranspose (*child);
        else if (tag == "staves")
            ReadStaves (*child);
        else if (tag == "staff-details")
            ReadStaffDetails (*child);
    }
    return 0;
}

// The track's transposition and its transposing clef.
void CMusicXmlImport::ReadTranspose (const juce::XmlElement& element)
{
    const auto* chromatic = element.getChildByName ("chromatic");
    const auto* octaves = element.getChildByName ("octave-change");
    CTrack* track = Track();
    if ((chromatic == nullptr && octaves == nullptr) || track == nullptr)
        return;
    // The octaves sound as much as the semitones do (a tenor's or a piccolo's written octave).
    const int c = std::clamp ((chromatic != nullptr ? GetElementInt (*chromatic) : 0) + 12 * (octaves != nullptr ? GetElementInt (*octaves) : 0), -48, 48);
    track->m_transposeSteps = -c;
    track->m_flags |= CTrack::TRANSPOSED;
    m_pScore->m_settings.transposed = true;
    const int key = ValidKeyIndex (KeyInfo (track->GetKey()).transposeKey[((-c) % 12 + 12) % 12]);
    for (int l = 0; l < m_pScore->GetNumLines(); ++l)
        if (CStaff* staff = m_pScore->GetLine (l)->GetStaff (m_partIndex))
            staff->SetKey (key);
    track->SetTransposeClef (track->GetClef());
}

// One, two or three staves with the track's clefs.
void CMusicXmlImport::ReadStaves (const juce::XmlElement& element)
{
    const int n = GetElementInt (element);
    CTrack* track = Track();
    if (n < 1 || n > 3 || track == nullptr)
        return;
    const int clef = track->GetClef();
    const int transposeClef = track->IsDrumTrack() || track->IsTablature() ? track->GetClef() : track->GetTransposeClef();
    track->m_trackType = n - 1;
    track->SetStaffType (n - 1, true);
    track->SetClef (clef, true);
    track->SetTransposeClef (transposeClef);
    track->SetupStaffForClef();
    track->SetLineMap (CTrkBar::FIVE_LINES, true);
    track->m_staffFlags |= STAFF_DISPLAY_FLAGS;
}

// Fifths to a key code; a key signature unless the key in force before is the same.
int CMusicXmlImport::ReadKey (const juce::XmlElement& element)
{
    TXmlPart& part = Part();
    const int previous = m_measureIndex > 0 ? part.measures[static_cast<std::size_t> (m_measureIndex - 1)].key : 0x7FFF;
    int key = 0;
    int mode = -1;
    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("fifths"))
        {
            const int fifths = GetElementInt (*child);
            // The key table has seven flats and seven sharps: other counts add nothing.
            if (fifths < -7 || fifths > 7)
                return 0;
            key = fifths < 0 ? -fifths : (fifths > 0 ? fifths + 7 : 0);
        }
        else if (child->hasTagName ("mode"))
            mode = GetElementText (*child) == "major" ? 1 : -1;
    }
    TXmlMeasure& info = part.measures[static_cast<std::size_t> (m_measureIndex)];
    info.key = key;
    info.mode = mode;
    if (key == previous)
        return 0;
    CTrkBar* trkBar = TrkBar (m_measureIndex);
    if (trkBar == nullptr)
        return 0;
    trkBar->LinkChain();
    if (! CTrkBarKeys (*trkBar).AddKeySig (0, m_pScore->GetNumBars() - 1, key, false, true, false, 0, false, false, 0))
        return ERROR_OUT_OF_MEMORY;
    return 0;
}

// The time symbol and numbers; the first part sets the measure's meter at clock 0.
int CMusicXmlImport::ReadTime (const juce::XmlElement& element)
{
    TXmlMeasure& info = Part().measures[static_cast<std::size_t> (m_measureIndex)];
    const juce::String symbol = element.getStringAttribute ("symbol");
    info.timeSymbol = symbol == "cut" ? 1 : (symbol == "common" ? 2 : 0);
    const TXmlTimeNumbers numbers = ReadTimeNumbers (element);
    info.beats = numbers.top;
    info.beatType = numbers.bottom;
    // The bar of an unmetered measure was fitted to its content.
    if (m_partIndex != 0 || m_clock != m_measureStart || element.getChildByName ("senza-misura") != nullptr)
        return 0;
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (bar == nullptr)
        return 0;
    if (info.implicit)
        bar->m_flags |= CBar::PICKUP;
    else
        bar->m_flags = static_cast<std::uint8_t> (bar->m_flags & ~CBar::PICKUP);
    TMeter& meter = bar->m_meter;
    if (info.beats > 0 && info.beatType > 0 && info.beats <= 255 && info.beatType <= 255)
    {
        meter.m_topNum = static_cast<std::uint8_t> (info.beats);
        meter.m_botNum = static_cast<std::uint8_t> (info.beatType);
    }
    meter.SetCutTime (info.timeSymbol == 1);
    meter.SetCommonTime (info.timeSymbol == 2);
    meter.m_numPulses = 0;
    meter.CalcWidth();
    meter.SetShowMain (true);
    meter.SetDefaultGrouping();
    ApplyCompositeNumbers (meter, numbers);
    meter.CalcWidth();
    // The measure's length and its even beat chart follow its meter from
    // here, as a measure added after it takes them: the clocks of its notes
    // and spanners are placed against them before the layout.
    if (! bar->NewBeatChart (std::max (1, static_cast<int> (meter.m_topNum)), true))
        return ERROR_OUT_OF_MEMORY;
    bar->Recalc();
    if (element.getStringAttribute ("print-object") == "no")
    {
        meter.SetShowMain (false);
        meter.SetShowComp (false);
    }
    return 0;
}

// The clef of a staff: the opening clef of the part, or a clef change item.
int CMusicXmlImport::ReadClef (const juce::XmlElement& element)
{
    const int staff = IntAttribute (element, "number", 1) - 1;
    // The part keeps the clefs of four staves: other numbers are left out.
    if (staff < 0 || staff > 3)
        return 0;
    m_insert.staff = staff;
    const auto* lineElement = FindChildIgnoringCase (element, "line");
    const int line = lineElement != nullptr ? GetElementInt (*lineElement) : -1;
    const auto* octaveElement = FindChildIgnoringCase (element, "clef-octave-change");
    const int octave = octaveElement != nullptr ? GetElementInt (*octaveElement) : 0;
    const auto* signElement = FindChildIgnoringCase (element, "sign");
    if (signElement == nullptr)
        return 0;
    const juce::String sign = GetElementText (*signElement).trim();
    int index = -1;
    for (int i = 0; i < static_cast<int> (std::size (CLEF_SIGNS)) && index < 0; ++i)
        if (sign.equalsIgnoreCase (CLEF_SIGNS[i].sign))
            index = i;
    if (index < 0)
        return 0;
    int clef = CLEF_SIGNS[index].clef;
    if (index == 0 && octave == 1)
        clef = 7;
    else if (index == 0 && octave == -1)
        clef = 9;
    else if (index == 1 && octave == 1)
        clef = 8;
    else if (index == 1 && octave == -1)
        clef = 10;
    else if (index == 2 && line == 4)
        clef = 3;
    Part().clefPerStaff[static_cast<std::size_t> (staff)] = index;

    if (m_measureIndex != 0 || m_clock != m_measureStart)
    {
        if (staff < StaffCount())
            AddClef ({ m_measureIndex, m_clock, staff, clef });
        return 0;
    }
    ApplyOpeningClef (staff, index, clef);
    return 0;
}

// The opening clef: staff 0 sets the track's clef; percussion and tablature signs its kind.
void CMusicXmlImport::ApplyOpeningClef (int staff, int signIndex, int clef)
{
    CTrack* track = Track();
    if (track == nullptr)
        return;
    if (staff != 0)
    {
        // The second and third staff of a track keep their opening clef in
        // every system's staff rows.
        if (staff < CStaff::NUM_CLEF_ROWS)
            for (int l = 0; l < m_pScore->GetNumLines(); ++l)
                if (CStaff* row = m_pScore->GetLine (l)->GetStaff (m_partIndex))
                    row->SetClef (clef, staff);
        return;
    }
    track->SetClef (clef, true);
    track->SetTransposeClef (clef);
    if (signIndex == PERCUSSION_SIGN)
    {
        track->SetTrackType (CTrack::TYPE_DRUM, clef, clef, true);
        track->SetupStaffForClef();
        track->SetLineMap (CTrkBar::FIVE_LINES, true);
        track->m_staffFlags |= STAFF_DISPLAY_FLAGS;
    }
    else if (signIndex >= FIRST_TABLATURE_SIGN && signIndex <= LAST_TABLATURE_SIGN)
    {
        track->SetTrackType (CTrack::TYPE_TABLATURE, clef, clef, true);
        track->SetupStaffForClef();
        if (track->m_tunings[0] == 0)
            track->SetDefaultTuning();
        track->SetLineMap (SIX_LINES, true);
        track->m_staffFlags = static_cast<std::uint8_t> (track->m_staffFlags & ~STAFF_DISPLAY_FLAGS);
        track->SetStaffSize (std::min (255, track->m_staffSize * 5 / 4), true);
    }
}

// Lines, tuning and staff size of the first measure.
int CMusicXmlImport::ReadStaffDetails (const juce::XmlElement& element)
{
    CTrack* track = Track();
    if (m_measureIndex != 0 || track == nullptr)
        return 0;
    if (IntAttribute (element, "number", 1) > 4)
        return 0;
    int lines = 6;
    for (const auto* child : element.getChildIterator())
    {
        const int v = GetElementInt (*child);
        if (child->hasTagName ("staff-lines"))
        {
            if (track->IsDrumTrack())
                track->SetLineMap (ONE_LINE, true);
            else
            {
                lines = v;
                track->SetNumStrings (std::clamp (v, 1, CTrack::MAX_STRINGS));
            }
        }
        else if (child->hasTagName ("staff-tuning"))
        {
            const int line = IntAttribute (*child, "line", 1);
            const auto* stepElement = child->getChildByName ("tuning-step");
            const juce::String stepText = stepElement != nullptr ? GetElementText (*stepElement).trim() : juce::String();
            if (stepText.isEmpty())
                continue;
            const juce::juce_wchar letter = stepText[0];
            int step = -1;
            if (letter >= 'C' && letter <= 'G')
                step = static_cast<int> (letter - 'C');
            else if (letter == 'A' || letter == 'B')
                step = static_cast<int> (letter - 'A') + 5;
            if (step < 0)
                continue;
            const auto* alterElement = child->getChildByName ("tuning-alter");
            const int alter = alterElement != nullptr ? GetElementInt (*alterElement) : 0;
            const auto* octaveElement = child->getChildByName ("tuning-octave");
            const int octave = octaveElement != nullptr ? GetElementInt (*octaveElement) + 1 : 4;
            const int slot = lines - line;
            if (slot < 0 || slot >= CTrack::MAX_STRINGS)
                continue;
            const int pitch = STEP_SEMITONES[step] + (octave + 1) * 12 + alter;
            track->m_tunings[slot] = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
        }
        else if (child->hasTagName ("staff-size"))
            track->SetStaffSize (std::clamp ((std::clamp (v, 0, 10000) * 24 + 49) / 100, 1, 255), true);
    }
    return 0;
}

// A mid-part clef item at 80 % (at clock 0 at the end of the measure
// before), the following notes kept at their pitches.
bool CMusicXmlImport::AddClef (const TXmlClef& request)
{
    CScore& score = *m_pScore;
    int measure = request.measure;
    int clock = request.clock;
    if (clock == 0 && measure >= 1)
    {
        --measure;
        CBar* previous = score.GetBar (measure);
        clock = previous != nullptr ? std::max (0, previous->m_meter.m_barClocks - 1) : 0;
    }
    CTrkBar* trkBar = TrkBar (measure);
    CBar* bar = score.GetBar (measure);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    trkBar->LinkChain();
    const int slot = bar->ClockToPos (clock, false);
    const double savedClock = m_insert.clock;
    m_insert.staff = request.staff;
    int oldClef = 0;
    int key = 0;
    CTrkBarKeys (*trkBar).GetClefAndKey (slot, std::min (request.staff, 2), oldClef, key, nullptr);
    CBarItem* item = trkBar->CreateItem (CLEF_OBJ, clock);
    if (item == nullptr)
        return false;
    auto& clef = static_cast<CClef&> (*item);
    clef.SetSlot (slot);
    clef.SetStaff (request.staff);
    clef.SetValue (request.clef);
    clef.SetScale (80);
    clef.m_scalePos = ClefInfo (request.clef).refPos;
    m_insert.clock = savedClock;
    CTrkBarKeys (*trkBar).ApplyClefChange (slot, request.staff, oldClef);
    score.RecalcBars();
    return true;
}

// --- Layout of the imported score

// The layout helper's steps over the score and the part groups read.
bool CMusicXmlImport::LayoutImportedScore()
{
    return CMusicXmlLayout (*m_pScore, m_groups, m_groupCount, m_autoSlurPlacement).Run();
}

// --- Lookups

// The part record being read (the first before any part).
TXmlPart& CMusicXmlImport::Part()
{
    return m_parts[static_cast<std::size_t> (std::clamp (m_currentPart, 0, MAX_PARTS - 1))];
}

// The part's track; null while the score has no track of that index.
CTrack* CMusicXmlImport::Track()
{
    return m_pScore != nullptr && m_partIndex < m_pScore->GetNumTracks() ? m_pScore->GetTrack (m_partIndex) : nullptr;
}

// The part's track-bar in a measure; null outside the score.
CTrkBar* CMusicXmlImport::TrkBar (int measure)
{
    if (m_pScore == nullptr || measure < 0 || measure >= m_pScore->GetNumBars() || m_partIndex >= m_pScore->GetNumTracks())
        return nullptr;
    return m_pScore->GetTrkBar (m_partIndex, measure);
}

// The staves the part's track has (1 for drum and tablature tracks).
int CMusicXmlImport::StaffCount()
{
    CTrack* track = Track();
    return track != nullptr ? std::max (1, track->GetNumStaves()) : 1;
}

// --- Directions

namespace
{
    // The dynamic kind a MusicXML dynamics element names, -1 for a name
    // outside the table.
    int DynamicIndexOf (const juce::String& name)
    {
        for (std::size_t i = 0; i < gXmlDynamicNames.size(); ++i)
            if (name == gXmlDynamicNames[i])
                return static_cast<int> (i);
        return -1;
    }

    // The name a child of "dynamics" gives its mark: the element's own name,
    // or for "other-dynamics" the words it holds.
    juce::String DynamicsChildName (const juce::XmlElement& mark)
    {
        return mark.hasTagName ("other-dynamics") ? mark.getAllSubText().trim() : mark.getTagName();
    }

    // Offsets of imported dynamics and hairpins from the staff's dynamics
    // row: below the staff a mark stands on the row (the row the score's
    // settings give every dynamic of the staff), above it as far above the
    // top line as the row lies below the bottom line; a hairpin's middle is
    // level with the middle of the marks beside it. The file's default-y and
    // relative-y are another program's page and are not taken over.
    constexpr int DYNAMIC_BELOW_OFFSET = 0;
    constexpr int DYNAMIC_ABOVE_OFFSET = -750;
    constexpr int HAIRPIN_BELOW_OFFSET = -25;
    constexpr int HAIRPIN_ABOVE_OFFSET = -775;

    // How far right of a dynamic another one at the same spot stands: the
    // marks are drawn centred, so half of each glyph's advance with a word
    // gap between them.
    int BesideDynamicOffset (int firstIndex, int secondIndex)
    {
        return (CDynamic::GetMarkWidth (firstIndex) + 1) / 2 + CDynamic::WORD_GAP + (CDynamic::GetMarkWidth (secondIndex) + 1) / 2;
    }

    // A dynamic already standing at a spot: its horizontal offset and its
    // mark.
    struct TDynamicAtSpot
    {
        int hOffset = 0;
        int index = -1;
    };

    // The rightmost live dynamic of a staff at a clock of the track-bar.
    std::optional<TDynamicAtSpot> RightmostDynamicAt (CTrkBar& trkBar, int clock, int staff)
    {
        std::optional<TDynamicAtSpot> found;
        for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        {
            if (cursor->IsDeleted() || cursor->m_clock != clock || cursor->GetStaff() != staff)
                continue;
            const auto& dynamic = static_cast<const CDynamic&> (*cursor);
            if (found && found->hOffset >= dynamic.m_hOffset)
                continue;
            found = TDynamicAtSpot { dynamic.m_hOffset, dynamic.m_index };
        }
        return found;
    }

    // Tenths into the items' offset unit: x 100 / 10 in integers.
    int TenthsTimesTen (int tenths)
    {
        return static_cast<int> (static_cast<std::int64_t> (tenths) * 100 / 10);
    }

    // A value kept in a 16-bit field.
    std::int16_t Clamp16 (std::int64_t value)
    {
        return static_cast<std::int16_t> (std::clamp<std::int64_t> (value, -32768, 32767));
    }

    // A font with size 0 stands for the default text font at a size (0: its own).
    TFontInfo PreferenceFont (const TFontInfo& font, int size)
    {
        TFontInfo result = font;
        if (result.m_size == 0)
        {
            result = gTextFont;
            if (size != 0)
                result.m_size = static_cast<std::int16_t> (size);
        }
        return result;
    }

    // The text of the longest whole-character prefix of at most bytes bytes.
    juce::String CutUtf8 (const juce::String& text, int bytes)
    {
        int used = 0;
        int chars = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++chars)
        {
            const int size = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*p));
            if (used + size > bytes)
                break;
            used += size;
        }
        return text.substring (0, chars);
    }

    // The UTF-8 length of a text.
    int Utf8Bytes (const juce::String& text)
    {
        return static_cast<int> (text.getNumBytesAsUTF8());
    }

    constexpr int PEDAL_DOWN_GLYPH = 0xE650;
    constexpr int PEDAL_UP_GLYPH = 0xE655;
    constexpr int SUSTAIN_PEDAL_CONTROLLER = 65;
    constexpr int PEDAL_POINT_BYTES = 10;
    // The longest text a text item takes from a file.
    constexpr int MAX_TEXT_ITEM_BYTES = 1024;
    constexpr int PIZZICATO_TEXT_BYTES = 256;
    // The ottava's flags: dashed, "va" shown, brackets shown, no courtesy sign.
    constexpr int OTTAVA_FLAGS = 0x07;

    // A tempo of a file ("70.9998") in hundredths, rounded; 0 for no
    // number, and never more than a tempo mark can hold many times over.
    int TempoHundredths (const juce::String& text)
    {
        const double value = text.trim().getDoubleValue();
        if (! std::isfinite (value) || value <= 0.0)
            return 0;
        return static_cast<int> (std::lround (std::min (value, 100000.0) * 100.0));
    }
    // The offset of an ottava below its staff (hundredths of the staff's size).
    constexpr int OTTAVA_BELOW_OFFSET = 500;
}

// A tempo that a sound of the measure sets, outside any direction: a
// tempo mark that shows nothing and plays from its place.
bool CMusicXmlImport::ReadSoundTempo (const juce::XmlElement& sound)
{
    const int tempo = TempoHundredths (sound.getStringAttribute ("tempo"));
    if (tempo == 0)
        return true;
    TXmlText text;
    text.above = true;
    text.measure = m_measureIndex;
    text.clock = std::max (0, m_clock);
    text.beatUnit = 3;
    text.tempo = tempo;
    text.font = m_tempoFont;
    return AddTempo (text);
}

// Shared settings first, then the first child of each "direction-type".
int CMusicXmlImport::ReadDirection (const juce::XmlElement& element)
{
    // The builders move the insertion position; a sign of this direction
    // belongs to the measure being read.
    m_insert.measure = m_measureIndex;
    TXmlDirection direction;
    direction.above = ! IsPlacementBelow (element.getStringAttribute ("placement"));
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "staff")
            // A staff the track lacks is its last one.
            direction.staff = std::clamp (GetElementInt (*child) - 1, 0, StaffCount() - 1);
        else if (tag == "offset")
        {
            direction.offset = static_cast<int> (std::clamp<std::int64_t> (
                static_cast<std::int64_t> (GetElementInt (*child)) * 480 / std::max (1, m_divisions), -MAX_MEASURE_CLOCK,
                MAX_MEASURE_CLOCK));
            direction.playbackOffset = child->getStringAttribute ("sound") == "no" ? -direction.offset : 0;
        }
        else if (tag == "sound")
            // A sound without a tempo (a jump's, a sign's, a dynamic's) leaves the tempo alone.
            direction.soundTempo = TempoHundredths (child->getStringAttribute ("tempo"));
    }
    CollectTempoWords (element, direction);
    // A jump's words and signs are the jump mark's own text.
    const auto* sound = element.getChildByName ("sound");
    const bool jumped = sound != nullptr && ReadSoundJump (*sound, &element);
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
    {
        const auto* first = type->getFirstChildElement();
        if (first == nullptr)
            continue;
        const juce::String name = first->getTagName();
        if (jumped && (name == "words" || name == "segno" || name == "coda"))
        {
        }
        else if (name == "wedge")
            ReadWedge (*first, direction);
        // Words that are the metronome mark's tempo text come in with it.
        else if (name == "words" && direction.tempoWords.isNotEmpty() && ! IsHairpinWords (GetElementText (*first)))
            ;
        else if (name == "words")
            ReadWords (*first, direction);
        else if (name == "dynamics")
            ReadDynamics (*first, direction);
        else if (name == "octave-shift")
            ReadOctaveShift (*first, direction);
        else if (name == "metronome")
            ReadMetronome (*first, direction);
        else if (name == "pedal")
            ReadPedal (*first, direction);
        else if (name == "coda")
            AddCoda (*first);
        // A segno written as a direction (as this program's export writes it)
        // is the same sign as one on a barline.
        else if (name == "segno")
            AddSegno (*first);
        m_lastDirectionKind = name;
    }
    return 0;
}

// "Allegretto" and "(quarter = 84)" written as two direction types of one
// direction are one mark in print: the words lead, the metronome follows on
// their baseline. The words' font is the tempo font with the file's
// attributes; words that name no weight or style keep the tempo font's.
void CMusicXmlImport::CollectTempoWords (const juce::XmlElement& element, TXmlDirection& direction) const
{
    bool metronome = false;
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
        if (const auto* first = type->getFirstChildElement(); first != nullptr && first->hasTagName ("metronome"))
            metronome = true;
    if (! metronome)
        return;
    juce::StringArray words;
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
    {
        const auto* first = type->getFirstChildElement();
        if (first == nullptr || ! first->hasTagName ("words"))
            continue;
        const juce::String text = GetElementText (*first).trim();
        if (text.isEmpty() || IsHairpinWords (text))
            continue;
        if (words.isEmpty())
        {
            direction.tempoWordsFont = m_tempoFont;
            ReadFontAttributes (*first, direction.tempoWordsFont);
            if (! first->hasAttribute ("font-weight") && ! first->hasAttribute ("font-style"))
                direction.tempoWordsFont.m_style = m_tempoFont.m_style;
        }
        words.add (text);
    }
    direction.tempoWords = words.joinIntoString (" ");
}

// See the header.
bool CMusicXmlImport::IsHairpinWords (const juce::String& text)
{
    return text.contains ("cresc") || text.contains ("diminuendo");
}

// Clock less grace offset, plus the direction's offset.
int CMusicXmlImport::DirectionClock (const TXmlDirection& direction) const
{
    return std::clamp (m_clock - m_graceOffset + direction.offset, 0, MAX_MEASURE_CLOCK);
}

// Words: a hairpin for crescendo words, a tempo with a sound tempo, else a text.
int CMusicXmlImport::ReadWords (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlText text;
    text.above = direction.above;
    text.measure = m_measureIndex;
    text.clock = std::max (0, m_clock - m_graceOffset);
    text.staff = direction.staff;
    text.font = direction.soundTempo != 0 ? m_tempoFont : m_wordFont;
    ReadFontAttributes (element, text.font);
    text.text = GetElementText (element);
    text.x = IntAttribute (element, "default-x", 0);
    text.y = IntAttribute (element, "default-y", 0);
    if (element.hasAttribute ("relative-y"))
        text.y = IntAttribute (element, "relative-y", 0) + (direction.above ? 0 : 40);
    else if (! direction.above)
        text.y = std::abs (text.y);

    if (IsHairpinWords (text.text))
    {
        TXmlWedge wedge;
        wedge.above = direction.above;
        wedge.startMeasure = wedge.endMeasure = m_measureIndex;
        wedge.startClock = DirectionClock (direction);
        wedge.startPlaybackOffset = direction.playbackOffset;
        wedge.endClock = text.clock + 1;
        wedge.staff = direction.staff;
        wedge.x = text.x;
        wedge.y = text.y;
        wedge.text = text.text;
        return AddHairpin (wedge) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (direction.soundTempo != 0)
    {
        text.beatUnit = 3;
        text.tempo = direction.soundTempo;
        text.text = text.text.trim();
        text.textFont = text.font;
        return AddTempo (text) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    return AddText (text) ? 0 : ERROR_OUT_OF_MEMORY;
}

// A wedge's start opens it, its stop builds the hairpin.
int CMusicXmlImport::ReadWedge (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = Part();
    const int number = IntAttribute (element, "number", 1);
    int y = -60;
    if (element.hasAttribute ("default-y"))
        y = TenthsToHundredths (static_cast<float> (IntAttribute (element, "default-y", 0)));
    else if (element.hasAttribute ("relative-y"))
        y = TenthsToHundredths (static_cast<float> (IntAttribute (element, "relative-y", 0)));
    y = y * -10 - (direction.above ? 400 : 0);
    int x = IntAttribute (element, "default-x", 0);
    const int relativeX = IntAttribute (element, "relative-x", 0);
    const juce::String type = element.getStringAttribute ("type");

    if (type == "stop")
    {
        // A stop that no start opened is passed over.
        auto open = TakeFirst (part.wedges, [number] (const TXmlWedge& w) { return w.number == number - 1; });
        if (! open)
            return 0;
        TXmlWedge wedge = *open;
        wedge.endMeasure = m_measureIndex;
        if (wedge.endMeasure == wedge.startMeasure && m_clock == wedge.startClock)
            wedge.startClock = m_previousClock;
        wedge.endClock = DirectionClock (direction);
        wedge.endPlaybackOffset = direction.playbackOffset;
        if (m_lastDirectionKind == "dynamics")
            wedge.endX = x != 0 ? x : wedge.endX - 10;
        return AddHairpin (wedge) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type == "continue")
        return 0;
    if (m_lastDirectionKind == "dynamics")
        x += 20;
    TXmlWedge wedge;
    wedge.above = direction.above;
    wedge.startMeasure = m_measureIndex;
    wedge.startClock = DirectionClock (direction);
    wedge.startPlaybackOffset = direction.playbackOffset;
    wedge.staff = direction.staff;
    wedge.x = x;
    wedge.y = y;
    wedge.relativeX = relativeX;
    wedge.kind = type == "diminuendo" ? 1 : 0;
    wedge.number = number - 1;
    part.wedges.push_back (wedge);
    return 0;
}

// The dynamic named by the element's first child, placed by its attributes.
int CMusicXmlImport::ReadDynamics (const juce::XmlElement& element, const TXmlDirection& direction)
{
    int y = -60;
    if (element.hasAttribute ("default-y"))
        y = TenthsToHundredths (static_cast<float> (IntAttribute (element, "default-y", 0)));
    else if (element.hasAttribute ("relative-y"))
        y = TenthsToHundredths (static_cast<float> (IntAttribute (element, "relative-y", 0)));
    const int x = IntAttribute (element, "default-x", 0) * 10;
    int relativeX = IntAttribute (element, "relative-x", 0) * 10;
    if (element.getStringAttribute ("halign") != "left")
        relativeX += 100;
    y = y * -10 - (direction.above ? 600 : 300);
    y += y + 400 < 0 ? -150 : 150;
    // Every child is a mark of its own; the later ones stand beside the
    // first (AddDynamic).
    int result = 0;
    for (const auto* mark : element.getChildIterator())
        if (ReadDynamicsMark (*mark, direction, x, y, relativeX) != 0)
            result = ERROR_OUT_OF_MEMORY;
    return result;
}

// One mark of a dynamics element: a dynamic, or the words of one no mark has.
int CMusicXmlImport::ReadDynamicsMark (const juce::XmlElement& mark, const TXmlDirection& direction, int x, int y,
                                       int relativeX)
{
    TXmlDynamic dynamic;
    dynamic.above = direction.above;
    dynamic.staff = direction.staff;
    dynamic.measure = m_measureIndex;
    // At the direction's own beat: an offset that does not sound moves only
    // the mark, and its playback offset takes the sound back to the note.
    dynamic.clock = DirectionClock (direction);
    dynamic.playbackOffset = direction.playbackOffset;
    dynamic.x = x;
    dynamic.y = y;
    dynamic.relativeX = relativeX;
    dynamic.dynamic = DynamicsChildName (mark);
    if (DynamicIndexOf (dynamic.dynamic) < 0)
        return AddUnknownDynamic (dynamic) ? 0 : ERROR_OUT_OF_MEMORY;
    return AddDynamic (dynamic) ? 0 : ERROR_OUT_OF_MEMORY;
}

// Beat unit, dot and number of a metronome mark, as a tempo item.
int CMusicXmlImport::ReadMetronome (const juce::XmlElement& element, const TXmlDirection& direction)
{
    // Beat units whole (1) to 64th (7), by their note type index.
    constexpr int FIRST_BEAT_UNIT = 1;
    constexpr int LAST_BEAT_UNIT = 7;
    TXmlText text;
    text.measure = m_measureIndex;
    text.clock = std::max (0, m_clock - m_graceOffset);
    text.metronome = true;
    text.parentheses = element.hasAttribute ("parentheses");
    text.font = PreferenceFont (gPrefs.m_fonts[PREF_FONT_METRONOME], 0);
    ReadFontAttributes (element, text.font);
    text.tempo = direction.soundTempo;
    std::int64_t perMinute = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "beat-unit")
        {
            const juce::String unit = GetElementText (*child).trim();
            for (int i = FIRST_BEAT_UNIT; i <= LAST_BEAT_UNIT; ++i)
                if (unit == gXmlNoteTypes[static_cast<std::size_t> (i)])
                    text.beatUnit = i;
        }
        else if (tag == "beat-unit-dot")
            text.dotted = true;
        else if (tag == "per-minute")
        {
            // An approximate number ("c. 100") counts from its first digit.
            const juce::String number = GetElementText (*child);
            perMinute = TempoHundredths (number.substring (std::max (0, number.indexOfAnyOf ("0123456789"))));
        }
    }
    // The number counts the beat unit; the tempo counts quarter notes.
    if (perMinute > 0)
    {
        std::int64_t beat = gNoteDurations[text.beatUnit != 0 ? std::clamp (text.beatUnit, 0, 7) : QUARTER_NOTE_INDEX];
        if (text.dotted)
            beat += beat / 2;
        text.tempo = static_cast<int> (std::min<std::int64_t> ((perMinute * beat + 240) / 480, INT32_MAX));
    }
    // A mark without a number (a metric modulation) keeps the tempo in force.
    if (text.tempo <= 0)
        text.tempo = TempoInForce (m_measureIndex, text.clock);
    text.above = direction.above;
    text.y = IntAttribute (element, "default-y", 0);
    text.text = direction.tempoWords;
    text.textFont = direction.tempoWordsFont;
    // Beside words, "= 84" is set as the words are unless the mark says.
    if (text.text.isNotEmpty() && ! element.hasAttribute ("font-size"))
        text.font.m_size = direction.tempoWordsFont.m_size;
    return AddTempo (text) ? 0 : ERROR_OUT_OF_MEMORY;
}

// The last tempo mark up to a measure and clock, in hundredths of a
// quarter per minute; the opening tempo before any.
int CMusicXmlImport::TempoInForce (int measure, int clock) const
{
    int tempo = OPENING_TEMPO;
    for (int b = 0; b <= measure && b < m_pScore->GetNumBars(); ++b)
    {
        CBarItem* cursor = nullptr;
        int latest = -1;
        while (m_pScore->GetBar (b)->FindItemAt (cursor, TEMPO_OBJ))
        {
            const auto& mark = static_cast<const CTempo&> (*cursor);
            if ((b < measure || mark.GetClock() <= clock) && mark.GetClock() >= latest)
            {
                latest = mark.GetClock();
                tempo = TempoToQuarterBpm (mark.m_displayedValue, mark.GetNoteHead(), mark.HasFlag1 (CTempo::HAS_DOT));
            }
        }
    }
    return tempo;
}

// Pedal start, stop and change points: a pedal line or a pair of pedal signs.
int CMusicXmlImport::ReadPedal (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = Part();
    m_insert.staff = direction.staff;
    const juce::String type = element.getStringAttribute ("type");
    const int clock = DirectionClock (direction);
    if (type == "start")
    {
        if (part.pedalStyle != -1)
            return 0;
        TXmlPedal& pedal = part.pedal;
        pedal = TXmlPedal {};
        pedal.open = true;
        pedal.startMeasure = pedal.endMeasure = m_measureIndex;
        pedal.startClock = pedal.endClock = clock;
        pedal.staff = direction.staff;
        pedal.x = element.hasAttribute ("default-x") ? 0 : IntAttribute (element, "relative-x", 0);
        if (element.hasAttribute ("default-y"))
            pedal.y = -10 * IntAttribute (element, "default-y", 0);
        else
        {
            const int r = IntAttribute (element, "relative-y", 0);
            pedal.y = r == 0 ? 400 : -10 * r;
            pedal.y = direction.above ? -pedal.y : pedal.y + 400;
        }
        part.pedalStyle = element.hasAttribute ("line") ? 2 : 0;
        // A line is made at once and lengthened later; signs wait for the
        // stop, where the release sign stands.
        return part.pedalStyle == 0 || AddPedal (pedal) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type != "stop" && type != "change")
        return 0;
    if (part.pedalStyle == -1)
        return 0;
    if (part.pedalStyle == 0)
    {
        if (type == "change")
            return 0;
        part.pedal.endMeasure = m_measureIndex;
        part.pedal.endClock = clock;
        const bool made = AddPedal (part.pedal);
        part.pedalStyle = -1;
        return made ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type == "stop")
        part.pedalStyle = -1;

    // The pedal line of this staff and voice in the measure where it began.
    CTrkBar* startBar = TrkBar (part.pedal.startMeasure);
    CTrkBar* current = TrkBar (m_measureIndex);
    if (startBar == nullptr || current == nullptr)
        return 0;
    startBar->LinkChain();
    CBarItem* found = nullptr;
    for (CBarItem* cursor = nullptr; startBar->GetNextItemOfType (cursor, PEDAL_OBJ, { direction.staff, m_insert.voice });)
        found = cursor;
    if (found == nullptr)
        return 0;
    current->LinkChain();
    const int slot = current->ClockToSlot (clock);
    const int measures = m_measureIndex - part.pedal.startMeasure;
    if (type == "stop")
    {
        part.pedal.endMeasure = m_measureIndex;
        part.pedal.endClock = clock;
        found->SetEnd (measures, slot);
        m_spanEnds.SetPedalEnd (m_partIndex, direction.staff, m_measureIndex, clock);
        return 0;
    }
    // A change point: the record grows (and may move), the newest point first.
    const int pedalSlot = found->GetSlot();
    auto* grown = static_cast<CPedal*> (startBar->GetItems()->ResizeItem (found, PEDAL_POINT_BYTES));
    if (grown == nullptr)
        return ERROR_OUT_OF_MEMORY;
    const int count = std::max<int> (0, grown->m_numPoints);
    auto* points = grown->GetBytes() + CBend::RECORD_LENGTH;
    const int stored = std::min (count, (grown->m_length - CBend::RECORD_LENGTH) / PEDAL_POINT_BYTES - 1);
    std::memmove (points + PEDAL_POINT_BYTES, points, static_cast<std::size_t> (std::max (0, stored)) * PEDAL_POINT_BYTES);
    std::memset (points, 0, PEDAL_POINT_BYTES);
    CBendPoint first {};
    first.m_slot = Clamp16 (static_cast<std::int64_t> (slot) - pedalSlot + static_cast<std::int64_t> (measures) * 1024);
    std::memcpy (points, &first, sizeof (first));
    grown->m_numPoints = static_cast<std::int16_t> (stored + 1);
    m_spanEnds.AddPedalChange (m_partIndex, direction.staff, m_measureIndex, clock);
    return 0;
}

// Octave shifts by number; the part's shift moves the pitches the notes read.
int CMusicXmlImport::ReadOctaveShift (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = Part();
    const int number = IntAttribute (element, "number", 1);
    const juce::String type = element.getStringAttribute ("type");
    if (type == "stop")
    {
        // A shift belongs to its own staff: the stop ends the shift of the
        // staff it opened on.
        auto open = TakeFirst (part.octaves, [number] (const TXmlOctave& o) { return o.number == number - 1; });
        const auto staff = static_cast<std::size_t> (std::clamp (open ? open->staff : direction.staff, 0, 3));
        // A stop written before the notes it still covers (placed after
        // them by its offset) ends the shift when the reading reaches it.
        const int stopClock = DirectionClock (direction);
        if (open && stopClock > m_clock - m_graceOffset)
            part.octaveStops[staff] = { m_measureIndex + 1, stopClock };
        else
            part.octaveShifts[staff] = 0;
        if (! open)
            return 0;
        TXmlOctave octave = *open;
        octave.endMeasure = m_measureIndex;
        octave.endClock = DirectionClock (direction);
        AddOttava (octave);
        return 0;
    }
    TXmlOctave octave;
    octave.up = type == "up";
    octave.number = number - 1;
    octave.startMeasure = m_measureIndex;
    octave.startClock = DirectionClock (direction);
    octave.staff = direction.staff;
    octave.size = std::clamp (IntAttribute (element, "size", 8), -64, 64);
    if (octave.up)
        octave.size = -octave.size;
    part.octaves.push_back (octave);
    part.octaveShifts[static_cast<std::size_t> (std::clamp (octave.staff, 0, 3))] = octave.size;
    part.octaveStops[static_cast<std::size_t> (std::clamp (octave.staff, 0, 3))] = {};
    return 0;
}

// The shifts whose stop the reading has passed (a later measure, or the
// stop's clock reached) end before the next note is read.
void CMusicXmlImport::EndPassedOctaveShifts()
{
    TXmlPart& part = Part();
    for (std::size_t s = 0; s < part.octaveStops.size(); ++s)
    {
        auto& [measure, clock] = part.octaveStops[s];
        if (measure == 0 || (measure - 1 == m_measureIndex && m_clock < clock))
            continue;
        part.octaveShifts[s] = 0;
        part.octaveStops[s] = {};
    }
}

// --- Direction items

// The insertion position at a measure and clock, with its bar and track-bar.
bool CMusicXmlImport::PlaceAt (int measure, int clock, int staff, CBar*& bar, CTrkBar*& trkBar)
{
    const int index = measure >= 0 ? measure : m_measureIndex;
    bar = m_pScore->GetBar (index);
    trkBar = TrkBar (index);
    if (bar == nullptr || trkBar == nullptr)
        return false;
    trkBar->LinkChain();
    m_insert.measure = index;
    m_insert.clock = std::max (0, clock);
    m_insert.slot = std::clamp (bar->ClockToPos (std::max (0, clock), false), 0, MAX_SLOT);
    m_insert.staff = staff;
    return true;
}

// The measure's width maps tenths to slots; without one a text is placed by page units.
bool CMusicXmlImport::SlotFromDefaultX (int x, bool edge, bool byPageUnits, CBar& bar, CTrkBar& trkBar, int& slot)
{
    const auto& measures = Part().measures;
    const int width = m_insert.measure < static_cast<int> (measures.size())
                          ? measures[static_cast<std::size_t> (m_insert.measure)].width
                          : 0;
    if (width != 0)
    {
        if (edge)
            if (const CLine* line = bar.GetLine(); line != nullptr && line->m_firstBar == m_insert.measure)
                x -= 60;
        slot = TruncateToInt (static_cast<float> (x) / static_cast<float> (width) * 1024.0f, 32767.0f);
        return true;
    }
    if (! byPageUnits)
        return false;
    const float units = static_cast<float> (x) * m_millimeters / static_cast<float> (std::max (1, m_tenths)) / 25.4f * 1200.0f;
    const int d = TruncateToInt (units, MAX_PAGE_UNITS) - 100;
    const CStaff* staff = trkBar.GetStaff();
    const float scaled = (staff != nullptr ? staff->Scale (static_cast<float> (d), 0) : static_cast<float> (d)) * 0.0625f;
    slot = bar.XToPos (bar.GetLeft() + TruncateToInt (scaled, MAX_PAGE_UNITS), false);
    return true;
}

// A text item, or a playing pizzicato expression for "pizz" words.
bool CMusicXmlImport::AddText (const TXmlText& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    const int clock = request.x != 0 ? 0 : request.clock;
    if (! PlaceAt (request.measure, clock, request.staff, bar, trkBar))
        return false;
    m_insert.voice = 0;
    const int size = request.font.m_size;
    const int y10 = TenthsTimesTen (request.y);
    const int v = request.above ? -16 * size - y10 - 200 : y10 - 16 * size - 200;

    if (request.text.contains ("pizz") || request.text.contains ("Pizz"))
    {
        CBarItem* item = trkBar->CreateItem (EXPRESSION_OBJ, clock);
        if (item == nullptr)
            return false;
        item->IBarItem (0, clock, m_insert.slot);
        item->SetStaff (request.staff);
        auto* expression = static_cast<CExpression*> (item);
        expression->m_hOffset = Clamp16 (TenthsTimesTen (request.x));
        expression->m_vOffset = -300;
        expression->SetExprKind (CExpression::PLAYBACK_EVENT);
        expression->m_playback = TExprPlayback {};
        expression->m_playback.m_ksVelocity = 80;
        expression->m_enclosure = TEnclosure {};
        expression->m_enclosure.enclThickness = 16;
        expression->m_font = gFallbackFont;
        expression->m_font.m_size = 9;
        expression->m_endSlot = expression->m_slot;
        const juce::String text = CutUtf8 (request.text, PIZZICATO_TEXT_BYTES);
        const int bytes = Utf8Bytes (text) + 1;
        auto* grown = static_cast<CExpression*> (trkBar->GetItems()->ResizeItem (item, (bytes + 1) & ~1));
        if (grown == nullptr)
            return true;
        grown->SetFlag (CExpression::HAS_TEXT, true);
        grown->SetFlag2 (CExpression::PRINT_TEXT, true);
        grown->SetText (text);
        return true;
    }

    CBarItem* item = trkBar->CreateItem (TEXT_OBJ, clock);
    if (item == nullptr)
        return false;
    item->IBarItem (0, clock, m_insert.slot);
    item->SetStaff (request.staff);
    const juce::String text = CutUtf8 (request.text, MAX_TEXT_ITEM_BYTES);
    const int dataLength = (Utf8Bytes (text) + 1 + 1) & ~1;
    auto* grown = static_cast<CText*> (trkBar->GetItems()->ResizeItem (item, dataLength + static_cast<int> (sizeof (TFontInfo))));
    if (grown == nullptr)
        return false;
    grown->m_vOffset = Clamp16 (v);
    grown->m_dataLength = static_cast<std::int16_t> (dataLength);
    grown->m_noStyles = 1;
    int slot = 0;
    if (request.x != 0 && SlotFromDefaultX (request.x, false, true, *bar, *trkBar, slot))
        grown->SetSlot (slot);
    grown->m_hOffset = 0;
    grown->SetText (text);
    if (TFontInfo* font = grown->GetSingleFont())
        *font = request.font;
    return true;
}

// A tempo mark of the whole system in the measure's bar-level list.
bool CMusicXmlImport::AddTempo (const TXmlText& request)
{
    // Between the words and the metronome part: about a word space, in staff sixteenths.
    constexpr std::int16_t WORD_GAP = 100;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return false;
    const int e = std::clamp (request.tempo, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
    CTempo tempo {};
    tempo.InitTempo (static_cast<std::uint16_t> (e), std::clamp (request.beatUnit, 0, 7), request.dotted);
    const int size = request.font.m_size;
    const int y10 = TenthsTimesTen (request.y);
    tempo.SetFlag1 (CTempo::SHOW_TEXT, true);
    tempo.SetFlag1 (CTempo::SHOW_METRO, request.metronome);
    tempo.SetClock (std::max (0, request.clock));
    tempo.SetSlot (m_insert.slot);
    tempo.SetFlag2 (CTempo::IS_REAL, true);
    // Text and metronome part stand on one baseline, a new mark's gap apart;
    // the text in its own font (the file's weight and size).
    if (request.text.isNotEmpty() && request.textFont.m_size != 0)
    {
        tempo.m_font = request.textFont;
        tempo.m_metroHOffset = WORD_GAP;
    }
    else
        tempo.m_metroHOffset = -25;
    tempo.m_hOffset = Clamp16 (TenthsTimesTen (request.x));
    tempo.m_vOffset = Clamp16 (request.above ? -16 * size - y10 - 200 : 16 * size + y10 + 200);
    tempo.m_metroFont.m_style = request.font.m_style;
    if (size != 0)
        tempo.m_metroFont.m_size = static_cast<std::int16_t> (size);
    if (request.beatUnit != 0)
    {
        tempo.SetFlag1 (CTempo::HAS_PAREN, request.parentheses);
        std::int64_t b = gNoteDurations[std::clamp (request.beatUnit, 0, 7)];
        if (request.dotted)
            b += b / 2;
        const std::int64_t shown = (static_cast<std::int64_t> (e) * 480 + b / 2 - 1) / b;
        tempo.m_displayedValue = static_cast<std::uint16_t> (std::clamp<std::int64_t> (shown, CTempo::MIN_VALUE, CTempo::MAX_VALUE));
    }
    tempo.SetMetroText (request.text);
    return bar->AddBarItem (tempo) != nullptr;
}

// A hairpin from its start to its end, after a dynamic at its start.
bool CMusicXmlImport::AddHairpin (const TXmlWedge& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = trkBar->CreateItem (HAIRPIN_OBJ, request.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (0, request.startClock, m_insert.slot);
    item->SetStaff (request.staff);
    auto& hairpin = static_cast<CHairpin&> (*item);
    hairpin.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.startPlaybackOffset, -128, 127));
    hairpin.m_vOffset = static_cast<std::int16_t> (request.above ? HAIRPIN_ABOVE_OFFSET : HAIRPIN_BELOW_OFFSET);
    hairpin.m_topVOffset = 50;
    hairpin.m_botVOffset = 50;
    hairpin.m_font = gFallbackFont;
    if (request.text.isNotEmpty())
    {
        hairpin.SetText (request.text);
        hairpin.m_useText = 1;
    }
    else if (request.kind == 1)
    {
        hairpin.TurnOver (false);
        hairpin.SetText (gDecrescendoText);
    }
    // The slot is the one of its clock: a direction's default-x is measured
    // from the note it stands at, not from the measure's start.
    hairpin.m_startHOffset = Clamp16 (request.relativeX);
    for (CBarItem* cursor = nullptr; trkBar->GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        if (cursor->m_clock == hairpin.m_clock)
        {
            const int kind = static_cast<CDynamic&> (*cursor).m_index;
            if (kind >= 0 && kind < static_cast<int> (gXmlDynamicNames.size()))
                hairpin.m_startHOffset = static_cast<std::int16_t> (
                    (static_cast<int> (std::strlen (gXmlDynamicNames[static_cast<std::size_t> (kind)])) + 1) * 100);
            break;
        }
    hairpin.m_endBar = Clamp16 (request.endMeasure - request.startMeasure);
    m_spanEnds.Add (HAIRPIN_OBJ, m_partIndex, m_insert.measure, hairpin.GetClock(), request.staff, request.endMeasure,
                    std::max (0, request.endClock));
    if (CBar* endBar = m_pScore->GetBar (request.endMeasure))
        hairpin.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    hairpin.m_endHOffset = Clamp16 (TenthsTimesTen (request.endX));
    hairpin.SetDefaultValues();
    hairpin.m_playType = CHairpin::PLAY_CONTROLLER;
    hairpin.m_controller = CHairpin::DEFAULT_CONTROLLER;
    return true;
}

// The default velocities of the marks, pppp to sfp, then sfpp, rfz, rf, n,
// pf, sfzp, ppppp, pppppp, fffff and ffffff.
int CMusicXmlImport::DefaultDynamicValue (int index)
{
    static constexpr int VALUES[CDynamic::NUM_MARKS] = { 16, 24, 36, 48, 64, 80, 96, 108, 118, 127, 112, 112, 112,
                                                         120, 96, 100, 100, 112, 112, 1, 64, 112, 10, 5, 127, 127 };
    return index >= 0 && index < CDynamic::NUM_MARKS ? VALUES[index] : 80;
}

// A dynamic mark with the default value of its name; longer names stand further right.
bool CMusicXmlImport::AddDynamic (const TXmlDynamic& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    // The reader's clock already lies before the grace notes; the slot is
    // the one of that clock (a direction's default-x is measured from the
    // note it stands at, not from the measure's start).
    const int clock = std::max (0, request.clock);
    if (! PlaceAt (request.measure, clock, request.staff, bar, trkBar))
        return false;
    const std::optional<TDynamicAtSpot> before = RightmostDynamicAt (*trkBar, clock, request.staff);
    CBarItem* item = trkBar->CreateItem (DYNAMIC_OBJ, clock);
    if (item == nullptr)
        return false;
    item->IBarItem (0, clock, m_insert.slot);
    item->SetStaff (request.staff);
    auto& dynamic = static_cast<CDynamic&> (*item);
    int hOffset = request.relativeX;
    dynamic.m_vOffset = static_cast<std::int16_t> (request.above ? DYNAMIC_ABOVE_OFFSET : DYNAMIC_BELOW_OFFSET);
    dynamic.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.playbackOffset, -128, 127));
    const int index = DynamicIndexOf (request.dynamic);
    if (index >= 0)
    {
        dynamic.m_index = static_cast<std::int16_t> (index);
        const int n = request.dynamic.length();
        if (n >= 3)
            hOffset += (n - 2) * 50;
    }
    // A second mark at the same spot ("fp" then "ppp") stands beside the
    // first, not on it.
    if (before)
        hOffset = std::max (hOffset, before->hOffset + BesideDynamicOffset (before->index, dynamic.m_index));
    dynamic.m_hOffset = Clamp16 (hOffset);
    dynamic.m_playType = CDynamic::PLAY_CONTROLLER;
    dynamic.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
    dynamic.m_value = static_cast<std::int16_t> (request.value != 0 ? request.value : DefaultDynamicValue (dynamic.m_index));
    return true;
}

// The words stand where words of a direction without default-y would stand:
// above the staff, or 80 tenths down below it.
bool CMusicXmlImport::AddUnknownDynamic (const TXmlDynamic& request)
{
    if (request.dynamic.isEmpty())
        return true;
    TXmlText text;
    text.above = request.above;
    text.measure = request.measure;
    text.clock = std::max (0, request.clock);
    text.staff = request.staff;
    text.font = m_wordFont;
    text.font.m_style = 2;
    text.y = request.above ? 0 : 80;
    text.text = request.dynamic;
    return AddText (text);
}

// A pedal line for a "line" pedal, else the down and up signs.
bool CMusicXmlImport::AddPedal (const TXmlPedal& request)
{
    if (Part().pedalStyle == 0)
    {
        // The request's y is the line's offset (-10 x default-y, down
        // positive); the signs take it back in tenths, up positive, so that
        // they stand where the line would and not ten times as far.
        const int tenths = -request.y / 10;
        TXmlPedalSymbol symbol { request.startMeasure, request.startClock, 0, request.staff, 0, request.x, tenths, PEDAL_DOWN_GLYPH };
        if (! AddPedalSymbol (symbol))
            return false;
        symbol.measure = request.endMeasure;
        symbol.clock = request.endClock;
        symbol.code = PEDAL_UP_GLYPH;
        return AddPedalSymbol (symbol);
    }
    const TInsertion saved = m_insert;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = trkBar->CreateItem (PEDAL_OBJ, request.startClock);
    const int slot = m_insert.slot;
    const int measure = m_insert.measure;
    m_insert = saved;
    if (item == nullptr)
        return false;
    item->IBarItem (0, request.startClock, slot);
    m_spanEnds.Add (PEDAL_OBJ, m_partIndex, measure, item->GetClock(), request.staff, request.endMeasure, std::max (0, request.endClock));
    auto& pedal = static_cast<CPedal&> (*item);
    pedal.SetStaff (request.staff);
    pedal.SetStartStaff (request.staff);
    pedal.SetEndStaff (request.staff);
    pedal.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.startPlaybackOffset, -128, 127));
    pedal.m_kind = static_cast<std::uint8_t> (CPedal::WITH_SIGN);
    pedal.m_startHOffset = Clamp16 (request.x);
    pedal.m_startSPos = 4;
    pedal.m_startVOffset = Clamp16 (request.y);
    pedal.m_endBar = Clamp16 (request.endMeasure - request.startMeasure);
    if (CBar* endBar = m_pScore->GetBar (request.endMeasure))
        pedal.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    pedal.m_endSPos = 4;
    pedal.m_endVOffset = Clamp16 (static_cast<std::int64_t> (request.y) - 100);
    return true;
}

// A music-font sign; the pedal signs press and release the sustain pedal.
bool CMusicXmlImport::AddPedalSymbol (const TXmlPedalSymbol& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = trkBar->CreateItem (SYMBOL_OBJ, request.clock);
    if (item == nullptr)
        return false;
    item->IBarItem (request.voice, request.clock, m_insert.slot);
    item->SetStaff (request.staff);
    auto& symbol = static_cast<CSymbol&> (*item);
    symbol.m_vOffset = Clamp16 (-static_cast<std::int64_t> (TenthsTimesTen (request.y)) - 200);
    symbol.m_hOffset = Clamp16 (TenthsTimesTen (request.x));
    symbol.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.playbackOffset, -128, 127));
    symbol.m_data = static_cast<std::uint16_t> (request.code);
    symbol.m_font = gMusicFont;
    if (request.code == PEDAL_DOWN_GLYPH || request.code == PEDAL_UP_GLYPH)
    {
        symbol.m_playback.m_ctrlNum[0] = SUSTAIN_PEDAL_CONTROLLER;
        symbol.m_playback.m_ctrlValue[0] = request.code == PEDAL_DOWN_GLYPH ? 127 : 0;
    }
    return true;
}

// An ottava over the part's track. A downward shift of the written notes
// ("down") is the 8va above them: kind 0 (two octaves: 2), "up" kind 1 (3).
bool CMusicXmlImport::AddOttava (const TXmlOctave& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return true;
    CBar* endBar = m_pScore->GetBar (request.endMeasure);
    if (endBar == nullptr)
        return true;
    const int startSlot = m_insert.slot;
    const int endSlot = std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT);
    const bool twoOctaves = std::abs (request.size) >= 15;
    const int kind = (request.up ? 1 : 0) + (twoOctaves ? 2 : 0);
    // An 8vb or 15mb hangs below its staff, where the ottava tool puts one.
    const int vOffset = request.up ? OTTAVA_BELOW_OFFSET : -300;
    CBarItem* ottava = m_pScore->AddOttava (request.startMeasure, startSlot, request.endMeasure, endSlot, m_partIndex, vOffset, kind,
                                            OTTAVA_FLAGS, request.staff);
    if (ottava != nullptr)
        m_spanEnds.Add (OTTAVA_OBJ, m_partIndex, request.startMeasure, ottava->GetClock(), ottava->GetStaff(), request.endMeasure,
                        std::max (0, request.endClock));
    return true;
}

// --- Barlines, repeats, endings, segno and coda

// The side's type by the code table; repeats, segno and endings on the way.
int CMusicXmlImport::ReadBarline (const juce::XmlElement& element)
{
    struct TBarStyle
    {
        const char* name;
        int code;
    };
    static constexpr TBarStyle STYLES[] = {
        { "light-light", 1 }, { "light-heavy", 4 }, { "dotted", 5 }, { "dashed", 5 }, { "none", 6 }, { "heavy-light", 7 },
    };
    const bool right = element.getStringAttribute ("location") == "right";
    m_insert.measure = m_measureIndex;
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (bar == nullptr)
        return 0;
    TXmlPart& part = Part();
    int type = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "bar-style")
        {
            const juce::String style = GetElementText (*child).trim();
            for (const TBarStyle& entry : STYLES)
                if (style == entry.name)
                    type = entry.code;
        }
        else if (tag == "repeat")
        {
            const juce::String direction = child->getStringAttribute ("direction");
            if (direction == "forward")
                type = 2;
            else if (direction == "backward")
            {
                bar->AddRepeat();
                type = 3;
            }
        }
        else if (tag == "segno")
            AddSegno (*child);
        else if (tag == "ending")
        {
            const juce::String kind = child->getStringAttribute ("type");
            if (kind == "start")
            {
                part.endingStart = m_measureIndex;
                const int height = IntAttribute (*child, "default-y", 0);
                part.endingHeight = height >= 31 ? std::min (height, 3000) : 30;
            }
            // A stop closes the ending its start opened; a second stop after
            // it (files that overlap endings) has no start of its own and
            // makes no ending over measures another ending already holds.
            else if ((kind == "stop" || kind == "discontinue") && part.endingStart >= 0)
            {
                AddEnding (*child, *bar);
                part.endingStart = -1;
            }
        }
    }
    if (right)
        bar->SetRightType (type);
    else
        bar->SetLeftType (type);
    return 0;
}

// An ending over the measures from the part's ending start to this one.
// Its text is its number and a full stop; its passes are the numbers it lists.
void CMusicXmlImport::AddEnding (const juce::XmlElement& element, CBar& bar)
{
    TXmlPart& part = Part();
    const int number = std::clamp (LeadingInt (element.getStringAttribute ("number")), 0, 255);
    CEnding ending {};
    std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
    ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
    ending.InitType (number != 1 && number != 0 ? CJumper::FINAL_ENDING : CJumper::FIRST_ENDING);
    if (gChainScore == nullptr)
        ending.m_font = PreferenceFont (gPrefs.m_fonts[PREF_FONT_ENDING], 12);
    const int start = std::clamp (part.endingStart, 0, m_measureIndex);
    // The passes are a mask (bit 0 the first pass) of every number the
    // ending lists ("1, 2" plays in the first two); numbers past the eighth
    // pass have no bit and keep the first pass.
    int passes = 0;
    for (const juce::String& listed : juce::StringArray::fromTokens (element.getStringAttribute ("number"), ", ", ""))
        if (const int pass = LeadingInt (listed); pass >= 1 && pass <= 8)
            passes |= 1 << (pass - 1);
    if (passes != 0)
        ending.m_numPasses = static_cast<std::uint8_t> (passes);
    ending.m_targetBar = Clamp16 (m_measureIndex - start + 1);
    if (number != 1)
    {
        if (element.getStringAttribute ("type") == "discontinue")
            ending.m_endHeight = 0;
        else
            ending.m_endHeight = ending.m_startHeight;
    }
    ending.m_vOffset = Clamp16 (100 + 10 * static_cast<std::int64_t> (part.endingHeight));
    if (number > 0)
        ending.SetText (juce::String (number) + ".");
    CBar* first = start == m_measureIndex ? &bar : m_pScore->GetBar (start);
    if (first != nullptr && first->AddBarItem (ending) == nullptr)
        m_memoryFailed = true;
}

// A segno sign; its text is the sign, which a marker without text would not draw.
int CMusicXmlImport::AddSegno (const juce::XmlElement& element)
{
    return AddTextJumper (element, CJumper::SEGNO, "#1");
}

// A coda sign, drawn as its text like the segno.
int CMusicXmlImport::AddCoda (const juce::XmlElement& element)
{
    return AddTextJumper (element, CJumper::CODA, "#2");
}

// The jump a sound's attributes name, the direction's words and signs its
// text ("#1" the segno, "#2" the coda sign), else the usual text of its kind.
// D.S. and D.C. go on to the coda unless their words, or a Fine before
// them, say they end at the Fine.
bool CMusicXmlImport::ReadSoundJump (const juce::XmlElement& sound, const juce::XmlElement* direction)
{
    static const char* const DEFAULT_TEXTS[] = { "#1", "#2", "To Coda #2", "D.S. al Coda", "D.S. al Fine",
                                                 "D.C. al Coda", "D.C. al Fine", "Fine" };
    juce::String text;
    bool hasSegno = false, hasCoda = false;
    if (direction != nullptr)
        for (const auto* type : direction->getChildWithTagNameIterator ("direction-type"))
            for (const auto* child : type->getChildIterator())
            {
                const juce::String name = child->getTagName();
                if (name == "words")
                    text += (text.isEmpty() || text.endsWithChar (' ') ? "" : " ") + GetElementText (*child).trim();
                else if (name == "segno" || name == "coda")
                {
                    text += text.isEmpty() || text.endsWithChar (' ') ? "" : " ";
                    text += name == "segno" ? "#1" : "#2";
                    (name == "segno" ? hasSegno : hasCoda) = true;
                }
            }
    const bool toFine = text.containsIgnoreCase ("fine")
                     || (! text.containsIgnoreCase ("coda") && [this] {
                            for (int b = 0; b <= m_measureIndex; ++b)
                                if (CBar* bar = m_pScore->GetBar (b))
                                    for (int n = 0; const CBarItem* jump = bar->GetJump (n); ++n)
                                        if (jump->m_type == TEXTJUMPER_OBJ && static_cast<const CJumper&> (*jump).m_kind == CJumper::FINE)
                                            return true;
                            return false;
                        }());
    int kind = -1;
    if (sound.hasAttribute ("dalsegno"))
        kind = toFine ? CJumper::DS_AL_FINE : CJumper::DS_AL_CODA;
    else if (sound.hasAttribute ("dacapo") && sound.getStringAttribute ("dacapo") != "no")
        kind = toFine ? CJumper::DC_AL_FINE : CJumper::DC_AL_CODA;
    else if (sound.hasAttribute ("tocoda"))
        kind = CJumper::TO_CODA;
    else if (sound.hasAttribute ("fine"))
        kind = CJumper::FINE;
    else if (sound.hasAttribute ("segno") && ! hasSegno)
        kind = CJumper::SEGNO;
    else if (sound.hasAttribute ("coda") && ! hasCoda)
        kind = CJumper::CODA;
    if (kind < 0)
        return false;
    m_insert.measure = m_measureIndex;
    // The words of a target stay a text of their own; its mark is the sign.
    if (kind == CJumper::SEGNO || kind == CJumper::CODA)
    {
        AddTextJumper (sound, kind, DEFAULT_TEXTS[kind]);
        return false;
    }
    AddTextJumper (sound, kind, text.isNotEmpty() ? text : juce::String (DEFAULT_TEXTS[kind]));
    return true;
}

// The sign replaces one of its kind in the measure; its offset is kept within 16 bits.
int CMusicXmlImport::AddTextJumper (const juce::XmlElement& element, int kind, const juce::String& text)
{
    CBar* bar = m_pScore->GetBar (m_insert.measure);
    if (bar == nullptr)
        return 0;
    CTextJumper jumper {};
    std::memset (static_cast<void*> (&jumper), 0, sizeof (jumper));
    jumper.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
    jumper.InitType (kind);
    jumper.m_textHOffset = Clamp16 (static_cast<std::int64_t> (IntAttribute (element, "relative-x", 0)) * 1000);
    if (text.isNotEmpty())
        jumper.SetText (text);
    for (int n = 0; CBarItem* old = bar->GetJump (n); ++n)
        if (old->m_type == TEXTJUMPER_OBJ && static_cast<const CJumper&> (*old).m_kind == kind)
        {
            bar->RemoveBarItem (old);
            break;
        }
    if (bar->AddBarItem (jumper) == nullptr)
        m_memoryFailed = true;
    return 0;
}

// --- Notes and their spanners: the context's part

// The clock of the note being read: grace notes stand before it.
int CMusicXmlImport::NoteClock() const
{
    return std::max (0, m_clock - m_graceOffset);
}

// The clef sign's table entry; an index the table lacks counts as its nearest.
int CMusicXmlImport::StaffSignClef (int staff)
{
    const int signIndex = Part().clefPerStaff[static_cast<std::size_t> (std::clamp (staff, 0, 3))];
    return CLEF_SIGNS[std::clamp (signIndex, 0, static_cast<int> (std::size (CLEF_SIGNS)) - 1)].clef;
}

// The clef in effect at the slot of the staff, then the step's position under it.
int CMusicXmlImport::StaffPosition (CTrkBar& trkBar, int slot, int staff, int step, int octave, int* clef)
{
    int code = StaffSignClef (staff);
    int key = 0;
    trkBar.LinkChain();
    CTrkBarKeys (trkBar).GetClefAndKey (std::clamp (slot, 0, MAX_SLOT), std::clamp (staff, 0, 2), code, key, nullptr);
    if (clef != nullptr)
        *clef = code;
    return ClefInfo (code).posOffset + std::clamp (step, 0, 6) + 7 * (octave - 4);
}

// PlaceAt in the spanner's voice; the start's bar is not needed.
CTrkBar* CMusicXmlImport::PlaceVoiceAt (int measure, int clock, int staff, int voice)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (measure, clock, staff, bar, trkBar))
        return nullptr;
    m_insert.voice = voice;
    return trkBar;
}

// At a measure's end: the open normal beams are closed and built there,
// then the slurs completed in it.
bool CMusicXmlImport::FinishMeasureSpanners()
{
    const bool beams = CMusicXmlBeams (*this).FinishMeasureBeams();
    const bool slurs = CMusicXmlSlurs (*this).FinishMeasureSlurs();
    return beams && slurs;
}

// --- Lyrics and chord symbols

// A new frame of the chord tables' type for a harmony's kind and degrees,
// with the root and bass spelled as the file spells them; false when the
// tables have no type of the kind or the root is no note name.
bool CMusicXmlImport::BuildHarmonyFrame (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& kind,
                                         const std::vector<TXmlDegree>& degrees, const juce::String& bass, int bassAlter)
{
    // The pitch class of a step and alteration, -1 for no note name; and
    // whether the second spelling column (flats, doubles) writes it.
    const auto classOf = [] (const juce::String& step, int alter, bool& second) {
        static const int SEMITONES[] = { 9, 11, 0, 2, 4, 5, 7 };
        static const char FIRST_LETTERS[] = "CCDDEFFGGAAB";
        const juce::juce_wchar letter = juce::CharacterFunctions::toUpperCase (step.isNotEmpty() ? step[0] : 0);
        if (letter < 'A' || letter > 'G')
            return -1;
        const int pitchClass = ((SEMITONES[letter - 'A'] + alter) % 12 + 12) % 12;
        second = FIRST_LETTERS[pitchClass] != letter;
        return pitchClass;
    };
    const int type = ChordOfHarmony (kind, degrees).type;
    bool rootSecond = false;
    bool bassSecond = false;
    const int rootClass = classOf (root, rootAlter, rootSecond);
    const int bassClass = bass.isEmpty() ? rootClass : classOf (bass, bassAlter, bassSecond);
    if (type < 0 || rootClass < 0 || bassClass < 0)
        return false;
    std::memset (static_cast<void*> (&frame), 0, sizeof (frame));
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_root = static_cast<std::uint8_t> (rootClass);
    frame.m_bass = static_cast<std::uint8_t> (bassClass);
    frame.m_chordType = static_cast<std::uint8_t> (type);
    frame.m_enharmonic = rootSecond ? 1 : 0;
    frame.m_bassEnharmonic = bassSecond ? 1 : 0;
    return true;
}

// A chord whose type only stands in for its kind shows the name the file
// gives it: root, its text (or the kind's usual symbol) and bass; "none"
// shows its text or "N.C." without root and bass.
void CMusicXmlImport::ShowHarmonyText (CGuitarFrame& frame, const juce::String& kind, const juce::String& suffix, const juce::String& root,
                                       const juce::String& bass)
{
    if (kind == "none")
        frame.SetName (suffix.containsNonWhitespaceChars() ? suffix.trim() : juce::String ("N.C."));
    else
        frame.SetName (root + suffix + bass);
    frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
}

// The chord's name from root, kind and bass; the library's frame of that
// name, muted and placed at the current clock.
int CMusicXmlImport::ReadHarmony (const juce::XmlElement& element)
{
    juce::String root;
    juce::String suffix;
    juce::String bass;
    juce::String kindValue;
    bool hasText = false;
    std::vector<TXmlDegree> degrees;
    int rootAlter = 0;
    int bassAlter = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "root")
        {
            if (const auto* step = child->getChildByName ("root-step"))
                root = GetElementText (*step).trim();
            if (const auto* alter = child->getChildByName ("root-alter"))
                rootAlter = GetElementInt (*alter);
        }
        else if (tag == "kind")
        {
            suffix = child->getStringAttribute ("text");
            hasText = child->hasAttribute ("text");
            kindValue = GetElementText (*child).trim();
        }
        else if (tag == "degree")
        {
            TXmlDegree degree;
            if (const auto* value = child->getChildByName ("degree-value"))
                degree.value = GetElementInt (*value);
            if (const auto* alter = child->getChildByName ("degree-alter"))
                degree.alter = GetElementInt (*alter);
            if (const auto* type = child->getChildByName ("degree-type"))
                degree.type = GetElementText (*type).trim();
            degrees.push_back (degree);
        }
        else if (tag == "bass")
        {
            if (const auto* step = child->getChildByName ("bass-step"))
                bass = GetElementText (*step).trim();
            if (const auto* alter = child->getChildByName ("bass-alter"))
                bassAlter = GetElementInt (*alter);
        }
    }
    if (root.isEmpty())
        return 0;
    const auto accidental = [] (int alter) { return alter == 1 ? "#" : (alter == -1 ? "b" : ""); };
    const juce::String rootText = root + accidental (rootAlter);
    const juce::String bassText = bass.isEmpty() ? juce::String() : "/" + bass + accidental (bassAlter);
    const juce::String name = rootText + suffix + bassText;

    // The panel's own choice stays as it was.
    const int selected = gCurrentChordIndex;
    const bool found = FindChordByName (name);
    const int index = gCurrentChordIndex;
    gCurrentChordIndex = selected;
    const CGuitarFrame* library = found ? gGuitarLib.GetChord (index) : nullptr;
    // A kind the tables have no row of takes the library's chord of its
    // name only when that is the chord standing in for it.
    const THarmonyChord chord = ChordOfHarmony (kindValue, degrees);
    if (library != nullptr && chord.standIn && library->m_chordType != chord.type)
        library = nullptr;
    CGuitarFrame frame;
    if (library != nullptr)
        frame = *library;
    // A chord the library does not hold is built from the chord tables by
    // its root, kind, degrees and bass.
    else if (! BuildHarmonyFrame (frame, root, rootAlter, kindValue, degrees, bass, bassAlter))
        return 0;

    const int clock = std::max (0, m_clock);
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    CTrkBar* trkBar = TrkBar (m_measureIndex);
    if (bar == nullptr || trkBar == nullptr)
        return 0;
    trkBar->LinkChain();
    frame.m_scalePct = 0;
    frame.m_staffByte = 0;
    frame.m_flags = 0;
    frame.m_color = 0;
    frame.m_offsetClock = 0;
    frame.SetClock (clock);
    frame.SetSlot (std::clamp (bar->ClockToPos (clock, false), 0, MAX_SLOT));
    frame.SetLength (CGuitarFrame::RECORD_LENGTH);
    frame.m_alwaysShow = 0;
    frame.m_capo = 0;
    frame.m_frameFlags = static_cast<std::uint8_t> (frame.m_frameFlags & ~(CGuitarFrame::FLAG_SHOW_CAPO | CGuitarFrame::FLAG_BASS_ONLY));
    frame.m_bassBelow = 0;
    frame.m_hOffset = 50;
    frame.m_vOffset = 0;
    // A frame in a bar, not on a page.
    frame.m_pageNumber = -1;
    frame.m_duration = CGuitarFrame::NEW_DURATION;
    frame.m_velocity = CGuitarFrame::NEW_VELOCITY;
    if (name.startsWith ("/") && name.length() >= 2)
        frame.m_frameFlags = static_cast<std::uint8_t> (frame.m_frameFlags | CGuitarFrame::FLAG_BASS_ONLY);
    RememberHarmonyKind (frame, chord);
    if (chord.standIn)
        ShowHarmonyText (frame, kindValue, hasText ? suffix : StandInSymbol (kindValue), rootText, bassText);
    frame.SetMute (true);
    CBarItem* room = trkBar->GetItems() != nullptr ? trkBar->GetItems()->InsertSpace (clock, CGuitarFrame::RECORD_LENGTH, false) : nullptr;
    if (room == nullptr)
        return 0;
    std::memcpy (static_cast<void*> (room), &frame, CGuitarFrame::RECORD_LENGTH);
    return 0;
}
