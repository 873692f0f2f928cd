// The vouchers after a sale's fiscal document: the Funcional Card voucher on the "ORBE" printer (managerial report or
// linked coupon) at the coupon's close, and every pending voucher on the receipt printer of a CF-e SAT or NFC-e
// workstation, the Transaction Centre's effect voucher of a SAT sale among them.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/tests/vendafiscal.h"
#include "shared/lancadores.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedOrbeECF;

// A Funcional Card sale of three items (30,00 less 6,00 of benefit), as its client leaves it.
const char* const kVendaFuncional =
    R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS/></METADATA><ROWDATA>)"
    R"(<ROW AUX_Farmacia="DROGA BOA" AUX_CNPJ="12345678000195" AUX_Cartao="6370********1234" AUX_Data="10/03/2026" )"
    R"(AUX_Hora="10:15:00" AUX_NumAutorizacao="987654" AUX_vlValorTotal="30.00" AUX_DescontoTotalCompra="6.00" )"
    R"(AUX_PgtoVista="4.00" AUX_PgtoCartao="20.00" AUX_DescricaoProduto="DIPIRONA SODICA 500MG" AUX_Quantidade="2" )"
    R"(AUX_ValorProdBase="10.00" AUX_VlrUnitario="8.00"/>)"
    R"(<ROW AUX_Farmacia="DROGA BOA" AUX_CNPJ="12345678000195" AUX_Cartao="6370********1234" AUX_Data="10/03/2026" )"
    R"(AUX_Hora="10:15:00" AUX_NumAutorizacao="987654" AUX_vlValorTotal="30.00" AUX_DescontoTotalCompra="6.00" )"
    R"(AUX_PgtoVista="4.00" AUX_PgtoCartao="20.00" AUX_DescricaoProduto="VITAMINA C" AUX_Quantidade="1" )"
    R"(AUX_ValorProdBase="10.00" AUX_VlrUnitario="8.00"/>)"
    R"(<ROW AUX_Farmacia="DROGA BOA" AUX_CNPJ="12345678000195" AUX_Cartao="6370********1234" AUX_Data="10/03/2026" )"
    R"(AUX_Hora="10:15:00" AUX_NumAutorizacao="987654" AUX_vlValorTotal="30.00" AUX_DescontoTotalCompra="6.00" )"
    R"(AUX_PgtoVista="4.00" AUX_PgtoCartao="20.00" AUX_DescricaoProduto="TESTE CARO" AUX_Quantidade="1" )"
    R"(AUX_ValorProdBase="12345.67" AUX_VlrUnitario="10000.00"/>)"
    R"(</ROWDATA></DATAPACKET>)";

const QStringList kCompra{"CARTÃO: 6370********1234",
                          "DATA: 10/03/2026   HORA: 10:15:00",
                          "AUTORIZAÇÃO: 987654",
                          " ",
                          "TOTAL DA COMPRA: 30,00",
                          "DESCONTO: 6,00 (20,00%)",
                          "TOTAL A PAGAR: 24,00"};
const QStringList kPagamento{"VALOR A PAGAR A VISTA: 4,00", "VALOR A PAGAR NO CARTÃO: 20,00"};
const QStringList kFarmacia{"Farmácia DROGA BOA", "CNPJ: 12.345.678/0001-95"};
const QStringList kAssinatura{" ",
                              " ",
                              "RECONHEÇO A DIVIDA E AUTORIZO O DESCONTO",
                              "DO VALOR NA FORMA PREVISTA",
                              " ",
                              " ",
                              " ",
                              QString(40, '_'),
                              "               ASSINATURA ",
                              " ",
                              "RG:______________________",
                              " ",
                              " ",
                              "                FUNCIONAL CARD"};

QStringList brancos(int n) {
  return QStringList(n, " ");
}

// The voucher as the managerial report prints it on a 48-column printer.
QStringList voucherGerencial() {
  return QStringList{" ", "1a VIA", " "} + kFarmacia + QStringList{" ", "COMPROVANTE DE VENDA 1a - VIA - USUÁRIO"} +
         kCompra + QStringList{"(VINTE E QUATRO REAIS)"} + kPagamento +
         QStringList{" ", " ", "** NÃO É VÁLIDO COMO CUPOM FISCAL **", " ", "                 FUNCIONAL CARD"} +
         brancos(4) + QStringList{"2a VIA", " "} + kFarmacia +
         QStringList{" ", "COMPROVANTE DE VENDA 2a-VIA-CREDENCIADO"} + kCompra +
         QStringList{"(VINTE E QUATRO REAIS)"} + kPagamento +
         QStringList{" ", "ITENS             QUANT   DE:     POR:    %DESC", QString(48, '-'),
                     "DIPIRONA SODICA    2,00    20,00    8,00  60,00",
                     "VITAMINA C         1,00    10,00    8,00  20,00",
                     "TESTE CARO         1,0012.345,6710.000,00  19,00"} +
         kAssinatura + brancos(1);
}

