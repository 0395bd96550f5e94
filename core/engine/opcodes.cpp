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

// The opcodes by their four bytes, in a table of twice their number: a line
// finds its command in one or two probes instead of a walk through all of
// them, which the linter pays for on every one of a million lines.
class OpcodeIndex {
public:
    OpcodeIndex() {
        for (const OpcodeInfo& info : Opcodes()) {
            if (info.text.size() != 4) continue;
            std::size_t at = Slot(FourBytes(info.text));
            while (slots_[at]) at = (at + 1) % kSlots;
            slots_[at] = &info;
        }
    }
    const OpcodeInfo* Find(std::uint32_t key) const {
        for (std::size_t at = Slot(key);; at = (at + 1) % kSlots) {
            const OpcodeInfo* info = slots_[at];
            if (!info || FourBytes(info->text) == key) return info;
        }
    }

private:
    static constexpr std::size_t kSlots = 128;
    static_assert(kSlots >= 2 * kOpcodeCount, "the table keeps a free slot after every run of probes");
    static std::size_t Slot(std::uint32_t key) { return (key * 2654435761u) >> 25; }
    std::array<const OpcodeInfo*, kSlots> slots_{};
};

const OpcodeInfo* FindOpcode(std::string_view line) {
    if (line.size() < 4) return nullptr;
    static const OpcodeIndex index;
    return index.Find(FourBytes(line.substr(0, 4)));
}

}  // namespace zantera
