// What loading a picture file came to, as one line of text: its size and a
// digest of its pixels, or the error's message. Two decodings that draw the
// same pixels give the same line.
#pragma once

#include <QCryptographicHash>
#include <string>

#include "base/scenario_error.h"
#include "media/picture_area.h"

namespace zantera::testing {

inline std::string PictureOutcome(const std::string& path) {
    try {
        const QImage image = LoadPictureFile(path);
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
            QCryptographicHash::Sha256);
        return std::to_string(image.width()) + "x" + std::to_string(image.height()) + " " +
               digest.toHex().toStdString();
    } catch (const ScenarioError& error) {
        return std::string("error: ") + error.what();
    }
}

}  // namespace zantera::testing