// The voucher as the linked coupon prints it on a Sweda printer: 40 columns, the amount in words on two lines.
QStringList voucherSweda() {
  const QStringList extenso{"(VINTE E QUATRO REAIS", ")"};
  return QStringList{" ", "1a VIA", " "} + kFarmacia + QStringList{" ", "COMPROVANTE DE VENDA 1a - VIA - USUÁRIO"} +
         kCompra + extenso + kPagamento +
         QStringList{" ", " ", "** NÃO É VÁLIDO COMO CUPOM FISCAL **", "                 FUNCIONAL CARD"} +
         brancos(5) + QStringList{"2a VIA", " "} + kFarmacia +
         QStringList{" ", "COMPROVANTE DE VENDA 2a-VIA-CREDENCIADO"} + kCompra + extenso + kPagamento +
         QStringList{" ", "ITENS          QUANT DE:    POR:   %DESC", QString(40, '-'),
                     "DIPIRONA SODI   2,00  20,00   8,00 60,00", "VITAMINA C      1,00  10,00   8,00 20,00",
                     "TESTE CARO      1,0012345,6710000,00 19,00"} +
         kAssinatura + brancos(6);
}

// Whether `linhas` holds `trecho` as consecutive lines.
bool contem(const QStringList& linhas, const QStringList& trecho) {
  for (int i = 0; i + trecho.size() <= linhas.size(); ++i)
    if (linhas.mid(i, trecho.size()) == trecho) return true;
  return false;
}

struct Vinculados : VendaFiscal {
  QString pasta;
  explicit Vinculados(const QString& modelo = QStringLiteral("ORBE")) : VendaFiscal(QStringLiteral("ORBE")) {
    venda->estacao().ModeloImpressora = modelo;
    // The card client's folder on the 54th line of the workstation's settings.
    pasta = inst.arquivo("vuvovevu");
    QDir().mkpath(pasta);
    QString impfis = "Nome=" + modelo + "\r\nConectada=1\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n";
    for (int i = 5; i < 54; ++i) impfis += "\r\n";
    inst.escreve("IMPFIS.TXT", impfis + "Caminho Vuvovevu=" + pasta + "\r\n");
    // The Funcional Card payment form, known to the printer under its code.
    ecf->programPaymentForm("FUNCIONAL CARD");
    const QString indice = QString("%1").arg(ecf->paymentForms().indexOf("FUNCIONAL CARD") + 1, 2, 10, QChar('0'));
    inst.db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
        "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_HABILITADATAFIXA) VALUES ('FUNCIONAL CARD', :C, 'AV', "
        "'False', 'False', 'True', 'False', 'False')",
        {{"C", indice}});
    // The receipt printer of a SAT workstation, on a file.
    inst.escreve("ParamSAT.ini", "[ConfImp]\r\nTipoImpressao=0\r\nPortaEscPos=" + inst.arquivo("recibos.txt") + "\r\n");
  }
  EmulatedOrbeECF& orbe() { return dynamic_cast<EmulatedOrbeECF&>(*venda->devices.orbe); }
  // The printer of that model activated on its port, as the sale screen's activation leaves it.
  void ativa(int modelo) {
    venda->devices.orbe->propriedades.modelo = modelo;
    venda->devices.orbe->propriedades.porta = "COM1";
    venda->devices.orbe->Ativar();
  }
  // Order 000123 with Farmácia Popular items, whose program left the voucher `texto`.
  void farmaciaPopular(const QString& texto) {
    inst.escreve("CupomVinculadoFP/CupomVinculadoFP000123.txt", texto);
    inst.db().exec(
        "INSERT INTO PEDIVEIFP (PEDFP_EMPRESA, PEDFP_PEDIDO, PEDFP_AUTORIZACAODATASUS, PEDFP_CODIGOBARRA) VALUES "
        "('01', '000123', '55', '7891000100103')");
    venda->sale.VinculadoFPPendente = true;
  }
  void arquivoFuncional(const char* nome) { inst.escreve(QString("vuvovevu/") + nome, kVendaFuncional); }
  QStringList documento(int coo) const { return ecf->journalLines(coo); }
  // Every document printed after `coo`, its lines one after the other.
  QStringList impressoApos(int coo) const {
    QStringList r;
    for (int n = coo + 1; n <= ecf->counters().coo; ++n) r << ecf->journalLines(n);
    return r;
  }
  QStringList auditoria() {
    QStringList r;
    for (const Row& l : inst.db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO"))
      r << s(l, "LOG_OBSERVACAO");
    return r;
  }
};

