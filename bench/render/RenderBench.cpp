// Times a score on paper and on screen: the MusicXML import, the layout,
// every page drawn through the printer artist into a PDF (cairo) and
// through the screen artist into images at 100 %, the PDF's writing, and
// the page view's repaint of the densest page at 100 % and 400 %. Each
// figure is the least of several runs. The files: the MusicXML suite's
// largest and generated scores of measures x staves (one part a staff).
//
// Usage: staverly_render_bench <source folder> [--save FOLDER | --import] [MEASURESxSTAVES ...]
//
// With --save it times nothing: it imports every file of the MusicXML suite
// and the generated scores and writes each imported score's native text
// (uncompressed) into the folder, to compare the import's results of two
// builds byte for byte. With --import it times only the import and the
// re-flow of the generated scores, each row with the machine's load and the
// processor time the two took on the program's thread.

#include "app/CPagePane.h"
#include "app/ProgramGlobals.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlImport.h"
#include "model/items/AlertLinks.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "platform/CCairoPrintDevice.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/CPrArtist.h"
#include "render/InstrumentList.h"
#include "render/PageViewGlobals.h"
#include "support/CFontTestSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int RUNS = 3;
    constexpr int REPAINTS = 7;
    // The visible part of the page view a repaint at a high zoom fills.
    constexpr int VIEW_WIDTH = 1280;
    constexpr int VIEW_HEIGHT = 1024;

    // Milliseconds of one call.
    double TimeMs (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    // Milliseconds of processor time this thread has used (user and system).
    double ThreadCpuMs()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) * 1000.0 + static_cast<double> (now.tv_nsec) / 1.0e6;
    }

    // The screen artist that counts the music glyphs drawn (a glyph drawn
    // through another glyph call counts once).
    class CCountingArtist : public CArtist
    {
    public:
        long m_glyphs = 0;

        void DrawGlyph (float x, float y, std::uint16_t code) override
        {
            Count ([&] { CArtist::DrawGlyph (x, y, code); });
        }

        void DrawCharAt (float x, float y, std::uint16_t code) override
        {
            Count ([&] { CArtist::DrawCharAt (x, y, code); });
        }

        void DrawCharRight (float x, float y, float dx, std::uint16_t code) override
        {
            Count ([&] { CArtist::DrawCharRight (x, y, dx, code); });
        }

    private:
        template <typename Draw>
        void Count (Draw draw)
        {
            if (m_depth == 0)
                ++m_glyphs;
            ++m_depth;
            draw();
            --m_depth;
        }

        int m_depth = 0;
    };

    // A partwise document of staves one-staff parts of the measures: beamed
    // eighths with a sharp and a flat, a two-note chord, a quarter and a rest,
    // a dynamic every fourth measure.
    juce::String MakeScore (int measures, int staves)
    {
        const char* const steps = "CDEFGAB";
        // A stream, not a growing string: appending to the string copies it whole.
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\">"
             << "<work><work-title>Generated Score</work-title></work><part-list>";
        for (int s = 0; s < staves; ++s)
            text << "<score-part id=\"P" << (s + 1) << "\"><part-name>Part " << (s + 1) << "</part-name></score-part>";
        text << "</part-list>";

        for (int s = 0; s < staves; ++s)
        {
            const bool bass = s % 4 == 3;
            const int octave = bass ? 3 : 4 + (s % 2);
            text << "<part id=\"P" << (s + 1) << "\">";
            for (int m = 0; m < measures; ++m)
            {
                text << "<measure number=\"" << (m + 1) << "\">";
                if (m == 0)
                    text << "<attributes><divisions>2</divisions><key><fifths>1</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>" << (bass ? "F" : "G") << "</sign><line>"
                         << (bass ? 4 : 2) << "</line></clef></attributes>";
                if (m % 4 == 0)
                    text << "<direction placement=\"below\"><direction-type><dynamics><" << (m % 8 == 0 ? "p" : "f")
                         << "/></dynamics></direction-type></direction>";
                for (int n = 0; n < 4; ++n)
                {
                    const int alter = n == 1 ? 1 : (n == 2 ? -1 : 0);
                    text << "<note><pitch><step>" << juce::String::charToString (steps[(m + n + s) % 7]) << "</step>";
                    if (alter != 0)
                        text << "<alter>" << alter << "</alter>";
                    text << "<octave>" << octave << "</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type>"
                         << (alter > 0 ? "<accidental>sharp</accidental>" : (alter < 0 ? "<accidental>flat</accidental>" : ""))
                         << "<beam number=\"1\">" << (n == 0 ? "begin" : (n == 3 ? "end" : "continue")) << "</beam></note>";
                }
                for (int h = 0; h < 2; ++h)
                    text << "<note>" << (h > 0 ? "<chord/>" : "") << "<pitch><step>"
                         << juce::String::charToString (steps[(m + 2 * h + s) % 7]) << "</step><octave>" << octave
                         << "</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>";
                text << "<note><rest/><duration>2</duration><voice>1</voice><type>quarter</type></note></measure>";
            }
            text << "</part>";
        }
        text << "</score-partwise>";
        return text.toString();
    }

    // A four-part string score of 19 measures thick with directions: in
    // each part a dynamic at every measure's start, words every other
    // measure, a wedge over every third (about 170 directions in all),
    // quarters and eighths, and ten grace notes spread over the parts.
    juce::String MakeDirectionsScore()
    {
        constexpr int MEASURES = 19;
        const char* const names[] = { "Violin I", "Violin II", "Viola", "Violoncello" };
        const char* const signs[] = { "G", "G", "C", "F" };
        const int lines[] = { 2, 2, 3, 4 };
        const int octaves[] = { 5, 4, 4, 3 };
        const char* const dynamics[] = { "p", "mf", "f", "pp", "sfz", "mp" };
        const char* const words[] = { "espr.", "dolce", "sul tasto", "pizz.", "arco", "molto cresc." };
        const char* const steps = "CDEFGAB";
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\">"
             << "<work><work-title>Generated Directions</work-title></work><part-list>";
        for (int s = 0; s < 4; ++s)
            text << "<score-part id=\"P" << (s + 1) << "\"><part-name>" << names[s] << "</part-name></score-part>";
        text << "</part-list>";
        int graces = 0;
        for (int s = 0; s < 4; ++s)
        {
            text << "<part id=\"P" << (s + 1) << "\">";
            for (int m = 0; m < MEASURES; ++m)
            {
                text << "<measure number=\"" << (m + 1) << "\">";
                if (m == 0)
                    text << "<attributes><divisions>2</divisions><key><fifths>-2</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>" << signs[s] << "</sign><line>" << lines[s]
                         << "</line></clef></attributes>";
                text << "<direction placement=\"below\"><direction-type><dynamics><" << dynamics[(m + s) % 6]
                     << "/></dynamics></direction-type></direction>";
                if ((m + s) % 2 == 0)
                    text << "<direction placement=\"above\"><direction-type><words font-style=\"italic\">"
                         << words[(m + 2 * s) % 6] << "</words></direction-type></direction>";
                // A wedge opens after the second beat of every third measure
                // and closes after the next measure's first beat, across the barline.
                const bool opens = (m + s) % 3 == 0 && m + 1 < MEASURES;
                const bool closes = m > 0 && (m - 1 + s) % 3 == 0;
                const auto note = [&] (int index, int duration, const char* type) {
                    text << "<note><pitch><step>" << juce::String::charToString (steps[(m + index + s) % 7]) << "</step><octave>"
                         << octaves[s] << "</octave></pitch><duration>" << duration << "</duration><voice>1</voice><type>"
                         << type << "</type></note>";
                };
                // A grace note before the first beat in every seventh part-measure.
                if ((m * 4 + s) % 7 == 3 && graces < 10)
                {
                    ++graces;
                    text << "<note><grace slash=\"yes\"/><pitch><step>" << juce::String::charToString (steps[(m + s + 1) % 7])
                         << "</step><octave>" << octaves[s] << "</octave></pitch><voice>1</voice><type>eighth</type></note>";
                }
                note (0, 2, "quarter");
                if (closes)
                    text << "<direction placement=\"below\"><direction-type><wedge type=\"stop\"/></direction-type></direction>";
                note (1, 1, "eighth");
                note (2, 1, "eighth");
                if (opens)
                    text << "<direction placement=\"below\"><direction-type><wedge type=\"" << (m % 2 == 0 ? "crescendo" : "diminuendo")
                         << "\"/></direction-type></direction>";
                note (3, 2, "quarter");
                note (4, 2, "quarter");
                text << "</measure>";
            }
            text << "</part>";
        }
        text << "</score-partwise>";
        return text.toString();
    }

    // The figures of one score.
    struct TFigures
    {
        int result = -1;
        int bars = 0;
        int pages = 0;
        long glyphs = 0;
        int densePage = 0;
        double import = 1.0e30;
        double layout = 1.0e30;
        double importCpu = 1.0e30;
        double layoutCpu = 1.0e30;
        double pdfDraw = 1.0e30;
        double pdfWrite = 1.0e30;
        double images = 1.0e30;
        double repaint100 = 1.0e30;
        double repaint400 = 1.0e30;
    };

    // Puts the printing state on for one job and back.
    class CBenchPrinting
    {
    public:
        explicit CBenchPrinting (CScore& score) : m_score (score), m_linear (score.IsLinearView())
        {
            gPrinting = true;
            m_score.SetLinearView (false, false);
        }
        ~CBenchPrinting()
        {
            gPrintArtist.EndPrinting();
            gPrinting = false;
            m_score.SetLinearView (m_linear, false);
        }

    private:
        CScore& m_score;
        bool m_linear;
    };

    // Every page into a PDF on the score's paper, page scaled to fit: the
    // drawing and the file's writing apart.
    void DrawPdf (CScore& score, const juce::File& pdf, double& drawMs, double& writeMs)
    {
        const CBenchPrinting printing (score);
        const int width = score.GetPaperWidth (true) / (1200 / CCairoPrintDevice::UNITS_PER_INCH);
        const int height = score.GetPaperHeight (true) / (1200 / CCairoPrintDevice::UNITS_PER_INCH);
        CCairoPrintDevice device (pdf, width, height, 0, 0, "bench");
        const double scale = std::min (static_cast<double> (width) / std::max (1, score.GetPageWidth()),
                                       static_cast<double> (height) / std::max (1, score.GetPageHeight()));
        const int placeWidth = static_cast<int> (score.GetPageWidth() * scale);
        const int placeHeight = static_cast<int> (score.GetPageHeight() * scale);
        gPrintArtist.BeginPrinting (device, placeWidth, placeHeight, -(width - placeWidth) / 2, -(height - placeHeight) / 2);

        drawMs = TimeMs ([&] {
            for (int p = 0; p < score.GetNumPages(); ++p)
            {
                if (! device.StartPage())
                    break;
                CPagePane::DrawPage (p);
                device.EndPage();
            }
        });
        writeMs = TimeMs ([&] { device.Finish(); });
    }

    // The page view's paint of one page into an image of the visible part
    // (the whole page when it is smaller), at the score's zoom.
    double PaintPage (CScore& score, int page, int viewWidth, int viewHeight)
    {
        CPagePane pane;
        pane.SetPage (page, false);
        pane.setBounds (0, 0, score.GetPageWidth() + 2, score.GetPageHeight() + 2);
        const int w = std::min (viewWidth, pane.getWidth());
        const int h = std::min (viewHeight, pane.getHeight());
        juce::Image image (juce::Image::RGB, w, h, false);
        juce::Graphics g (image);
        // The middle of the page, as a view scrolled there shows it.
        g.setOrigin (-(pane.getWidth() - w) / 2, -(pane.getHeight() - h) / 2);
        return TimeMs ([&] { pane.paint (g); });
    }

    // Counts the glyphs of every page and finds the densest.
    void CountGlyphs (CScore& score, TFigures& figures)
    {
        CCountingArtist counter;
        CArtist* const real = gArtist;
        gArtist = &counter;
        long most = -1;
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            const long before = counter.m_glyphs;
            PaintPage (score, p, 1 << 20, 1 << 20);
            if (counter.m_glyphs - before > most)
            {
                most = counter.m_glyphs - before;
                figures.densePage = p;
            }
        }
        gArtist = real;
        figures.glyphs = counter.m_glyphs;
    }

    // One timed import of the file into a new score, made the shown score,
    // and its timed recalculation, re-flow and layout at 100 %; the least
    // times kept in the figures.
    std::unique_ptr<CScore> ImportAndLayOut (const juce::File& file, TFigures& figures)
    {
        CopyInstrumentTable();
        auto score = std::make_unique<CScore>();
        const double importStart = ThreadCpuMs();
        figures.import = std::min (figures.import, TimeMs ([&] { figures.result = ImportMusicXmlFile (*score, file); }));
        figures.importCpu = std::min (figures.importCpu, ThreadCpuMs() - importStart);
        gScore = score.get();
        score->SetZoomValue (100);
        const double layoutStart = ThreadCpuMs();
        figures.layout = std::min (figures.layout, TimeMs ([&] {
                                       score->RecalcBars();
                                       score->ReflowBars (false, false, 0, nullptr);
                                       score->UpdateLayout();
                                   }));
        figures.layoutCpu = std::min (figures.layoutCpu, ThreadCpuMs() - layoutStart);
        figures.bars = score->GetNumBars();
        return score;
    }

    // All figures of one file, each the least of RUNS runs. The import
    // shows no progress window: only its work is timed.
    TFigures Measure (const juce::File& file, const juce::File& home)
    {
        gMusicXmlLinks.openProgress = nullptr;
        gMusicXmlLinks.updateProgress = nullptr;
        gMusicXmlLinks.closeProgress = nullptr;
        TFigures figures;
        for (int run = 0; run < RUNS; ++run)
        {
            auto score = ImportAndLayOut (file, figures);
            figures.pages = score->GetNumPages();

            double draw = 0.0, write = 0.0;
            DrawPdf (*score, home.getChildFile ("pages.pdf"), draw, write);
            figures.pdfDraw = std::min (figures.pdfDraw, draw);
            figures.pdfWrite = std::min (figures.pdfWrite, write);

            figures.images = std::min (figures.images, TimeMs ([&] {
                                           for (int p = 0; p < score->GetNumPages(); ++p)
                                               PaintPage (*score, p, 1 << 20, 1 << 20);
                                       }));

            if (run == 0)
                CountGlyphs (*score, figures);

            for (int i = 0; i < REPAINTS; ++i)
                figures.repaint100 = std::min (figures.repaint100, PaintPage (*score, figures.densePage, VIEW_WIDTH, VIEW_HEIGHT));
            score->SetZoomValue (400);
            for (int i = 0; i < REPAINTS; ++i)
                figures.repaint400 = std::min (figures.repaint400, PaintPage (*score, figures.densePage, VIEW_WIDTH, VIEW_HEIGHT));

            gScore = nullptr;
            score = nullptr;
        }
        return figures;
    }

    // The import without windows: no progress, its messages to the output,
    // its questions answered no.
    void QuietImport()
    {
        gMusicXmlLinks.openProgress = nullptr;
        gMusicXmlLinks.updateProgress = nullptr;
        gMusicXmlLinks.closeProgress = nullptr;
        gAlertLinks.showMessage = [] (const juce::String& message) { std::printf ("  message: %s\n", message.toRawUTF8()); };
        gAlertLinks.showTitled = [] (const juce::String& title, const juce::String& message) {
            std::printf ("  message: %s: %s\n", title.toRawUTF8(), message.toRawUTF8());
        };
        gAlertLinks.askYesNo = [] (const juce::String&, const juce::String&, const juce::String&) { return false; };
        gAlertLinks.askOkCancel = [] (const juce::String&, const juce::String&, const juce::String&) { return false; };
    }

    // The native text of the imported score of each file into the folder.
    void SaveImports (const std::vector<juce::File>& files, const juce::File& folder)
    {
        folder.createDirectory();
        for (const auto& file : files)
        {
            // The fonts' set-up resets the program's globals and links.
            const CFontTestSetup fonts;
            QuietImport();
            CMeasureGraphics::Create();
            CopyInstrumentTable();
            auto score = std::make_unique<CScore>();
            const int result = ImportMusicXmlFile (*score, file);
            gScore = score.get();
            const auto text = juce::String ("import result ") + juce::String (result) + "\n" + WriteScoreXmlText (*score);
            folder.getChildFile (file.getFileNameWithoutExtension() + ".stv.txt").replaceWithText (text);
            gScore = nullptr;
            score = nullptr;
            std::printf ("%s: %d\n", file.getFileName().toRawUTF8(), result);
            std::fflush (stdout);
        }
    }

    // One line of the table.
    void Print (const char* what, const TFigures& f)
    {
        const double pages = std::max (1, f.pages);
        std::printf ("| %s | %d | %d | %ld | %.1f | %.1f | %.1f | %.2f | %.1f | %.2f | %.2f | %.2f |\n", what, f.bars, f.pages,
                     f.glyphs, f.import, f.layout, f.pdfDraw, f.pdfDraw / pages, f.pdfWrite, f.images / pages, f.repaint100,
                     f.repaint400);
        if (f.result != 0)
            std::printf ("(import result %d)\n", f.result);
        std::fflush (stdout);
    }

    // The table of the suite's largest files and the generated scores.
    void PrintTables (const juce::File& suite, const std::vector<std::pair<int, int>>& sizes, const juce::File& home)
    {
        std::printf ("| score | measures | pages | music glyphs | import ms | layout ms | PDF drawing ms | per page ms "
                     "| PDF writing ms | image per page ms | repaint 100 %% ms | repaint 400 %% ms |\n"
                     "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
        for (const char* name : { "32a-Notations.xml", "41c-StaffGroups.xml", "71e-TabStaves.xml" })
        {
            const CFontTestSetup fonts;
            CMeasureGraphics::Create();
            Print (name, Measure (suite.getChildFile (name), home));
        }
        {
            const CFontTestSetup fonts;
            CMeasureGraphics::Create();
            const auto generated = home.getChildFile ("directions.xml");
            generated.replaceWithText (MakeDirectionsScore());
            Print ("19 x 4 directions generated", Measure (generated, home));
        }
        for (const auto& [measures, staves] : sizes)
        {
            const CFontTestSetup fonts;
            CMeasureGraphics::Create();
            const auto generated = home.getChildFile ("generated.xml");
            generated.replaceWithText (MakeScore (measures, staves));
            const auto what = juce::String (measures) + " x " + juce::String (staves) + " generated";
            Print (what.toRawUTF8(), Measure (generated, home));
        }
        CMeasureGraphics::Release();
        ResetProgramGlobals();
    }

    // The machine's load over the last minute, as /proc/loadavg gives it.
    juce::String LoadAverage()
    {
        return juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
    }

    // The import and the re-flow of the generated scores alone, each the
    // least of RUNS runs, with the load beside each row: the growth of the
    // import with the measures, quickly. The processor time of each (least
    // of RUNS as well) leaves out the waits for a core of a busy machine.
    void PrintImportTable (const std::vector<std::pair<int, int>>& sizes, const juce::File& home)
    {
        std::printf ("| score | measures | load | import ms | re-flow ms | import processor ms | re-flow processor ms |\n"
                     "| --- | --- | --- | --- | --- | --- | --- |\n");
        for (const auto& [measures, staves] : sizes)
        {
            const CFontTestSetup fonts;
            CMeasureGraphics::Create();
            gMusicXmlLinks.openProgress = nullptr;
            gMusicXmlLinks.updateProgress = nullptr;
            gMusicXmlLinks.closeProgress = nullptr;
            const auto generated = home.getChildFile ("generated.xml");
            generated.replaceWithText (MakeScore (measures, staves));
            TFigures figures;
            for (int run = 0; run < RUNS; ++run)
            {
                auto score = ImportAndLayOut (generated, figures);
                gScore = nullptr;
                score = nullptr;
            }
            std::printf ("| %d x %d generated | %d | %s | %.1f | %.1f | %.1f | %.1f |\n", measures, staves, figures.bars,
                         LoadAverage().toRawUTF8(), figures.import, figures.layout, figures.importCpu, figures.layoutCpu);
            if (figures.result != 0)
                std::printf ("(import result %d)\n", figures.result);
            std::fflush (stdout);
        }
        CMeasureGraphics::Release();
        ResetProgramGlobals();
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <source folder> [--save FOLDER | --import] [MEASURESxSTAVES ...]\n", argv[0]);
        return 1;
    }
    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    std::vector<std::pair<int, int>> sizes;
    juce::File saveFolder;
    bool importOnly = false;
    for (int i = 2; i < argc; ++i)
    {
        int measures = 0, staves = 0;
        if (std::strcmp (argv[i], "--save") == 0 && i + 1 < argc)
            saveFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (std::strcmp (argv[i], "--import") == 0)
            importOnly = true;
        else if (std::sscanf (argv[i], "%dx%d", &measures, &staves) == 2 && measures > 0 && staves > 0)
            sizes.emplace_back (measures, staves);
    }
    if (sizes.empty())
        sizes = { { 50, 16 }, { 100, 16 }, { 200, 16 } };

    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("staverly_render_bench", "");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    InstallProgramLinks();
    {
        juce::ScopedJuceInitialiser_GUI framework;
        const auto suite = source.getChildFile ("tests/interchange_data/musicxml-suite");
        if (saveFolder != juce::File())
        {
            auto files = suite.findChildFiles (juce::File::findFiles, false, "*.xml;*.mxl");
            std::sort (files.begin(), files.end());
            std::vector<juce::File> list (files.begin(), files.end());
            list.push_back (home.getChildFile ("generated-directions.xml"));
            list.back().replaceWithText (MakeDirectionsScore());
            for (const auto& [measures, staves] : sizes)
            {
                const auto generated = home.getChildFile ("generated-" + juce::String (measures) + "x" + juce::String (staves) + ".xml");
                generated.replaceWithText (MakeScore (measures, staves));
                list.push_back (generated);
            }
            SaveImports (list, saveFolder);
            CMeasureGraphics::Release();
            ResetProgramGlobals();
        }
        else if (importOnly)
            PrintImportTable (sizes, home);
        else
            PrintTables (suite, sizes, home);
    }
    home.deleteRecursively();
    return 0;
}
