#pragma once
// Small readers shared by the files of the item entry.
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QVariantMap>

#include "platform/ui/inputgate.h"
#include "riziza/db.h"

namespace riziza::itens {

inline QString texto(const QVariantMap& linha, const char* coluna) {
  return asText(linha.value(QString::fromLatin1(coluna))).trimmed();
}
inline double numero(const QVariantMap& linha, const char* coluna) {
  return linha.value(QString::fromLatin1(coluna)).toDouble();
}
inline bool verdadeiro(const QVariantMap& linha, const char* coluna) {
  return texto(linha, coluna) == u"True";
}
inline QDate dataColuna(const QVariantMap& linha, const char* coluna) {
  return asDate(linha.value(QString::fromLatin1(coluna)));
}
// Whether the customer row's birth or foundation date falls in the month of the sale.
inline bool aniversariante(const QVariantMap& cliente, QDate hoje) {
  const QDate fundacao = dataColuna(cliente, "CLI_FUNDACAO");
  return fundacao.isValid() && fundacao.month() == hoje.month();
}

// The white background the entry fields take when left. Set again to the same text a style sheet would be
// parsed and the field polished anew at every item, for nothing.
inline void fundoBranco(QWidget* campo) {
  const QString branco = QStringLiteral("background:white");
  if (campo->styleSheet() != branco) campo->setStyleSheet(branco);
}

// Keyboard and mouse held back for the whole event; the notices release the gate before they show.
using BloqueioEntrada = vd::InputBlock;

// A button of the function-key column shows its captions red while its operation runs; they turn
// blue again however the operation ends.
class BotaoPressionado {
 public:
  BotaoPressionado(QWidget* coluna, const char* painel) {
    if (coluna) botao_ = coluna->findChild<QFrame*>(QString::fromLatin1(painel));
    pinta(QStringLiteral("color:red"));
  }
  ~BotaoPressionado() { pinta(QStringLiteral("color:blue")); }
  BotaoPressionado(const BotaoPressionado&) = delete;
  BotaoPressionado& operator=(const BotaoPressionado&) = delete;

 private:
  void pinta(const QString& estilo) {
    if (!botao_) return;
    for (QLabel* l : botao_->findChildren<QLabel*>()) l->setStyleSheet(estilo);
  }
  QFrame* botao_ = nullptr;
};

}  // namespace riziza::itens
