#include "interchange/CMusicXmlImport.h"
#include "interchange/MusicXmlTimeSignature.h"

#include "interchange/CImportedDynamics.h"
#include "interchange/CMusicXmlAttributes.h"
#include "interchange/CMusicXmlBarlines.h"
#include "interchange/CMusicXmlDirections.h"
#include "interchange/CMusicXmlHarmony.h"
#include "interchange/CMusicXmlHeader.h"
#include "interchange/CMusicXmlLayout.h"
#include "interchange/CMusicXmlPages.h"
#include "interchange/CMusicXmlPartList.h"
#include "interchange/MusicXmlReading.h"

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
#include "notation/CRest.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "notation/TPlacement.h"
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
    constexpr int CLEF_TABLATURE = 13;

    constexpr int FINAL_BARLINE = 4;
    // The slot past a measure's last: its bar line, where a tie that leaves
    // the measure's last note ends.
    constexpr int BAR_END_SLOT = MAX_SLOT + 1;

    // The farthest a length of the file is taken in hundredths: 100 inches,
    // as MAX_PAGE_UNITS is in page units.
    constexpr float MAX_HUNDREDTHS = 10000.0f;
    constexpr int MARK_STOPPED = 38;
    constexpr int MARK_FERMATA = 39;
    constexpr int MARK_FERMATA_INVERTED = 40;

    // The staff (zero-based, 0-3) whose octave shift a note's pitch is read
    // under: its "staff" child, which follows the pitch in the note.
    int ShiftStaffOf (const juce::XmlElement& note)
    {
        const auto* staff = note.getChildByName ("staff");
        return staff != nullptr ? std::clamp (GetElementInt (*staff) - 1, 0, 3) : 0;
    }

    // The octaves an octave shift of a size moves the written notes by:
    // 8 one, 15 and 16 two; negative for an upward shift.
    int OctavesOfShift (int size)
    {
        const int octaves = std::abs (size) >= 15 ? 2 : (std::abs (size) >= 8 ? 1 : 0);
        return size < 0 ? -octaves : octaves;
    }

    // The mark code and placement into the note's first free slot.
    void AddPendingMark (TXmlNote& note, int code, int placement)
    {
        for (auto& mark : note.marks)
            if (mark.code == 0)
            {
                mark = { placement, code };
                return;
            }
    }

    // The placement of an element from its "placement" attribute.
    int PlacementOf (const juce::XmlElement& element)
    {
        const juce::String placement = element.getStringAttribute ("placement");
        return IsPlacementAbove (placement) ? 1 : (IsPlacementBelow (placement) ? -1 : 0);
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
    CMusicXmlHeader (*this).FillTitlePage();
    CMusicXmlPartList (*this).ApplyPartNameFont();
    CMusicXmlPages (*this).AddPageFurniture();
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
    CMusicXmlPages (*this).FormatSystems();
    if (! CMusicXmlLayout (*m_pScore, m_groups, m_groupCount).BuildBeatCharts())
        return ERROR_OUT_OF_MEMORY;
    ClearLostBeamFlags();
    CMusicXmlPages (*this).ApplyPrintedDistances();
    score.ReflowBars (false, true, 0, nullptr);
    CMusicXmlPages (*this).KeepPrintedPages();
    CMusicXmlPages (*this).FillPagesAsLaidOut();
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
    if (! FinishOpenTies())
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
        CMusicXmlPages (*this).ReadPrint (*print);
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
            if (ReadNote (*child) == ERROR_OUT_OF_MEMORY)
                m_memoryFailed = true;
        }
        else if (tag == "direction")
            CMusicXmlDirections (*this).ReadDirection (*child);
        else if (tag == "barline")
            CMusicXmlBarlines (*this).ReadBarline (*child);
        else if (tag == "harmony")
            CMusicXmlHarmony (*this).ReadHarmony (*child);
        else if (tag == "sound")
        {
            CMusicXmlBarlines (*this).ReadSoundJump (*child, nullptr);
            CMusicXmlDirections (*this).ReadSoundTempo (*child);
        }
    }

    const bool built = FinishMeasureSpanners() && AddLetRingTies();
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

// --- Notes

// The note's children into a TXmlNote, the item, then the clock moves on.
int CMusicXmlImport::ReadNote (const juce::XmlElement& element)
{
    m_graceOffset = 0;
    m_insert.staff = 0;
    if (CTrkBar* trkBar = TrkBar (m_measureIndex))
        trkBar->LinkChain();
    EndPassedOctaveShifts();
    TXmlNote note;
    note.measure = m_measureIndex;
    note.serial = ++m_noteSerial;

    for (const auto* child : element.getChildIterator())
        ReadNoteChild (note, *child, element);
    // Voices 1-8 and the track's staves are all there is room for.
    note.voice = std::clamp (note.voice, 0, 7);
    note.staff = std::clamp (note.staff, 0, StaffCount() - 1);

    note.clock = std::max (0, m_clock - m_graceOffset);
    // An invisible note is a hidden one: it sounds and keeps its ties and lyrics.
    note.hidden = element.getStringAttribute ("print-object") == "no";
    // A note type the table lacks, or none, takes its value from the duration.
    const bool byDuration = ! note.typeKnown && note.durationRead && note.duration > 0 && ! note.grace;
    if (byDuration)
        ValueOfDuration (note);
    const int typeClocks = gNoteDurations[note.typeIndex];
    if (note.duration <= 0)
        note.duration = note.grace ? typeClocks / 3 : typeClocks;
    double nominal = typeClocks;
    double addition = nominal / 2.0;
    for (int d = 0; d < note.dots; ++d)
    {
        nominal += addition;
        addition /= 2.0;
    }
    int timeActual = 0;
    int timeNormal = 0;
    NestedTupletRatio (note, timeActual, timeNormal);
    if (! byDuration)
        ScaleBeyondTable (note, timeActual, timeNormal);
    if (timeActual != 0)
        nominal = nominal * timeNormal / timeActual;
    int nominalClocks = byDuration ? note.duration : static_cast<int> (nominal);
    // The clock keeps the fractions truncation drops (a 256th is 7.5 clocks,
    // a septuplet sixteenth 68 4/7), so that a run of them ends where the
    // file's durations do.
    if (! note.grace)
    {
        m_lastClockFraction = m_clockFraction;
        if (! byDuration)
            m_clockFraction += nominal - nominalClocks;
        if (m_clockFraction >= 1.0 - 1.0e-6)
        {
            ++nominalClocks;
            m_clockFraction -= 1.0;
        }
    }
    m_lastDuration = nominalClocks;
    m_lastVoice = note.voice;

    if (! AddNoteOrRest (note))
        return ERROR_OUT_OF_MEMORY;
    if (! CompleteSpanners (note))
        return ERROR_OUT_OF_MEMORY;
    m_previousClock = m_clock;
    m_lastItemStaff = note.staff;
    if (! note.grace)
    {
        TVoiceRun& run = m_voiceRuns[static_cast<std::size_t> (note.voice)];
        if (note.staff == run.staff)
            run.end = std::max (run.end, static_cast<int> (note.clock) + nominalClocks);
        m_clock = std::clamp (m_clock + nominalClocks, 0, MAX_MEASURE_CLOCK);
    }
    return 0;
}

// A voice that goes on from its own staff onto another staff of the part
// (its next note starts where its run ended) stays one run: the note is an
// item of the voice's staff whose head stands on the other staff. A voice
// that starts again on another staff (after a backup) is a run of that
// staff. A chord's next head goes where its note is.
void CMusicXmlImport::PlaceOnVoiceStaff (TXmlNote& note)
{
    TVoiceRun& run = m_voiceRuns[static_cast<std::size_t> (std::clamp (note.voice, 0, 7))];
    const int fileStaff = note.staff;
    if (note.chord)
    {
        note.staff = m_lastItemStaff;
        note.headStaff = fileStaff;
        return;
    }
    if (run.staff < 0)
    {
        run.staff = fileStaff;
        return;
    }
    const int clock = std::max (0, m_clock - m_graceOffset);
    const std::uint8_t bit = static_cast<std::uint8_t> (1u << std::clamp (fileStaff, 0, 7));
    if (fileStaff == run.staff || (run.ownRuns & bit) != 0 || clock < run.end)
    {
        if (fileStaff != run.staff)
            run.ownRuns = static_cast<std::uint8_t> (run.ownRuns | bit);
        return;
    }
    note.staff = run.staff;
    if (! note.rest)
        note.headStaff = fileStaff;
}

// The value of a note without a known type from its duration: a rest of the
// whole measure is the measure's rest (a whole rest, a breve rest in measures
// longer than a whole), another length the longest value that fits, dotted
// when the dots make the length exactly.
void CMusicXmlImport::ValueOfDuration (TXmlNote& note) const
{
    const CBar* bar = m_pScore->GetBar (m_measureIndex);
    const int barClocks = bar != nullptr ? static_cast<int> (bar->m_meter.m_barClocks) : CLOCKS_PER_WHOLE;
    if (note.rest && (note.wholeMeasure || note.duration >= barClocks))
    {
        note.typeIndex = barClocks > CLOCKS_PER_WHOLE ? DOUBLE_WHOLE_NOTE_INDEX : WHOLE_NOTE_INDEX;
        note.dots = 0;
        return;
    }
    note.typeIndex = HUNDRED_TWENTY_EIGHTH_NOTE_INDEX;
    for (int i = 0; i < HUNDRED_TWENTY_EIGHTH_NOTE_INDEX; ++i)
        if (gNoteDurations[i] <= note.duration)
        {
            note.typeIndex = i;
            break;
        }
    if (note.tupletActual != 0 || note.dots != 0)
        return;
    int total = gNoteDurations[note.typeIndex];
    int addition = total / 2;
    for (int dots = 1; dots <= 3 && addition > 0; ++dots, addition /= 2)
    {
        total += addition;
        if (total == note.duration)
            note.dots = dots;
    }
}

