// The invoice made from a finished order, on a real database: the rows it writes, its ICMS and tax
// substitution, and the refusals that take no number and write nothing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QProcess>

#include "platform/data/dberror.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/notafiscalimpressao.h"
#include "riziza/printouts/notapedido.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using namespace riziza::teste;

namespace {

struct Nota {
  Instalacao inst;
  QStringList auditoria;
  PedidoParaNota p;

  Nota() {
    EscrevePedido(inst);
    auto& db = inst.db();
    db.exec("UPDATE INF_CLIENTE SET NATOPEDUF = '5102'");
    db.exec("UPDATE EMPRESA SET EMP_NUMERONF = '000010', EMP_MENSNF = 'MENSAGEM DA EMPRESA' WHERE EMP_CODIGO = '01'");
    db.exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESABILITAICMS, NAT_MENSAGEM) VALUES ('5102', 'False', 'VENDA')");
    db.exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESABILITAICMS) VALUES ('5405', 'True')");
    db.exec(
        "UPDATE PRODUTO SET PRO_TIPO = 'P', PRO_UNIDADE = 'UN', PRO_SITTRIB = '000', PRO_CLASFISCAL = '01', "
        "PRO_REDBASECALCULO = 0");
    db.exec("UPDATE PEDIVEI SET PEDVI_ICMS = 18, PEDVI_IPI = 0, PEDVI_NATUREZAOPERACAO = '5102', PEDVI_ATENDIDONF = 0");
    // The sugar's nature disables ICMS.
    db.exec("UPDATE PEDIVEI SET PEDVI_NATUREZAOPERACAO = '5405' WHERE PEDVI_PRODUTO = '0000003'");
    db.exec(
        "UPDATE CLIENTE SET CLI_DESABILITASUBTRIB = 'False', CLI_CGCCPF = '12345678909', CLI_NUMERO = '100', "
        "CLI_COMPLEMENDER = 'FUNDOS'");
    // Another order, which must stay as it is.
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_STATUS) VALUES ('01', '000043', '000123', "
        "'F')");
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', '000043', '0000001', 1, 1, 5, 5)");
    inst.parametro("4.18.270", "Não");
    inst.parametro("4.18.253", "Sim");
    inst.parametro("4.18.112", "Não");
    p.db = &db;
    p.empresa = "01";
    p.usuario = "ANA";
    p.pedido = "000042";
    p.dataVenda = QDate(2026, 3, 10);
    p.hora = QTime(14, 30);
    p.registraLog = [this](const QString& nf, const QString& cliente, const QString& texto) {
      auditoria << nf + "|" + cliente + "|" + texto;
    };
  }
  Database& db() { return inst.db(); }
  QString contador() {
    return asText(
        db().select("SELECT EMP_NUMERONF FROM EMPRESA WHERE EMP_CODIGO = '01'").front().value("EMP_NUMERONF"));
  }
  int conta(const QString& tabela) {
    return db().select("SELECT COUNT(*) AS N FROM " + tabela).front().value("N").toInt();
  }
  Row nota(const QString& numero) {
    const auto r = db().select("SELECT * FROM NFISCAL WHERE NF_EMPRESA = '01' AND NF_NUMERO = :N", {{"N", numero}});
    return r.empty() ? Row() : r.front();
  }
};

}  // namespace

