// The sale screen's order printouts through the workstation's text-printer port: the print model's
// dispatch and copies, the port's rules, the printer that is not ready, the audit row of a thermal coupon
// written only once its printer was reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include "platform/devices/mp2032.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogscript.h"
#include "riziza/printouts/cupomtermico.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using namespace riziza::teste;

namespace {

const QString kVenda = QStringLiteral("VENDRINO - Venda Balcão");

QByteArray le(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The thermal models print every copy into the spool folder's file, each copy logged once printed; the
// bytes are those of the golden coupon.
TEST(ImpressaoPedido, ThermalModelsPrintEachCopyAndLogIt) {
  for (const auto& [modelo, golden] :
       {std::pair{"CupomTermBema", "CupomTermBema"}, {"CupomTermDaruma", "CupomTermDaruma"}}) {
    Impressao imp(modelo);
    const QString arquivo = imp.porta("Impressao/CUPOM.TXT");
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 2));
    ConfereGolden(golden, le(arquivo));
    EXPECT_EQ(imp.auditoria(), QStringList(2,
                                           "Impressão de Pedido Cupom Térmico Bematech 000042 Cliente 000123 "
                                           "ocorrida em 10/03/2026"));
    imp.inst.dialogos->verifyDone();
  }
}

// A port naming an existing file outside the spool folder is never truncated: the invalid-path notice,
// the print step ends silently, and no audit row claims a coupon that was not printed.
TEST(ImpressaoPedido, ThermalCouponRefusesToOverwriteAFileAndLogsNothing) {
  Impressao imp("CupomTermBema");
  imp.inst.escreve("ConfigBanco.ini", "[VENDRINOfb]\r\nUser_Name=SYSDBA\r\n");
  const QString arquivo = imp.porta("ConfigBanco.ini");
  const QByteArray antes = le(arquivo);
  ASSERT_FALSE(antes.isEmpty());
  aviso(*imp.inst.dialogos,
        "CAMINHO INVÁLIDO! VERIFIQUE O CAMINHO PARA IMPRESSÃO EM UTILITÁRIOS/PARÂMETROS DO SISTEMA/CONT. RELATÓRIOS");
  EXPECT_THROW(ImprimePedido(*imp.venda, "000042", 2), vd::SilentAbort);
  EXPECT_EQ(le(arquivo), antes);
  EXPECT_TRUE(imp.auditoria().isEmpty());
  imp.inst.dialogos->verifyDone();
}

// The complete coupon: a printer that is not ready is tried 30 times a second apart, then the operator is
// asked; Yes tries 30 more, No prints nothing and still offers the instalment statement.
TEST(ImpressaoPedido, CompleteCouponWaitsForThePrinterAndAsks) {
  Impressao imp("Cupom");
  imp.inst.parametro("4.18.386", "Sim");
  imp.venda->ws.PortaImpressoraTexto = imp.inst.arquivo("nao/existe/LPT.TXT");
  auto& d = *imp.inst.dialogos;
  pergunta(d, kVenda, "A impressora não esta pronta para impressão, deseja tentar novamente?", true);
  pergunta(d, kVenda, "A impressora não esta pronta para impressão, deseja tentar novamente?", false);
  pergunta(d, kVenda, "Você deseja imprimir o recibo das parcelas ?", false);
  ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
  EXPECT_EQ(imp.inst.sono->pauses, std::vector<int>(58, 1000));
  d.verifyDone();
}

