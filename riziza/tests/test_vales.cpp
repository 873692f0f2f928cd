// Debit vouchers and contra-vales of an order and the drawer opened through the receipt printer: the
// vouchers' text read from embedded Firebird, the jobs received by a receipt printer listening on 127.0.0.1,
// the drawer pulse written to the printer's port.
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/core/cp1252.h"
#include "riziza/caixa_vales.h"
#include "riziza/tests/fixture.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// The fixture most tests in this group share: an installation with order 000050 of company 01,
// sold to customer 000002, that has neither instalments nor items yet. Each test adds its own with
// parcela and item, so the constructor alone gives an order with nothing owed.
struct Vales {
  Instalacao inst;
  Vales() {
    Database& db = inst.db();
    ::funcoes::contexto().conexao = db.conexaoCompartilhada();  // the general parameters' reader
    // The general switch for both kinds of slip: once a test sets it to Não,
    // LinhasComprovanteDebito returns an empty list even for an instalment that would print.
    inst.parametro("4.18.107", "Sim");
    // Off by default here; the items test sets it to Sim before it expects item lines in the
    // voucher.
    inst.parametro("4.18.316", "Não");
    inst.parametro("4.18.518", "Sim");
    db.exec(
        "UPDATE EMPRESA SET EMP_ENDERECO = 'RUA DAS FLORES', EMP_NUMERO = '10', EMP_CIDADE = 'CAMPINAS', "
        "EMP_ESTADO = 'SP', EMP_CEP = '13010000' WHERE EMP_CODIGO = '01'");
    // The accents in the name and the bare digits of the CPF are there on purpose: the voucher is
    // expected to print the name without accents and the CPF with its dots and dash.
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_TIPOCGCCPF) VALUES ('000002', 'MARIA "
        "CONCEIÇÃO', '52998224725', 'F')");
    db.exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_IMPRIMEVINCULADO, COB_MENSAGEM) VALUES "
        "('CREDIÁRIO', 'AP', 'True', NULL)");
    // This updates a row that the installation must already hold; an UPDATE that matched nothing
    // would raise no error, and the contra-vale test would then miss its message lines. The text
    // is 54 + 46 = 100 characters with a change of letter at the point where the line is expected
    // to break.
    db.exec("UPDATE COBRA SET COB_MENSAGEM = :M WHERE COB_DESCRICAO = 'DINHEIRO'",
            {{"M", QString(54, 'A') + QString(46, 'B')}});
    // The voucher prints several of these columns back: the date as 10/03/2026, PEDV_CCF as the
    // coupon number, and the salesperson and register on its last line of text.
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_REPRESENTANTE, "
        "PEDV_CAIXA, PEDV_CCF) VALUES ('01', '000050', '000002', '2026-03-10', '0001', '101', '000123')");
  }
  // Adds an unpaid instalment (PEDVV_BAIXADOSN 'N'). The payment form decides whether it gets a
  // debit voucher, and a negative value makes it a contra-vale. The default due date is 30 days
  // after the order's.
  void parcela(const QString& docto, const QString& cobranca, double valor, const QString& venc = "2026-04-09") {
    inst.db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA, PEDVV_BAIXADOSN) VALUES ('01', '000050', '000002', :V, :D, :VL, "
        ":C, 'N')",
        {{"V", venc}, {"D", docto}, {"VL", valor}, {"C", cobranca}});
  }
  // Adds one product and the order line that sells it. The code is six zeros plus seq, so seq must
  // stay between 1 and 9 to keep seven characters. acresDesc is signed, a discount being negative:
  // 2 at 10 with -2 stores a total of 18.
  void item(int seq, double qtde, double unit, double acresDesc, const char* arredonda) {
    inst.db().exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_CODIGOBARRA, PRO_NOMEREDUZIDO, "
        "PRO_UNIDADE, PRO_DEPTOFIS, PRO_ARREDONDATRUNCA, PRO_TRATAGRADE) VALUES ('01', :C, 'ARROZ', "
        "'7891000100103', 'ARROZ 5KG', 'UN', '', :A, 'False')",
        {{"C", QString("000000%1").arg(seq)}, {"A", arredonda}});
    inst.db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_ACRESDESC, PEDVI_VALORTOTAL) VALUES ('01', '000050', :C, :S, :Q, :U, :A, "
        ":T)",
        {{"C", QString("000000%1").arg(seq)},
         {"S", seq},
         {"Q", qtde},
         {"U", unit},
         {"A", acresDesc},
         {"T", qtde * unit + acresDesc}});
  }
};

