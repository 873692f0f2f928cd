/*
 * Supplies the sale program with strict parameter reading, tab barcode checks and the recovery of
 * the window's focus. A scanned code is normally tested against the prefix from the ini file and
 * then reduced to its six-digit number. Failures travel as exceptions with a text for the
 * operator, except in the prefix test, which answers false.
 */
#include "riziza/funcoesutil.h"

#include <QFile>
#include <QWidget>

#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/db.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza {

namespace TFuncoesUtil {

QString LeParametro(const Database& db, const QString& codigo) {
  auto r = db.selectFirst(QStringLiteral("PARG_STATUS"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :CODIGO"),
                          {{QStringLiteral("CODIGO"), codigo}});
  if (!r) {
    throw std::runtime_error(QStringLiteral("Atenção!\r\nParâmetro: '%1' não localizado!\r\nOperação será cancelada!")
                                 .arg(codigo)
                                 .toStdString());
  }
  return asText(r->value(QStringLiteral("PARG_STATUS")));
}

// Both values are evaluated before the call, unlike with the ?: operator, so neither may depend on
// the condition being met.
QVariant IIf(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
  return condicao ? seVerdadeiro : seFalso;
}

// The arguments are in the opposite order to those of the shared function.
double TruncaDecimais(int casas, double valor) {
  return ::funcoes::TruncaDecimais(valor, casas);
}

}  // namespace TFuncoesUtil

namespace TFuncoesComanda {

QString LeCaracterPadrao() {
  try {
    const QString arquivo = vd::programFile(QStringLiteral("CaracterPadraoCodigoBarraComanda.ini"));
    vd::IniFile ini(arquivo);
    if (!QFile::exists(arquivo)) {
      ini.writeString(QStringLiteral("CODIGO"), QStringLiteral("CARACTER"), QStringLiteral("C"));
      return QStringLiteral("C");
    }
    const QString v = ini.readString(QStringLiteral("CODIGO"), QStringLiteral("CARACTER"), QStringLiteral("C"));
    // A blank entry falls back to "C". Any other value is returned untrimmed, so blanks around it
    // count as part of the prefix.
    return v.trimmed().isEmpty() ? QStringLiteral("C") : v;
  } catch (const std::exception& e) {
    throw std::runtime_error(("Erro ao carregar arquivo de configuração padrão do caracter do código de barras: " +
                              QString::fromStdString(e.what()))
                                 .toStdString());
  }
}

// With prefix "C", both "C000045" and "c45" give "000045", as case is ignored and the number is
// padded again.
QString ExtraiCodigoComanda(const QString& codigo, const QString& prefixo) {
  if (codigo.trimmed().isEmpty()) return {};
  if (codigo.left(prefixo.size()).toUpper() != prefixo.toUpper()) {
    throw std::runtime_error(("Código informado não inicia com o caracter padrão configurado para leitura de código de "
                              "barras da comanda que é: ( " +
                              prefixo.toUpper() + " ) ")
                                 .toStdString());
  }
  // At most six characters after the prefix are read; anything behind them is ignored.
  const QString numero = codigo.mid(prefixo.size(), 6).trimmed();
  const auto n = vd::strToInt(numero);
  if (!n) {
    throw std::runtime_error(
        ("Código informado é inválido. Erro: '" + numero + "' is not a valid integer value").toStdString());
  }
  return QStringLiteral("%1").arg(*n, 6, 10, QLatin1Char('0'));
}

// True for anything that does not start with a digit, so also for an empty code or a symbol.
bool IniciaComLetra(const QString& codigo) {
  return codigo.isEmpty() || !codigo.at(0).isDigit();
}

// An ini file that cannot be read counts as no match here, where LeCaracterPadrao itself throws.
bool IniciaComCaracterPadrao(const QString& codigo) {
  try {
    const QString prefixo = LeCaracterPadrao();
    return codigo.left(prefixo.size()).toUpper() == prefixo.toUpper();
  } catch (...) {
    return false;
  }
}

}  // namespace TFuncoesComanda

void RecuperaFoco(QWidget* janela) {
  if (!janela) return;
  // Input is released even if the window then fails to come to the front.
  vd::inputGate().unblock();
  // Clears only the minimised flag, so a maximised window stays maximised.
  janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
  janela->raise();
  janela->activateWindow();
}

}  // namespace riziza
