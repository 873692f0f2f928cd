// The Daruma printer's own parts: its return check and error texts, what its coupon steps send, and its
// statement report.
#include <gtest/gtest.h>

#include "platform/devices/daruma.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

// A counter sale on a Daruma workstation, with the calls its library received.
struct VendaDaruma : VendaFiscal {
  VendaDaruma() : VendaFiscal(QStringLiteral("DARUMA")) {}
  EmulatedDaruma& lib() { return dynamic_cast<EmulatedDaruma&>(*venda->devices.daruma); }
  // The calls whose log line starts with `nome`.
  QStringList chamadas(const QString& nome) {
    QStringList r;
    for (const QString& l : lib().log().calls())
      if (l.startsWith(nome)) r << l;
    return r;
  }
};

// Runs a step that must abort silently; false when it went through.
template <typename F>
bool aborta(F&& passo) {
  try {
    passo();
  } catch (const vd::SilentAbort&) {
    return true;
  }
  return false;
}

}  // namespace

TEST(Daruma, TextosDosErrosEstendidos) {
  struct Caso {
    int codigo;
    QString texto;
  };
  const Caso casos[] = {
      {50, QStringLiteral("Fim da bobina de papel")},
      {17, QStringLiteral("\"Estouro\" de capacidade numérica (overflow)")},
      {181, QStringLiteral("Não é possivel realizar Redução Z entre 00:00am e 02:00am")},
      {75, QStringLiteral("Operação com ISS não permitida (Se a sua impressora for uma FS600 ou FS2100T, então será\r"
                          "preciso ter uma inscrição municipal gravada em sua impressora para que seja possível "
                          "programar/utilizar\ralíquota de serviço).")},
      {8, QString()},
      {0, QString()},
  };
  for (const Caso& c : casos) EXPECT_EQ(ecf::TextoErroDaruma(c.codigo), c.texto) << c.codigo;
}

// The return check: a result other than 1 is a communication error; a printer refusal shows its text; both in
// a box titled "Erro Daruma", with keyboard and mouse free, and the step ends silently.
TEST(Daruma, VerificacaoDoRetorno) {
  VendaDaruma f;
  TFVendaRiziza& v = *f.venda;
  EXPECT_FALSE(aborta([&] { ecf::TrataRetornoDaruma(v, 1); }));
  caixa(*f.dialogos, DialogKind::Error, QStringLiteral("Erro Daruma"),
        QStringLiteral("Erro de comunicação com a impressora"));
  vd::inputGate().block();
  EXPECT_TRUE(aborta([&] { ecf::TrataRetornoDaruma(v, 0); }));
  EXPECT_FALSE(vd::inputGate().isBlocked());
  f.ecf->setPaperOut(true);
  caixa(*f.dialogos, DialogKind::Error, QStringLiteral("Erro Daruma"), QStringLiteral("Fim da bobina de papel"));
  EXPECT_TRUE(aborta([&] { ecf::TrataRetornoDaruma(v, f.lib().Daruma_FI_AbreCupom("")); }));
  f.ecf->setPaperOut(false);
  EXPECT_TRUE(f.dialogos->done());
}

