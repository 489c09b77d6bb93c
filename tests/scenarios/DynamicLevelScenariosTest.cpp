// Dynamics chosen from the page's menu (Dynamic..., then the chooser) under
// four measures of quarters, pp, p, f and ff, exported to audio: soft
// sounds soft. Real suite files with dynamics and hairpins brought in through File >
// Import, written out through File > Export MIDI File and exported to audio
// as the export dialog does it, on the set-up's General MIDI bank: the level
// of the sound, second by second, follows the dynamics as written, and
// follows what a reference synthesizer (FluidSynth, when installed) makes of
// the program's own MIDI file on the same bank.

#include "app/CommandIds.h"
#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "model/score/CScore.h"
#include "support/ExportScenarioFixture.h"
#include "support/FluidSynthRender.h"
#include "support/GMSoundsFolder.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XFocusTrace.h"
#include "ui/controls/CChooseDynamic.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace
{
    // The dynamics as steps of loudness: pppppp 1 ... p 6, mp 7, mf 8, f 9 ... ffffff 14.
    std::optional<double> StepOf (const juce::String& mark)
    {
        static const std::map<juce::String, double> steps {
            { "pppppp", 1 }, { "ppppp", 2 }, { "pppp", 3 }, { "ppp", 4 }, { "pp", 5 }, { "p", 6 }, { "mp", 7 },
            { "mf", 8 }, { "f", 9 }, { "ff", 10 }, { "fff", 11 }, { "ffff", 12 }, { "fffff", 13 }, { "ffffff", 14 },
        };
        const auto found = steps.find (mark);
        return found == steps.end() ? std::nullopt : std::optional<double> (found->second);
    }

    // An accent's step at its note and the step it leaves in force (none:
    // the level before it goes on).
    std::optional<std::pair<double, std::optional<double>>> AccentOf (const juce::String& mark)
    {
        if (mark == "sf" || mark == "sfz" || mark == "fz" || mark == "sffz" || mark == "rf" || mark == "rfz")
            return std::pair<double, std::optional<double>> { 9, std::nullopt };
        if (mark == "fp" || mark == "sfp" || mark == "sfzp")
            return std::pair<double, std::optional<double>> { 9, 6 };
        if (mark == "sfpp")
            return std::pair<double, std::optional<double>> { 9, 5 };
        return std::nullopt;
    }

    // One part of a MusicXML file as a musician reads its loudness: the
    // written step at a time (in quarters), hairpins going evenly from the
    // level at their start to the dynamic at their end (one step past the
    // start when none is written there), and when its notes sound.
    struct TWrittenPart
    {
        std::vector<std::pair<double, double>> levels;          // quarter, step in force from there
        std::vector<std::pair<double, double>> accents;         // quarter, step for a quarter's length
        std::vector<std::array<double, 3>> wedges;              // start, end, direction (+1, -1)
        std::vector<std::pair<double, double>> notes;           // start, end

        // The step in force at a quarter; none before the first dynamic.
        std::optional<double> LevelAt (double q) const
        {
            std::optional<double> level;
            for (const auto& [at, step] : levels)
                if (at <= q + 1e-9)
                    level = step;
            for (const auto& [at, step] : accents)
                if (q >= at - 1e-9 && q < at + 1.0)
                    return step;
            for (const auto& w : wedges)
                if (level && q > w[0] && q < w[1])
                {
                    const double from = *LevelAt (w[0]);
                    double to = from + w[2];
                    for (const auto& [at, step] : levels)
                        if (at >= w[1] - 1e-9 && at <= w[1] + 1.0)
                        {
                            to = step;
                            break;
                        }
                    return from + (to - from) * (q - w[0]) / (w[1] - w[0]);
                }
            return level;
        }

        bool SoundsIn (double from, double to) const
        {
            return std::any_of (notes.begin(), notes.end(), [&] (const auto& n) { return n.first < to && n.second > from; });
        }
    };

    // The parts of a partwise file (no repeats in the files read here) and
    // its first tempo in quarters a minute (120 when none is written).
    std::vector<TWrittenPart> ReadWritten (const juce::File& file, double& tempo)
    {
        std::vector<TWrittenPart> parts;
        tempo = 120.0;
        const auto root = juce::XmlDocument::parse (file);
        if (root == nullptr)
            return parts;
        bool tempoFound = false;
        for (const auto* part : root->getChildWithTagNameIterator ("part"))
        {
            TWrittenPart written;
            double position = 0.0, divisions = 1.0, lastStart = 0.0;
            std::optional<double> wedgeStart;
            double wedgeDirection = 0.0;
            for (const auto* measure : part->getChildWithTagNameIterator ("measure"))
                for (const auto* item : measure->getChildIterator())
                {
                    const juce::String tag = item->getTagName();
                    const auto duration = [&] {
                        const auto* d = item->getChildByName ("duration");
                        return d != nullptr ? d->getAllSubText().getDoubleValue() / divisions : 0.0;
                    };
                    if (tag == "attributes")
                    {
                        if (const auto* d = item->getChildByName ("divisions"))
                            divisions = std::max (1.0, d->getAllSubText().getDoubleValue());
                    }
                    else if (tag == "backup")
                        position -= duration();
                    else if (tag == "forward")
                        position += duration();
                    else if (tag == "note")
                    {
                        if (item->getChildByName ("grace") != nullptr)
                            continue;
                        const double start = item->getChildByName ("chord") != nullptr ? lastStart : position;
                        if (item->getChildByName ("rest") == nullptr)
                            written.notes.emplace_back (start, start + duration());
                        if (item->getChildByName ("chord") == nullptr)
                        {
                            lastStart = position;
                            position += duration();
                        }
                    }
                    else if (tag == "direction")
                    {
                        if (const auto* sound = item->getChildByName ("sound"); sound != nullptr && sound->hasAttribute ("tempo") && ! tempoFound)
                        {
                            tempo = sound->getDoubleAttribute ("tempo", 120.0);
                            tempoFound = true;
                        }
                        for (const auto* type : item->getChildWithTagNameIterator ("direction-type"))
                        {
                            if (const auto* dynamics = type->getChildByName ("dynamics"))
                                for (const auto* mark : dynamics->getChildIterator())
                                {
                                    const juce::String name = mark->getTagName();
                                    if (const auto step = StepOf (name))
                                        written.levels.emplace_back (position, *step);
                                    else if (const auto accent = AccentOf (name))
                                    {
                                        written.accents.emplace_back (position, accent->first);
                                        if (accent->second)
                                            written.levels.emplace_back (position, *accent->second);
                                    }
                                }
                            if (const auto* wedge = type->getChildByName ("wedge"))
                            {
                                const juce::String kind = wedge->getStringAttribute ("type");
                                if (kind == "stop" && wedgeStart)
                                {
                                    written.wedges.push_back ({ *wedgeStart, position, wedgeDirection });
                                    wedgeStart.reset();
                                }
                                else if (kind == "crescendo" || kind == "diminuendo")
                                {
                                    wedgeStart = position;
                                    wedgeDirection = kind == "crescendo" ? 1.0 : -1.0;
                                }
                            }
                        }
                    }
                }
            parts.push_back (std::move (written));
        }
        return parts;
    }

    // The RMS level of each second of a sound from a start (seconds), in dBFS.
    std::vector<double> LevelsPerSecond (const std::vector<float>& samples, double rate, double from, int seconds)
    {
        std::vector<double> levels;
        for (int s = 0; s < seconds; ++s)
        {
            const auto first = static_cast<size_t> (std::max (0.0, (from + s) * rate));
            const auto last = std::min (samples.size(), first + static_cast<size_t> (rate));
            double sum = 0.0;
            for (size_t i = first; i < last; ++i)
                sum += static_cast<double> (samples[i]) * samples[i];
            levels.push_back (last > first && sum > 0.0 ? 10.0 * std::log10 (sum / static_cast<double> (last - first)) : -200.0);
        }
        return levels;
    }

    // The first sample within 40 dB of the loudest, in seconds; -1 none.
    double FirstSound (const std::vector<float>& samples, double rate)
    {
        float peak = 0.0f;
        for (const float s : samples)
            peak = std::max (peak, std::abs (s));
        const auto found = std::find_if (samples.begin(), samples.end(), [peak] (float s) { return std::abs (s) > peak * 0.01f; });
        return peak <= 0.0f || found == samples.end() ? -1.0 : static_cast<double> (found - samples.begin()) / rate;
    }

    double Correlation (const std::vector<double>& a, const std::vector<double>& b)
    {
        const auto n = static_cast<double> (a.size());
        if (a.size() < 3 || a.size() != b.size())
            return 0.0;
        double ma = 0, mb = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ma += a[i] / n;
            mb += b[i] / n;
        }
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ab += (a[i] - ma) * (b[i] - mb);
            aa += (a[i] - ma) * (a[i] - ma);
            bb += (b[i] - mb) * (b[i] - mb);
        }
        return aa > 0 && bb > 0 ? ab / std::sqrt (aa * bb) : 0.0;
    }

    class DynamicLevelScenariosTest : public ExportScenarioFixture
    {
    protected:
        // The MIDI file rendered by FluidSynth on the bank; false when
        // FluidSynth is not installed or fails.
        static bool RenderWithFluidSynth (const juce::File& midi, const juce::File& wav)
        {
            const auto fluidsynth = FluidSynthRender::ProgramPath();
            if (fluidsynth.empty())
                return false;
            const juce::StringArray args { juce::String (fluidsynth), "-ni", "-F", wav.getFullPathName(), "-r", "44100",
                                           TGMSoundsFolder::InstalledBank().getFullPathName(), midi.getFullPathName() };
            return ToolRun::Run (args, true, 120000).Succeeded() && wav.existsAsFile();
        }

        // What a file's render gives, second by second: its level against
        // the written loudness of the parts sounding in that second, each
        // step of a part taken as 4 dB and the parts added as powers are.
        struct TMeasured
        {
            std::vector<double> levels, written;
            std::vector<size_t> seconds;   // the second of the score each pair is of
            double correlation = 0.0;
        };
        static TMeasured Measure (const TStereoFile& sound, const std::vector<TWrittenPart>& parts, double tempo)
        {
            TMeasured measured;
            const double rate = sound.sampleRate;
            if (rate <= 0.0)
                return measured;
            // The first note of the file sounds at the first sound.
            double firstNote = 1e9;
            for (const auto& part : parts)
                for (const auto& note : part.notes)
                    firstNote = std::min (firstNote, note.first);
            const double secondsPerQuarter = 60.0 / tempo;
            const double start = FirstSound (sound.left, rate) - firstNote * secondsPerQuarter;
            const auto all = LevelsPerSecond (sound.left, rate, start, static_cast<int> (sound.Seconds() - start));
            // Seconds more than 60 dB under the loudest are the silence of the tail.
            const double floor = *std::max_element (all.begin(), all.end()) - 60.0;
            for (size_t s = 0; s < all.size(); ++s)
            {
                const double from = static_cast<double> (s) / secondsPerQuarter, to = from + 1.0 / secondsPerQuarter;
                double power = 0.0;
                for (const auto& part : parts)
                    if (part.SoundsIn (from, to))
                        if (const auto level = part.LevelAt ((from + to) / 2))
                            power += std::pow (10.0, 0.4 * *level);
                if (power <= 0.0 || all[s] < floor)
                    continue;
                measured.seconds.push_back (s);
                measured.levels.push_back (all[s]);
                measured.written.push_back (10.0 * std::log10 (power));
            }
            measured.correlation = Correlation (measured.levels, measured.written);
            return measured;
        }
    };
}