// The types longer than a breve or shorter than a 128th, which the value
// table lacks: the nearest value of the table, and the ratio that gives it
// the type's time (a long is a breve at one in the time of two, a 256th a
// 128th at two in the time of one).
void CMusicXmlImport::ReadBeyondTableType (TXmlNote& note, const juce::String& text)
{
    struct TBeyond
    {
        const char* name;
        int typeIndex;
        int top;
        int bottom;
    };
    static constexpr TBeyond BEYOND[] = {
        { "maxima", DOUBLE_WHOLE_NOTE_INDEX, 1, 4 }, { "long", DOUBLE_WHOLE_NOTE_INDEX, 1, 2 },
        { "256th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 2, 1 }, { "512th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 4, 1 },
        { "1024th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 8, 1 },
    };
    for (const TBeyond& beyond : BEYOND)
        if (text == beyond.name)
        {
            note.typeIndex = beyond.typeIndex;
            note.typeKnown = true;
            note.valueTop = beyond.top;
            note.valueBottom = beyond.bottom;
        }
}

// A value held beyond the table takes its ratio into the note's tuplet
// ratio (the time of both at once) where the ratio bytes hold it; the
// ratio for the clocks, actual and normal, with it.
void CMusicXmlImport::ScaleBeyondTable (TXmlNote& note, int& actual, int& normal)
{
    if (note.valueTop == note.valueBottom)
        return;
    const auto scaled = [&note] (int& top, int& bottom) {
        const long long t = static_cast<long long> (top != 0 ? top : 1) * note.valueTop;
        const long long b = static_cast<long long> (top != 0 ? bottom : 1) * note.valueBottom;
        const long long common = std::gcd (t, b);
        top = static_cast<int> (std::min (t / common, 0xFFFFLL));
        bottom = static_cast<int> (std::min (b / common, 0xFFFFLL));
    };
    scaled (actual, normal);
    int top = note.tupletActual;
    int bottom = note.tupletNormal;
    scaled (top, bottom);
    if (top <= 255 && bottom <= 255)
    {
        note.tupletActual = top;
        note.tupletNormal = bottom;
    }
}

// One child of a note.
void CMusicXmlImport::ReadNoteChild (TXmlNote& note, const juce::XmlElement& child, const juce::XmlElement& element)
{
    const juce::String tag = child.getTagName();
    if (tag == "rest")
    {
        note.rest = true;
        note.wholeMeasure = child.getStringAttribute ("measure") == "yes";
        if (element.getStringAttribute ("print-object") == "no")
            note.hiddenRest = true;
        if (const auto* step = child.getChildByName ("display-step"))
        {
            const juce::String text = GetElementText (*step).trim();
            if (text.isNotEmpty())
            {
                int value = static_cast<int> (text[0]) - 'C';
                if (value < 0)
                    value += 7;
                note.step = std::clamp (value, 0, 6);
            }
        }
        if (const auto* octave = child.getChildByName ("display-octave"))
            note.octave = GetElementInt (*octave);
    }
    else if (tag == "duration")
    {
        note.duration = DurationToClocks (child);
        note.durationRead = true;
    }
    else if (tag == "voice")
        // Voices 1-8 are all there is room for.
        note.voice = std::clamp (GetElementInt (child) - 1, 0, 7);
    else if (tag == "type")
    {
        const juce::String text = GetElementText (child).trim();
        if (text == "?")
            note.duration = 0;
        else
        {
            note.typeIndex = HUNDRED_TWENTY_EIGHTH_NOTE_INDEX;
            note.typeKnown = text == "128th";
            for (int i = 0; i < 8; ++i)
                if (text == gXmlNoteTypes[static_cast<std::size_t> (i)])
                {
                    note.typeIndex = i;
                    note.typeKnown = true;
                }
            ReadBeyondTableType (note, text);
        }
    }
    else if (tag == "staff")
    {
        note.staff = std::clamp (GetElementInt (child) - 1, 0, StaffCount() - 1);
        PlaceOnVoiceStaff (note);
    }
    else if (tag == "dot")
        ++note.dots;
    else if (tag == "chord")
    {
        note.chord = true;
        if (! note.grace)
        {
            m_clock = std::max (0, m_clock - m_lastDuration);
            m_clockFraction = m_lastClockFraction;
        }
        note.voice = m_lastVoice;
    }
    else if (tag == "cue")
        note.cue = true;
    else if (tag == "accidental")
    {
        note.hasAccidental = true;
        note.accidentalParentheses = child.getStringAttribute ("parentheses") == "yes";
    }
    else if (tag == "pitch" || tag == "unpitched")
    {
        const bool pitched = tag == "pitch";
        for (const auto* value : child.getChildIterator())
        {
            const juce::String name = value->getTagName();
            const juce::String text = GetElementText (*value).trim();
            if ((name == "step" || (! pitched && name == "display-step")) && text.isNotEmpty())
            {
                int step = static_cast<int> (text[0]) - 'C';
                if (step < 0)
                    step += 7;
                note.step = std::clamp (step, 0, 6);
            }
            else if (name == "alter")
                // Alterations beyond an octave are no pitch a staff can show.
                note.alter = static_cast<int> (std::lround (std::clamp (text.getDoubleValue(), -12.0, 12.0)));
            else if (name == "octave" || (! pitched && name == "display-octave"))
                note.octave = GetElementInt (*value) - (pitched ? OctavesOfShift (Part().octaveShifts[static_cast<std::size_t> (ShiftStaffOf (element))]) : 0);
        }
        if (! pitched)
            if (CTrack* track = Track(); track != nullptr && track->m_lineMap == ONE_LINE)
                note.step = 6;
    }
    else if (tag == "stem")
    {
        const juce::String text = GetElementText (child).trim();
        note.stem = text == "up" ? 1 : (text == "down" ? 2 : 0);
    }
    else if (tag == "grace")
    {
        note.grace = true;
        note.graceSlash = child.getStringAttribute ("slash") == "yes";
        int count = 1;
        for (const auto* sibling = element.getNextElement(); sibling != nullptr; sibling = sibling->getNextElement())
        {
            if (! sibling->hasTagName ("note"))
                continue;
            if (sibling->getChildByName ("grace") == nullptr)
                break;
            // The other notes of a grace chord share its place.
            if (sibling->getChildByName ("chord") == nullptr)
                ++count;
        }
        m_graceOffset = 10 * count;
    }
    else if (tag == "beam")
    {
        if (! note.chord)
            ReadBeam (note, child);
    }
    else if (tag == "notations")
        ReadNotations (note, child);
    else if (tag == "lyric")
        ReadLyric (note, child);
    else if (tag == "time-modification")
    {
        if (const auto* actual = child.getChildByName ("actual-notes"))
            note.tupletActual = std::clamp (GetElementInt (*actual), 0, 255);
        if (const auto* normal = child.getChildByName ("normal-notes"))
            note.tupletNormal = std::clamp (GetElementInt (*normal), 0, 255);
    }
}

// Marks, fret and string; the spanners set only the note's flags here.
void CMusicXmlImport::ReadNotations (TXmlNote& note, const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        const juce::String type = child->getStringAttribute ("type");
        if (tag == "arpeggiate")
            AddPendingMark (note, TNoteMark::CODE_ARPEGGIO, 0);
        else if (tag == "articulations" || tag == "ornaments")
            ReadNoteMarks (note, *child);
        else if (tag == "fermata")
        {
            // "upright" (or no type) stands above, "inverted" below.
            if (type == "inverted")
                AddPendingMark (note, MARK_FERMATA_INVERTED, -1);
            else
                AddPendingMark (note, MARK_FERMATA, 1);
        }
        else if (tag == "technical")
        {
            for (const auto* value : child->getChildIterator())
            {
                if (value->hasTagName ("fret"))
                    note.fret = GetElementInt (*value);
                else if (value->hasTagName ("string"))
                    note.string = GetElementInt (*value) - 1;
                else if (value->hasTagName ("stopped"))
                    AddPendingMark (note, MARK_STOPPED, 0);
            }
        }
        else if (tag == "tied")
            ReadTied (note, *child);
        else if (tag == "slur")
            ReadSlur (note, *child);
        else if (tag == "glissando")
            ReadGlissando (note, *child);
        else if (tag == "slide")
            ReadSlide (note, *child);
        else if (tag == "tuplet")
            ReadTuplet (note, *child);
        else if (tag == "dynamics")
        {
            TXmlDirection direction;
            direction.above = IsPlacementAbove (child->getStringAttribute ("placement"));
            direction.staff = note.staff;
            CMusicXmlDirections (*this).ReadDynamics (*child, direction);
        }
    }
}

// The mark table of "articulations" and "ornaments".
void CMusicXmlImport::ReadNoteMarks (TXmlNote& note, const juce::XmlElement& element) const
{
    struct TMarkName
    {
        const char* name;
        int code;
    };
    static constexpr TMarkName MARKS[] = {
        { "accent", 16 }, { "staccato", 25 }, { "tenuto", 26 }, { "staccatissimo", 24 }, { "strong-accent", 19 },
        { "breath-mark", 43 }, { "caesura", 44 }, { "detached-legato", 22 }, { "spiccato", 23 },
        { "doit", 144 }, { "falloff", 145 }, { "plop", 140 }, { "scoop", 141 },
    };
    constexpr int ACCENT_STACCATO = 17;
    for (const auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        const juce::String tag = child->getTagName();
        const int placement = PlacementOf (*child);
        const auto* next = child->getNextElement();
        if ((tag == "accent" && next != nullptr && next->hasTagName ("staccato"))
            || (tag == "staccato" && next != nullptr && next->hasTagName ("accent")))
        {
            AddPendingMark (note, ACCENT_STACCATO, placement);
            child = next;
            continue;
        }
        if (tag == "tremolo")
        {
            // One to four strokes (codes 32-35); other counts would name other marks.
            const int strokes = std::clamp (GetElementInt (*child), 1, TNoteMark::MAX_TREMOLO_STROKES);
            AddPendingMark (note, TNoteMark::CODE_TREMOLO_BASE + strokes, placement);
            continue;
        }
        for (const TMarkName& mark : MARKS)
            if (tag == mark.name)
                AddPendingMark (note, mark.code, placement);
    }
}

