// The command table, expanded from opcodes.def.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zantera {

class Story;

enum class Op {
#define ZANTERA_OPCODE(id, text, handler, arg, block, after) id,
#include "engine/opcodes.def"
#undef ZANTERA_OPCODE
};

enum class ArgumentKind {
    None,        // nothing after the opcode is read
    Title,       // name column: the command list's title
    TagName,     // name column: a @TAG label
    SubName,     // name column: a @SUB label
    LabelName,   // name column: the label this line defines
    FlagNumber,  // flag number column
    FlagTag,     // flag number and flag label (a @TAG label)
    FlagSub,     // flag number and flag label (a @SUB label)
    Portrait,    // number column: a portrait
    Cell,        // number column: a sheet cell
    MusicFile,   // file name column
    EffectFile,
    PictureFile,
    SheetFile,
    NextFile,
    SaveFile,
    ItemName,    // name column: an item
    ItemAndSub,  // name column: an item name, a comma, a @SUB label
};

enum class BlockKind {
    None,
    MessageText,      // up to a line that is exactly "@END"
    CommandEntries,   // up to a line that trims to "@END"
    ItemDefinitions,  // up to a line that trims to "@END"
    StaffRoll,        // pages up to "@STE" or "@LST" after a page's "@END"
};

// Where play goes once a command is done, as far as its line tells.
enum class FlowAfter {
    Next,       // on to a line after it (or, for a call or a branch, back to one)
    Elsewhere,  // to a label, another file or a return point: never the next line
};

using Handler = void (*)(Story&, std::string_view line);

struct OpcodeInfo {
    Op op;
    std::string_view text;
    std::string_view handlerName;  // the Handler column: what the runner's --trace reports
    Handler handler;
    ArgumentKind argument;
    BlockKind block;
    FlowAfter after;
};

inline constexpr std::size_t kOpcodeCount = 36;

// In the order of the comparisons.
const std::array<OpcodeInfo, kOpcodeCount>& Opcodes();
// The entry whose opcode equals the line's first four bytes, or null.
// KEPT: only those four select, so "@ENDING" is @END and "@TXTx" is @TXT.
const OpcodeInfo* FindOpcode(std::string_view line);

}  // namespace zantera
