// The note of the pet-shop order statement: it starts with the company's message; "Aplicar" hands the memo's
// text (edited or not, at most 255 characters), "Sair" and the close box hand none.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/preview.h"
#include "riziza/obs.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/pedidopetshop.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

// The first block builds the dialog directly to check its starting text and length limit. The loop
// then goes through PedeObservacaoImpressao, which opens the same dialog itself and returns the
// note.
TEST(Observacao, AplicarHandsTheNoteSairAndTheCloseBoxNone) {
  Venda v;
  // The message has to be in EMPRESA before the dialog is built, because the memo already shows it
  // right after construction.
  execSemFila(v.inst.db(), "UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE' WHERE EMP_CODIGO = '01'");
  {
    TFObs d(*v.venda);
    EXPECT_EQ(d.windowTitle(), "[1026] VENDRINO - Observação");
    EXPECT_EQ(d.MemObs->toPlainText(), "VOLTE SEMPRE");
    // The limit also holds for text set by program, not just for typing: of 300 characters, the
    // first assignment keeps 255.
    d.MemObs->setPlainText(QString(300, u'x'));
    EXPECT_EQ(d.MemObs->toPlainText().size(), 255);
  }
  // The memo is found by its object name, so renaming it in the dialog makes findChild return null
  // and breaks every case that edits.
  const auto digita = [](QDialog& d) { d.findChild<QPlainTextEdit*>("MemObs")->setPlainText("ENTREGAR A TARDE"); };
  struct Caso {
    const char* nome;
    std::function<void(vd::DialogScript&)> responde;
    QString nota;
  };
  // "Sair" is pressed after an edit on purpose: the result must be empty, neither the typed text
  // nor the company's message it replaced.
  const Caso casos[] = {
      {"Aplicar unchanged", [](vd::DialogScript& s) { s.press("Aplicar"); }, "VOLTE SEMPRE"},
      {"Aplicar edited", [&](vd::DialogScript& s) { s.act(digita).press("Aplicar"); }, "ENTREGAR A TARDE"},
      {"Sair", [&](vd::DialogScript& s) { s.act(digita).press("Sair"); }, ""},
      {"close box", [](vd::DialogScript& s) { s.closeBox(); }, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The expectation is queued before the call because the dialog opens and is answered inside
    // PedeObservacaoImpressao; responde then adds its actions to this expectation.
    v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt);
    c.responde(*v.inst.dialogos);
    EXPECT_EQ(PedeObservacaoImpressao(*v.venda), c.nota);
    v.inst.dialogos->verifyDone();
  }
}

// Needs the pdftotext tool on the path; the last "-" sends the text to standard output. With
// -layout a label and its amount stay on one line, which the searches for totals rely on. If the
// tool does not start or overruns 60 seconds, the expectation fails and the caller gets whatever
// was read, possibly nothing.
QString textoDoPdf(const QString& pdf) {
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(texto.waitForFinished(60000));
  return QString::fromUtf8(texto.readAllStandardOutput());
}

// Order 000042: two packs of rice.
void pedidoDeUmItem(Database& db) {
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_VLRDESCONTO) VALUES ('01', "
      "'000042', '000001', '2026-03-10', 0)");
  // The total is written by hand and has to agree with the other two values: 2 x 21.9 = 43.8.
  db.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
      "PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', '000042', '0000001', 1, 2, 21.9, 43.8)");
}

// The sale's pet-shop statement asks the note first and prints what the operator chose: the company's message
// as edited after "Aplicar", no note after "Sair".
TEST(Observacao, ThePetShopStatementPrintsTheNoteChosen) {
  Venda v;
  Database& db = v.inst.db();
  execSemFila(db, "UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE' WHERE EMP_CODIGO = '01'");
  pedidoDeUmItem(db);
  const auto digita = [](QDialog& d) { d.findChild<QPlainTextEdit*>("MemObs")->setPlainText("BANHO E TOSA NA SEXTA"); };
  struct Caso {
    const char* nome;
    std::function<void(vd::DialogScript&)> responde;
    bool impressa;
  };
  const Caso casos[] = {
      {"Aplicar", [&](vd::DialogScript& s) { s.act(digita).press("Aplicar"); }, true},
      {"Sair", [&](vd::DialogScript& s) { s.act(digita).press("Sair"); }, false},
  };
  // Both cases print the same order from the same database, so "Sair", running second, also proves
  // that the note applied in the first print does not come back.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pet.pdf");
    v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt);
    c.responde(*v.inst.dialogos);
    ImprimePedidoPetShop(*v.venda, "000042", 1, {impressao::SaidaRelatorio::Modo::Pdf, pdf});
    v.inst.dialogos->verifyDone();
    const QString impresso = textoDoPdf(pdf);
    EXPECT_TRUE(impresso.contains("Arroz tipo 1 5kg")) << impresso.toStdString();
    EXPECT_EQ(impresso.contains("BANHO E TOSA NA SEXTA"), c.impressa) << impresso.toStdString();
    // Holds in both cases: after "Aplicar" the edited text has taken the message's place, and
    // after "Sair" there is no note at all.
    EXPECT_FALSE(impresso.contains("VOLTE SEMPRE"));
  }
  // One audit entry for each print, so declining the note does not skip the audit.
  EXPECT_EQ(v.gravacao->logs.size(), 2);
}

