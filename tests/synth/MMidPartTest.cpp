/*
 * Tests single parts without a module: a plain part, a GS part, and a logging GS part that records
 * the setters a reset goes through. Messages are written as small tables, and FeedPart hands them
 * to the handler that fits their status. Most tests compare values read back through getters; the
 * last two compare the order of calls in the log instead. Parts need a Reset before use, and
 * switches or curve values have to be set after it, because Reset puts the defaults back.
 */
#include "synth/MMidPart.h"
#include "synth/MMidPartGs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // One channel message: status (channel 0), two data bytes.
    struct TPartMsg
    {
        // Channel 0 matches the parts built below. The high nibble picks the handler in FeedPart;
        // for a program change d1 is a filler.
        std::uint8_t status;
        std::uint8_t d0;
        std::uint8_t d1;
    };

    // Sends the messages to the part the way the module does, by status.
    void FeedPart (MMidPart& part, const std::vector<TPartMsg>& messages)
    {
        for (const auto& m : messages)
        {
            // The message holds a pointer to this array, which is gone after the loop step, so a
            // handler has to take what it needs during the call.
            const std::uint8_t bytes[2] = { m.d0, m.d1 };
            const TMidMessage message { 0, m.status, bytes };

            // Masking off the channel nibble means no receive channel is checked here. That choice
            // belongs to the module, so a message in a table reaches the part whatever channel it
            // names.
            switch (m.status & 0xF0)
            {
                case 0x80: part.NoteOff (message); break;
                case 0x90: part.NoteOn (message); break;
                case 0xB0: part.ControlChange (message); break;
                case 0xC0: part.ProgramChangeMsg (message); break;
                case 0xE0: part.PitchBend (message); break;
                // Catches a mistyped status in a table. FAIL returns from FeedPart alone: the
                // remaining messages are dropped, but the calling test goes on to its comparison.
                default: FAIL() << "no such message in these tests";
            }
        }
    }

    // A GS part that logs every virtual operation a reset or a message calls,
    // as the synthesizer part overrides them.
    class TLoggingPartGs : public MMidPartGs
    {
    public:
        TLoggingPartGs() : MMidPartGs (0, 0, nullptr) {}

        // Holds entries in call order, written as name, space and value, for example "SetVolume
        // 100". Tests clear it to separate the calls of one step from those before.
        std::vector<std::string> log;

        // The overrides log before they call the base version, so a setter that calls another one
        // appears ahead of it in the log. Passing the call on matters too: without it the part
        // would not store the value, and getters read afterwards would be wrong. A setter without
        // an override in this class leaves no trace in the log, so an expected list can name only
        // the ones given here.
        void SetBankSelect (int v) override { Log ("SetBankSelect", v); MMidPartGs::SetBankSelect (v); }
        void SetModulation (int v) override { Log ("SetModulation", v); MMidPartGs::SetModulation (v); }
        void SetVolume (int v) override { Log ("SetVolume", v); MMidPartGs::SetVolume (v); }
        void SetPan (int v) override { Log ("SetPan", v); MMidPartGs::SetPan (v); }
        void SetExpression (int v) override { Log ("SetExpression", v); MMidPartGs::SetExpression (v); }
        void SetHold (int v) override { Log ("SetHold", v); MMidPartGs::SetHold (v); }
        void SetPortamento (int v) override { Log ("SetPortamento", v); MMidPartGs::SetPortamento (v); }
        void SetPortamentoControl (int v) override { Log ("SetPortamentoControl", v); MMidPartGs::SetPortamentoControl (v); }
        void SetReverbSend (int v) override { Log ("SetReverbSend", v); MMidPartGs::SetReverbSend (v); }
        void SetMonoMode (int v) override { Log ("SetMonoMode", v); MMidPartGs::SetMonoMode (v); }
        void SetPolyMode (int v) override { Log ("SetPolyMode", v); MMidPartGs::SetPolyMode (v); }
        void SetBendRange (int v) override { Log ("SetBendRange", v); MMidPartGs::SetBendRange (v); }
        void SetMasterVolume (int v) override { Log ("SetMasterVolume", v); MMidPartGs::SetMasterVolume (v); }
        void SetChorusLevel (int v) override { Log ("SetChorusLevel", v); MMidPartGs::SetChorusLevel (v); }
        // The argument is a controller number rather than a value, which is why a reset logs it as
        // 123, the number of All Notes Off.
        void AllNotesOff (int c) override { Log ("AllNotesOff", c); MMidPartGs::AllNotesOff (c); }
        void SetAssignMode (int v) override { Log ("SetAssignMode", v); MMidPartGs::SetAssignMode (v); }
        void SetKeyShift (int v) override { Log ("SetKeyShift", v); MMidPartGs::SetKeyShift (v); }
        void SetEqOn (int v) override { Log ("SetEqOn", v); MMidPartGs::SetEqOn (v); }
        void SetRxPitchBend (int v) override { Log ("SetRxPitchBend", v); MMidPartGs::SetRxPitchBend (v); }
        void SetRxSoft (int v) override { Log ("SetRxSoft", v); MMidPartGs::SetRxSoft (v); }
        void SetVibratoRate (int v) override { Log ("SetVibratoRate", v); MMidPartGs::SetVibratoRate (v); }
        void SetReleaseTime (int v) override { Log ("SetReleaseTime", v); MMidPartGs::SetReleaseTime (v); }

    private:
        void Log (const char* name, int value) { log.push_back (std::string (name) + " " + std::to_string (value)); }
    };
}

