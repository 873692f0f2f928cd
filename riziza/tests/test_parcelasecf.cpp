// The order's instalments on the "ORBE" printer after a fiscal sale: a managerial report "PARCELAS" in two
// copies with the instalments of the forms that ask for it, and the printer's refusals asked about and left with
// no report open.
#include <gtest/gtest.h>

#include "platform/devices/orbeecf.h"
#include "riziza/parcelasecf.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {
namespace {

// A sale of the registered customer on the "ORBE" printer, its instalments printed for the forms named.
struct VendaOrbe : VendaFiscal {
  explicit VendaOrbe(const QStringList& formasQueImprimem) : VendaFiscal(QStringLiteral("ORBE")) {
    inst.parametro("4.18.258", "Não");
    venda->orbeSetup.CodigoGerencial = 2;
    for (const QString& forma : formasQueImprimem)
      inst.db().exec("UPDATE COBRA SET COB_IMPPARCECF = 'True' WHERE COB_DESCRICAO = :F", {{"F", forma}});
  }
  // A cheque for 13,90 in 30 days and 20,00 on the covenant's fixed day.
  QString vendeEmDuasFormas() {
    novaVenda("000002", "MARIA DA SILVA");
    vende("7891000100103");  // 21,90
    vende("7891000100202");  // 12,00
    const QString pedido = venda->sale.NumeroPedido;
    paga("CHEQUE PRE", "13,90", "PRAZO");
    paga("CONVENIO", "20,00", "PRAZO");
    EXPECT_EQ(venda->sale.pagamento.PedidoFechado, pedido);
    return pedido;
  }
  vd::devices::EmulatedOrbeECF& orbe() { return static_cast<vd::devices::EmulatedOrbeECF&>(*venda->devices.orbe); }
};

QStringList umaCopia(const QString& pedido, const QStringList& parcelas) {
  QStringList l{QString(20, ' ') + "PARCELAS" + QString(20, ' '), " "};
  l << parcelas;
  l << "Pedido : " + pedido + " Data: 10/03/2026 Caixa: 001"
    << "Cliente: 000002 - MARIA DA SILVA"
    << " "
    << " ";
  return l;
}

}  // namespace

TEST(ParcelasECF, AFiscalSaleOnTheComponentsPrinterPrintsItsInstalmentsTwice) {
  struct Caso {
    const char* nome;
    QStringList formas;    // the forms whose instalments are printed
    QStringList parcelas;  // the report's instalment lines; empty: no report
  };
  const Caso casos[] = {
      {"both forms",
       {"CHEQUE PRE", "CONVENIO"},
       {"Parcela: 01/02  Venc: 09/04/2026 Vlr: 13,90     ", "Parcela: 02/02  Venc: 10/04/2026 Vlr: 20,00     "}},
      {"the cheque only", {"CHEQUE PRE"}, {"Parcela: 01/01  Venc: 09/04/2026 Vlr: 13,90     "}},
      {"no form asks for it", {}, {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    VendaOrbe v(k.formas);
    const QString pedido = v.vendeEmDuasFormas();
    const int cooCupom = v.ecf->coupon().coo;
    v.confereCupom(pedido, cooCupom);
    if (k.parcelas.isEmpty()) {
      EXPECT_EQ(v.ecf->counters().coo, cooCupom);  // nothing after the coupon
      continue;
    }
    // The report right after the coupon: its lines twice, on the managerial report's index of the set-up.
    EXPECT_EQ(v.ecf->counters().coo, cooCupom + 1);
    EXPECT_EQ(v.ecf->openDocument(), vd::devices::OpenDocument::None);
    const QStringList copia = umaCopia(pedido, k.parcelas);
    const QStringList journal = v.ecf->journalLines(cooCupom + 1);
    const qsizetype inicio = journal.indexOf(copia.first());
    ASSERT_GE(inicio, 0) << journal.join('\n').toStdString();
    EXPECT_EQ(journal.mid(inicio, copia.size() * 2), copia + copia) << journal.join('\n').toStdString();
    EXPECT_TRUE(v.orbe().log().contains("AbreRelatorioGerencial(2)"));
  }
}

// An instalment due on the working date and already settled reads "A VISTA"; one due that day but open keeps its
// date.
TEST(ParcelasECF, AnInstalmentSettledOnTheWorkingDateReadsAVista) {
  VendaOrbe v({"CHEQUE PRE"});
  const QString pedido = v.vendeEmDuasFormas();
  Database& db = v.inst.db();
  db.exec("UPDATE PEDIVEV SET PEDVV_VENCDATA = :D WHERE PEDVV_COBRANCA = 'CHEQUE PRE'", {{"D", Instalacao::hoje()}});
  for (const char* baixado : {"S", "N"}) {
    db.exec("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = :B WHERE PEDVV_COBRANCA = 'CHEQUE PRE'", {{"B", baixado}});
    EXPECT_EQ(LinhasParcelasECF(db, "01", pedido, "001", "10/03/2026").value(2),
              QString("Parcela: 01/01  Venc: ") + (QString(baixado) == "S" ? "A VISTA   " : "10/03/2026") +
                  " Vlr: 13,90     ")
        << baixado;
  }
}

// The printer refusing a line of the report: the operator is asked; Yes closes what was printed and prints the
// whole report again, No leaves the instalments unprinted and the printer free for the next sale.
TEST(ParcelasECF, ARefusedReportIsAskedAboutAndLeavesThePrinterFree) {
  const QString kPergunta = "Falha durante impressão do Vinculado. Tentar novamente ?";
  for (const bool tentaDeNovo : {true, false}) {
    SCOPED_TRACE(tentaDeNovo ? "retried" : "given up");
    VendaOrbe v({});
    const QString pedido = v.vendeEmDuasFormas();
    v.inst.db().exec("UPDATE COBRA SET COB_IMPPARCECF = 'True' WHERE COB_DESCRICAO = 'CHEQUE PRE'");
    const int coo = v.ecf->counters().coo;
    // The state query, then the heading and the blank line; the third line is refused.
    v.ecf->setFaults({4, 0, false});
    pergunta(*v.dialogos, "VENDRINO - BALCÃO", kPergunta, tentaDeNovo);
    ImprimeParcelasECF(*v.venda, "01", pedido, "001");
    v.dialogos->verifyDone();
    EXPECT_EQ(v.ecf->openDocument(), vd::devices::OpenDocument::None);
    // The refused report holds what it printed before the refusal.
    const QStringList parcial = v.ecf->journalLines(coo + 1);
    EXPECT_TRUE(parcial.contains(QString(20, ' ') + "PARCELAS" + QString(20, ' ')));
    EXPECT_FALSE(parcial.contains("Parcela: 01/01  Venc: 09/04/2026 Vlr: 13,90     "));
    if (!tentaDeNovo) {
      EXPECT_EQ(v.ecf->counters().coo, coo + 1);
      continue;
    }
    EXPECT_EQ(v.ecf->counters().coo, coo + 2);
    const QStringList copia = umaCopia(pedido, {"Parcela: 01/01  Venc: 09/04/2026 Vlr: 13,90     "});
    const QStringList inteiro = v.ecf->journalLines(coo + 2);
    const qsizetype inicio = inteiro.indexOf(copia.first());
    ASSERT_GE(inicio, 0);
    EXPECT_EQ(inteiro.mid(inicio, copia.size() * 2), copia + copia);
  }
}

}  // namespace riziza::teste
