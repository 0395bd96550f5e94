#include "engine/opcodes.h"

#include <cstdint>
#include <cstring>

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

namespace {

// Four bytes as one number: every line looks its command up, and comparing
// numbers costs one instruction where comparing texts calls memcmp (which
// the browser build cannot inline).
std::uint32_t FourBytes(std::string_view four) {
    std::uint32_t v = 0;
    std::memcpy(&v, four.data(), sizeof v);
    return v;
}

}  // namespace

const OpcodeInfo* FindOpcode(std::string_view line) {
    const std::string_view op = Opcode(line);
    if (op.size() != 4) return nullptr;
    const std::uint32_t key = FourBytes(op);
    for (const OpcodeInfo& info : Opcodes()) {
        if (info.text.size() == 4 && FourBytes(info.text) == key) return &info;
    }
    return nullptr;
}

}  // namespace zantera