// 31a-Directions (a dynamic on nearly every quarter, pppppp to ffffff, the
// accents, a crescendo) and the string quartet sketch (p, f, fp, ppp, sfpp,
// mf, a crescendo after the f and a diminuendo after a p): the program's
// export follows what FluidSynth makes of the same MIDI file second by
// second (r at least 0.95: the same curves for volume and velocity), and in
// the quartet the written dynamics (r at least 0.8; it was 0.44 while its
// crescendo dropped to its own first value under the f and the fp and sfpp
// stayed loud). The numbers are printed for the record.
TEST_F (DynamicLevelScenariosTest, ExportedLevelsFollowTheWrittenDynamics)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    const auto suite = TestEnvironment::DataFolder ("interchange");
    for (const auto& data : { suite.getChildFile ("musicxml-suite").getChildFile ("31a-Directions.xml"),
                              suite.getChildFile ("quartet-sketch.xml") })
    {
        SCOPED_TRACE (data.getFileName());
        ASSERT_TRUE (ImportCopy (data));
        const auto midi = m_root.getChildFile (data.getFileNameWithoutExtension() + ".mid");
        ASSERT_TRUE (ExportMidi (midi));
        const TStereoFile sound = Export (m_root.getChildFile (data.getFileNameWithoutExtension() + ".wav"));
        ASSERT_GT (sound.sampleRate, 0);
        double tempo = 120.0;
        const auto parts = ReadWritten (data, tempo);
        const TMeasured program = Measure (sound, parts, tempo);
        ASSERT_GE (program.levels.size(), 8u);
        std::cout << data.getFileName() << ": the program's export against the written dynamics, r = " << program.correlation << "\n";
        if (data.getFileName() == "quartet-sketch.xml")
        {
            EXPECT_GE (program.correlation, 0.8);
        }
        for (size_t s = 0; s < program.levels.size(); ++s)
            std::cout << "  " << program.seconds[s] << ": " << program.written[s] << " " << program.levels[s] << "\n";

        const auto reference = m_root.getChildFile (data.getFileNameWithoutExtension() + " FluidSynth.wav");
        if (RenderWithFluidSynth (midi, reference))
        {
            const TMeasured fluid = Measure (ReadBack (reference), parts, tempo);
            std::cout << data.getFileName() << ": FluidSynth on the program's MIDI file, r = " << fluid.correlation << "\n";
            std::vector<double> ours, theirs;
            for (size_t i = 0; i < program.seconds.size(); ++i)
                for (size_t j = 0; j < fluid.seconds.size(); ++j)
                    if (fluid.seconds[j] == program.seconds[i])
                    {
                        ours.push_back (program.levels[i]);
                        theirs.push_back (fluid.levels[j]);
                    }
            const double between = Correlation (ours, theirs);
            std::cout << data.getFileName() << ": the program's export against FluidSynth's, r = " << between << "\n";
            EXPECT_GE (between, 0.95);
            for (size_t s = 0; s < fluid.levels.size(); ++s)
                std::cout << "  " << fluid.seconds[s] << ": " << fluid.written[s] << " " << fluid.levels[s] << "\n";
        }
        else
            std::cout << "FluidSynth is not installed: no reference render\n";
    }
}