// The driver and plate are asked on each copy when the installation wants them; the coupon goes to a
// fresh file, whose bytes are the golden coupon's with the driver's block.
TEST(ImpressaoPedido, CompleteCouponAsksDriverAndPlate) {
  Impressao imp("Cupom");
  imp.inst.parametro("4.18.326", "Sim");
  const QString arquivo = imp.porta("saida/novo.txt");
  QDir().mkpath(imp.inst.arquivo("saida"));
  auto& d = *imp.inst.dialogos;
  for (const char* valor : {"CARLOS", ""})
    d.expect(QStringLiteral("VENDRINO"), std::nullopt).act([valor](QDialog& dialogo) {
      dialogo.findChild<QLineEdit*>("Valor")->setText(valor);
      dialogo.accept();
    });
  ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
  const QByteArray bytes = le(arquivo);
  EXPECT_TRUE(bytes.contains("Motorista: CARLOS\r\n----")) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("Placa:"));
  d.verifyDone();
}

TEST(ImpressaoPedido, ModelsPrintedElsewhereAreLeftToThem) {
  for (const char* modelo : {"Default", "Razão", ""}) {
    Impressao imp(modelo);
    imp.porta("Impressao/CUPOM.TXT");
    EXPECT_FALSE(ImprimePedido(*imp.venda, "000042", 1)) << modelo;
    EXPECT_FALSE(QFile::exists(imp.inst.arquivo("Impressao/CUPOM.TXT")));
  }
}

// The booklet offer follows the order print once per sale: the thermal model prints a leaf per copy for each
// open instalment ("02/02" here, the first row being paid), each group followed by the cut; an unknown
// model says so.
TEST(ImpressaoPedido, ThermalBookletOfferedOncePerSale) {
  Impressao imp("CupomTermBema");
  imp.inst.parametro("4.18.145", "Sim");
  imp.inst.parametro("4.18.205", "ExpressBematech");
  imp.inst.parametro("4.18.160", "2");
  const QString arquivo = imp.porta("Impressao/CARNE.TXT");
  auto& d = *imp.inst.dialogos;
  pergunta(d, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), false);
  ImpressaoCarne(*imp.venda, "000042");
  EXPECT_FALSE(QFile::exists(arquivo));
  pergunta(d, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), true);
  ImpressaoCarne(*imp.venda, "000042");
  ConfereGolden("CarneTermico", le(arquivo));
  ImpressaoCarne(*imp.venda, "000042");  // asked and printed already
  d.verifyDone();

  Impressao outro("CupomTermBema");
  outro.inst.parametro("4.18.145", "Sim");
  outro.inst.parametro("4.18.205", "Nenhum");
  auto& d2 = *outro.inst.dialogos;
  pergunta(d2, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), true);
  caixa(d2, DialogKind::Error, QStringLiteral("VENDRINO"), QStringLiteral("Opção indisponível !"));
  ImpressaoCarne(*outro.venda, "000042");
  EXPECT_TRUE(outro.venda->sale.CarneImpresso);
  d2.verifyDone();
}

