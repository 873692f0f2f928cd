// The invoice list of the management page on the database (each criterion, every value bound), the details and
// operations of a listed invoice, and the two SEFAZ queries against the loopback SEFAZ with what they may
// change on the invoice's row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "nfevendrino/consultasefaz.h"
#include "nfevendrino/flognfe.h"
#include "nfevendrino/listanotas.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using fixtures::Chamada;
using sharedtest::u;

namespace {

// One listed invoice's row.
void insereNota(vd::Connection& c, const char* numero, int numNFe, const char* status, const char* emissao,
                const char* chave, const char* cnpj, const char* razao, const char* tipoNota = "NF",
                const char* empresa = "01") {
  // Every value goes in as a named parameter, so a name with an apostrophe needs no escaping.
  // NF_VALOR is the one fixed value, 1234.5, and the details test relies on it.
  c.execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NUMNFE, NF_STATUSNFE, "
              "NF_CHAVEACESSONFE, NF_CLICGC, NF_CLIRAZAO, NF_VALOR) VALUES (:E, :N, :T, :D, :NN, :S, :K, :C, :R, "
              "1234.5)"),
            {{"E", u(empresa)},
             {"N", u(numero)},
             {"T", u(tipoNota)},
             {"D", QDate::fromString(u(emissao), u("yyyy-MM-dd"))},
             {"NN", numNFe},
             {"S", u(status)},
             {"K", u(chave)},
             {"C", u(cnpj)},
             {"R", u(razao)}});
}

// Runs the searches for company 01 on the fixture's connection c and reduces each result to its
// invoice numbers, which is what the cases compare.
class ListaDeNotas : public nfetest::OperacaoSEFAZ {
 protected:
  // Passes the arguments on as they come, so a call that leaves out the last two gets insereNota's
  // defaults, type NF and company 01.
  template <typename... A>
  void nota(A... a) {
    insereNota(*c, a...);
  }
  // Keeps the rows in the order the search returned them. A search that gives no result and one
  // that finds no rows both come back as an empty list.
  QStringList numeros(const CriterioBusca& k, const char* tipoNota = "NF") {
    const auto r = BuscaNotas(*c, u("01"), u(tipoNota), k);
    QStringList n;
    if (r)
      for (const QVariantList& l : r->rows) n << l[r->columnIndex(u("NF_NUMERO"))].toString();
    return n;
  }
};

