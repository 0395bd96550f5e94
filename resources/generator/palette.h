// Reduces a full-colour picture to a palette of its own: the title picture is
// kept with 8 bits per pixel and a palette of 255 colours.
#pragma once

#include <QImage>

namespace zantera::art {

// Median cut to `colours` entries, refined by a few rounds of k-means, then
// mapped to the nearest entry with Floyd-Steinberg error diffusion so that the
// sky's gradients do not band. Deterministic. Returns an Indexed8 image whose
// colour table has exactly `colours` entries.
QImage QuantizeToPalette(const QImage& picture, int colours);

}  // namespace zantera::art
