// The two Japanese gothic faces of the game screen and the item dialog.
//
// Stories are laid out for the Windows faces "ＭＳ ゴシック" (fixed pitch) and
// "ＭＳ Ｐゴシック" (proportional). The IPA gothic faces were drawn to the same
// metrics, so a message line wraps where the author saw it wrap; when they are
// missing, fontconfig picks the closest installed Japanese gothic face.
#pragma once

#include <QFont>
#include <QString>

namespace zantera {

enum class Pitch { Fixed, Proportional };

// The family to ask for: IPAGothic or IPAPGothic when installed, else
// fontconfig's best Japanese sans-serif face of that pitch.
QString GothicFamily(Pitch pitch);

// Starts finding both families on a thread of its own. The first question
// to fontconfig reads the system's whole font configuration, the largest
// single piece of the game's start; begun before the toolkit starts, it is
// done beside it. GothicFamily waits for the answer; without this call it
// asks itself.
void FindGothicFamiliesAhead();

// A font whose characters are pixelHeight pixels high, as the layout gives
// sizes.
QFont GothicFont(Pitch pitch, int pixelHeight, bool bold);

}  // namespace zantera
