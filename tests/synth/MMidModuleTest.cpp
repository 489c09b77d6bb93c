#include "synth/MMidModule.h"
#include "synth/MMidPart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
    // A channel message to the plain module.
    int SendPlain (MMidModule& module, std::uint8_t port, std::uint8_t status, std::uint8_t d0, std::uint8_t d1 = 0)
    {
        const std::uint8_t bytes[2] = { d0, d1 };
        return module.ShortMsg ({ port, status, bytes });
    }

    // A universal message after 0xF0, closing 0xF7 included.
    int SendUniversal (MMidModule& module, std::vector<std::uint8_t> bytes)
    {
        return module.SysExMsg ({ 0, std::int32_t (bytes.size()), bytes.data() });
    }
}

// Channel messages reach the part of their channel by status; other ports
// and other statuses reach nothing.
TEST (MMidModuleTest, ShortMessagesByChannel)
{
    MMidModule module;
    ASSERT_EQ (module.Init(), 0);

    SendPlain (module, 0, 0x93, 60, 100);
    SendPlain (module, 0, 0xB3, 7, 20);
    SendPlain (module, 0, 0xC3, 41);
    SendPlain (module, 0, 0xE3, 0, 0);
    SendPlain (module, 0, 0xA3, 60, 100);
    EXPECT_EQ (module.GetPart (0, 3)->GetNoteCount (60), 1);
    EXPECT_EQ (module.GetPart (0, 3)->GetController (7), 20);
    EXPECT_EQ (module.GetPart (0, 3)->GetProgram(), 41);
    EXPECT_EQ (module.GetPart (0, 3)->GetPitchBend(), 0);
    EXPECT_EQ (module.GetPart (0, 2)->GetNoteCount (60), 0);

    SendPlain (module, 0, 0x83, 60);
    EXPECT_EQ (module.GetPart (0, 3)->GetNoteCount (60), 0);

    EXPECT_EQ (SendPlain (module, 1, 0xB3, 7, 99), 22);
    EXPECT_EQ (module.GetPart (0, 3)->GetController (7), 20);
    EXPECT_EQ (module.GetPart (1, 3), nullptr);
    EXPECT_EQ (module.GetPart (0, 16), nullptr);
}

// Device control sets master volume, balance and coarse tuning from the
// MSB; fine tuning and other device IDs are ignored; System On resets.
TEST (MMidModuleTest, UniversalMessages)
{
    MMidModule module;
    ASSERT_EQ (module.Init(), 0);

    SendUniversal (module, { 0x7F, 0x7F, 0x04, 0x01, 0x55, 0x30, 0xF7 });
    EXPECT_EQ (module.GetMasterVolume(), 0x30);
    EXPECT_EQ (module.GetPart (0, 15)->GetMasterVolume(), 0x30);

    SendUniversal (module, { 0x7F, 0x7F, 0x04, 0x02, 0x00, 0x10, 0xF7 });
    EXPECT_EQ (module.GetPart (0, 0)->GetMasterPan(), 0x10);

    SendUniversal (module, { 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x46, 0xF7 });
    EXPECT_EQ (module.GetPart (0, 0)->GetMasterKeyShift(), 0x46);

    SendUniversal (module, { 0x7F, 0x7F, 0x04, 0x03, 0x00, 0x10, 0xF7 });
    SendUniversal (module, { 0x7F, 0x10, 0x04, 0x01, 0x00, 0x05, 0xF7 });
    SendUniversal (module, { 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x04, 0x05, 0x37, 0xF7 });
    EXPECT_EQ (module.GetMasterVolume(), 0x30);
    EXPECT_EQ (module.GetMasterTune(), 0);

    SendPlain (module, 0, 0xB0, 7, 20);
    SendUniversal (module, { 0x7E, 0x7F, 0x09, 0x01, 0xF7 });
    EXPECT_EQ (module.GetPart (0, 0)->GetController (7), 100);
    EXPECT_EQ (module.GetMasterVolume(), 127);
    EXPECT_EQ (module.GetPart (0, 0)->GetMasterPan(), 64);
    EXPECT_FALSE (module.IsResetting());
}