TEST(NotaPedido, InvoicesTheChosenOrderWithItsItemsDueDatesAndLinks) {
  Nota n;
  n.p.adicionais = AdicionaisNF{QString(250, u'R'), "CORPO DA NOTA"};
  const NotaGerada nota = GeraNota(n.p);
  EXPECT_TRUE(nota.gravada);
  EXPECT_EQ(nota.numero, "000011");
  EXPECT_EQ(nota.tipo, "NF");
  EXPECT_EQ(n.contador(), "000011");

  const Row h = n.nota("000011");
  EXPECT_EQ(asText(h.value("NF_PEDIDO")), "000042");
  EXPECT_EQ(asText(h.value("NF_CLIENTE")), "000123");
  EXPECT_EQ(asText(h.value("NF_NATUREZA")), "5102");
  EXPECT_EQ(asDate(h.value("NF_EMISSAO")), QDate(2026, 3, 10));
  EXPECT_EQ(asText(h.value("NF_CLIENDERECO")).endsWith(", 100, FUNDOS"), true)
      << asText(h.value("NF_CLIENDERECO")).toStdString();
  EXPECT_EQ(asText(h.value("NF_CLICGC")), "12345678909");
  EXPECT_EQ(asText(h.value("NF_FATURA")), "True");
  EXPECT_EQ(asText(h.value("NF_USUARIO")), "ANA");
  EXPECT_EQ(asText(h.value("NF_ADICIONAIS")), QString(200, u'R'));
  EXPECT_EQ(asText(h.value("NF_ADICIONAIS2")), QString(50, u'R'));
  EXPECT_EQ(asText(h.value("NF_ADICIONAISCORPO")), "CORPO DA NOTA");
  // 16,98 + 74,70 + 6,60; ICMS 18% of the first two (3,06 + 13,45), the sugar's nature disables it.
  EXPECT_NEAR(h.value("NF_VALOR").toDouble(), 98.28, 0.0001);
  EXPECT_NEAR(h.value("NF_VLRICMS").toDouble(), 16.51, 0.0001);

  const auto itens = n.db().select("SELECT * FROM NFITENS WHERE NFI_CODIGO = '000011' ORDER BY NFI_SEQI");
  ASSERT_EQ(itens.size(), 3u);
  QStringList linhas;
  for (const Row& r : itens)
    linhas << asText(r.value("NFI_PRODUTO")) + " " + asText(r.value("NFI_DESCRICAO")) + " " +
                  QString::number(r.value("NFI_SEQI").toInt()) + " " +
                  QString::number(r.value("NFI_ALIQUOTAICMS").toDouble());
  EXPECT_EQ(linhas, QStringList({"0000001 ARROZ TIPO 1 PACOTE 1 18", "0000002 FEIJÃO CARIOCA 2 18",
                                 "0000003 AÇÚCAR CRISTAL 3 0"}));
  EXPECT_EQ(n.db().select("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000042' AND PEDVI_ATENDIDONF = 1").size(),
            3u);

  const auto link = n.db().select("SELECT * FROM PEDIVNF");
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(asText(link[0].value("PEDVNF_NFISCAL")), "000011");
  EXPECT_NEAR(link[0].value("PEDVNF_VLRPEDIDO").toDouble(), 98.28, 0.0001);

  QStringList vencs;
  for (const Row& r : n.db().select("SELECT * FROM NFVENCS ORDER BY NFV_DOCTO"))
    vencs << asText(r.value("NFV_DOCTO")) + " " + asDate(r.value("NFV_VENCDATA")).toString("dd/MM/yyyy") + " " +
                 QString::number(r.value("NFV_VALOR").toDouble());
  EXPECT_EQ(vencs, QStringList({"000011/1 10/03/2026 50", "000011/2 10/04/2026 74"}));
  QStringList parcelas;
  for (const Row& r : n.db().select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000042' ORDER BY PEDVV_DOCTO"))
    parcelas << asText(r.value("PEDVV_DOCTO")) + " " + asText(r.value("PEDVV_PROCESSA")) + " " +
                    QString::number(r.value("PEDVV_VALORORIGINAL").toDouble());
  EXPECT_EQ(parcelas, QStringList({"000011/1 True 50", "000011/2 True 74"}));

  const Row pedido = n.db().select("SELECT * FROM PEDIVE WHERE PEDV_NUMERO = '000042'").front();
  EXPECT_EQ(asText(pedido.value("PEDV_NF")), "True");
  EXPECT_EQ(asText(pedido.value("PEDV_NOTAFISCAL")), "000011");
  EXPECT_EQ(asText(pedido.value("PEDV_ATENDIMENTOPEDIDO")), "S");
  const Row outro = n.db().select("SELECT * FROM PEDIVE WHERE PEDV_NUMERO = '000043'").front();
  EXPECT_NE(asText(outro.value("PEDV_NF")), "True");
  EXPECT_TRUE(asText(outro.value("PEDV_NOTAFISCAL")).isEmpty());

  ASSERT_EQ(n.auditoria.size(), 6);
  EXPECT_EQ(
      n.auditoria[0],
      "000011|000123|Inclusão pelo Venda Balcão - NF Integral, item NF Código: 0000001, Descrição: ARROZ TIPO 1 "
      "PACOTE, Un: UN, Qtde: 3, Vlr Unit: 24,9, %ICMS:18,00, %IVA-ST: 0,00, %ICMS Subs.: 0,00, %IPI: 0,00, % Red.: "
      "0,00, Sit. Trib: 000, P/S: P");
  EXPECT_EQ(n.auditoria[3],
            "000011|000123|Inclusão Nota Fiscal pelo Venda Balcão - NF integral, referente ao Pedido Nº 000042");
  EXPECT_EQ(n.auditoria[5],
            "000011|000123|Inclusão pelo Venda Balcão de Vencimento, Documento: 000011/2, Vencimento: 10/04/2026, "
            "Valor: 74,00");
  n.inst.dialogos->verifyDone();
}

// Tax substitution on the goods whose tax situation asks for it: the header carries its base and value,
// and each instalment its share; without the dialog the company's and the nature's messages are used.
TEST(NotaPedido, TaxSubstitutionRaisesTheInstalments) {
  Nota n;
  n.inst.parametro("4.18.112", "Sim");
  n.db().exec("UPDATE SITTRIB SET STRI_TRATASUBTRIB = CASE STRI_CODIGO WHEN '060' THEN 'True' ELSE 'False' END");
  n.db().exec("UPDATE PRODUTO SET PRO_SITTRIB = '060', PRO_NAOSUBRBCICMSSUB = 'False' WHERE PRO_CODIGO = '0000001'");
  n.db().exec("UPDATE PEDIVEI SET PEDVI_IVAST = 40, PEDVI_ALIQUOTAICMSSUBST = 18 WHERE PEDVI_PRODUTO = '0000001'");
  ASSERT_TRUE(GeraNota(n.p).gravada);
  // Own ICMS 18% of 74,70 = 13,446; base 74,70 + 40% = 104,58; ST 18% of it less the own ICMS = 5,3784.
  const Row h = n.nota("000011");
  EXPECT_NEAR(h.value("NF_BASEICMSSUBSTITUICAO").toDouble(), 104.58, 0.0001);
  EXPECT_NEAR(h.value("NF_ICMSSUBSTITUICAO").toDouble(), 5.3784, 0.0001);
  EXPECT_NEAR(h.value("NF_VALOR").toDouble(), 103.6584, 0.0001);
  EXPECT_EQ(asText(h.value("NF_ADICIONAIS")), "MENSAGEM DA EMPRESA");
  EXPECT_EQ(asText(h.value("NF_ADICIONAISCORPO")), "VENDA");
  QList<double> valores;
  for (const Row& r :
       n.db().select("SELECT PEDVV_VALOR FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000042' ORDER BY PEDVV_DOCTO"))
    valores << r.value("PEDVV_VALOR").toDouble();
  ASSERT_EQ(valores.size(), 2);
  EXPECT_NEAR(valores[0], 50 + 2.6892, 0.0001);
  EXPECT_NEAR(valores[1], 74 + 2.6892, 0.0001);
}

// An invoice of this order already holding the next number (the counter fell behind): nothing is written,
// the counter catches up, and success is not claimed.
TEST(NotaPedido, OrdersOwnInvoiceAlreadyWrittenIsNotWrittenAgain) {
  Nota n;
  n.db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CLIENTE, NF_STATUS) VALUES "
      "('01', '000011', 'NF', '000042', '000123', 'I')");
  const NotaGerada nota = GeraNota(n.p);
  EXPECT_FALSE(nota.gravada);
  EXPECT_EQ(nota.numero, "000011");
  EXPECT_EQ(n.contador(), "000011");
  EXPECT_EQ(n.conta("NFITENS"), 0);
  EXPECT_EQ(n.conta("NFVENCS"), 0);
  EXPECT_TRUE(n.auditoria.isEmpty());
}

