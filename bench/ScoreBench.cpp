// The large-score benchmark: builds a score of N measures by T tracks through
// the program's own entry functions, then times timing, re-flow, saving and
// opening and measures the file and the memory they take. Not a test; see
// bench/README.md.

#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchTables.h"
#include "music/TMeter.h"
#include "prefs/TPrefs.h"
#include "support/NoteToolEntry.h"
#include "support/ScoreFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <libxml/xmlreader.h>
#include <malloc.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Counting every heap byte: malloc and its relatives are replaced by
// forwarders to the C library's own functions that add and subtract each
// block's usable size, so the figures include the framework, zlib and
// libxml2 as well as the program.

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    std::atomic<long long> gHeapInUse { 0 };
    std::atomic<long long> gHeapPeak { 0 };

    // Whether blocks are counted (the time-only runs leave them uncounted).
    bool gCounting = true;

    // Notes a block that came or went.
    void CountBlock (void* block, bool added)
    {
        if (block == nullptr || ! gCounting)
            return;
        const long long size = static_cast<long long> (malloc_usable_size (block));
        if (! added)
        {
            gHeapInUse -= size;
            return;
        }
        const long long now = gHeapInUse += size;
        long long peak = gHeapPeak.load();
        while (now > peak && ! gHeapPeak.compare_exchange_weak (peak, now))
        {
        }
    }
}

extern "C"
{
    void* malloc (size_t size)
    {
        void* block = __libc_malloc (size);
        CountBlock (block, true);
        return block;
    }
    void* calloc (size_t count, size_t size)
    {
        void* block = __libc_calloc (count, size);
        CountBlock (block, true);
        return block;
    }
    void* realloc (void* old, size_t size)
    {
        CountBlock (old, false);
        void* block = __libc_realloc (old, size);
        CountBlock (block != nullptr ? block : (size != 0 ? old : nullptr), true);
        return block;
    }
    void free (void* block)
    {
        CountBlock (block, false);
        __libc_free (block);
    }
    void* memalign (size_t alignment, size_t size)
    {
        void* block = __libc_memalign (alignment, size);
        CountBlock (block, true);
        return block;
    }
    void* aligned_alloc (size_t alignment, size_t size) { return memalign (alignment, size); }
    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = memalign (alignment, size);
        return *result != nullptr || size == 0 ? 0 : 12;
    }
}

namespace
{
    using TClock = std::chrono::steady_clock;

    // Milliseconds since a start.
    double Since (TClock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (TClock::now() - start).count();
    }

    // Megabytes of a byte count.
    double Mb (long long bytes)
    {
        return static_cast<double> (bytes) / (1024.0 * 1024.0);
    }

    // The heap in use now, and the peak since the last call to ResetPeak.
    long long InUse() { return gHeapInUse.load(); }
    void ResetPeak() { gHeapPeak.store (gHeapInUse.load()); }
    long long Peak() { return gHeapPeak.load(); }

    // One click of the note tool.
    using TEntry = NoteToolEntry::TClick;

    // The four measures the tracks cycle through: quarters with a sharp,
    // beamed eighths, a chord with a rest, and a quarter, eighths with a
    // flat and a half.
    const std::vector<std::vector<TEntry>>& Patterns()
    {
        constexpr int H = HALF_NOTE_INDEX;
        constexpr int Q = QUARTER_NOTE_INDEX;
        constexpr int E = EIGHTH_NOTE_INDEX;
        static const std::vector<std::vector<TEntry>> patterns = {
            { { 0, Q, 0 }, { 480, Q, 2, 0, false, false, 1 }, { 960, Q, 1 }, { 1440, Q, -1 } },
            { { 0, E, 0 }, { 240, E, 1 }, { 480, E, 2 }, { 720, E, 3 }, { 960, E, 4 }, { 1200, E, 3 }, { 1440, E, 2 }, { 1680, E, 1 } },
            { { 0, H, 0 }, { 0, H, 2, 0, false, true }, { 960, Q, 0, 0, true }, { 1440, Q, 3 } },
            { { 0, Q, 1 }, { 480, E, 2 }, { 720, E, 3, 0, false, false, 2 }, { 960, H, 0 } },
        };
        return patterns;
    }

    // Timing, re-flow, save, open, read, inflate-and-parse and deflate each
    // run this many times; the least time is reported (the others are the
    // same work slowed by whatever else the machine does), and the highest
    // heap peak.
    constexpr int REPEATS = 3;

    // The CPU time of the whole process (every thread) in milliseconds.
    double ProcessCpuMs()
    {
        timespec now {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return 1000.0 * static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) / 1.0e6;
    }

