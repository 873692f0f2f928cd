// Correction letters against the loopback SEFAZ: the checks before the dialog, a letter sent from the dialog at
// SEFAZ's time and recorded in four pieces with its files and audit row, the refusals that record nothing, and
// the letter's print.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "nfevendrino/cartacorrecao.h"
#include "nfevendrino/fcartacorrecaoeletronica.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// The fixture leaves an authorized invoice 000050, the component pointed at the loopback server
// and a status answer already scripted, so that a test only has to script the event or query it is
// about.
class CartaCorrecaoTeste : public nfetest::OperacaoSEFAZ {
 protected:
  // The inherited set-up has to run first, because the emitter, the server and the folder used
  // below come from it. The key returned for the invoice is kept in chave, since scripted answers
  // and expected rows must both carry it.
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    nfetest::ligaSefaz(emissor->componente, *sefaz, pasta.path(), pki);
    chave = notaAutorizada(u("000050"), 50);
    // The status answer has a fixed time with its offset, 13:20:05-03:00. The sending test expects
    // exactly this moment in the recorded row and in the event, so a time taken from anywhere else
    // would show.
    sefaz->roteiro("consStatServ",
                   {[](const fixtures::Chamada&) { return nfetest::statusServico(u("2026-12-16T13:20:05-03:00")); }});
  }
  // Scripts the reply to the next event. It must run before the send, and a test of a refusal
  // passes a null protocol.
  void sefazResponde(int cStat, const QString& motivo, const QString& nProt) {
    // The copy into a local lets the lambda hold the key by value; naming the member inside it
    // would capture the fixture's pointer instead.
    const QString k = chave;
    sefaz->roteiro("envEvento",
                   {[=](const fixtures::Chamada&) { return nfetest::evento(k, u("110110"), cStat, motivo, nProt); }});
  }
  // Flattens each recorded letter to sequence|date|time|protocol|key, ordered by sequence, so that
  // one list comparison checks both the number of rows and their contents. Protocol and key are
  // trimmed so that trailing blanks in the stored text do not count.
  QStringList cartas() const {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT NFCC_SEQUENCIA, NFCC_DATA, NFCC_HORA, NFCC_PROTOCOLO, NFCC_CHAVEACESSO FROM "
                     "NFCARTACORRECAO ORDER BY NFCC_SEQUENCIA"))
             .rows)
      r << l[0].toString() + u'|' + l[1].toDate().toString(u("yyyy-MM-dd")) + u'|' +
               l[2].toTime().toString(u("HH:mm:ss")) + u'|' + l[3].toString().trimmed() + u'|' +
               l[4].toString().trimmed();
    return r;
  }
  // The form's command: no dialog expected beyond the ones the test scripts.
  QString chave;
};

// Each case stops before the dialog with its information box.
TEST_F(CartaCorrecaoTeste, TheChecksBeforeTheDialog) {
  // This invoice exists but has status C, so the second case fails on the status and not on a
  // missing invoice.
  c->execSQL(
      u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_NUMNFE, NF_STATUSNFE) VALUES ('01', '000051', "
        "'NF', 51, 'C')"));
  // The last two cases use the same invoice and differ only in the hour: 10:05 still falls inside
  // the ten-minute wait, 10:16 is past it.
  const struct {
    const char* numero;
    QTime agora;
    const char* aviso;  // nullptr: the dialog may open
  } casos[] = {
      {"", QTime(12, 0), "Atenção!\rOperação permitida apenas com uma NFe Selecionada."},
      {"000051", QTime(12, 0), "Operação permitida apenas para Nota Fiscal Autorizada - [Impressa]"},
      {"000050", QTime(10, 5), "Atenção!\rOperação permitida após 00:10:00 minutos. Tente após esse período"},
      {"000050", QTime(10, 16), nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.aviso ? caso.aviso : "opens");
    // The clock is set before the object is built, so the case's hour holds for the constructor as
    // well as for PodeAbrir.
    relogio->set(QDateTime(QDate(2026, 12, 16), caso.agora));
    CartaCorrecao carta(*emissor, emissor->componente, u(caso.numero));
    sharedtest::ScriptedDialogs s;
    // The case with a null text scripts no box, so a positive answer has to come without any
    // message.
    if (caso.aviso) s->expect(u("VENDRINO"), u(caso.aviso)).press(u("OK"));
    EXPECT_EQ(carta.PodeAbrir(), caso.aviso == nullptr);
  }
  // Issued yesterday: whatever the hour.
  relogio->set(QDateTime(QDate(2026, 12, 17), QTime(0, 1)));
  // At 00:01 the hour of the day is smaller than on the day of issue. A check that compared hours
  // and ignored the date would refuse here.
  EXPECT_TRUE(CartaCorrecao(*emissor, emissor->componente, u("000050")).PodeAbrir());
}

