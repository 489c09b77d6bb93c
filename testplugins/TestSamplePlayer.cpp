// A small VST 2 plug-in for the tests that answers the sample player's
// vendor requests (opcode 50, index 'Aria') from a fixed catalogue: the
// library "Kestrel Strings" (id 7) with "Solo/Violin", "Viola" and
// "Cello", and "Kestrel Winds" (id 9) without instruments. Channels 0-3
// answer "taken" (1), channel 4 "free" (2). The environment variable
// STAVERLY_TEST_PLAYER chooses a misbehaving player: "empty" lists no
// library, "huge" claims 2^31 - 1 libraries and instruments, "unterminated"
// fills every text field to its end, "full" has no free channel. The
// opcode 50 with index 'Test' answers the address of the request log.
// It has three programs, "Legato Strings", "Pizzicato" and "Tremolo", the
// first current when an instance starts.

#include <fst.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    // A test reads this record through the address that the 'Test' request returns, so its own
    // declaration must match this layout field for field.
    struct TPlayerLog
    {
        std::int32_t requests;          // Aria requests received
        std::int32_t lastRequest;
        std::int32_t loadedChannel;     // of the last load request, -1 none
        std::int32_t loadedLibrary;
        char loadedName[512];
    };

    // One log for the whole loaded module: all instances add to it, and nothing here resets it, so
    // tests should compare counts rather than expect 0.
    TPlayerLog gLog { 0, 0, -1, -1, {} };

    struct TLibrary
    {
        std::int32_t one, id, unused, numInstruments;
        char text[512], firstName[512], secondName[512];
    };
    // Four 4-byte integers and three texts of 512 bytes: 16 + 1536 = 1552.
    static_assert (sizeof (TLibrary) == 1552);
#pragma pack(push, 1)
    struct TInstrument
    {
        std::int32_t one;
        char text[64];
        char name[512];
    };
