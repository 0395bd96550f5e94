#include "screen/error_box.h"

#include <QMessageBox>

#include "engine/cp932.h"

namespace zantera {

QString ErrorText(const std::exception& error) {
    return QString::fromStdString(Cp932ToUtf8(error.what()));
}

QMessageBox* MakeErrorBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromUtf16(kGameTitle), text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

}  // namespace zantera
