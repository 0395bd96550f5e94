#include "screen/error_box.h"

#include <QMessageBox>

#include "screen/player_language.h"

namespace zantera {

QString ErrorText(const std::exception& error) { return PlayerErrorText(error.what()); }

QMessageBox* MakeErrorBox(QWidget* parent, const QString& text) {
    // The story's errors quote names and lines cut short already; this keeps
    // any other text from making a box taller than the screen.
    constexpr qsizetype kMostCharacters = 1500;
    const QString shown = text.size() <= kMostCharacters ? text : text.left(kMostCharacters) + QChar(0x2026);
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromUtf16(kGameTitle), shown, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

}  // namespace zantera