// A receipt printer on the network: the jobs it received, one per connection.
struct ImpressoraRede {
  QTcpServer servidor;
  // No port is given, so the system picks a free one; porta() can be read only after this has
  // succeeded.
  ImpressoraRede() { EXPECT_TRUE(servidor.listen(QHostAddress::LocalHost)); }
  QString porta() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(servidor.serverPort()); }
  // Call it after the printing is done: the system completes connections to a listening port by
  // itself, so finished jobs wait here to be read. Each connection is read until the sender closes
  // it or stays silent for two seconds.
  QList<QByteArray> trabalhos() {
    QList<QByteArray> r;
    while (servidor.hasPendingConnections() || servidor.waitForNewConnection(2000)) {
      QTcpSocket* s = servidor.nextPendingConnection();
      if (!s) break;
      QByteArray dados;
      while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(2000)) dados += s->readAll();
      // Picks up bytes that were already buffered when the sender's disconnection ended the loop
      // above.
      dados += s->readAll();
      r << dados;
      // After the first job a further one gets only 200 ms to appear; without this exit the outer
      // loop would end each call with a full two-second wait.
      if (!servidor.hasPendingConnections() && !servidor.waitForNewConnection(200)) break;
    }
    return r;
  }
};

TEST(Vales, DebitVouchersOfTheLinkedInstalmentsWithACutAndTheHeaderBetween) {
  Vales t;
  t.parcela("000050/1", "CREDIÁRIO", 50);
  t.parcela("000050/2", "CREDIÁRIO", 30, "2026-05-09");
  t.parcela("000050/3", "DINHEIRO", 20);  // a payment form that prints no voucher
  const QStringList l = LinhasComprovanteDebito(t.inst.db(), "01", "000050");
  // The list starts with a five-line company header; the first voucher's own 24 lines follow from
  // index 5.
  const QStringList cabecalho = l.mid(0, 5);
  EXPECT_EQ(cabecalho[0], "<CE><N>LOJA CENTRO</N></CE>");
  EXPECT_EQ(cabecalho[4], "</linha_dupla>");
  const QStringList primeiro = l.mid(5, 24);
  EXPECT_EQ(primeiro, (QStringList{"</fn>",
                                   "<CE><N>COMPROVANTE DE DEBITO</N></CE>",
                                   "",
                                   "<CE>CREDIARIO</CE>",
                                   "",
                                   "<ae>Reconheco a exatidao do debito abaixo e</ae>",
                                   "<ae>comprometo-me a liquida-lo no vencimento.</ae>",
                                   "",
                                   "<ae>Numero Pedido..: 000050</ae>",
                                   "<ae>Valor Pendente.: R$ 50,00</ae>",
                                   "<ae>Data Pedido....: 10/03/2026</ae>",
                                   "<ae>Dt. Vencimento.: 09/04/2026</ae>",
                                   "<ae>Num. Cupom SAT.: 000123</ae>",
                                   "",
                                   "",
                                   "</e></fn>",
                                   "Assinatura:_______________________________",
                                   "",
                                   "<ae>000002 - MARIA CONCEICAO</e>",
                                   "<ae>CPF...........: 529.982.247-25 </ae>",
                                   "",
                                   "<ae>Vendedor......: 0001 - JOÃO VENDEDOR Caixa: 101</ae>",
                                   "",
                                   ""}))
      << primeiro.join('\n').toStdString();
  // Two vouchers give one cut, placed between them, and the header repeated for the second; the
  // DINHEIRO instalment adds nothing to any of these counts.
  EXPECT_EQ(l.count("</corte_total>"), 1);
  EXPECT_EQ(l.count("<CE><N>LOJA CENTRO</N></CE>"), 2);
  EXPECT_EQ(l.count("<ce>*Sem Valor Fiscal*</ce>"), 2);
  EXPECT_TRUE(l.contains("<ae>Valor Pendente.: R$ 30,00</ae>"));
  EXPECT_EQ(l.last(), "");
}

