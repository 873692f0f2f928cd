// Number voiding against the loopback SEFAZ and the database: the automatic NFC-e run, the range checks that
// send nothing, the authority's refusal that records nothing, and the right.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/inutilizacao.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/core/inifile.h"

using namespace nfevendrino;
using fixtures::Chamada;
using fixtures::Resposta;
using sharedtest::u;

namespace {

using nfetest::inutilizado;

// Gives the tests a flat text view of NFISCAL, so a whole stored row can be compared with one
// string. The connection, the loopback SEFAZ, emissor and nfe that the tests use are inherited
// from the shared fixture.
class Inutilizar : public nfetest::OperacaoSEFAZ {
 protected:
  // Joins the columns of each row with bars, in the order of the SELECT. Ordering by NF_NUMERO
  // makes the list index follow the invoice number, which the indexed checks rely on. A null
  // column becomes an empty field, so a row without protocol reads "...000030||30".
  QStringList linhas() const {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT NF_NUMERO, NF_TIPO, NF_STATUS, NF_STATUSNFE, NF_CLIRAZAO, NF_PROTOCOLOENVIO, NF_NUMNFE "
                     "FROM NFISCAL ORDER BY NF_NUMERO"))
             .rows) {
      QStringList campos;
      // Trimming keeps the padding of fixed-width columns out of the compared text.
      for (const QVariant& v : l) campos << v.toString().trimmed();
      r << campos.join(u'|');
    }
    return r;
  }
};

TEST_F(Inutilizar, TheAutomaticRunVoidsTheNumberOfTheNFCeSeriesAndRecordsIt) {
  tipo("NC");
  // The leading zero shows the three forms a number takes: "0123" is asked of SEFAZ as 123, stored
  // in NF_NUMERO as "000123" and in NF_NUMNFE as 123.
  emissor->argumentos.NumeroInutilizar = u("0123");
  sefaz->roteiro("inutNFe", {[](const Chamada&) {
                   return inutilizado(102, u("Inutilização de número homologado"), u("135260000000020"));
                 }});
  Inutilizacao inut(*emissor, nfe);
  // With this flag the same Inutilizar call shows nothing; the range by hand further down leaves
  // it unset and has to answer two notices.
  inut.automatico = true;
  const PedidoInutilizacao p = inut.PedidoAutomatico();
  EXPECT_EQ(p.numeroInicial, u("123"));
  EXPECT_EQ(p.serie, 2);          // the company's NFC-e series, not its NF-e one
  sharedtest::ScriptedDialogs s;  // no question, no message
  ASSERT_TRUE(inut.Inutilizar(p));

  const auto chamadas = sefaz->chamadas(u("inutNFe"));
  // A fatal check, because the first call is indexed right after it.
  ASSERT_EQ(chamadas.size(), 1);
  const QString& m = chamadas[0].mensagem;
  EXPECT_TRUE(chamadas[0].schemaOk) << chamadas[0].schemaErro.toStdString();
  EXPECT_EQ(chamadas[0].assinaturaOk, 1);
  // One number is sent as a range whose first and last are both 123. The justification travels
  // without accents, while the audit row checked further down keeps them.
  for (const char* campo :
       {"<ano>26</ano>", "<mod>65</mod>", "<serie>2</serie>", "<nNFIni>123</nNFIni>", "<nNFFin>123</nNFFin>",
        "<CNPJ>12345678000195</CNPJ>", "<xJust>INUTILIZACAO DE NFC-e NAO UTILIZADA POR ALGUMA FALHA TECNICA.</xJust>"})
    EXPECT_TRUE(m.contains(u(campo))) << campo;
  EXPECT_EQ(linhas(), QStringList{u("000123|NC|Z|Z|NUMERAÇÃO INUTILIZADA - FAIXA 000123|135260000000020|123")});
  EXPECT_EQ(auditoria(), QStringList{u("Inutilização de Faixa de Numeração: 123 a 123, com a justificativa: "
                                       "INUTILIZAÇÃO DE NFC-e NÃO UTILIZADA POR ALGUMA FALHA TÉCNICA., Protocolo de "
                                       "Inutilização: 135260000000020")});
  // The proof's name carries both ends of the range without zero padding, even when they are the
  // same number.
  EXPECT_TRUE(inut.arquivoProva.endsWith(u("Arquivos Emissor NFCe/TXT_Inutilização/XML_Inut_123-123.TXT")));
  QFile prova(inut.arquivoProva);
  ASSERT_TRUE(prova.open(QIODevice::ReadOnly));
  EXPECT_TRUE(prova.readAll().contains("<ProcInutNFe versao=\"3.10\""));
}

