/*
 * Drives a GS module from outside: bytes go in as SysEx or channel messages, and their effects are
 * read back from the module, its parts, its rhythm maps and its reverb and chorus blocks.
 * GsDataSet builds a message, SendSysEx and SendShort deliver it, and TGsRig supplies an
 * initialised module. The table tests make a new rig for each row, so rows cannot affect each
 * other. The scenario tests after them keep one rig, and their steps depend on the state left by
 * earlier steps. Code counts channels from 0 and comments count from 1, so channel 10 is index 9.
 */
#include "synth/MMidEftGsCho.h"
#include "synth/MMidEftGsRev.h"
#include "synth/MMidMapGs.h"
#include "synth/MMidModuleGs.h"
#include "synth/MMidPartGs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using TGsBytes = std::vector<std::uint8_t>;

    // A GS data set after 0xF0, with its checksum and 0xF7.
    TGsBytes GsDataSet (std::uint32_t address, const TGsBytes& data, std::uint8_t device = 0x10)
    {
        // Four header bytes (maker, device, model, command) come before the three address bytes;
        // the checksum offset below depends on that count. The casts keep the low eight bits of
        // each shift, so 0x401119 is sent as 0x40, 0x11, 0x19.
        TGsBytes bytes { 0x41, device, 0x42, 0x12,
                         std::uint8_t (address >> 16), std::uint8_t (address >> 8), std::uint8_t (address) };
        bytes.insert (bytes.end(), data.begin(), data.end());
        // The vector still ends with the last data byte here, so skipping the four header bytes
        // leaves exactly address and data. For 0x400004 with data 90 the sum is 64 + 0 + 4 + 90 =
        // 158, which is 30 mod 128, and the checksum is 98. Appending 0xF7 first would put it into
        // the sum.
        bytes.push_back (std::uint8_t (MMidModuleGs::GsChecksum (bytes.data() + 4, int (bytes.size()) - 4)));
        bytes.push_back (0xF7);
        return bytes;
    }

    // Hands the bytes to the module from a block of exactly their size, so
    // that the sanitizer sees any read past the message.
    int SendSysEx (MMidModule& module, const TGsBytes& bytes, std::uint8_t port = 0)
    {
        // The vector may own spare capacity behind its last byte, where a read past the end could
        // go unnoticed. For an empty message this is a zero-length array: the pointer is not null,
        // but reading even one byte through it is an error.
        std::unique_ptr<std::uint8_t[]> exact (new std::uint8_t[bytes.size()]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        // The copy is freed when this function returns, so the tests rely on the module being
        // finished with the bytes by the end of SysExMsg.
        return module.SysExMsg ({ port, std::int32_t (bytes.size()), exact.get() });
    }

    // A channel message on port 0.
    void SendShort (MMidModule& module, std::uint8_t status, std::uint8_t d0, std::uint8_t d1 = 0)
    {
        // Both data bytes are laid out even for a program change, which has one; its second byte
        // is then the default 0. The array lives only for the duration of the call.
        const std::uint8_t bytes[2] = { d0, d1 };
        module.ShortMsg ({ 0, status, bytes });
    }

    // A GS module after Init; every part is a GS part.
    struct TGsRig
    {
        MMidModuleGs module;

        // A fatal gtest assertion contains a return statement and cannot be used in a constructor.
        // A failing Init is therefore recorded, and the test body still runs on that module.
        TGsRig() { EXPECT_EQ (module.Init(), 0); }

        // The pointer is dereferenced without a check, so callers must stay with channels 0 to 15
        // of port 0.
        MMidPartGs& Part (int channel) { return *module.GetPartGs (0, channel); }
    };
}