// The script entries are queued first and run in order inside the single CartaCorrecaoClick call:
// the letter's dialog, the print's box, the offer to mail. What was stored and sent is examined
// after that call returns.
TEST_F(CartaCorrecaoTeste, ALetterSentFromTheDialogIsRecordedAtSefazsTimeInFourPieces) {
  sefazResponde(135, u("Evento registrado e vinculado a NF-e"), u("135260000000050"));
  // The 600 characters split as 250, 250 and 100, and each piece has its own letter, so a cut in
  // the wrong place or pieces in the wrong order would show. The fourth piece has nothing left to
  // hold.
  const QString texto = QString(250, u'A') + QString(250, u'B') + QString(100, u'C');
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  s->expect(u("[001243] VENDRINO - Carta de Correção Eletrônica"), std::nullopt).act([&](QDialog& d) {
    // The cast has no run-time check; it relies on the title expected above to identify this
    // dialog.
    auto& cc = static_cast<TFCartaCorrecaoEletronica&>(d);
    EXPECT_EQ(cc.pnlSequencia->text(), u("1"));
    // The blanks around the text must be gone from the history, the columns and the event. If they
    // were kept, the first piece would start with two blanks and end after 248 letters A.
    cc.mmoCorrecao->setPlainText(u("  ") + texto + u("  "));
    // The send finishes within the click, so the next lines can already see the result: the dialog
    // stays open, moves on to sequence 2 and empties the text for another letter.
    cc.btnEnviar->click();
    EXPECT_EQ(cc.pnlSequencia->text(), u("2"));
    EXPECT_TRUE(cc.mmoCorrecao->toPlainText().isEmpty());
    EXPECT_EQ(cc.pnlProtocolo->text(), u("Protocolo: 135260000000050"));
    EXPECT_EQ(cc.mmoHistorico->toPlainText(), texto);
    // Closing by rejection does not undo the letter already sent; the print and the mail offer
    // still follow.
    d.reject();
  });
  // The letter recorded is printed next: without its template, the information box and no PDF.
  s->expect(u("VENDRINO"), std::nullopt).press(u("OK"));
  // Then the offer to mail it.
  s->expect(u("VENDRINO"), u("Deseja Enviar Email Para o Destinatário?")).answer(vd::MsgDlgBtn::No);
  // Everything scripted above happens during this call, so no expectation may be queued after it.
  f.CartaCorrecaoClick(u("000050"));

  // Date and hour are those of the scripted status answer, 2026-12-16 and 13:20:05.
  EXPECT_EQ(cartas(), QStringList{u("1|2026-12-16|13:20:05|135260000000050|") + chave});
  const auto partes =
      c->select(u("SELECT NFCC_CORRECAO1, NFCC_CORRECAO2, NFCC_CORRECAO3, NFCC_CORRECAO4, "
                  "NFCC_CAMINHOXML FROM NFCARTACORRECAO"));
  EXPECT_EQ(partes.rows[0][0].toString(), QString(250, u'A'));
  EXPECT_EQ(partes.rows[0][1].toString(), QString(250, u'B'));
  EXPECT_EQ(partes.rows[0][2].toString(), QString(100, u'C'));
  // The check accepts a null as well as an empty text in the unused piece.
  EXPECT_TRUE(partes.rows[0][3].toString().isEmpty());
  // The file is opened by the path read from the row, which shows that the recorded path leads to
  // the stored event and not merely that some file was written.
  QFile prova(partes.rows[0][4].toString());
  ASSERT_TRUE(prova.open(QIODevice::ReadOnly));
  EXPECT_TRUE(prova.readAll().contains("<procEventoNFe"));
  const QDir pastaCartas(pasta.filePath("Arquivos Emissor NFe/CartaCorrecao"));
  EXPECT_TRUE(pastaCartas.exists(u("CC150.xml")));
  EXPECT_TRUE(pastaCartas.exists(u("CC150WS.xml")));
  EXPECT_EQ(auditoria(), QStringList{u("Carta de Correção Eletrônica Referente a NF-e: 50, com a Sequência: 1, "
                                       "Protocolo de Carta de Correção: 135260000000050")});
  const auto eventos = sefaz->chamadas(u("envEvento"));
  // The assertion stops the test before eventos[0] is read, which would be out of range if nothing
  // had been sent.
  ASSERT_EQ(eventos.size(), 1);
  EXPECT_TRUE(eventos[0].schemaOk) << eventos[0].schemaErro.toStdString();
  EXPECT_EQ(eventos[0].assinaturaOk, 1);
  // The text is looked for right after its opening tag and in full: SEFAZ receives the 600
  // characters in one element, although the table keeps them in pieces, and no blank comes before
  // them.
  for (const QString& campo : {u("<tpEvento>110110</tpEvento>"), u("<nSeqEvento>1</nSeqEvento>"),
                               u("<dhEvento>2026-12-16T13:20:05-03:00</dhEvento>"), u("<xCorrecao>") + texto})
    EXPECT_TRUE(eventos[0].mensagem.contains(campo)) << campo.toStdString();
}

