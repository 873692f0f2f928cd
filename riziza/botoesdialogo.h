#pragma once
// The buttons of the sale screen's small dialogs: named as the form names them, with their hint, never pressed
// by an Enter meant for another control (Enter moves between controls there).
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QString>

class QPlainTextEdit;

namespace riziza {

QPushButton* BotaoDialogo(QWidget* pai, const QString& rotulo, const char* nome, const QString& dica = {});

// A memo of a dialog with its vertical scroll bar, taking no more than `maximo` characters (the column it
// fills is that wide).
QPlainTextEdit* MemoDialogo(QWidget* pai, const char* nome, int maximo);

// The "Sair" and "Ajuda" row of a dialog: "Sair" closes it (accepted); "Ajuda" stays disabled, as the help file
// is not part of this system.
struct SairAjuda {
  QPushButton *Sair, *Ajuda;
};
SairAjuda LinhaSairAjuda(QDialog& dialogo, QBoxLayout& onde);

}  // namespace riziza
