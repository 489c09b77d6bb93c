/*
 * Loads a named instrument of a named library into a hosted VST 2 player by sending it vendor
 * requests through its effect record. Each request carries a record that the player fills in
 * place, so an answer is read from the same memory that was sent. The steps depend on each other:
 * the library list gives the id and instrument count, the instrument list gives the stored name,
 * and the load needs both plus a channel. A refused request or a missing name ends the work with
 * false.
 */
#include "audio/LoadAriaInstrument.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
    // The start of a VST 2 plug-in's effect record, as far as the requests
    // need it: the magic number and the dispatcher.
    struct TAriaEffect;
    using TAriaDispatcher = std::intptr_t (*) (TAriaEffect*, std::int32_t opcode, std::int32_t index,
                                               std::intptr_t value, void* ptr, float option);
    struct TAriaEffect
    {
        std::int32_t magic;
        TAriaDispatcher dispatcher;
    };
    // The 4-byte magic is followed by 4 bytes of padding, which puts an 8-byte pointer at offset
    // 8; a 32-bit build stops here.
    static_assert (offsetof (TAriaEffect, dispatcher) == 8);

    constexpr std::int32_t kVstMagic = 0x56737450;        // 'VstP'
    constexpr std::int32_t kVendorOpcode = 50;
    constexpr std::int32_t kAriaIndex = 0x41726961;       // 'Aria'
    constexpr std::intptr_t kListLibraries = 0x10008;
    constexpr std::intptr_t kListInstruments = 0x10009;
    constexpr std::intptr_t kAskChannel = 0x10004;
    constexpr std::intptr_t kLoadInstrument = 0x10005;
    constexpr std::int32_t kChannelFree = 2;
    constexpr int kAriaChannels = 16;

    // The player's records, little-endian as the player lays them out.
    struct TAriaListRequest
    {
        std::int32_t one;
        std::int32_t count;
        void* entries;
    };
    static_assert (sizeof (TAriaListRequest) == 16 && offsetof (TAriaListRequest, entries) == 8);

    // The caller sets the first two fields before the request; library names come back in two
    // parts, joined only for comparison.
    struct TAriaLibrary
    {
        std::int32_t one;
        std::int32_t id;
        std::int32_t unused;
        std::int32_t numInstruments;
        char text[512];
        char firstName[512];
        char secondName[512];
    };
    // Four 4-byte integers and three 512-byte texts: 16 + 1536 = 1552.
    static_assert (sizeof (TAriaLibrary) == 1552 && offsetof (TAriaLibrary, firstName) == 528
                   && offsetof (TAriaLibrary, secondName) == 1040);

    struct TAriaInstrumentList
    {
        std::int32_t libraryId;
        std::int32_t count;
        void* entries;
    };
    static_assert (sizeof (TAriaInstrumentList) == 16 && offsetof (TAriaInstrumentList, entries) == 8);

#pragma pack(push, 1)
    struct TAriaInstrument
    {
        std::int32_t one;
        char text[64];
        char name[512];
    };
#pragma pack(pop)
    static_assert (sizeof (TAriaInstrument) == 580 && offsetof (TAriaInstrument, name) == 68);

    // Serves both the channel question and the load; the player's reply comes back in result,
    // whose meaning depends on the request.
    struct TAriaChannel
    {
        std::int32_t one;
        std::int32_t channel;
        std::int32_t result;
        std::int32_t unused[2];
        std::int32_t libraryId;
        char unused2[488];
        char name[512];
    };
    // libraryId follows five integers (5 * 4 = 20), and 24 + 488 puts name at 512.
    static_assert (sizeof (TAriaChannel) == 1024 && offsetof (TAriaChannel, libraryId) == 20
                   && offsetof (TAriaChannel, name) == 512);

    // Finds the effect record of a hosted VST 2 instance.
    struct CAriaEffectFinder : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override
        {
            effect = reinterpret_cast<TAriaEffect*> (client.getAEffectPtr());
        }
        // Stays null when the instance is not a VST 2 plug-in, because the visit above is then
        // never made.
        TAriaEffect* effect = nullptr;
    };

    // One request; the player answers 0 or 1 when it took it.
    bool SendAriaRequest (TAriaEffect& effect, std::intptr_t request, void* record)
    {
        // Opcode and index are the same for every request; the value argument tells them apart.
        const auto answer = effect.dispatcher (&effect, kVendorOpcode, kAriaIndex, request, record, 0.0f);
        return answer == 0 || answer == 1;
    }

    // A text of a fixed field, read no further than the field whatever the
    // player left in it.
    template <size_t N>
    juce::String AriaText (const char (&field)[N])
    {
        size_t length = 0;
        while (length < N && field[length] != 0)
            ++length;
        return juce::String::fromUTF8 (field, (int) length);
    }

    // The library of the name (first part, a blank, second part), or null.
    const TAriaLibrary* FindAriaLibrary (const std::vector<TAriaLibrary>& libraries, const juce::String& name)
    {
        for (const auto& library : libraries)
            if (AriaText (library.firstName) + " " + AriaText (library.secondName) == name)
                return &library;
        return nullptr;
    }

    // Asks channels 0-15 in turn for the first free one; -1 when none is
    // or a request fails.
    int FindFreeAriaChannel (TAriaEffect& effect)
    {
        for (int candidate = 0; candidate < kAriaChannels; ++candidate)
        {
            // A fresh zeroed record for each channel keeps an earlier result from being read as
            // this one's.
            TAriaChannel ask {};
            ask.one = 1;
            ask.channel = candidate;
            if (! SendAriaRequest (effect, kAskChannel, &ask))
                return -1;
            if (ask.result == kChannelFree)
                return candidate;
        }
        return -1;
    }
}