// A text too short asks the status and sends nothing; an answer that is no registration records nothing.
TEST_F(CartaCorrecaoTeste, RefusalsRecordNothing) {
  // The refusal is scripted from the start, but the first attempt must end before any event
  // reaches it.
  sefazResponde(573, u("Rejeição: Duplicidade de Evento"), QString());
  CartaCorrecao carta(*emissor, emissor->componente, u("000050"));
  {
    // Each attempt has its own script in its own block, so a box expected for one cannot be used
    // up by the other.
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"),
              u("Atenção!\rPor Favor digite no mínimo 15 caracteres antes de enviar a Carta de Correção."))
        .press(u("OK"));
    // The text has 14 characters, one short of the minimum: 7 for the first word, 1 blank and 6
    // for the second.
    EXPECT_FALSE(carta.Enviar(1, u("catorze letras")));
  }
  EXPECT_TRUE(sefaz->chamadas(u("envEvento")).isEmpty());
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Rejeição: Duplicidade de Evento"));
    // This one has exactly 15 characters, 6 + 1 + 6 + 2, so the limit itself is accepted and the
    // event goes out; the refusal then comes from SEFAZ.
    EXPECT_FALSE(carta.Enviar(1, u("quinze letras!!")));
  }
  EXPECT_EQ(sefaz->chamadas(u("envEvento")).size(), 1);
  EXPECT_TRUE(cartas().isEmpty());
  EXPECT_TRUE(auditoria().isEmpty());
  // A refused letter does not use up its number: the next one is still 1.
  EXPECT_EQ(carta.ProximaSequencia(), 1);
}

