#pragma once
// Small readers shared by the files of the item entry.
#include <QDate>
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

// Keyboard and mouse held back for the whole event; the notices release the gate before they show.
struct BloqueioEntrada {
  BloqueioEntrada() { vd::inputGate().block(); }
  ~BloqueioEntrada() { vd::inputGate().unblock(); }
  BloqueioEntrada(const BloqueioEntrada&) = delete;
  BloqueioEntrada& operator=(const BloqueioEntrada&) = delete;
};

}  // namespace riziza::itens