// List, find the library, list its instruments, find the instrument, find
// a channel, load.
bool LoadAriaInstrument (juce::AudioPluginInstance& instance, const juce::String& libraryName,
                         const juce::String& instrumentName, int& channel)
{
    CAriaEffectFinder finder;
    instance.getExtensions (finder);
    auto* effect = finder.effect;
    if (effect == nullptr || effect->magic != kVstMagic || effect->dispatcher == nullptr)
        return false;

    // With no room offered, the first call only learns how many libraries there are.
    TAriaListRequest list { 1, 0, nullptr };
    if (! SendAriaRequest (*effect, kListLibraries, &list) || list.count <= 0)
        return false;
    // The count comes from the player, so it is capped before it sizes the memory.
    std::vector<TAriaLibrary> libraries ((size_t) juce::jmin (list.count, MAX_ARIA_LIBRARIES));
    for (auto& library : libraries)
    {
        // Entries the player leaves unfilled keep empty names and the id -1.
        std::memset (&library, 0, sizeof (library));
        library.one = 1;
        library.id = -1;
    }
    // The count now states the room in the vector, so it must match the capped size and not the
    // player's first count.
    list = { 1, (std::int32_t) libraries.size(), libraries.data() };
    if (! SendAriaRequest (*effect, kListLibraries, &list))
        return false;

    const auto* library = FindAriaLibrary (libraries, libraryName);
    if (library == nullptr || library->numInstruments <= 0)
        return false;
    // The library pointer points into the vector, which must not be resized while it is in use.
    const std::int32_t libraryId = library->id;

    // No counting call is needed here, since the library's own entry already gave the number of
    // instruments.
    std::vector<TAriaInstrument> instruments ((size_t) juce::jmin (library->numInstruments, MAX_ARIA_INSTRUMENTS));
    for (auto& entry : instruments)
    {
        std::memset (&entry, 0, sizeof (entry));
        entry.one = 1;
    }
    TAriaInstrumentList instrumentList { libraryId, (std::int32_t) instruments.size(), instruments.data() };
    if (! SendAriaRequest (*effect, kListInstruments, &instrumentList))
        return false;

    const TAriaInstrument* instrument = nullptr;
    // Slashes are dropped from the player's name only, so "A/B" is found as "AB"; the first match
    // wins.
    for (const auto& entry : instruments)
        if (AriaText (entry.name).removeCharacters ("/") == instrumentName)
        {
            instrument = &entry;
            break;
        }
    if (instrument == nullptr)
        return false;

    // A caller's channel other than -1 is used as given, without asking whether it is free.
    int chosen = channel;
    if (chosen == -1)
    {
        chosen = FindFreeAriaChannel (*effect);
        if (chosen == -1)
            return false;
        // Stored before the load, so the caller's channel is changed even when the load then
        // fails.
        channel = chosen;
    }

    TAriaChannel load {};
    load.one = 1;
    load.channel = chosen;
    load.libraryId = libraryId;
    // The name goes back as the player gave it, slashes included. Copying 511 of 512 bytes leaves
    // the last zero of the cleared record as terminator.
    std::memcpy (load.name, instrument->name, sizeof (load.name) - 1);
    if (! SendAriaRequest (*effect, kLoadInstrument, &load))
        return false;
    // Taking the request is not enough: the load counts as done only when the player also sets a
    // nonzero result.
    return load.result != 0;
}