// Every refusal comes before an invoice number is taken: the counter and every table stay as they were.
TEST(NotaPedido, RefusalsTakeNoNumberAndWriteNothing) {
  struct Caso {
    const char* nome;
    std::function<void(Nota&)> prepara;
    DialogKind tipo;
    const char* titulo;  // nullptr: not checked
    const char* texto;
    bool aborta;
  };
  const std::vector<Caso> casos = {
      {"unprinted invoice",
       [](Nota& n) {
         n.db().exec(
             "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CLIENTE, NF_CLIRAZAO, "
             "NF_USUARIO) VALUES ('01', '000005', 'NF', '000001', '000123', 'JOSE', 'BETO')");
       },
       DialogKind::Warning, nullptr,
       " Nota Fiscal sendo gerada por outro usuário Nº: 000005 - Cliente: 000123-JOSE - Usuário: BETO, não é possível "
       "continuar antes de imprimi-la! \r",
       true},
      {"user without company", [](Nota& n) { n.inst.parametro("4.18.270", "Sim"); }, DialogKind::Warning,
       "VENDRINO - Atenção", "Tipo da nota não econtado! Favor verificar no cadastro de Empresas. ", true},
      {"blank nature", [](Nota& n) { n.db().exec("UPDATE INF_CLIENTE SET NATOPEDUF = ''"); }, DialogKind::Notice,
       nullptr, "Natureza da Operação está em branco,\rFavor informar uma Natureza.", true},
      {"number of another order",
       [](Nota& n) {
         n.db().exec(
             "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUS) VALUES "
             "('01', '000011', 'NF', '000099', 'I')");
       },
       DialogKind::Notice, nullptr, "Número de NF não pertence a este Pedido!", true},
      {"number below the last",
       [](Nota& n) {
         n.db().exec(
             "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUS) VALUES "
             "('01', '000050', 'NF', '000099', 'I')");
       },
       DialogKind::Warning, nullptr,
       "ATENÇÃO! A última Nota Fiscal gravada foi número 000050! Não é possível gerar uma Nota Fiscal com número "
       "inferior a esse!",
       true},
      {"no order", [](Nota& n) { n.p.pedido = "000077"; }, DialogKind::Notice, nullptr,
       "Pedido não encontrado! Tente finalizar o pedido antes de gerar a Nota Fiscal", false},
      {"blank order", [](Nota& n) { n.p.pedido = ""; }, DialogKind::Notice, nullptr,
       "Por favor, é necessário finalizar o pedido antes de gerar um Cupom Fiscal!", false},
      {"no items", [](Nota& n) { n.db().exec("DELETE FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000042'"); },
       DialogKind::Notice, nullptr, "Não há ítens nesse pedido. Não é possível emitir Nota Fiscal!", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Nota n;
    c.prepara(n);
    const int notas = n.conta("NFISCAL");
    caixa(*n.inst.dialogos, c.tipo, c.titulo ? std::optional<QString>(c.titulo) : std::nullopt, QString(c.texto));
    if (c.aborta)
      EXPECT_THROW(GeraNota(n.p), vd::SilentAbort);
    else
      EXPECT_TRUE(GeraNota(n.p).numero.isEmpty());
    EXPECT_EQ(n.contador(), "000010");
    EXPECT_EQ(n.conta("NFISCAL"), notas);
    EXPECT_EQ(n.conta("NFITENS") + n.conta("NFVENCS") + n.conta("PEDIVNF"), 0);
    EXPECT_TRUE(n.auditoria.isEmpty());
    n.inst.dialogos->verifyDone();
  }
}

// A failure halfway (the database refusing a due date) undoes the whole invoice: no header, items or
// links, the items not flagged, the counter as it was, and no audit row.
TEST(NotaPedido, AFailureHalfwayLeavesNothingWritten) {
  Nota n;
  n.db().exec("CREATE EXCEPTION VENC_RECUSADO 'vencimento recusado'");
  n.db().exec("CREATE TRIGGER NFVENCS_RECUSA FOR NFVENCS BEFORE INSERT AS BEGIN EXCEPTION VENC_RECUSADO; END");
  EXPECT_THROW(GeraNota(n.p), vd::DbError);
  EXPECT_EQ(n.contador(), "000010");
  EXPECT_EQ(n.conta("NFISCAL") + n.conta("NFITENS") + n.conta("PEDIVNF"), 0);
  EXPECT_EQ(n.db().select("SELECT * FROM PEDIVEI WHERE PEDVI_ATENDIDONF = 1").size(), 0u);
  EXPECT_EQ(n.db().select("SELECT * FROM PEDIVEV WHERE PEDVV_DOCTO LIKE '000011%'").size(), 0u);
  EXPECT_TRUE(n.auditoria.isEmpty());
}

// From the sale screen: success is said after the rows are written, then the invoice is shown for printing
// and its print audited.
TEST(NotaPedido, SaleScreenSaysSuccessOnlyForAWrittenInvoice) {
  Nota n;
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.sessao().Empresa = "01";
  venda.sessao().UsuarioLogado = "ANA";
  ::funcoes::contexto().Empresa = "01";
  venda.setPanel(6, "10/03/2026");
  auto& d = *n.inst.dialogos;
  aviso(d, "NF gravada com sucesso!");
  d.expect(std::nullopt, QStringLiteral("Página 1 de 1")).act([](QDialog& previa) {
    EXPECT_TRUE(previa.windowTitle().endsWith("NotaFiscalRB.fr3")) << previa.windowTitle().toStdString();
    previa.accept();
  });
  GeraNota(venda, "000042", std::nullopt);
  d.verifyDone();
  // Shown, the invoice no longer waits to be printed.
  EXPECT_EQ(asText(n.nota("000011").value("NF_STATUS")), "I");
  const auto log = n.db().select("SELECT LOG_PEDIDO, LOG_MODULO, LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(asText(log.back().value("LOG_OBSERVACAO")),
            "Impressão pelo Venda Balcão - NF Integral, Nota Fiscal Nº 000011");
  EXPECT_EQ(asText(log.back().value("LOG_MODULO")), "Nt Fiscal");
  EXPECT_EQ(asText(log.front().value("LOG_PEDIDO")), "000011");

  // The counter set back, the invoice printed: the order's invoice holds the next number, so nothing is
  // written and success is not claimed.
  n.db().exec("UPDATE EMPRESA SET EMP_NUMERONF = '000010'");
  aviso(d, "A Nota Fiscal Nº 000011 deste pedido já estava gravada.");
  d.expect(std::nullopt, QStringLiteral("Página 1 de 1")).act([](QDialog& previa) { previa.accept(); });
  GeraNota(venda, "000042", std::nullopt);
  d.verifyDone();
}

namespace {

QString rodar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// The paper the installation names for the invoice print: the names exactly as written, any other name
// (a lower-case one, an empty or unknown one, "Default") is Letter, "Custom" keeps the template's size.
TEST(NotaPedido, InvoicePaperByName) {
  struct Caso {
    const char* nome;
    QSizeF tamanho;
  };
  const QSizeF carta{215.9, 279.4};
  for (const Caso& c :
       {Caso{"A4", {210, 297}}, Caso{"Legal", {215.9, 355.6}}, Caso{"A5", {148, 210}}, Caso{"Letter", carta},
        Caso{"a4", carta}, Caso{"", carta}, Caso{"Oficio", carta}, Caso{"Default", carta}, Caso{"Custom", QSizeF()}})
    EXPECT_EQ(PapelNotaFiscal(c.nome), c.tamanho) << c.nome;
}

// The printed invoice's page: issuer, number, recipient, each item with its tax data in sequence, the
// totals (ICMS only on the goods whose nature keeps it), the due dates and the additional texts.
TEST(NotaPedido, InvoicePrintPageModel) {
  Nota n;
  n.p.adicionais = AdicionaisNF{"ENTREGA NO PORTÃO AZUL", "PEDIDO DO BALCÃO"};
  n.db().exec("UPDATE EMPRESA SET EMP_RAZAO = 'MERCADO SAO JOAO LTDA' WHERE EMP_CODIGO = '01'");
  const NotaGerada nota = GeraNota(n.p);
  const auto r = PreparaNotaFiscal(n.db(), "01", nota.numero, nota.tipo, "A4");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].size, QSizeF(210, 297));
  const QStringList t = r.texts();
  qsizetype de = 0;
  for (const QString& e : {"MERCADO SAO JOAO LTDA",
                           "NOTA FISCAL",
                           "Nº 000011",
                           "Tipo NF - Pedido 000042",
                           "Natureza: 5102",
                           "Emissão: 10/03/2026",
                           "JOSÉ DA CONCEIÇÃO",
                           "Cód. 000123",
                           "0000001",
                           "ARROZ TIPO 1 PACOTE",
                           "3,000",
                           "24,9000",
                           "74,70",
                           "18,00",
                           "0000002",
                           "FEIJÃO CARIOCA",
                           "16,98",
                           "0000003",
                           "AÇÚCAR CRISTAL",
                           "6,60",
                           "0,00",
                           "91,68",
                           "16,51",
                           "98,28",
                           "98,28",
                           "13,78",
                           "000011/1  10/03/2026  50,00     000011/2  10/04/2026  74,00",
                           "PEDIDO DO BALCÃO",
                           "ENTREGA NO PORTÃO AZUL"}) {
    const qsizetype i = t.indexOf(e, de);
    ASSERT_GE(i, 0) << e.toStdString() << " after " << de << ":\n" << t.join(u'\n').toStdString();
    de = i + 1;
  }
}