// A sale on the sale screen: the coupon opened at the first item with the buyer's document, each item with the
// discount value "0,00" when it has none, the closing's start "D", "$", "0,00" without an adjustment, a payment
// that leaves a balance keeping the coupon open, the payments under the forms' codes, the closing message with
// the seller line, and the coupon the printer closed equal to the order.
TEST(Daruma, VendaNaTelaEnviaOsPassosDoCupom) {
  VendaDaruma f;
  const int cooAntes = f.ecf->counters().coo;
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  f.vende("0000091");        // 0,50
  const QString pedido = f.venda->sale.NumeroPedido;
  EXPECT_EQ(f.chamadas("Daruma_FI_AbreCupom").size(), 1);
  const QStringList itens = f.chamadas("Daruma_FI_VendeItem");
  ASSERT_EQ(itens.size(), 2);
  EXPECT_EQ(itens[0], "Daruma_FI_VendeItem(7891000100103|ARROZ 5KG|FF|F|1,000|2|21,90|$|0,00)");
  EXPECT_EQ(f.chamadas("Daruma_FI_UsaUnidadeMedida").size(), 2);

  f.paga("TICKET", "10,00", "VISTA");
  EXPECT_EQ(f.chamadas("Daruma_FI_IniciaFechamentoCupom"), QStringList{"Daruma_FI_IniciaFechamentoCupom(D|$|0,00)"});
  EXPECT_EQ(f.chamadas("Daruma_FI_EfetuaFormaPagamento"), QStringList{"Daruma_FI_EfetuaFormaPagamento(02|10,00)"});
  EXPECT_TRUE(f.ecf->couponOpen());
  EXPECT_TRUE(f.chamadas("Daruma_FI_TerminaFechamentoCupom").isEmpty());

  f.paga("DINHEIRO", "20,00", "VISTA");
  EXPECT_EQ(f.chamadas("Daruma_FI_IniciaFechamentoCupom").size(), 1);
  EXPECT_EQ(f.chamadas("Daruma_FI_EfetuaFormaPagamento").last(), "Daruma_FI_EfetuaFormaPagamento(01|20,00)");
  ASSERT_EQ(f.chamadas("Daruma_FI_TerminaFechamentoCupom").size(), 1);
  EXPECT_TRUE(f.chamadas("Daruma_FI_TerminaFechamentoCupom")[0].contains("Vendedor: "));
  EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
  f.confereCupom(pedido, cooAntes + 1);
}

// Created for a Daruma workstation, the sale form lets the library find and control the printer's port.
TEST(Daruma, CriacaoDeixaABibliotecaControlarAPorta) {
  Instalacao inst;
  inst.escreve("IMPFIS.TXT", "Nome=DARUMA\r\nConectada=1\r\nEmpresa=01\r\n");
  auto daruma = std::make_shared<EmulatedDaruma>();
  DeviceSet d;
  d.daruma = daruma;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_EQ(daruma->log().calls(), (QStringList{"Daruma_Registry_AlteraRegistry(BuscarPorta|1)",
                                                "Daruma_Registry_AlteraRegistry(ControlaPorta|1)",
                                                "Daruma_Registry_AlteraRegistry(Porta|Default)"}));
}

// The statement as a managerial report: the opening checked, every line sent as it is whatever the one before
// answered, then four blank lines and the close while the printer has paper; a refused opening shows the
// printer's text and sends nothing more.
TEST(Daruma, RelatorioGerencialDoExtrato) {
  const QStringList linhas{"TOTAL 50,00", QString(60, u'X')};
  {
    VendaDaruma f;
    ecf::kDaruma.relatorioGerencial(*f.venda, linhas);
    const QString brancos(48, u' ');
    EXPECT_EQ(
        f.chamadas("Daruma_FI_RelatorioGerencial"),
        QStringList(
            {"Daruma_FI_RelatorioGerencial(TOTAL 50,00)", "Daruma_FI_RelatorioGerencial(" + QString(60, u'X') + ")",
             "Daruma_FI_RelatorioGerencial(" + brancos + ")", "Daruma_FI_RelatorioGerencial(" + brancos + ")",
             "Daruma_FI_RelatorioGerencial(" + brancos + ")", "Daruma_FI_RelatorioGerencial(" + brancos + ")"}));
    EXPECT_EQ(f.chamadas("Daruma_FI_FechaRelatorioGerencial").size(), 1);
    EXPECT_EQ(f.ecf->openDocument(), OpenDocument::None);
    const QString fita = f.ecf->journalLines(f.ecf->counters().coo).join('\n');
    EXPECT_TRUE(fita.contains("TOTAL 50,00"));
    EXPECT_FALSE(fita.contains(QString(49, u'X')));
  }
  {
    VendaDaruma f;
    f.ecf->setPaperOut(true);
    caixa(*f.dialogos, DialogKind::Error, QStringLiteral("Erro Daruma"), QStringLiteral("Fim da bobina de papel"));
    EXPECT_TRUE(aborta([&] { ecf::kDaruma.relatorioGerencial(*f.venda, linhas); }));
    EXPECT_TRUE(f.chamadas("Daruma_FI_RelatorioGerencial").isEmpty());
  }
}