TEST_F(CartaCorrecaoTeste, TheLetterIsPrintedThroughTheTemplateAndKeptAsPDF) {
  QDir().mkpath(pasta.filePath("Relatorios"));
  // This smallest template has one band bound to the letter's dataset and one field. It must be in
  // place before Imprime is called, since without it the print ends in a message and no PDF.
  pasta.write(u("Relatorios/CartaCorrecaoEletronica.fr3"),
              "<report format=\"1\"><page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" "
              "bottom=\"10\"/><band kind=\"masterData\" height=\"10\" dataset=\"CartaCorrecao\"><text x=\"0\" y=\"0\" "
              "width=\"190\" height=\"10\">[CartaCorrecao.CC_CORRECAO]</text></band></report>");
  CartaCorrecao carta(*emissor, emissor->componente, u("000050"));
  // The letter is filled by hand and never stored, so the print has to work from this object and
  // not from the table. Its sequence 2 reappears in the names of both files checked below.
  const CartaCorrecaoNFe cc{
      2, QDate(2026, 12, 16), QTime(13, 0), u("Onde se lê X leia-se Y"), u("135260000000051"), chave, QString()};
  int mostrados = 0;
  sharedtest::ScriptedDialogs s;
  // The callback receives the prepared report, and counting its calls shows that it is handed over
  // once. The assertion guards the file checks, which make sense only after a successful print.
  ASSERT_TRUE(carta.Imprime(cc, [&](const vd::report::PreparedReport&) { ++mostrados; }));
  EXPECT_EQ(mostrados, 1);
  QFile pdf(carta.ArquivoPDF(cc));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with this signature, so an empty file or one of another format would fail.
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_TRUE(carta.ArquivoPDF(cc).endsWith(chave + u("_2.pdf")));
  // The data behind the print is kept as XML under the key and the sequence. It is decoded as
  // UTF-8 before the search because the text has accented letters.
  QFile dados(pasta.filePath("Arquivos Emissor NFe/CartaCorrecao/") + chave + u("_2.xml"));
  ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(dados.readAll()).contains(u("<CC_CORRECAO>Onde se lê X leia-se Y</CC_CORRECAO>")));
}

}  // namespace

namespace {

// The letter's warning by the invoice's status and the environment; a status without one leaves the template's.
TEST(VariaveisCartaCorrecao, TheWarningFollowsTheStatusAndTheEnvironment) {
  const struct {
    const char* status;
    bool homologacao;
    std::optional<const char*> ambiente;
  } casos[] = {
      {"I", true, "CARTA DE CORREÇÃO ELETRÔNICA sem VALOR FISCAL - HOMOLOGAÇÃO"},
      {"I", false, ""},
      {"C", true, "CARTA DE CORREÇÃO ELETRÔNICA CANCELADA"},
      {"C", false, "CARTA DE CORREÇÃO ELETRÔNICA CANCELADA"},
      {"A", true, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.status) + (caso.homologacao ? " homologation" : " production"));
    const auto v = VariavelCartaCorrecao(u("AMBIENTE"), u("3526"), u(caso.status), caso.homologacao);
    // Presence is compared first and stops the test on a mismatch, so the expected text is
    // dereferenced below only when there is one.
    ASSERT_EQ(v.has_value(), caso.ambiente.has_value());
    if (v) EXPECT_EQ(v->toString(), u(*caso.ambiente));
  }
  // Status A, which yields no warning, still gets the path: this variable is built from the key
  // alone, here 3526 plus the fixed ending.
  EXPECT_EQ(VariavelCartaCorrecao(u("CAMINHOXML"), u("3526"), u("A"), false)->toString(), u("3526-ProcEventoNFe.xml"));
  // An unknown name gets no value even with the status and environment that do produce a warning.
  EXPECT_FALSE(VariavelCartaCorrecao(u("OUTRA"), u("3526"), u("I"), true));
}

// The template reads the letter under the print's dataset names, the company's row and the variables.
TEST_F(CartaCorrecaoTeste, TheTemplateReadsTheLetterTheCompanyAndTheWarning) {
  QDir().mkpath(pasta.filePath("Relatorios"));
  // The band uses another dataset name than the previous test's template, and the same letter must
  // answer to both. The four fields share one text, separated by bars, so a single comparison
  // covers the letter, the company's row and the two variables.
  pasta.write(u("Relatorios/CartaCorrecaoEletronica.fr3"),
              "<report format=\"1\"><page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" "
              "bottom=\"10\"/><band kind=\"masterData\" height=\"10\" dataset=\"FrxDBNFCartaCorrecao\"><text "
              "x=\"0\" y=\"0\" width=\"190\" height=\"10\">[FrxDBNFCartaCorrecao.CC_PROTOCOLO]|[frxDBDataset1."
              "EMP_RAZAO]|[AMBIENTE]|[CAMINHOXML]</text></band></report>");
  CartaCorrecao carta(*emissor, emissor->componente, u("000050"));
  const CartaCorrecaoNFe cc{
      2, QDate(2026, 12, 16), QTime(13, 0), u("Onde se lê X leia-se Y"), u("135260000000051"), chave, QString()};
  QStringList textos;
  sharedtest::ScriptedDialogs s;
  // The texts are copied out inside the callback, so nothing of the report is needed after Imprime
  // returns.
  ASSERT_TRUE(carta.Imprime(cc, [&](const vd::report::PreparedReport& p) { textos = p.texts(); }));
  EXPECT_TRUE(textos.contains(u("135260000000051|Loja Ltda|CARTA DE CORREÇÃO ELETRÔNICA sem VALOR FISCAL - "
                                "HOMOLOGAÇÃO|") +
                              chave + u("-ProcEventoNFe.xml")))
      << textos.join(u'\n').toStdString();
}