// The complete booklet model shows the order's open instalments after the cover in a preview; "Completo sem
// capa" leaves the cover out.
TEST(ImpressaoPedido, CompleteBookletIsPreviewed) {
  for (const auto& [modelo, folhas] : {std::pair{"Completo", 2}, std::pair{"Completo sem capa", 1}}) {
    SCOPED_TRACE(modelo);
    Impressao imp("CupomTermBema");
    imp.inst.parametro("4.18.145", "Sim");
    imp.inst.parametro("4.18.205", modelo);
    imp.inst.db().exec("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'N'");
    auto& d = *imp.inst.dialogos;
    pergunta(d, QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?"), true);
    int mostradas = 0;
    d.expect(std::nullopt, std::nullopt).act([&](QDialog& dl) {
      auto* previa = qobject_cast<vd::report::ReportPreview*>(&dl);
      ASSERT_TRUE(previa);
      mostradas = previa->sheetCount();
      dl.reject();
    });
    ImpressaoCarne(*imp.venda, "000042");
    EXPECT_TRUE(imp.venda->sale.CarneImpresso);
    d.verifyDone();
    // Two open instalments: after the cover the second one goes to a page of its own.
    EXPECT_EQ(mostradas, folhas);
  }
}

// The close prints orders only for an installation that prints them, once the operator says so: with the
// report manager "QUICK" the company's number of copies of the print model, audited once.
TEST(ImpressaoPedido, CloseStepPrintsTheCompanysCopies) {
  Impressao imp("CupomTermDaruma");
  imp.porta("Impressao/CUPOM.TXT");
  imp.inst.db().exec("UPDATE EMPRESA SET EMP_VIAS = 3 WHERE EMP_CODIGO = '01'");
  imp.inst.parametro("4.18.244", "QUICK");
  ImprimeFechamento(*imp.venda, "000042");
  EXPECT_TRUE(imp.auditoria().isEmpty());
  imp.inst.db().exec("UPDATE PARAMP SET PAR_EMITEPEDIDO = 'True'");
  imp.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, '4.19.04.002')",
                     {{"U", imp.venda->sessao().UsuarioLogado}});
  for (const bool sim : {false, true}) {
    imp.inst.dialogos->expect(std::nullopt, QStringLiteral("Você deseja imprimir um pedido?"))
        .answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    ImprimeFechamento(*imp.venda, "000042");
    EXPECT_EQ(imp.auditoria().size(), sim ? 4 : 0);
  }
  EXPECT_TRUE(imp.auditoria().value(0).startsWith("Impressão de Pedido Resumido (CupomTermDaruma) Nº Pedido: 000042"))
      << imp.auditoria().value(0).toStdString();
  imp.inst.dialogos->verifyDone();
  ConfereGolden("CupomTermDaruma", le(imp.inst.arquivo("Impressao/CUPOM.TXT")));
}

// The receipt printer's coupon: the paper is cut after the coupon and after the voucher, by the Bematech
// library through the port's name while the text stays open, by EPSON's command inside the text, or not at
// all for another printer.
TEST(ImpressaoPedido, ReceiptPrinterCutsByItsModel) {
  struct Caso {
    const char* modelo;
    bool guilhotinaPadrao, guilhotinaEpson;
    int cortesBiblioteca, cortesNoTexto;
  };
  for (const Caso& c :
       {Caso{"BEMATECH", true, true, 2, 0}, Caso{"BEMATECH", false, true, 0, 0}, Caso{"EPSON", true, true, 0, 2},
        Caso{"EPSON", true, false, 0, 0}, Caso{"DARUMA", true, true, 0, 0}}) {
    SCOPED_TRACE(c.modelo);
    Impressao imp("CupomTerm");
    imp.venda->estacao().ModeloImpressora = c.modelo;
    imp.venda->estacao().GuilhotinaImpressoraPadrao = c.guilhotinaPadrao;
    imp.venda->estacao().GuilhotinaEpson = c.guilhotinaEpson;
    const QString arquivo = imp.porta("Impressao/CUPOM.TXT");
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
    auto& mp2032 = static_cast<vd::devices::EmulatedMP2032&>(*imp.venda->devices.mp2032);
    EXPECT_EQ(mp2032.cortes(arquivo), c.cortesBiblioteca);
    QStringList chamadas;
    for (int i = 0; i < c.cortesBiblioteca; ++i)
      chamadas << "IniciaPorta(" + arquivo + ")"
               << "AcionaGuilhotina(0)"
               << "FechaPorta()";
    EXPECT_EQ(mp2032.log().calls(), chamadas);
    const QByteArray bytes = le(arquivo);
    EXPECT_EQ(bytes.count(QByteArray("\x1d\x56\x42\x00", 4)), c.cortesNoTexto);
    EXPECT_TRUE(bytes.contains("COMPROVANTE DE DEBITO"));
    if (c.cortesNoTexto > 0) ConfereGolden("CupomTerm_epson", bytes);
  }
}