// Four measures of flute quarters at 120; pp, p, f and ff chosen from the
// page's menu under measures 1 to 4 take the track's levels for them. In the
// exported file the pp measure is at least 12 dB under the ff one and the p
// measure at least 10 dB under the f one, as the conventional velocities
// of these marks (about 36, 48, 96 and 108) sound on a General MIDI bank;
// the even steps of 10 the track gave them before (50, 60, 90, 100) made
// 12 and 7 dB of them.
TEST_F (DynamicLevelScenariosTest, DynamicsChosenFromThePageMenuSpanTheirLoudness)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    const juce::String tempo = "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
                               "<per-minute>120</per-minute></metronome></direction-type><sound tempo=\"120\"/></direction>";
    const std::vector<const char*> steps { "C", "E", "G", "E" };
    const auto source = m_root.getChildFile ("Four Measures.xml");
    ASSERT_TRUE (source.replaceWithText (QuarterPieces::Document ("Flute", { { tempo, steps }, { {}, steps }, { {}, steps }, { {}, steps } })));
    ASSERT_TRUE (ImportFile (source));
    ASSERT_EQ (Score()->GetNumBars(), 4);
    // The page drawn once and the import's progress window gone: the first
    // right-click lands on the laid-out page.
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));

    // The chooser's cells of the marks.
    const int marks[] = { 2, 3, 6, 7 };   // pp, p, f, ff
    const auto dynamicsIn = [] (int bar) {
        int count = 0;
        for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            count += item->m_type == DYNAMIC_OBJ ? 1 : 0;
        return count;
    };
    for (int bar = 0; bar < 4; ++bar)
    {
        // "Dynamic..." clicked in the page's menu, then the mark's cell in
        // the chooser it opens, both with the pointer.
        // What became of the menu, for a failure's message (shared: a
        // failed wait leaves the steps running).
        auto menuWork = std::make_shared<juce::String> ("no menu showed");
        AnswerModal ("the page's menu", [menuWork] (juce::Component&) {
            *menuWork = "the menu showed, offering " + ScenarioClicks::ShownMenuEntries().joinIntoString (", ");
            ScenarioClicks::ClickThroughMenu ({ "Dynamic..." }, [menuWork] (bool chosen) {
                *menuWork << (chosen ? "; \"Dynamic...\" chosen" : "; \"Dynamic...\" never chosen, the program ")
                          << (chosen ? "" : juce::Process::isForegroundProcess() ? "in front" : "not in front");
            });
        });
        AnswerModal ("the dynamic chooser", [mark = marks[bar]] (juce::Component& modal) {
            auto* chooser = FindChild<CChooseDynamic> (modal);
            if (chooser == nullptr)
            {
                FailAndDismiss (modal, "the dynamic chooser");
                return;
            }
            ScenarioClicks::ClickPointWithPointer (*chooser, CChooseDynamic::CellBounds (mark, chooser->getWidth()).getCentre(), 1, [] {});
        });
        ASSERT_TRUE (InFront());
        // How long the right-click took (the menu and the chooser run
        // inside it) and whether the program stayed in front, for a
        // failure's message.
        const double pressed = juce::Time::getMillisecondCounterHiRes();
        // The right button of the server's pointer on the page: the menu
        // opens where the pointer stands, as a person's does.
        bool sent = false;
        ScenarioClicks::ClickPointWithPointer (*PaintedPagePane (0), PagePoint (bar, 0, -10), 3, [&sent] { sent = true; });
        ASSERT_TRUE (RunLoopUntil ([&sent] { return sent; }));
        *menuWork << "; the right-click returned after " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - pressed)
                  << " ms, the program " << (juce::Process::isForegroundProcess() ? "in front" : "not in front");
        ASSERT_TRUE (RunLoopUntil ([&] { return dynamicsIn (bar) == 1; }))
            << "measure " << bar + 1 << "; marks in the measures: " << dynamicsIn (0) << " " << dynamicsIn (1) << " "
            << dynamicsIn (2) << " " << dynamicsIn (3) << "; undo: " << Score()->GetUndoText() << "; " << *menuWork << "; "
            << XFocusTrace::Recent (65000);
        // The menu and the chooser gone before the next right-click.
        ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }
    ASSERT_TRUE (ScoreSettled());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-dynamics-from-the-menu.png");

    const TStereoFile sound = Export (m_root.getChildFile ("Four Measures.wav"));
    ASSERT_GT (sound.sampleRate, 0);
    const double start = FirstSound (sound.left, sound.sampleRate);
    ASSERT_GE (start, 0.0);
    // Each measure lasts 2 s; its level from 0.1 s in to its end.
    const auto level = [&] (int bar) { return LevelsPerSecond (sound.left, sound.sampleRate, start + 2.0 * bar + 0.1, 1)[0]; };
    const double pp = level (0), p = level (1), f = level (2), ff = level (3);
    std::cout << "pp " << pp << " p " << p << " f " << f << " ff " << ff << " dBFS\n";
    EXPECT_GE (ff - pp, 12.0) << "pp " << pp << ", ff " << ff;
    EXPECT_GE (f - p, 10.0) << "p " << p << ", f " << f;
    EXPECT_GT (p, pp);
    EXPECT_GT (ff, f);
}
