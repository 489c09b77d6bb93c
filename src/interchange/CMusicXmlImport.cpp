#include "interchange/CMusicXmlImport.h"
#include "interchange/MusicXmlTimeSignature.h"

#include "interchange/CImportedChordRow.h"
#include "interchange/CImportedDynamics.h"
#include "interchange/CImportedSigns.h"
#include "interchange/CImportedWords.h"
#include "interchange/CMusicXmlAttributes.h"
#include "interchange/CMusicXmlBarlines.h"
#include "interchange/CMusicXmlBeams.h"
#include "interchange/CMusicXmlDirectionItems.h"
#include "interchange/CMusicXmlDirections.h"
#include "interchange/CMusicXmlHarmony.h"
#include "interchange/CMusicXmlHeader.h"
#include "interchange/CMusicXmlLayout.h"
#include "interchange/CMusicXmlNotes.h"
#include "interchange/CMusicXmlPages.h"
#include "interchange/CMusicXmlPartList.h"
#include "interchange/CMusicXmlSlurs.h"
#include "interchange/CMusicXmlTies.h"
#include "interchange/MusicXmlChordKinds.h"
#include "interchange/MusicXmlReading.h"
#include "items/CLineClearance.h"
#include "items/CTieType.h"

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
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTempoMap.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "platform/AsciiCase.h"
#include "notation/CRest.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "notation/TPlacement.h"
#include "platform/CInstalledFonts.h"
#include "platform/CSafeXmlReader.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "items/CGlissando.h"
#include "items/CLyric.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TTupletInfo.h"
#include "items/CTextJumper.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

TMusicXmlLinks gMusicXmlLinks;

// Every link empty.
void ResetMusicXmlLinks()
{
    gMusicXmlLinks = TMusicXmlLinks {};
}

namespace
{
    constexpr int FINAL_BARLINE = 4;

    // The farthest a length of the file is taken in hundredths: 100 inches,
    // as MAX_PAGE_UNITS is in page units.
    constexpr float MAX_HUNDREDTHS = 10000.0f;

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
        const auto* rootFiles = FindChildNamed (*container, "rootfiles");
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
    const juce::String extension = AsciiCase::Lower (file.getFileExtension().trimCharactersAtStart ("."));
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
            result = context.ReadDocument (score, std::move (root), file.getFileNameWithoutExtension());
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

namespace
{
    // The program's engraver settings are the score's while the import lays
    // it out, and come back when it ends, however it ends.
    class TImportEngraverGuard
    {
    public:
        explicit TImportEngraverGuard (const TEngraverSettings& score) : m_before (gEngraver) { gEngraver = score; }
        ~TImportEngraverGuard() { gEngraver = m_before; }
        TImportEngraverGuard (const TImportEngraverGuard&) = delete;
        TImportEngraverGuard& operator= (const TImportEngraverGuard&) = delete;

    private:
        const TEngraverSettings m_before;
    };

