/*
 * Creates the named buttons and memos that the small dialogs share, each owned by the parent
 * widget it is given, and lays out the closing row on top of them.
 */
#include "riziza/botoesdialogo.h"

#include <QPlainTextEdit>

#include "platform/ui/guard.h"

namespace riziza {

QPushButton* BotaoDialogo(QWidget* pai, const QString& rotulo, const char* nome, const QString& dica) {
  auto* b = new QPushButton(rotulo, pai);
  b->setObjectName(QString::fromLatin1(nome));
  if (!dica.isEmpty()) b->setToolTip(dica);
  b->setAutoDefault(false);
  return b;
}

QPlainTextEdit* MemoDialogo(QWidget* pai, const char* nome, int maximo) {
  auto* m = new QPlainTextEdit(pai);
  m->setObjectName(QString::fromLatin1(nome));
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maximo] {
    // setPlainText emits textChanged again; the nested call finds the text within the limit and
    // stops. The cut takes the end of the text, even when the typing was in the middle.
    const QString t = m->toPlainText();
    if (t.size() > maximo) m->setPlainText(t.left(maximo));
  });
  return m;
}

SairAjuda LinhaSairAjuda(QDialog& dialogo, QBoxLayout& onde) {
  auto* linha = new QHBoxLayout;
  SairAjuda b{BotaoDialogo(&dialogo, QStringLiteral("Sair"), "Sair", QStringLiteral("Sair")),
              BotaoDialogo(&dialogo, QStringLiteral("Ajuda"), "Ajuda", QStringLiteral("Ajuda"))};
  b.Ajuda->setEnabled(false);
  linha->addWidget(b.Sair);
  linha->addWidget(b.Ajuda);
  onde.addLayout(linha);
  // The dialog is the connection's context, so the connection ends with it and the captured
  // reference is not used afterwards.
  vd::connectGuarded(b.Sair, &QPushButton::clicked, &dialogo,
                     [&dialogo](auto&&...) { dialogo.done(QDialog::Accepted); });
  return b;
}

}  // namespace riziza
