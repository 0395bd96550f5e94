/*
 * Builds the opcode table once, from the entries of opcodes.def, and finds a line's opcode by a
 * linear scan of it.
 */
#include "engine/opcodes.h"

#include "engine/command_handlers.h"
#include "engine/line_bytes.h"

namespace zantera {

const std::array<OpcodeInfo, kOpcodeCount>& Opcodes() {
    static const std::array<OpcodeInfo, kOpcodeCount> table{{
#define ZANTERA_OPCODE(id, text, handler, arg, block, after) \
    {Op::id, text, #handler, &handler, ArgumentKind::arg, BlockKind::block, FlowAfter::after},
#include "engine/opcodes.def"
#undef ZANTERA_OPCODE
    }};
    return table;
}

const OpcodeInfo* FindOpcode(std::string_view line) {
    const std::string_view op = Opcode(line);
    // Every table entry is four bytes long, so any other length returns null without scanning.
    if (op.size() != 4) return nullptr;
    for (const OpcodeInfo& info : Opcodes()) {
        if (info.text == op) return &info;
    }
    return nullptr;
}

}  // namespace zantera