// The reset values, the controller switch, RPN and NRPN data entry and the
// note counts of a General MIDI part, each case from a fresh reset.
TEST (MMidPartTest, ControllerTable)
{
    using TRead = std::function<int (const MMidPart&)>;
    // The reader copies c, since it is stored in the table and called after this lambda has
    // returned.
    const auto cc = [] (int c) { return TRead ([c] (const MMidPart& p) { return p.GetController (c); }); };
    const TRead bendRange = [] (const MMidPart& p) { return p.GetBendRange(); };
    // A 14-bit value of MSB × 128 + LSB with its centre at 8192, which is MSB 64 and LSB 0. MSB 64
    // and LSB 5 give 8197; sending LSB 9 next gives 8201 rather than 8206, as the low seven bits
    // are replaced and not added to.
    const TRead fine = [] (const MMidPart& p) { return p.GetFineTuning(); };
    const TRead coarse = [] (const MMidPart& p) { return p.GetCoarseTuning(); };
    // Reads a count and not a flag: two note-ons of one key need two note-offs.
    const auto notes = [] (int key) { return TRead ([key] (const MMidPart& p) { return p.GetNoteCount (key); }); };

    struct TCase
    {
        const char* what;
        std::vector<TPartMsg> messages;
        TRead read;
        int expected;
    };

    // Controllers 101 and 100 select an RPN, 99 and 98 an NRPN, and 6 and 38 carry the data for
    // whichever kind was selected last. Selecting 127/127 leaves data entry without a target. The
    // portamento source has an empty state, stored as 255 and read by GetController as 0; that is
    // why one row uses GetControllerValue. Pitch bend sends its LSB first, so 0x7F, 0x7F is 127 ×
    // 128 + 127 = 16383.
    const TCase cases[] = {
        { "reset volume", {}, cc (7), 100 },
        { "reset pan", {}, cc (10), 64 },
        { "reset expression", {}, cc (11), 127 },
        { "reset reverb send", {}, cc (91), 40 },
        { "reset chorus send", {}, cc (93), 0 },
        { "reset portamento", {}, cc (65), 127 },
        { "reset bend range", {}, bendRange, 2 },
        { "reset fine tuning", {}, fine, 8192 },
        { "reset coarse tuning", {}, coarse, 64 },
        { "reset portamento control reads 0", {}, cc (84), 0 },
        { "reset pitch bend", {}, [] (const MMidPart& p) { return p.GetPitchBend(); }, 8192 },
        { "reset poly", {}, [] (const MMidPart& p) { return p.GetMode(); }, MMidPart::kModePoly },
        { "pan 0 becomes 1", { { 0xB0, 10, 0 } }, cc (10), 1 },
        { "pan 127", { { 0xB0, 10, 127 } }, cc (10), 127 },
        { "bend range by RPN 0", { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 6, 12 } }, bendRange, 12 },
        { "bend range ignores the LSB",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 6, 12 }, { 0xB0, 38, 99 } }, bendRange, 12 },
        { "fine tuning MSB then LSB",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 1 }, { 0xB0, 6, 64 }, { 0xB0, 38, 5 } }, fine, 8197 },
        { "a new LSB replaces the old one",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 1 }, { 0xB0, 6, 64 }, { 0xB0, 38, 5 }, { 0xB0, 38, 9 } }, fine, 8201 },
        { "coarse tuning by RPN 2", { { 0xB0, 101, 0 }, { 0xB0, 100, 2 }, { 0xB0, 6, 70 } }, coarse, 70 },
        { "RPN 127/127 deselects",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 101, 127 }, { 0xB0, 100, 127 }, { 0xB0, 6, 12 } }, bendRange, 2 },
        { "an NRPN select takes data entry away from the RPN",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 99, 1 }, { 0xB0, 98, 8 }, { 0xB0, 6, 12 } }, bendRange, 2 },
        { "an RPN select takes it back",
          { { 0xB0, 99, 1 }, { 0xB0, 98, 8 }, { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 6, 12 } }, bendRange, 12 },
        { "data entry is stored as controller 6", { { 0xB0, 6, 33 } }, cc (6), 33 },
        { "two note-ons of a key", { { 0x90, 60, 100 }, { 0x90, 60, 90 } }, notes (60), 2 },
        { "one note-off of two", { { 0x90, 60, 100 }, { 0x90, 60, 90 }, { 0x80, 60, 0 } }, notes (60), 1 },
        { "velocity 0 is a note-off", { { 0x90, 60, 100 }, { 0x90, 60, 0 } }, notes (60), 0 },
        { "a count never goes below 0", { { 0x80, 61, 0 }, { 0x90, 61, 1 } }, notes (61), 1 },
        { "All Notes Off", { { 0x90, 60, 100 }, { 0xB0, 123, 0 } }, notes (60), 0 },
        { "All Notes Off with a value is ignored", { { 0x90, 60, 100 }, { 0xB0, 123, 1 } }, notes (60), 1 },
        { "Omni On clears the notes", { { 0x90, 60, 100 }, { 0xB0, 125, 0 } }, notes (60), 0 },
        { "All Sound Off", { { 0x90, 60, 100 }, { 0xB0, 120, 0 } }, notes (60), 0 },
        { "All Sound Off with a value is ignored", { { 0x90, 60, 100 }, { 0xB0, 120, 5 } }, notes (60), 1 },
        { "a note-on is the portamento source", { { 0x90, 67, 100 } }, cc (84), 67 },
        { "the portamento switch forgets it", { { 0x90, 67, 100 }, { 0xB0, 65, 0 } }, cc (84), 0 },
        { "stored as 255", { { 0x90, 67, 100 }, { 0xB0, 65, 0 } },
          [] (const MMidPart& p) { return p.GetControllerValue (84); }, 255 },
        { "mono on", { { 0xB0, 126, 4 } }, [] (const MMidPart& p) { return p.GetMode(); }, MMidPart::kModeMono },
        { "mono count stored", { { 0xB0, 126, 4 } }, cc (126), 4 },
        { "mono beyond 16 is refused", { { 0xB0, 126, 17 } }, [] (const MMidPart& p) { return p.GetMode(); }, MMidPart::kModePoly },
        { "poly on", { { 0xB0, 126, 1 }, { 0xB0, 127, 0 } }, [] (const MMidPart& p) { return p.GetMode(); }, MMidPart::kModePoly },
        { "poly on with a value is refused", { { 0xB0, 126, 1 }, { 0xB0, 127, 3 } },
          [] (const MMidPart& p) { return p.GetMode(); }, MMidPart::kModeMono },
        { "controller 121 centres the bend", { { 0xE0, 0, 0 }, { 0xB0, 121, 0 } },
          [] (const MMidPart& p) { return p.GetPitchBend(); }, 8192 },
        { "controller 121 keeps the volume", { { 0xB0, 7, 30 }, { 0xB0, 121, 0 } }, cc (7), 30 },
        { "controller 121 keeps the pan", { { 0xB0, 10, 30 }, { 0xB0, 121, 0 } }, cc (10), 30 },
        { "controller 121 keeps the bank", { { 0xB0, 0, 3 }, { 0xB0, 121, 0 } }, cc (0), 3 },
        { "controller 121 keeps the RPN selection",
          { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 121, 0 }, { 0xB0, 6, 7 } }, bendRange, 7 },
        { "controller 121 resets expression", { { 0xB0, 11, 30 }, { 0xB0, 121, 0 } }, cc (11), 127 },
        { "controller 121 releases hold", { { 0xB0, 64, 127 }, { 0xB0, 121, 0 } }, cc (64), 0 },
        { "controller 121 resets sostenuto", { { 0xB0, 66, 127 }, { 0xB0, 121, 0 } }, cc (66), 0 },
        { "an unassigned controller is stored", { { 0xB0, 85, 9 } }, cc (85), 9 },
        { "pitch bend is MSB × 128 + LSB", { { 0xE0, 0x7F, 0x7F } }, [] (const MMidPart& p) { return p.GetPitchBend(); }, 16383 },
        { "program change", { { 0xC0, 40, 0 } }, [] (const MMidPart& p) { return p.GetProgram(); }, 40 },
    };

    for (const auto& c : cases)
    {
        // A part for each row, so that held notes and RPN selections do not carry over. Reset
        // comes before the messages; the rows with an empty message list check its values
        // directly.
        MMidPart part (0, 0, nullptr);
        part.Reset();
        FeedPart (part, c.messages);
        EXPECT_EQ (c.read (part), c.expected) << c.what;
    }
}

