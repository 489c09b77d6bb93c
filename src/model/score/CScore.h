#pragma once

#include "model/score/TGroupName.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CBeatChartCache.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScoreLists.h"
#include "model/score/CScoreParts.h"
#include "model/score/CUndoList.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TPaper.h"
#include "model/score/TTextBlock.h"
#include "model/score/TTitleText.h"
#include "model/score/TBarCarry.h"
#include "model/score/TTempoMap.h"
#include "model/score/TTimeCodeSettings.h"
#include "model/score/TScoreContext.h"
#include "model/score/TLoopRange.h"
#include "model/score/TOutputDevice.h"
#include "render/TFontStorage.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "render/CRect.h"
#include "render/TFontMapEntry.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class CScoreTask;
class CSelect;
struct CBarItem;
struct TBeatPosition;

// The hit-point records (film cues) of a score's marker list, in order.
using TMarkerList = std::vector<std::vector<std::uint8_t>>;

// The score document: the layout model (tracks, measures, systems, pages,
// page items), the document settings, the paper, the current position and
// the undo list. gScore is the score shown and edited, gMainScore its main
// score (a part score's parent). The relinking and timing, the re-flow into
// systems and pages, the structure edits and the undo list are worked by
// CScoreTiming, CScoreReflow, CScoreStructure and CUndoList, the units and
// paper by CScoreGeometry, the current position by CScorePosition, and the
// other families by the CScore... helpers named at their calls; the score
// keeps the calls and, but for the undo list's tasks, the data.
//
// Units: score units of 1/1200 inch for the paper and page geometry; item
// units of 1/75 inch (16 score units); view units are pixels of the page
// view: one item unit is (zoom + 25) / 100 of them on the screen and 4 while
// printing. Indexes are 0-based; -1 as an index argument means the current
// one of the score's context.
// The fixed-bars and systems-per-page settings of a layout: the score's, or
// a part's in their place.
struct TBarsPerSystem
{
    bool barsPerSystem = false;
    bool barsEvenly = false;
    int lowerBarCount = 2;
    int upperBarCount = 4;
    bool systemsPerPage = false;
    int minSystemsPerPage = 2;
    int maxSystemsPerPage = 9;
};

class CScore
{
public:
#pragma pack(push, 1)
    // The layout settings block: TLayout's fields at fixed places, the two
    // spare bytes not kept.
    struct TLayoutBlock
    {
        std::uint8_t multiRests;
        std::uint8_t showMRRange;
        std::uint8_t showMRBelow;
        std::uint8_t spare3;
        std::int16_t minMulti;
        std::int16_t maxMulti;
        std::uint8_t barsPerSystem;
        std::uint8_t barsEvenly;
        std::int16_t lowerBarCount;
        std::int16_t barCount;
        std::uint8_t systemsPerPage;
        std::uint8_t spare15;
        std::int16_t minSystemsPerPage;
        std::int16_t maxSystemsPerPage;
    };
#pragma pack(pop)

    // The version stamp a new score carries: major in the high byte, minor
    // in the low byte, and the release number.
    static constexpr int PROGRAM_VERSION = 0x0552;       // 5.82
    static constexpr int PROGRAM_MIN_VERSION = 0x0500;   // 5.0: the oldest program that reads our files
    static constexpr int PROGRAM_RELEASE = 5;
    // A page scale of 0 (from a file) counts as this.
    static constexpr int DEFAULT_PAGE_SCALE = 100;

    // The layout settings ("Layout" of the score file).
    struct TLayout
    {
        bool multiRests = true;         // gather empty measures into multi-measure rests
        bool showMRRange = false;
        bool showMRBelow = false;
        std::int16_t minMulti = 3;
        std::int16_t maxMulti = 16;
        bool barsPerSystem = false;     // fixed number of measures per system
        bool barsEvenly = false;
        std::int16_t lowerBarCount = 2;
        std::int16_t barCount = 4;      // measures per system with barsPerSystem
        bool systemsPerPage = false;
        std::int16_t minSystemsPerPage = 2;
        std::int16_t maxSystemsPerPage = 9;
    };

    // The document settings ("Settings", "Chords", "TimeCode" of the score file).
    struct TSettings
    {
        // The version, minimum version and release the score was written
        // with (major x 256 + minor).
        std::int16_t version[3] = { PROGRAM_VERSION, PROGRAM_MIN_VERSION, PROGRAM_RELEASE };
        bool filledRests = true;
        bool landScape = false;         // paper width and height swap
        bool transposed = false;
        bool separations = false;
        bool separationsRight = false;
        bool rightJustifyTrackNames = false;
        bool wingedRepeats = false;
        bool leftEdge = true;
        bool showRulers = false;
        bool showVoiceColors = false;
        bool showMargins = true;
        bool doubleBarAtEnd = true;
        bool centerSingleNotes = false;
        bool showAsBooklet = false;
        bool showGrid = false;
        bool printCueNotes = true;
        std::int8_t capoPos = 0;
        std::int8_t capoTextPos = 0;
        std::int8_t numberSystem = 0;
        std::uint8_t fileType = 0;
        std::int8_t playStyle = 0;
        bool playRepeats = false;
        bool showFrames = false;
        bool bassBelow = false;
        bool replaceOmit = false;
        bool largeChords = false;
        bool showInvisibles = false;
        bool solidBarre = false;
        bool showLegend = false;
        bool nashville = false;
        bool halfDim = false;
        bool omitMaj7 = false;
        bool omitSus4 = false;
        bool grooveSymbols = false;
        bool loweredAccidentals = false;
        bool showGroupNames = false;
        bool showGroupAbbr = false;
        bool useAlternateMeterOnParts = false;
        // Per chord component (major, minor, major7, sus, aug, alterations).
        std::int16_t chordSpelling[6] = {};
        std::int16_t chordBaseline[6] = { 1, 1, 1, 1, 1, 1 };
        std::int16_t chordScale[6] = { 80, 80, 80, 80, 80, 80 };
        bool parenAlterations = false;
        bool parenModifiers = false;
        bool parenMajor7 = false;
        std::int16_t belowStyle = 0;
        std::int16_t multiRestPct = 90;
        std::int16_t viewType = 0;
        std::int16_t viewFitType = 0;
        TTimeCodeSettings timeCode;     // "TimeCode"
        std::int16_t trackHeight = 44;  // row height of the track view
    };

    // The film-cue lines above the systems ("HollywoodLines").
    struct THollywoodLines
    {
        std::int16_t lineWidth = 12;
        std::int16_t lineXOffset = 0;
        std::int16_t lineYOffset = 0;
        std::int16_t topGap = 0;
        std::int16_t bottomGap = 0;
        // The centre position the time-signature task last gave the lines;
        // kept while the program runs, never written to the score file.
        std::int16_t centerHPos = 0;
    };

