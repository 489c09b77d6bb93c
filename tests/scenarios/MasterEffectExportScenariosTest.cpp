// A score of the MusicXML suite exported to audio through the assembled
// program on the built-in GM Player, first as it is, then with the
// program's own reverb put in the master bus's first effect slot from the
// mixer (the slot clicked, its menu answered with "Reverb"): both files
// start at once, last the score and a tail that ends at the 16-bit floor,
// and the reverb rings on after the dry export has ended.

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CReverbProcessor.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "support/ExportScenarioFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/mixer/CBusComponent.h"
#include "ui/mixer/CEffectsPane.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MasterEffectExport
{
namespace
{
    // Where a file sounds: its first and last samples above -60 dBFS in
    // either channel (seconds; -1 for none), its length, the loudest sample
    // of its last 10 ms.
    struct TSpan
    {
        double first = -1.0, last = -1.0, length = 0.0, endPeak = 0.0;
    };

    TSpan SpanOf (const std::vector<float>& left, const std::vector<float>& right, int rate)
    {
        TSpan span;
        const size_t n = std::min (left.size(), right.size());
        span.length = static_cast<double> (n) / rate;
        const auto loud = [&] (size_t i) { return std::max (std::abs (left[i]), std::abs (right[i])) > 0.001f; };
        for (size_t i = 0; i < n; ++i)
            if (loud (i))
            {
                span.first = span.first < 0.0 ? static_cast<double> (i) / rate : span.first;
                span.last = static_cast<double> (i) / rate;
            }
        for (size_t i = n - std::min (n, static_cast<size_t> (rate / 100)); i < n; ++i)
            span.endPeak = std::max ({ span.endPeak, static_cast<double> (std::abs (left[i])), static_cast<double> (std::abs (right[i])) });
        return span;
    }

    // The power of both channels over the seconds from the time, in dB.
    double PowerDecibels (const std::vector<float>& left, const std::vector<float>& right, int rate, double from, double seconds)
    {
        const auto first = static_cast<size_t> (from * rate);
        const auto last = std::min ({ left.size(), right.size(), first + static_cast<size_t> (seconds * rate) });
        double sum = 0.0;
        for (size_t i = first; i < last; ++i)
            sum += static_cast<double> (left[i]) * left[i] + static_cast<double> (right[i]) * right[i];
        return 10.0 * std::log10 (sum / (seconds * rate) + 1e-30);
    }

    class MasterEffectExportScenariosTest : public ExportScenarioFixture
    {
    };
}

// 21d (Schubert's Stabat Mater, two measures of chords) exported dry and
// then with the master reverb: each file's sound starts within 25 ms (the
// first note reaches the player in the second block of 512), its
// tail lasts at most 5.2 s past the last sound of the dry export and ends
// at the 16-bit floor (its last 10 ms within two steps of 0); with the
// reverb the half second after the dry sound ends holds at least 10 dB more
// and the sound lasts 0.2 s longer (the mixer is written as
// scenario-master-reverb.png).
TEST_F (MasterEffectExportScenariosTest, ASuiteScoreExportsWithTheMasterReverbRingingOn)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    ASSERT_TRUE (ImportCopy (TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite")
                                 .getChildFile ("21d-Chords-SchubertStabatMater.xml")));
    ASSERT_EQ (Score()->GetNumBars(), 2);

    const TStereoFile dry = Export (m_root.getChildFile ("Dry.wav"));
    ASSERT_GT (dry.sampleRate, 0);

    // The master strip's first effect slot clicked in the mixer with the
    // pointer; in its menu, the program's own reverb under the maker.
    ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return gMixerView != nullptr && gMixerView->isShowing() && gMixerInfo != nullptr; }));
    CBusComponent& master = gMixerInfo->m_masterStrip;
    ASSERT_TRUE (master.m_effectsPane.isShowing());
    int menus = 0;
    juce::StringArray offered;
    AnswerModal ("the effect slot's menu", [&menus, &offered] (juce::Component&) {
        ++menus;
        offered = ScenarioClicks::ShownMenuEntries();
        ScenarioClicks::ClickThroughMenu ({ gMakerName, "Reverb" }, [] {});
    });
    ASSERT_TRUE (InFront());
    CEffectsPane& slots = master.m_effectsPane;
    ScenarioClicks::ClickPointWithPointer (slots, { 20, 5 }, 1, [] {});
    auto& bus = gAudioEngine->GetCurrentGraph()->m_masterInsert;
    const bool placed = RunLoopUntil ([&] { return menus == 1 && bus.m_effects[0] != -1; });
    ASSERT_TRUE (placed) << menus << " menus, offering " << offered.joinIntoString (", ");
    ASSERT_NE (dynamic_cast<CReverbProcessor*> (gAudioEngine->GetNodeProcessor (bus.m_effects[0])), nullptr);
    EXPECT_FALSE (bus.m_effectBypass[0]);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-master-reverb.png");

    const TStereoFile wet = Export (m_root.getChildFile ("Wet.wav"));
    ASSERT_EQ (wet.sampleRate, dry.sampleRate);
    const int rate = dry.sampleRate;
    const TSpan drySpan = SpanOf (dry.left, dry.right, rate);
    const TSpan wetSpan = SpanOf (wet.left, wet.right, rate);
    ASSERT_GE (drySpan.first, 0.0) << "the dry export sounds";

    const double floor = 2.0 / 32768.0;
    for (const auto* span : { &drySpan, &wetSpan })
    {
        SCOPED_TRACE (span == &drySpan ? "dry" : "with the master reverb");
        EXPECT_LT (span->first, 0.025) << "the sound starts with the file (within two blocks of 512)";
        EXPECT_GT (span->length, drySpan.last) << "the file holds the whole score";
        EXPECT_LT (span->length, drySpan.last + 5.2) << "at most the tail's 5 s more";
        EXPECT_LE (span->endPeak, floor) << "the tail ends at the 16-bit floor";
    }

    // The files compared from their first sounds on: the half second after
    // the dry export's last sound.
    const double dryEnd = drySpan.last - drySpan.first;
    const double dryTail = PowerDecibels (dry.left, dry.right, rate, drySpan.last, 0.5);
    const double wetTail = PowerDecibels (wet.left, wet.right, rate, wetSpan.first + dryEnd, 0.5);
    EXPECT_GT (wetTail, dryTail + 10.0) << "dry " << dryTail << " dB, with the reverb " << wetTail << " dB";
    EXPECT_GT (wetSpan.last - wetSpan.first, dryEnd + 0.2) << "the reverb rings on";
}
}