// The nearest held key above, else below, else none; the mono note-off
// of the synthesizer part glides to it.
TEST (MMidPartTest, FindHeldKey)
{
    MMidPart part (0, 0, nullptr);
    part.Reset();
    // With no key held there is no target, and the search has to cope with both a middle key and
    // the bottom of the range.
    EXPECT_EQ (part.FindHeldKey (60), MMidPart::kNoKey);
    EXPECT_EQ (part.FindHeldKey (0), MMidPart::kNoKey);

    FeedPart (part, { { 0x90, 55, 100 }, { 0x90, 64, 100 }, { 0x90, 70, 100 } });
    // Keys 55, 64 and 70 are held. From 60 the next one up is 64. From 64 the key itself does not
    // count, so the answer is 70. From 70 nothing is held above, and the search turns down to 64.
    // 127 and 0 check the two ends.
    EXPECT_EQ (part.FindHeldKey (60), 64);
    EXPECT_EQ (part.FindHeldKey (64), 70);
    EXPECT_EQ (part.FindHeldKey (70), 64);
    EXPECT_EQ (part.FindHeldKey (127), 70);
    EXPECT_EQ (part.FindHeldKey (0), 55);

    FeedPart (part, { { 0x80, 64, 0 }, { 0x80, 70, 0 } });
    // Key 55 is now the single held key. Asked from 55 there is nothing else to glide to, but
    // asked from 60 it is found below.
    EXPECT_EQ (part.FindHeldKey (55), MMidPart::kNoKey);
    EXPECT_EQ (part.FindHeldKey (60), 55);
}