    // A named set of tracks, by their unique ids (at most 256).
    struct TTrackSet
    {
        static constexpr int MAX_TRACK_IDS = 256;
        juce::String name;
        std::vector<std::int32_t> trackIds;
    };

    // The print settings.
    struct TPrinter
    {
        std::int32_t duplex = 0;
        std::int32_t sizeIndex = 0;
        std::int32_t scale = 100;       // percent
        std::int32_t source = 0;
        juce::String name;
    };

    // An empty score with the defaults: no tracks, measures, systems or pages.
    // It touches no program-wide state.
    CScore();
    // Destroy, then DestroyData; when this is gScore (gMainScore) that is
    // cleared, and so is gFontMap with the current score.
    ~CScore();
    // Installs the score look-ups (gScoreLinks) and the system's part of the
    // chain (gSystemChainHook); called by InstallProgramLinks.
    static void InstallLinks();

    CScore (const CScore&) = delete;
    CScore& operator= (const CScore&) = delete;

    // First release step: the undo list, the containers, the own system's staves.
    void Destroy();
    // Second release step: the strings and lists.
    void DestroyData();

    // --- Counts and lookups (-1: the current index) ---
    int GetNumTracks() const;
    int GetNumBars() const;
    int GetNumLines() const;                  // 1 in the linear view
    int GetNumPages() const;                  // 1 in the linear view
    CTrack* GetTrack (int index);
    // Gives the score its audio graph (made when it has none) and every
    // track without an insert a new one; with resetDevices every track
    // plays on built-in player 0. Nothing while a score is only previewed.
    void CreateTrackInstances (bool resetDevices);
    const CTrack* GetTrack (int index) const;
    CBar* GetBar (int index);
    CLine* GetLine (int index);               // the own system in the linear view
    CPage* GetPage (int index);               // the own page in the linear view
    // The track-bar of a track in a measure; null when either is out of range.
    CTrkBar* GetTrkBar (int track, int measure);
    bool IsEmpty() const;                     // no track or no measure
    int GetNumPageItems() const;
    // The n-th page item (0 <= n < GetNumPageItems()); null past the list.
    CBarItem* GetPageItem (int n);
    // Cuts the page item out of the page-item list (nothing for a record
    // that does not lie in it).
    void RemovePageItem (CBarItem* item);
    // The page index a page item belongs to, and setting it.
    static int GetPageItemPage (const CBarItem& item);
    static void SetPageItemPage (CBarItem& item, int page);
    // The page whose systems hold a measure, -1 when none.
    int GetPageOfLine (int measure);
    // The first measure of a page's first system, -1 when there is no such page.
    int GetLineOfPage (int page);
    // Whether the linear view is on.
    bool IsLinearView() const { return m_bLinearView; }
    // Raises the number of lyric verses in use to at least count.
    void RaiseVersesInUse (int count) { m_versesInUse = std::max (m_versesInUse, count); }

    // The staff type and clef a new staff of track i takes (0 and 0 when the
    // track does not exist).
    void GetTrackStaffSettings (int track, int& staffType, int& clef);
    // Whether track i is hidden.
    bool IsTrackHidden (int track);

    // --- Current position (CScorePosition does the work; the note steps
    // are CScoreNavigation's, the tracks' sound CScoreChannels's) ---
    // The context with its indexes clamped and its pointers refreshed.
    TScoreContext& GetContext();
    // Copies the context (as it stands) into a record.
    void CopyContext (TScoreContext& target) const { target = m_context; }
    // Stores the current voice (0-7).
    void SetVoice (int voice) { m_context.m_voice = voice; }
    // Stores the horizontal position (1/1024 of the note area).
    void SetHPos (int position) { m_context.m_hPos = position; }
    // Makes a position current: track (-1 current), staff (-1 keep), measure
    // (-1 current), clock (-1 keep). A hidden track gives way to the first
    // track that is not hidden (when all are hidden the asked one is shown
    // again). Answers the playback time of the position in milliseconds
    // (0 for an empty score).
    double SetCurPosition (int track, int staff, int measure, int clock);
    // Stores the clock and its horizontal position, then SetCurPosition.
    void SetCurClock (int measure, int clock);
    // Makes the first note or rest of a track-bar (-1: current track or
    // measure) current and selected, in place of the selection; a single
    // selected note passes on which of its heads was selected, counted from
    // the stem's end. The position moves to that measure.
    void SelectAtCursor (int track, int measure);
    // SelectAtCursor for a track and measure: the first note or rest of
    // the track-bar made current and selected in place of the selection.
    void SelectFirstNoteOfMeasure (int track, int measure) { SelectAtCursor (track, measure); }
    // Where a note step lands: the note or rest, the head part selected
    // (WHOLE_ITEM_PART: the whole item), its measure and track-bar; no item
    // when there is nowhere to step.
    struct TNoteStep
    {
        CBarItem* item = nullptr;
        int part = WHOLE_ITEM_PART;
        int measure = -1;
        CTrkBar* trkBar = nullptr;
    };
    // The neighbour a note step from the current note or rest (the
    // context's item, else the first selected note) goes to, of the same
    // staff and voice: the next (forward) or previous one in time, or,
    // vertical, the head above (forward: below) in the chord and on to the
    // neighbouring note past its last head. Without a current note or rest
    // a step in time starts at the cursor: forward the first note or rest
    // of the current track at or after it, backward the last one before it;
    // a vertical step needs a current one. Nothing is changed.
    TNoteStep FindNoteStep (bool forward, bool vertical);
    // Selects the note or rest FindNoteStep finds, alone, and makes it the
    // current item and position. Nothing when there is no neighbour. The
    // callers' option (play the head, or keep MIDI pitch entry) is not read
    // here.
    void HitRawHead (bool forward, bool vertical, int option);
    // The play flag of every track's voices from their mute and solo bits:
    // a voice plays when neither it nor its track is muted and, while any
    // track or voice is soloed, it or its track is soloed. A track plays
    // when it is soloed or one of its voices plays.
    void UpdateTrackFlags();
    // Copies the sound settings of a track's voice (-1: voice 0) - bank and
    // program, volume, pan, reverb, chorus, modulation and expression - to
    // every voice of the other tracks on the same device and channel, and
    // sends each voice that changed. Nothing for a track that is not there.
    void SyncChannelSettings (int track, int voice);
    // SetCurPosition at a measure, then the horizontal position (-1 keeps it).
    void SetCurBar (int measure, int position);
    // SetCurPosition at a track, everything else kept.
    void GotoTrack (int track);
    // The time in milliseconds from the score's start of a clock in a
    // measure (-1: current), following the measure's tempo marks.
    double GetClockTime (int measure, int clock);
    // The measure and clock at a time in milliseconds, into the record.
    void SetPlayPos (double time, TScoreContext& target);
    // --- Hit tests of a page point, view units (CScoreHitTest does the
    // work and names the result codes) ---
    // The staff, row, measure and position a point names.
    void HitTest (juce::Point<int> point, TScoreContext& record);
    // Page items, title blocks, headers and footers, instrument names.
    int HitPageObjects (juce::Point<int> point, TScoreContext& record);
    // The measures of the record's system and its neighbours.
    int HitBars (juce::Point<int> point, TScoreContext& record, const CRect& clip);
    // The text rows' baseline handles.
    int HitBaselines (juce::Point<int> point, TScoreContext& record);
    // The areas beside the record's staff.
    int HitStaffArea (juce::Point<int> point, TScoreContext& record);
    // Staff s of measure m repainted on its page's pane.
    void RepaintStaffArea (int s, int m);

