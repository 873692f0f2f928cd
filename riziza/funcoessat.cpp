/*
 * Starts the SAT device for the sale form and works out the change of a payment. Settings and
 * component live together in one SATVenda per form, which both the start and the message line
 * reach through SATVenda::de. The start has a fixed order: settings read, component configured,
 * device initialised, then activated, with replies shown on the form along the way. The change
 * calculation does not touch the device; it combines the order's stored rows with the amount typed
 * on the form, counting in whole ten-thousandths.
 */
#include "riziza/funcoessat.h"

#include <QCoreApplication>
#include <cmath>
#include <stdexcept>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "riziza/vendariziza.h"
#include "shared/pedidos.h"

namespace riziza {

// The form owns the object: the constructor makes it a child of the form, so the next call finds
// it among the direct children and it is destroyed with the form. The search by empty name accepts
// any name.
SATVenda& SATVenda::de(TFVendaRiziza& v) {
  if (auto* s = v.findChild<SATVenda*>(QString(), Qt::FindDirectChildrenOnly)) return *s;
  return *new SATVenda(v);
}

// The two callbacks read ParamSAT when the component asks, not now, so settings loaded later by
// InicializaSAT are the ones used.
SATVenda::SATVenda(TFVendaRiziza& v) : QObject(&v) {
  OrbeSAT1.ConfigArquivos.PrefixoArqCFe = QStringLiteral("AD");
  OrbeSAT1.ConfigArquivos.PrefixoArqCFeCanc = QStringLiteral("ADC");
  OrbeSAT1.OnGetcodigoDeAtivacao = [this] { return ParamSAT.SAT.CodigoAtivacao; };
  OrbeSAT1.OnGetsignAC = [this] { return ParamSAT.SwHSat.Assinatura; };
}

void InicializaSAT(TFVendaRiziza& v) {
  SATVenda& s = SATVenda::de(v);
  s.ParamSAT.NomeArquivoINIParams = vd::programFile(QStringLiteral("ParamSAT.ini"));
  s.ParamSAT.LerParametrosINI();
  if (s.OrbeSAT1.Inicializado()) s.OrbeSAT1.DesInicializar();
  s.ParamSAT.ConfigurarSAT(s.OrbeSAT1);
  s.OrbeSAT1.Inicializar();
  ExibeMensagemSAT(v, s.OrbeSAT1.Resposta());
  // The reply is already on the message line, so a device that did not start simply ends the work
  // here without an exception.
  if (!s.OrbeSAT1.Inicializado()) return;
  bool numero = false;
  const QString uf = s.ParamSAT.SAT.CodigoUF.trimmed();
  const int codigoUF = uf.toInt(&numero);
  // An empty code also counts as no number. The device is already initialised at this point; only
  // the activation is skipped.
  if (!numero)
    throw std::runtime_error(("'" + s.ParamSAT.SAT.CodigoUF + "' não é um número inteiro válido").toStdString());
  s.OrbeSAT1.AtivarSAT(1, s.ParamSAT.EmitenteSAT.CNPJ, codigoUF);
  // The reply is a list separated by "|" and its third field is shown; with fewer fields the
  // message is empty.
  ExibeMensagemSAT(v, s.OrbeSAT1.Resposta().split(u'|').value(2));
}

// False stands for a thrown error only; a device that stays uninitialised without one still gives
// true.
bool IniciaSAT(TFVendaRiziza& v) {
  try {
    InicializaSAT(v);
    return true;
  } catch (const std::exception& e) {
    ExibeMensagemSAT(v, QString::fromUtf8(e.what()));
    return false;
  }
}

QString ExibeMensagemSAT(TFVendaRiziza& v, const QString& mensagem) {
  const bool homologacao = SATVenda::de(v).OrbeSAT1.Config.ide_tpAmb == vd::nfe::taHomologacao;
  v.PMsgEcfTef->setText(
      (homologacao ? QStringLiteral("Mensagem SAT: Em Homologação - ") : QStringLiteral("Mensagem SAT: ")) + mensagem);
  // Painted at once, also inside a long operation.
  QCoreApplication::processEvents();
  return v.PMsgEcfTef->text();
}

namespace {

// A value in ten-thousandths, to the nearest (ties to even, the processor's rounding).
qint64 dezMilesimos(double valor) {
  return qint64(std::nearbyint(valor * 10000.0));
}

// A value as its text with two decimals reads back.
double duasCasas(double valor) {
  // 2.346 comes back as 2.35; a text that cannot be read back leaves the value as it was.
  return vd::strToFloat(vd::formatFloat(u"0.00", valor)).value_or(valor);
}

}  // namespace

// With items of 50.00, payments of 20.00 and a discount of 5.00, r goes from 500000 to 300000 to
// 250000; typing 30.00 gives a Troco of 5.00. Typing less than is owed gives a negative Troco.
TrocoSAT CalculaTrocoContraVale(TFVendaRiziza& v) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  const QVariantMap doPedido{{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}};
  // What the order's items come to.
  qint64 r = 0;
  if (db.isFirebird()) {
    const auto primeiro =
        db.selectFirst(QStringLiteral("PEDVI_NUMEROPED"),
                       QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"), doPedido);
    // An order without items passes an empty order number.
    r = dezMilesimos(::funcoes::TotalItensPedido(
        empresa, primeiro ? primeiro->value(QStringLiteral("PEDVI_NUMEROPED")).toString().trimmed() : QString()));
  } else {
    for (const Row& i : db.select(QStringLiteral("SELECT PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND "
                                                 "PEDVI_NUMEROPED = :P"),
                                  doPedido))
      r = qint64(std::nearbyint(i.value(QStringLiteral("PEDVI_VALORTOTAL")).toDouble() * 10000.0 + double(r)));
  }
  // Less the payments already recorded.
  for (const Row& p :
       db.select(QStringLiteral("SELECT PEDVV_VALOR FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                 doPedido))
    r -= dezMilesimos(duasCasas(p.value(QStringLiteral("PEDVV_VALOR")).toDouble()));
  // Less the order's discount; without one, the sale's pending discount lowers (its surcharge raises) what is owed.
  const auto cabecalho =
      db.selectFirst(QStringLiteral("PEDV_VLRDESCONTO"),
                     QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), doPedido);
  const double desconto = cabecalho ? cabecalho->value(QStringLiteral("PEDV_VLRDESCONTO")).toDouble() : 0;
  r = dezMilesimos(duasCasas(double(r - dezMilesimos(duasCasas(desconto))) / 10000.0));
  // The pending value is negative for a discount: -3.00 takes 30000 off r, and 3.00 adds as much.
  if (desconto == 0) r -= dezMilesimos(duasCasas(-v.sale.AcrescimoDescontoVenda.toDouble()));
  TrocoSAT t;
  t.Troco = duasCasas((TFVendaRiziza::valorCampo(v.VPedvv_Valor) * 10000.0 - double(r)) / 10000.0);
  const auto cobra =
      db.selectFirst(QStringLiteral("COB_HABILITACONTRAVALE"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                     {{QStringLiteral("D"), v.VPedvv_Cobranca->currentText().trimmed()}});
  // An unknown payment form gives no contra-vale.
  t.HabilitaContraVale =
      cobra && cobra->value(QStringLiteral("COB_HABILITACONTRAVALE")).toString().trimmed() == u"True";
  return t;
}

}  // namespace riziza
