// The customer's payment statement on a real database: today's settlements (flagged ones only in
// variant N), the open instalments with interest by the payment form, the copies, and the flags cleared.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "platform/devices/fiscalcore.h"
#include "platform/ui/guard.h"
#include "riziza/ecf_p.h"
#include "riziza/printouts/extratocliente.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using namespace riziza::teste;

namespace {

struct Extrato {
  Instalacao inst;
  EntradaExtrato e;
  int perguntas = 0;
  Extrato() {
    EscrevePedido(inst);
    auto& db = inst.db();
    db.exec(
        "UPDATE EMPRESA SET EMP_DESCRICAO = 'LOJA CENTRO', EMP_ENDERECO = 'RUA A', EMP_NUMERO = '10', "
        "EMP_CEP = '01001000', EMP_CIDADE = 'SAO PAULO', EMP_ESTADO = 'SP', EMP_TELEFONE = '1133334444', "
        "EMP_FAX = '1133335555', EMP_VIAS = 1 WHERE EMP_CODIGO = '01'");
    db.exec(
        "UPDATE PEDIVEV SET PEDVV_DATABAIXA = '2026-03-10', PEDVV_HORABAIXA = '14:25:10', "
        "PEDVV_VALORBAIXADO = 50, PEDVV_COMPROMISSO = 'X' WHERE PEDVV_DOCTO = '000042-1'");
    // Settled today but already on an earlier receipt: variant N leaves it out.
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_DATABAIXA, PEDVV_HORABAIXA, PEDVV_VALORBAIXADO) "
        "VALUES ('01', '000040', '000123', '2026-02-10', '000040-1', 'DINHEIRO', 20, 'S', '2026-03-10', "
        "'09:00:00', 20)");
    db.exec("UPDATE PEDIVEV SET PEDVV_CORRECAO = 1.5 WHERE PEDVV_DOCTO = '000042-2'");
    db.exec("UPDATE COBRA SET COB_CORRIGE = 'True', COB_VALORCORRECAO = 1.02 WHERE COB_DESCRICAO = 'CREDIARIO'");
    db.exec("UPDATE INF_CLIENTE SET CLIENTEVISTA = '000001'");
    inst.parametro("4.18.091", "Não");
    inst.parametro("4.18.105", "Não");
    inst.parametro("4.18.061", "Sim");
    inst.parametro("4.18.030", "Sim");
    inst.parametro("4.18.082", "Não");
    e.db = &db;
    e.empresa = "01";
    e.cliente = "000123";
    e.pedidoAtual = "000042";
    e.cobranca = "CREDIARIO";
    e.agora = QDateTime(QDate(2026, 3, 10), QTime(15, 0, 5));
    e.perguntaParcelasEmAberto = [this] {
      ++perguntas;
      return true;
    };
  }
  QStringList flags() {
    QStringList t;
    for (const Row& r : inst.db().select("SELECT PEDVV_DOCTO, PEDVV_COMPROMISSO FROM PEDIVEV ORDER BY PEDVV_DOCTO"))
      t << asText(r.value("PEDVV_DOCTO")) + "=" + asText(r.value("PEDVV_COMPROMISSO"));
    return t;
  }
};

// Each text found after the previous one; the first missing one is reported with the whole text.
void emOrdem(const QStringList& todos, const QStringList& esperados) {
  qsizetype de = 0;
  for (const QString& e : esperados) {
    const qsizetype i = todos.indexOf(e, de);
    ASSERT_GE(i, 0) << e.toStdString() << " not after position " << de << " in:\n" << todos.join(u'\n').toStdString();
    de = i + 1;
  }
}