// The rest or note item of the note at its clock, slot and staff.
bool CMusicXmlImport::AddNoteOrRest (TXmlNote& note)
{
    CScore& score = *m_pScore;
    const int measure = note.measure >= 0 ? note.measure : m_measureIndex;
    CTrkBar* trkBar = TrkBar (measure);
    CBar* bar = score.GetBar (measure);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    trkBar->LinkChain();
    m_insert.measure = measure;
    m_insert.clock = note.clock;
    m_insert.voice = note.voice;
    m_insert.staff = note.staff;
    m_insert.slot = std::clamp (bar->ClockToPos (static_cast<int> (note.clock), false), 0, 1023);

    // A head standing on another staff than its note's is placed under that staff's clef.
    const int clefStaff = note.headStaff >= 0 ? note.headStaff : note.staff;
    const int signIndex = Part().clefPerStaff[static_cast<std::size_t> (std::min (clefStaff, 3))];
    int clef = CLEF_SIGNS[std::clamp (signIndex, 0, static_cast<int> (std::size (CLEF_SIGNS)) - 1)].clef;
    int key = 0;
    CTrkBarKeys (*trkBar).GetClefAndKey (m_insert.slot, std::min (clefStaff, 2), clef, key, nullptr);

    if (note.rest)
        return AddRest (note, clef);
    CBarItem* item = AddNoteHead (note, clef);
    if (item == nullptr)
        return false;
    auto& head = static_cast<CRawNote&> (*item);
    if (head.m_numParts == 1)
        AddNoteMarks (item, note);
    return true;
}

// A rest at its display step or its voice's place; typeless rests only in long measures.
bool CMusicXmlImport::AddRest (TXmlNote& note, int clef)
{
    CBar* bar = m_pScore->GetBar (m_insert.measure);
    int staffPos = 0;
    if (note.step >= 0)
        staffPos = ClefInfo (clef).posOffset + note.step + 1 + 7 * (note.octave - 4);
    else if (note.voice == 0)
        staffPos = note.typeIndex / 2 + 2;
    else if (note.voice == 1)
        // The second voice's rests hang below the staff's middle, a step
        // lower than the first voice's stand above it.
        staffPos = -3 - note.typeIndex / 2;

    const bool hasMark = std::any_of (note.marks.begin(), note.marks.end(), [] (const auto& m) { return m.code != 0; });
    if (note.typeIndex == DOUBLE_WHOLE_NOTE_INDEX && bar->m_meter.m_barClocks <= CLOCKS_PER_WHOLE && ! hasMark)
        return true;

    CTrkBar* trkBar = TrkBar (m_insert.measure);
    CBarItem* item = trkBar->CreateItem (REST_OBJ, static_cast<int> (note.clock));
    if (item == nullptr)
        return false;
    TPlacement placement;
    placement.voice = note.voice;
    placement.clock = static_cast<int> (note.clock);
    placement.slot = m_insert.slot;
    placement.staff = note.staff;
    placement.staffPos = std::clamp (staffPos, -128, 127);
    placement.atPosition = true;
    placement.noteValue = note.typeIndex + 9;
    placement.numDots = note.dots;
    placement.tupletTop = note.tupletActual;
    placement.tupletBot = note.tupletNormal;
    auto& rest = static_cast<CRest&> (*item);
    rest.InitFromPlacement (placement);
    rest.SetRhythmFlag (CRawHead::GRACE, note.grace);
    if (note.step < 0)
        m_unplacedRests.push_back ({ note.staff, note.voice, static_cast<std::int32_t> (note.clock) });
    CTrack* track = Track();
    if (note.hiddenRest || (track != nullptr && track->IsTablature()))
        rest.SetHidden (true);
    return true;
}

// Grace notes that open a measure lie at clock 0 like their main note, which
// is made after them but lands in front of them: it goes behind them, since a
// grace note belongs to the note that follows it; so does each grace note
// behind the ones before it. The note where it lies.
CBarItem* CMusicXmlImport::MoveBehindGraceNotes (CTrkBar& trkBar, CBarItem* note, int voice)
{
    CItemArray* items = trkBar.GetItems();
    std::vector<CBarItem*> records;
    if (items == nullptr || ! items->GetRecords (records))
        return note;
    const auto at = std::find (records.begin(), records.end(), note);
    if (at == records.end())
        return note;
    auto last = records.end();
    for (auto r = at + 1; r != records.end() && (*r)->GetClock() == note->GetClock(); ++r)
        if ((*r)->GetType() == NOTE_OBJ && ! (*r)->IsMarkedDeleted() && (*r)->GetVoice() == voice
            && static_cast<CRawNote&> (**r).HasFlag (CRawHead::GRACE))
            last = r;
    if (last == records.end())
        return note;
    const auto index = last - records.begin();
    std::rotate (at, at + 1, last + 1);
    items->Reorder (records);
    items->GetRecords (records);
    return records[static_cast<std::size_t> (index)];
}

// A new note, or one more head of the chord's note; the note where it lies.
CBarItem* CMusicXmlImport::AddNoteHead (TXmlNote& note, int clef)
{
    CTrkBar* trkBar = TrkBar (m_insert.measure);
    const int step = std::max (note.step, 0);
    const int pitch = std::clamp (STEP_SEMITONES[step] + 12 * (note.octave + 1) + note.alter, 0, 127);
    const int staffPos = std::clamp (ClefInfo (clef).posOffset + step + 7 * (note.octave - 4), -128, 127);
    int accidental = note.alter == -1 ? ACC_FLAT : (note.alter == 1 ? ACC_SHARP : ACC_NONE);
    if (note.hasAccidental && accidental == ACC_NONE)
        accidental = ACC_NATURAL;
    const int onVelocity = note.onVelocity != 0 && note.offVelocity != 0 ? note.onVelocity : 80;
    const int offVelocity = std::max (1, note.offVelocity);

    CBarItem* item = nullptr;
    if (note.chord)
    {
        CBarItem* found = CTrkBarSearch (*trkBar).FindHeadAtClock ({ note.staff, note.voice }, static_cast<int> (note.clock), note.grace);
        if (found != nullptr && found->GetType() == NOTE_OBJ)
        {
            item = trkBar->AddHeadParts (found, nullptr, 1);
            if (item == nullptr)
                return nullptr;
        }
        // A chord whose first note was not made (it was invisible) starts a note of its own.
    }
    if (item == nullptr)
    {
        item = trkBar->CreateItem (NOTE_OBJ, static_cast<int> (note.clock));
        if (item == nullptr)
            return nullptr;
        TPlacement placement;
        placement.voice = note.voice;
        placement.clock = static_cast<int> (note.clock);
        placement.slot = m_insert.slot;
        placement.staff = note.staff;
        placement.staffPos = staffPos;
        placement.noteValue = note.typeIndex;
        placement.numDots = note.dots;
        placement.tupletTop = note.tupletActual;
        placement.tupletBot = note.tupletNormal;
        placement.pitch = pitch;
        placement.accidental = accidental;
        placement.grace = note.grace;
        placement.stemMode = note.stem;
        placement.onVelocity = onVelocity;
        placement.offVelocity = offVelocity;
        placement.clocks = note.duration;
        auto& created = static_cast<CNote&> (*item);
        created.InitFromPlacement (placement);
        created.SetRhythmFlag (CRawHead::RHYTHMIC, false);
        created.SetRhythmFlag (CRawHead::GRACE, note.grace);
        if (note.cue)
            created.SetScale (75);
        if (note.grace)
            created.SetScale (60);
        // A grace note without its slash is an appoggiatura.
        created.SetNoteFlag (CRawNote::HIDE_SLASH, note.grace && ! note.graceSlash);
        created.SetRhythmFlag (CRawHead::HAS_BEAM, note.hasBeam);
        created.SetStemDir (note.stem, false);
        created.SetNoteFlag (CRawNote::RECORDED, true);
        if (note.hidden)
            created.SetHidden (true);
        created.SetLink (CRawNote::SLUR_IN, note.slurEnd);
        created.SetLink (CRawNote::SLUR_OUT, note.slurStart);
        // A grace note goes behind the grace notes made before it at its
        // clock too, so that they sound in the file's order.
        item = MoveBehindGraceNotes (*trkBar, item, note.voice);
    }

    auto& raw = static_cast<CRawNote&> (*item);
    // A file may hang a slur on any note of a chord: the chord carries it.
    if (note.slurEnd)
        raw.SetLink (CRawNote::SLUR_IN, true);
    if (note.slurStart)
        raw.SetLink (CRawNote::SLUR_OUT, true);
    THeadPart* head = raw.GetPart (raw.m_numParts - 1);
    if (head == nullptr)
        return item;
    head->m_flags = static_cast<std::uint8_t> ((note.headType & 0x3F) << THeadPart::HEAD_TYPE_SHIFT);
    head->m_links = 0;
    head->SetLinkBits (THeadPart::GLISS_IN, note.glissIn);
    head->SetLinkBits (THeadPart::GLISS_OUT, note.glissOut);
    head->SetLinkBits (THeadPart::TIE_IN, note.tieIn);
    head->SetLinkBits (THeadPart::TIE_OUT, note.tieOut);
    head->m_slide = static_cast<std::uint8_t> ((((note.headStaff >= 0 ? note.headStaff : note.staff) & 7) << THeadPart::STAFF_SHIFT)
                                               | (note.slideIn ? THeadPart::SLIDE_IN : 0)
                                               | (note.slideOut ? THeadPart::SLIDE_OUT : 0));
    head->m_accFlags = 0;
    head->SetAccBits (THeadPart::LOCK_ACC, note.hasAccidental);
    head->SetAccBits (THeadPart::COURTESY, note.accidentalParentheses);
    head->SetAccidental (accidental);
    head->m_accOffset = 0;
    head->m_sPos = static_cast<std::int8_t> (staffPos);
    head->m_scalePct = 0;
    head->m_pitch = static_cast<std::uint8_t> (pitch);
    head->m_onVelocity = static_cast<std::uint8_t> (onVelocity);
    head->m_offVelocity = static_cast<std::uint8_t> (offVelocity);
    head->m_clocks = static_cast<std::uint16_t> (std::clamp (note.duration, 0, 65535));
    head->m_offsetTime = 0;

    CTrack* track = Track();
    if (track != nullptr && note.string >= 0 && note.fret >= 0)
    {
        std::int8_t positions[CTrack::MAX_STRINGS] = {};
        const int strings = track->GetLinePositions (positions);
        raw.SetNoteFlag (CRawNote::TABLATURE, true);
        head->m_flags = static_cast<std::uint8_t> ((32 + std::clamp (note.fret, 0, 26)) << THeadPart::HEAD_TYPE_SHIFT);
        if (note.string < strings)
            head->m_sPos = positions[note.string];
    }
    item->ArrangeHeads();
    return item;
}

