// Form2: the item dialog of @ITM. The window's RunItemDialog creates it, shows
// it modally and frees it; the first row the player selects is the pick. A
// row's number (1 to 9, or two digits past the ninth) picks it too; Enter
// picks the row the keyboard stands on; Escape closes with no pick.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "screen/row_number_keys.h"

namespace zantera {

class AccessKeyLabel;
class ListBox;

class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* owner);

    // The rows to offer, as scenario bytes.
    void SetRows(const std::vector<std::string>& rows);
    // The bytes of the row picked; nothing when the dialog was closed
    // without a pick.
    const std::optional<std::string>& Picked() const { return picked_; }

    // The selection handler: the first selection picks and closes.
    void ListBox21Click();

    AccessKeyLabel* const Label21;
    ListBox* const ListBox21;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Pick(int row);

    std::vector<std::string> rows_;
    std::optional<std::string> picked_;
    RowNumberKeys numberKeys_{this};
};

}  // namespace zantera