// A sale screen on the statement's installation: its customer and the correcting payment form; `fiscal`
// puts the emulated Bematech fiscal printer in use.
struct VendaDoExtrato {
  std::unique_ptr<TFVendaRiziza> venda = std::make_unique<TFVendaRiziza>();
  explicit VendaDoExtrato(Extrato& x, bool fiscal = true) {
    x.inst.relogio->set(QDateTime(QDate(2026, 3, 10), QTime(15, 0, 5)));
    EXPECT_TRUE(venda->FormCreate());
    venda->sessao().Empresa = "01";
    ::funcoes::contexto().Empresa = "01";
    venda->VPedv_Cliente->setText("000123");
    venda->VPedvv_Cobranca->addItem("CREDIARIO");
    venda->VPedvv_Cobranca->setCurrentIndex(venda->VPedvv_Cobranca->findText("CREDIARIO"));
    venda->estacao().ImpressoraConectada = fiscal;
    venda->estacao().ModeloImpressora = fiscal ? "BEMATECH" : "";
  }
  vd::devices::EmulatedBematech& ecf() { return static_cast<vd::devices::EmulatedBematech&>(*venda->devices.bematech); }
  QStringList relatorios() {
    QStringList r;
    for (const QString& c : ecf().log().calls())
      if (c.startsWith("Bematech_FI_RelatorioGerencial") || c.startsWith("Bematech_FI_FechaRelatorioGerencial")) r << c;
    return r;
  }
};

QString textoPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(ExtratoCliente, VariantNListsTheFlaggedSettlementsAndTheOpenInstalments) {
  Extrato x;
  const QStringList linhas = ExtratoCliente(x.e);
  const QStringList esperado = {
      "          LOJA CENTRO", "           RUA A, 10", "   CEP 01001000-SAO PAULO-SP", "  F/Fax:1133334444/1133335555",
      "-------------------------------", "10/03/2026 15:00:05", "Vend: " + linhas.value(6).mid(6), linhas.value(7),
      linhas.value(8), linhas.value(9), " ", "Pedido Vencto   Documento   Valor     Baixa    Hora  ", QString(53, '-'),
      "000042 10/03/26 000042-1    50,00     10/03/26 14:25", QString(52, '-'), " ", "TOTAL ................: 50,00",
      " ", " ", "      PARCELAS EM ABERTO", " ", "Pedido  Vencimento   Docto        Juros         Valor",
      // Interest: 1,50 of correction and 2 % of 74,00 (1,48); the total is the amount 75,48 + 1,50.
      "000042  10/04/2026   000042-2      2,98         74,00", "                    Total em aberto..:         76,98",
      " ", " ", " ", " ", " ", " "};
  EXPECT_EQ(linhas.join("|\n").toStdString(), esperado.join("|\n").toStdString());
  EXPECT_TRUE(linhas.value(7).startsWith("Cliente: ")) << linhas.value(7).toStdString();
  EXPECT_TRUE(linhas.value(7).endsWith(" Cod: 000123"));
  EXPECT_EQ(x.perguntas, 0);
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=", "000042-2="}));
}

// Variant S lists every settlement of the customer today; two copies each with its own total; the
// cash-sale customer gets no open section; the page-length command and the form feed.
TEST(ExtratoCliente, VariantSTwoCopiesAndThePrinterCommands) {
  Extrato x;
  x.inst.parametro("4.18.091", "Sim");
  x.inst.parametro("4.18.082", "Sim");
  x.inst.parametro("4.18.041", "33");
  x.inst.db().exec("UPDATE EMPRESA SET EMP_VIAS = 2");
  x.inst.db().exec("UPDATE INF_CLIENTE SET CLIENTEVISTA = '000123'");
  const QStringList linhas = ExtratoCliente(x.e);
  EXPECT_EQ(linhas.count(QString(QChar(27)) + "C" + QChar(33)), 2);
  EXPECT_EQ(linhas.count("TOTAL ................: 70,00"), 2);
  EXPECT_EQ(linhas.count("Pedido  Vencimento  Documento  Valor       Baixa     "), 2);
  EXPECT_TRUE(linhas.contains("000040  10/02/2026  000040-1   20,00      10/03/2026"))
      << linhas.join("|\n").toStdString();
  EXPECT_FALSE(linhas.contains("      PARCELAS EM ABERTO"));
  EXPECT_EQ(linhas.last(), QString(QChar(12)));
  EXPECT_EQ(x.perguntas, 0);
}

// Variant N asks for the open instalments of the cash-sale customer, once per copy; No leaves them out.
TEST(ExtratoCliente, VariantNAsksForTheCashCustomersOpenInstalments) {
  Extrato x;
  x.inst.db().exec("UPDATE INF_CLIENTE SET CLIENTEVISTA = '000123'");
  x.inst.db().exec("UPDATE EMPRESA SET EMP_VIAS = 2");
  x.e.perguntaParcelasEmAberto = [&x] { return ++x.perguntas == 1; };
  const QStringList linhas = ExtratoCliente(x.e);
  EXPECT_EQ(x.perguntas, 2);
  EXPECT_EQ(linhas.count("      PARCELAS EM ABERTO"), 1);
  EXPECT_TRUE(linhas.contains("Vencimento   Docto         Juros           Valor"));
  EXPECT_TRUE(linhas.contains("10/04/2026   000042-2       2,98           74,00")) << linhas.join("|\n").toStdString();
}

