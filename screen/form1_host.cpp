// The window as the story's host: the pointer, the screens, the text, and
// the pictures the media half drew, on screen.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <initializer_list>

#include "progress/snapshot_file.h"
#include "resources/assets.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "screen/shown_text.h"
#include "screen/text_reveal.h"

namespace zantera {

// ---- the pointer

void TForm1::ShowClickPointer(bool on) {
    const bool click = on && clickCursor_.has_value();
    if (click == clickPointerShown_) return;
    // One pointer for the whole application, as over every window of it.
    if (click) {
        QGuiApplication::setOverrideCursor(*clickCursor_);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    clickPointerShown_ = click;
}

// ---- Host: the screens

void TForm1::GameBegun() {
    Image3->hide();
    clickCursor_ = assets::ClickCursor();
    StartPump();
    MENU01->menuAction()->setVisible(false);
    N1->setVisible(false);
    CONTI->setVisible(false);
}

void TForm1::ShowStaffRollScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->hide();
    }
    Label4->show();
    show();
    raise();
    activateWindow();
}

void TForm1::ShowGameScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->show();
    }
    Label4->hide();
    Label4->setText(QString());
    MENU01->menuAction()->setVisible(true);
}

// ---- Host: message text and the command list

void TForm1::SetMessageText(const std::string& text) {
    hiddenMessage_.reset();
    // Skipping shows each message whole at once.
    reveal_->Show(ShownText(text, kMessageAreaShows), Skipping() ? 0 : settings_.textSpeed);
}

void TForm1::SetCommandTitle(const std::string& text, bool enabled) {
    Label2->setText(ShownText(text, kOneLineShows));
    Label2->setEnabled(enabled);
}

void TForm1::EnableCommandList(bool enabled) { ListBox1->setEnabled(enabled); }

void TForm1::SetCommandRows(const std::vector<std::string>& rows) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) shown.append(ShownText(row, kOneLineShows));
    ListBox1->SetRows(shown);
}

// ---- what the media half did (media/story_media.h), on screen

void TForm1::BackgroundShown(const std::string&, const QImage& scene) {
    Image1->SetImage(scene);
    Image1->repaint();
}

void TForm1::CellShown(int, const QImage& scene) {
    Image1->SetImage(scene);
    Image1->repaint();
}

void TForm1::PortraitShown(int, const QImage* drawn) {
    if (drawn) Image2->SetImage(*drawn);
    Image2->repaint();
}

void TForm1::PortraitCleared() {
    Image2->SetImage(QImage());
    Image2->repaint();
}

void TForm1::SceneRestored(const QImage* scene) {
    Image1->SetImage(scene ? *scene : QImage());
    Image1->repaint();
}

// ---- Host: the music loop

void TForm1::LoopMusic(bool on) {
    if (on && !waits_.Closing()) {
        Timer1->start();  // a fresh period from now
    } else {
        Timer1->stop();
    }
}

// ---- Host: the staff roll and the modal waits

void TForm1::SetStaffRollText(const std::string& text) { Label4->setText(ShownText(text, kStaffRollShows)); }

void TForm1::ShowTitleScreen() {
    ShowOpeningScreen();
    Image3->show();
    MENU01->menuAction()->setVisible(true);
    N1->setVisible(true);
    CONTI->setVisible(true);
    ShowClickPointer(false);
}

void TForm1::ShowOpeningScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->hide();
    }
    Label4->hide();
    Label4->setText(QString());
}

}  // namespace zantera