    // The smaller time; 0 stands for none yet.
    double Least (double held, double measured)
    {
        return held == 0 ? measured : std::min (held, measured);
    }

    // Measures between key changes.
    constexpr int KEY_CHANGE_EVERY = 200;

    struct TFigures
    {
        int notes = 0;
        double entryMs = 0;
        double timingMs = 0;
        double reflowMs = 0;
        double saveMs = 0;
        double openMs = 0;
        double readMs = 0;
        long long fileBytes = 0;
        long long xmlBytes = 0;
        long long saveHeapPeak = 0;
        long long openHeapPeak = 0;
        long long scoreHeap = 0;
        double inflateParseMs = 0;
        double inflateMs = 0;
        double deflateMs = 0;
        double saveCpuMs = 0;      // both threads of the save
        double deflateCpuMs = 0;
    };

    // The score: a new score in 4/4 and G major, the music entered measure
    // by measure, key changes every KEY_CHANGE_EVERY measures and cut time
    // from the middle on.
    void BuildScore (CScore& score, int tracks, int bars, TFigures& figures)
    {
        score.BuildStructure (tracks, bars, 0);
        gScore = &score;
        NewScoreChoices choices;
        choices.title = "Benchmark";
        choices.meterKind = TMeter::KIND_4_4;
        choices.keyIndex = 9;
        BuildNewScore (choices);
        gPrefs.m_beam = true;

        const auto start = TClock::now();
        for (int bar = 0; bar < bars; ++bar)
            for (int track = 0; track < tracks; ++track)
                for (const TEntry& entry : Patterns()[static_cast<size_t> ((bar + track) % 4)])
                {
                    if (! NoteToolEntry::Enter (score, track, bar, entry))
                        std::fprintf (stderr, "entry refused: track %d, measure %d\n", track, bar);
                    ++figures.notes;
                }
        figures.entryMs = Since (start);

        for (int bar = KEY_CHANGE_EVERY; bar < bars; bar += KEY_CHANGE_EVERY)
            for (int track = 0; track < tracks; ++track)
            {
                CTrkBar& trkBar = *score.GetTrkBar (track, bar);
                trkBar.LinkChain();
                const int key = (bar / KEY_CHANGE_EVERY) % 2 == 1 ? 1 : 2;
                CTrkBarKeys (trkBar).AddKeySig (0, std::min (bars, bar + KEY_CHANGE_EVERY) - 1, key, false, true, false, 0, false, false, 0);
            }
        TMeter cut {};
        cut.Init (TMeter::KIND_CUT_TIME, false);
        cut.CalcWidth();
        for (int bar = bars / 2; bar < bars; ++bar)
        {
            score.GetBar (bar)->m_meter = cut;
            score.GetBar (bar)->Recalc();
        }
    }

    // Reads the inflated text of a compressed file in pieces into one
    // reused buffer; the number of bytes.
    long long InflateOnly (const juce::MemoryBlock& compressed)
    {
        juce::MemoryInputStream in (compressed, false);
        juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
        std::vector<char> piece (65536);
        long long total = 0;
        for (int n; (n = zip.read (piece.data(), static_cast<int> (piece.size()))) > 0;)
            total += n;
        return total;
    }

    // libxml2's read callback on an inflater.
    int ReadInflated (void* context, char* buffer, int length)
    {
        return static_cast<juce::InputStream*> (context)->read (buffer, length);
    }

    // Inflates the file in pieces as libxml2's reader walks every node and
    // attribute of the text, as any reader of the file must; the number of
    // nodes and attributes.
    long long InflateAndParse (const juce::MemoryBlock& compressed)
    {
        juce::MemoryInputStream in (compressed, false);
        juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
        xmlTextReaderPtr reader = xmlReaderForIO (ReadInflated, nullptr, &zip, nullptr, "UTF-8", XML_PARSE_NONET);
        long long nodes = 0;
        while (xmlTextReaderRead (reader) == 1)
        {
            ++nodes;
            while (xmlTextReaderMoveToNextAttribute (reader) == 1)
                nodes += xmlTextReaderConstValue (reader) != nullptr ? 1 : 0;
        }
        xmlFreeTextReader (reader);
        return nodes;
    }