TEST(ExtratoCliente, NoVariantNoLines) {
  Extrato x;
  x.inst.parametro("4.18.091", "Talvez");
  EXPECT_TRUE(ExtratoCliente(x.e).isEmpty());
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=X", "000042-2="}));
}

// From the sale screen, the customer's receipt goes to the workstation's text printer, a line per CR LF,
// with the sale's customer and the payment form on the screen.
TEST(ExtratoCliente, SaleScreenPrintsTheReceiptOnTheTextPrinter) {
  Extrato x;
  VendaDoExtrato v(x, false);
  TFVendaRiziza& venda = *v.venda;
  QDir().mkpath(PastaImpressao());
  venda.ws.PortaImpressoraTexto = PastaImpressao() + "/RECIBO.TXT";
  ImprimeExtratoCliente(venda, "N");
  QFile f(venda.ws.PortaImpressoraTexto);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("          LOJA CENTRO\r\n")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\r\n000042 10/03/26 000042-1    50,00     10/03/26 14:25\r\n"));
  EXPECT_TRUE(bytes.contains("\r\n000042  10/04/2026   000042-2      2,98         74,00\r\n"));
  EXPECT_TRUE(bytes.endsWith(" \r\n"));
}

// The points of each promotion follow the open instalments of the automatic section (4.18.105 "Sim"): a
// "days" promotion's period starts at the entry after the last withdrawal, one day longer when the year
// after the start is a leap year.
TEST(ExtratoCliente, PointsWithTheirExpiry) {
  Extrato x;
  x.inst.parametro("4.18.105", "Sim");
  auto& db = x.inst.db();
  db.exec("UPDATE TIPOPROMOCAO SET TPRO_TIPOEXPIRACAO = 'D', TPRO_PERIODODIAS = 30 WHERE TPRO_CODIGO = '0002'");
  db.exec(
      "INSERT INTO TIPOPROMOCAO (TPRO_CODIGO, TPRO_DESCRICAO, TPRO_TIPOEXPIRACAO, TPRO_PERIODODIAS) VALUES "
      "('0003', 'BISSEXTO', 'D', 30)");
  for (const auto& [promo, doc, dia, pts] : {std::tuple{"0002", "A1", "2026-02-01", 10.0},
                                             {"0002", "A2", "2026-03-01", -10.0},
                                             {"0002", "A3", "2026-04-01", 5.0},
                                             {"0003", "B1", "2027-04-01", 7.0}})
    db.exec(
        "INSERT INTO CLIPROMOCAO (CLIP_CLIENTE, CLIP_CODPROMOCAO, CLIP_DOCUMENTO, CLIP_DATA, CLIP_PONTOS) VALUES "
        "('000123', :P, :D, :DT, :X)",
        {{"P", promo}, {"D", doc}, {"DT", QDate::fromString(dia, "yyyy-MM-dd")}, {"X", pts}});
  const QStringList linhas = ExtratoCliente(x.e);
  const qsizetype i = linhas.indexOf("Promocao                      Pontos  Vencimento");
  ASSERT_GE(i, 0) << linhas.join("|\n").toStdString();
  EXPECT_EQ(linhas.mid(i + 1, 3),
            QStringList({"CLUBE DE VANTAGENS DO MERC    155,50  ", "ANTIGA                          5,00  01/05/2026",
                         "BISSEXTO                        7,00  02/05/2027"}))
      << linhas.join("|\n").toStdString();
  EXPECT_TRUE(linhas.contains(QString(33, '_')));
}