// "Consultar Carta de Correção" of the history asks SEFAZ for the situation of the letter's key, tells its answer
// and shows the reply when asked; a letter without a key is not queried.
TEST_F(CartaCorrecaoTeste, ALetterOfTheHistoryIsQueriedByItsKey) {
  // One statement with named parameters writes both letters directly, so the history has rows
  // without any event being sent.
  const QString insere =
      u("INSERT INTO NFCARTACORRECAO (NFCC_EMPRESA, NFCC_CODIGO, NFCC_TIPO, NFCC_SEQUENCIA, NFCC_DATA, NFCC_HORA, "
        "NFCC_CORRECAO1, NFCC_PROTOCOLO, NFCC_CHAVEACESSO) VALUES ('01', '000050', 'NF', :S, '2026-12-16', :H, :C, "
        ":P, :K)");
  c->execSQL(insere, {{"S", 1}, {"H", u("11:00:00")}, {"C", u("Endereco de entrega corrigido")},
                      {"P", u("135260000000050")}, {"K", chave}});
  // The second letter has an empty key, the case in which there is nothing to ask SEFAZ.
  c->execSQL(insere, {{"S", 2}, {"H", u("11:30:00")}, {"C", u("Sem chave de acesso gravada")}, {"P", u("")},
                      {"K", u("")}});
  const QString k = chave;
  sefaz->roteiro(u("consSitNFe"), {[=](const fixtures::Chamada&) {
                   return nfetest::situacao(100, u("Autorizado o uso da NF-e"), k, u("135260000000001"));
                 }});
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  s->expect(u("[001243] VENDRINO - Carta de Correção Eletrônica"), std::nullopt).act([&](QDialog& d) {
    auto& cc = static_cast<TFCartaCorrecaoEletronica&>(d);
    // The grid counts rows from 0, so row 1 is the letter with sequence 2. It is tried first,
    // while the list of queries is still empty, so that the next check can prove that none was
    // made.
    cc.GridHistorico->setCurrentCell(1, 0);
    cc.ConsultarCartadeCorreo1Click();
    EXPECT_TRUE(sefaz->chamadas(u("consSitNFe")).isEmpty());
    // The letter with a key starts the query, and the three boxes scripted after this block open
    // while the letter's dialog is still on screen.
    cc.GridHistorico->setCurrentCell(0, 0);
    cc.ConsultarCartadeCorreo1Click();
    d.reject();
  });
  s->expect(u("VENDRINO"), u("Autorizado o uso da NF-e")).answer(vd::MsgDlgBtn::OK);
  s->expect(u("VENDRINO"), u("Deseja Visualizar o Retorno?")).answer(vd::MsgDlgBtn::Yes);
  s->expect(u("Vendrino - Nota Fiscal Eletrônica - Retorno NFe"), std::nullopt).act([](QDialog& d) { d.accept(); });
  f.CartaCorrecaoClick(u("000050"));
  const auto consultas = sefaz->chamadas(u("consSitNFe"));
  // Two commands were given but one query is expected, the one for the letter that has a key.
  ASSERT_EQ(consultas.size(), 1);
  EXPECT_TRUE(consultas[0].mensagem.contains(u("<chNFe>") + chave + u("</chNFe>")));
  // Querying changes nothing, so it leaves no audit row.
  EXPECT_TRUE(auditoria().isEmpty());
}

}  // namespace
