#include "menu/TextBoxTable.h"

#include <QLineEdit>

namespace menu {

TextBoxTable::TextBoxTable(const std::array<QLineEdit*, 5>& names, const std::array<QLineEdit*, 5>& scores)
    : names_(names), scores_(scores) {}

std::string TextBoxTable::NameText(int row) const {
    return names_.at(static_cast<std::size_t>(row))->text().toStdString();
}

namespace {
// setText leaves the cursor, and so the view, at the end: a text wider than
// its box would show only its tail.
void ShowFromStart(QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(text));
    box->setCursorPosition(0);
}
}  // namespace

void TextBoxTable::SetNameText(int row, const std::string& text) {
    ShowFromStart(names_.at(static_cast<std::size_t>(row)), text);
}

std::string TextBoxTable::ScoreText(int row) const {
    return scores_.at(static_cast<std::size_t>(row))->text().toStdString();
}

void TextBoxTable::SetScoreText(int row, const std::string& text) {
    ShowFromStart(scores_.at(static_cast<std::size_t>(row)), text);
}

}  // namespace menu
