#include "screen/error_box.h"

#include <QMessageBox>

#include "screen/player_language.h"

namespace zantera {

QString ErrorText(const std::exception& error) { return PlayerErrorText(error.what()); }

QMessageBox* MakeErrorBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromUtf16(kGameTitle), text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

}  // namespace zantera