// The note's marks with their placement; a stopped mark after the first
// one follows the stem.
void CMusicXmlImport::AddNoteMarks (CBarItem* note, const TXmlNote& xml)
{
    CTrkBar* trkBar = TrkBar (m_insert.measure);
    CTrack* track = Track();
    for (std::size_t i = 0; i < xml.marks.size() && note != nullptr; ++i)
    {
        const auto& pending = xml.marks[i];
        if (pending.code == 0)
            continue;
        bool above = pending.placement == 1 || (track != nullptr && track->IsDrumTrack() && xml.voice == 0);
        bool below = pending.placement == -1;
        if (pending.code == MARK_STOPPED && i > 0)
        {
            above = xml.voice == 0 || static_cast<CRawNote&> (*note).StemIsUp();
            below = ! above;
        }
        TNoteMark mark {};
        CRawHead::SetMark (mark, pending.code, 0);
        if (above)
            mark.m_flags |= TNoteMark::DRAW_ABOVE;
        else if (below)
            mark.m_flags = static_cast<std::uint8_t> (mark.m_flags & ~TNoteMark::DRAW_ABOVE);
        auto& head = static_cast<CRawHead&> (*note);
        if (head.GetNumMarks() >= CRawHead::MAX_MARKS || head.FindMark (pending.code) >= 0)
            continue;
        CRawHead* moved = head.ToggleMark (*trkBar->GetItems(), mark);
        if (moved == nullptr)
        {
            m_memoryFailed = true;
            return;
        }
        note = moved;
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

// --- Ties, slurs, glissandi, slides and tuplets

namespace
{
    // The side an element's "placement", else its "orientation", asks for:
    // 1 above, -1 below, 0 none.
    int SideOf (const juce::XmlElement& element)
    {
        for (const char* name : { "placement", "orientation" })
        {
            const juce::String value = element.getStringAttribute (name);
            if (IsPlacementAbove (value))
                return 1;
            if (IsPlacementBelow (value))
                return -1;
        }
        return 0;
    }

    // The MIDI pitch of a step, octave and alteration, within 0-127.
    int PitchOf (int step, int octave, int alter)
    {
        return std::clamp (STEP_SEMITONES[std::clamp (step, 0, 6)] + 12 * (octave + 1) + alter, 0, 127);
    }

    // A staff position kept within the 16-bit fields of the spanners.
    std::int16_t SPos (int position)
    {
        return static_cast<std::int16_t> (std::clamp (position, -128, 127));
    }
}

// The clef in effect at the slot of the staff, then the step's position under it.
int CMusicXmlImport::StaffPosition (CTrkBar& trkBar, int slot, int staff, int step, int octave, int* clef)
{
    const int signIndex = Part().clefPerStaff[static_cast<std::size_t> (std::clamp (staff, 0, 3))];
    int code = CLEF_SIGNS[std::clamp (signIndex, 0, static_cast<int> (std::size (CLEF_SIGNS)) - 1)].clef;
    int key = 0;
    trkBar.LinkChain();
    CTrkBarKeys (trkBar).GetClefAndKey (std::clamp (slot, 0, MAX_SLOT), std::clamp (staff, 0, 2), code, key, nullptr);
    if (clef != nullptr)
        *clef = code;
    return ClefInfo (code).posOffset + std::clamp (step, 0, 6) + 7 * (octave - 4);
}

// A tie start opens a pending tie; its stop only flags the head.
void CMusicXmlImport::ReadTied (TXmlNote& note, const juce::XmlElement& element)
{
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
    {
        note.tieOut = true;
        TXmlTie tie;
        tie.startMeasure = tie.endMeasure = note.measure;
        tie.startClock = tie.endClock = std::max (0, m_clock - m_graceOffset);
        tie.staff = note.staff;
        tie.voice = note.voice;
        tie.step = note.step;
        tie.octave = note.octave;
        tie.alter = note.alter;
        tie.string = note.string;
        tie.fret = note.fret;
        tie.side = SideOf (element);
        tie.startNote = note.serial;
        tie.grace = note.grace;
        Part().ties.push_back (tie);
    }
    else if (type == "stop")
        note.tieIn = true;
    else if (type == "let-ring")
    {
        // Let ring: a tie that leaves the note, made once the note is.
        note.tieOut = true;
        TXmlTie tie;
        tie.startMeasure = tie.endMeasure = note.measure;
        tie.startClock = tie.endClock = std::max (0, m_clock - m_graceOffset);
        tie.staff = note.staff;
        tie.voice = note.voice;
        tie.step = note.step;
        tie.octave = note.octave;
        tie.alter = note.alter;
        tie.side = SideOf (element);
        tie.startNote = note.serial;
        tie.grace = note.grace;
        tie.leaving = true;
        Part().ties.push_back (tie);
    }
}

// A slur start opens (and kills an open slur of its number); a stop marks the end.
void CMusicXmlImport::ReadSlur (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = Part();
    const int number = std::clamp (IntAttribute (element, "number", 1) - 1, 0, 255);
    note.slurNumber = number;
    const juce::String type = element.getStringAttribute ("type");
    const int clock = std::max (0, m_clock - m_graceOffset);
    if (type == "start")
    {
        note.slurStart = true;
        TXmlSlur slur;
        slur.number = number;
        slur.startMeasure = slur.endMeasure = note.measure;
        slur.startClock = slur.endClock = clock;
        slur.staff = slur.endStaff = note.staff;
        slur.voice = slur.endVoice = note.voice;
        slur.step = slur.endStep = note.step;
        slur.octave = slur.endOctave = note.octave;
        slur.alter = slur.endAlter = note.alter;
        slur.side = note.stem == 0 ? 1 : -1;
        if (const int side = SideOf (element); side != 0)
        {
            slur.side = side;
            m_autoSlurPlacement = false;
        }
        const juce::String line = element.getStringAttribute ("line-type");
        slur.lineType = line == "dashed" ? 1 : (line == "dotted" ? 2 : 0);

        // A stop of this number read earlier in the measure but lying after
        // this note (in another voice) is this slur's end.
        if (auto stop = TakeFirst (part.earlySlurStops, [&slur] (const TXmlSlur& s) {
                return s.number == slur.number && s.staff == slur.staff && s.endMeasure == slur.startMeasure
                       && s.endClock > slur.startClock;
            }))
        {
            slur.endMeasure = stop->endMeasure;
            slur.endClock = stop->endClock;
            slur.endStep = stop->endStep;
            slur.endOctave = stop->endOctave;
            slur.endAlter = stop->endAlter;
            slur.endStaff = stop->endStaff;
            slur.endVoice = stop->endVoice;
            part.finishedSlurs.push_back (slur);
            return;
        }
        for (TXmlSlur& open : part.slurs)
            if (open.number == number)
            {
                open.number = -1;
                break;
            }
        part.slurs.push_back (slur);
    }
    else if (type == "stop")
    {
        // The slur is complete here, before a start of the same number on
        // this note (a chain of slurs) could take its place.
        note.slurEnd = true;
        part.slurs.erase (std::remove_if (part.slurs.begin(), part.slurs.end(), [] (const TXmlSlur& s) { return s.number < 0; }),
                          part.slurs.end());
        auto found = TakeFirst (part.slurs, [&note, number] (const TXmlSlur& s) { return s.number == number && s.staff == note.staff; });
        TXmlSlur slur;
        if (found)
            slur = *found;
        else
        {
            // No start yet: one may follow in another voice of this measure.
            slur.number = number;
            slur.staff = note.staff;
        }
        slur.endMeasure = note.measure;
        slur.endClock = clock;
        slur.endStep = note.step;
        slur.endOctave = note.octave;
        slur.endAlter = note.alter;
        slur.endStaff = note.staff;
        slur.endVoice = note.voice;
        (found ? part.finishedSlurs : part.earlySlurStops).push_back (slur);
    }
}

// A glissando start opens one; its stop names the end note.
void CMusicXmlImport::ReadGlissando (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = Part();
    const int number = IntAttribute (element, "number", 0);
    const juce::String type = element.getStringAttribute ("type");
    const int clock = std::max (0, m_clock - m_graceOffset);
    if (type == "start")
    {
        note.glissOut = true;
        TXmlGliss gliss;
        gliss.number = number;
        gliss.startMeasure = gliss.endMeasure = note.measure;
        gliss.startClock = gliss.endClock = clock;
        gliss.staff = note.staff;
        gliss.voice = note.voice;
        gliss.step = note.step;
        gliss.octave = note.octave;
        gliss.alter = note.alter;
        gliss.straight = element.getStringAttribute ("line-type") == "wavy" ? 0 : 1;
        part.glisses.push_back (gliss);
    }
    else if (type == "stop")
    {
        note.glissIn = true;
        for (TXmlGliss& open : part.glisses)
            if (open.number == number)
            {
                open.endStep = note.step;
                open.endAlter = note.alter;
                open.endStaff = note.staff;
                open.endVoice = note.voice;
                open.endClock = clock;
                open.endOctave = note.octave;
                break;
            }
    }
}

// A slide only flags the heads.
void CMusicXmlImport::ReadSlide (TXmlNote& note, const juce::XmlElement& element)
{
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
        note.slideOut = true;
    else if (type == "stop")
        note.slideIn = true;
}

// A tuplet start opens one with its bracket and numbers; a stop closes
// those of its number in the note's voice.
void CMusicXmlImport::ReadTuplet (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = Part();
    const int number = IntAttribute (element, "number", 1);
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
    {
        TXmlTuplet tuplet;
        tuplet.number = number;
        tuplet.startMeasure = tuplet.endMeasure = note.measure;
        tuplet.startClock = tuplet.endClock = std::max (0, m_clock - m_graceOffset);
        tuplet.staff = note.staff;
        tuplet.voice = note.voice;
        tuplet.step = note.step;
        tuplet.octave = note.octave;
        tuplet.alter = note.alter;
        const juce::String bracket = element.getStringAttribute ("bracket", "yes");
        tuplet.bracket = bracket != "no";
        tuplet.shape = element.getStringAttribute ("line-shape") == "curved" ? 1 : (bracket == "no" ? -1 : 4);
        const juce::String shown = element.getStringAttribute ("show-number");
        tuplet.numberDisplay = shown == "actual" ? 1 : (shown == "both" ? 2 : 0);
        tuplet.actual = note.tupletActual;
        tuplet.normal = note.tupletNormal;
        tuplet.startNote = note.serial;
        const auto* shownActual = element.getChildByName ("tuplet-actual");
        const auto* shownNormal = element.getChildByName ("tuplet-normal");
        if (shownActual != nullptr && shownNormal != nullptr)
        {
            tuplet.shownActual = std::clamp (shownActual->getChildElementAllSubText ("tuplet-number", {}).getIntValue(), 0, 255);
            tuplet.shownNormal = std::clamp (shownNormal->getChildElementAllSubText ("tuplet-number", {}).getIntValue(), 0, 255);
        }
        tuplet.started = true;
        part.tuplets.push_back (tuplet);
    }
    else if (type == "stop")
        // (One stopped already waits for the tuplet around it.)
        for (TXmlTuplet& open : part.tuplets)
            if (open.number == number && open.voice == note.voice && ! open.stopped)
            {
                open.stopped = true;
                open.stopNote = note.serial;
                open.endMeasure = note.measure;
                open.endClock = std::max (0, m_clock);
            }
}

// See the header: tuplets of the measure only, as the measure's clocks
// know only those.
std::vector<TXmlTuplet*> CMusicXmlImport::OpenTupletsAt (const TXmlNote& note)
{
    std::vector<TXmlTuplet*> open;
    for (TXmlTuplet& tuplet : Part().tuplets)
        if (tuplet.started && tuplet.voice == note.voice && tuplet.startMeasure == note.measure
            && (! tuplet.stopped || tuplet.stopNote == note.serial))
            open.push_back (&tuplet);
    return open;
}

// See the header. A tuplet that starts inside others takes the numbers it
// shows, else the note's ratio divided by the ratios around it (a note of a
// 3:2 inside a 3:2 says 9:4). A tuplet inside none keeps the note's ratio,
// whatever numbers it shows.
void CMusicXmlImport::NestedTupletRatio (TXmlNote& note, int& actual, int& normal)
{
    actual = note.tupletActual;
    normal = note.tupletNormal;
    const auto open = OpenTupletsAt (note);
    if (open.size() < 2 || note.tupletActual <= 0 || note.tupletNormal <= 0)
        return;
    long long top = 1;
    long long bottom = 1;
    for (TXmlTuplet* tuplet : open)
    {
        if (tuplet->startNote == note.serial)
        {
            if (tuplet->shownActual > 0 && tuplet->shownNormal > 0)
            {
                tuplet->actual = tuplet->shownActual;
                tuplet->normal = tuplet->shownNormal;
            }
            else if (tuplet != open.front())
            {
                const long long ownTop = static_cast<long long> (note.tupletActual) * bottom;
                const long long ownBottom = static_cast<long long> (note.tupletNormal) * top;
                const long long common = std::gcd (ownTop, ownBottom);
                if (ownTop / common <= 255 && ownBottom / common <= 255)
                {
                    tuplet->actual = static_cast<int> (ownTop / common);
                    tuplet->normal = static_cast<int> (ownBottom / common);
                }
            }
        }
        if (tuplet->actual <= 0 || tuplet->normal <= 0)
            return;
        top *= tuplet->actual;
        bottom *= tuplet->normal;
    }
    const long long common = std::gcd (top, bottom);
    actual = static_cast<int> (std::min (top / common, 0xFFFFLL));
    normal = static_cast<int> (std::min (bottom / common, 0xFFFFLL));
    // Until its tuplets stand, the record holds the whole time where it
    // fits, so that the measure's clocks are right meanwhile; building the
    // tuplets gives it the innermost ratio.
    const bool fits = actual <= 255 && normal <= 255;
    note.tupletActual = fits ? actual : open.back()->actual;
    note.tupletNormal = fits ? normal : open.back()->normal;
}

// The beam, glissando, tie, slur and tuplets that end on the note just made.
bool CMusicXmlImport::CompleteSpanners (const TXmlNote& note)
{
    TXmlPart& part = Part();
    bool built = true;
    TXmlBeam& beam = note.grace ? part.voiceGraceBeams[static_cast<std::size_t> (note.voice)]
                                : part.voiceBeams[static_cast<std::size_t> (note.voice)];
    if (note.beamComplete && beam.count > 0
        && std::all_of (beam.lines.begin(), beam.lines.begin() + beam.count, [] (const TXmlBeamLevel& l) { return l.ended; }))
    {
        if (! AddBeam (beam))
            return false;
        beam = TXmlBeam {};
    }

    const int clock = std::max (0, m_clock - m_graceOffset);
    if (note.glissIn)
        if (auto gliss = TakeFirst (part.glisses, [&note] (const TXmlGliss& g) {
                return g.endStaff == note.staff && g.endVoice == note.voice && g.endStep == note.step
                       && g.endOctave == note.octave && g.endAlter == note.alter;
            }))
        {
            gliss->endMeasure = note.measure;
            gliss->endClock = clock;
            const TInsertion saved = m_insert;
            built = AddGlissando (*gliss) && built;
            m_insert = saved;
        }
    if (note.tieIn)
    {
        // A stop ends the latest tie of its pitch opened before this note (a
        // note in a tied chain opens one too): a start left without its stop
        // keeps waiting rather than taking this one.
        const auto samePitch = [&note] (const TXmlTie& t) {
            return t.staff == note.staff && t.step == note.step && t.octave == note.octave && t.alter == note.alter
                   && t.startNote != note.serial && ! t.leaving;
        };
        const auto latest = std::find_if (part.ties.rbegin(), part.ties.rend(), [&note, &samePitch] (const TXmlTie& t) {
            return samePitch (t) && t.voice == note.voice;
        });
        // A score's tie stays in its voice: one from another voice (of this
        // measure or the one before) leaves its note instead, and this head
        // is struck.
        const auto otherVoice = std::find_if (part.ties.rbegin(), part.ties.rend(), [&note, &samePitch] (const TXmlTie& t) {
            return samePitch (t) && t.voice != note.voice && note.measure - t.startMeasure <= 1;
        });
        if (latest != part.ties.rend() || otherVoice != part.ties.rend())
        {
            const auto taken = latest != part.ties.rend() ? latest : otherVoice;
            TXmlTie tie = *taken;
            part.ties.erase (std::next (taken).base());
            tie.endMeasure = note.measure;
            tie.endClock = clock;
            tie.leaving = taken == otherVoice;
            const TInsertion saved = m_insert;
            built = AddTie (tie) && built;
            m_insert = saved;
        }
    }

    // Tuplets are built in list order and dropped whatever the result. One
    // inside another waits for the outer one, so that the members' clocks
    // never pass through the inner ratio alone (a note made meanwhile
    // would land among them).
    const bool enclosed = std::any_of (part.tuplets.begin(), part.tuplets.end(), [&note] (const TXmlTuplet& t) {
        return t.voice == note.voice && t.started && ! t.stopped && t.startMeasure == note.measure;
    });
    const auto ready = [&note, enclosed] (const TXmlTuplet& t) {
        return t.voice == note.voice && t.started && t.stopped && ! (enclosed && t.startMeasure == note.measure);
    };
    for (TXmlTuplet& tuplet : part.tuplets)
        if (ready (tuplet))
        {
            CBar* startBar = m_pScore->GetBar (tuplet.startMeasure);
            CBar* endBar = m_pScore->GetBar (tuplet.startMeasure + std::max (0, tuplet.endMeasure - tuplet.startMeasure));
            if (startBar != nullptr && endBar != nullptr)
            {
                tuplet.startSlot = std::clamp (startBar->ClockToPos (std::max (0, tuplet.startClock), false), 0, MAX_SLOT);
                tuplet.endSlot = endBar->ClockToPos (tuplet.endClock, false);
            }
        }
    for (std::size_t i = 0; i < part.tuplets.size();)
    {
        const TXmlTuplet tuplet = part.tuplets[i];
        if (ready (tuplet))
        {
            part.tuplets.erase (part.tuplets.begin() + static_cast<std::ptrdiff_t> (i));
            const TInsertion saved = m_insert;
            AddTuplet (tuplet);
            m_insert = saved;
        }
        else
            ++i;
    }
    return built;
}

// At a measure's end: the open normal beams are closed and built there,
// then the slurs completed in it.
bool CMusicXmlImport::FinishMeasureSpanners()
{
    TXmlPart& part = Part();
    bool built = true;
    for (TXmlBeam& beam : part.voiceBeams)
    {
        if (beam.count == 0 || ! beam.lines[0].started)
            continue;
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            line.ended = true;
            // A line that only began ends where it began.
            if (line.endMeasure < line.startMeasure || (line.endMeasure == line.startMeasure && line.endClock < line.startClock))
            {
                line.endMeasure = line.startMeasure;
                line.endClock = line.startClock;
                line.endStaff = line.startStaff;
            }
        }
        if (! AddBeam (beam))
            built = false;
        beam = TXmlBeam {};
    }
    for (const TXmlSlur& slur : part.finishedSlurs)
        if (! AddSlur (slur))
            built = false;
    part.finishedSlurs.clear();
    // A stop whose start never came in its measure ends nothing.
    part.earlySlurStops.clear();
    return built;
}

// A tie when the next note of its voice is the stop note; automatic ties
// take the note's own tie directions.
bool CMusicXmlImport::AddTie (const TXmlTie& request)
{
    TXmlTie tie = request;
    if (tie.endMeasure - tie.startMeasure > 1)
    {
        tie.endMeasure = tie.startMeasure + 1;
        tie.endClock = 0;
    }
    const int span = std::max (0, tie.endMeasure - tie.startMeasure);
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (tie.startMeasure, tie.startClock, tie.staff, bar, trkBar))
        return true;
    m_insert.voice = tie.voice;
    int slot = m_insert.slot;
    CBar* endBar = m_pScore->GetBar (tie.endMeasure);
    if (endBar == nullptr)
        return true;
    int endSlot = std::clamp (endBar->ClockToPos (tie.endClock, false), 0, MAX_SLOT);
    const int startPos = StaffPosition (*trkBar, slot, tie.staff, tie.step, tie.octave);
    const int pitch = PitchOf (tie.step, tie.octave, tie.alter);

    // The next note of the voice must be the one the tie ends on.
    const TItemSV sv { tie.staff, tie.voice };
    CBarItem* start = CTrkBarSearch (*trkBar).FindHeadAtClock (sv, tie.startClock, tie.grace);
    if (start != nullptr && start->m_type == NOTE_OBJ && tie.grace)
    {
        // Grace notes share their clock with the note after them until the
        // measure's places are laid out: the end is the first note after
        // the start (in the buffer) at the end clock.
        CBarItem* end = FindNoteAfter (tie, *start);
        if (end == nullptr)
            return true;
        slot = start->m_slot;
        endSlot = end->m_slot;
        auto& note = static_cast<CRawNote&> (*start);
        for (int h = 0; h < note.m_numParts; ++h)
            if (THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == PitchOf (tie.step, tie.octave, tie.alter))
                head->SetLinkBits (THeadPart::TIE_OUT, true);
    }
    else if (start != nullptr && start->m_type == NOTE_OBJ && ! tie.leaving)
    {
        int measure = tie.startMeasure;
        CBarItem* next = CTrkBarSearch (*trkBar).FindNextNote (sv, start->m_slot, &measure);
        trkBar->LinkChain();
        if (next == nullptr || measure != tie.endMeasure || next->m_slot != endSlot)
        {
            // A tie into a note further on (an arpeggio tie into a chord)
            // passes over the notes between.
            const CBarItem* end = FindTieEndNote (tie, *start);
            trkBar->LinkChain();
            if (end == nullptr)
                return true;
            endSlot = end->m_slot;
        }
    }
    if (tie.leaving)
    {
        // A tie with no end note leaves its note to the right: towards the
        // next note of its voice in the measure, else the bar line.
        if (start == nullptr || start->m_type != NOTE_OBJ)
            return true;
        slot = start->m_slot;
        endSlot = BAR_END_SLOT;
        trkBar->LinkChain();
        for (CBarItem* cursor = nullptr; trkBar->GetNextNote (cursor, sv);)
            if (cursor->m_slot > slot && ! IsGraceHead (*cursor))
                endSlot = std::min (endSlot, static_cast<int> (cursor->m_slot));
        auto& note = static_cast<CRawNote&> (*start);
        for (int h = 0; h < note.m_numParts; ++h)
            if (THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == pitch)
                head->SetLinkBits (THeadPart::TIE_OUT, true);
    }

    CBarItem* item = trkBar->CreateItem (TIE_OBJ, tie.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (tie.voice, tie.startClock, slot);
    auto& made = static_cast<CTie&> (*item);
    made.SetStaff (tie.staff);
    made.SetStartStaff (tie.staff);
    made.SetEndStaff (tie.staff);
    made.SetEnd (tie.leaving ? 0 : span, endSlot);
    made.SetStartSPos (SPos (startPos));
    made.SetEndSPos (SPos (startPos));
    made.SetPitch (pitch);
    const bool above = tie.side == 1 || (tie.side == 0 && startPos > 0);
    made.SetAbove (above);
    made.m_height = static_cast<std::int16_t> (above ? (tie.heightFactor + 1) * 25 : -25 * tie.heightFactor);
    CTrack* track = Track();
    if (track != nullptr && tie.string >= 0 && tie.fret >= 0)
    {
        std::int8_t positions[CTrack::MAX_STRINGS] = {};
        const int strings = std::min (8, track->GetLinePositions (positions));
        if (tie.string < strings)
            made.SetStartSPos (positions[tie.string]);
    }
    const int madeSPos = made.m_startSPos;
    if (! tie.leaving)
        MarkTieEnd (tie, endSlot, pitch);
    if (tie.side != 0)
        return true;
    // The note that owns the tie places its ties when the side is automatic;
    // it is looked for in the start track-bar, then in the one before it.
    CTrkBar* ownerBar = trkBar;
    CBarItem* owner = FindTieOwner (*trkBar, sv, slot, madeSPos);
    if (owner == nullptr && tie.startMeasure > 0)
        if (CTrkBar* previous = TrkBar (tie.startMeasure - 1); previous != nullptr)
        {
            previous->LinkChain();
            ownerBar = previous;
            owner = FindTieOwner (*previous, sv, slot, madeSPos);
        }
    if (owner != nullptr)
        PlaceOwnedTies (*ownerBar, static_cast<CNote&> (*owner));
    return true;
}

// The note a tie from a grace note ends on: the first note of its staff and
// voice after the start in the end measure's buffer at the tie's end clock;
// null when there is none.
CBarItem* CMusicXmlImport::FindNoteAfter (const TXmlTie& tie, CBarItem& start)
{
    CTrkBar* endTrkBar = TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr)
        return nullptr;
    endTrkBar->LinkChain();
    bool passed = tie.endMeasure != tie.startMeasure;
    CBarItem* found = nullptr;
    for (CBarItem* cursor = nullptr; found == nullptr && endTrkBar->GetNextNote (cursor, { tie.staff, tie.voice });)
    {
        if (cursor == &start)
            passed = true;
        else if (passed && cursor->m_clock == tie.endClock)
            found = cursor;
    }
    if (CTrkBar* startTrkBar = TrkBar (tie.startMeasure))
        startTrkBar->LinkChain();
    return found;
}

