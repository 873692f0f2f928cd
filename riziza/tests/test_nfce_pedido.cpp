// The NFC-e of a counter order on embedded Firebird: its issue through the installation's invoice-row store
// (rows, counter, the order's link, the issuing program's arguments), the checks that stop it with nothing
// written, the customer's registration, the re-issue with its renumbering, and "Gerar NFC-e" of the order list.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/guard.h"
#include "riziza/clienteb.h"
#include "riziza/conspedidob.h"
#include "riziza/fechamento_documento.h"
#include "riziza/funcoesnfce.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"

namespace riziza::teste {
namespace {

// Title of the progress window; the issue test expects it to have been shown three times, with no
// answer needed from the dialog script.
const QString kProgresso = QStringLiteral("Vendrino - Gerando NFC-e");

// Order 000100 of customer 000002 (complete, SP) in company 01 (SP, type "NC", last NFC-e 000122, ISS 2%):
// rice 2 x 21,90, chicken 1,5 x 12,00 and the rice taken back; paid in cash and by credit card.
struct Nfce {
  // The fixture owns its installation through this member, and db() and dialogos() only hand out
  // references into it. A table-driven test that builds one Nfce per case therefore starts each
  // case from the same order and counter.
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  Nfce() {
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    // The refusal test turns 4.18.519 to "Não" to get the issue stopped, and the registration test
    // turns 4.18.228 to "Não" to get the CPF and CNPJ tests, so both start here at "Sim".
    v.inst.parametro("4.18.270", "Não");
    v.inst.parametro("4.18.519", "Sim");
    v.inst.parametro("4.18.228", "Sim");
    // The counter holds the last number used, so the next NFC-e of this fixture is 000122 + 1 =
    // 000123, the number most tests expect or plant beforehand.
    db().exec(
        "UPDATE EMPRESA SET EMP_ESTADO = 'SP', EMP_TIPONFCE = 'NC', EMP_NUMERONFCE = '000122', EMP_ISS = 2 "
        "WHERE EMP_CODIGO = '01'");
    v.inst.ajusta("UPDATE INF_CLIENTE SET CLIENTEVISTA = '000001', CFOP_NFCE = '5102'");
    db().exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CEP, CLI_CIDADE, "
        "CLI_ESTADO, CLI_IE, CLI_TELEFONE, CLI_TIPOCGCCPF, CLI_CGCCPF) VALUES ('000002', 'MARIA DA SILVA', 'RUA DAS "
        "FLORES', '12', 'CENTRO', '13010050', 'CAMPINAS', 'SP', '123456789', '1932345678', 'F', '529.982.247-25')");
    // The second payment of the order uses this kind. It is the one the card dialog is asked for;
    // the cash payment gets no dialog.
    db().exec(
        "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_FORMPAGNFCE) VALUES ('CREDITO', 'CC', 'Cartao "
        "Credito')");
    // PEDV_NOTAFISCAL is left out, so the order starts without an NFC-e. That column is what the
    // tests read to see whether an issue linked the order to its invoice.
    db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA, PEDV_CAIXA, PEDV_NF, PEDV_STATUS, PEDV_CLIENTE, "
        "PEDV_REPRESENTANTE) VALUES ('01', '000100', :D, '001', 'True', 'F', '000002', '0001')",
        {{"D", Instalacao::hoje()}});
    // The third line cancels the first: 43,80 + 18,00 - 43,80 leaves 18,00, the sum of the two
    // payments of 10 and 8. Changing a line or a payment alone breaks that balance and the
    // NF_VALOR expected of the issue.
    item(1, "0000001", 2, 21.90);
    item(2, "0000013", 1.5, 12.00);
    item(3, "0000001", -2, 21.90);
    pagamento("000100/1", "DINHEIRO", 10);
    pagamento("000100/2", "CREDITO", 8);
  }
  // The line total is computed from the other two values, so a line taken back gets a negative
  // total as well: -2 x 21,90 = -43,80.
  void item(int seq, const char* produto, double qtde, double unit) {
    db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
        "PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_NATUREZAOPERACAO) VALUES ('01', '000100', :P, :S, :Q, :U, :T, "
        "'5102')",
        {{"P", produto}, {"S", seq}, {"Q", qtde}, {"U", unit}, {"T", qtde * unit}});
  }
  // The document is the order's number, a slash and the payment's sequence. The issue rewrites the
  // part before the slash with the invoice number, so 000100/2 ends as 000123/2.
  void pagamento(const char* docto, const char* cobranca, double valor) {
    db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA) VALUES ('01', '000100', '000002', :D, :N, :V, :C)",
        {{"D", Instalacao::hoje()}, {"N", docto}, {"V", valor}, {"C", cobranca}});
  }
  // The store and the issuing program (a stand-in that writes what it was given) in the program's folder.
  void instalaArmazem() { ASSERT_TRUE(QFile::copy(VD_ARMAZEM_NOTAS, v.inst.arquivo("ServiceNoteStore.bpl"))); }
  // QFile::copy does not overwrite, so this works once per installation. ASSERT_TRUE leaves only
  // this helper when it fails: the failure is recorded, but the calling test goes on.
  void instalaProgramaNFe() { ASSERT_TRUE(QFile::copy(VD_PROGRAMA_EXTERNO, v.inst.arquivo("NFeVendrino.Exe"))); }
  // The arguments the issuing program got (its folder first), or nothing when it was not started.
  QStringList recebido() {
    // A missing file means the program was not started. Otherwise the first piece is the program's
    // folder and the last is what follows the final newline, so both are dropped: a folder line
    // and six argument lines split into eight pieces and give six arguments. The file must hold
    // the folder line and end in a newline.
    QFile f(v.inst.arquivo("recebido.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
    l.removeFirst();
    l.removeLast();
    return l;
  }
  // Takes the query from FROM onwards. The -1 for a query without a result row keeps a failed read
  // from passing where a count of 0 is expected.
  int conta(const QString& sql) {
    const auto r = db().selectFirst("COUNT(*) AS N", sql);
    return r ? r->value("N").toInt() : -1;
  }
  // The column text serves both as the select list and as the key into the row, so it must be a
  // plain column name. A missing row gives "(nenhuma)", which tells it from a row whose column is
  // empty; trimming removes the padding of fixed-width columns.
  QString valor(const QString& coluna, const QString& resto) {
    const auto r = db().selectFirst(coluna, resto);
    return r ? asText(r->value(coluna)).trimmed() : QStringLiteral("(nenhuma)");
  }
  // Nothing of an NFC-e was written: no rows, the counter and the order as they were.
  void nadaGravado() {
    // Filtered by order, unlike the two counts below, because one refusal case plants an invoice
    // of order 000077 that must not count as written by the issue.
    EXPECT_EQ(conta("FROM NFISCAL WHERE NF_PEDIDO = '000100'"), 0);
    EXPECT_EQ(conta("FROM NFITENS"), 0);
    EXPECT_EQ(conta("FROM NFVENCS"), 0);
    EXPECT_EQ(valor("EMP_NUMERONFCE", "FROM EMPRESA WHERE EMP_CODIGO = '01'"), "000122");
    EXPECT_EQ(valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), "");
    // A payment without an invoice may hold NULL or an empty text, and both count as not linked.
    EXPECT_EQ(conta("FROM PEDIVEV WHERE PEDVV_NOTAFISCAL IS NOT NULL AND PEDVV_NOTAFISCAL <> ''"), 0);
  }
  // Queues the answer to the card dialog, so it has to be called before the action that opens it.
  // The authorisation may be empty, as the test of the customer abroad does.
  void cartao(const char* autorizacao, const char* bandeira) {
    dialogos()
        .expect(QStringLiteral("Vendrino - Sistemas Comerciais"), std::nullopt)
        .choose("Opcoes", QString::fromUtf8(bandeira))
        .type("Valor", QString::fromUtf8(autorizacao))
        .press("Confirmar");
  }
  // The 12.5 is the change of the sale; it reaches the issuing program as its last argument,
  // written "12,50". The registration form is passed in because the issue opens it when the
  // customer's record is incomplete.
  void gera(const QString& cliente = "000002") {
    TFClienteB cadastro(*v.venda);
    vd::runGuarded([&] { GeraNFCePedido(db(), cliente, "01", "ANA", "000100", 12.5, cadastro); });
  }
};