    // Runs the whole measurement for one size.
    TFigures Run (int bars, int tracks, const juce::File& folder)
    {
        TFigures figures;
        const juce::File file = folder.getChildFile ("bench_" + juce::String (bars) + "x" + juce::String (tracks) + NATIVE_EXTENSION);
        {
            CScore score;
            BuildScore (score, tracks, bars, figures);

            // The font list is made by the first text measured, once per
            // program (at start-up in the program itself); made here, it is
            // not counted as part of the first re-flow.
            juce::Font (12.0f).getStringWidthFloat ("0");

            // Timing and re-flow of a score already laid out do the same
            // work again, so they too are run several times.
            auto start = TClock::now();
            for (int run = 0; run < REPEATS; ++run)
            {
                start = TClock::now();
                score.RecalcBars();
                figures.timingMs = Least (figures.timingMs, Since (start));

                start = TClock::now();
                score.ReflowBars (false, false, 0, nullptr);
                score.UpdateLayout();
                figures.reflowMs = Least (figures.reflowMs, Since (start));
            }

            for (int run = 0; run < REPEATS; ++run)
            {
                ResetPeak();
                const long long before = InUse();
                start = TClock::now();
                const double cpu = ProcessCpuMs();
                if (WriteScoreFile (score, file) != 0)
                    std::fprintf (stderr, "save failed\n");
                figures.saveMs = Least (figures.saveMs, Since (start));
                figures.saveCpuMs = Least (figures.saveCpuMs, ProcessCpuMs() - cpu);
                figures.saveHeapPeak = std::max (figures.saveHeapPeak, Peak() - before);
            }
            gScore = nullptr;
        }
        ResetProgramGlobals();
        figures.fileBytes = file.getSize();

        for (int run = 0; run < REPEATS; ++run)
        {
            ResetPeak();
            const long long before = InUse();
            auto score = std::make_unique<CScore>();
            const auto start = TClock::now();
            if (LoadScoreFile (*score, file) != 0)
                std::fprintf (stderr, "open failed\n");
            figures.openMs = Least (figures.openMs, Since (start));
            figures.openHeapPeak = std::max (figures.openHeapPeak, Peak() - before);
            figures.scoreHeap = InUse() - before;
            score.reset();
            ResetProgramGlobals();
        }
        for (int run = 0; run < REPEATS; ++run)
        {
            CScore score;
            const auto start = TClock::now();
            ReadScoreXmlFile (score, file);
            figures.readMs = Least (figures.readMs, Since (start));
            ResetProgramGlobals();
        }

        juce::MemoryBlock compressed;
        file.loadFileAsData (compressed);
        juce::MemoryBlock text;
        {
            juce::MemoryInputStream in (compressed, false);
            juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
            juce::MemoryOutputStream out (text, false);
            out.writeFromInputStream (zip, -1);
        }
        figures.xmlBytes = static_cast<long long> (text.getSize());
        for (int run = 0; run < REPEATS; ++run)
        {
            auto start = TClock::now();
            InflateOnly (compressed);
            figures.inflateMs = Least (figures.inflateMs, Since (start));

            start = TClock::now();
            InflateAndParse (compressed);
            figures.inflateParseMs = Least (figures.inflateParseMs, Since (start));

            start = TClock::now();
            const double cpu = ProcessCpuMs();
            {
                juce::MemoryOutputStream sink;
                juce::GZIPCompressorOutputStream zip (sink, 9, 0);
                zip.write (text.getData(), text.getSize());
                zip.flush();
            }
            figures.deflateMs = Least (figures.deflateMs, Since (start));
            figures.deflateCpuMs = Least (figures.deflateCpuMs, ProcessCpuMs() - cpu);
        }
        file.deleteFile();
        return figures;
    }

    // One line of the table.
    void Print (int bars, int tracks, const TFigures& f)
    {
        std::printf ("%5d x %2d | %7d notes %7.1f us/note | timing %7.1f ms | reflow %7.1f ms | drawing n/a\n",
                     bars, tracks, f.notes, 1000.0 * f.entryMs / std::max (1, f.notes), f.timingMs, f.reflowMs);
        std::printf ("          | save %8.1f ms (deflate alone %7.1f ms, ratio %.2f) | open %8.1f ms, of which reading the file %8.1f ms"
                     " (inflate %6.1f + parse = %7.1f ms, ratios %.2f and %.2f)\n",
                     f.saveMs, f.deflateMs, f.saveMs / f.deflateMs, f.openMs, f.readMs, f.inflateMs, f.inflateParseMs,
                     f.openMs / f.inflateParseMs, f.readMs / f.inflateParseMs);
        // The save's two threads: the compressing one does the deflating
        // alone's work, the other the rest. Sharing two cores fairly with a
        // third busy thread, the one with less work waits on the other
        // part of the time, so the save lasts about the larger work plus
        // half the smaller.
        const double rest = std::max (0.0, f.saveCpuMs - f.deflateCpuMs);
        std::printf ("          | CPU: save %8.1f ms, deflate alone %7.1f ms; the save beside a busy thread on two cores"
                     " about %.2f x deflate alone\n",
                     f.saveCpuMs, f.deflateCpuMs,
                     (std::max (rest, f.deflateCpuMs) + std::min (rest, f.deflateCpuMs) / 2.0) / std::max (1.0e-9, f.deflateCpuMs));
        std::printf ("          | file %7.1f KB, XML %6.1f MB | score %6.1f MB | peak heap saving %7.1f MB (%.2f x score), opening %7.1f MB (%.2f x score)\n",
                     static_cast<double> (f.fileBytes) / 1024.0, Mb (f.xmlBytes), Mb (f.scoreHeap), Mb (f.saveHeapPeak),
                     static_cast<double> (f.saveHeapPeak) / static_cast<double> (f.scoreHeap), Mb (f.openHeapPeak),
                     static_cast<double> (f.openHeapPeak) / static_cast<double> (f.scoreHeap));
        std::fflush (stdout);
    }
}