TEST_F(Inutilizar, ARangeOfThreeByHandIsRecordedWholeWithItsMessages) {
  sefaz->roteiro("inutNFe", {[](const Chamada&) {
                   return inutilizado(102, u("Inutilização de número homologado"), u("135260000000021"));
                 }});
  Inutilizacao inut(*emissor, nfe);
  QStringList passos;
  inut.progresso = [&passos](const QString& t) { passos << t; };
  sharedtest::ScriptedDialogs s;
  // The notices are scripted in the order they appear: SEFAZ's result with the protocol first,
  // then the end of the whole run once the file and the rows are written.
  aviso(s, u("Faixa Inutilizada com Sucesso!\rProtocolo: 135260000000021"));
  aviso(s, u("Inutilização concluida com sucesso!"));
  ASSERT_TRUE(inut.Inutilizar({2026, 55, 1, u("5"), u("7"), u("Falha técnica no sistema emissor")}));
  // The order matters: SEFAZ's answer comes before the proof file, and the file before the
  // database rows.
  EXPECT_EQ(passos, QStringList({u("Processado com Sucesso!"), u("Criando Arquivo de Inutilização..."),
                                 u("Criando Registro no Banco de Dados...")}));
  // Both ends are included: 5 to 7 gives the rows 000005, 000006 and 000007, one for each number.
  EXPECT_EQ(linhas().size(), 3);
  EXPECT_TRUE(linhas()[0].startsWith(u("000005|NF|Z|Z|")));
  EXPECT_TRUE(linhas()[2].startsWith(u("000007|NF|Z|Z|")));
  EXPECT_TRUE(inut.arquivoProva.endsWith(u("XML_Inut_5-7.TXT")));
}

// Each case stops before SEFAZ is asked anything, with its notice, and records nothing.
TEST_F(Inutilizar, RangesThatCannotBeVoidedSendNothing) {
  // The stored number 11 lies strictly between 10 and 12, so the range has to be searched and not
  // just its ends. The stored status selects the notice: "I" gives the one about SEFAZ, "A" the
  // one asking for the invoice to be deleted first.
  const struct {
    const char* nome;
    const char* statusExistente;  // the invoice 000011 already stored, or none
    const char* inicial;
    const char* final;
    const char* aviso;
  } casos[] = {
      {"an issued number inside", "I", "10", "12",
       "Atenção!\rNota Fiscal 000011, já consta como homologado seu uso no SEFAZ. Não será possivel dar continuidade"},
      {"a typed-in invoice inside", "A", "10", "12",
       "Atenção!\rNota Fiscal 000011, já está registrada no sistema.\rExclua a nota fiscal antes de dar continuidade!"},
      {"the last below the first", nullptr, "12", "10", "Atenção!\rO número final da faixa é menor que o inicial."},
      {"a number that is none", nullptr, "1x", "12", "Atenção!\rInforme os números inicial e final da faixa."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The cases share one database. Without this the 000011 of an earlier case would still be
    // there and the cases that store no invoice would count one row instead of none.
    c->execSQL(u("DELETE FROM NFISCAL"));
    if (caso.statusExistente)
      c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_NUMNFE, NF_STATUSNFE) VALUES ('01', "
                   "'000011', 'NF', 11, :S)"),
                 {{"S", QString::fromLatin1(caso.statusExistente)}});
    Inutilizacao inut(*emissor, nfe);
    sharedtest::ScriptedDialogs s;
    aviso(s, u(caso.aviso));
    EXPECT_FALSE(inut.Inutilizar({2026, 55, 1, u(caso.inicial), u(caso.final), u("Falha técnica no sistema emissor")}));
    // The count equals what the case itself inserted, so a refused range neither adds a row nor
    // removes the invoice that blocked it.
    EXPECT_EQ(linhas().size(), caso.statusExistente ? 1 : 0);
  }
  // Checked after the loop because the loopback keeps its calls for the whole test: one empty list
  // covers the four cases.
  EXPECT_TRUE(sefaz->chamadas().isEmpty());
  EXPECT_TRUE(auditoria().isEmpty());
}