// Inheriting from both lets the test bodies call the helpers directly. GoogleTest builds a new
// object for each TEST_F, so no order, counter or dialog script carries over between them.
struct EmissaoNfce : ::testing::Test, Nfce {};

TEST_F(EmissaoNfce, AnOrdersNfceIsWrittenThroughTheStoreAndHandedToTheIssuingProgram) {
  instalaArmazem();
  instalaProgramaNFe();
  // Sequence 2 ties this complement to the chicken line, the one that survives, so its text must
  // turn up in that item's NFI_DADOSADICIONAIS.
  db().exec(
      "INSERT INTO PEDIVEICOMP (PEDVIC_EMPRESA, PEDVIC_NUMEROPED, PEDVIC_PRODUTO, PEDVIC_SEQUENCIA, "
      "PEDVIC_ORDEM, PEDVIC_DESCRICAO) VALUES ('01', '000100', '0000013', 2, 1, 'SEM PELE')");
  cartao("987654", "Visa");
  gera();
  dialogos().verifyDone();
  EXPECT_EQ(dialogos().modelessShown(), QStringList({kProgresso, kProgresso, kProgresso}));
  const QString nf = "FROM NFISCAL WHERE NF_EMPRESA = '01' AND NF_NUMERO = '000123' AND NF_TIPO = 'NC'";
  // Values the issue derives rather than copies: the street and its number are joined into one
  // address, NF_VALOR is the net 18 after the returned rice, and NF_NUMNFE is the number without
  // its leading zeros.
  const std::pair<const char*, const char*> cabecalho[] = {{"NF_PEDIDO", "000100"},
                                                           {"NF_CLIENTE", "000002"},
                                                           {"NF_NATUREZA", "5102"},
                                                           {"NF_CLIRAZAO", "MARIA DA SILVA"},
                                                           {"NF_CLIENDERECO", "RUA DAS FLORES, 12"},
                                                           {"NF_CLIUF", "SP"},
                                                           {"NF_CLICGC", "529.982.247-25"},
                                                           {"NF_INDPRES", "Operação presencial"},
                                                           {"NF_INDPAG", "2"},
                                                           {"NF_ADICIONAISCORPO", "PEDIDO DE VENDAS: 000100"},
                                                           {"NF_VALOR", "18"},
                                                           {"NF_NUMNFE", "123"}};
  for (const auto& [coluna, esperado] : cabecalho) EXPECT_EQ(valor(coluna, nf), esperado) << coluna;
  EXPECT_EQ(asDate(db().selectFirst("NF_EMISSAO", nf)->value("NF_EMISSAO")), Instalacao::hoje());
  // The rice was taken back: only the chicken is an item, with its complement.
  const auto itens = db().select("SELECT NFI_PRODUTO, NFI_QTDE, NFI_VLRTOTAL, NFI_DADOSADICIONAIS FROM NFITENS");
  // An ASSERT, because the lines below read the first element and must not run on an empty result.
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(asText(itens[0].value("NFI_PRODUTO")), "0000013");
  EXPECT_DOUBLE_EQ(itens[0].value("NFI_VLRTOTAL").toDouble(), 18.0);
  EXPECT_EQ(asText(itens[0].value("NFI_DADOSADICIONAIS")), "SEM PELE");
  QStringList vencimentos;
  // Each row becomes one text, so a single comparison checks the count, the order and the card
  // data together.
  for (const Row& r : db().select("SELECT NFV_NF, NFV_DOCTO, NFV_CAUTCARTAO, NFV_BANDEIRACAR FROM NFVENCS ORDER BY "
                                  "NFV_DOCTO"))
    vencimentos << QStringList{asText(r.value("NFV_NF")), asText(r.value("NFV_DOCTO")),
                               asText(r.value("NFV_CAUTCARTAO")).trimmed(),
                               asText(r.value("NFV_BANDEIRACAR")).trimmed()}
                       .join(u'|');
  // Authorisation and card brand belong to the credit payment alone; the cash row keeps both
  // empty.
  EXPECT_EQ(vencimentos, QStringList({"000123|000123/1||", "000123|000123/2|987654|Visa"}));
  QStringList pagamentos;
  for (const Row& r : db().select("SELECT PEDVV_DOCTO, PEDVV_NOTAFISCAL, PEDVV_TIPONF FROM PEDIVEV ORDER BY "
                                  "PEDVV_DOCTO, PEDVV_NOTAFISCAL"))
    pagamentos << asText(r.value("PEDVV_DOCTO")) + "|" + asText(r.value("PEDVV_NOTAFISCAL")).trimmed() + "|" +
                      asText(r.value("PEDVV_TIPONF")).trimmed();
  // The order's own payments are updated in place: still two rows, now named after the invoice and
  // carrying its number and type.
  EXPECT_EQ(pagamentos, QStringList({"000123/1|000123|NC", "000123/2|000123|NC"}));
  EXPECT_EQ(valor("EMP_NUMERONFCE", "FROM EMPRESA WHERE EMP_CODIGO = '01'"), "000123");
  EXPECT_EQ(valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), "000123");
  EXPECT_EQ(recebido(), QStringList({"01", "000123", "NC", "1", "ANA", "12,50"}));
}