// On the local engine the statement is the work table's: products, services, then instalments numbered from 1,
// an item whose bar code names no product left out; the note is appended to the order's note and printed after
// the company's message; a discount stored positive prints negative and comes off the order's total.
TEST(Observacao, TheLocalStatementGroupsProductsServicesAndInstalments) {
  Venda v(Motor::Local);
  Database& db = v.inst.db();
  v.inst.parametro("4.18.090", "3");
  db.exec("UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE', EMP_RAZAO = 'PET FELIZ LTDA' WHERE EMP_CODIGO = '01'");
  db.exec("UPDATE CLIENTE SET CLI_TELEFONE = '11987654321', CLI_CIDADE = 'SANTOS' WHERE CLI_CODIGO = '000001'");
  // PRO_TIPO decides the group on the statement: 'P' here puts the item among the products, 'S' on
  // the next one among the services.
  db.exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_UNIDADE, PRO_TIPO) VALUES "
      "('01', '0000050', '7890000000501', 'RACAO GATO 1KG', 'UN', 'P')");
  db.exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_UNIDADE, PRO_TIPO) VALUES "
      "('01', '0000051', '51', 'BANHO E TOSA', 'SV', 'S')");
  // The discount is stored as positive 5, and the note ends without a space so that the joining of
  // the two texts can be checked exactly.
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_VLRDESCONTO, PEDV_OBS) VALUES "
      "('01', '000042', '000001', '2026-03-10', 5, 'PORTAO AZUL.')");
  // Product, sequence, bar code, quantity and unit price. The totals are 2.5 x 20 = 50 and 1 x 45
  // = 45; the third item has no PRODUTO row behind its bar code.
  const std::tuple<const char*, int, const char*, double, double> itens[] = {
      {"0000050", 1, "7890000000501", 2.5, 20}, {"0000051", 2, "51", 1, 45}, {"0000099", 3, "SEMPRODUTO", 1, 9}};
  for (const auto& [produto, seq, barra, qtde, unit] : itens)
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, "
        "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', '000042', :P, :S, :B, :Q, :U, :T)",
        {{"P", produto}, {"S", seq}, {"B", barra}, {"Q", qtde}, {"U", unit}, {"T", qtde * unit}});
  // Three instalments of 30 due on 10 April, May and June, with documents 000042/1 to 000042/3.
  // Only the first is paid in full, which leaves 0, 30 and 30 open.
  for (int i = 0; i < 3; ++i)
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA, PEDVV_VALORBAIXADO) VALUES ('01', '000042', '000001', :D, :DOC, 30, "
        "'CARNE', :B)",
        {{"D", QDate(2026, 4, 10).addMonths(i)}, {"DOC", QString("000042/%1").arg(i + 1)}, {"B", i == 0 ? 30 : 0}});
  v.venda->VPedv_Cliente->setText("000001");

  QTemporaryDir dir;
  const QString pdf = dir.filePath("pet.pdf");
  v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt).press("Aplicar");
  ImprimePedidoPetShop(*v.venda, "000042", 2, {impressao::SaidaRelatorio::Modo::Pdf, pdf});
  v.inst.dialogos->verifyDone();

  // Printing changes the order itself, not only the paper: the note accepted in the dialog is
  // saved in PEDV_OBS.
  const auto cab = db.selectFirst("PEDV_OBS", "FROM PEDIVE WHERE PEDV_NUMERO = '000042'");
  EXPECT_EQ(asText(cab->value("PEDV_OBS")), "PORTAO AZUL.VOLTE SEMPRE");  // appended as it is
  // The work table is still there after the print, so it is read back through a second connection
  // to the local tables.
  Database tabela(vd::openLocal(v.inst.arquivo("")));
  QStringList linhas;
  // The types P, S and V sort in the order of the statement's groups; instalments have no product,
  // so their document decides among them.
  for (const Row& r : tabela.select("SELECT * FROM Exp_PetShop ORDER BY Aux_Empresa, Aux_Tipo, Aux_Produto, Aux_Docto"))
    linhas << QStringList{asText(r["AUX_TIPO"]), asText(r["AUX_PRODUTO"]), asText(r["AUX_DOCTO"]),
                          QString::number(r["AUX_VLRTOTAL"].toDouble()), QString::number(r["AUX_VALORDESCONTO"].toDouble()),
                          QString::number(r["AUX_PARCELA"].toInt()), QString::number(r["AUX_VALORABERTO"].toDouble())}
                  .join('|');
  // Fields are type, product, document, total, discount, instalment and open amount. The whole
  // discount of -5 is repeated on each item row rather than shared out, and instalment rows carry
  // none.
  EXPECT_EQ(linhas, (QStringList{"P|0000050|PRODUTO1|50|-5|0|0", "S|0000051|PRODUTO2|45|-5|0|0",
                                 "V||000042/1|0|0|1|0", "V||000042/2|0|0|2|30", "V||000042/3|0|0|3|30"}));

  const QString impresso = textoDoPdf(pdf);
  // The position is -1 when the text was not printed, so "at least 0" below means present.
  const auto posicao = [&](const char* t) { return impresso.indexOf(QString::fromUtf8(t)); };
  EXPECT_GE(posicao("PET FELIZ LTDA"), 0) << impresso.toStdString();
  EXPECT_GE(posicao("(11)98765-4321"), 0);
  EXPECT_GE(posicao("2,500"), 0);  // quantities with three decimals
  EXPECT_LT(posicao("RACAO GATO 1KG"), posicao("BANHO E TOSA"));
  EXPECT_LT(posicao("BANHO E TOSA"), posicao("Faturamento"));
  EXPECT_GE(posicao("Total Produto:"), 0);
  EXPECT_GE(posicao("Total Serviço:"), 0);
  EXPECT_GE(posicao("Desconto :"), 0);
  EXPECT_GE(posicao("-5,00"), 0);
  EXPECT_GE(impresso.indexOf(QRegularExpression("Total Pedido:\\s+45,00")), 0) << impresso.toStdString();
  // The two unpaid instalments: 30 + 30 = 60.
  EXPECT_GE(impresso.indexOf(QRegularExpression("Total em Aberto:\\s+60,00")), 0);
  EXPECT_FALSE(impresso.contains("SEMPRODUTO"));
  EXPECT_EQ(impresso.count("VOLTE SEMPRE"), 2);  // the company's message, then the note kept unchanged
  EXPECT_EQ(v.gravacao->logs.size(), 1);
}

