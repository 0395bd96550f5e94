// Every command handler, one per opcode (see opcodes.def). Each lives in the
// file named after its concern: flow_commands, message_commands,
// picture_commands, sound_commands, screen_commands, staff_roll,
// item_commands, item_choice, progress_commands.
// Each moves CurrentLine itself.
#pragma once

#include <string>
#include <string_view>

namespace zantera {

class Host;
class Story;

#define ZANTERA_OPCODE(id, text, handler, arg, block, after) void handler(Story& story, std::string_view line);
#include "engine/opcodes.def"
#undef ZANTERA_OPCODE

// The staff roll from CurrentLine on (the @STX line, or the line after a
// page's "@END"): the next page shown, the story held at it (StoryWait::Page),
// or nothing more when the roll closes there.
void ShowNextRollPage(Story& story);

// What @BGM does with its file: the piece before stopped, this one played
// and looped.
void PlayMusicFile(Host& host, const std::string& fileName);

}  // namespace zantera