// Giving up on the receipt printer ends its coupon with nothing else done: no cut and no statement offer.
TEST(ImpressaoPedido, ReceiptPrinterGivenUpDoesNothingElse) {
  Impressao imp("CupomTerm");
  imp.inst.parametro("4.18.386", "Sim");
  imp.venda->estacao().ModeloImpressora = "BEMATECH";
  imp.venda->ws.PortaImpressoraTexto = imp.inst.arquivo("nao/existe/LPT.TXT");
  pergunta(*imp.inst.dialogos, kVenda, "A impressora não esta pronta para impressão, deseja tentar novamente?", false);
  ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
  EXPECT_TRUE(static_cast<vd::devices::EmulatedMP2032&>(*imp.venda->devices.mp2032).log().calls().isEmpty());
  imp.inst.dialogos->verifyDone();
}

// The weighed-items coupon and the pre-printed form are reached from the close's dispatch: the coupon once per
// copy, the form once after the copies; a form whose customer is gone prints nothing.
TEST(ImpressaoPedido, WeighedCouponPerCopyAndFormOnce) {
  {
    ImpressoraRede rede;
    Impressao imp("CupomPeso");
    imp.venda->ws.PortaImpressoraTexto = rede.porta();
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 2));
    const auto trabalhos = rede.trabalhos();
    ASSERT_EQ(trabalhos.size(), 2);
    for (const QByteArray& t : trabalhos)
      EXPECT_TRUE(
          t.startsWith("\x12\x1b"
                       "E"))
          << t.left(20).toStdString();
    EXPECT_EQ(trabalhos[0], trabalhos[1]);
    EXPECT_TRUE(trabalhos[0].endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
  }
  {
    Impressao imp("Modelo 1");
    const QString arquivo = imp.porta("Impressao/FORM.TXT");
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 3));
    const QByteArray bytes = le(arquivo);
    EXPECT_EQ(bytes.count("000042\r\n"), 1);
    EXPECT_TRUE(
        bytes.endsWith("\x1b"
                       "2\x12\r\n"));
    QFile::remove(arquivo);
    imp.inst.db().exec("DELETE FROM CLIENTE WHERE CLI_CODIGO = '000123'");
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
    EXPECT_FALSE(QFile::exists(arquivo));
  }
}

// The express proposal: the copies asked at the close in one call, each followed by the sheet's eject; the
// due dates only when the operator wants them; an order without due dates asks first, and No prints nothing.
TEST(ImpressaoPedido, ExpressCopiesEjectsAndQuestions) {
  {
    ImpressoraRede rede;
    Impressao imp("Express");
    imp.inst.parametro("4.18.110", "Sim");
    imp.inst.parametro("4.18.011", "Sim");
    imp.inst.parametro("4.18.064", "Sim");
    imp.venda->ws.PortaImpressoraTexto = rede.porta();
    pergunta(*imp.inst.dialogos, kVenda, "Deseja imprimir os vencimentos?", false);
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 3));
    const auto trabalhos = rede.trabalhos();
    ASSERT_EQ(trabalhos.size(), 6);
    for (int i = 0; i < 6; i += 2) {
      EXPECT_TRUE(trabalhos[i].contains("PROPOSTA N. 000042"));
      EXPECT_FALSE(trabalhos[i].contains("Vencto."));
      EXPECT_EQ(trabalhos[i + 1], QByteArray("\x0c\r\n"));
    }
    imp.inst.dialogos->verifyDone();
  }
  {
    // Without the copies asked, one call per copy, each asking again.
    ImpressoraRede rede;
    Impressao imp("Express");
    imp.inst.parametro("4.18.064", "Sim");
    imp.inst.db().exec("DELETE FROM PEDIVEV");
    imp.venda->ws.PortaImpressoraTexto = rede.porta();
    auto& d = *imp.inst.dialogos;
    const auto semVencimentos = [&](bool sim) {
      d.expect(kVenda, QStringLiteral("Este pedido não tem vencimentos, mesmo assim deseja imprimir?"))
          .icon(vd::MsgDlgType::Error)
          .answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    };
    semVencimentos(true);
    pergunta(d, kVenda, "Deseja imprimir os vencimentos?", true);
    semVencimentos(false);
    ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 2));
    const auto trabalhos = rede.trabalhos();
    ASSERT_EQ(trabalhos.size(), 1);
    const QByteArray& t = trabalhos.front();
    EXPECT_TRUE(
        t.contains("Vencto.                   Docto.                        Valor\r\n"
                   "----------                ----------                ---------\r\n\r\n----"));
    d.verifyDone();
  }
}