// Through the installation's paper (4.18.062) to a PDF: its text in reading order, the page on that paper,
// the invoice then printed; an invoice that is not there is a notice and nothing is marked.
TEST(NotaPedido, InvoicePrintToPdfMarksItPrinted) {
  Nota n;
  n.inst.parametro("4.18.062", "A4");
  const NotaGerada nota = GeraNota(n.p);
  ContextoImpressao ctx;
  ctx.db = &n.db();
  ctx.empresa = "01";
  ctx.pastaPrograma = n.inst.pasta();
  ctx.saida = {SaidaRelatorio::Modo::Pdf, n.inst.arquivo("nota.pdf")};
  EXPECT_TRUE(asText(n.nota(nota.numero).value("NF_STATUS")).isEmpty());
  ASSERT_TRUE(ImprimeNotaFiscal(ctx, nota.numero, nota.tipo));
  const QString texto = rodar("pdftotext", {"-layout", ctx.saida.destino, "-"});
  qsizetype de = 0;
  for (const char* e : {"NOTA FISCAL", "000011", "JOSÉ DA CONCEIÇÃO", "ARROZ TIPO 1 PACOTE", "FEIJÃO CARIOCA",
                        "AÇÚCAR CRISTAL", "16,51", "98,28", "000011/2", "MENSAGEM DA EMPRESA"}) {
    const qsizetype i = texto.indexOf(QString::fromUtf8(e), de);
    ASSERT_GE(i, 0) << e << "\n" << texto.toStdString();
    de = i + 1;
  }
  EXPECT_TRUE(rodar("pdfinfo", {ctx.saida.destino}).contains("(A4)"));
  EXPECT_EQ(asText(n.nota(nota.numero).value("NF_STATUS")), "I");

  n.db().exec("UPDATE NFISCAL SET NF_STATUS = NULL");
  ctx.saida.destino = n.inst.arquivo("outra.pdf");
  mensagem(*n.inst.dialogos, "Nota Fiscal Nº 000099 (NF) não encontrada.");
  EXPECT_FALSE(ImprimeNotaFiscal(ctx, "000099", "NF"));
  EXPECT_FALSE(QFile::exists(ctx.saida.destino));
  EXPECT_TRUE(asText(n.nota(nota.numero).value("NF_STATUS")).isEmpty());
  n.inst.dialogos->verifyDone();
}