// The statement as a page report: company, customer, today's flagged settlement with its total, the open
// instalment with its interest and the open total, the customer's points; one page.
TEST(ExtratoCliente, PageReportModel) {
  Extrato x;
  const auto relatorio = PreparaExtratoCliente(x.e);
  ASSERT_EQ(relatorio.pages.size(), 1u);
  const QStringList t = relatorio.texts();
  emOrdem(t, {"LOJA CENTRO",
              "RUA A, 10",
              "CEP 01001000-SAO PAULO-SP",
              "F/Fax:1133334444/1133335555",
              "Extrato de Pagamentos",
              "10/03/2026 15:00:05",
              "JOSÉ DA CONCEIÇÃO",
              "Cód: 000123",
              "RUA DAS ACÁCIAS, 45 - ZONA 7",
              "PARCELAS PAGAS HOJE",
              "000042",
              "10/03/2026",
              "000042-1",
              "50,00",
              "10/03/2026",
              "14:25",
              "Total pago",
              "50,00",
              "PARCELAS EM ABERTO",
              "000042",
              "10/04/2026",
              "000042-2",
              "2,98",
              "74,00",
              "Total em aberto (com juros)",
              "76,98",
              "PONTOS DO CLIENTE",
              "CLUBE DE VANTAGENS DO MERCADO",
              "155,50"});
  // Variant N leaves out the settlement already on an earlier receipt.
  EXPECT_FALSE(t.contains("000040-1"));
  // Preparing is not printing: the receipt flags stay until the statement is out.
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=X", "000042-2="}));
}

// Written as a PDF the owner can open: the customer, instalments, points and totals in reading order; the
// receipt flags consumed once it is out. Without a variant there is no statement and no file.
TEST(ExtratoCliente, PageReportAsPdf) {
  Extrato x;
  ContextoImpressao ctx;
  ctx.db = &x.inst.db();
  ctx.empresa = "01";
  ctx.pastaPrograma = x.inst.pasta();
  ctx.saida = {SaidaRelatorio::Modo::Pdf, x.inst.arquivo("extrato.pdf")};
  ASSERT_TRUE(ImprimeExtratoClienteRelatorio(ctx, x.e));
  const QString texto = textoPdf(ctx.saida.destino);
  qsizetype de = 0;
  for (const char* e : {"LOJA CENTRO", "Extrato de Pagamentos", "JOSÉ DA CONCEIÇÃO", "000042-1", "50,00", "Total pago",
                        "PARCELAS EM ABERTO", "000042-2", "2,98", "74,00", "76,98", "PONTOS DO CLIENTE",
                        "CLUBE DE VANTAGENS DO MERCADO", "155,50"}) {
    const qsizetype i = texto.indexOf(QString::fromUtf8(e), de);
    ASSERT_GE(i, 0) << e << "\n" << texto.toStdString();
    de = i + 1;
  }
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=", "000042-2="}));

  Extrato sem;
  sem.inst.parametro("4.18.091", "Talvez");
  ctx.db = &sem.inst.db();
  ctx.saida.destino = sem.inst.arquivo("nada.pdf");
  EXPECT_FALSE(ImprimeExtratoClienteRelatorio(ctx, sem.e));
  EXPECT_FALSE(QFile::exists(ctx.saida.destino));
  EXPECT_EQ(sem.flags(), QStringList({"000040-1=", "000042-1=X", "000042-2="}));
}

// A damaged statement template of the installation is a notice naming it, nothing printed and the flags
// kept for the next statement.
TEST(ExtratoCliente, DamagedTemplateIsANotice) {
  Extrato x;
  x.inst.escreve("Relatorios/ExtratoCliente.fr3", "<report format=\"1\"><band kind=\"masterData\"");
  ContextoImpressao ctx;
  ctx.db = &x.inst.db();
  ctx.empresa = "01";
  ctx.pastaPrograma = x.inst.pasta();
  ctx.saida = {SaidaRelatorio::Modo::Pdf, x.inst.arquivo("extrato.pdf")};
  mensagem(*x.inst.dialogos,
           [](const QString& texto) { EXPECT_TRUE(texto.contains("ExtratoCliente.fr3")) << texto.toStdString(); });
  EXPECT_FALSE(ImprimeExtratoClienteRelatorio(ctx, x.e));
  EXPECT_FALSE(QFile::exists(ctx.saida.destino));
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=X", "000042-2="}));
  x.inst.dialogos->verifyDone();
}

