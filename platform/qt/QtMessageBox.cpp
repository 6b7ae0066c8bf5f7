#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace platform::qt {

namespace {
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a title bar takes besides the title: a window manager's icon and three
// buttons. Qt leaves 50 pixels for them, so a short box ("Game Over") shows
// its title as "...".
constexpr int kTitleBarExtras = 120;

void MakeRoomForTitle(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    QFont bold = box.font();  // title bars mostly show the title in bold
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}  // namespace

void ShowMessageBox(const QString& text, const QString& title, QMessageBox::Icon icon) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    MakeRoomForTitle(box, title);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtMessageBox::MsgBox(std::string_view text, std::string_view title) {
    ShowMessageBox(FromUtf8(text), FromUtf8(title), QMessageBox::NoIcon);
}

}  // namespace platform::qt