namespace {

// Every field code of the pre-printed invoice form, each laid out 30 x 4 mm at (5, 10) of its band, in Courier 8.
void PosicionaFormulario(Database& db) {
  const char* codigos[] = {"016", "017", "018", "019", "020", "025", "026", "030", "035", "045", "050", "055",
                           "060", "065", "070", "075", "080", "085", "090", "095", "100", "105", "110", "115",
                           "120", "125", "130", "135", "140", "145", "150", "155", "160", "165", "170", "175",
                           "180", "185", "190", "195", "200", "203", "205", "210", "215", "220", "225", "230",
                           "235", "240", "245", "250", "255", "260", "265", "270", "275", "280", "285", "290",
                           "295", "300", "305", "310", "315", "320", "325", "330", "335", "340", "345", "350",
                           "355", "360", "365", "370", "375", "380", "385", "390", "395", "411"};
  const auto linha = [&](const QString& campo, int esquerda, int topo, int altura, int largura) {
    db.exec(
        "INSERT INTO CONFIGNF (CAMPO, DESCRICAO, FONTE, TAMANHO, ESQUERDA, TOPO, ALTURA, LARGURA) VALUES (:C, :C, "
        "'Courier', 8, :E, :T, :A, :L)",
        {{"C", campo}, {"E", esquerda}, {"T", topo}, {"A", altura}, {"L", largura}});
  };
  linha("001", 0, 0, 300, 200);
  linha("005", 0, 0, 80, 200);
  linha("010", 0, 0, 5, 200);
  linha("015", 0, 0, 90, 200);
  for (const char* c : codigos) linha(c, 5, 10, 4, 30);
}

void MudaPosicao(Database& db, const char* campo, int esquerda, int topo, int altura, int largura) {
  db.exec("UPDATE CONFIGNF SET ESQUERDA = :E, TOPO = :T, ALTURA = :A, LARGURA = :L WHERE CAMPO = :C",
          {{"C", campo}, {"E", esquerda}, {"T", topo}, {"A", altura}, {"L", largura}});
}

std::vector<vd::report::PreparedItem> Itens(const vd::report::PreparedReport& r, const QString& nome) {
  std::vector<vd::report::PreparedItem> v;
  for (const auto& i : r.pages.at(0).items)
    if (i.name == nome) v.push_back(i);
  return v;
}

}  // namespace