    // Fills the drawing chain view (zoom, the page's margins and the
    // engraver's stem and staff-line widths) for a page.
    void FillChainView (const CPage* page) const;

    // --- Undo list (CUndoList holds it) ---
    // Prepares, runs and finishes a task, then files it (when its file flag
    // and its undo-valid flag are both set) or destroys it. A failure puts the saved
    // state back, destroys the task and tells the user; nothing is thrown.
    void DoTask (CScoreTask* task) { m_undo.DoTask (task); }
    // Files an executed task: drops the redo tail, keeps at most 1000 tasks.
    void AddUndoTask (CScoreTask* task) { m_undo.AddUndoTask (task); }
    // Removes and destroys the newest task; the index becomes the new count.
    void DropLastTask() { m_undo.DropLastTask(); }
    // Destroys every task.
    void ClearUndoList() { m_undo.Clear(); }
    // Steps back over the newest done task (swap, finish); false when none.
    bool Undo() { return m_undo.Undo(); }
    // Redoes the first undone task; false when none.
    bool Redo() { return m_undo.Redo(); }
    // The number of done tasks.
    int GetUndoIndex() const { return m_undo.GetUndoIndex(); }
    // The number of tasks on the list, done and undone.
    int GetNumUndoTasks() const { return m_undo.GetNumTasks(); }
    // The task at a position of the list, or null.
    CScoreTask* GetUndoTask (int index) const { return m_undo.GetTask (index); }
    // The task filed last, or null.
    CScoreTask* GetLastTask() const { return m_undo.GetLastTask(); }
    // "Undo" and "Redo" (translated) with the name of the task they act on.
    juce::String GetUndoText() const { return m_undo.GetUndoText(); }
    juce::String GetRedoText() const { return m_undo.GetRedoText(); }

    // --- What an edit task exchanges with the score ---
    // The task running on the score (set by its BeginTask), or null.
    CScoreTask* GetCurrentTask() const { return m_pCurTask; }
    void SetCurrentTask (CScoreTask* task) { m_pCurTask = task; }
    // Copies the first page into the linear view's page and the first
    // system into its system, which then holds every measure.
    void SyncEmbeddedPage();
    // Exchange the marker list / staff-group names with a copy.
    void SwapMarkers (TMarkerList& markers) { m_markers.swap (markers); }
    void SwapGroupNames (std::vector<TGroupName>& names) { m_groupNames.swap (names); }

    // --- Units (CScoreGeometry does the work, as for the margins and paper) ---
    int ToView (int length) const;                          // item units to view units
    float ToViewF (float length) const;
    float ScoreToViewF (float length) const;                // score units to view units
    int FromView (int length) const;                        // view units to item units
    static float FromViewF (float length);                  // at gChainScore's zoom
    static CRect RectToView (const CRect& rect);            // at gScore's zoom
    static CRect RectFromView (const CRect& rect);
    int ScaleToPage (int length) const;                     // score units at the page scale, rounded
    float ScaleToPageF (float length) const;

    // --- Margins, view units ---
    int GetTopMargin() const;
    int GetLeftMargin() const;
    int GetBottomMargin() const;
    int GetRightMargin() const;
    // The stored margin (raw) or the margin at the page scale.
    int GetTopMarginScaled (bool raw) const;
    int GetLeftMarginScaled (bool raw) const;
    int GetBottomMarginScaled (bool raw) const;
    int GetRightMarginScaled (bool raw) const;
    // The left margin of a page (the right one on odd facing pages).
    int GetPageLeftMargin (int page) const;
    // The right edge of a page's text area.
    int GetPageRightEdge (int page) const;
    int GetTextWidthView() const;
    int GetTextHeightView() const;
    // The top margin in view units.
    int GetTopMarginView() const { return GetTopMargin(); }
    int GetBottomEdgeView() const;

    // --- Paper ---
    // Score units (raw) or at the page scale; the linear width in the linear view.
    int GetPaperWidth (bool raw) const;
    // In the linear view: below the own system's last shown staff + 2400.
    int GetPaperHeight (bool raw) const;
    int GetPageWidth() const;                               // view units, always the page zoom
    int GetPageHeight() const;                              // view units
    int GetTextWidth (bool raw) const;
    int GetTextHeight (bool raw) const;

    // --- Settings ---
    void SetLandscape (bool landscape, bool relayout);
    void SetPageScale (int percent, bool relayout);
    void SetZoomValue (int percent);
    // The zoom in percent: the linear view's while it is on, else the page view's.
    int GetZoom() const { return m_bLinearView ? m_linearZoom : m_zoom; }
    // The view kind.
    int GetViewType() const { return m_settings.viewType; }
    // The fit mode of the view.
    int GetViewFitType() const { return m_settings.viewFitType; }
    // Whether the zoom is free: view kind 0 and no fit to the width.
    bool IsFreeZoom() const { return m_settings.viewType == 0 && m_settings.viewFitType != 1; }
    // Copies the engraver settings out.
    void GetEngraverSettings (TEngraverSettings& target) const { target = m_engraver; }
    // Copies the note-spacing table (with the grace spacing) out.
    void GetNoteSpacingTable (TNoteSpacing& target) const { target = m_noteSpacing; }
    // The width of a duration class (clamped to 0-7): column 1 for the first
    // variant, else column 2 for the second, else column 0; 1.2 times as
    // wide (truncated) while the Raziro font set is active.
    int GetNoteSpacing (int durationClass, bool firstVariant, bool secondVariant) const;

    // --- Relinking and timing (CScoreTiming does the work) ---
    // Renumbers tracks, track-bars, pages, systems and measures, links each to
    // its score, system and page, hides the measures under multi-measure
    // rests, runs the score clocks and the counted numbers, then links the
    // jumps. With extend, measures left over after the last system go into
    // new systems of the last system's size (the engraver's bars per system
    // when it holds none, at least one), the last one taking the remainder.
    void RelinkAll (bool extend);
    // --- After an older binary file is read (CScoreBinaryFinish does the work) ---
    // Maps every stored font id through the file's font table.
    void RemapBinaryFonts (std::span<const TFontStorage> fontTable);
    // Points the track voices at this machine's outputs by the stored
    // output-device list (findOutput: an output port by name, -1 none).
    void RebindBinaryDevices (const std::function<int (const juce::String&)>& findOutput);
    // The last repairs of a binary score, the device binding among them.
    void FinishBinaryRead (const std::function<int (const juce::String&)>& findOutput);