// Each check stops the issue with its message before anything is written.
TEST(EmissaoNfceRecusada, EachCheckStopsTheIssueWithNothingWritten) {
  // Each case starts from an order that could be issued, and prepara spoils one thing in it. It
  // runs after the store and the program are installed, which is why a case can take the store
  // away again.
  struct Caso {
    const char* nome;
    std::function<void(Nfce&)> prepara;
    const char* mensagem;
    bool pedeCartao = true;  // the card is asked before anything is written, unless the issue stopped earlier
  };
  const Caso casos[] = {
      {"a customer of another state",
       [](Nfce& f) { f.db().exec("UPDATE CLIENTE SET CLI_ESTADO = 'MG' WHERE CLI_CODIGO = '000002'"); },
       "Atenção!\rGeração e Emissão de NFC-e permitida apenas para clientes da mesma Unidade Federativa (mesmo "
       "estado).\rOperação de NFC-e será cancelada. Gere a NF-e para esse cliente via retaguarda",
       false},
      {"an installation that does not issue NFC-e", [](Nfce& f) { f.v.inst.parametro("4.18.519", "Não"); },
       "Atenção!\rSistema está parâmetrizado para não emitir NFC-e.\rQualquer duvida entre em contato com a Norvik "
       "Sistemas de Informação",
       false},
      {"the store missing from the program's folder",
       [](Nfce& f) { QFile::remove(f.v.inst.arquivo("ServiceNoteStore.bpl")); },
       "Atenção!\rBiblioteca [ServiceNoteStore.bpl] não localizada na pasta do aplicativo.\rOperacação Cancelada"},
      {"the next number held by another order",
       [](Nfce& f) {
         // The counter gives 000123, which this row already ties to order 000077. The same row
         // under order 000100 would be no obstacle: the issue then writes the header again, as the
         // next test shows.
         f.db().exec(
             "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO) VALUES ('01', '000123', 'NC', "
             "'000077')");
       },
       "Atenção!\r\nJá existe um outro pedido vinculado a numeração de NFC-e: 000123.\r\nValide a numeração da NFC-e "
       "no cadastro de empresa.\r\nOperação será cancelada."},
      {"a cancelled order", [](Nfce& f) { f.db().exec("UPDATE PEDIVE SET PEDV_STATUS = 'C'"); },
       "Atenção!\rPedido de Vendas selecionado está cancelado.\rNão será possível continuar o processo!"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Nfce f;
    f.instalaArmazem();
    f.instalaProgramaNFe();
    k.prepara(f);
    // Queued ahead of the message because that is the order on screen: the state and parameter
    // checks stop before the card is asked, while the store, the number and the cancelled order
    // are found out only after it.
    if (k.pedeCartao) f.cartao("1", "Visa");
    mensagem(f.dialogos(), QString::fromUtf8(k.mensagem));
    f.gera();
    f.dialogos().verifyDone();
    f.nadaGravado();
    // The program is installed in each case, so an empty result proves that it was not started
    // rather than that it was not there.
    EXPECT_TRUE(f.recebido().isEmpty());
  }
}

// A customer abroad passes the state rule; a header an earlier attempt left for the same order is written again
// under the same number.
TEST_F(EmissaoNfce, ACustomerAbroadIsIssuedAndAHeaderLeftByAnEarlierAttemptIsReused) {
  instalaArmazem();
  // 'EX' differs from the company's 'SP' just as 'MG' does in the refusal test, yet it is let
  // through.
  db().exec("UPDATE CLIENTE SET CLI_ESTADO = 'EX' WHERE CLI_CODIGO = '000002'");
  // The planted header has the number the counter will give and an outdated name, so the checks
  // below can tell a rewritten row from one left alone or inserted twice.
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CLIRAZAO) VALUES ('01', '000123', "
      "'NC', '000100', 'ANTIGA')");
  cartao("", "Outros");
  gera();
  dialogos().verifyDone();
  EXPECT_EQ(conta("FROM NFISCAL"), 1);
  EXPECT_EQ(valor("NF_CLIRAZAO", "FROM NFISCAL WHERE NF_NUMERO = '000123'"), "MARIA DA SILVA");
  EXPECT_EQ(valor("NF_CLIUF", "FROM NFISCAL WHERE NF_NUMERO = '000123'"), "EX");
  EXPECT_EQ(valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), "000123");
  EXPECT_TRUE(recebido().isEmpty());  // neither issuing program is installed: nothing starts, no message
}