// A port naming a PDF file (the demo installation's) gets the coupon as a document the owner can open: its
// lines in order, without the printer's control bytes.
TEST(ImpressaoPedido, CouponToAPdfPort) {
  Impressao imp("Cupom");
  const QString arquivo = imp.porta("Impressao/CUPOM.pdf");
  ASSERT_TRUE(ImprimePedido(*imp.venda, "000042", 1));
  ASSERT_TRUE(le(arquivo).startsWith("%PDF"));
  QProcess texto;
  texto.start("pdftotext", {"-layout", arquivo, "-"});
  ASSERT_TRUE(texto.waitForFinished());
  const QString t = QString::fromUtf8(texto.readAllStandardOutput());
  qsizetype anterior = -1;
  for (const char* linha : {"MERCADO SAO JOAO", "Cliente : 000123 JOSE DA CONCEICAO", "TOTAL R$", "88,45",
                            "COMPROVANTE DE DEBITO", "Autorizado: MARIA DA CONCEIÇÃO"}) {
    const qsizetype onde = t.indexOf(QString::fromUtf8(linha), anterior + 1);
    EXPECT_GT(onde, anterior) << linha << "\n" << t.toStdString();
    anterior = onde;
  }
  EXPECT_FALSE(t.contains(QChar(0x1b)));
}

// The proposal's copies, three chosen at the close: one when the copies are not asked at the close (also
// when that setting's row is missing); an installation without the due-date setting's row asks them itself, "1"
// proposed, a text that is not a whole number giving one, and offers no due dates.
TEST(ImpressaoPedido, ExpressCopiesWithoutTheirSettings) {
  struct Caso {
    const char* semLinha;                 // the setting whose row is missing
    std::optional<const char*> digitado;  // typed in the copies box, when it is asked
    int propostas;
  };
  for (const Caso& c :
       {Caso{"4.18.110", {}, 1}, Caso{"4.18.064", "2", 2}, Caso{"4.18.064", "duas", 1}, Caso{"4.18.064", "1", 1}}) {
    SCOPED_TRACE(std::string(c.semLinha) + " " + c.digitado.value_or(""));
    ImpressoraRede rede;
    Impressao imp("Express");
    imp.inst.parametro("4.18.110", "Não");
    imp.inst.parametro("4.18.064", "Não");
    imp.inst.db().exec("DELETE FROM PARAMG WHERE PARG_CODIGO = :C", {{"C", c.semLinha}});
    imp.venda->ws.PortaImpressoraTexto = rede.porta();
    auto& d = *imp.inst.dialogos;
    if (c.digitado)
      d.expect(QStringLiteral("VENDRINO - Sistemas Comerciais"), std::nullopt).act([&](QDialog& dialogo) {
        auto* valor = dialogo.findChild<QLineEdit*>("Valor");
        EXPECT_EQ(valor->text(), "1");
        valor->setText(*c.digitado);
        dialogo.accept();
      });
    PedidoExpress(*imp.venda, "000042", 3);
    const auto trabalhos = rede.trabalhos();
    ASSERT_EQ(trabalhos.size(), c.propostas);
    for (const QByteArray& t : trabalhos) {
      EXPECT_TRUE(t.contains("PROPOSTA N. 000042"));
      EXPECT_FALSE(t.contains("Vencto."));
    }
    d.verifyDone();
  }
}