// The receive switches, the GS controller filter and the GS NRPNs of a GS
// part, each case from a fresh reset.
TEST (MMidPartTest, GsReceiveSwitchesAndNrpns)
{
    using TSetup = std::function<void (MMidPartGs&)>;
    using TRead = std::function<int (const MMidPartGs&)>;
    // Rows that need no switch still need a callable, because an empty std::function throws when
    // it is called.
    const TSetup none = [] (MMidPartGs&) {};
    const auto cc = [] (int c) { return TRead ([c] (const MMidPartGs& p) { return p.GetController (c); }); };

    struct TCase
    {
        const char* what;
        // Runs after Reset and before the messages. It can also play a note first, as the refused
        // note-off row does: the count is 1 before the switch goes off, and has to stay 1.
        TSetup setup;
        std::vector<TPartMsg> messages;
        TRead read;
        int expected;
    };

    // The single controller switches count only while control change reception is on. With both it
    // and the volume switch off, volume 20 gets through; with the volume switch alone off, the
    // part keeps 100. An NRPN with MSB 1 lands in a controller, for example LSB 0x08 in controller
    // 76, so the rows read it back there. MSB 0x18 addresses a drum, and the vibrato rate stays at
    // 64.
    const TCase cases[] = {
        { "volume received", none, { { 0xB0, 7, 20 } }, cc (7), 20 },
        { "volume switch off", [] (MMidPartGs& p) { p.SetRxVolume (0); }, { { 0xB0, 7, 20 } }, cc (7), 100 },
        { "control change switch off lets the volume through",
          [] (MMidPartGs& p) { p.SetRxControlChange (0); p.SetRxVolume (0); }, { { 0xB0, 7, 20 } }, cc (7), 20 },
        { "pan 0 becomes 1 through the filter", none, { { 0xB0, 10, 0 } }, cc (10), 1 },
        { "panpot switch off", [] (MMidPartGs& p) { p.SetRxPanpot (0); }, { { 0xB0, 10, 0 } }, cc (10), 64 },
        { "expression switch off", [] (MMidPartGs& p) { p.SetRxExpression (0); }, { { 0xB0, 11, 3 } }, cc (11), 127 },
        { "hold switch off", [] (MMidPartGs& p) { p.SetRxHold (0); }, { { 0xB0, 64, 127 } }, cc (64), 0 },
        { "portamento switch off", [] (MMidPartGs& p) { p.SetRxPortamento (0); }, { { 0xB0, 65, 0 } }, cc (65), 127 },
        { "bank select received", none, { { 0xB0, 0, 8 } }, cc (0), 8 },
        { "bank select switch off", [] (MMidPartGs& p) { p.SetRxBankSelect (0); }, { { 0xB0, 0, 8 } }, cc (0), 0 },
        { "bank LSB received", none, { { 0xB0, 32, 3 } }, cc (32), 3 },
        { "bank LSB switch off stores 0", [] (MMidPartGs& p) { p.SetRxBankSelectLsb (0); },
          { { 0xB0, 32, 3 }, }, cc (32), 0 },
        { "mode messages pass every switch", [] (MMidPartGs& p) { p.SetRxControlChange (0); },
          { { 0x90, 60, 1 }, { 0xB0, 123, 0 } }, [] (const MMidPartGs& p) { return p.GetNoteCount (60); }, 0 },
        { "note switch off", [] (MMidPartGs& p) { p.SetRxNoteMessage (0); }, { { 0x90, 60, 100 } },
          [] (const MMidPartGs& p) { return p.GetNoteCount (60); }, 0 },
        { "note-off refused too", [] (MMidPartGs& p) { p.NoteOn ({ 0, 0x90, std::vector<std::uint8_t> { 60, 100 }.data() }); p.SetRxNoteMessage (0); },
          { { 0x80, 60, 0 } }, [] (const MMidPartGs& p) { return p.GetNoteCount (60); }, 1 },
        { "program switch off", [] (MMidPartGs& p) { p.SetRxProgramChange (0); }, { { 0xC0, 9, 0 } },
          [] (const MMidPartGs& p) { return p.GetProgram(); }, 0 },
        { "a GS part is mono with 1", none, { { 0xB0, 126, 4 } }, cc (126), 1 },
        { "NRPN 01 08 vibrato rate", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x08 }, { 0xB0, 6, 20 } }, cc (76), 20 },
        { "NRPN 01 09 vibrato depth", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x09 }, { 0xB0, 6, 21 } }, cc (77), 21 },
        { "NRPN 01 0A vibrato delay", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x0A }, { 0xB0, 6, 22 } }, cc (78), 22 },
        { "NRPN 01 20 brightness", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x20 }, { 0xB0, 6, 23 } }, cc (74), 23 },
        { "NRPN 01 21 resonance", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x21 }, { 0xB0, 6, 24 } }, cc (71), 24 },
        { "NRPN 01 63 attack", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x63 }, { 0xB0, 6, 25 } }, cc (73), 25 },
        { "NRPN 01 64 decay", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x64 }, { 0xB0, 6, 26 } }, cc (75), 26 },
        { "NRPN 01 66 release", none, { { 0xB0, 99, 1 }, { 0xB0, 98, 0x66 }, { 0xB0, 6, 27 } }, cc (72), 27 },
        { "NRPN data entry leaves the RPN alone",
          none, { { 0xB0, 101, 0 }, { 0xB0, 100, 0 }, { 0xB0, 99, 1 }, { 0xB0, 98, 0x08 }, { 0xB0, 6, 12 } },
          [] (const MMidPartGs& p) { return p.GetBendRange(); }, 2 },
        { "a drum NRPN is ignored", none, { { 0xB0, 99, 0x18 }, { 0xB0, 98, 60 }, { 0xB0, 6, 5 } }, cc (76), 64 },
    };

    for (const auto& c : cases)
    {
        MMidPartGs part (0, 0, nullptr);
        part.Reset();
        // The order matters: a switch turned off before Reset would be turned on again by it, and
        // the row would then test the default.
        c.setup (part);
        FeedPart (part, c.messages);
        EXPECT_EQ (c.read (part), c.expected) << c.what;
    }
}