// The registration comes back while the record lacks what an NFC-e needs and the operator corrects it; left
// unchanged, the issue ends with nothing written.
TEST_F(EmissaoNfce, AnIncompleteCustomerIsCorrectedInTheRegistrationOrTheIssueEnds) {
  instalaArmazem();
  // One field is emptied and the other set to NULL, since both must count as missing.
  db().exec("UPDATE CLIENTE SET CLI_TELEFONE = '', CLI_BAIRRO = NULL WHERE CLI_CODIGO = '000002'");
  // Only the beginning of the message is compared, so text after the two missing fields does not
  // matter. The neighbourhood is listed before the telephone.
  const auto faltas = [](const QString& mostrado) {
    EXPECT_TRUE(
        mostrado.startsWith(QStringLiteral("Atenção!\n\nCadastro do Cliente está incompleto.\n\nBairro  "
                                           "inválido(a) ou não cadastrado(a) !\n\nTelefone  inválido(a) ou não "
                                           "cadastrado(a) !")))
        << mostrado.toStdString();
  };
  // First round: the registration is closed without a change. No card answer is queued, because
  // the issue has to end before it asks for the card.
  mensagem(dialogos(), faltas);
  dialogos().expect(QStringLiteral("[0975] VENDRINO - Cadastro de Clientes"), std::nullopt).press("Sair");
  gera();
  dialogos().verifyDone();
  nadaGravado();

  // Second round on the same order, possible because the first one wrote nothing. The message
  // comes again, since the record is still incomplete.
  mensagem(dialogos(), faltas);
  dialogos()
      .expect(QStringLiteral("[0975] VENDRINO - Cadastro de Clientes"), std::nullopt)
      .act([this](QDialog&) {
        // Stands for the operator's correction: the row changes while the form is open. The issue
        // can go on only by reading the customer again once the form is closed.
        db().exec("UPDATE CLIENTE SET CLI_TELEFONE = '1933330000', CLI_BAIRRO = 'CENTRO' WHERE CLI_CODIGO = '000002'");
      })
      .press("Sair");
  cartao("5", "Visa");
  gera();
  dialogos().verifyDone();
  EXPECT_EQ(valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), "000123");
}

