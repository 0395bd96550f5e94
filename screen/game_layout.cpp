/*
 * Each font is a gothic face at a pixel height: proportional for the form and the command rows,
 * fixed pitch for the rest, and bold for all but the form font.
 */
#include "screen/game_layout.h"

#include "screen/game_fonts.h"

namespace zantera::layout {

QFont FormFont() { return GothicFont(Pitch::Proportional, 12, false); }
QFont MessageFont() { return GothicFont(Pitch::Fixed, 19, true); }
QFont TitleFont() { return GothicFont(Pitch::Fixed, 16, true); }
QFont Label3Font() { return GothicFont(Pitch::Fixed, 24, true); }
QFont StaffRollFont() { return GothicFont(Pitch::Fixed, 24, true); }
QFont CommandRowFont() { return GothicFont(Pitch::Proportional, 19, true); }

}  // namespace zantera::layout