TEST(Vales, TheItemsBlockShowsUnitPriceAndValueAfterTheItemsDiscount) {
  struct Caso {
    const char* nome;
    // Given as the parameter's text: "três" is no number, and the quantity is then expected with
    // two decimals.
    const char* casasQtde;
    const char* arredonda;
    const char* linhaQtde;
  };
  const Caso casos[] = {
      {"two quantity decimals by default", "três", "A", "2,00      UN         11,00                 22,00"},
      {"three quantity decimals", "3", "T", "2,000     UN         11,00                 22,00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new installation for each case, because item and parcela insert rows under fixed keys.
    Vales t;
    t.inst.parametro("4.18.316", "Sim");
    t.inst.parametro("4.18.090", c.casasQtde);
    t.parcela("000050/1", "CREDIÁRIO", 20);
    t.item(1, 2, 10, -2, c.arredonda);
    const QStringList l = LinhasComprovanteDebito(t.inst.db(), "01", "000050");
    const int i = int(l.indexOf("<ae>ITEM CODIGO         DESCRICAO                   </ae>"));
    ASSERT_GE(i, 0);
    // The item's three lines start three lines below the column heading found above.
    EXPECT_EQ(l.mid(i + 3, 3), (QStringList{"001  7891000100103  ARROZ 5KG                   ", c.linhaQtde,
                                            "<ae>Desconto             -2,00                 20,00</ae>"}));
    // The order line's stored total, 2 × 10 − 2 = 18. The 20,00 on the next line is the
    // instalment's value and does not depend on the items.
    EXPECT_TRUE(l.contains("<ad> Subtotal: R$ 18,00</ad>"));
    EXPECT_TRUE(l.contains("<ad>CREDIARIO R$ 20,00</ad>"));
  }
}

TEST(Vales, NothingToPrintWithoutTheParameterOrAnInstalmentOwed) {
  Vales t;
  t.parcela("000050/1", "DINHEIRO", 50);
  EXPECT_TRUE(LinhasComprovanteDebito(t.inst.db(), "01", "000050").isEmpty());
  // Now there is an instalment that would print, so only the parameter can explain the empty list
  // that follows.
  t.parcela("000050/2", "CREDIÁRIO", 30);
  t.inst.parametro("4.18.107", "Não");
  EXPECT_TRUE(LinhasComprovanteDebito(t.inst.db(), "01", "000050").isEmpty());
  EXPECT_TRUE(LinhasContraVale(t.inst.db(), "01", "000050").isEmpty());
}

TEST(Vales, AContraValeIsPrintedTwiceAsTwoJobs) {
  Vales t;
  // The negative sign marks the credit; the slip shows the amount without it, in figures and in
  // words.
  t.parcela("000050/1", "DINHEIRO", -15.30);
  const QStringList l = LinhasContraVale(t.inst.db(), "01", "000050");
  EXPECT_TRUE(l.contains("<ae>VALOR DO DOCUMENTO: R$ 15,30</ae>"));
  EXPECT_TRUE(l.contains("<c>QUINZE REAIS E TRINTA CENTAVOS</fn>")) << l.join('\n').toStdString();
  // QStringList::contains compares whole entries, so these two checks prove that the 100-character
  // message was split exactly after the 54th character.
  EXPECT_TRUE(l.contains(QString(54, 'A')));
  EXPECT_TRUE(l.contains(QString(46, 'B')));
  EXPECT_TRUE(l.contains(QStringLiteral("<ae>Vendedor: 0001 - JOÃO VENDEDOR   Caixa: 101</ae>")));

  ImpressoraRede impressora;
  // The printer has to be listening before this is written, since its port number is known only
  // then.
  t.inst.escreve("ParamNFCe.ini", "[NFCe]\r\nMarca=EPSON\r\nPorta=" + impressora.porta() + "\r\n");
  ImprimeContraVale(t.inst.db(), false, "01", "000050");
  const auto jobs = impressora.trabalhos();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[0], jobs[1]);
  EXPECT_TRUE(jobs[0].contains("CONTRA-VALE"));
  EXPECT_TRUE(jobs[0].contains("R$ 15,30"));
}

TEST(Vales, TheDrawerOpensThroughTheReceiptPrinterOnlyWhenEnabled) {
  struct Caso {
    const char* nome;
    bool sat;
    const char* arquivo;
    const char* conteudo;
    // Bytes expected at the printer's port; empty means that nothing may be written. The first
    // case gives its length explicitly because the sequence contains a zero byte, at which a plain
    // C string would end.
    QByteArray pulso;
  };
  const Caso casos[] = {
      {"NFC-e, drawer on", false, "ParamNFCe.ini", "[NFCe]\r\nMarca=ELGIN\r\nGaveta=1\r\nPorta=%1\r\n",
       QByteArray("\x1B\x70\x00\x19\xFA", 5)},
      {"NFC-e, drawer off", false, "ParamNFCe.ini", "[NFCe]\r\nMarca=ELGIN\r\nGaveta=0\r\nPorta=%1\r\n", {}},
      {"SAT, Bematech, drawer on", true, "ParamSAT.ini",
       "[ConfImp]\r\nTipoImpressao=0\r\nModeloImp=1\r\nGaveta=1\r\nPortaEscPos=%1\r\n", QByteArray("\x1B\x76\x8C", 3)},
      {"SAT, drawer off",
       true,
       "ParamSAT.ini",
       "[ConfImp]\r\nTipoImpressao=0\r\nModeloImp=1\r\nGaveta=0\r\nPortaEscPos=%1\r\n",
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Vales t;
    // The port is a plain file that the test does not create, so its mere existence afterwards
    // shows that the port was opened for writing.
    const QString porta = t.inst.arquivo("gaveta.prn");
    t.inst.escreve(c.arquivo, QString(c.conteudo).arg(porta));
    AbreGavetaPosPrinter(c.sat);
    QFile f(porta);
    if (c.pulso.isEmpty()) {
      EXPECT_FALSE(f.exists());
      continue;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.pulso);
  }
}

TEST(Vales, ADrawerThatCannotBeReachedIsReported) {
  Vales t;
  // The folder "nada" is not created, so the port cannot be opened and the failure path runs.
  t.inst.escreve("ParamNFCe.ini",
                 "[NFCe]\r\nMarca=EPSON\r\nGaveta=1\r\nPorta=" + t.inst.arquivo("nada/gaveta.prn") + "\r\n");
  mensagem(*t.inst.dialogos, [](const QString& texto) { EXPECT_TRUE(texto.contains("gaveta.prn")); });
  AbreGavetaPosPrinter(false);
  t.inst.dialogos->verifyDone();
}

}  // namespace