    // A hidden meter exactly as long as the clocks, in the longest note
    // value from firstBottom down that counts them (at most 64ths), with the
    // beat chart that goes with it. False when the chart cannot be stored.
    bool FitBarMeterToContent (CBar& bar, int clocks, int firstBottom)
    {
        TMeter& meter = bar.m_meter;
        int bottom = std::clamp (firstBottom, 1, 64);
        while (bottom < 64 && clocks % (CLOCKS_PER_WHOLE / bottom) != 0)
            bottom *= 2;
        const int unit = CLOCKS_PER_WHOLE / bottom;
        meter.m_topNum = static_cast<std::uint8_t> (std::clamp ((clocks + unit - 1) / unit, 1, 255));
        meter.m_botNum = static_cast<std::uint8_t> (bottom);
        meter.SetCutTime (false);
        meter.SetCommonTime (false);
        meter.m_numPulses = 0;
        meter.CalcWidth();
        meter.SetDefaultGrouping();
        ApplyCompositeNumbers (meter, {});
        meter.CalcWidth();
        meter.SetShowMain (false);
        meter.SetShowComp (false);
        return bar.NewBeatChart (std::max (1, static_cast<int> (meter.m_topNum)), true);
    }
}

// The document kept for the import's length, its parts freed as they are read.
int CMusicXmlImport::ReadDocument (CScore& score, std::unique_ptr<juce::XmlElement> document, const juce::String& name)
{
    if (document == nullptr)
        return ERROR_INVALID_FILE;
    m_document = std::move (document);
    const int result = ReadScorePartwise (score, *m_document, name);
    m_document = nullptr;
    return result;
}

// The steps of the import in order; "Space" is off while it runs.
int CMusicXmlImport::ReadScorePartwise (CScore& score, const juce::XmlElement& root, const juce::String& name)
{
    TSpaceGuard space;
    // The score is laid out with its own engraver settings, which the file's
    // layout may change; the program's current ones come back afterwards.
    const TImportEngraverGuard engraver (score.m_engraver);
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
    m_closestSystemGap = -1;
    m_printedStaffGaps.clear();
    m_printedPageBreak = false;
    m_spanEnds.Clear();
    m_offsetWords.clear();
    m_offsetSigns.clear();
    m_partNameFontGiven = false;
    m_chordFontSizeGiven = false;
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
    CMusicXmlHeader (*this).FillTitlePage();
    CMusicXmlPartList (*this).ApplyPartNameFont();
    CMusicXmlPages (*this).AddPageFurniture();
    if (Progress ("Formatting Score", 0.0))
        return ERROR_CANCELLED;

    const int numBars = score.GetNumBars();
    for (int b = 0; b < numBars; ++b)
    {
        if (Progress ("Formatting Score", static_cast<double> (b) / numBars))
            return ERROR_CANCELLED;
        CBar* bar = score.GetBar (b);
        if (b == numBars - 1)
            bar->SetRightType (FINAL_BARLINE);
        CLine* line = bar->GetLine();
        if (line != nullptr && line->m_firstBar == b)
            line->UpdateLayout();
    }
    CMusicXmlPages (*this).FormatSystems();
    if (! CMusicXmlLayout (*m_pScore, m_groups, m_groupCount).BuildBeatCharts())
        return ERROR_OUT_OF_MEMORY;
    ClearLostBeamFlags();
    CMusicXmlPages (*this).ApplyPrintedDistances();
    score.ReflowBars (false, true, 0, nullptr);
    CMusicXmlPages (*this).KeepPrintedPages();
    CMusicXmlPages (*this).FillPagesAsLaidOut();
    CMusicXmlPages (*this).PaginateAsTheProgramDoes();
    score.AlignJumpMarks();
    m_spanEnds.Settle (score);
    // Laid out at last: the marks that fell on notes or on each other move.
    CLineClearance::PlaceAll (score);
    CImportedDynamics (score).KeepClear();
    CImportedWords (score).PlaceAtTheirBeats (m_offsetWords);
    CImportedSigns (score).PlaceAtTheirBeats (m_offsetSigns);
    CImportedWords (score).KeepApart();
    CImportedChordRow (score).KeepClear();

    if (! gPreviewOpen && gMusicXmlLinks.attachScore != nullptr)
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
    CMusicXmlHarmony (*this).UseChordFont();
    for (auto* child : root.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "work")
            CMusicXmlHeader (*this).ReadWork (*child);
        else if (tag == "identification")
            CMusicXmlHeader (*this).ReadIdentification (*child);
        else if (tag == "movement-number")
            m_movementNumber = GetElementText (*child);
        else if (tag == "movement-title")
            m_movementTitle = GetElementText (*child);
        else if (tag == "defaults")
            CMusicXmlHeader (*this).ReadDefaults (*child);
        else if (tag == "credit")
            CMusicXmlHeader (*this).ReadCredit (*child);
        else if (tag == "part-list")
        {
            if (const int result = CMusicXmlPartList (*this).ReadPartList (*child); result != ERROR_NONE)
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
            ReleaseReadPart (*child);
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

// The smallest gap wins.
void CMusicXmlImport::KeepClosestSystemGap (int gap)
{
    if (gap >= 0 && (m_closestSystemGap < 0 || gap < m_closestSystemGap))
        m_closestSystemGap = gap;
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
    for (const auto& name : names)
    {
        if (AsciiCase::Lower (name).contains ("sans"))
            return gTextFont.m_id;
        if (CInstalledFonts::IsSerifLook (name))
            return gFallbackFont.m_id >= 0 ? gFallbackFont.m_id : gTextFont.m_id;
    }
    return gTextFont.m_id;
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
    m_wordFont = PreferenceFont (gPrefs.m_fonts[PREF_FONT_BAR_TEXT], 0);
    m_lyricFont = PreferenceFont (gPrefs.m_fonts[PREF_FONT_LYRIC_TEXT], 0);
    m_tempoFont = PreferenceFont (gPrefs.m_fonts[PREF_FONT_TEMPO], 10);
    part.ties.clear();
    part.slurs.clear();
    part.finishedSlurs.clear();
    part.earlySlurStops.clear();
    part.glisses.clear();
    part.tuplets.clear();
    part.wedges.clear();
    part.dashedWords.clear();
    part.dashedLines.clear();
    part.dashesOfWords = nullptr;
    part.octaves.clear();
    part.pedal = {};
    part.pedalStyle = -1;
    part.octaveShifts = {};
    part.octaveStops = {};
    part.endingStart = 0;
    part.endingHeight = 30;

    m_partMeasureCount = 0;
    for ([[maybe_unused]] const auto* measure : element.getChildWithTagNameIterator ("measure"))
        ++m_partMeasureCount;
    for (const auto* measure : element.getChildWithTagNameIterator ("measure"))
    {
        if (ReadMeasure (*measure) == ERROR_OUT_OF_MEMORY)
            m_memoryFailed = true;
        ++m_measureIndex;
    }
    if (! CMusicXmlDirections (*this).FinishDashedWords())
        m_memoryFailed = true;
    if (! CMusicXmlTies (*this).FinishOpenTies())
        m_memoryFailed = true;
    if (part.showName)
        if (CTrack* track = Track())
            track->m_flags |= CTrack::SHOW_NAME;
    return ERROR_NONE;
}

// Only a part of the owned document; no record of the import points into
// its measures once it is read (the part's pending dashes are forgotten).
void CMusicXmlImport::ReleaseReadPart (juce::XmlElement& part)
{
    if (m_document == nullptr || ! m_document->containsChildElement (&part))
        return;
    Part().dashesOfWords = nullptr;
    part.deleteAllChildElements();
}

// The last measures alone while the part goes on; everything at its last measure.
void CMusicXmlImport::RecalcAddedMeasure()
{
    CScore& score = *m_pScore;
    if (m_measureIndex + 1 < m_partMeasureCount && m_measureIndex == score.GetNumBars() - 1)
    {
        score.RecalcAppendedBar();
        return;
    }
    score.RelinkAll (false);
    score.RecalcBars();
}

// The measure made sure of, "print" first, the children in order, the end repairs.
int CMusicXmlImport::ReadMeasure (const juce::XmlElement& element)
{
    m_clock = m_graceOffset = m_previousClock = m_measureStart = 0;
    m_clockFraction = m_lastClockFraction = 0.0;
    m_voiceRuns = {};
    m_unplacedRests.clear();
    m_fileStems.clear();
    m_placedSides.clear();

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
        CMusicXmlPages (*this).ReadPrint (*print);
    else if (m_partIndex == 0 && m_measureIndex >= score.GetNumBars())
    {
        if (score.InsertBarInSystem (m_measureIndex, m_systemIndex) == nullptr)
            return ERROR_OUT_OF_MEMORY;
        RecalcAddedMeasure();
    }
    while (m_measureIndex >= score.GetNumBars())
        if (score.AppendBar() == nullptr)
            return ERROR_OUT_OF_MEMORY;

    if (! TakeBackHeldMeter())
        return ERROR_OUT_OF_MEMORY;
    PlacePickup (element, info);
    if (! FitUnmeteredMeasure (element, info) || ! FitSplitMeasure (element, info))
        return ERROR_OUT_OF_MEMORY;
    m_clock = m_previousClock = m_measureStart;
    m_insert.measure = m_measureIndex;
    m_insert.clock = 0;
    m_lastDirectionKind.clear();
    // Chord symbols wait for the measure's notes: one at an offset, or
    // before the notes it stands over, gets its slot among them.
    std::vector<std::pair<const juce::XmlElement*, int>> harmonies;

    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "attributes")
            CMusicXmlAttributes (*this).ReadAttributes (*child);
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
            CMusicXmlDirections (*this).ReadDirection (*child);
        else if (tag == "barline")
            CMusicXmlBarlines (*this).ReadBarline (*child);
        else if (tag == "harmony")
            harmonies.emplace_back (child, CMusicXmlHarmony (*this).HarmonyClock (*child));
        else if (tag == "sound")
        {
            CMusicXmlBarlines (*this).ReadSoundJump (*child, nullptr);
            CMusicXmlDirections (*this).ReadSoundTempo (*child);
        }
    }

    for (const auto& [harmony, clock] : harmonies)
        CMusicXmlHarmony (*this).ReadHarmony (*harmony, clock);

    const bool built = FinishMeasureSpanners() && CMusicXmlTies (*this).AddLetRingTies();
    // The rest filling of a pickup starts where its content does.
    if (CBar* bar = score.GetBar (m_measureIndex); bar != nullptr && bar->IsPickup())
        bar->Recalc();
    if (CTrkBar* trkBar = TrkBar (m_measureIndex))
    {
        FinishMeasureRests (*trkBar);
        PlaceUnplacedRests (*trkBar);
        CMusicXmlDirectionItems::SettleTextVoices (*trkBar);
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
            if (const auto* value = FindChildNamed (*child, "divisions"); value != nullptr && GetElementInt (*value) > 0)
                divisions = GetElementInt (*value);
        }
        else if (tag == "backup")
            clock = std::max<std::int64_t> (0, clock - clocksOf (FindChildNamed (*child, "duration")));
        else if (tag == "forward")
            clock += clocksOf (FindChildNamed (*child, "duration"));
        else if (tag == "note" && FindChildNamed (*child, "chord") == nullptr && FindChildNamed (*child, "grace") == nullptr)
        {
            std::int64_t length = clocksOf (FindChildNamed (*child, "duration"));
            if (const auto* type = FindChildNamed (*child, "type"))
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
                        if (const auto* modification = FindChildNamed (*child, "time-modification"))
                        {
                            const auto* actual = FindChildNamed (*modification, "actual-notes");
                            const auto* normal = FindChildNamed (*modification, "normal-notes");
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
    // The bar after the first half of a split measure has the file's meter
    // back already; the half's own was fitted to it.
    const bool afterSplit = m_measureIndex > 0 && Part().measures[static_cast<std::size_t> (m_measureIndex - 1)].fittedClocks > 0;
    int meter = m_partIndex == 0 && m_measureIndex > 0 && ! afterSplit ? m_pScore->GetBar (m_measureIndex - 1)->m_meter.m_barClocks
                                                                       : bar->m_meter.m_barClocks;
    if (m_partIndex == 0)
        for (const auto* attributes : measure.getChildWithTagNameIterator ("attributes"))
            if (const auto* time = FindChildNamed (*attributes, "time"))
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
            part.unmetered = FindChildNamed (*time, "senza-misura") != nullptr;
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (! part.unmetered || bar == nullptr)
        return true;
    info.implicit = false;
    m_measureStart = 0;
    if (m_partIndex != 0)
        return true;
    bar->m_flags = static_cast<std::uint8_t> (bar->m_flags & ~CBar::PICKUP);
    TMeter& meter = bar->m_meter;
    if (const int length = MeasureContentClocks (measure); length > 0 && ! FitBarMeterToContent (*bar, length, 4))
        return false;
    meter.SetShowMain (false);
    meter.SetShowComp (false);
    bar->Recalc();
    return true;
}

// A measure split by a barline in the middle comes as two: a short measure
// and an implicit one after it that completes it. The first half keeps its
// length: its bar gets a hidden meter as long as its content (counted, its
// notes from the barline on, no rest filling it out), and the file's meter
// is held for the implicit measure, a pickup that takes it back. A first
// half that changes the meter itself is left full, as are the first part's
// measures of an unmetered stretch. False when the beat chart cannot be made.
bool CMusicXmlImport::FitSplitMeasure (const juce::XmlElement& measure, TXmlMeasure& info)
{
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (m_partIndex != 0 || info.implicit || Part().unmetered || bar == nullptr)
        return true;
    const auto* next = measure.getNextElementWithTagName ("measure");
    if (next == nullptr || next->getStringAttribute ("implicit") != "yes")
        return true;
    for (const auto* attributes : measure.getChildWithTagNameIterator ("attributes"))
        if (FindChildNamed (*attributes, "time") != nullptr)
            return true;
    const int length = MeasureContentClocks (measure);
    if (length <= 0 || length >= bar->m_meter.m_barClocks)
        return true;
    m_heldMeter = bar->m_meter;
    info.fittedClocks = length;
    if (! FitBarMeterToContent (*bar, length, m_heldMeter.m_botNum))
        return false;
    bar->Recalc();
    return true;
}

// The measure after the first half of a split measure takes back the
// meter held for it, hidden: the reader saw no change. False when the beat
// chart cannot be made.
bool CMusicXmlImport::TakeBackHeldMeter()
{
    if (m_partIndex != 0 || m_measureIndex == 0 || Part().measures[static_cast<std::size_t> (m_measureIndex - 1)].fittedClocks == 0)
        return true;
    CBar* bar = m_pScore->GetBar (m_measureIndex);
    if (bar == nullptr)
        return true;
    bar->m_meter = m_heldMeter;
    bar->m_meter.SetShowMain (false);
    bar->m_meter.SetShowComp (false);
    if (! bar->NewBeatChart (std::max (1, static_cast<int> (bar->m_meter.m_topNum)), true))
        return false;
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
// The pass turns the slurs and ties to their voice's side; those the file
// placed go back to the file's side.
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
    const auto fileStem = [this] (const CBarItem& note) {
        const bool grace = static_cast<const CRawNote&> (note).IsGrace();
        for (const TFileStem& stem : m_fileStems)
            if (stem.staff == note.GetStaff() && stem.voice == note.GetVoice() && stem.clock == note.GetClock() && stem.grace == grace)
                return static_cast<int> (stem.mode);
        return CTrkBarVoices::STEM_AUTO;
    };
    CTrkBarVoices (trkBar).SetStemDirections (staff, VoiceOrderStems (trkBar, staff), fileStem);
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
    for (const TItemType type : { SLUR_OBJ, TIE_OBJ })
        for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, type, { staff, -1 });)
        {
            auto& spanner = static_cast<CTieType&> (*cursor);
            for (const TPlacedSide& placed : m_placedSides)
                if (placed.type == type && placed.measure == m_measureIndex && placed.staff == staff && placed.voice == cursor->GetVoice()
                    && placed.clock == cursor->GetClock() && placed.above != spanner.IsAbove())
                {
                    cursor->Flip (false);
                    break;
                }
        }
}

// Voices in the order of their numbers, those that hold items on the staff
// counted: even places up, odd places down.
CTrkBarVoices::TVoiceStems CMusicXmlImport::VoiceOrderStems (CTrkBar& trkBar, int staff)
{
    TVoiceRanges ranges;
    CTrkBarVoices (trkBar).GetVoiceRanges (staff, ranges, false);
    CTrkBarVoices::TVoiceStems stems {};
    int place = 0;
    for (int v = 0; v < CTrkBarVoices::NUM_VOICES; ++v)
        if (ranges.voices[static_cast<std::size_t> (v)].count > 0)
            stems[static_cast<std::size_t> (v)] = place++ % 2 == 0 ? CTrkBarVoices::STEM_UP : CTrkBarVoices::STEM_DOWN;
    return stems;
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
            CTrkBarVoices (trkBar).PositionRest (*cursor, VoiceOrderStems (trkBar, cursor->GetStaff()));
    }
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

// --- Octave shifts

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

// --- Insertion position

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

// The clef in effect at the slot of the staff, then the step's position under it.
int CMusicXmlImport::StaffPosition (CTrkBar& trkBar, int slot, int staff, int step, int octave, int* clef)
{
    trkBar.LinkChain();
    const int code = ClefAt (trkBar, std::clamp (slot, 0, MAX_SLOT), std::clamp (staff, 0, 2));
    if (clef != nullptr)
        *clef = code;
    return ClefInfo (code).posOffset + std::clamp (step, 0, 6) + 7 * (octave - 4);
}

// The track's run of the staff row walked on to the slot.
int CMusicXmlImport::ClefAt (CTrkBar& trkBar, int slot, int staff)
{
    const std::size_t index = static_cast<std::size_t> (std::max (0, trkBar.GetResolvedTrackIndex())) * 3
                              + static_cast<std::size_t> (std::clamp (staff, 0, 2));
    if (m_clefRuns.size() <= index)
        m_clefRuns.resize (index + 1);
    int clef = 0;
    CTrkBarKeys (trkBar).GetClefAt (m_clefRuns[index], slot, staff, clef);
    return clef;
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