// Rows 000001 to 000005 belong to company 01 and type NF and differ in letter, date, key and
// customer. The lists are compared in order, so each case also fixes the sequence of the rows.
TEST_F(ListaDeNotas, EachCriterionListsItsInvoicesOfTheCompanyAndType) {
  const QString chave1 = fixtures::chave(55, 1), chave2 = fixtures::chave(55, 2);
  nota("000001", 1, "I", "2026-12-01", chave1.toLatin1(), "12345678000195", "PADARIA D'AVILA LTDA");
  nota("000002", 2, "C", "2026-12-10", chave2.toLatin1(), "12345678901", "MERCADO BOM PRECO");
  nota("000003", 3, "A", "2026-12-20", "", "12345678000195", "PADARIA CENTRAL");
  // Dated inside the period searched below but without a letter: it must stay out of the general
  // list and of the period, and turn up only under the empty status.
  nota("000004", 4, "", "2026-12-10", "", "", "SEM STATUS");
  nota("000005", 5, "Z", "2026-11-30", "", "", "");
  // This row and the next repeat the letter, CNPJ and name of 000001 under another type and
  // another company. They would show up in several cases if the search lost either filter.
  nota("000006", 6, "I", "2026-12-10", "", "12345678000195", "PADARIA D'AVILA LTDA", "NC");
  nota("000007", 7, "I", "2026-12-10", "", "12345678000195", "PADARIA D'AVILA LTDA", "NF", "02");
  const auto k = [](OpcaoBusca o) {
    CriterioBusca c;
    c.opcao = o;
    return c;
  };
  struct Caso {
    const char* caso;
    CriterioBusca criterio;
    QStringList esperado;
  };
  std::vector<Caso> casos;
  casos.push_back(
      {"general: every invoice with a status letter", k(OpcaoBusca::Geral), {"000001", "000002", "000003", "000005"}});
  // From here on c is the criterion and hides the fixture's connection of the same name; nota and
  // numeros still use the connection. Each push_back stores a copy, so changing c afterwards
  // leaves the earlier cases alone.
  auto c = k(OpcaoBusca::CodigoNFe);
  casos.push_back({"empty code: as general", c, {"000001", "000002", "000003", "000005"}});
  // The blanks around the code must not count: " 3 " finds the invoice with NF_NUMNFE 3.
  c.codigoNFe = u(" 3 ");
  casos.push_back({"code", c, {"000003"}});
  // 000001 is dated on the first day and 000002 on the last, so both limits are inclusive. 000005,
  // one day before, and 000003, on the 20th, fall outside.
  c = k(OpcaoBusca::DataEmissao);
  c.dataInicial = u("01/12/2026");
  c.dataFinal = u("10/12/2026");
  casos.push_back({"period, both ends inside", c, {"000001", "000002"}});
  c = k(OpcaoBusca::Status);
  // The criterion holds the word shown to the operator and the row holds a letter: CANCELADA finds
  // C and, below, INUTILIZADA finds Z.
  c.status = u("CANCELADA");
  casos.push_back({"status", c, {"000002"}});
  c.status = u("INUTILIZADA");
  casos.push_back({"voided", c, {"000005"}});
  c.status.clear();
  casos.push_back({"status with nothing chosen: the invoices without a letter", c, {"000004"}});
  c = k(OpcaoBusca::ChaveAcesso);
  // An NF-e key opens with state (2 digits), year and month (4), CNPJ (14) and model (2), which
  // makes 22. The next 12 are the series (3) and the number (9), the part that tells chave2 from
  // chave1.
  c.chaveAcesso = chave2.mid(22, 12);  // series and number
  casos.push_back({"part of a key", c, {"000002"}});
  c = k(OpcaoBusca::Cnpj);
  c.cnpj = u("12345678000195");
  casos.push_back({"CNPJ", c, {"000001", "000003"}});
  c = k(OpcaoBusca::RazaoSocial);
  c.razaoSocial = u("D'AVILA");
  casos.push_back({"part of a name with an apostrophe", c, {"000001"}});
  // Pasted into the statement, the quote would end the literal and OR 1=1 would match all rows. As
  // a bound value it is just a name that no customer has.
  c.razaoSocial = u("' OR 1=1 --");
  casos.push_back({"a name that looks like SQL finds nothing", c, {}});
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EXPECT_EQ(numeros(caso.criterio), caso.esperado);
  }
  EXPECT_EQ(numeros(k(OpcaoBusca::Geral), "NC"), QStringList{u("000006")});
}

// Each round spoils a different end of the period: first a day that does not exist, then an edit
// mask left blank. Both give the warning and an empty optional, which differs from a result
// without rows.
TEST_F(ListaDeNotas, ADateThatDoesNotConvertStopsTheSearch) {
  for (const auto& [inicial, final] : {std::pair{"31/02/2026", "10/12/2026"}, {"01/12/2026", "  /  /    "}}) {
    CriterioBusca k;
    k.opcao = OpcaoBusca::DataEmissao;
    k.dataInicial = u(inicial);
    k.dataFinal = u(final);
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Data Inválida,\rFavor informar uma data válida."));
    EXPECT_FALSE(BuscaNotas(*c, u("01"), u("NF"), k).has_value());
  }
}

// The pattern may not grow past the edit's length, here 200. 198 characters leave room for both
// percent signs; 199 leave room for the last one only, so the text must then start the field; 200
// leave none, and the whole field must match.
TEST_F(ListaDeNotas, TheLikePatternsFollowTheEditsLength) {
  const QString k198(198, u'1'), k199(199, u'1'), k200(200, u'1');
  EXPECT_EQ(PadraoContem(k198, 200), u'%' + k198 + u'%');
  EXPECT_EQ(PadraoContem(k199, 200), k199 + u'%');
  EXPECT_EQ(PadraoContem(k200, 200), k200);
  EXPECT_EQ(PadraoContem(QString(49, u'A'), 50), QString(49, u'A') + u'%');
}