// With 4.18.228 at "Não" a person of kind F passes with a CPF of 11 digits, bare or formatted, and
// kind J with a CNPJ of 14. The shortened numbers fail, and so does an empty CLI_IE, reported as
// RG for F and as IE for J; "ISENTO" is enough for J.
TEST(CadastroNfce, TheDocumentTestsFollowThePersonKindWhenDocumentsAreRequired) {
  struct Caso {
    const char* tipo;
    const char* documento;
    const char* ie;
    // The labels expected in the message, in order; an empty list means the record is valid and no
    // message is shown.
    QStringList faltas;
  };
  const Caso casos[] = {
      {"F", "529.982.247-25", "123", {}},  // formatted CPF: 14 characters
      {"F", "52998224725", "123", {}},
      {"F", "5299822", "", {"CPF ", "RG "}},
      {"J", "11222333000181", "ISENTO", {}},
      {"J", "1122233300", "", {"CNPJ ", "IE "}},
      {"X", "", "", {}},  // no document test for another kind
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + " " + k.documento);
    Nfce f;
    f.v.inst.parametro("4.18.228", "Não");
    f.db().exec("UPDATE CLIENTE SET CLI_TIPOCGCCPF = :T, CLI_CGCCPF = :D, CLI_IE = :I WHERE CLI_CODIGO = '000002'",
                {{"T", k.tipo}, {"D", k.documento}, {"I", k.ie}});
    if (!k.faltas.isEmpty()) {
      QStringList linhas{"Atenção!", "Cadastro do Cliente está incompleto."};
      // The labels end in a blank and this text starts with one, which gives the two blanks the
      // real message has: "CPF " becomes "CPF  inválido(a) ou não cadastrado(a) !".
      for (const QString& x : k.faltas) linhas << x + " inválido(a) ou não cadastrado(a) !";
      const QString esperado = linhas.join("\n\n");
      mensagem(f.dialogos(), [esperado](const QString& m) { EXPECT_TRUE(m.startsWith(esperado)) << m.toStdString(); });
    }
    // The check is called directly here, so a failure shows its message and returns false without
    // opening the registration.
    EXPECT_EQ(ValidaCadastroClienteNFCe(f.db(), "000002"), k.faltas.isEmpty());
    f.dialogos().verifyDone();
  }
}

// The counter is read as a number, raised by one and padded to six digits, so "122" and "000122"
// both give 000123. An empty or non-numeric counter counts as zero and gives 000001; 999999 gives
// 1000000, since padding does not cut a longer number.
TEST(NumeracaoNfce, TheNextNumberComesFromTheCounterAlone) {
  const std::pair<const char*, const char*> casos[] = {
      {"000122", "000123"}, {"122", "000123"}, {"", "000001"}, {"ABC", "000001"}, {"999999", "1000000"}};
  Nfce f;
  for (const auto& [contador, proximo] : casos) {
    f.db().exec("UPDATE EMPRESA SET EMP_NUMERONFCE = :N WHERE EMP_CODIGO = '01'", {{"N", contador}});
    EXPECT_EQ(ProximoNumeroNFCe(f.db(), "01", "ANA"), proximo) << contador;
  }
}