// On an installation that laid its pre-printed form out, only the invoice's fields print, each where its row
// puts it within its band (the header at the top, the items one detail band after the other, the footer at the
// bottom of the form's own page size), in the row's font; a field without width and height does not print.
TEST(NotaPedido, PrePrintedFormPlacesEachFieldByItsRow) {
  Nota n;
  Database& db = n.db();
  const NotaGerada nota = GeraNota(n.p);
  PosicionaFormulario(db);
  db.exec("UPDATE CONFIGNF SET FONTE = 'Courier New', TAMANHO = 11 WHERE CAMPO = '025'");
  struct Caso {
    const char* campo;
    const char* objeto;
    QRectF esperado;  // on the page, mm
    QString texto;
  };
  const Caso casos[] = {
      {"025", "NumeroNota", {170, 12, 25, 6}, "000011"},
      {"045", "Nome", {10, 40, 120, 5}, "JOSÉ DA CONCEIÇÃO  -  000123"},
      {"090", "Emissao", {150, 40, 30, 5}, "10/03/2026"},
      {"105", "Numero1", {10, 60, 25, 4}, "000011/1"},
      {"130", "Valor2", {60, 66, 25, 4}, "74,00"},
      // The first item's row at the top of the detail, below the 80 mm header.
      {"195", "Codigo", {2, 81, 15, 4}, "0000001"},
      {"210", "Situacao", {40, 81, 5, 0}, "000"},  // no height but a width: still printed
      // The footer: 300 - 90 = 210 mm from the top.
      {"305", "ValorTotalNota", {160, 240, 35, 5}, "98,28"},
      {"385", "QRAdicionais", {10, 220, 150, 25}, "MENSAGEM DA EMPRESA"},
  };
  for (const Caso& c : casos) {
    const QRectF& e = c.esperado;
    const QRectF& r = c.campo == QStringLiteral("195") || c.campo == QStringLiteral("210")   ? e.translated(0, -80)
                      : c.campo == QStringLiteral("305") || c.campo == QStringLiteral("385") ? e.translated(0, -210)
                                                                                             : e;
    MudaPosicao(db, c.campo, int(r.left()), int(r.top()), int(r.height()), int(r.width()));
  }
  MudaPosicao(db, "060", 30, 30, 0, 0);  // the district is not printed
  const auto rel = PreparaNotaFiscal(db, "01", nota.numero, nota.tipo, "A4");
  ASSERT_EQ(rel.pages.size(), 1u);
  EXPECT_EQ(rel.pages[0].size, QSizeF(200, 300));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.objeto);
    const auto itens = Itens(rel, c.objeto);
    ASSERT_FALSE(itens.empty());
    EXPECT_EQ(itens[0].rect, c.esperado);
    EXPECT_TRUE(itens[0].text.contains(c.texto)) << itens[0].text.toStdString();
  }
  // One detail band per item, each 5 mm below the one before.
  const auto codigos = Itens(rel, "Codigo");
  ASSERT_EQ(codigos.size(), 3u);
  EXPECT_EQ(codigos[1].rect.top(), 86);
  EXPECT_EQ(codigos[2].rect.top(), 91);
  EXPECT_EQ(codigos[2].text, "0000003");
  const auto numero = Itens(rel, "NumeroNota");
  EXPECT_EQ(numero[0].style.fontFamily, "Courier New");
  EXPECT_EQ(numero[0].style.fontSize, 11);
  EXPECT_EQ(Itens(rel, "Nome")[0].style.fontFamily, "Courier");
  EXPECT_TRUE(Itens(rel, "Bairro").empty());
  // The orders' line just below the additional texts, 40 mm high.
  ASSERT_EQ(Itens(rel, "QRPedidos").size(), 1u);
  EXPECT_EQ(Itens(rel, "QRPedidos")[0].rect, QRectF(10, 210 + 10 + 25 + 1, 150, 40));
  // The form carries its own captions and boxes: none of the plain invoice's is printed.
  EXPECT_FALSE(rel.texts().contains("NOTA FISCAL"));
  for (const auto& i : rel.pages[0].items) EXPECT_FALSE(i.name.isEmpty()) << i.text.toStdString();
}

