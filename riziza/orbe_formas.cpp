/*
 * Turns a payment form or a receipt's totaliser into the index the printer knows it by. Both
 * lookups search the printer's table first; on the virtual printer a miss programs the entry,
 * reloads the table and searches once more. A payment form still missing is told to the operator
 * and returned as nothing, while a missing totaliser throws. Programming a form also updates
 * COBRA, so later calls can match by code.
 */
#include "riziza/orbe_formas.h"

#include "platform/devices/orbeecf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dispositivos.h"

namespace riziza::UOrbeFuncoes {

namespace {

using vd::devices::FormaPagamentoOrbe;

bool virtualNaoFiscal(TFVendaRiziza& v) {
  return v.devices.orbe->propriedades.ecfVirtual;
}

// The code goes first as written, then without padding: "07" is tried as "07" and then as "7". An
// empty code fails the conversion and falls to the description.
std::optional<FormaPagamentoOrbe> procura(vd::devices::OrbeECF& ecf, const QString& codigo, const QString& descricao) {
  if (auto f = ecf.AchaFPGIndice(codigo)) return f;
  // A code that is no number is no index: the description still finds the form.
  bool numero = false;
  const int n = codigo.trimmed().toInt(&numero);
  if (numero)
    if (auto f = ecf.AchaFPGIndice(QString::number(n))) return f;
  return ecf.AchaFPGDescricao(descricao, false, true);
}

}  // namespace

std::optional<QString> LocalizaFormaPagamento(TFVendaRiziza& v, const QString& codigo, const QString& descricao) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  auto f = procura(ecf, codigo, descricao);
  // The short-circuit keeps any other printer from being programmed here.
  if (!f && virtualNaoFiscal(v) && ProgramaFormaPagamentoVirtual(v, descricao)) f = procura(ecf, codigo, descricao);
  if (f) return f->Indice;
  // Input is released first so that the operator can answer the message; it is not blocked again
  // here.
  vd::inputGate().unblock();
  vd::messageBox(QStringLiteral("Forma de Pagamento: \n\n") + descricao + QStringLiteral(" não encontrada !"),
                 QStringLiteral("VENDRINO"), vd::BoxIcon::Information);
  return std::nullopt;
}

bool ProgramaFormaPagamentoVirtual(TFVendaRiziza& v, const QString& descricao) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  const auto cob = v.db().selectFirst(QStringLiteral("COB_IMPRIMEVINCULADO, COB_HABILITATEF"),
                                      QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{QStringLiteral("D"), descricao}});
  // Without a COBRA row the form is programmed unlinked.
  const bool vinculado = cob && (asText(cob->value(QStringLiteral("COB_IMPRIMEVINCULADO"))) == u"True" ||
                                 asText(cob->value(QStringLiteral("COB_HABILITATEF"))) == u"True");
  ecf.ProgramaFormaPagamento(descricao, vinculado, QString());
  ecf.CarregaFormasPagamento();
  const auto f = ecf.AchaFPGDescricao(descricao, false, true);
  if (!f) return false;
  bool numero = false;
  const int n = f->Indice.toInt(&numero);
  // Index "7" is stored as "07" and "12" stays "12"; an index that is no number is kept as it is.
  const QString codigo = numero ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : f->Indice;
  if (cob)
    v.db().atualiza(QStringLiteral("COBRA"), {{QStringLiteral("COB_CODIGO"), codigo}},
                    {{QStringLiteral("COB_DESCRICAO"), descricao}});
  return true;
}

int LocalizaComprovanteNaoFiscal(TFVendaRiziza& v, const QString& descricao, const QString& tipo) {
  if (!virtualNaoFiscal(v)) return 1;
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  // Each call reloads the table, so the second one sees the totaliser just programmed.
  const auto acha = [&]() -> std::optional<int> {
    ecf.CarregaComprovantesNaoFiscais();
    std::optional<int> achado;
    for (const auto& c : ecf.ComprovantesNaoFiscais())
      if (c.Descricao == descricao) achado = c.Indice.toInt();
    return achado;
  };
  if (auto i = acha()) return *i;
  ecf.ProgramaComprovanteNaoFiscal(descricao, tipo, QString());
  // A printer that took the totaliser and still does not list it would be asked forever.
  if (auto i = acha()) return *i;
  throw vd::devices::FiscalPrinterError("Totalizador não fiscal não programado: " + descricao.toStdString());
}

}  // namespace riziza::UOrbeFuncoes