    // Targets of segnos, codas, D.S. and D.C. jumps and repeats; endings are
    // cut to the score and count the endings of their group.
    void LinkJumps();
    // Relinks the bar-level items of every measure (their cached pointers
    // and tempo values), as after playback moved through them.
    void LinkBarItems();
    // Carries clef and key through the track-bars (key signatures learn the
    // key they replace and how wide they are, courtesy signatures mark their
    // measure), then the timing.
    void RecalcBars();
    // RecalcBars for a measure just appended at the end, as a reading that
    // adds the measures one by one calls it: only the last three measures
    // and their systems' widths, from the state the last recalculation kept
    // (CScoreTiming::RecalcAppendedBar), so that each measure costs the same
    // however many come before it. The timing and the rehearsal numbers
    // wait for the next RecalcBars.
    void RecalcAppendedBar();
    // Numbers the rehearsal marks of the measures' bar-level lists in order
    // (each measure's text being edited first): a mark without a sequence
    // (-1) is skipped, one that restarts at n takes n - 1.
    void NumberRehearsalMarks();
    // The tempo map, the pauses, each measure's start in milliseconds and the
    // score's total time.
    void RecalcTiming();
    // Re-attaches each lyric syllable to the note its text overlaps (its
    // slot and clock, its offset brought back in steps of 16) when that is
    // not its own note (CLyricSnap does the work).
    void SnapLyricsToNotes();
    // Moves each lyric syllable off the notes it belongs to that it
    // overlaps: below a note it stands under, above one it stands over,
    // later verses kept under the earlier ones (CLyricSnap does the work).
    void AvoidLyricCollisions();
    // Each measure's start clock: the lengths of the measures before it.
    void RecalcScoreTimes();

    // --- Re-flow into systems and pages (CScoreReflow does the work) ---
    // Breaks the measures into systems from a system on (the systems before
    // it keep theirs), by their natural widths, the breaks asked for, fixed
    // systems and the bars-per-system setting (those of a part entry when one
    // is given), then gives the systems their measures (SetLineCount).
    // forceBreaks takes every asked-for break even when the measure fits.
    // Always true.
    bool ReflowBars (bool redraw, bool forceBreaks, int startSystem, const TBarsPerSystem* partEntry);
    // Makes exactly as many systems as counts, gives each its measures,
    // justifies, relinks, paginates and recalculates the measures.
    void SetLineCount (bool redraw, const std::vector<int>& barCounts);
    // Distributes the systems over the pages by their heights, page breaks
    // and the systems-per-page setting; blank pages take no systems and those
    // at the end are kept. False when a page cannot be added.
    bool Paginate (bool redraw, bool keepCounts, const TBarsPerSystem* partEntry);
    // Lowers the page scale in steps of 5 (not below 25) until every
    // page's last system ends within the page's room, then paginates; a
    // changed scale resets the staff distances and paginates again.
    void FitToPages();
    // A page inserted at the index, bound to the score, neither blank nor
    // holding systems; null when it cannot be made.
    CPage* InsertPage (int index);
    // InsertPage, then the page's first system follows the page before.
    CPage* AddPage (int index);
    // The room for systems on a page, score units: the paper height less
    // both margins at the page scale (a scale of 0 counts as 100).
    int GetAvailableHeight() const;
    // The room for systems on a page at a page scale (percent, above 0).
    int GetAvailableHeightAt (int scale) const;
    // Every system of a page (-1: the current one) fitted to its width and
    // its staves stacked again; nothing for a page outside the score or
    // one without systems.
    void RelayoutPage (int page);
    // RelayoutPage on every page; always true.
    bool RelayoutAllPages();
    // Whether the measures are spread evenly over fixed systems.
    bool BarsEvenly() const { return m_layout.barsPerSystem && m_layout.barsEvenly; }

    // --- Structure edits (CScoreStructure does the work) ---
    // A 4/4 measure inserted at the index (kept to the count) with a
    // track-bar in every track; it copies its neighbour's meter, length and
    // tempo. Never null: throws TError 2 when memory runs out.
    CBar* InsertBar (int index);
    // count measures at the index, placed into systems of the engraver's bars
    // per line; then relinked, paginated and recalculated. Null when a first
    // system or a new one cannot be made; running out of memory while the
    // measures are inserted throws TError 2 (from InsertBar).
    CBar* AddBars (int index, int count);
    // One measure at the end, placed as AddBars does.
    CBar* AppendBar();
    // One measure at the index counted into a system (a first system is
    // made when there is none, the measure then going to 0); relinked: one
    // added behind the last measure of the last system only from the
    // measure before it, its jumps left to the next RelinkAll
    // (CScoreTiming::RelinkAppendedBar). Null when the system does not
    // exist or cannot be made.
    CBar* InsertBarInSystem (int index, int system);
    // Every page holds no systems.
    void ClearPageLineCounts();
    // Removes one track-bar of a track (nothing outside the score).
    void RemoveTrackBar (int track, int bar);
    // An empty system at the index copying a neighbour's settings and
    // staves, counted on the page (or the neighbour's); null past the end.
    CLine* NewLine (int index, CPage* page);
    // As NewLine, for the importers: at 0 (or below) a fresh system, else a
    // copy of the system before; the page by index (-1: the current page).
    // Null past the end.
    CLine* InsertSystemAt (int index, int pageIndex);
    // Removes the system at the index (nothing outside the array), and with
    // withBars its measures and their track-bars; the later systems' first
    // measures move back and its page counts one system less. Not relinked.
    void DeleteLine (int index, bool withBars);
    // Removes the page with its systems and measures (the only page, an index
    // outside the array and the linear view leave the score alone). When the
    // first page goes, the new first system keeps the old one's offsets.
    void DeletePage (int index);
    // A page before the given one (after it with after) holding as many
    // systems of as many empty measures as that page, at its systems'
    // offsets (a page without systems counts as one system of one measure).
    // False for a page index outside the array or when a page or system
    // cannot be made; running out of memory for a measure throws TError 2.
    bool InsertPageWithSystems (int pageIndex, bool after);
    // A track at the index (after it with after; -1 appends) of a track type
    // (0-2 one to three staves, 3 drum, 4 tablature), with a staff in every
    // system and the key signatures of the other tracks. The new index, or
    // -1 when the score holds MAX_TRACKS tracks already, the index is above
    // the last allowed, or a key signature cannot be copied (the score is
    // then unchanged).
    int InsertTrack (int index, bool after, int trackType);
    // Gives the track the next unique id.
    void NewTrackId (int track);
    // Removes the staff-group name at an index of the list (nothing outside it).
    void RemoveGroupName (int index);
    // The staff-group name that covers a track on a system (-1 when none or
    // when the system shows no group names: they show when the score's
    // "showGroupNames" is on, on the first system, or on every system with
    // "showGroupAbbr").
    int FindGroupName (const CLine& line, int track) const;
    // Removes count measures from the index with their track-bars; the last
    // system gives up one measure each (a system left empty goes, and a page
    // left without systems); then paginates.
    void DeleteBars (int index, int count);
    // Removes a track with its track-bars and its staff in every system; with
    // no track left only the first system and page remain, without measures.
    void DeleteTrack (int index);
    // Moves a track and its staves to another index.
    void MoveTrack (int from, int to);
    // Renumbers pages and systems from their counts, drops systems past the
    // last measure, and gives left-over measures new systems. The number of
    // systems.
    int UpdateLayout();