// The re-issue keeps the number on the day of the first issue, or while no higher number was authorised;
// otherwise the invoice, its items, due dates and the order's payments move to the counter's next number
// after the service answered, and the old number goes to be voided.
TEST(ReemissaoNfce, TheNumberStaysOrMovesWithEverythingThatRefersToIt) {
  // The invoice re-issued is 000050 in each case; what varies is its date, its status and the
  // authorised number it is compared with.
  struct Caso {
    const char* nome;
    QDate emissao;
    const char* autorizada;  // a higher or lower authorised NFC-e of the company
    const char* statusNfe;
    bool servicoNoAr;
    bool programa;  // the issuing program installed
    const char* numeroFinal;
    QString statusFinal;
    QStringList chamadas;
  };
  const QDate ontem = Instalacao::hoje().addDays(-1);
  // The first case has a higher number, 000099, but keeps 000050 because it was issued today. The
  // second is from yesterday, but 000049 is lower. In the third, 000056 is above 000050 on a later
  // day, so the invoice takes the counter's next number, 56 + 1 = 000057. The service is off in
  // the first two and no message is expected, so keeping the number must not depend on it.
  const Caso casos[] = {
      {"the day of the first issue",
       Instalacao::hoje(),
       "000099",
       "T",
       false,
       true,
       "000050",
       "",
       {"01|000050|NC|1|ANA|0,00"}},
      {"a later day, no higher number authorised",
       ontem,
       "000049",
       "A",
       false,
       true,
       "000050",
       "A",
       {"01|000050|NC|1|ANA|0,00"}},
      {"a later day, a higher number authorised", ontem, "000056", "T", true, false, "000057", "", {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Nfce f;
    f.instalaArmazem();
    if (k.programa) f.instalaProgramaNFe();
    // The service check reads its answer from this file, so it has to be there before the re-issue
    // starts.
    f.v.inst.escreve("WebServSt.ini",
                     k.servicoNoAr ? "[WebServSt]\r\nServerOn=1\r\n" : "[WebServSt]\r\nServerOn=0\r\n");
    Database& db = f.db();
    // From here the fixture's order is turned into one already issued as 000050: the link, the
    // payments' documents (000100/1 becomes 000050/1), the header, one item and two due dates.
    db.exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000050'");
    db.exec("UPDATE PEDIVEV SET PEDVV_DOCTO = REPLACE(PEDVV_DOCTO, '000100', '000050'), PEDVV_NOTAFISCAL = '000050'");
    db.exec("UPDATE EMPRESA SET EMP_NUMERONFCE = '000056'");
    // NF_INDPAG and NF_CLIRAZAO are left out on purpose for the checks below: they can only be
    // filled if the re-issue revises the header.
    db.exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_CLIENTE, NF_EMISSAO, NF_STATUSNFE, "
        "NF_STATUS) VALUES ('01', '000050', 'NC', '000100', '000002', :D, :S, 'A')",
        {{"D", k.emissao}, {"S", k.statusNfe}});
    // An invoice of another order, 000090. Its status 'I' together with a protocol makes it count
    // as authorised, and its number decides whether 000050 may stay.
    db.exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE, NF_PROTOCOLOENVIO) VALUES "
        "('01', :N, 'NC', '000090', 'I', '135260000000001')",
        {{"N", k.autorizada}});
    db.exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_VLRUNIT, NFI_QTDE) "
        "VALUES ('01', '000050', 'NC', 2, '0000013', 12, 1.5)");
    for (const char* d : {"000050/1", "000050/2"})
      db.exec(
          "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR) VALUES ('01', "
          "'000050', 'NC', :D, :V, 10)",
          {{"D", d}, {"V", ontem}});
    vd::runGuarded([&] { ReemiteNFCePedido(db, "000002", "01", "ANA", "000100", "000050", 0); });
    f.dialogos().verifyDone();
    const QString n = k.numeroFinal;
    EXPECT_EQ(f.valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), n);
    // The invoice is looked up by its order, so the row is found under whichever number it ended
    // with. A re-issue clears the status 'T' but leaves 'A' as it was.
    EXPECT_EQ(f.valor("NF_STATUSNFE", "FROM NFISCAL WHERE NF_PEDIDO = '000100'"), k.statusFinal);
    EXPECT_EQ(f.valor("NF_NUMERO", "FROM NFISCAL WHERE NF_PEDIDO = '000100'"), n);
    EXPECT_EQ(f.valor("NF_INDPAG", "FROM NFISCAL WHERE NF_PEDIDO = '000100'"), "2");
    EXPECT_EQ(f.valor("NF_CLIRAZAO", "FROM NFISCAL WHERE NF_PEDIDO = '000100'"), "MARIA DA SILVA");  // revised
    EXPECT_EQ(f.conta("FROM NFITENS WHERE NFI_CODIGO = '" + n + "'"), 1);
    // The due dates must follow in both places, the invoice number and the document's prefix; the
    // payments of the order are checked for the same prefix below.
    EXPECT_EQ(f.conta("FROM NFVENCS WHERE NFV_NF = '" + n + "' AND NFV_DOCTO IN ('" + n + "/1', '" + n + "/2')"), 2);
    EXPECT_EQ(f.conta("FROM PEDIVEV WHERE PEDVV_DOCTO IN ('" + n + "/1', '" + n + "/2')"), 2);
    // The counter moves only when a new number was taken; keeping 000050 leaves it at 000056.
    EXPECT_EQ(f.valor("EMP_NUMERONFCE", "FROM EMPRESA WHERE EMP_CODIGO = '01'"), n == "000057" ? "000057" : "000056");
    EXPECT_EQ(f.recebido().join(u'|'), k.chamadas.join(u'|'));
  }
}

// The service asked before a renumbering does not answer: its message, and nothing is renumbered.
TEST_F(EmissaoNfce, ARenumberingStopsWhenTheServiceDoesNotAnswer) {
  instalaArmazem();
  v.inst.escreve("WebServSt.ini", "[WebServSt]\r\nServerOn=0\r\n");
  // Both conditions for a renumbering are set up: the invoice is three days old and 000060, above
  // 000050, is authorised. Only the service's missing answer keeps the number from changing.
  db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000050'");
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_EMISSAO) VALUES ('01', '000050', "
      "'NC', '000100', :D)",
      {{"D", Instalacao::hoje().addDays(-3)}});
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE, NF_PROTOCOLOENVIO) VALUES "
      "('01', '000060', 'NC', '000090', 'I', '135260000000001')");
  mensagem(dialogos(),
           "Atenção!\r\nNão foi possível ter comunicação com o Servidor do SEFAZ.\r\nVerifique sua conexão com a "
           "Internet, caso esteja conectada corretamente tente novamente mais tarde.");
  vd::runGuarded([&] { ReemiteNFCePedido(db(), "000002", "01", "ANA", "000100", "000050", 0); });
  dialogos().verifyDone();
  EXPECT_EQ(valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'"), "000050");
  // The counter is still the fixture's 000122, so the failed attempt used up no number.
  EXPECT_EQ(valor("EMP_NUMERONFCE", "FROM EMPRESA WHERE EMP_CODIGO = '01'"), "000122");
  EXPECT_EQ(conta("FROM NFISCAL WHERE NF_NUMERO = '000050'"), 1);
}