// velocity' = clamp (v × depth / 64 + 2 × offset − 128, 0, 127).
TEST (MMidPartTest, VelocityCurve)
{
    struct TCase
    {
        int depth, offset, velocity, expected;
    };

    // For depth 127 and offset 64, velocity 100 gives 100 × 127 / 64 = 198, and the offset adds
    // 128 − 128 = 0, so the result is clamped to 127. Offset 40 adds 80 − 128 = −48: velocity 30
    // would be −18 and becomes 0, and 100 becomes 52. With depth 0 the velocity drops out, and
    // offset 100 alone gives 200 − 128 = 72.
    const TCase cases[] = {
        { 64, 64, 0, 0 }, { 64, 64, 1, 1 }, { 64, 64, 100, 100 }, { 64, 64, 127, 127 },
        { 32, 64, 100, 50 },        // half the sense
        { 127, 64, 100, 127 },      // doubled, clamped at the top
        { 64, 40, 30, 0 },          // offset below 64 cuts soft notes
        { 64, 40, 100, 52 },
        { 0, 100, 5, 72 },          // no sense: every note at the offset
    };

    for (const auto& c : cases)
    {
        MMidPartGs part (0, 0, nullptr);
        part.Reset();
        // Set after Reset, which would otherwise put both values back to their defaults.
        part.SetVelocityDepth (c.depth);
        part.SetVelocityOffset (c.offset);
        EXPECT_EQ (part.GetCurvedVelocity (c.velocity), c.expected)
            << "depth " << c.depth << " offset " << c.offset << " velocity " << c.velocity;
    }

    MMidPartGs part (0, 0, nullptr);
    part.Reset();

    // After a plain Reset the curve is the identity over the whole MIDI range. The fatal assertion
    // stops at the first velocity that differs instead of reporting up to 128 failures.
    for (int v = 0; v < 128; ++v)
        ASSERT_EQ (part.GetCurvedVelocity (v), v);
}