    static constexpr int MAX_TRACKS = 128;

    // --- Document (a new structure is CScoreBuilder's work, the title texts'
    // and fonts' changes CScoreFonts's) ---
    // Stores the file and takes its name without extension as the document name.
    void SetFilePath (const juce::File& file);
    // Stores the document name alone.
    void SetDocumentName (const juce::String& name) { m_name = name; }
    const juce::File& GetFilePath() const { return m_file; }
    const juce::String& GetDocumentNameField() const { return m_name; }
    // The name shown for the score: the file's name when the file exists,
    // else the stored name, else "Untitled" (followed by "-" and index + 1
    // unless the index is -1).
    juce::String GetDocumentName (int index) const;
    // Builds tracks, measures (4/4), track-bars, systems of the engraver's
    // bars per system and pages of at most the engraver's systems per page
    // (and 10 / tracks), links them and makes the first of each current.
    // With a reflow start above 0 the measures are re-flowed from that
    // system. The document name becomes "untitled". Always true.
    bool BuildStructure (int tracks, int bars, int reflowStart);
    // Copies a title block in (block 0-3; others do nothing) and its line
    // fonts into the active font set.
    void SetTitleText (int block, const TTextBlock& text);
    // Copies a title block out (block 0-3; others leave out unchanged).
    void GetTitleText (int block, TTextBlock& out) const;
    // Copies header 0-1 or footer 0-1 (index 2-3) out; others leave out unchanged.
    void GetHeaderFooter (int index, THeaderFooter& out) const;
    // Copies footer 0-1 out; others leave out unchanged.
    void GetFooter (int index, THeaderFooter& out) const;
    // Copies the instrument-name text record out / in.
    void GetInstrumentNameText (TTitleText& out) const { out = m_instrumentName; }
    void SetInstrumentNameText (const TTitleText& text) { m_instrumentName = text; }
    // Copies header 0-1 or footer 0-1 (index 2-3) in and its font into slot
    // 35 + index of the active set; other indexes do nothing.
    void SetHeaderFooter (int index, const THeaderFooter& record);
    // Copies footer 0-1 in, its font into slot 37 + index.
    void SetFooter (int index, const THeaderFooter& record);

    // --- Font sets and the glyph map (CScoreFonts does the work) ---
    // Makes set 0-2 active (the Bravura set falls back to the standard one
    // when the Bravura font is not installed): the program's set flags and
    // music font, the engraver settings, the title fonts, and, when the set
    // changed, the items' fonts (each keeping its size).
    void ChangeMusicFont (int set);
    // The program's music font of a set and the score's engraver settings
    // made the program's (gEngraver).
    void LoadFontSetDefaults (int set);
    // The score's glyph map made the program's (gFontMap), then
    // ChangeMusicFont with the active set.
    void InstallFonts();
    // Copies the three sets out into sets[0..2].
    void GetFontSet (TFontSet* sets) const;
    // Replaces the three sets (sets[0..2]); bar numbers, endings and tempo
    // marks take their fonts, and with apply the title blocks, headers,
    // footers, texts and lyrics take the active set's.
    void SetFontSets (const TFontSet* sets, bool apply);
    // Copies the three sets into another score.
    void CopyFontSets (CScore& other) const;
    // The glyph map's entry of a character code; false when it has none.
    bool FindFontMapEntry (int code, TFontMapEntry& out) const;
    // The glyph map, and replacing it.
    const std::vector<TFontMapEntry>& GetFontMap() const { return m_fontMap; }
    void SetFontMap (const std::vector<TFontMapEntry>& map);
    // Page texts of the title page on a page: the Composer, Title and
    // Copyright blocks' first lines (or the words themselves when empty);
    // with instrumentation, "INSTRUMENTATION" and the tracks' names. Made
    // through gScoreFontLinks (nothing without its maker).
    void AddTitleItems (int page, bool instrumentation);
    // A slot (0-38) of the active font set; an empty record for other slots.
    TFontInfo GetActiveFont (int slot) const;
    // Slot 1 ("trackNumFont") and slot 16 ("tablatureFont") of the active set.
    void GetTrackNumFont (TFontInfo& out) const { out = GetActiveFont (TFontSet::TRACK_NUM); }
    void GetTablatureFont (TFontInfo& out) const { out = GetActiveFont (TFontSet::TABLATURE); }
    // The first measure's pickup flag and every measure's meter, length and
    // beat chart from one meter kind.
    void SetAllMeters (int meterKind, bool pickup);
    // The first measure opens with the tempo mark (a record of type 28):
    // it takes the place of the first live tempo mark at slot 0 of the
    // measure's list, or joins the list when there is none.
    void SetOpeningTempo (const CBarItem& tempo);

    // --- Film hit points: whole records (type 51, 120 bytes) in m_markers ---
    int GetNumHitPoints() const { return static_cast<int> (m_markers.size()); }
    // A copy of hit point n; false, out left alone, when n is not below the count.
    bool GetHitPointAt (int n, std::vector<std::uint8_t>& out) const;
    // A copy of hit point n; empty when there is none.
    std::vector<std::uint8_t> GetHitPoint (int n) const;
    // Appends a copy of the record (as many bytes as its length says).
    void AddHitPoint (const CBarItem& record);
    // Replaces hit point n with a copy of the record; nothing when there is none.
    void SetHitPoint (int n, const CBarItem& record);
    // The whole list out, and in (the old records go).
    TMarkerList GetHitPoints() const { return m_markers; }
    void SetHitPoints (const TMarkerList& list) { m_markers = list; }
    // Every track opens with a key signature of the key (noKey: the no-key
    // option) in place of the key signatures of its first track-bar; then
    // the bars are recomputed.
    void SetAllKeySigs (int key, bool noKey);