// SEFAZ answering the voiding without a protocol: the operator sees its reply; the proof and the rows are written
// with no protocol, and no audit row claims a voiding.
TEST_F(Inutilizar, AnAnswerWithoutProtocolIsToldWithTheReplyAndStillRecorded) {
  // The status is the same 102 as in a successful voiding; the empty protocol alone leads to the
  // other notice and leaves the audit out.
  sefaz->roteiro("inutNFe",
                 {[](const Chamada&) { return inutilizado(102, u("Inutilização de número homologado"), {}); }});
  Inutilizacao inut(*emissor, nfe);
  QStringList passos;
  inut.progresso = [&passos](const QString& t) { passos << t; };
  // Declared outside the block because the check fills it by reference and it is read after the
  // dialogs are gone. The expected text cannot be scripted beforehand: it contains the service's
  // reply, known only after the call.
  QString mostrado;
  {
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, std::nullopt)
        .check([&mostrado](QDialog& d) {
          for (const QLabel* l : d.findChildren<QLabel*>()) mostrado += l->text();
        })
        .press(u("OK"));
    aviso(s, u("Inutilização concluida com sucesso!"));
    ASSERT_TRUE(inut.Inutilizar({2026, 55, 1, u("30"), u("31"), u("Falha técnica no sistema emissor")}));
  }
  const auto& servico = nfe.WebServices().Inutilizacao;
  ASSERT_FALSE(servico.RetornoDados.isEmpty());
  // The notice window breaks its lines where the message has a CR.
  const QString esperado = u("Faixa Inutilizada não inutilizada!\rRetornos: \r") + servico.RetornoDados +
                           QStringLiteral("\r") + servico.RetornoSoap;
  EXPECT_TRUE(mostrado.contains(QString(esperado).replace(u'\r', u'\n'))) << mostrado.toStdString();
  EXPECT_EQ(passos, QStringList({u("Falha no processo. Tente mais tarde!!"), u("Criando Arquivo de Inutilização..."),
                                 u("Criando Registro no Banco de Dados...")}));
  EXPECT_EQ(linhas(), QStringList({u("000030|NF|Z|Z|NUMERAÇÃO INUTILIZADA - FAIXA 000030||30"),
                                   u("000031|NF|Z|Z|NUMERAÇÃO INUTILIZADA - FAIXA 000031||31")}));
  EXPECT_TRUE(auditoria().isEmpty());
  EXPECT_TRUE(QFile::exists(inut.arquivoProva));
}

TEST_F(Inutilizar, ARefusalOfSEFAZRecordsNothing) {
  // Unlike the answer without protocol, a status of refusal ends the run at once: no proof file,
  // no rows, and one notice with SEFAZ's own text.
  sefaz->roteiro("inutNFe", {[](const Chamada&) {
                   return inutilizado(241, u("Rejeição: Um número da faixa já foi utilizado"), {});
                 }});
  Inutilizacao inut(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Rejeição: Um número da faixa já foi utilizado")).press(u("OK"));
  EXPECT_FALSE(inut.Inutilizar({2026, 55, 1, u("20"), u("21"), u("Falha técnica no sistema emissor")}));
  // Exactly one call: a refusal is not tried again.
  EXPECT_EQ(sefaz->chamadas(u("inutNFe")).size(), 1);
  EXPECT_TRUE(linhas().isEmpty());
  EXPECT_TRUE(auditoria().isEmpty());
  EXPECT_TRUE(inut.arquivoProva.isEmpty());
}

TEST_F(Inutilizar, TheDialogOpensOnlyWithTheRightAndTheServiceAnswering) {
  tiraDireito("4.32.02.006");
  {
    Inutilizacao inut(*emissor, nfe);
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
    EXPECT_FALSE(inut.PodeAbrir());
    // The right is checked before the service is asked, so a blocked user causes no traffic.
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
  }
  // Granted again so that the second half can fail for one reason only, the service not answering.
  direito("4.32.02.006");
  sefaz->parar();  // SEFAZ unreachable
  Inutilizacao inut(*emissor, nfe);
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) {
        // Only the opening of the notice is compared; what follows it is left open.
        EXPECT_TRUE(vd::DialogScript::textOf(d).startsWith(u("WebService Consulta Status serviço:")))
            << vd::DialogScript::textOf(d).toStdString();
      })
      .press(u("OK"));
  EXPECT_FALSE(inut.PodeAbrir());
}

using StatusWeb = nfetest::OperacaoSEFAZ;

// The counter sale's "WebStatus" run: whether SEFAZ answered is written for it, and nothing is shown.
TEST_F(StatusWeb, WhetherSefazAnsweredIsWrittenForTheCounterSale) {
  const struct {
    const char* caso;
    bool responde;
  } casos[] = {{"answered", true}, {"unreachable", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const bool responde = caso.responde;
    // Here the failure is an HTTP 500 with a SOAP fault from a server still running, not a stopped
    // server as in the dialog's test.
    sefaz->roteiro("consStatServ", {[responde](const fixtures::Chamada&) {
                     return responde ? nfetest::statusServico() : fixtures::Resposta{500, fixtures::soapFault(u("x"))};
                   }});
    sharedtest::ScriptedDialogs s;
    EXPECT_EQ(StatusServicoWeb(*emissor, nfe), responde);
    // The failing case runs second on the same file, so its "0" also shows that the "1" of the
    // first case was replaced.
    EXPECT_EQ(vd::IniFile(pasta.filePath(u("WebServSt.ini"))).readString(u("WebServSt"), u("ServerOn")),
              responde ? u("1") : u("0"));
  }
}

}  // namespace