// With the report manager "FAST" the sale screen shows the statement's page report instead of writing
// its text to the printer port.
TEST(ExtratoCliente, SaleScreenShowsThePageReportWithFast) {
  Extrato x;
  x.inst.parametro("4.18.244", "FAST");
  VendaDoExtrato v(x, false);
  TFVendaRiziza& venda = *v.venda;
  QDir().mkpath(PastaImpressao());
  venda.ws.PortaImpressoraTexto = PastaImpressao() + "/RECIBO.TXT";
  x.inst.dialogos->expect(std::nullopt, QStringLiteral("Página 1 de 1")).act([](QDialog& previa) {
    EXPECT_TRUE(previa.windowTitle().endsWith("ExtratoCliente.fr3")) << previa.windowTitle().toStdString();
    previa.accept();
  });
  ImprimeExtratoCliente(venda, "N");
  EXPECT_FALSE(QFile::exists(venda.ws.PortaImpressoraTexto));
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=", "000042-2="}));
  x.inst.dialogos->verifyDone();
}

// The statement as a managerial report: each line cut or filled to 48 columns after a pause, the status read
// after each, then four blank lines and the close; the journal keeps the report. A printer out of paper gets
// no line and no close; without the fiscal printer in use, or for another maker, nothing is sent.
TEST(ExtratoCliente, ManagerialReportOnTheFiscalPrinter) {
  const QString curta = "TOTAL 50,00", longa = QString(60, u'X');
  {
    Extrato x;
    VendaDoExtrato v(x);
    RelatorioGerencialExtrato(*v.venda, {curta, longa});
    const QString brancos(48, u' ');
    EXPECT_EQ(v.relatorios(),
              QStringList({"Bematech_FI_RelatorioGerencial(" + curta + QString(37, u' ') + ")",
                           "Bematech_FI_RelatorioGerencial(" + QString(48, u'X') + ")",
                           "Bematech_FI_RelatorioGerencial(" + brancos + ")",
                           "Bematech_FI_RelatorioGerencial(" + brancos + ")",
                           "Bematech_FI_RelatorioGerencial(" + brancos + ")",
                           "Bematech_FI_RelatorioGerencial(" + brancos + ")", "Bematech_FI_FechaRelatorioGerencial"}));
    EXPECT_EQ(x.inst.sono->pauses, std::vector<int>({200, 200, 2500, 200, 200, 200, 200}));
    EXPECT_EQ(v.venda->dev.RetornoBematech, 1);
    auto& core = v.ecf().core();
    const QString fita = core.journalLines(core.counters().coo).join('\n');
    EXPECT_TRUE(fita.contains(curta)) << fita.toStdString();
    EXPECT_TRUE(fita.contains(QString(48, u'X')));
    EXPECT_FALSE(fita.contains(QString(49, u'X')));
  }
  {
    Extrato x;
    VendaDoExtrato v(x);
    v.ecf().core().setPaperOut(true);
    RelatorioGerencialExtrato(*v.venda, {curta, longa});
    EXPECT_TRUE(v.relatorios().isEmpty());
    EXPECT_EQ(x.inst.sono->pauses, std::vector<int>({200, 200, 2500}));
  }
  struct Caso {
    bool conectada;
    const char* modelo;
    QStringList linhas;
  };
  for (const Caso& c : {Caso{false, "BEMATECH", {curta}}, Caso{true, "DARUMA", {curta}}, Caso{true, "BEMATECH", {}}}) {
    Extrato x;
    VendaDoExtrato v(x);
    v.venda->estacao().ImpressoraConectada = c.conectada;
    v.venda->estacao().ModeloImpressora = c.modelo;
    RelatorioGerencialExtrato(*v.venda, c.linhas);
    EXPECT_TRUE(v.ecf().log().calls().isEmpty()) << c.modelo;
  }
}