    // --- Linear view and layout settings ---
    // The layout settings as the 20-byte block tasks keep and give back.
    void GetLayoutSettings (TLayoutBlock& out) const;
    void SetLayoutSettings (const TLayoutBlock& block);
    // The width the linear view needs (score units): 4800, the first
    // measure's place on its system, and every measure's natural width at
    // the first system's spacing percent (0 counts as 100). A score without
    // measures or systems answers 4800.
    int LinearWidth();
    // The stored width of the linear view.
    int GetLinearWidth() const { return m_linearWidth; }
    // Switches between the page view and the linear view (CScoreLinearView
    // does the work); nothing when the view already is so. The state before.
    bool SetLinearView (bool on, bool redraw);
    // The own page and system filled from the first page and system.
    void PrepareLinearView();

    // --- Pictures, group names and problems (CScoreLists does the work) ---
    // Stores a picture under the smallest free id from 0 up; the id.
    int AddImage (const juce::Image& picture) { return CScoreLists (*this).AddImage (picture); }
    // The picture of an id, or null.
    const TScoreImage* FindImage (int id) const { return CScoreLists (const_cast<CScore&> (*this)).FindImage (id); }
    // Whether a picture item of a track-bar or of the page items names the id.
    bool IsImageUsed (int id) { return CScoreLists (*this).IsImageUsed (id); }
    // A copy of group name n; an empty record outside the list.
    void GetGroupName (int n, TGroupName& out) const { CScoreLists (const_cast<CScore&> (*this)).GetGroupName (n, out); }
    // With outOfRange, FindNextOutOfRange; else the position goes to the
    // next measure (from the current one) whose content does not fill it,
    // at its reporting track, staff 0 and 512. True when something was found.
    bool FindNextProblem (bool outOfRange)
    {
        return outOfRange ? CScoreLists (*this).FindNextOutOfRange() : CScoreLists (*this).FindNextMisfit();
    }

    // The next note of the current track, from the current measure on,
    // with a head outside the track's range: the position goes to its
    // measure and slot. True when one was found.
    bool FindNextOutOfRange() { return CScoreLists (*this).FindNextOutOfRange(); }
    // The whole group-name list out and in.
    std::vector<TGroupName> GetGroupNames() const { return m_groupNames; }
    void SetGroupNames (const std::vector<TGroupName>& names) { m_groupNames = names; }
    // A copy of the item at the front of the page-item list.
    void AddPageItem (const CBarItem& item) { CScoreLists (*this).AddPageItem (item); }
    // The first system whose stored measure count is above 0, or -1.
    int GetFirstFilledLine() { return CScoreLists (*this).GetFirstFilledLine(); }
    // In the first system with measures, a staff's clef (kind 3 its first
    // row, 5 its last, other kinds that row) and key; false without one.
    bool GetStaffClefAndKey (int staff, int kind, int& clef, int& key)
    {
        return CScoreLists (*this).GetStaffClefAndKey (staff, kind, clef, key);
    }
    // The printer record; a part score's is its record's in the main
    // score's parts list (nothing happens when that record is missing).
    void GetPrintSettings (TPrinter& out);
    void SetPrintSettings (const TPrinter& printer);
    // Whether "all voices" is on or the voice is the current one.
    bool VoiceMatches (int voice) const;
    // False for a deleted item; else VoiceMatches of its voice.
    bool PassesVoiceFilter (const CBarItem& item) const;
    // The first rehearsal text among the bar-level items of the first
    // measures, or null.
    CBarItem* FindFirstRehearsalText (int numBars) { return CScoreLists (*this).FindFirstRehearsalText (numBars); }
    // Every jump item's pass counter back to 0, before playback starts.
    void ResetJumps() { CScoreLists (*this).ResetJumps(); }
    // Adds a page item with a part to the selection (through gSelectionLinks).
    void SelectPageItem (CBarItem& item, int part, CTrkBar& trkBar);
    // Each live selected page item's bounds, grown by its own width and
    // height on every side, into the selection's repaint list of the
    // current page.
    void RepaintSelectedPageItems() { CScoreLists (*this).RepaintSelectedPageItems(); }
    // Deselects everything when the score has a selection record.
    void DeselectItems();

    // --- Activation and the chain (CScoreNavigation does the work) ---
    // The score's engraver settings and linear-view flag made the program's,
    // the chain and the position at the current track and measure, the
    // score's tool-panel layout read by the tool panel (gToolPanelLinks)
    // while "PalettesWithScore" is on, and its fonts installed.
    void Activate();
    // The chain (gChainScore, gCurTrack, gCurTrkBar, gCurBar, gCurPage,
    // gCurLine, gCurStaff) at a track (-1: current; CLine's first and last
    // shown stand-ins) and a measure (-1: current).
    void LinkChainAt (int track, int measure);
    // RecalcBars; the last filed task lays everything out again and the
    // track-bar that was current is current again.
    void RecalcBarsKeepChain();
    // While the tool panel exists and "PalettesWithScore" is on: the
    // panel's palette layout written into a new "ToolPanel" element of the
    // score, replacing the one it had.
    void SaveToolPanel();
    // An estimate of the score's size in bytes: its records and their items.
    std::int64_t GetMemorySize();
    // The play position as measure, beat, tick and clocks.
    void SplitBeats (TBeatPosition& position);
    // Moves the cursor to the next (direction above 0) or previous note or
    // rest of the current staff and voice, or (atCursor) to the next or
    // previous head part of the chord at the cursor, wrapping round, up
    // the chord when the step goes the stem's way. The target becomes the
    // current item and position and, with select, the selection (a note
    // after a selected head part takes the part at the same end). The
    // target, or null (the position then 0).
    CBarItem* StepCursor (int direction, bool atCursor, bool select);

    // --- Multi-measure rest runs (CScoreMultiRests does the work) ---
    // Dissolves and gathers again the runs of count measures from start
    // (-1: the current measure), runs of minRun to maxRun measures (and at
    // least two), then re-flows; rest is the record each run gets (null: a
    // plain multi-measure rest). False when a rest cannot be placed.
    bool MakeMultiRests (int start, int count, int minRun, int maxRun, const CBarItem* rest);
    // One run of the measures first .. end - 1 (nothing under minRun).
    bool MakeMultiRest (int first, int end, int minRun, const CBarItem* rest);