// The code shown is NF_NUMNFE without leading zeros, not NF_NUMERO. The length of the document
// decides label and mask: 14 digits give a CNPJ, 11 a CPF. The value 1234.5 comes out as 1.234,50.
TEST_F(ListaDeNotas, TheDetailsOfAListedInvoice) {
  nota("000001", 1, "C", "2026-12-01", "3526", "12345678000195", "PADARIA");
  nota("000002", 2, "X", "2026-12-02", "", "12345678901", "JOSE");
  CriterioBusca k;
  k.opcao = OpcaoBusca::Geral;
  const auto r = BuscaNotas(*c, u("01"), u("NF"), k);
  // Stops the test here if the search gave no result, since the lines below dereference r.
  ASSERT_TRUE(r);
  DetalhesNota d = DetalhesDaNota(*r, 0);
  EXPECT_EQ(d.CodigoNFe, u("1"));
  EXPECT_EQ(d.DataEmissao, u("01/12/2026"));
  EXPECT_EQ(d.RotuloCNPJ, u("CNPJ"));
  EXPECT_EQ(d.CNPJ, u("12.345.678/0001-95"));
  EXPECT_EQ(d.Valor, u("1.234,50"));
  EXPECT_EQ(d.Status, u("Cancelada"));
  d = DetalhesDaNota(*r, 1);
  EXPECT_EQ(d.RotuloCNPJ, u("CPF"));
  EXPECT_EQ(d.CNPJ, u("123.456.789-01"));
  EXPECT_EQ(d.Status, u("Impressa"));  // any other letter
}