// The measure's let-ring ties, once all its notes are read (each leaves its
// note towards the next note of its voice).
bool CMusicXmlImport::AddLetRingTies()
{
    TXmlPart& part = Part();
    bool built = true;
    for (auto let = part.ties.begin(); let != part.ties.end();)
    {
        if (! let->leaving)
        {
            ++let;
            continue;
        }
        const TXmlTie tie = *let;
        let = part.ties.erase (let);
        const TInsertion saved = m_insert;
        built = AddTie (tie) && built;
        m_insert = saved;
    }
    return built;
}

// A later note than the start in the end measure, at the end clock, of the
// tie's staff and voice, with a head of its pitch; null when there is none
// or when a note between does not tie on.
CBarItem* CMusicXmlImport::FindTieEndNote (const TXmlTie& tie, const CBarItem& start)
{
    CTrkBar* endTrkBar = TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr || (tie.endMeasure == tie.startMeasure && tie.endClock <= start.m_clock))
        return nullptr;
    // Every note between ties on as well (an arpeggio into a chord); a note
    // between that does not ends the tie's reach.
    const auto tiesOn = [] (const CBarItem& item) {
        const auto& note = static_cast<const CRawNote&> (item);
        for (int h = 0; h < note.m_numParts; ++h)
            if (const THeadPart* head = note.GetPart (h); head != nullptr && (head->m_links & THeadPart::TIE_OUT) != 0)
                return true;
        return false;
    };
    const TItemSV sv { tie.staff, tie.voice };
    if (CTrkBar* startTrkBar = TrkBar (tie.startMeasure); startTrkBar != nullptr && tie.endMeasure != tie.startMeasure)
    {
        startTrkBar->LinkChain();
        for (CBarItem* cursor = nullptr; startTrkBar->GetNextNote (cursor, sv);)
            if (cursor != &start && cursor->m_clock > start.m_clock && ! IsGraceHead (*cursor) && ! tiesOn (*cursor))
                return nullptr;
    }
    endTrkBar->LinkChain();
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, sv);)
        if (cursor != &start && ! IsGraceHead (*cursor) && cursor->m_clock < tie.endClock
            && (tie.endMeasure != tie.startMeasure || cursor->m_clock > start.m_clock) && ! tiesOn (*cursor))
            return nullptr;
    const int pitch = PitchOf (tie.step, tie.octave, tie.alter);
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, sv);)
    {
        if (cursor == &start || cursor->m_clock != tie.endClock || IsGraceHead (*cursor))
            continue;
        const auto& note = static_cast<const CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts; ++h)
            if (const THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == pitch)
                return cursor;
    }
    return nullptr;
}

