/*
 * Turns an order's instalments into text lines and prints them twice inside one managerial report.
 * The lines are read from the database once, before a report is opened, and each retry sends the
 * same lines again from the top. Before every attempt a report still open on the printer is
 * closed, because a refused line leaves one behind. The paper feed and the cut come after the
 * loop, whether the print succeeded or the operator gave up.
 */
#include "riziza/parcelasecf.h"

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/orbefuncoes.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/texto.h"

namespace riziza {

namespace {

using vd::devices::FiscalPrinterError;
using vd::devices::OrbeECF;

// Serves both the printed text and the comparison with the working date, so a change of format
// here would break the "A VISTA" test.
QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// One managerial report holding the lines `copias` times.
void relatorioGerencial(OrbeECF& ecf, const QStringList& linhas, int copias, int indice) {
  ecf.AbreRelatorioGerencial(indice);
  for (int c = 0; c < copias; ++c)
    for (const QString& linha : linhas) ecf.LinhaRelatorioGerencial(linha);
  // Reached only when every line was accepted; a refusal throws past it and leaves the report open
  // for fechaRelatorioAberto.
  ecf.FechaRelatorio();
}

// A report left open (by an earlier step or a refused line) is closed; its errors are not the instalments'.
void fechaRelatorioAberto(TFVendaRiziza& v) {
  OrbeECF& ecf = *v.devices.orbe;
  try {
    // Any other state, an open linked coupon included, is left as it is.
    if (ecf.Estado() != vd::devices::EstadoOrbe::Relatorio) return;
    ecf.FechaRelatorio();
    UOrbeFuncoes::AvancaFiscNET(v);
    UOrbeFuncoes::AcionaGuilhotina(v);
    ::funcoes::AtualizaMensagemECF();
  } catch (const FiscalPrinterError&) {
  }
}

}  // namespace

QStringList LinhasParcelasECF(const Database& db, const QString& empresa, const QString& pedido, const QString& caixa,
                              const QString& dataTrabalho) {
  // The inner joins drop an instalment whose client or payment form has no record.
  const auto parcelas = db.select(
      QStringLiteral("SELECT PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_DATALANCTO, "
                     "PEDVV_VALOR, PEDVV_COBRANCA, PEDVV_BAIXADOSN, CLI_RAZAO FROM PEDIVEV "
                     "INNER JOIN CLIENTE ON (PEDVV_CLIENTE = CLI_CODIGO) "
                     "INNER JOIN COBRA ON (PEDVV_COBRANCA = COB_DESCRICAO) "
                     "WHERE PEDVV_EMPRESA = :Empresa AND PEDVV_NUMEROPED = :Pedido AND COB_IMPPARCECF = :ImpParcECF "
                     "ORDER BY PEDVV_NUMEROPED, PEDVV_VENCDATA"),
      {{QStringLiteral("Empresa"), empresa},
       {QStringLiteral("Pedido"), pedido},
       {QStringLiteral("ImpParcECF"), QStringLiteral("True")}});
  // The caller takes an empty list as nothing to print; past this point the last row exists.
  if (parcelas.empty()) return {};
  const auto t = [](const Row& r, const char* c) { return asText(r.value(QLatin1String(c))); };
  const auto doisDigitos = [](qsizetype n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  QStringList linhas{QString(20, u' ') + QStringLiteral("PARCELAS") + QString(20, u' '), QStringLiteral(" ")};
  for (size_t i = 0; i < parcelas.size(); ++i) {
    const Row& r = parcelas[i];
    const QString vencimento = data(r.value(QStringLiteral("PEDVV_VENCDATA")));
    // Both conditions are needed: an instalment settled ahead of a later due date still shows that
    // date.
    const bool aVista = vencimento == dataTrabalho && t(r, "PEDVV_BAIXADOSN") == u"S";
    // The numbers count only the selected rows: if two of an order's three instalments print, they
    // read 01/02 and 02/02.
    linhas << QStringLiteral("Parcela: ") + doisDigitos(qsizetype(i) + 1) + u'/' + doisDigitos(parcelas.size()) +
                  QStringLiteral("  Venc: ") +
                  ::funcoes::Preenche(aVista ? QStringLiteral("A VISTA") : vencimento, QStringLiteral("D"), 10) +
                  QStringLiteral(" Vlr: ") +
                  ::funcoes::Preenche(vd::formatFloat(u",0.00", r.value(QStringLiteral("PEDVV_VALOR")).toDouble()),
                                      QStringLiteral("D"), 10);
  }
  // Order, entry date and client are taken from the row with the latest due date.
  const Row& ultima = parcelas.back();
  linhas << QStringLiteral("Pedido : ") + t(ultima, "PEDVV_NUMEROPED") + QStringLiteral(" Data: ") +
                data(ultima.value(QStringLiteral("PEDVV_DATALANCTO"))) + QStringLiteral(" Caixa: ") + caixa
         << QStringLiteral("Cliente: ") + t(ultima, "PEDVV_CLIENTE") + QStringLiteral(" - ") + t(ultima, "CLI_RAZAO")
         << QStringLiteral(" ") << QStringLiteral(" ");
  return linhas;
}

void ImprimeParcelasECF(TFVendaRiziza& v, const QString& empresa, const QString& pedido, const QString& caixa) {
  OrbeECF& ecf = *v.devices.orbe;
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  // Stays set on the printer component after this print, even when there turn out to be no lines.
  ecf.propriedades.maxLinhasBuffer = 5;
  // The panel's text must have the form dd/MM/yyyy, or no instalment would match as "A VISTA".
  const QStringList linhas = LinhasParcelasECF(v.db(), empresa, pedido, caixa, v.panel(6).trimmed());
  if (linhas.isEmpty()) return;
  while (true) {
    fechaRelatorioAberto(v);
    try {
      // A retry starts both copies over, so lines already on paper are printed again.
      relatorioGerencial(ecf, linhas, 2, v.orbeSetup.CodigoGerencial);
      ::funcoes::AtualizaMensagemECF();
      break;
    } catch (const FiscalPrinterError&) {
      // The operator must be able to answer the question; after a "No" the input stays released.
      vd::inputGate().unblock();
      if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO - BALCÃO"),
                                     QStringLiteral("Falha durante impressão do Vinculado. Tentar novamente ?"))) {
        // Given up: the part already printed is closed, so the next sale finds the printer free.
        fechaRelatorioAberto(v);
        break;
      }
      vd::inputGate().block();
      // Five seconds for the printer to recover, with the input blocked again, before the next
      // attempt.
      vd::sleeper().sleepMs(5000);
      UOrbeFuncoes::AguardaECFEmLinha(v, 3);
    }
  }
  UOrbeFuncoes::AvancaFiscNET(v);
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
}

}  // namespace riziza