// A sale paid with the Funcional Card on the "ORBE" printer: the coupon's close prints the voucher by general
// parameter 4.18.327, as a managerial report, as a linked coupon of the sale's coupon (narrow on a Sweda printer), or
// not at all; the voucher is no longer pending afterwards and a printed one leaves its audit row.
TEST(VinculadoFuncional, TheCouponsClosePrintsTheVoucherByTheParameter) {
  const struct {
    const char* nome;
    const char* parametro;
    int modelo;
    const char* titulo;  // the journal's document title, nullptr for none printed
    QStringList texto;
  } casos[] = {
      {"managerial report", "REL. GERENCIAL", 2, "RELATÓRIO GERENCIAL", voucherGerencial()},
      {"linked coupon, Sweda", "CDC", 3, "COMPROVANTE CRÉDITO OU DÉBITO", voucherSweda()},
      {"linked coupon", "CDC", 2, "COMPROVANTE CRÉDITO OU DÉBITO", {}},
      {"neither", "", 2, nullptr, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Vinculados v;
    v.inst.parametro("4.18.327", c.parametro);
    v.arquivoFuncional("FUNCIONALCARD.XML");
    v.ativa(c.modelo);
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");
    const QString pedido = v.venda->sale.NumeroPedido;
    v.paga("FUNCIONAL CARD", "21,90", "VISTA");
    const int coo = v.ecf->coupon().coo;
    EXPECT_EQ(v.ecf->coupon().state, vd::devices::CouponState::Closed);
    EXPECT_FALSE(v.venda->sale.VinculadoFuncionalPendente);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    const QStringList impresso = v.impressoApos(coo);
    const QStringList auditoria = v.auditoria();
    const bool auditado =
        auditoria.contains(QStringLiteral("Impressão do Comprovante Funcional Card pelo usuário: ANA"));
    if (!c.titulo) {
      EXPECT_TRUE(impresso.isEmpty()) << impresso.join('\n').toStdString();
      EXPECT_FALSE(auditado);
      continue;
    }
    EXPECT_TRUE(auditado) << auditoria.join('\n').toStdString();
    ASSERT_GE(v.ecf->counters().coo, coo + 1);
    const QStringList doc = v.documento(coo + 1);
    EXPECT_TRUE(doc.join('\n').contains(c.titulo)) << doc.join('\n').toStdString();
    if (!c.texto.isEmpty()) EXPECT_TRUE(contem(doc, c.texto)) << doc.join('\n').toStdString();
    if (c.texto.isEmpty()) EXPECT_TRUE(doc.contains(QString(47, '-'))) << doc.join('\n').toStdString();
  }
}

// A voucher whose sale file is missing is told with the file's place and ends silently; the voucher is no longer
// pending.
TEST(VinculadoFuncional, AMissingSaleFileIsTold) {
  for (const bool segundaVia : {false, true}) {
    SCOPED_TRACE(segundaVia ? "reprint" : "first print");
    Vinculados v;
    v.inst.parametro("4.18.327", "REL. GERENCIAL");
    v.venda->sale.VinculadoFuncionalPendente = true;
    v.venda->sale.SegundaViaFuncional = segundaVia;
    const QString arquivo = segundaVia ? "SEGUNDAVIAFUNCIONAL.XML" : "FUNCIONALCARD.XML";
    aviso(*v.dialogos, QString("Não foi possível encontrar o XML (\"%1\") no local ")
                           .arg(segundaVia ? "SEGUNDA VIA FUNCIONAL" : "FUNCIONAL CARD") +
                           v.pasta + "\\" + arquivo + " Por Favor Verifique!");
    const int coo = v.ecf->counters().coo;
    EXPECT_FALSE(vd::runGuarded([&] { UOrbeFuncoes::ImprimeVinculadoFuncional(*v.venda); }));
    v.dialogos->verifyDone();
    EXPECT_FALSE(v.venda->sale.VinculadoFuncionalPendente);
    EXPECT_FALSE(v.venda->sale.SegundaViaFuncional);
    EXPECT_EQ(v.ecf->counters().coo, coo);
  }
}

// The printer failing the first copy: told, the printer given up to the operator's question. No cancels the voucher
// with no audit row; Yes starts it again on the printer back in line, and the reprint is told as printed.
TEST(VinculadoFuncional, APrinterFailureIsOfferedForARetry) {
  for (const bool repete : {false, true}) {
    SCOPED_TRACE(repete ? "Yes" : "No");
    Vinculados v;
    v.arquivoFuncional("SEGUNDAVIAFUNCIONAL.XML");
    v.venda->sale.VinculadoFuncionalPendente = v.venda->sale.SegundaViaFuncional = true;
    v.ativa(2);
    v.orbe().falhaEm("LinhaRelatorioGerencial");
    aviso(*v.dialogos, "Erro ao tentar imprimir 1a via do vinculado: printer refused LinhaRelatorioGerencial");
    v.dialogos->expect(QStringLiteral("VENDRINO"),
                       "A impressora Bematech MP-4000 TH FI não está pronta.\n\nDeseja tentar novamente?")
        .icon(vd::MsgDlgType::Confirmation)
        .check([&](QDialog&) {
          EXPECT_FALSE(vd::inputGate().isBlocked());
          if (repete) v.orbe().limpaFalhas();
        })
        .answer(repete ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    aviso(*v.dialogos, repete ? "Segunda Via do FUNCIONAL CARD impressa com sucesso!"
                              : "Impressão Cancelada com Sucesso!");
    const int coo = v.ecf->counters().coo;
    EXPECT_TRUE(vd::runGuarded([&] { UOrbeFuncoes::ImprimeVinculadoFuncional(*v.venda); }));
    v.dialogos->verifyDone();
    // No leaves the printer as the failure left it; Yes brought it back.
    EXPECT_EQ(v.orbe().Ativo(), repete);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_FALSE(v.venda->sale.VinculadoFuncionalPendente);
    const QStringList auditoria = v.auditoria().filter("Funcional Card");
    EXPECT_EQ(auditoria.size(), repete ? 1 : 0);
    if (repete) {
      EXPECT_EQ(auditoria.value(0),
                "Impressão de Segunda Via do Comprovante Funcional Card pelo usuário: ANANum. de Autorização 987654");
      EXPECT_TRUE(contem(v.impressoApos(coo), voucherGerencial().mid(0, 20)));
    }
  }
}

// On a SAT workstation every pending voucher goes to the receipt printer, each its own report, and its flag goes
// off: the Farmácia Popular voucher of the order (in the copies of 4.18.204; a text that is no number prints two), the
// e-Pharma voucher file, the PharmaLink text, the Transaction Centre's effect voucher under 4.18.264's form, and the
// Funcional Card reprint. A Funcional Card first print prints nothing here.
TEST(ImprimeVinculados, EachPendingVoucherOnTheReceiptPrinter) {
  const struct {
    const char* nome;
    const char* vias;  // 4.18.204
    std::function<void(Vinculados&)> prepara;
    QString linha;  // a line of the voucher, "" for none printed
    int copias;
  } casos[] = {
      {"Farmácia Popular, 3 copies", "3",
       [](Vinculados& v) { v.farmaciaPopular("FARMACIA POPULAR\r\nAUTORIZACAO 55\r\n"); },
       "AUTORIZACAO 55", 3},
      {"Farmácia Popular, copies not a number", "três",
       [](Vinculados& v) { v.farmaciaPopular("FARMACIA POPULAR\r\n"); },
       "FARMACIA POPULAR", 2},
      {"e-Pharma", "3",
       [](Vinculados& v) {
         v.inst.escreve("CupomVincEPharma/CupomVincEPharma000123.txt", "EPHARMA NSU 777\r\n");
         v.venda->sale.VinculadoEPharmaPendente = true;
         v.venda->sale.TextoEPharma = "texto";
       },
       "EPHARMA NSU 777", 2},
      {"e-Pharma without its file", "3", [](Vinculados& v) { v.venda->sale.VinculadoEPharmaPendente = true; }, "", 0},
      {"PharmaLink", "3",
       [](Vinculados& v) {
         v.venda->sale.VinculadoPharmaLinkPendente = true;
         v.venda->sale.TextoVinculadoPharmaLink = "PHARMALINK AUT 31";
       },
       "PHARMALINK AUT 31", 2},
      {"Transaction Centre effect", "3",
       [](Vinculados& v) {
         v.inst.parametro("4.18.264", "CONVENIO");
         v.venda->sale.CupomEfetivacaoTrn = QStringList{"TRN CENTRE", "EFETIVACAO 4455"};
       },
       "EFETIVACAO 4455", 2},
      {"Funcional Card reprint", "1",
       [](Vinculados& v) {
         v.arquivoFuncional("SEGUNDAVIAFUNCIONAL.XML");
         v.venda->sale.VinculadoFuncionalPendente = v.venda->sale.SegundaViaFuncional = true;
       },
       "RG:______________________", 1},
      {"Funcional Card first print", "1",
       [](Vinculados& v) {
         v.arquivoFuncional("FUNCIONALCARD.XML");
         v.venda->sale.VinculadoFuncionalPendente = true;
       },
       "", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Vinculados v("SAT");
    v.inst.parametro("4.18.204", c.vias);
    c.prepara(v);
    v.orbe().log().clear();
    const int coo = v.ecf->counters().coo;
    EXPECT_TRUE(vd::runGuarded([&] { UOrbeFuncoes::ImprimeVinculados(*v.venda, "01", "000123"); }));
    const auto& s = v.venda->sale;
    EXPECT_FALSE(s.VinculadoFPPendente || s.VinculadoEPharmaPendente || s.VinculadoPharmaLinkPendente ||
                 s.VinculadoFuncionalPendente);
    EXPECT_TRUE(s.CupomEfetivacaoTrn.isEmpty());
    EXPECT_TRUE(s.TextoEPharma.isEmpty());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(v.orbe().log().count("FechaRelatorio"), c.copias);
    if (c.copias == 0) continue;
    // On the receipt printer's port, the virtual printer's report with the company's name first.
    EXPECT_TRUE(v.orbe().log().calls().contains(QString("Ativar(17,%1)").arg(v.inst.arquivo("recibos.txt"))));
    const QStringList impresso = v.impressoApos(coo);
    EXPECT_EQ(impresso.count(c.linha), c.copias) << impresso.join('\n').toStdString();
  }
}

// A CF-e SAT sale of a Transaction Centre agreement: once the order is closed and printed the SAT package issues its
// CF-e (the order, operation "G"); then its effect voucher is printed on the workstation's receipt printer, under the
// company's header, in two copies, and the drawer opens. A CF-e the SAT refuses gets neither.
TEST(ImprimeVinculados, ASATSalePrintsTheEffectVoucherOnTheReceiptPrinterOnceTheSatIssuedItsCfe) {
  for (const bool aceita : {true, false}) {
    SCOPED_TRACE(aceita ? "issued" : "refused");
    Vinculados v("SAT");
    v.inst.parametro("4.18.264", "CONVENIO");
    // The SAT validator accepts the product; the SAT package answers the CF-e as the case says.
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteValidador));
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteSat));
    const QString log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", QFile::encodeName(log));
    qputenv("VD_STUB_MODO", "true");
    int gavetas = 0;
    v.venda->telas.registra("GavetaPosPrinter", [&] { ++gavetas; });
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");
    qputenv("VD_STUB_MODO", aceita ? "true" : "false");
    v.venda->sale.CupomEfetivacaoTrn = QStringList{"TRANSACTION CENTRE", "EFETIVACAO NSU 4455"};
    const QString pedido = v.venda->sale.NumeroPedido;
    const int coo = v.ecf->counters().coo;
    v.paga("DINHEIRO", "21,90", "VISTA");
    qunsetenv("VD_STUB_MODO");
    qunsetenv("VD_STUB_LOG");
    const auto cab = v.inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(s(cab[0], "PEDV_STATUS"), "F");
    QFile chamadas(log);
    ASSERT_TRUE(chamadas.open(QIODevice::ReadOnly));
    QStringList sat;
    for (const QString& l : QString::fromUtf8(chamadas.readAll()).split(u'\n', Qt::SkipEmptyParts))
      if (l.startsWith("fncExecutaBPL|")) sat << l.section(u'|', 2, 2) + u':' + l.section(u'|', 7, 7);
    EXPECT_EQ(sat, QStringList{pedido + ":G"});
    EXPECT_EQ(v.venda->sale.CupomEfetivacaoTrn.isEmpty(), aceita);
    EXPECT_EQ(gavetas, aceita ? 1 : 0);
    // What the virtual printer sent to the receipt printer reaches its port once it lets the port go.
    v.venda->devices.orbe->Desativar();
    QFile recibos(v.inst.arquivo("recibos.txt"));
    const QString texto = recibos.open(QIODevice::ReadOnly) ? QString::fromUtf8(recibos.readAll()) : QString();
    EXPECT_EQ(texto.count("EFETIVACAO NSU 4455"), aceita ? 2 : 0) << texto.toStdString();
    if (aceita) EXPECT_GT(v.ecf->counters().coo, coo);
  }
}

}  // namespace
}  // namespace riziza::teste