// Ten digits split as 2+4+4. Eleven split as 2+5+4, unless the number starts with 0, which makes
// the area code three digits: 3+4+4. The nine-digit and empty numbers give an empty text, not the
// raw digits.
TEST(Observacao, TheStatementsTelephoneByItsLength) {
  const std::pair<const char*, const char*> casos[] = {{"1133445566", "(11)3344-5566"},
                                                       {"11987654321", "(11)98765-4321"},
                                                       {"01133445566", "(011)3344-5566"},
                                                       {"123456789", ""},
                                                       {"", ""}};
  for (const auto& [telefone, esperado] : casos) EXPECT_EQ(impressao::TelefonePetShop(telefone), esperado) << telefone;
}

// The close of a "QUICK" installation prints the pet-shop statement with the company's copies in one print,
// asking the note once, after the operator asked for the order print.
TEST(Observacao, TheCloseDispatchesThePetShopStatementOnce) {
  Venda v;
  Database& db = v.inst.db();
  v.inst.parametro("4.18.244", "QUICK");
  db.exec("UPDATE PARAMP SET PAR_TIPOPEDIDO = 'Exp_PetShop', PAR_EMITEPEDIDO = 'True'");
  // LOG holds the operators' rights here, by user and level; the row is for whoever is logged in
  // to this sale.
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, '4.19.04.002')",
          {{"U", v.venda->sessao().UsuarioLogado}});
  // Two copies are configured, yet the script below allows a single note dialog and a single
  // preview.
  db.exec("UPDATE EMPRESA SET EMP_VIAS = 2 WHERE EMP_CODIGO = '01'");
  pedidoDeUmItem(db);
  // The three expectations follow the order in which the close opens its windows: the question,
  // the note, the preview.
  v.inst.dialogos->expect(std::nullopt, QStringLiteral("Você deseja imprimir um pedido?")).answer(vd::MsgDlgBtn::Yes);
  v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt).press("Sair");
  // The preview is matched by its class rather than by title or text, and has to be closed for the
  // close of the sale to return.
  v.inst.dialogos->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) { EXPECT_TRUE(qobject_cast<vd::report::ReportPreview*>(&d)); })
      .closeBox();
  impressao::ImprimeFechamento(*v.venda, "000042");
  v.inst.dialogos->verifyDone();
  // The close's own audit of the print, then the statement's.
  ASSERT_EQ(v.gravacao->logs.size(), 2);
  EXPECT_TRUE(v.gravacao->logs[0].contains("Impressão de Pedido Resumido (Exp_PetShop) Nº Pedido: 000042"))
      << v.gravacao->logs[0].toStdString();
}

}  // namespace
}  // namespace riziza::teste
