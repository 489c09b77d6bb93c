// The built-in resources: found by their exact names through the hash, the
// names hashing apart, and the pictures decoding.

#include "render/BundledResources.h"

#include <gtest/gtest.h>

#include <set>

// Every one of the 180 names is found and no two share a hash.
TEST (BundledResourcesTest, EveryNameIsFoundAndHashesApart)
{
    ASSERT_EQ (GetNumBundledResources(), 180);

    std::set<juce::uint32> hashes;
    int pictures = 0;

    for (int i = 0; i < GetNumBundledResources(); ++i)
    {
        const char* name = GetBundledResourceName (i);
        hashes.insert (HashResourceName (name));

        int size = 0;
        EXPECT_NE (FindBundledResource (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;

        if (juce::String (name).endsWith ("_png"))
        {
            EXPECT_TRUE (LoadResourceImage (name).isValid()) << name;
            ++pictures;
        }
    }

    EXPECT_EQ (hashes.size(), 180u);
    EXPECT_EQ (pictures, 175);
}

// Names are case-sensitive; unknown, empty and null names give nothing.
TEST (BundledResourcesTest, UnknownNamesGiveNothing)
{
    int size = -1;
    ASSERT_NE (FindBundledResource ("ST5Splash_png", size), nullptr);
    EXPECT_GT (size, 4);
    EXPECT_TRUE (LoadResourceImage ("ST5Splash_png").isValid());

    for (const char* name : { "st5splash_png", "", static_cast<const char*> (nullptr), "ST5Splash.png" })
    {
        size = -1;
        EXPECT_EQ (FindBundledResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    EXPECT_TRUE (LoadResourceImage ("st5splash_png").isNull());
    EXPECT_TRUE (LoadResourceImage ({}).isNull());
    EXPECT_TRUE (LoadResourceImage ("woodblock_wav").isNull());
}

// The hash takes bytes of 0x80 and more as negative.
TEST (BundledResourcesTest, HashTakesHighBytesAsSigned)
{
    EXPECT_EQ (HashResourceName ("ab"), 97u * 31u + 98u);
    EXPECT_EQ (HashResourceName ("\xC3\xA9"), static_cast<juce::uint32> ((0xC3 - 256) * 31 + (0xA9 - 256)));
    EXPECT_EQ (HashResourceName (nullptr), 0u);
}