namespace
{
    // The least time, in seconds, of three re-flows of count empty measures
    // from a shape (measures per system, systems per page) into systems of
    // 8000 units and pages; empty measures, as a damaged file or a far MIDI
    // event makes them.
    double EmptyReflowSeconds (int count, int barsPerSystem, int systemsPerPage)
    {
        constexpr int systemWidth = 8000;
        double best = 1.0e30;
        for (int attempt = 0; attempt < REPEATS; ++attempt)
        {
            CScore score;
            ScoreFixture::BuildEmptyOnWidth (score, count, barsPerSystem, systemsPerPage, systemWidth);
            const auto start = TClock::now();
            score.ReflowBars (false, true, 0, nullptr);
            score.UpdateLayout();
            best = std::min (best, Since (start) / 1000.0);
        }
        return best;
    }

    // The least time, in seconds, of adding count measures at the end of a
    // laid-out score of count measures and deleting them again, one edit each.
    double AddAndDeleteSeconds (int count)
    {
        double best = 1.0e30;
        for (int attempt = 0; attempt < REPEATS; ++attempt)
        {
            CScore score;
            ScoreFixture::BuildLaidOut (score, 2, count, 4, 8);
            const auto start = TClock::now();
            score.AddBars (count, count);
            score.DeleteBars (count, count);
            best = std::min (best, Since (start) / 1000.0);
        }
        return best;
    }

    // The growth figures: each work at a size and at several times that
    // size, the ratio of their times beside the ratio of the sizes (linear
    // work keeps them close; work per measure per measure gives the square),
    // with the load average before each row.
    void PrintGrowth()
    {
        struct TRow { const char* what; int few; int times; std::function<double (int)> run; };
        const TRow rows[] = {
            { "re-flow, empty measures in one system", 1500, 4, [] (int n) { return EmptyReflowSeconds (n, n, 1); } },
            { "re-flow, a system per empty measure", 1500, 4, [] (int n) { return EmptyReflowSeconds (n, 1, n); } },
            { "add and delete measures at the end", 1000, 8, [] (int n) { return AddAndDeleteSeconds (n); } },
        };
        std::printf ("%-40s %8s %10s %8s %10s %7s %6s\n", "growth", "few", "s", "many", "s", "ratio", "load");
        for (const TRow& row : rows)
        {
            double load[1] = { 0.0 };
            getloadavg (load, 1);
            const double few = row.run (row.few);
            const double many = row.run (row.few * row.times);
            std::printf ("%-40s %8d %10.4f %8d %10.4f %7.1f %6.2f\n", row.what, row.few, few, row.few * row.times, many,
                         many / std::max (few, 1.0e-9), load[0]);
            std::fflush (stdout);
        }
    }
}

// Arguments: pairs of measures and tracks ("1600x16 3200x16"); without any,
// 1600x16, 3200x16 and 1600x4. "growth" alone runs the growth figures.
int main (int argc, char** argv)
{
    gCounting = std::getenv ("NOCOUNT") == nullptr;
    const bool growth = argc == 2 && std::strcmp (argv[1], "growth") == 0;
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i < argc; ++i)
    {
        int bars = 0;
        int tracks = 0;
        if (std::sscanf (argv[i], "%dx%d", &bars, &tracks) == 2 && bars > 0 && tracks > 0)
            sizes.emplace_back (bars, tracks);
    }
    if (sizes.empty())
        sizes = { { 1600, 16 }, { 3200, 16 }, { 1600, 4 } };

    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("staverly_bench", "");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    InstallProgramLinks();
    {
        juce::ScopedJuceInitialiser_GUI framework;
        if (growth)
            sizes.clear();
        if (growth)
            PrintGrowth();
        for (const auto& [bars, tracks] : sizes)
        {
            ResetProgramGlobals();
            Print (bars, tracks, Run (bars, tracks, home));
        }
        ResetProgramGlobals();
    }
    home.deleteRecursively();
    return 0;
}
