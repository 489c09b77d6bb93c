#pragma once

// The command ids the program's code names; CommandTable lists every
// registered id with its name and keys.
enum : int
{
    // File
    CMD_NEW = 0x2000,
    CMD_OPEN = 0x2001,
    CMD_CLOSE = 0x2002,
    CMD_SAVE = 0x2003,
    CMD_SAVE_AS = 0x2004,
    CMD_REVERT = 0x2005,
    CMD_EXTRACT_PARTS = 0x2006,
    CMD_APPEND_FIRST = 0x2007,
    CMD_APPEND_LAST = 0x2009,
    CMD_IMPORT = 0x2010,
    CMD_EXPORT_MIDI = 0x2011,
    CMD_EXPORT_MUSICXML = 0x2012,
    CMD_LOAD_IMAGE = 0x2020,
    CMD_SAVE_AS_IMAGE = 0x2021,
    CMD_PRINT = 0x2031,
    CMD_RECENT_FIRST = 0x2040,
    CMD_RECENT_LAST = 0x2049,
    CMD_QUIT = 0x2060,

    // Edit
    CMD_UNDO = 0x2100,
    CMD_REDO = 0x2101,
    CMD_PASTE = 0x2112,
    CMD_MERGE = 0x2120,
    CMD_PASTE_AS_CUE = 0x2121,
    CMD_PASTE_SPECIAL = 0x2122,
    CMD_SELECT_ALL = 0x2130,
    CMD_FIND_NEXT = 0x2151,
    CMD_REPEAT_LAST = 0x2152,
    CMD_OPEN_INSPECTOR = 0x2164,
    CMD_EDIT_MIDI_DATA = 0x2174,
    CMD_NUDGE_LEFT = 0x2190,
    CMD_NUDGE_DOWN = 0x2193,

    // View
    CMD_VIEW_ZOOM_85 = 0x2725,

    // Transport and tools
    CMD_PLAY = 0x3002,
    CMD_STOP = 0x3003,
    CMD_SET_REPLAY = 0x3009,
    CMD_SET_LOOP = 0x300A,
    CMD_SELECTION_TOOL = 0x3080,
};