// The local engine's list: every type of the company with a status letter, each option an exact key of its
// index and the rows in that index's order.
TEST(ListaLocal, EachOptionNarrowsTheCompanysInvoicesAsItsIndex) {
  // Declared before the connection so that it is destroyed after it: the folder has to outlast the
  // database opened in it.
  vd::test::TempLocalDataFolder pasta;
  const auto db = pasta.connect();
  db->execSQL(u("CREATE TABLE NFISCAL (NF_EMPRESA VARCHAR(2) NOT NULL, NF_NUMERO VARCHAR(6) NOT NULL, NF_TIPO "
                "VARCHAR(2) NOT NULL, NF_EMISSAO DATE, NF_NUMNFE INTEGER, NF_STATUSNFE VARCHAR(1), NF_CHAVEACESSONFE "
                "VARCHAR(100), NF_CLICGC VARCHAR(18), NF_CLIRAZAO VARCHAR(50), NF_VALOR DOUBLE PRECISION, CONSTRAINT "
                "NFISCAL PRIMARY KEY (NF_EMPRESA, NF_NUMERO, NF_TIPO))"));
  const QString chave1 = fixtures::chave(55, 1);
  // NF_NUMNFE is 9 while NF_NUMERO is the lowest, so a list in NF_NUMNFE order puts this invoice
  // last and cannot be mistaken for one in NF_NUMERO order.
  insereNota(*db, "000001", 9, "I", "2026-12-01", chave1.toLatin1(), "12345678000195", "PADARIA D'AVILA LTDA");
  insereNota(*db, "000002", 2, "C", "2026-12-10", "", "12345678901", "MERCADO BOM PRECO");
  insereNota(*db, "000003", 3, "A", "2026-11-20", "", "12345678000195", "PADARIA CENTRAL");
  insereNota(*db, "000004", 4, "", "2026-12-10", "", "", "SEM STATUS");
  // Type CP, yet expected in lists asked for with type NF: the local search does not narrow by
  // type. It still leaves out 000004, without a letter, and 000006, of company 02.
  insereNota(*db, "000005", 5, "I", "2026-12-10", "", "", "", "CP");
  insereNota(*db, "000006", 6, "I", "2026-12-10", "", "12345678000195", "PADARIA D'AVILA LTDA", "NF", "02");
  // Puts the same text in all the text fields and always fills the period, so a case passes only
  // if the search reads the field its option names and ignores the others.
  const auto k = [](OpcaoBusca o, QString dado = {}) {
    CriterioBusca c;
    c.opcao = o;
    c.codigoNFe = c.status = c.chaveAcesso = c.cnpj = c.razaoSocial = dado;
    c.dataInicial = u("01/12/2026");
    c.dataFinal = u("10/12/2026");
    return c;
  };
  // The order changes with the option: general follows NF_NUMNFE (2, 3, 5, 9), the period follows
  // the date, and the empty status follows the letter (A, C, I, I). Unlike the database search, an
  // empty status lists the company's lettered invoices, and a part of a key or name matches
  // nothing.
  const struct {
    const char* caso;
    CriterioBusca criterio;
    QStringList esperado;
  } casos[] = {
      {"general: by number", k(OpcaoBusca::Geral), {"000002", "000003", "000005", "000001"}},
      {"empty code: the company", k(OpcaoBusca::CodigoNFe), {"000002", "000003", "000005", "000001"}},
      {"code", k(OpcaoBusca::CodigoNFe, u("9")), {"000001"}},
      {"period: by date", k(OpcaoBusca::DataEmissao), {"000001", "000002", "000005"}},
      {"status", k(OpcaoBusca::Status, u("IMPRESSA")), {"000001", "000005"}},
      {"status with nothing chosen: the company", k(OpcaoBusca::Status), {"000003", "000002", "000001", "000005"}},
      {"whole key", k(OpcaoBusca::ChaveAcesso, chave1), {"000001"}},
      {"part of a key finds nothing", k(OpcaoBusca::ChaveAcesso, chave1.left(20)), {}},
      {"CNPJ", k(OpcaoBusca::Cnpj, u("12345678000195")), {"000001", "000003"}},
      {"whole name", k(OpcaoBusca::RazaoSocial, u("PADARIA D'AVILA LTDA")), {"000001"}},
      {"part of a name finds nothing", k(OpcaoBusca::RazaoSocial, u("D'AVILA")), {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // The last argument selects the local list; the calls in the tests above leave it out.
    const auto r = BuscaNotas(*db, u("01"), u("NF"), caso.criterio, true);
    ASSERT_TRUE(r);
    QStringList n;
    for (const QVariantList& l : r->rows) n << l[r->columnIndex(u("NF_NUMERO"))].toString();
    EXPECT_EQ(n, caso.esperado);
  }
}

TEST(OperacoesDaLista, TheStatusDecidesTheOperations) {
  struct Caso {
    const char* status;
    bool cancelar, reimpressao, consultar, porChave, email, filial;
  } casos[] = {
      {"I", true, true, true, true, true, true},       {"C", false, true, true, true, true, false},
      {"A", false, false, false, false, false, false}, {"Z", false, false, false, false, false, false},
      {"T", false, false, true, false, false, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.status);
    const EstadoOperacoes e = EstadoDasOperacoes(false, u(k.status), u("NF"));
    EXPECT_EQ(e.Cancelar, k.cancelar);
    EXPECT_EQ(e.Reimpressao, k.reimpressao);
    EXPECT_EQ(e.Consultar, k.consultar);
    EXPECT_EQ(e.ConsultarPorChave, k.porChave);
    EXPECT_EQ(e.Email, k.email);
    EXPECT_EQ(e.ExportarFilial, k.filial);
    // These four do not depend on the letter, as long as the list has a row and the type is NF.
    EXPECT_TRUE(e.ExportarXML && e.Inutilizacao && e.LinkNFe && e.IniciaEmissor);
  }
  // The first argument says that the list is empty, and it wins over the letter: even I, which
  // allows everything above, leaves these operations off.
  const EstadoOperacoes vazia = EstadoDasOperacoes(true, u("I"), u("NF"));
  EXPECT_FALSE(vazia.Cancelar || vazia.ExportarXML || vazia.Inutilizacao || vazia.Consultar || vazia.LinkNFe);
  // The type counts too: with NC the issuer cannot be started, although the letter is I.
  EXPECT_FALSE(EstadoDasOperacoes(false, u("I"), u("NC")).IniciaEmissor);
}

// The values are found by line number, not by label, so the log must keep its line order. The
// status shown is the description on the sixth line, not the code on the fifth, and the time keeps
// its own colons.
TEST(RetornoNFe, TheReplyWindowTakesItsValuesByPosition) {
  const QString log =
      u("Versão Layout: 3.10\r\nIdentificador: 35\r\nAmbiente: 1\r\nVersão Aplicativo: SP\r\n"
        "Status Código: 100\r\nStatus Descrição: Autorizado o uso da NF-e\r\nUF: SP\r\n"
        "Chave Acesso: 3526\r\nRecebimento: 16/12/2026 12:00:09\r\nProtocolo: 135260000000031\r\n");
  CamposRetornoNFe c = LeRetornoNFe(log);
  EXPECT_EQ(c.Versao, u("3.10"));
  EXPECT_EQ(c.Ambiente, u("Produção"));
  EXPECT_EQ(c.StatusAtual, u("Autorizado o uso da NF-e"));
  EXPECT_EQ(c.ChaveAcesso, u("3526"));
  EXPECT_EQ(c.Recebimento, u("16/12/2026 12:00:09"));
  EXPECT_EQ(c.Protocolo, u("135260000000031"));
  // The second line has no label and the third is still read as the environment: 1 gives Produção,
  // 2 Homologação. Lines that are missing leave their fields empty.
  c = LeRetornoNFe(u("Versão Layout: 3.10\r\nx\r\nAmbiente: 2"));
  EXPECT_EQ(c.Ambiente, u("Homologação"));
  EXPECT_TRUE(c.StatusAtual.isEmpty() && c.Protocolo.isEmpty());
  // With no third line the environment stays empty instead of falling to one of the two names.
  EXPECT_TRUE(LeRetornoNFe(u("Versão Layout: 3.10")).Ambiente.isEmpty());
}

// Scripts the reply of the loopback SEFAZ and the operator's answers, then reads back the row to
// see what the query changed.
class ConsultaNaSEFAZ : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.02.007");
    direito("4.32.02.008");
  }
  // The lambda runs later, when the query arrives, so it captures by value: references to the
  // parameters would be dangling by then.
  void responde(int cStat, const QString& motivo, const QString& chave) {
    sefaz->roteiro(u("consSitNFe"), {[=](const Chamada&) { return nfetest::situacao(cStat, motivo, chave, {}); }});
  }
  // Gives letter and layout version in one string: "T|" is a transmitted invoice with no version,
  // "I|310" a printed one with version 310. It looks up by number alone and reads the first row,
  // so the invoice must exist.
  QString linha(const char* numero) const {
    const auto r =
        c->select(u("SELECT NF_STATUSNFE, NF_VERSAOLEIAUTE FROM NFISCAL WHERE NF_NUMERO = :N"), {{"N", u(numero)}});
    return r.rows[0][0].toString() + u'|' + r.rows[0][1].toString();
  }
  static void pergunta(sharedtest::ScriptedDialogs& s, const QString& texto, bool sim) {
    s->expect(u("VENDRINO"), texto).answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
  }
  static void motivo(sharedtest::ScriptedDialogs& s, const QString& texto) {
    s->expect(u("VENDRINO"), texto).answer(vd::MsgDlgBtn::OK);
  }
};

