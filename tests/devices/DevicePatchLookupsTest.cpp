// Which definitions fit a port, the fallbacks, and the patch lookups by
// name, sound identifier and program.

#include "DeviceLookupFixture.h"
#include "devices/CDeviceElementReader.h"
#include "devices/DevicePatchLookups.h"

namespace
{
    using DevicePatchLookupsTest = DeviceLookupFixture;

    // A missing definition becomes a readable text, so a failed comparison shows "(none)" instead
    // of reading through a null pointer.
    juce::String MapNameOf (const TDeviceDef* device)
    {
        return device != nullptr ? device->mapName.Text() : juce::String ("(none)");
    }

    // Patches are compared by hashed identifiers, so the tests hash their texts with the reader's
    // own function.
    TSoundId Hashed (const char* text)
    {
        TSoundId id {};
        CDeviceElementReader::HashSoundId (text, id);
        return id;
    }

    // Port fallbacks: the synthesizer's definition for a port without one,
    // then the first "General MIDI" definition; ARIA, Vienna and Kontakt.
    TEST_F (DevicePatchLookupsTest, DefinitionsOfAPort)
    {
        Define ("gm", "General MIDI", "");
        Define ("gm2", "General MIDI", "");
        // The files come in the file system's order: both are found.
        juce::StringArray fallbacks { MapNameOf (FindDevice (kLonely, 0)), MapNameOf (FindDevice (kLonely, 1)) };
        fallbacks.sort (false);
        EXPECT_EQ (fallbacks, (juce::StringArray { "gm", "gm2" }));
        // Two fallbacks exist, at 0 and 1; an index past them or below zero gives null.
        EXPECT_EQ (FindDevice (kLonely, 2), nullptr);
        EXPECT_EQ (FindDevice (kLonely, -1), nullptr);

        // From here on the synthesizer has a definition, which takes the place of both "General
        // MIDI" ones as the fallback for "Lonely".
        Define ("synth", "Synth", "");
        Define ("aria", "ARIA Player", "");
        Define ("b1", "Out B", "");
        Define ("b1again", "Out B", "");
        Define ("kontakt lib", "Kontakt 5", "");
        Define ("midi only", "Out B", "", "type=\"MIDI\"");
        // A second file with the same map name for the same port.
        const std::string dup = "<VSTNameDocument name=\"b1\"><Device name=\"Out B\"/></VSTNameDocument>";
        // Written by hand because Define gives the document the file's name, while this case needs
        // map name "b1" in a file called "b1copy". The folder must then be loaded again
        // explicitly.
        m_folder.getChildFile ("b1copy.xml").replaceWithData (dup.data(), dup.size());
        LoadDeviceDefinitionsFrom (m_folder);

        TDeviceDefList list;
        EXPECT_TRUE (FindDevicesForPort (kLonely, list));
        ASSERT_EQ (list.size(), 1u);
        EXPECT_EQ (MapNameOf (list[0]), "synth");

        // The port is called "ARIA Player (Multi)" and still finds the definition made for "ARIA
        // Player".
        EXPECT_EQ (GetDeviceDefName (kAria, 0), "aria");
        // Four files name "Out B", but the two with map name "b1" count once. The MIDI definition
        // does count for an ordinary output.
        EXPECT_EQ (CountDevicesForPort (kOutB), 3);
        // The position depends on the order in which files were loaded, so the index is checked by
        // turning it back into a name. The search is case-sensitive.
        const int again = FindDeviceIndexByName (kOutB, "b1again");
        EXPECT_EQ (GetDeviceDefName (kOutB, again), "b1again");
        EXPECT_EQ (FindDeviceIndexByName (kOutB, "B1AGAIN"), -1);
        // The three definitions have indexes 0 to 2, so 3 gives an empty name.
        EXPECT_EQ (GetPortDeviceName (kOutB, 3), "");

        // A Kontakt port gets the synthesizer's definition first.
        EXPECT_EQ (GetDeviceDefName (kKontakt, 0), "synth");
        EXPECT_EQ (GetDeviceDefName (kKontakt, 1), "kontakt lib");

        // The ensemble host lists every definition not made for MIDI.
        list.clear();
        FindDevicesForPort (kVienna, list);
        juce::StringArray names;
        for (const auto* device : list)
            names.add (MapNameOf (device));
        EXPECT_FALSE (names.contains ("midi only"));
        EXPECT_TRUE (names.contains ("aria") && names.contains ("b1") && names.contains ("gm"));
    }

    // Which Vienna definition is chosen depends on the port: both are made for "Plug X", yet the
    // ensemble host gets the special edition and the plug-in's own port gets "Vienna Instruments".
    TEST_F (DevicePatchLookupsTest, ViennaAndKontaktIndexes)
    {
        EXPECT_TRUE (IsViennaEnsemblePro ("Vienna Ensemble Pro Surround (VST3)"));
        EXPECT_FALSE (IsViennaEnsemblePro ("Vienna Ensemble Pro 7"));
        Define ("Vienna Instruments", "Plug X", "");
        Define ("vienna special edition", "Plug X", "");
        Define ("Kontakt Factory Library", "Kontakt 5", "");
        // The fixture's query reads this map when called, so a port added now is known at once.
        m_portNames[2010] = "Vienna Ensemble Pro";
        EXPECT_EQ (GetDeviceDefName (2010, FindViennaDeviceIndex (2010)), "vienna special edition"); // on the ensemble host
        m_portNames[2011] = "Plug X";
        EXPECT_EQ (GetDeviceDefName (2011, FindViennaDeviceIndex (2011)), "Vienna Instruments");
        m_portNames[2012] = "Out B";
        // "Out B" has no definition in this test, and no fallback is loaded either.
        EXPECT_EQ (FindViennaDeviceIndex (2012), -1);
        // Without a "Synth" definition nothing comes before the library, so it is at 0 here and
        // not at 1 as in the test above.
        EXPECT_EQ (FindKontaktLibraryIndex (kKontakt), 0);
        EXPECT_EQ (FindKontaktLibraryIndex (kOutB), -1);
    }