// (128 − S mod 128) mod 128 over address and data.
TEST (MMidModuleGsTest, Checksum)
{
    struct TCase
    {
        TGsBytes bytes;
        int expected;
    };

    // Take the master volume row: 0x40 + 0x00 + 0x04 + 0x7F is 195, 195 mod 128 is 67, and 128 −
    // 67 is 61, or 0x3D. The last row sums 200 × 127 = 25400, far beyond one byte, and expects 72;
    // a sum kept modulo 128 or 256 along the way gives the same answer.
    const TCase cases[] = {
        { { 0x40, 0x00, 0x7F, 0x00 }, 0x41 },        // GS Reset
        { { 0x40, 0x00, 0x04, 0x7F }, 0x3D },        // master volume 127
        { { 0x40, 0x00, 0x00, 0x00 }, 0x40 },
        { { 0x00, 0x00, 0x00 }, 0x00 },              // S mod 128 = 0 gives 0, not 128
        { TGsBytes (200, 0x7F), (128 - (200 * 127) % 128) % 128 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MMidModuleGs::GsChecksum (c.bytes.data(), int (c.bytes.size())), c.expected);
}

// GS Reset leaves channel 10 on map 1 and the parameter blocks on their
// default macros; Init sets the device ID.
TEST (MMidModuleGsTest, InitAndGsReset)
{
    TGsRig rig;
    EXPECT_EQ (rig.module.GetDeviceId(), 0x10);

    for (int channel = 0; channel < 16; ++channel)
    {
        // Index 9 is the one rhythm part. Rhythm modes count the maps from 1 and GetMap counts
        // them from 0, so mode 1 goes with GetMap (0, 0), and mode 0 goes with a null map.
        EXPECT_EQ (rig.Part (channel).GetRhythmMode(), channel == 9 ? 1 : 0) << channel;
        EXPECT_EQ (rig.Part (channel).GetMap(), channel == 9 ? rig.module.GetMap (0, 0) : nullptr) << channel;
        EXPECT_EQ (rig.Part (channel).GetRxChannel(), channel);
    }

    const MMidEftGsRev& reverb = *rig.module.GetReverbBlock();
    const MMidEftGsCho& chorus = *rig.module.GetChorusBlock();
    EXPECT_EQ (reverb.GetMacro(), 4);
    EXPECT_EQ (reverb.GetCharacter(), 4);
    EXPECT_EQ (reverb.GetTime(), 64);
    EXPECT_EQ (reverb.GetMacroValue(), 64);
    // A block that has just taken its macro counts as unmodified. The data set table has the
    // opposite case, where writing the reverb time alone sets this flag.
    EXPECT_FALSE (reverb.IsModified());
    EXPECT_EQ (chorus.GetMacro(), 2);
    EXPECT_EQ (chorus.GetFeedback(), 64);
    EXPECT_EQ (chorus.GetPreLpf(), 0);
    EXPECT_EQ (rig.module.GetMasterVolume(), 127);
    EXPECT_EQ (rig.module.GetMasterKeyShift(), 64);
    EXPECT_EQ (rig.module.GetMasterPan(), 64);
}

// The data sets of the system and part tables, each on a fresh module.
TEST (MMidModuleGsTest, DataSetTable)
{
    using TRead = std::function<int (TGsRig&)>;
    // The inner lambda captures by value because the reader is called long after this one has
    // returned; references to channel and c would dangle by then.
    const auto cc = [] (int channel, int c) { return TRead ([=] (TGsRig& r) { return r.Part (channel).GetController (c); }); };
    const TRead masterTune = [] (TGsRig& r) { return r.module.GetMasterTune(); };

    struct TCase
    {
        const char* what;
        // Sent in order, which matters for rows such as mono followed by an invalid mode 2. Rows
        // that overwrite the model or command byte need no new checksum, since those bytes lie
        // outside its range; such a message is refused for its header alone. The wrong-checksum
        // row instead raises the second-last byte, just before 0xF7.
        std::vector<TGsBytes> messages;
        // Some readers pack two values into one int so that a single comparison covers both.
        // Program 25 with bank 8 reads 25 × 1000 + 8 = 25008, key range 30 to 90 reads 30090, and
        // a part on map 2 in mode 2 reads 1 × 10 + 2 = 12.
        TRead read;
        int expected;
    };

    // The low nibble of the middle address byte picks the part: 0 is channel 10, 1 to 9 are
    // channels 1 to 9, and A to F are channels 11 to 16. Master tune takes the low four bits of
    // its data bytes and subtracts 0x400: 0x14, 0x21, 0x32 after a 0 give 0x412, hence 0x12. Where
    // a row expects nothing to change, the expected value is the reset value, such as volume 100
    // or chorus macro 2.
    const TCase cases[] = {
        { "part nibble 0 is channel 10", { GsDataSet (0x401019, { 33 }) }, cc (9, 7), 33 },
        { "part nibble 0 leaves channel 1", { GsDataSet (0x401019, { 33 }) }, cc (0, 7), 100 },
        { "part nibble 1 is channel 1", { GsDataSet (0x401119, { 33 }) }, cc (0, 7), 33 },
        { "part nibble 9 is channel 9", { GsDataSet (0x401919, { 33 }) }, cc (8, 7), 33 },
        { "part nibble A is channel 11", { GsDataSet (0x401A19, { 33 }) }, cc (10, 7), 33 },
        { "part nibble F is channel 16", { GsDataSet (0x401F19, { 33 }) }, cc (15, 7), 33 },
        { "part panpot 0 stays 0", { GsDataSet (0x40111C, { 0 }) }, cc (0, 10), 0 },
        { "master tune centre", { GsDataSet (0x400000, { 0x00, 0x04, 0x00, 0x00 }) }, masterTune, 0 },
        { "master tune lowest", { GsDataSet (0x400000, { 0x00, 0x00, 0x00, 0x00 }) }, masterTune, -1024 },
        { "master tune highest", { GsDataSet (0x400000, { 0x00, 0x07, 0x0F, 0x0F }) }, masterTune, 1023 },
        { "master tune nibbles keep their low bits", { GsDataSet (0x400000, { 0x00, 0x14, 0x21, 0x32 }) }, masterTune, 0x12 },
        { "master tune reaches the parts", { GsDataSet (0x400000, { 0x00, 0x04, 0x01, 0x00 }) },
          [] (TGsRig& r) { return r.Part (3).GetMasterTune(); }, 16 },
        { "master volume", { GsDataSet (0x400004, { 90 }) }, [] (TGsRig& r) { return r.Part (4).GetMasterVolume(); }, 90 },
        { "master key shift", { GsDataSet (0x400005, { 70 }) }, [] (TGsRig& r) { return r.module.GetMasterKeyShift(); }, 70 },
        { "master pan", { GsDataSet (0x400006, { 20 }) }, [] (TGsRig& r) { return r.Part (4).GetMasterPan(); }, 20 },
        { "reverb level", { GsDataSet (0x400133, { 20 }) }, [] (TGsRig& r) { return r.Part (4).GetReverbLevel(); }, 20 },
        { "chorus level", { GsDataSet (0x40013A, { 21 }) }, [] (TGsRig& r) { return r.Part (4).GetChorusLevel(); }, 21 },
        { "reverb macro", { GsDataSet (0x400130, { 6 }) }, [] (TGsRig& r) { return r.module.GetReverbBlock()->GetTime(); }, 32 },
        { "reverb macro 8 is ignored", { GsDataSet (0x400130, { 8 }) },
          [] (TGsRig& r) { return r.module.GetReverbBlock()->GetMacro(); }, 4 },
        { "reverb time marks the block modified", { GsDataSet (0x400134, { 9 }) },
          [] (TGsRig& r) { return int (r.module.GetReverbBlock()->IsModified()); }, 1 },
        { "chorus macro", { GsDataSet (0x400138, { 6 }) }, [] (TGsRig& r) { return r.module.GetChorusBlock()->GetDelay(); }, 40 },
        { "chorus macro 8 is ignored", { GsDataSet (0x400138, { 8 }) },
          [] (TGsRig& r) { return r.module.GetChorusBlock()->GetFeedback(); }, 64 },
        { "chorus macro 127 is ignored", { GsDataSet (0x400138, { 127 }) },
          [] (TGsRig& r) { return r.module.GetChorusBlock()->GetMacro(); }, 2 },
        { "chorus send to delay", { GsDataSet (0x400140, { 17 }) },
          [] (TGsRig& r) { return r.module.GetChorusBlock()->GetSendToDelay(); }, 17 },
        { "tone number", { GsDataSet (0x401100, { 8, 25 }) }, [] (TGsRig& r) { return r.Part (0).GetProgram() * 1000 + r.Part (0).GetController (0); }, 25008 },
        { "tone number needs both bytes", { GsDataSet (0x401100, { 8 }) }, cc (0, 0), 0 },
        { "receive volume off", { GsDataSet (0x40110C, { 0 }) }, [] (TGsRig& r) { return r.Part (0).GetRxVolume(); }, 0 },
        { "receive soft off", { GsDataSet (0x401112, { 0 }) }, [] (TGsRig& r) { return r.Part (0).GetRxSoft(); }, 0 },
        { "receive pitch bend off", { GsDataSet (0x401103, { 0 }) }, [] (TGsRig& r) { return r.Part (0).GetRxPitchBend(); }, 0 },
        { "mono", { GsDataSet (0x401113, { 0 }) }, [] (TGsRig& r) { return int (r.Part (0).IsMono()); }, 1 },
        { "mono then poly", { GsDataSet (0x401113, { 0 }), GsDataSet (0x401113, { 1 }) }, [] (TGsRig& r) { return int (r.Part (0).IsMono()); }, 0 },
        { "mode 2 is ignored", { GsDataSet (0x401113, { 0 }), GsDataSet (0x401113, { 2 }) }, [] (TGsRig& r) { return int (r.Part (0).IsMono()); }, 1 },
        { "rhythm part on map 2", { GsDataSet (0x401115, { 2 }) },
          [] (TGsRig& r) { return int (r.Part (0).GetMap() == r.module.GetMap (0, 1)) * 10 + r.Part (0).GetRhythmMode(); }, 12 },
        { "rhythm mode 3 is ignored", { GsDataSet (0x401115, { 3 }) }, [] (TGsRig& r) { return r.Part (0).GetRhythmMode(); }, 0 },
        { "drum part made normal", { GsDataSet (0x401015, { 0 }) }, [] (TGsRig& r) { return r.Part (9).GetRhythmMode(); }, 0 },
        { "key shift", { GsDataSet (0x401116, { 76 }) }, [] (TGsRig& r) { return r.Part (0).GetKeyShift(); }, 76 },
        { "velocity depth", { GsDataSet (0x40111A, { 32 }) }, [] (TGsRig& r) { return r.Part (0).GetCurvedVelocity (100); }, 50 },
        { "key range", { GsDataSet (0x40111D, { 30 }), GsDataSet (0x40111E, { 90 }) },
          [] (TGsRig& r) { return r.Part (0).GetKeyRangeLow() * 1000 + r.Part (0).GetKeyRangeHigh(); }, 30090 },
        { "reverb send", { GsDataSet (0x401122, { 99 }) }, cc (0, 91), 99 },
        { "chorus send", { GsDataSet (0x401121, { 98 }) }, cc (0, 93), 98 },
        { "pitch fine tune", { GsDataSet (0x40112A, { 64, 5 }) }, [] (TGsRig& r) { return r.Part (0).GetFineTuning(); }, 8197 },
        { "TVF cutoff", { GsDataSet (0x401132, { 10 }) }, cc (0, 74), 10 },
        { "envelope release", { GsDataSet (0x401136, { 11 }) }, cc (0, 72), 11 },
        { "tone map number is the bank LSB", { GsDataSet (0x404100, { 3 }) }, cc (0, 32), 3 },
        { "tone map-0 number", { GsDataSet (0x404101, { 1 }) }, [] (TGsRig& r) { return r.Part (0).GetToneMap0(); }, 1 },
        { "EQ off", { GsDataSet (0x404120, { 0 }) }, [] (TGsRig& r) { return r.Part (0).GetEqOn(); }, 0 },
        { "scale tuning is not ours", { GsDataSet (0x401140, { 0, 0, 0 }) }, cc (0, 7), 100 },
        { "a wrong checksum changes nothing",
          { [] { auto m = GsDataSet (0x401119, { 33 }); ++m[m.size() - 2]; return m; }() }, cc (0, 7), 100 },
        { "a foreign device ID changes nothing", { GsDataSet (0x401119, { 33 }, 0x11) }, cc (0, 7), 100 },
        { "a foreign model changes nothing",
          { [] { auto m = GsDataSet (0x401119, { 33 }); m[2] = 0x45; return m; }() }, cc (0, 7), 100 },
        { "a data request changes nothing",
          { [] { auto m = GsDataSet (0x401119, { 33 }); m[3] = 0x11; return m; }() }, cc (0, 7), 100 },
        { "an address below the GS block changes nothing", { GsDataSet (0x001119, { 33 }) }, cc (0, 7), 100 },
        { "an address above the GS block changes nothing", { GsDataSet (0x601119, { 33 }) }, cc (0, 7), 100 },
        { "drum setup is ignored", { GsDataSet (0x411119, { 33 }) }, cc (0, 7), 100 },
        { "an unknown system address changes nothing", { GsDataSet (0x400007, { 33 }) },
          [] (TGsRig& r) { return r.module.GetMasterVolume() + r.module.GetMasterPan() + r.module.GetMasterKeyShift(); }, 127 + 64 + 64 },
        { "port 1's part is not there", { GsDataSet (0x501119, { 33 }) }, cc (0, 7), 100 },
        { "port 1's master volume reaches every part", { GsDataSet (0x500004, { 33 }) },
          [] (TGsRig& r) { return r.Part (0).GetMasterVolume(); }, 33 },
        { "port 1's reverb level is ignored", { GsDataSet (0x500133, { 5 }) },
          [] (TGsRig& r) { return r.Part (0).GetReverbLevel(); }, 64 },
        { "port 1's chorus macro is ignored", { GsDataSet (0x500138, { 6 }) },
          [] (TGsRig& r) { return r.module.GetChorusBlock()->GetMacro(); }, 2 },
        { "GS Reset", { GsDataSet (0x401119, { 33 }), GsDataSet (0x40007F, { 0 }) }, cc (0, 7), 100 },
    };

    for (const auto& c : cases)
    {
        // Built inside the loop so that a volume or macro set by one row is gone before the next;
        // the rows may be reordered or removed freely.
        TGsRig rig;

        for (const auto& m : c.messages)
            SendSysEx (rig.module, m);

        EXPECT_EQ (c.read (rig), c.expected) << c.what;
    }
}

// Messages too short for what they address change nothing and are read only
// within their bytes (the sanitizer reports a read past the exact block).
TEST (MMidModuleGsTest, ShortMessagesAreIgnored)
{
    struct TCase
    {
        const char* what;
        TGsBytes bytes;
    };

    // The nine-byte master tune row carries 0x40 as a correct checksum over its address and has no
    // data at all, so a matching checksum must not be enough for it to act. The GsDataSet rows are
    // also well formed, and fall short only in their number of data bytes.
    const TCase cases[] = {
        { "device control volume of 5 bytes", { 0x7F, 0x7F, 0x04, 0x01, 0x00 } },
        { "System On of 4 bytes", { 0x7E, 0x7F, 0x09, 0x01 } },
        { "GS data set of 7 bytes to master tune", { 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x00 } },
        { "GS data set of 9 bytes to master tune", { 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x00, 0x40, 0xF7 } },
        { "GS master tune with one data byte", GsDataSet (0x400000, { 0x00 }) },
        { "GS master tune with three data bytes", GsDataSet (0x400000, { 0x00, 0x04, 0x01 }) },
        { "GS tone number with one byte", GsDataSet (0x401000, { 0x05 }) },
        { "GS fine tune with one byte", GsDataSet (0x40102A, { 0x05 }) },
        { "a lone maker ID", { 0x41 } },
        { "nothing", {} },
    };

    for (const auto& c : cases)
    {
        TGsRig rig;
        // The reset volume is 100, so 55 serves as a marker: if the truncated System On acted as a
        // reset, this value would be lost. Part 9 is chosen because the tone number and fine tune
        // rows use part nibble 0, which is channel 10.
        rig.Part (9).SetVolume (55);
        SendSysEx (rig.module, c.bytes);

        EXPECT_EQ (rig.module.GetMasterTune(), 0) << c.what;
        EXPECT_EQ (rig.module.GetMasterVolume(), 127) << c.what;
        EXPECT_EQ (rig.Part (0).GetMasterVolume(), 127) << c.what;
        EXPECT_EQ (rig.Part (9).GetController (7), 55) << c.what;
        EXPECT_EQ (rig.Part (9).GetController (0), 0) << c.what;
        EXPECT_EQ (rig.Part (9).GetProgram(), 0) << c.what;
        EXPECT_EQ (rig.Part (9).GetFineTuning(), 8192) << c.what;
    }

    // The same messages at their full length do act.
    TGsRig rig;
    // The volume is the sixth byte, the MSB; the five-byte row above ends just before it, at the
    // LSB.
    SendSysEx (rig.module, { 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x10, 0xF7 });
    EXPECT_EQ (rig.module.GetMasterVolume(), 0x10);
    SendSysEx (rig.module, GsDataSet (0x400000, { 0x00, 0x04, 0x01, 0x00 }));
    EXPECT_EQ (rig.module.GetMasterTune(), 16);
}

// General MIDI System On after a GS Reset turns bank-select reception off
// on every part until the next GS Reset.
TEST (MMidModuleGsTest, GeneralMidiOnStopsBankSelect)
{
    TGsRig rig;
    SendSysEx (rig.module, GsDataSet (0x40007F, { 0 }));
    SendSysEx (rig.module, { 0x7E, 0x7F, 0x09, 0x01, 0xF7 });

    // Channel 10 is included because its bank is held by a rhythm map, while 1 and 6 are normal
    // parts.
    for (int channel : { 0, 5, 9 })
    {
        SendShort (rig.module, std::uint8_t (0xB0 | channel), 0, 8);
        SendShort (rig.module, std::uint8_t (0xB0 | channel), 32, 3);
        EXPECT_EQ (rig.Part (channel).GetController (0), 0) << channel;
        EXPECT_EQ (rig.Part (channel).GetController (32), 0) << channel;
        // NRPN reception is switched off by the same message.
        EXPECT_EQ (rig.Part (channel).GetRxNrpn(), 0) << channel;
    }

    // System On keeps channel 10 a rhythm part, as GS Reset does.
    EXPECT_EQ (rig.Part (9).GetRhythmMode(), 1);

    SendSysEx (rig.module, GsDataSet (0x40007F, { 0 }));
    SendShort (rig.module, 0xB0, 0, 8);
    EXPECT_EQ (rig.Part (0).GetController (0), 8);

    // System Off resets the same way; another device ID does not.
    SendSysEx (rig.module, { 0x7E, 0x10, 0x09, 0x01, 0xF7 });
    // The bank of 8 sent above acts as a marker again. It survives the System On addressed to
    // 0x10, although data sets with that device ID are accepted.
    EXPECT_EQ (rig.Part (0).GetController (0), 8);
    SendSysEx (rig.module, { 0x7E, 0x7F, 0x09, 0x02, 0xF7 });
    EXPECT_EQ (rig.Part (0).GetController (0), 0);
    EXPECT_EQ (rig.Part (0).GetRxBankSelect(), 0);
}

// Parts answer their receive channel: two parts may answer one channel, 16
// answers none, and a change releases the part's notes.
TEST (MMidModuleGsTest, ReceiveChannel)
{
    TGsRig rig;
    SendShort (rig.module, 0x91, 60, 100);
    EXPECT_EQ (rig.Part (1).GetNoteCount (60), 1);

    // Part nibble 2 is index 1, and data 0 means channel 1. Note 60 was started through the old
    // channel, whose note-off would no longer reach this part; releasing it on the change keeps it
    // from hanging.
    SendSysEx (rig.module, GsDataSet (0x401202, { 0 }));   // part 2 listens to channel 1
    EXPECT_EQ (rig.Part (1).GetRxChannel(), 0);
    EXPECT_EQ (rig.Part (1).GetNoteCount (60), 0);

    SendShort (rig.module, 0x90, 62, 100);
    EXPECT_EQ (rig.Part (0).GetNoteCount (62), 1);
    EXPECT_EQ (rig.Part (1).GetNoteCount (62), 1);
    // Part 1 has left channel 2, so this note must not reach it.
    SendShort (rig.module, 0x91, 64, 100);
    EXPECT_EQ (rig.Part (1).GetNoteCount (64), 0);

    // Sending the same channel again releases nothing.
    SendSysEx (rig.module, GsDataSet (0x401202, { 0 }));
    EXPECT_EQ (rig.Part (1).GetNoteCount (62), 1);

    // Part 0 is now deaf while part 1 still listens to channel 1, so the next two messages show
    // both outcomes: volume stays 100 on part 0 and becomes 5 on part 1.
    SendSysEx (rig.module, GsDataSet (0x401102, { 16 }));
    SendShort (rig.module, 0x90, 65, 100);
    SendShort (rig.module, 0xB0, 7, 5);
    EXPECT_EQ (rig.Part (0).GetNoteCount (65), 0);
    EXPECT_EQ (rig.Part (0).GetController (7), 100);
    EXPECT_EQ (rig.Part (1).GetController (7), 5);

    // A program change reaches only the parts that receive it.
    SendSysEx (rig.module, GsDataSet (0x401205, { 0 }));
    // Part 0 is still set to receive channel 16 here, so part 1 is the one listener, and its
    // switch refuses the program.
    SendShort (rig.module, 0xC0, 30);
    EXPECT_EQ (rig.Part (1).GetProgram(), 0);

    // Pressure and system messages are not ours.
    SendShort (rig.module, 0xD0, 60);
    SendShort (rig.module, 0xA0, 60, 60);

    // GS Reset brings every part back to its own channel.
    SendSysEx (rig.module, GsDataSet (0x40007F, { 0 }));
    EXPECT_EQ (rig.Part (0).GetRxChannel(), 0);
    EXPECT_EQ (rig.Part (1).GetRxChannel(), 1);
}

// Parts that play one rhythm map share its drum set, bank and tone map.
TEST (MMidModuleGsTest, RhythmMapSharing)
{
    TGsRig rig;
    SendSysEx (rig.module, GsDataSet (0x401A15, { 1 }));   // channel 11 plays map 1 too
    SendSysEx (rig.module, GsDataSet (0x401B15, { 2 }));   // channel 12 plays map 2
    // This reference is used again after the GS Reset at the end, so the module has to reset its
    // maps in place; replacing the map objects would leave it dangling.
    MMidMapGs& map1 = *rig.module.GetMap (0, 0);

    // The bank is still 0, so program 25 goes to the map and shows up on channel 11, but not on
    // channel 12, which plays the other map, nor on channel 1.
    SendShort (rig.module, 0xC9, 25);
    EXPECT_EQ (map1.GetProgram(), 25);
    EXPECT_EQ (rig.Part (10).GetProgram(), 25);
    EXPECT_EQ (rig.Part (11).GetProgram(), 0);
    EXPECT_EQ (rig.Part (0).GetProgram(), 0);

    SendShort (rig.module, 0xB9, 0, 3);
    EXPECT_EQ (map1.GetBankSelectMsb(), 3);
    EXPECT_EQ (rig.Part (10).GetController (0), 3);
    EXPECT_EQ (rig.Part (11).GetController (0), 0);

    // With a bank other than 0 a program change stays on its own part.
    SendShort (rig.module, 0xC9, 40);
    EXPECT_EQ (rig.Part (9).GetProgram(), 40);
    EXPECT_EQ (rig.Part (10).GetProgram(), 25);
    EXPECT_EQ (map1.GetProgram(), 25);

    // Sent on channel 11 and read on channel 10: sharing works from whichever part of the map
    // receives the message.
    SendShort (rig.module, 0xBA, 32, 2);
    EXPECT_EQ (map1.GetBankSelectLsb(), 2);
    EXPECT_EQ (rig.Part (9).GetController (32), 2);

    SendSysEx (rig.module, GsDataSet (0x404001, { 1 }));  // tone map-0 of channel 10
    EXPECT_EQ (map1.GetToneMap0(), 1);
    EXPECT_EQ (rig.Part (10).GetToneMap0(), 1);
    EXPECT_EQ (rig.Part (11).GetToneMap0(), 2);

    // A part that joins a map takes its drum set and bank.
    SendShort (rig.module, 0xB9, 0, 0);
    // The bank has to be back at 0 first. Otherwise program 16 would stay on channel 10, the map
    // would keep 25, and the joining part would not read 16.
    SendShort (rig.module, 0xC9, 16);
    SendSysEx (rig.module, GsDataSet (0x401315, { 1 }));  // channel 3
    EXPECT_EQ (rig.Part (2).GetProgram(), 16);
    EXPECT_EQ (rig.Part (2).GetToneMap0(), 1);

    // GS Reset gives the maps back their defaults and channel 11 leaves map 1.
    SendSysEx (rig.module, GsDataSet (0x40007F, { 0 }));
    EXPECT_EQ (map1.GetProgram(), 0);
    EXPECT_EQ (map1.GetToneMap0(), 2);
    EXPECT_EQ (rig.Part (10).GetRhythmMode(), 0);
}