    // --- Document-wide edits (CScoreDocumentEdits does the work; what
    // rewrites notes comes through gDocumentEditLinks) ---
    // Copies the open score at an index into this score as the undoable
    // "Append Score": into measures from afterBar + 1 on (emptied first) and
    // tracks from firstTrack on, or, into a score without tracks or
    // measures, into one new track per source track from measure 0. Both
    // scores are copied at concert pitch and shown as before afterwards.
    // False when there is no such other score or the task cannot save.
    bool AppendScore (int sourceIndex, int firstTrack, int afterBar);
    // From a measure on: every bar-level item but the beat chart goes, and
    // the track-bars of the tracks from firstTrack on are emptied.
    void ClearBars (int firstTrack, int firstBar);
    // Applies a track's (-1: current) articulation, technique and controller
    // defaults to its items, asking first with ask; whether they were
    // applied. The task, when given, saves what changes.
    bool ChangeInstrument (int track, bool ask, CScoreTask* task);
    // Shows a track (-1: current) at written (transposed) or concert pitch.
    void SetTrackNotation (int track, bool transposed);
    // Flips "transposed" and shows every track so; the measures recomputed.
    void ToggleTransposed();
    // Gives every other voice on a track's (-1: current) device and channel
    // the channel settings of one of its voices (below 1: voice 0) that are
    // set and differ, and sends each voice that changed.
    void SyncSharedChannel (int track, int voice);
    // The free channels (1) of a device, resolved first (the device is
    // updated), over 16 flags; the lowest free channel or -1.
    int GetTrackSetFlags (int& device, std::uint8_t flags[16]);
    // An audio-node device id (3000 and up) resolved to the device of the
    // track holding that node (-1 when none); lower ids unchanged.
    int TrackIdToIndex (int device);
    // An ottava (kind 0-3 in the flag byte's top bits, the four flags in
    // its low bits) from a start measure and slot to an end measure and
    // slot in a track's staff; value is its vertical offset, on every
    // segment too. The record, or null.
    CBarItem* AddOttava (int startBar, int startSlot, int endBar, int endSlot, int track, int value, int kind,
                         int flags, int staff);
    // Removes a staff of a multi-staff track (-1: current) from its items.
    void RemoveStaffItems (int track, int staff);
    // Removes bracket slot 0-3 of a staff and of the staves its span
    // covers, in every system.
    void SetBracketSpan (int slot, int staff);
    // A blank page at the index (after it with after) with no systems, the
    // score relinked; false when it cannot be made.
    bool InsertTitlePage (int page, bool after);
    // Re-layout wrappers: systems and pages again (the linear view left
    // and entered again around it), and the view at the current zoom.
    void Relayout();
    void RelayoutPages();
    void RelayoutNoPaginate();
    // Every system's name column and widths again.
    void RespaceLines();
    // Spacing attributes, systems fitted and re-flowed; ReflowBars' answer.
    bool UpdateBarAttributes();
    // Beat charts built again and the measures at their natural widths, twice.
    void RebuildBeatCharts();
    // One measure's (-1: current) beat chart again and its system justified
    // at the measures' chart widths; with the preference "Wrap" an
    // overfull system re-flows from there. False when the chart or the
    // re-flow fails.
    bool RespaceBar (int bar);
    // Shows or hides the current measure's beat chart on the current track;
    // with allBars every measure takes its new state.
    void ToggleBeatChartDisplay (bool allBars);
    // After an import: an ending and the ending after its span share one
    // height, and the jump texts (To Coda to D.C. al Fine) of a measure that
    // does not end its system stand no lower than an ending (less 200) or
    // a coda in the next measure. Nothing without the items' module.
    void AlignJumpMarks();
    // The name-column settings, stored, then every system laid out again.
    void SetShowGroupAbbr (bool on);
    void SetRightJustifyTrackNames (bool on);
    void SetShowGroupNames (bool on);

    // --- Part scores (CScoreParts does the work; see there for the keys) ---
    // The main score of a part score, else the score itself.
    CScore* GetMainScore() { return m_pParent != nullptr ? m_pParent : this; }
    const CScore* GetMainScore() const { return m_pParent != nullptr ? m_pParent : this; }
    bool IsPartScore() const { return m_pParent != nullptr; }
    // Records in the score's own parts list (0 without a list).
    int CountParts() const;
    // Record index of the main score's list; null for -1, out of range or no list.
    TPart* GetPart (int index);
    // A part score's record in its main score's list; null for a main score
    // or when no record holds this score.
    TPart* FindPart();
    // Main scores only: the first part whose entries hold the track's id
    // (-1: the current track); -1 when none.
    int PartForTrack (int track);
    // Main scores only: the track number of the part's first entry; -1 for
    // a part score, a part without tracks or an id no track has.
    int FirstTrackIndex (const TPart& part);
    // A part score's track mapped to the main score's track number by id; a
    // main score's track number as it is.
    static int GetPartTrack (CScore& score, int track);
    // The main score's track index of a unique id, or -1.
    int FindTrackById (int id);
    // While a part score is drawn: the main score's live item of the same
    // type code, staff, voice and alteration id in a track-bar; else null.
    CBarItem* FindMainItem (int track, int bar, const CBarItem& item);
    // The track entries of all parts of gMainScore.
    static int CountPartTracks();
    // A whole copy of a record of gMainScore's list (nothing for -1 or out of range).
    static void CopyPart (int index, TPart& out);
    // Appends, when the score has a list, a part made for a track (-1: the
    // current track): its name, its id, clefs and key signatures shown,
    // printer scale 100 and the score's engraver and note spacing.
    void AddTrackPart (int track);
    // Main scores only: one part per track; a score of one track has no list.
    void RebuildParts();
    // Orders the list by the track number of each part's first entry.
    void SortParts();
    // Appends a copy (index -1) or inserts it at the index of the own list.
    void InsertPart (const TPart& part, int index);
    // Main scores only: drops the entries of ids no track has, and parts left empty.
    void PurgeMissingTracks();
    // Exchanges the score's list with a saved one (undo and redo); part
    // scores are closed first and the records now live hold none.
    static void SwapPartList (CScore& score, std::unique_ptr<TPartList>& list);
    // Shows part index (its part score built anew), the full score (-1), or
    // the full score from a part (-2, the part score kept); moveCursor puts
    // the main score's position on the part's first track.
    void ShowPart (int index, bool moveCursor);
    // The parts panel refreshed and the main score's current part shown
    // again, the cursor kept.
    void ShowCurrentPart();
    // Destroys every part score of the list (no save prompt).
    void ClosePartViews();
    // Destroys a score; a part score's record forgets it first.
    static void DeletePartScore (CScore* score);
    // Deletes part index of gMainScore as the undoable "Delete Parts".
    void DeletePart (int index);
    // Main scores only: the part alteration of a key (CScoreParts), made
    // with create when there is none; null otherwise.
    CItemAltered* SetBarMarker (int type, int index, std::uint64_t key, bool create);
    // Part scores only: keeps a change made in the part. Title texts (225,
    // index 0-3), headers and footers (226, index 0-3) and instrument names
    // (227) take values[0] and values[1] as the dragged text's x and y;
    // other types store count values in their part alteration.
    void SetPartItemOffset (int type, int index, int count, const std::int16_t* values, std::uint64_t key);
    // Part scores only: SetBarMarker with create, then the values (at most 16).
    void StorePartAlteration (int type, int index, std::uint64_t key, const std::vector<int>& values);
    // Sets a measure's break (kind 0 none, 1 page, 2 system, 3 a system of
    // count bars) and re-flows; in a part score the break is also kept as
    // a line-break item of the main score, which is returned.
    CLineBreak* SetBarBreak (int kind, int track, int bar, int count);
    // "ActiveParts" of the score file, written only with a parts list; and
    // its reading, after which fonts of size 0 come from the score.
    void WriteActiveParts (juce::XmlElement& root) const;
    void ReadActiveParts (const juce::XmlElement& root);
    // One "part" child per record, and the list built from them.
    void WriteParts (juce::XmlElement& element) const;
    void ReadParts (const juce::XmlElement& element);