    // A shared name is told apart by identifier; patch index by identifier
    // words, then program.
    TEST_F (DevicePatchLookupsTest, PatchesByNameAndSound)
    {
        // The programs are one below prgChg: 40 and 41 for the two "Strings", and 42 for the last
        // three patches, which share it.
        Define ("b", "Out B",
                "<Instruments><Instrument name=\"Strings\" soundID=\"strings.violin\" prgChg=\"41\"/>"
                "<Instrument name=\"Strings\" soundID=\"strings.viola\" prgChg=\"42\" legato=\"off\"/>"
                "<Instrument name=\"Other\" soundID=\"strings.cello\" prgChg=\"43\"/>"
                "<Instrument name=\"Plain\" prgChg=\"43\"/><Instrument name=\"*Plain2\" prgChg=\"43\"/></Instruments>");
        const auto* device = FindDevice (kOutB, 0);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->FindPatch ("Strings", Hashed ("strings.viola"))->program, 41);
        // Neither "Strings" patch carries this identifier. Program 42 belongs to "Other", which
        // does, so an exact identifier wins over the name.
        EXPECT_EQ (device->FindPatch ("Strings", Hashed ("strings.cello"))->program, 42);
        // With no identifier the first patch of that name is taken.
        EXPECT_EQ (device->FindPatch ("Strings", {})->program, 40);
        EXPECT_EQ (device->FindPatch ("strings", {}), nullptr);
        EXPECT_EQ (GetPatchLegato (kOutB, 0, "Strings", Hashed ("strings.viola")), 0);

        TDevicePatch patch;
        // This lookup ignores case, unlike FindPatch above, which finds nothing for "strings".
        EXPECT_TRUE (GetPatchByName (kOutB, 0, "OTHER", patch));
        EXPECT_EQ (patch.program, 42);

        // Program -1 leaves the choice to the identifier alone.
        EXPECT_EQ (FindPatchIndex (kOutB, 0, -1, Hashed ("strings.cello")), 2);
        EXPECT_EQ (FindPatchIndex (kOutB, 0, -1, {}), 3);           // the first without identifier
        EXPECT_EQ (FindPatchIndex (kOutB, 0, -1, Hashed ("strings.viola.solo")), 1); // two words agree
        // No patch shares a word with "brass", so program 42 decides. Patches 2, 3 and 4 all have
        // it, and the one whose name starts with an asterisk is preferred.
        EXPECT_EQ (FindPatchIndex (kOutB, 0, 42, Hashed ("brass")), 4); // the program's default patch
        EXPECT_EQ (FindPatchIndex (kOutB, 0, -1, Hashed ("brass")), -1);
    }

    // The synthesizer's patch for a program and an instrument name.
    TEST_F (DevicePatchLookupsTest, InstrumentNamesMatch)
    {
        // prgChg 43 is program 42, shared by "Strings" and "Solo Cello", so the instrument name
        // has to decide between them; "Bass" is alone on program 43.
        Define ("synth", "Synth",
                "<Instruments><Instrument name=\"Strings\" prgChg=\"43\" soundID=\"a\"/>"
                "<Instrument name=\"Solo Cello\" prgChg=\"43\" soundID=\"b\"/><Instrument name=\"Bass\" prgChg=\"44\"/></Instruments>");
        TSoundId id {};
        // "VIOLONCELLI" picks "Solo Cello" over the earlier "Strings", so other forms of an
        // instrument's name match, whatever their case. The patch's identifier comes back through
        // id.
        const auto* cello = InstrumentNamesMatch (42, "VIOLONCELLI", id);
        ASSERT_NE (cello, nullptr);
        EXPECT_EQ (cello->name.View(), "Solo Cello");
        EXPECT_TRUE (SameSoundId (id, Hashed ("b")));

        // No patch of program 42 fits "Harp", so its first one is returned, and id is overwritten
        // with that patch's identifier.
        const auto* first = InstrumentNamesMatch (42, "Harp", id);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->name.View(), "Strings");
        EXPECT_TRUE (SameSoundId (id, Hashed ("a")));

        const auto* bass = InstrumentNamesMatch (43, "Bass 2", id);
        ASSERT_NE (bass, nullptr);
        EXPECT_EQ (bass->name.View(), "Bass");
        // Without a program there is no match, even for a name the definition has.
        EXPECT_EQ (InstrumentNamesMatch (-1, "Bass", id), nullptr);
    }

    // Names are rewritten for a port with an ARIA definition: "KS" moves behind "Solo", and "NS:
    // x" becomes "n-x". For "Out B" the name comes back unchanged.
    TEST_F (DevicePatchLookupsTest, AriaPatchNames)
    {
        Define ("aria", "ARIA Player", "");
        Define ("b", "Out B", "");
        EXPECT_EQ (UpdateAriaPatchName (kAria, 0, "Violin KS Solo NS: x"), "Violin Solo KS n-x");
        EXPECT_EQ (UpdateAriaPatchName (kOutB, 0, "Violin KS Solo"), "Violin KS Solo");
    }
}