// "Gerar NFC-e" of the order list: the right first, then the issue for an order without its NFC-e number (a
// header an earlier attempt left makes it listed) and the re-issue for one with it; the list shows the result.
TEST_F(EmissaoNfce, TheOrderListIssuesOrReissuesTheSelectedOrdersNfce) {
  instalaArmazem();
  instalaProgramaNFe();
  v.venda->estacao().ModeloImpressora = "NFC-e";
  db().exec(
      "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_STATUSNFE) VALUES ('01', '000123', "
      "'NC', '000100', 'T')");
  // Built after the header is inserted, because the list is already filled when the form has been
  // constructed.
  TFCons_PedidoB d(*v.venda);
  ASSERT_EQ(d.pedidos().size(), 1);
  ::funcoes::DefineDialogoSupervisor([](const QString&, const QString&) { return ::funcoes::Liberacao{}; });
  // The supervisor dialog replaced above answers with an empty release, so the refusal rests on
  // the user's own rights.
  mensagem(dialogos(),
           "Usuário sem permissão para emitir Nota Fiscal do pedido - (4.19.02.025 - Permitir emitir Nota "
           "Fiscal para o Pedido)");
  vd::runGuarded([&] { d.BitBtn5Click(); });
  dialogos().verifyDone();
  // The due dates are counted here because a header is already planted, so NFISCAL could not show
  // that nothing was issued.
  EXPECT_EQ(conta("FROM NFVENCS"), 0);

  db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.025')");
  cartao("77", "MasterCard");
  vd::runGuarded([&] { d.BitBtn5Click(); });
  dialogos().verifyDone();
  ASSERT_EQ(d.pedidos().size(), 1);
  EXPECT_EQ(d.DBGrid1->item(0, 5)->text(), "000123");
  EXPECT_EQ(recebido(), QStringList({"01", "000123", "NC", "1", "ANA", "0,00"}));
  EXPECT_EQ(conta("FROM NFVENCS"), 2);

  // Without this the arguments of the first start would still be there, and the check below would
  // pass even if the re-issue started nothing.
  QFile::remove(v.inst.arquivo("recebido.txt"));
  vd::runGuarded([&] { d.BitBtn5Click(); });  // now a re-issue: nothing asked, nothing written again
  dialogos().verifyDone();
  EXPECT_EQ(recebido(), QStringList({"01", "000123", "NC", "1", "ANA", "0,00"}));
  EXPECT_EQ(conta("FROM NFVENCS"), 2);
  EXPECT_EQ(conta("FROM NFITENS"), 1);
  // The first click moved the counter from 000122 to 000123, and the re-issue took no further
  // number.
  EXPECT_EQ(valor("EMP_NUMERONFCE", "FROM EMPRESA WHERE EMP_CODIGO = '01'"), "000123");
}

