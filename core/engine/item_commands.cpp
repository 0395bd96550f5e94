// The item commands: defining the table (@IIZ), marking items held, lost,
// used and unused (@IGG, @IGN, @IUU, @IUN), clearing (@ICL) and listing the
// held items to the player (@IVW).
#include <string>

#include "base/quoted.h"
#include "base/scenario_error.h"
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/game_texts.h"
#include "engine/story.h"
#include "inventory/item_table.h"

namespace zantera {

namespace {
// Find yields the first entry with that name. An unknown name throws, quoting the name column.
ItemEntry& NamedItem(ItemTable& items, std::string_view line) {
    const std::string_view name = NameColumn(line);
    if (auto i = items.Find(name)) return items[*i];
    throw ScenarioError("there is no item " + Quoted(name) + " in the item table");
}
}  // namespace

// Reads the block's lines, starting from the line after @IIZ.
void DefineItems(Story& story, std::string_view) {
    ++story.CurrentLine;
    std::size_t n = 0;
    // Each line is cut into slot n, counting from 0, until a line trims to "@END". Slots from n
    // upward are not written here.
    for (std::string_view s = story.ReadLine(story.CurrentLine); !EndsBlock(BlockKind::ItemDefinitions, s);
         s = story.ReadLine(story.CurrentLine)) {
        // This is checked before writing, so a block of exactly kItemCapacity lines fits and one
        // line more throws.
        if (n == kItemCapacity) {
            throw ScenarioError("the @IIZ block has more than " + std::to_string(kItemCapacity) + " item lines");
        }
        story.Items[n++] = CutItemLine(s);
        ++story.CurrentLine;
    }
    // Steps past the "@END" line, so execution resumes on the line after the block.
    ++story.CurrentLine;
}

void GainItem(Story& story, std::string_view line) {
    NamedItem(story.Items, line).Possession = "Get";
    ++story.CurrentLine;
}

void LoseItem(Story& story, std::string_view line) {
    NamedItem(story.Items, line).Possession = "None";
    ++story.CurrentLine;
}

void MarkItemUsed(Story& story, std::string_view line) {
    NamedItem(story.Items, line).Usage = "Used";
    ++story.CurrentLine;
}

void MarkItemUnused(Story& story, std::string_view line) {
    NamedItem(story.Items, line).Usage = "None";
    ++story.CurrentLine;
}

void ClearItems(Story& story, std::string_view) {
    story.Items.Clear();
    ++story.CurrentLine;
}

void ShowInventory(Story& story, std::string_view line) {
    // The portrait number is converted before any text is built, so a bad column throws before the
    // message changes.
    story.host.ShowPortrait(NumberColumn(line));
    std::string list;
    for (const std::string& name : story.Items.HeldNames()) {
        list += name;
        // Every name, the last one included, is followed by the gap text.
        list += texts::kInventoryNameGap;
    }
    std::string text(texts::kInventoryHeading);
    text += '\n';
    // With nothing held, only the empty text follows the heading, and the closing line is left
    // out.
    if (list.empty()) {
        text += texts::kInventoryEmpty;
    } else {
        text += list;
        text += '\n';
        text += texts::kInventoryClosing;
    }
    story.host.SetMessageText(text);
    // The line moves on only after the click is awaited, so the click resumes the story on the
    // next line.
    story.AwaitClick();
    ++story.CurrentLine;
}

}  // namespace zantera