// The head a tie ends on is tied in, as the score keeps it for every tie,
// also where the file's note said nothing of the tie's end: the note at the
// tie's end clock (else the first at its end slot) with a head of its pitch.
void CMusicXmlImport::MarkTieEnd (const TXmlTie& tie, int endSlot, int pitch)
{
    CTrkBar* endTrkBar = TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr)
        return;
    endTrkBar->LinkChain();
    THeadPart* atSlot = nullptr;
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, { tie.staff, tie.voice });)
    {
        if (cursor->m_slot != endSlot)
            continue;
        auto& note = static_cast<CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts; ++h)
        {
            THeadPart* head = note.GetPart (h);
            if (head == nullptr || head->m_pitch != pitch)
                continue;
            if (cursor->m_clock == tie.endClock)
            {
                head->SetLinkBits (THeadPart::TIE_IN, true);
                return;
            }
            if (atSlot == nullptr)
                atSlot = head;
        }
    }
    if (atSlot != nullptr)
        atSlot->SetLinkBits (THeadPart::TIE_IN, true);
}

// Ties whose stop never came, at the part's end: each ends on the next note
// of its voice when that note has the tie's pitch, as a player reads it.
bool CMusicXmlImport::FinishOpenTies()
{
    TXmlPart& part = Part();
    bool built = true;
    const std::vector<TXmlTie> open = std::move (part.ties);
    part.ties.clear();
    for (TXmlTie tie : open)
    {
        CTrkBar* trkBar = TrkBar (tie.startMeasure);
        if (trkBar == nullptr)
            continue;
        trkBar->LinkChain();
        const TItemSV sv { tie.staff, tie.voice };
        CBarItem* start = CTrkBarSearch (*trkBar).FindHeadAtClock (sv, tie.startClock, tie.grace);
        if (start == nullptr || start->m_type != NOTE_OBJ)
            continue;
        int measure = tie.startMeasure;
        CBarItem* next = CTrkBarSearch (*trkBar).FindNextNote (sv, start->m_slot, &measure);
        if (next == nullptr)
            continue;
        const int pitch = PitchOf (tie.step, tie.octave, tie.alter);
        const auto& note = static_cast<const CRawNote&> (*next);
        bool samePitch = false;
        for (int h = 0; h < note.m_numParts; ++h)
            if (const THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == pitch)
                samePitch = true;
        if (! samePitch)
            continue;
        tie.endMeasure = measure;
        tie.endClock = next->m_clock;
        const TInsertion saved = m_insert;
        built = AddTie (tie) && built;
        m_insert = saved;
    }
    return built;
}