// The close of a fiscal sale on an NFC-e workstation issues the order's NFC-e with the sale's change, then prints its
// debit vouchers on the receipt printer and opens the drawer; with the simple customer lookup (4.18.277) only once
// the tax authority authorised it (here the issue's rows come back with a status and a protocol).
TEST_F(EmissaoNfce, TheSalesCloseIssuesItsNfceThenItsDebitVouchersAndTheDrawer) {
  // The NFC-e itself is issued in each of the cases; vales says whether the vouchers and the
  // drawer follow it.
  const struct {
    const char* nome;
    const char* consulta;  // 4.18.277
    bool autorizada;
    bool vales;
  } casos[] = {
      {"simple lookup, not authorised", "Simples", false, false},
      {"full lookup", "Completa", false, true},
      {"simple lookup, authorised", "Simples", true, true},
  };
  // The authority's answer: while the switch table holds a row, the issue's rows come back authorised. Made before
  // the first issue, which every later one's connection then knows.
  db().exec("CREATE TABLE TESTE_AUTORIZACAO (LIGADA INTEGER)");
  // Being a BEFORE trigger, it changes the row that is about to be stored, so the close finds
  // status and protocol as soon as the store has written the header. With the switch table empty
  // it does nothing.
  db().exec(
      "CREATE TRIGGER TESTE_AUTORIZA FOR NFISCAL BEFORE INSERT OR UPDATE AS BEGIN IF (EXISTS (SELECT * FROM "
      "TESTE_AUTORIZACAO)) THEN BEGIN NEW.NF_STATUSNFE = 'I'; NEW.NF_PROTOCOLOENVIO = '135260000000001'; END END");
  instalaArmazem();
  instalaProgramaNFe();
  v.inst.parametro("4.18.107", "Sim");
  db().exec("UPDATE COBRA SET COB_IMPRIMEVINCULADO = 'True' WHERE COB_DESCRICAO = 'CREDITO'");
  // exec returns the number of rows changed, so the representative is inserted only when the
  // installation does not have one with this code.
  if (db().exec("UPDATE REPRESE SET REP_NOME = 'LIA' WHERE REP_CODIGO = '0001'") == 0)
    db().exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES ('0001', 'LIA')");
  // The printer port is an ordinary file, which lets the test read back what was printed.
  const QString porta = v.inst.arquivo("recibos.prn");
  v.inst.escreve("ParamNFCe.ini", "[NFCe]\r\nMarca=EPSON\r\nPorta=" + porta + "\r\n");
  TFVendaRiziza& f = *v.venda;
  f.estacao().ModeloImpressora = "NFC-e";
  f.estacao().ImpressoraConectada = true;
  int gavetas = 0;
  // Both ways of opening the drawer raise the same counter, so the expected total of 1 also rules
  // out that both are used for one sale.
  for (const char* gaveta : {"GavetaPosPrinter", "GavetaImpressora"}) f.telas.registra(gaveta, [&] { ++gavetas; });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    v.inst.parametro("4.18.277", c.consulta);
    // The cases share one installation, so the order is put back to not issued before each. The
    // counter is not put back, and so the number is read from the order after the close instead of
    // being written here as a constant.
    db().exec("DELETE FROM NFVENCS");
    db().exec("DELETE FROM NFITENS");
    db().exec("DELETE FROM NFISCAL");
    db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = ''");
    db().exec("UPDATE PEDIVEV SET PEDVV_NOTAFISCAL = ''");
    db().exec("DELETE FROM TESTE_AUTORIZACAO");
    if (c.autorizada) db().exec("INSERT INTO TESTE_AUTORIZACAO VALUES (1)");
    // Output left by the previous case would otherwise be taken for this one's.
    QFile::remove(porta);
    QFile::remove(v.inst.arquivo("recebido.txt"));
    gavetas = 0;
    f.sale.NumeroPedido = "000100";
    // The change of the sale takes the place of the amount given directly in the other tests, and
    // must reach the issuing program as "2,50".
    f.sale.pagamento.ValorTroco = vd::Currency::fromDouble(2.5);
    f.setPanel(1, "001");
    // An old message is put on the panel so the check below can show that the close clears it.
    f.PMsgEcfTef->setText("Mensagem ECF: anterior");
    cartao("77", "MasterCard");
    vd::runGuarded([&] { EmiteDocumentoFechamento(f); });
    dialogos().verifyDone();
    const QString numero = valor("PEDV_NOTAFISCAL", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'");
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_EQ(recebido(), QStringList({"01", numero, "NC", "1", "ANA", "2,50"}));
    EXPECT_TRUE(f.PMsgEcfTef->text().isEmpty());
    QFile impresso(porta);
    // When nothing was printed the file does not exist; the empty bytes then simply contain no
    // voucher.
    const QByteArray recibo = impresso.open(QIODevice::ReadOnly) ? impresso.readAll() : QByteArray();
    EXPECT_EQ(recibo.contains("COMPROVANTE DE DEBITO"), c.vales);
    EXPECT_EQ(gavetas, c.vales ? 1 : 0);
  }
}

// On the local engine the close issues no NFC-e: it says so and nothing else happens.
TEST(EmissaoNfceLocal, TheLocalEngineIssuesNoNfceAtTheClose) {
  // Uses a plain Venda on the local engine rather than the Nfce fixture, whose order and customer
  // are not needed: the close is refused with its message before an NFC-e is issued.
  Venda v(Motor::Local);
  TFVendaRiziza& f = *v.venda;
  f.estacao().ModeloImpressora = "NFC-e";
  f.estacao().ImpressoraConectada = true;
  f.sale.NumeroPedido = "000100";
  int gavetas = 0;
  for (const char* gaveta : {"GavetaPosPrinter", "GavetaImpressora"}) f.telas.registra(gaveta, [&] { ++gavetas; });
  mensagem(*v.inst.dialogos,
           "Atenção!\rOperação permitida apenas para versão VENDRINO FIREBIRD.\rOperação será cancelada!");
  EXPECT_TRUE(vd::runGuarded([&] { EmiteDocumentoFechamento(f); }));
  v.inst.dialogos->verifyDone();
  // The printer is connected and both drawer handlers are registered, so a count of zero shows
  // that the refusal also ends the steps that would follow the issue.
  EXPECT_EQ(gavetas, 0);
  EXPECT_FALSE(QFile::exists(v.inst.arquivo("recebido.txt")));
}

}  // namespace
}  // namespace riziza::teste
