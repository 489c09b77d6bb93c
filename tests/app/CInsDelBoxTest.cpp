// The "+" and "-" boxes of the score area: the "+" acts only while the
// program has the instrument chooser that Insert Track runs.

#include "app/CInsDelBox.h"
#include "app/CommandIds.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "commands/CommandLinks.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CInsDelBoxTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gRoutes.doTracksCommand = [this] (int id, int) { m_routed.push_back (id); };
        }
        void TearDown() override { ResetProgramGlobals(); }

        void Press (CInsDelBox& box) { box.mouseDown (MouseEvents::At (box, { 5, 5 })); }

        std::vector<int> m_routed;
    };
}

// After the program's start-up the "+" is answered by the instrument
// picker; with the chooser's entry empty the "+" ignores presses while the
// "-" deletes; with a chooser again the "+" inserts.
TEST_F (CInsDelBoxTest, AddWaitsForTheInstrumentChooser)
{
    CInsDelBox add (true);
    CInsDelBox remove (false);
    add.setSize (14, 14);
    remove.setSize (14, 14);

    EXPECT_TRUE (add.IsAnswered());
    gCommandLinks.chooseInstrument = nullptr;
    EXPECT_FALSE (add.IsAnswered());
    Press (add);
    Press (remove);
    EXPECT_EQ (m_routed, std::vector<int> { CMD_DELETE_TRACK });

    gCommandLinks.chooseInstrument = [] (TInstrumentChoice&, const juce::String&, const juce::String&,
                                         std::optional<juce::Point<int>>) { return 0; };
    EXPECT_TRUE (add.IsAnswered());
    Press (add);
    EXPECT_EQ (m_routed, (std::vector<int> { CMD_DELETE_TRACK, CMD_INSERT_TRACK }));
}
