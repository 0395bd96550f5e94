// The 24 built-in portraits on one picture, each above its number, for the
// authors' documentation: which number shows whom.
#pragma once

#include <QImage>

namespace zantera {

// strip: the portraits as the game decodes them (640 x 1020, portrait n at
// column n mod 4, row n div 4). The sheet lays them out six to a row.
QImage PortraitContactSheet(const QImage& strip);

}  // namespace zantera