#pragma pack(pop)
    // 4 + 64 + 512 = 580, with no padding between the fields.
    static_assert (sizeof (TInstrument) == 580);
    // Used by both list requests. first holds the library's id when instruments are asked for and
    // is not read when libraries are; entries points to the caller's array of count records.
    struct TList
    {
        std::int32_t first, count;
        void* entries;
    };
    struct TChannel
    {
        std::int32_t one, channel, result, unused[2], libraryId;
        char unused2[488], name[512];
    };
    // Six 4-byte integers, 488 unused bytes and the 512-byte name: 24 + 488 + 512 = 1024.
    static_assert (sizeof (TChannel) == 1024);

    bool Mode (const char* name)
    {
        // Read anew at every call, so a test can change the behaviour between two requests without
        // loading the plug-in again.
        const char* mode = std::getenv ("STAVERLY_TEST_PLAYER");
        return mode != nullptr && std::strcmp (mode, name) == 0;
    }

    // N comes from the array itself, so only real array fields can be passed. The normal branch
    // fills the rest with zeros up to the last byte, which it leaves as the caller had it.
    template <size_t N>
    void Put (char (&field)[N], const char* text)
    {
        if (Mode ("unterminated"))
            std::memset (field, 'A', N);
        else
            std::strncpy (field, text, N - 1);
    }

    const char* const kInstruments[] = { "Solo/Violin", "Viola", "Cello" };

    std::intptr_t Aria (std::intptr_t request, void* record)
    {
        // Counted before the switch, so requests that are answered as unknown are in the log too.
        ++gLog.requests;
        gLog.lastRequest = (std::int32_t) request;
        switch (request)
        {
            case 0x10008:
            {
                auto* list = static_cast<TList*> (record);
                // The list is asked for in two steps: without an array only the count is answered,
                // with 0; then the caller comes back with room for the entries and gets 1.
                if (list->entries == nullptr)
                {
                    list->count = Mode ("empty") ? 0 : Mode ("huge") ? 0x7fffffff : 2;
                    return 0;
                }
                auto* libraries = static_cast<TLibrary*> (list->entries);
                // Bounded by the caller's count and by the two libraries that exist, so even
                // "huge", which claims far more, writes at most two entries.
                for (int i = 0; i < list->count && i < 2; ++i)
                {
                    libraries[i].id = i == 0 ? 7 : 9;
                    libraries[i].numInstruments = Mode ("huge") ? 0x7fffffff : i == 0 ? 3 : 0;
                    Put (libraries[i].firstName, "Kestrel");
                    Put (libraries[i].secondName, i == 0 ? "Strings" : "Winds");
                }
                return 1;
            }
            case 0x10009:
            {
                auto* list = static_cast<TList*> (record);
                // Only library 7 has instruments, so any other id is answered with 2. In "huge"
                // mode every id gets the same three names, since there each library claims to have
                // instruments.
                if (list->first != 7 && ! Mode ("huge"))
                    return 2;
                auto* instruments = static_cast<TInstrument*> (list->entries);
                for (int i = 0; i < list->count && i < 3; ++i)
                    Put (instruments[i].name, kInstruments[i]);
                return 1;
            }
            case 0x10004:
            {
                auto* ask = static_cast<TChannel*> (record);
                // Channels above 4 count as taken as well: channel 4 gives 2, channel 5 gives 1.
                ask->result = (ask->channel == 4 && ! Mode ("full")) ? 2 : 1;
                return 0;
            }
            case 0x10005:
            {
                auto* load = static_cast<TChannel*> (record);
                gLog.loadedChannel = load->channel;
                gLog.loadedLibrary = load->libraryId;
                // The whole field is copied and then closed with a zero, so the logged name can be
                // read as a string even if the caller filled all 512 bytes.
                std::memcpy (gLog.loadedName, load->name, sizeof (gLog.loadedName));
                gLog.loadedName[sizeof (gLog.loadedName) - 1] = 0;
                load->result = 1;
                return 1;
            }
            default:
                return 5;
        }
    }

    const char* const kPrograms[] = { "Legato Strings", "Pizzicato", "Tremolo" };
    constexpr int kNumPrograms = 3;

    // The current program, kept in the instance's user field.
    int CurrentProgram (const AEffect* effect)
    {
        // The pointer field holds a plain number and points to nothing, so it must never be
        // dereferenced or freed.
        return static_cast<int> (reinterpret_cast<t_fstPtrInt> (effect->user));
    }

    t_fstPtrInt Dispatch (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr, float)
    {
        switch (opcode)
        {
            case effSetProgram:
                // A number out of range is ignored and the old program stays. This check keeps
                // CurrentProgram a valid index into kPrograms.
                if (value >= 0 && value < kNumPrograms)
                    effect->user = reinterpret_cast<void*> (value);
                return 0;
            case effGetProgram:
                return CurrentProgram (effect);
            case effGetProgramName:
                std::strncpy (static_cast<char*> (ptr), kPrograms[CurrentProgram (effect)], 24);
                return 0;
            case effGetProgramNameIndexed:
                // The answer 0 tells the host that there is no such program, and ptr is left
                // untouched.
                if (index < 0 || index >= kNumPrograms)
                    return 0;
                std::strncpy (static_cast<char*> (ptr), kPrograms[index], 24);
                return 1;
            case effClose:
                // Pairs with the new in VSTPluginMain; the host must not use the effect after this
                // call.
                delete effect;
                return 0;
            case effGetEffectName:
            case effGetProductString:
                std::strncpy (static_cast<char*> (ptr), "Staverly Test Player", 63);
                return 1;
            case effGetVendorString:
                std::strncpy (static_cast<char*> (ptr), "Kestrelbay", 63);
                return 1;
            case effGetVendorVersion:
                return 1000;
            case effGetVstVersion:
                return 2400;
            case effGetPlugCategory:
                return 2;   // an instrument
            case effVendorSpecific:
                // For a vendor request the index says who is addressed, value carries the request
                // number and ptr its record.
                if (index == 0x41726961)
                    return Aria (value, ptr);
                if (index == 0x54657374)   // 'Test'
                    return reinterpret_cast<t_fstPtrInt> (&gLog);
                return 0;
            default:
                return 0;
        }
    }

    void ProcessReplacing (AEffect*, float**, float** outputs, int frames)
    {
        // The player makes no sound. The two channels match the numOutputs given in VSTPluginMain,
        // and the buffers are cleared because the host may pass them with old content.
        for (int channel = 0; channel < 2; ++channel)
            std::memset (outputs[channel], 0, sizeof (float) * (size_t) frames);
    }

    // The effect declares no parameters, so these two only fill the function pointers.
    void SetParameter (AEffect*, int, float) {}
    float GetParameter (AEffect*, int) { return 0.0f; }
}

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback)
{
    // The braces set all fields to zero, so those not assigned below are zero or null.
    auto* effect = new AEffect {};
    effect->magic = 0x56737450;
    effect->dispatcher = Dispatch;
    effect->setParameter = SetParameter;
    effect->getParameter = GetParameter;
    effect->numPrograms = kNumPrograms;
    effect->object = effect;
    // Null reads back as program 0, which makes "Legato Strings" the first current program.
    effect->user = nullptr;
    effect->numParams = 0;
    effect->numInputs = 0;
    effect->numOutputs = 2;
    // Tells the host that processReplacing may be called and that this is an instrument, which
    // fits having no inputs.
    effect->flags = effFlagsCanReplacing | effFlagsIsSynth;
    effect->uniqueID = 0x53745072;   // 'StPr'
    effect->version = 1000;
    effect->processReplacing = ProcessReplacing;
    return effect;
}
