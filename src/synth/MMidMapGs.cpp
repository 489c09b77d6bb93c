#include "synth/MMidMapGs.h"

// Map mapIndex (0 or 1) of the port; Reset gives it its drum set.
MMidMapGs::MMidMapGs (int port, int mapIndex, MMidModuleGs* module)
    : m_port (port), m_mapIndex (mapIndex), m_module (module)
{
}

// Nothing owned.
MMidMapGs::~MMidMapGs() = default;

// Drum set 0 in bank 0, tone map-0 number 2.
void MMidMapGs::Reset()
{
    m_program = 0;
    m_bankSelectMsb = 0;
    m_bankSelectLsb = 0;
    m_toneMap0 = 2;
}

// The drum set the map's parts play.
void MMidMapGs::SetProgram (int program)
{
    m_program = static_cast<std::uint8_t> (program);
}