// A field code without its row, a row with a negative measure, or a form without size is a notice naming the
// code: nothing printed and the invoice still waiting for its print.
TEST(NotaPedido, PrePrintedFormWithAMissingOrDamagedRowIsANotice) {
  struct Caso {
    const char* sql;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"DELETE FROM CONFIGNF WHERE CAMPO = '305'",
       "O campo 305 - VALOR TOTAL DA NOTA não tem posição na configuração da Nota Fiscal (CONFIGNF)."},
      {"DELETE FROM CONFIGNF WHERE CAMPO = '010'",
       "O campo 010 - DETALHE não tem posição na configuração da Nota Fiscal (CONFIGNF)."},
      {"UPDATE CONFIGNF SET ESQUERDA = -3 WHERE CAMPO = '025'",
       "A posição do campo 025 - NÚMERO DA NOTA FISCAL na configuração da Nota Fiscal (CONFIGNF) é inválida: "
       "medidas e tamanho da fonte não podem ser negativos."},
      {"UPDATE CONFIGNF SET ALTURA = 0 WHERE CAMPO = '001'",
       "O formulário da Nota Fiscal (campo 001 da configuração CONFIGNF) precisa de altura e largura."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    Nota n;
    const NotaGerada nota = GeraNota(n.p);
    PosicionaFormulario(n.db());
    n.db().exec(c.sql);
    ContextoImpressao ctx;
    ctx.db = &n.db();
    ctx.empresa = "01";
    ctx.pastaPrograma = n.inst.pasta();
    ctx.saida = {SaidaRelatorio::Modo::Pdf, n.inst.arquivo("nota.pdf")};
    mensagem(*n.inst.dialogos, QString::fromUtf8(c.mensagem));
    EXPECT_FALSE(ImprimeNotaFiscal(ctx, nota.numero, nota.tipo));
    EXPECT_FALSE(QFile::exists(ctx.saida.destino));
    EXPECT_TRUE(asText(n.nota(nota.numero).value("NF_STATUS")).isEmpty());
    n.inst.dialogos->verifyDone();
  }
}
