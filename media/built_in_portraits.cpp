/*
 * Decodes the program's embedded portrait strip with the picture layer's bitmap reader.
 */
#include "media/built_in_portraits.h"

#include "media/picture_area.h"
#include "resources/assets.h"

namespace zantera {

QImage BuiltInPortraits() { return DecodeBitmap(assets::PortraitStripBmp(), "the built-in portraits"); }

}  // namespace zantera