// The reset reaches a derived part through its setters, GS values first, and
// ends in poly mode with the master copies last; controller 121 calls no setter.
TEST (MMidPartTest, ResetCallsTheSettersInOrder)
{
    // Virtual calls made while the base class is being constructed do not reach these overrides,
    // so the log is empty until Reset is called.
    TLoggingPartGs part;
    part.Reset();

    // Notes are released before any value changes. SetMonoMode has to come before SetPolyMode,
    // since the later of the two decides the mode; swapped, the part would end up mono.
    // SetPortamentoControl 255 is expected twice, and the comparison covers the number of entries
    // as well as their order, so an extra, missing or moved call fails the test.
    const std::vector<std::string> expected = {
        "AllNotesOff 123",
        "SetRxPitchBend 1", "SetRxSoft 1", "SetAssignMode 1",
        "SetKeyShift 64", "SetEqOn 1",
        "SetModulation 0", "SetBankSelect 0", "SetVolume 100", "SetPan 64", "SetExpression 127",
        "SetHold 0", "SetPortamento 127", "SetPortamentoControl 255", "SetPortamentoControl 255",
        "SetReverbSend 40", "SetReleaseTime 64", "SetVibratoRate 64",
        "SetMonoMode 1", "SetPolyMode 0", "SetBendRange 2",
        "SetMasterVolume 127", "SetChorusLevel 64",
    };
    EXPECT_EQ (part.log, expected);
    EXPECT_FALSE (part.IsMono());
    EXPECT_EQ (part.GetRhythmMode(), 0);
    EXPECT_EQ (part.GetMap(), nullptr);

    // Drops the entries of the reset, so that whatever is found next comes from controller 121.
    part.log.clear();
    const std::uint8_t reset[2] = { 121, 0 };
    part.ControlChange ({ 0, 0xB0, reset });
    EXPECT_TRUE (part.log.empty());
    // The portamento switch still reads its reset value after controller 121.
    EXPECT_EQ (part.GetController (65), 127);
}

// A part whose receive channel was moved is put back, its notes released twice.
TEST (MMidPartTest, GsResetRestoresReceiveChannel)
{
    TLoggingPartGs part;
    part.Reset();
    // Moves the part off its own channel 0. The log is cleared after this, so only the calls of
    // the second Reset are examined.
    part.StoreRxChannel (5);
    part.log.clear();
    part.Reset();

    EXPECT_EQ (part.GetRxChannel(), 0);
    // Fatal on purpose: with fewer than two entries, the indexing below would read past the end of
    // the vector.
    ASSERT_GE (part.log.size(), 2u);
    EXPECT_EQ (part.log[0], "AllNotesOff 123");
    // An ordinary reset logs this entry once, as the test above shows. The second one goes with
    // the receive channel changing from 5 back to 0.
    EXPECT_EQ (part.log[1], "AllNotesOff 123");
}