// The statement goes to the fiscal printer through the model's own managerial report: the model's emulated
// printer keeps a managerial report holding the statement's lines (cut to the model's columns) when the model
// prints it, and prints no document at all for a model on which the statement is not printed.
TEST(ExtratoCliente, ManagerialReportByPrinterModel) {
  struct Caso {
    const char* modelo;
    bool imprime;
    int colunas = 0;
  };
  const QStringList linhas = {"LOJA CENTRO", "TOTAL ................: 50,00", QString(60, u'Y')};
  for (const Caso& c :
       {Caso{"BEMATECH", true, 48}, Caso{"EPSON", true, 56}, Caso{"DARUMA", true, 48}, Caso{"ELGIN", true, 48},
        Caso{"ORBE", false}, Caso{"SWEDA", false}, Caso{"URANO 2EFC", false}, Caso{"DATAREGIS", false},
        Caso{"DATAREGIS MFD", false}, Caso{"TERMOPRINTER", false}, Caso{"QUATTRO", false}}) {
    SCOPED_TRACE(c.modelo);
    Extrato x;
    VendaDoExtrato v(x);
    v.venda->estacao().ModeloImpressora = c.modelo;
    const ecf::ModeloECF* modelo = ecf::modeloECF(*v.venda);
    ASSERT_NE(modelo, nullptr);
    vd::devices::FiscalPrinterCore* core = modelo->emulador(*v.venda);
    ASSERT_NE(core, nullptr);
    const int cooAntes = core->counters().coo;
    RelatorioGerencialExtrato(*v.venda, linhas);
    if (!c.imprime) {
      EXPECT_EQ(core->counters().coo, cooAntes);
      continue;
    }
    ASSERT_EQ(core->counters().coo, cooAntes + 1);
    const QStringList fita = core->journalLines(core->counters().coo);
    const QString texto = fita.join('\n');
    for (const QString& l : {linhas[0], linhas[1]})
      EXPECT_TRUE(texto.contains(l)) << l.toStdString() << "\n" << texto.toStdString();
    // The long line is cut to the model's columns (the paper then folds it at its own width).
    EXPECT_EQ(texto.count(u'Y'), c.colunas) << texto.toStdString();
    EXPECT_LT(texto.indexOf("LOJA CENTRO"), texto.indexOf("TOTAL ......"));
  }
}

// On the Epson printer a printer in error stops the statement before the report opens, and a report the
// printer refuses to open gets no line; the statement's lines are kept by the caller either way.
TEST(ExtratoCliente, EpsonManagerialReportStopsOnAPrinterInError) {
  for (const bool semPapel : {true, false}) {
    SCOPED_TRACE(semPapel ? "sem papel" : "cupom aberto");
    Extrato x;
    VendaDoExtrato v(x);
    v.venda->estacao().ModeloImpressora = "EPSON";
    vd::devices::FiscalPrinterCore* core = ecf::modeloECF(*v.venda)->emulador(*v.venda);
    ASSERT_NE(core, nullptr);
    if (semPapel)
      core->setPaperOut(true);
    else
      core->openCoupon();  // a report cannot open over a coupon
    const int cooAntes = core->counters().coo;
    if (semPapel)
      EXPECT_THROW(RelatorioGerencialExtrato(*v.venda, {"LOJA CENTRO"}), vd::SilentAbort);
    else
      RelatorioGerencialExtrato(*v.venda, {"LOJA CENTRO"});
    EXPECT_EQ(core->counters().coo, cooAntes);
    if (!semPapel) EXPECT_NE(v.venda->dev.RetornoEpson, 0);
    EXPECT_FALSE(core->journalLines(core->counters().coo).join('\n').contains("LOJA CENTRO"));
  }
}

// The close of a sale on the fiscal printer prints the customer's statement there when the installation
// asks for it (4.18.386 "Sim"), and the statement's flags are consumed.
TEST(ExtratoCliente, CloseStepPrintsTheStatementOnTheFiscalPrinter) {
  Extrato x;
  x.inst.parametro("4.18.386", "Sim");
  x.inst.parametro("4.18.244", "FAST");
  x.inst.parametro("4.18.058", "Não");
  VendaDoExtrato v(x);
  v.venda->sale.NumeroPedido = "000042";
  ImprimeFechamento(*v.venda, "000042");
  auto& core = v.ecf().core();
  const QString fita = core.journalLines(core.counters().coo).join('\n');
  // The settled row's 53 columns cut to the report's 48.
  for (const char* l : {"LOJA CENTRO", "000042 10/03/26 000042-1    50,00     10/03/26 1\n",
                        "TOTAL ................: 50,00", "PARCELAS EM ABERTO"})
    EXPECT_TRUE(fita.contains(QString::fromUtf8(l))) << l << "\n" << fita.toStdString();
  EXPECT_EQ(x.flags(), QStringList({"000040-1=", "000042-1=", "000042-2="}));
}