// The note of the staff and voice at the slot with a head at the staff
// position that starts a tie; null when the track-bar has none.
CBarItem* CMusicXmlImport::FindTieOwner (CTrkBar& trkBar, TItemSV sv, int slot, int sPos)
{
    for (CBarItem* cursor = nullptr; trkBar.GetNextNote (cursor, sv);)
    {
        if (cursor->m_slot != slot)
            continue;
        const auto& note = static_cast<const CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts; ++h)
        {
            const THeadPart* head = note.GetPart (h);
            if (head != nullptr && head->m_sPos == sPos && (head->m_links & THeadPart::TIE_OUT) != 0)
                return cursor;
        }
    }
    return nullptr;
}

// The note lays its ties out with the owner's track-bar current; each takes
// its side and height from the note's head (the ties are automatic here).
void CMusicXmlImport::PlaceOwnedTies (CTrkBar& trkBar, CNote& note)
{
    CTrkBar* const savedCurrent = gCurTrkBar;
    gCurTrkBar = &trkBar;
    note.AlignTies (m_partIndex, true);
    gCurTrkBar = savedCurrent;
}

// A slur from its start note to the first note at its end clock.
bool CMusicXmlImport::AddSlur (const TXmlSlur& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return true;
    m_insert.voice = request.voice;
    const int slot = m_insert.slot;
    int clef = 0;
    const int startPos = StaffPosition (*trkBar, slot, request.staff, request.step, request.octave, &clef);
    CBar* endBar = m_pScore->GetBar (request.endMeasure);
    CTrkBar* endTrkBar = TrkBar (request.endMeasure);
    if (endBar == nullptr || endTrkBar == nullptr)
        return true;
    int endSlot = std::clamp (endBar->ClockToPos (request.endClock, false), 0, MAX_SLOT);
    endTrkBar->LinkChain();
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, { -1, -1 });)
        if (cursor->m_clock == request.endClock)
        {
            endSlot = cursor->m_slot;
            break;
        }
    trkBar->LinkChain();
    CBarItem* item = trkBar->CreateItem (SLUR_OBJ, request.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (request.voice, request.startClock, slot);
    auto& slur = static_cast<CSlur&> (*item);
    slur.SetStaff (request.staff);
    slur.SetStartStaff (request.staff);
    slur.SetStartSPos (SPos (startPos));
    slur.SetPitch (PitchOf (request.step, request.octave, request.alter));
    slur.m_style = static_cast<std::uint8_t> (request.lineType != 0 ? 1 : 0);
    slur.SetEnd (std::max (0, request.endMeasure - request.startMeasure), endSlot);
    slur.SetEndSPos (SPos (ClefInfo (clef).posOffset + std::clamp (request.endStep, 0, 6) + 7 * (request.endOctave - 4)));
    slur.SetEndStaff (request.endStaff);
    slur.m_startHOffset = slur.m_endHOffset = 0;
    slur.m_ctrlX0 = 256;
    slur.m_ctrlX1 = 768;
    slur.SetAbove (request.side == 1);
    slur.m_ctrlY0 = slur.m_ctrlY1 = static_cast<std::int16_t> (request.side == 1 ? -100 : 100);
    return true;
}

// A straight or wavy line from the start note to the end note.
bool CMusicXmlImport::AddGlissando (const TXmlGliss& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return true;
    m_insert.voice = request.voice;
    const int slot = m_insert.slot;
    const int startPos = StaffPosition (*trkBar, slot, request.staff, request.step, request.octave);
    CBar* endBar = m_pScore->GetBar (request.endMeasure);
    CTrkBar* endTrkBar = TrkBar (request.endMeasure);
    if (endBar == nullptr || endTrkBar == nullptr)
        return true;
    const int endSlot = std::clamp (endBar->ClockToPos (request.endClock, false), 0, MAX_SLOT);
    const int endPos = StaffPosition (*endTrkBar, endSlot, request.endStaff, request.endStep, request.endOctave);
    trkBar->LinkChain();
    CBarItem* item = trkBar->CreateItem (GLISSANDO_OBJ, request.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (request.voice, request.startClock, slot);
    auto& gliss = static_cast<CGlissando&> (*item);
    gliss.SetStaff (request.staff);
    gliss.SetStartStaff (request.staff);
    gliss.SetEndStaff (request.staff);
    gliss.SetStartSPos (SPos (startPos));
    gliss.SetEndSPos (SPos (endPos));
    gliss.m_lineThickness = 16;
    gliss.SetWavy (request.straight != 0 ? CGlissando::STRAIGHT : CGlissando::WAVY);
    gliss.m_startHOffset = 150;
    gliss.m_endHOffset = -50;
    gliss.SetEnd (std::max (0, request.endMeasure - request.startMeasure), endSlot);
    return true;
}

// A tuplet over the notes and rests of its voice from its start to its end
// slot (at most MAX_TUPLET_MEMBERS of them; the rest stay outside).
bool CMusicXmlImport::AddTuplet (const TXmlTuplet& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return true;
    m_insert.voice = request.voice;
    if (request.startSlot >= 0)
        m_insert.slot = request.startSlot;
    const int startSlot = m_insert.slot;
    TTupletInfo info;
    info.kind = request.shape == 1 ? TTupletInfo::CURVE : (request.shape == -1 ? TTupletInfo::NUMBER_ONLY : TTupletInfo::BROKEN_BRACKET);
    info.top = request.actual;
    info.bottom = request.normal;
    info.showSecond = request.numberDisplay == 2;
    info.voice = request.voice;
    info.staff = request.staff;
    info.clock = request.startClock;
    info.slot = startSlot;
    const int signIndex = Part().clefPerStaff[static_cast<std::size_t> (std::clamp (request.staff, 0, 3))];
    const int clef = CLEF_SIGNS[std::clamp (signIndex, 0, static_cast<int> (std::size (CLEF_SIGNS)) - 1)].clef;
    info.startSPos = ClefInfo (clef).posOffset + std::clamp (request.step, 0, 6) + 7 * (request.octave - 4);
    CBar* endBar = m_pScore->GetBar (request.startMeasure + std::max (0, request.endMeasure - request.startMeasure));
    const int endSlot = request.endSlot >= 0 ? request.endSlot : endBar != nullptr ? endBar->ClockToPos (request.endClock, false) : MAX_SLOT;

    std::array<CBarItem*, MAX_TUPLET_MEMBERS> members {};
    int count = 0;
    trkBar->LinkChain();
    for (CBarItem* cursor = nullptr; count < MAX_TUPLET_MEMBERS && trkBar->GetNextHead (cursor, { -1, request.voice });)
        if (cursor->m_slot >= startSlot && cursor->m_slot <= endSlot)
            members[static_cast<std::size_t> (count++)] = cursor;
    if (count == 0)
        return true;
    CalcTupletInfo (members.data(), count, info);
    info.kind = request.shape == 1 ? TTupletInfo::CURVE : (request.shape == -1 ? TTupletInfo::NUMBER_ONLY : TTupletInfo::BROKEN_BRACKET);
    info.showSecond = request.numberDisplay == 2;
    CBarItem* made = CTrkBarEntry (*trkBar).CreateTuplet (info);
    if (made == nullptr)
        return false;
    auto& tuplet = static_cast<CTuplet&> (*made);
    tuplet.SetFlag (CTuplet::HAS_BRACKET, request.bracket);
    tuplet.SetFlag (CTuplet::SHOW_SECOND, request.numberDisplay == 2);
    return true;
}

// --- Beams

// One "beam" element of a note into its voice's pending beam.
void CMusicXmlImport::ReadBeam (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = Part();
    TXmlBeam& beam = note.grace ? part.voiceGraceBeams[static_cast<std::size_t> (note.voice)]
                                : part.voiceBeams[static_cast<std::size_t> (note.voice)];
    const int level = std::clamp (IntAttribute (element, "number", 1) - 1, 0, 7);
    note.hasBeam = true;
    const juce::String text = GetElementText (element).trim();
    const int clock = std::max (0, m_clock - m_graceOffset);
    // Lines past the record's room are dropped: the beam update takes its
    // lines from the notes again.
    const auto append = [&] (bool ended, int hook) {
        if (beam.count >= TXmlBeam::MAX_LINES)
            return;
        TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (beam.count++)];
        line = TXmlBeamLevel {};
        line.level = level;
        line.started = true;
        line.ended = ended;
        line.startMeasure = line.endMeasure = note.measure;
        line.startClock = line.endClock = clock;
        line.startStaff = line.endStaff = note.staff;
        line.hook = hook;
    };
    const auto openLine = [&beam, level] () -> TXmlBeamLevel* {
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            if (line.started && ! line.ended && line.level == level)
                return &line;
        }
        return nullptr;
    };
    const auto begin = [&] {
        if (level == 0)
            beam = TXmlBeam {};
        note.beamBegins = true;
        beam.measure = note.measure;
        beam.voice = note.voice;
        beam.grace = note.grace;
        beam.staff = note.staff;
        append (false, 0);
    };
    if (text == "begin")
        begin();
    else if (text == "continue")
    {
        if (TXmlBeamLevel* line = openLine())
        {
            line->endMeasure = note.measure;
            line->endClock = clock;
            line->endStaff = note.staff;
        }
        else
            begin();
    }
    else if (text == "end")
    {
        note.beamComplete = true;
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            if ((level == 0 || line.level == level) && line.started && ! line.ended)
            {
                line.ended = true;
                line.endMeasure = note.measure;
                line.endClock = clock;
                line.endStaff = note.staff;
                if (level != 0)
                    break;
            }
        }
    }
    else if (text == "backward hook")
        append (true, -1);
}