// The first question opens both commands, before anything is sent; the second comes after the box
// with SEFAZ's reason.
const QString kConsultar = u("Deseja Consultar a Nota Fiscal Eletrônica?");
const QString kRetorno = u("Deseja Visualizar o Retorno?");

// SEFAZ and the row disagree: the letter is put right only when the operator agrees; anything else changes
// nothing.
TEST_F(ConsultaNaSEFAZ, TheStoredXMLsSituationPutsTheStatusRightWhenAgreed) {
  const QString autorizar =
      u("Nota Fiscal autorizada pelo SEFAZ, mas seu status encontra-se [T-Transmitida] deseja alterar o status para "
        "[I - Impresso]?");
  const QString cancelar =
      u("Nota Fiscal cancelada no SEFAZ, mas seu status encontra-se [I - Impressa] deseja alterar o status para [C - "
        "Cancelada]?");
  // An empty resposta means that no status question may appear, which is not the same as false,
  // where it appears and is declined. A null auditoria means that the query's own entry is the
  // only new one.
  struct Caso {
    const char* caso;
    const char* status;
    int cStat;
    const char* motivo;
    std::optional<bool> resposta;  // the question asked and its answer
    const char* depois;
    const char* auditoria;
  } casos[] = {
      {"authorised, row transmitted, agreed", "T", 100, "Autorizado o uso da NF-e", true, "I|310",
       "Falha na Transmissão da Nota Fiscal Eletrônica: 61"},
      {"authorised, row transmitted, declined", "T", 100, "Autorizado o uso da NF-e", false, "T|", nullptr},
      {"cancelled, row printed, agreed", "I", 101, "Cancelamento de NF-e homologado", true, "C|310",
       "Falha no Cancelamento da Nota Fiscal Eletrônica: 61"},
      {"authorised, row printed already", "I", 100, "Autorizado o uso da NF-e", std::nullopt, "I|", nullptr},
      {"unknown at SEFAZ: the box says so", "T", 217, "", std::nullopt, "T|", nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    // Each case inserts 000061 again, so the row of the case before has to go first.
    c->execSQL(u("DELETE FROM NFISCAL"));
    const QString chave = notaAutorizada(u("000061"), 61, u("NF"), u(k.status));
    responde(k.cStat, u(k.motivo), chave);
    // The audit entries pile up over the cases; only those after this count belong to the current
    // one.
    const qsizetype antes = auditoria().size();
    ConsultaSEFAZ q(*emissor, nfe);
    {
      sharedtest::ScriptedDialogs s;
      pergunta(s, kConsultar, true);
      // An empty reason from SEFAZ, as in the 217 case, makes the box show the program's own text
      // instead.
      motivo(s, *k.motivo ? u(k.motivo) : u("NF não consta na base de dados da SEFAZ"));
      pergunta(s, kRetorno, false);
      // A transmitted row is asked about authorisation, a printed one about cancellation. The
      // question comes last, after the offer to show the reply.
      if (k.resposta) pergunta(s, u(k.status) == u"T" ? autorizar : cancelar, *k.resposta);
      q.ConsultarNFe(u("000061"));
    }
    EXPECT_EQ(linha("000061"), u(k.depois));
    QStringList novas = auditoria().mid(antes);
    // The query is recorded whatever the answer; the entry for the changed letter follows it only
    // when the operator agreed.
    QStringList esperadas{u("Consulta Efetuada Referente a Nota Fiscal Eletrônica: 61")};
    if (k.auditoria) esperadas << u(k.auditoria);
    EXPECT_EQ(novas, esperadas);
    const auto consultas = sefaz->chamadas(u("consSitNFe"));
    // last() needs a list that is not empty, so the test stops here if no query reached SEFAZ.
    ASSERT_FALSE(consultas.isEmpty());
    EXPECT_TRUE(consultas.last().mensagem.contains(u("<chNFe>") + chave + u("</chNFe>")));
  }
}

TEST_F(ConsultaNaSEFAZ, TheReplyWindowShowsTheLastReply) {
  const QString chave = notaAutorizada(u("000062"), 62, u("NF"), u("I"));
  responde(100, u("Autorizado o uso da NF-e"), chave);
  ConsultaSEFAZ q(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  pergunta(s, kConsultar, true);
  motivo(s, u("Autorizado o uso da NF-e"));
  pergunta(s, kRetorno, true);
  s->expect(u("Vendrino - Nota Fiscal Eletrônica - Retorno NFe"), std::nullopt)
      .check([&chave](QDialog& d) {
        // The cast is not checked: it relies on the window title expected above belonging to
        // TFLogNFe.
        auto& j = static_cast<TFLogNFe&>(d);
        EXPECT_EQ(j.edtChaveAcesso->text(), chave);
        EXPECT_EQ(j.lblStatusAtual->text(), u("Autorizado o uso da NF-e"));
        EXPECT_EQ(j.lblAmbiente->text(), u("Homologação"));
      })
      .press(u("Fechar"));
  q.ConsultarNFe(u("000062"));
}

// Nothing is asked without the right; the operator's No before the query sends nothing.
TEST_F(ConsultaNaSEFAZ, TheRightAndTheFirstQuestionComeBeforeSEFAZ) {
  notaAutorizada(u("000063"), 63, u("NF"), u("T"));
  ConsultaSEFAZ q(*emissor, nfe);
  {
    sharedtest::ScriptedDialogs s;
    pergunta(s, kConsultar, false);
    q.ConsultarNFe(u("000063"));
  }
  // The right is taken away after q was built and the next call is still blocked, so it is looked
  // up on each call. The refusal replaces the first question.
  tiraDireito("4.32.02.007");
  {
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u("Operação Bloqueada"));
    q.ConsultarNFe(u("000063"));
  }
  EXPECT_TRUE(sefaz->chamadas(u("consSitNFe")).isEmpty());
  EXPECT_EQ(linha("000063"), u("T|"));
}

// A failure of the web service ends the query before any change of the row.
TEST_F(ConsultaNaSEFAZ, AFailedQueryChangesNothing) {
  notaAutorizada(u("000064"), 64, u("NF"), u("T"));
  sefaz->roteiro(u("consSitNFe"), {[](const Chamada&) {
                   return fixtures::Resposta{500, fixtures::soapFault(u("x"))};
                 }});
  ConsultaSEFAZ q(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  pergunta(s, kConsultar, true);
  EXPECT_ANY_THROW(q.ConsultarNFe(u("000064")));
  EXPECT_EQ(linha("000064"), u("T|"));
  EXPECT_TRUE(auditoria().isEmpty());
}

// A transmitted row with an authorised reply would raise the status question in ConsultarNFe. Here
// the reply concerns a typed key that is not the row's, so no such question is expected and the
// letter stays T.
TEST_F(ConsultaNaSEFAZ, AnyKeyIsQueriedWithoutChangingTheRow) {
  notaAutorizada(u("000065"), 65, u("NF"), u("T"));
  const QString outra = fixtures::chave(55, 99);
  responde(100, u("Autorizado o uso da NF-e"), outra);
  ConsultaSEFAZ q(*emissor, nfe);
  {
    sharedtest::ScriptedDialogs s;
    pergunta(s, kConsultar, true);
    pergunta(s, u("Deseja digitar chave de acesso?"), true);
    s->expect(u("Vendrino - WebServices Consulta"), std::nullopt).type(u("Valor"), outra).press(u("OK"));
    aviso(s, u("Chave de acesso a ser consultada: ") + outra);
    motivo(s, u("Autorizado o uso da NF-e"));
    pergunta(s, kRetorno, false);
    q.ConsultarPorChave(u("000065"));
  }
  EXPECT_TRUE(sefaz->chamadas(u("consSitNFe")).last().mensagem.contains(u("<chNFe>") + outra + u("</chNFe>")));
  EXPECT_EQ(linha("000065"), u("T|"));
  // The entry names the key instead of the invoice number, and its text has two blanks after
  // "Efetuada" that the comparison needs.
  EXPECT_EQ(auditoria(), QStringList{u("Consulta Efetuada  Referente a Chave de Acesso: ") + outra});
  // Cancelling the input box ends the command.
  sharedtest::ScriptedDialogs s;
  pergunta(s, kConsultar, true);
  pergunta(s, u("Deseja digitar chave de acesso?"), true);
  s->expect(u("Vendrino - WebServices Consulta"), std::nullopt).closeBox();
  q.ConsultarPorChave(u("000065"));
  // Still the one query from the first half: closing the box sent nothing.
  EXPECT_EQ(sefaz->chamadas(u("consSitNFe")).size(), 1);
}

}  // namespace