    // --- Fields ---
    // The selection record: made by the selection module the first time it
    // is asked for (CSelect::Of), which gives the release it is freed with;
    // null until then.
    using TSelectionOwner = std::unique_ptr<CSelect, void (*) (CSelect*)>;
    TSelectionOwner m_pSelect { nullptr, nullptr };
    // The selection record, made through gSelectionLinks the first time it
    // is asked for; null only while no selection module is installed.
    CSelect* GetSelection();

    TLoopRange m_loop;                    // the transport's loop
    CUndoList m_undo { *this };           // the tasks that changed the score
    int m_trackColourTurn = 0;            // new tracks take the palette's track colours in turn

    std::unique_ptr<CArray<CTrack>> m_pTracks;   // each track owns its track-bars
    std::unique_ptr<CArray<CBar>> m_pBars;
    std::unique_ptr<CLineArray> m_pLines;
    std::unique_ptr<CPageArray> m_pPages;
    std::unique_ptr<CPageItemArray> m_pPageItems;

    std::vector<TGroupName> m_groupNames; // staff-group names, in order
    std::vector<TScoreImage> m_images;    // the pictures picture items name, by uniqueId
    TMarkerList m_markers;                // hit-point records, in order
    CScoreTask* m_pCurTask = nullptr;     // the running edit task, not owned
    // Element counts (tracks, pages, systems, measures) an edit task
    // exchanges with its own on every undo and redo.
    std::int32_t m_keptCounts[4] = {};
    TTempoMap m_tempoMap;                 // built by RecalcBars and RecalcTiming
    TBarCarry m_appendCarry;              // kept by RecalcBars for RecalcAppendedBar
    std::vector<TPauseEntry> m_pauses;    // same
    std::int64_t m_totalTime = 0;         // milliseconds to the end of the last measure

    TLayout m_layout;
    CPage m_linePage;                     // stands for the pages in the linear view
    CLine m_line;                         // stands for the systems in the linear view
    std::int64_t m_lastAutoSave = 0;      // seconds
    TSettings m_settings;
    std::int16_t m_pageScale = 85;        // percent: score units are divided by it on the page
    std::int16_t m_zoom = 100;            // percent, page view
    TPaper m_paper;
    std::int16_t m_fontType = 0;          // active font set 0-2
    // The font sets m_fontType chooses between.
    static constexpr int STANDARD_FONT_SET = 0;
    static constexpr int RAZIRO_FONT_SET = 1;
    static constexpr int BRAVURA_FONT_SET = 2;
    std::int16_t m_linearZoom = 100;      // percent, linear view
    TPrinter m_printer;
    std::int32_t m_linearWidth = 0;       // paper width in the linear view
    std::int32_t m_curPart = -1;          // part shown, -1 the full score
    std::int32_t m_background = 3;
    std::int32_t m_partBackground = 8;
    std::int32_t m_graphIndex = -1;       // plug-in graph of the audio engine, -1 none
    std::int32_t m_voiceColors[8] = { 0, 5, 60, 66, 85, 95, 6, 72 };
    std::int32_t m_nextTrackId = 0;
    bool m_bLinearView = false;
    int m_versesInUse = 0;                // lyric verses drawn so far (raised by the syllables' drawing)
    bool m_bModified = false;             // changed since the last save
    bool m_bAutoSaveDirty = false;        // changed since the last automatic save
    TScoreContext m_context;
    juce::File m_file;
    CScore* m_pParent = nullptr;          // main score of a part score, not owned
    std::unique_ptr<TPartList> m_pParts;  // the parts of a main score; null without a list
    TPartBarNumber m_partBarNumber;       // bar numbers of the part scores
    TEngraverSettings m_engraver;
    TNoteSpacing m_noteSpacing;
    CBeatChartCache m_chartCache;         // what each measure's last beat-chart build took from its track-bars
    juce::String m_extractPath;
    juce::String m_extractNames;
    juce::String m_name;                  // shown in the window title

    // Title page, fonts and the other sections of the score file.
    static constexpr int NUM_TITLE_BLOCKS = 4;   // title, instructions, composer, copyright
    static constexpr int NUM_FONT_SETS = 3;
    TTextBlock m_titles[NUM_TITLE_BLOCKS];
    THeaderFooter m_headers[2];
    THeaderFooter m_footers[2];
    TTitleText m_instrumentName;
    TFontSet m_fontSets[NUM_FONT_SETS];
    std::vector<TFontMapEntry> m_fontMap; // glyphs drawn from other fonts
    THollywoodLines m_hollywood;
    std::unique_ptr<juce::XmlElement> m_pToolPanel;   // the stored tool-panel layout, or none
    std::vector<TTrackSet> m_trackSets;
    // The output devices an older binary file named, in file order.
    std::vector<TOutputDevice> m_outputDevices;

private:
    // The system's share of a measure's chain: its page and first staff.
    static void LinkSystemChain (CLine* line);
};

// The score being shown and edited, and its main score.
extern CScore* gScore;
extern CScore* gMainScore;

// What step entry and MIDI thru play to: the output of the current voice,
// published by CScore::SetCurPosition.
struct TCurrentOutput
{
    int deviceId = -1;    // device id (the engine's port id); plug-ins 2000 + instance, -1 none
    int port = 0;         // the device's port: a plug-in's MIDI input bus
    int channel = 0;      // 0-15
    int patchId = -1;     // bank bytes and program; -1 none
    int transposition = 0;   // semitones added to a played note (the voice's pitch offset)
};
extern TCurrentOutput gCurrentOutput;
// The current position's playback time in seconds.
extern double gCurrentTime;
// The play position's time in milliseconds (SetPlayTimeValue).
extern double gPlayTime;
// Which music-font set is active program-wide (set when a score changes its
// music font): the Raziro family (set 1) and the Bravura family (set 2).
extern bool gRaziroFontSetActive;
extern bool gBravuraFontSetActive;

// Moves the main score's context to the measure and clock at a time (ms).
void SetPlayPosFromTime (double time);
// Stores the play position's time (ms).
void SetPlayTimeValue (double time);

// Forgets the current scores (they are owned elsewhere) and the published
// position values.
void ResetScoreGlobals();