// A beam item of the pending beam's lines, then rebuilt from its notes.
bool CMusicXmlImport::AddBeam (const TXmlBeam& pending)
{
    if (pending.count <= 0)
        return true;
    const TXmlBeamLevel& first = pending.lines[0];
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (first.startMeasure, first.startClock, pending.staff, bar, trkBar))
        return true;
    m_insert.voice = pending.voice;
    const int base = first.startMeasure;
    const int count = std::min (pending.count, TXmlBeam::MAX_LINES);
    CBarItem* item = trkBar->CreateItem (BEAM_OBJ, first.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (pending.voice, first.startClock, m_insert.slot);
    if (count > 1)
    {
        item = trkBar->GetItems()->ResizeItem (item, (count - 1) * CBeam::LEVEL_SIZE);
        if (item == nullptr)
            return false;
    }
    auto* beam = static_cast<CBeam*> (item);
    beam->SetStaff (pending.staff);
    beam->SetOption (CBeam::GRACE, pending.grace);
    beam->m_staves = static_cast<std::uint8_t> ((first.startStaff & CBeam::START_STAFF_MASK)
                                                | ((first.endStaff & CBeam::START_STAFF_MASK) << CBeam::END_STAFF_SHIFT));
    beam->m_numLevels = static_cast<std::uint8_t> (count);
    beam->SetOption (CBeam::BEAT_BOUND, first.endMeasure == first.startMeasure);
    beam->m_staffByte = static_cast<std::uint8_t> (beam->m_staffByte | BAR_ITEM_NEEDS_UPDATE);
    for (int i = 0; i < count; ++i)
    {
        const TXmlBeamLevel& line = pending.lines[static_cast<std::size_t> (i)];
        TBeamLevel* record = beam->GetLevel (i);
        if (record == nullptr)
            break;
        *record = TBeamLevel {};
        record->m_flags = static_cast<std::uint8_t> (((std::clamp (line.level, 0, 6) + 1) << TBeamLevel::LEVEL_SHIFT)
                                                     | (line.hook != 0 ? TBeamLevel::FRACTIONAL : 0)
                                                     | (line.hook == -1 ? TBeamLevel::FRACTIONAL_LEFT : 0)
                                                     | (line.leftUp ? TBeamLevel::LEFT_UP : 0) | (line.rightUp ? TBeamLevel::RIGHT_UP : 0));
        record->m_tuplet = static_cast<std::uint8_t> (line.tuplet);
        record->m_startBar = static_cast<std::uint8_t> (std::clamp (line.startMeasure - base, 0, 255));
        record->m_endBar = static_cast<std::uint8_t> (std::clamp (line.endMeasure - base, 0, 255));
        CBar* startBar = m_pScore->GetBar (line.startMeasure);
        record->m_startSlot = static_cast<std::int16_t> (startBar != nullptr ? std::clamp (startBar->ClockToPos (line.startClock, false), 0, MAX_SLOT) : 0);
        int endSlot = -1;
        if (CTrkBar* endTrkBar = TrkBar (line.endMeasure))
        {
            endTrkBar->LinkChain();
            for (TItemType type : { NOTE_OBJ, REST_OBJ })
                for (CBarItem* cursor = nullptr; endSlot < 0 && endTrkBar->GetNextItemOfType (cursor, type, { pending.staff, pending.voice });)
                    if (cursor->m_clock == line.endClock)
                        endSlot = cursor->m_slot;
        }
        if (endSlot < 0)
            if (CBar* endBar = m_pScore->GetBar (line.endMeasure))
                endSlot = std::clamp (endBar->ClockToPos (line.endClock, false), 0, MAX_SLOT);
        record->m_endSlot = static_cast<std::int16_t> (std::max (0, endSlot));
        // Only the primary takes the ends' starting offsets, which the beam's
        // placement then replaces. The beam update keeps a secondary level's
        // offsets, and the drawing adds them to the level's step from the
        // primary: any offset there pulls the level off its primary.
        const bool primary = i == 0;
        record->m_startVOffset = static_cast<std::int16_t> (primary && ! line.leftUp ? -25 : 0);
        record->m_endVOffset = static_cast<std::int16_t> (primary && ! line.rightUp ? -25 : 0);
    }
    trkBar->LinkChain();
    // Grace notes join their beam at their main note's clock, which the
    // layout gives them: their beams are built over them there.
    if (pending.grace)
        return true;
    try
    {
        InitAutoBeam (m_pScore, *trkBar, false, 0, pending.grace);
        UpdateBeam (*beam, 1);
    }
    catch (const TError&)
    {
        return false;
    }
    return true;
}

// --- Lyrics

namespace
{
    // The row a lyric line already took: the same number and name, or, when
    // the lyric leaves one of them out, the first line of the other; -1 none.
    int KnownLyricRow (const TXmlPart& part, const juce::String& number, const juce::String& name, int occurrence)
    {
        for (const TXmlLyricLine& line : part.lyricLines)
            if (line.occurrence == occurrence && line.number == number && line.name == name)
                return line.row;
        for (const TXmlLyricLine& line : part.lyricLines)
            if (line.occurrence == occurrence
                && ((name.isEmpty() && line.number == number) || (number.isEmpty() && line.name == name)))
                return line.row;
        return -1;
    }

    // A new line takes the row of its number when that row is free (number
    // "2" the second row), else the first free row; with every row taken, the last.
    int ClaimLyricRow (TXmlPart& part, const juce::String& number, const juce::String& name, int occurrence)
    {
        std::uint32_t taken = 0;
        for (const TXmlLyricLine& line : part.lyricLines)
            taken |= 1u << line.row;
        int row = number.containsOnly ("0123456789") && number.isNotEmpty() ? LeadingInt (number) - 1 : -1;
        if (row < 0 || row >= CLyric::NUM_VERSES || (taken & (1u << row)) != 0)
        {
            row = CLyric::NUM_VERSES - 1;
            for (int r = 0; r < CLyric::NUM_VERSES; ++r)
                if ((taken & (1u << r)) == 0)
                {
                    row = r;
                    break;
                }
        }
        part.lyricLines.push_back ({ number, name, occurrence, row });
        return row;
    }

    // The verse row of a lyric line. A line is known by its "number" and
    // "name" together: a number that is no row ("iij"), and lines of one
    // number told apart by their names, take free rows of their own; a
    // second lyric of the same line on one note is a line of its own too, so
    // no syllable of a note covers another.
    int LyricRow (TXmlPart& part, TXmlNote& note, const juce::String& number, const juce::String& name)
    {
        const juce::String lineNumber = number.isEmpty() && name.isEmpty() ? juce::String ("1") : number;
        int row = 0;
        for (int occurrence = 0; occurrence < CLyric::NUM_VERSES; ++occurrence)
        {
            row = KnownLyricRow (part, lineNumber, name, occurrence);
            if (row < 0)
                row = ClaimLyricRow (part, lineNumber, name, occurrence);
            if ((note.lyricRows & (1u << row)) == 0)
                break;
        }
        note.lyricRows |= 1u << row;
        return row;
    }
}

// Verse, syllable, hyphen and extender of a note's lyric; the syllable at the note,
// none for a lyric that only carries an extender on.
void CMusicXmlImport::ReadLyric (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlLyric lyric;
    lyric.measure = note.measure;
    lyric.staff = note.staff;
    // The syllable belongs to its note's voice.
    lyric.voice = note.voice;
    lyric.font = m_lyricFont;
    ReadFontAttributes (element, lyric.font);
    lyric.defaultX = IntAttribute (element, "default-x", 0);
    lyric.defaultY = IntAttribute (element, "default-y", 0);
    if (lyric.defaultY == 0)
        lyric.defaultY = 40;
    lyric.verse = LyricRow (Part(), note, element.getStringAttribute ("number").trim(), element.getStringAttribute ("name").trim());
    bool hasText = false;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "syllabic")
        {
            const juce::String syllabic = GetElementText (*child).trim();
            lyric.dash = syllabic == "begin" || syllabic == "middle";
        }
        else if (tag == "extend")
            lyric.extend = true;
        else if (tag == "text")
        {
            lyric.text = GetElementText (*child);
            hasText = true;
        }
    }
    // A lyric with an extender but no text only carries the line of the
    // syllable before it on (or ends it there): it is no syllable itself.
    if (lyric.extend && ! hasText)
        return;
    lyric.clock = std::max (0, m_clock - m_graceOffset);
    AddLyric (lyric);
}

// The syllable's record with its text (cut to what a record holds), and
// the verse's row offset, set once per part.
bool CMusicXmlImport::AddLyric (const TXmlLyric& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return true;
    alignas (CLyric) std::uint8_t storage[CLyric::MAX_RECORD_LENGTH + 2] = {};
    auto& lyric = *reinterpret_cast<CLyric*> (storage);
    lyric.Init (LYRIC_OBJ, CLyric::RECORD_LENGTH);
    lyric.IBarItem (request.voice, request.clock, m_insert.slot);
    lyric.SetStaff (request.staff);
    lyric.SetFlag (CLyric::IS_DASH, request.dash);
    lyric.SetFlag (CLyric::HAS_UNDERLINE, request.extend);
    lyric.m_verse = static_cast<std::int16_t> (std::clamp (request.verse, 0, CLyric::NUM_VERSES - 1));
    lyric.m_font = request.font;
    lyric.SetText (request.text);
    trkBar->InsertItem (lyric, false);

    const auto verse = static_cast<std::size_t> (lyric.m_verse);
    std::int32_t& offset = Part().verseOffsets[verse];
    if (offset == 0)
        offset = static_cast<std::int32_t> (std::clamp<std::int64_t> (-200 - static_cast<std::int64_t> (request.defaultY) * 100 / 10, -32768, 32767));
    if (const CLine* line = bar->GetLine())
        if (CStaff* staff = line->GetStaff (m_partIndex))
            staff->m_lyricOffsets[verse] = static_cast<std::int16_t> (offset);
    return true;
}
