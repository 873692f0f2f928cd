// The documents of a closed order: each button of the documents dialog behind its right, the duplicate's
// question choosing the standard or the bank duplicate, the booklet, the papers written as PDF and read back,
// the invoice screen told missing, on embedded Firebird with every dialog scripted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "riziza/caixa_emissao.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Matched against the question's text, so the wording and accents here must stay equal to what the
// dialog shows.
const QString kPergunta = QStringLiteral("Você deseja emitir apenas uma duplicata?");

// Order 000077 of customer 000500, closed, with three instalments of 100,00 and no invoice.
struct Emissao {
  // Members are built in declaration order and destroyed in reverse: the installation exists
  // before the sale screen and outlives it. Keep inst first.
  Instalacao inst;
  TFVendaRiziza venda;
  QString pdf;

  // Prepares the logged user ANA and a closed order but grants ANA no right, so a test that
  // presses a document button first calls direito with the code it needs.
  Emissao() {
    EXPECT_TRUE(venda.FormCreate());
    venda.sessao().Empresa = "01";
    venda.sessao().UsuarioLogado = "ANA";
    venda.sale.NumeroPedido = "000077";
    // Just a path at this point. The file appears when something is printed, which is why tests
    // take its absence as proof that nothing was.
    pdf = inst.arquivo("documento.pdf");
    Database& db = inst.db();
    db.exec("UPDATE EMPRESA SET EMP_RAZAO = 'LOJA CENTRO LTDA' WHERE EMP_CODIGO = '01'");
    // The CPF is stored as bare digits; the bank duplicate is later expected to show it as
    // 123.456.789-01.
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TIPOCGCCPF, CLI_CGCCPF) VALUES ('000500', "
        "'MARIA DA SILVA', 'F', '12345678901')");
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_STATUS, PEDV_CORRECAO) "
        "VALUES ('01', '000077', '000500', :D, 'F', 1)",
        {{"D", Instalacao::hoje()}});
    // Gives documents 000077/1 to 000077/3, due one, two and three months after the test day and
    // all unpaid ('N'). Their sum, 3 x 100, is the 300,00 looked for on the standard duplicate.
    for (int k = 1; k <= 3; ++k)
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000077', '000500', :V, :DC, 100, 'N')",
          {{"V", Instalacao::hoje().addMonths(k)}, {"DC", QString("000077/%1").arg(k)}});
  }
  // Adds one right to the user the constructor logged in. Calls accumulate, so a test can hold
  // several rights at once.
  void direito(const QString& codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  // Output is redirected to the PDF before the caller gets the dialog. Tests often use the result
  // as a temporary that dies at the end of the click's statement, so a click must have finished
  // printing when it returns.
  std::unique_ptr<TFEmissao> dialogo() {
    auto d = std::make_unique<TFEmissao>(venda);
    d->saida = {impressao::SaidaRelatorio::Modo::Pdf, pdf};
    return d;
  }
  // The PDF's text, empty when nothing was printed.
  QString impresso() const {
    // A missing file gives an empty text, in which any search fails and any count is 0; the
    // receipt test relies on this when no receipt is offered.
    if (!QFile::exists(pdf)) return {};
    QProcess p;
    // Needs pdftotext on the path. "-layout" keeps words of one printed line together, and the
    // final "-" sends the text to standard output instead of a file.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // -1 waits without a time limit; the output is read once the process has ended, so it is
    // complete.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

TEST(EmissaoDocumentos, TheDialogShowsItsFourButtonsWithTheirCaptionsAndHints) {
  Emissao e;
  const auto d = e.dialogo();
  EXPECT_EQ(d->windowTitle(), "[0976] VENDRINO - Emissão de Documentos");
  EXPECT_EQ(d->size(), QSize(260, 150));
  const std::vector<std::tuple<QPushButton*, const char*, const char*>> botoes{
      {d->NotaFiscal, "&Nota Fiscal", "Abre a tela para emissão da Nota Fiscal"},
      {d->Duplicata, "&Duplicata", "Imprime a duplicata"},
      {d->Carne, "&Carnê", "Imprime o carnê de pagamentos"},
      {d->Sair, "&Sair", "Sai da tela e volta para o venda balcão"}};
  for (const auto& [botao, legenda, dica] : botoes) {
    EXPECT_EQ(botao->text(), QString::fromUtf8(legenda));
    EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica));
  }
  // The button under the mouse turns blue, the others black.
  QEvent entra(QEvent::Enter);
  // sendEvent delivers the event before returning, so the colours can be checked at once with no
  // event loop and no real mouse.
  QCoreApplication::sendEvent(d->Carne, &entra);
  EXPECT_EQ(d->Carne->styleSheet(), "color: blue");
  EXPECT_EQ(d->Duplicata->styleSheet(), "color: black");
}

TEST(EmissaoDocumentos, EachButtonNeedsItsOwnRightAndPrintsNothingWithoutIt) {
  struct Caso {
    const char* nome;
    // A pointer to member lets one table drive the three buttons; it is bound to the dialog of the
    // current case at the click.
    QPushButton* TFEmissao::*botao;
    const char* direito;
  };
  const Caso casos[] = {{"invoice", &TFEmissao::NotaFiscal, "4.19.05.004"},
                        {"duplicate", &TFEmissao::Duplicata, "4.19.05.002"},
                        {"booklet", &TFEmissao::Carne, "4.19.05.003"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new installation per case keeps rights granted for one button from reaching the next. The
    // booklet case, for example, holds the codes ending in 004 and 002 but lacks 003.
    Emissao e;
    // Another button's right does not open this one.
    for (const Caso& outro : casos)
      if (outro.direito != c.direito) e.direito(outro.direito);
    const auto d = e.dialogo();
    // Scripted before the click, because the message opens and is answered while the click is
    // still running.
    mensagem(*e.inst.dialogos, "Operação Bloqueada.");
    (d.get()->*c.botao)->click();
    EXPECT_TRUE(e.inst.dialogos->done());
    EXPECT_FALSE(QFile::exists(e.pdf));
  }
}

TEST(EmissaoDocumentos, TheBookletPrintsOneLeafPerInstalment) {
  Emissao e;
  e.direito("4.19.05.003");
  e.dialogo()->Carne->click();
  const QString texto = e.impresso();
  for (const char* parcela : {"1/3", "2/3", "3/3"}) EXPECT_TRUE(texto.contains(parcela)) << parcela;
  EXPECT_TRUE(texto.contains("*000077"));  // no invoice yet
  EXPECT_TRUE(texto.contains("000500 - MARIA DA SILVA"));
  // This heading belongs to the standard duplicate, so its absence shows that the booklet's own
  // layout was used.
  EXPECT_FALSE(texto.contains("VALOR DA FATURA"));
}

TEST(EmissaoDocumentos, TheDuplicatesQuestionChoosesTheStandardOrTheBankDuplicate) {
  struct Caso {
    bool apenasUma;
    bool folhas;  // PARAMP's booklet leaves under the standard duplicate
    // Texts that must appear and texts that must not; the second list is what tells one layout
    // from the other.
    std::vector<const char*> com, sem;
  };
  // Yes gives the standard duplicate with the order's total, and the setting adds leaves marked
  // "Contrato". No gives the bank duplicate, where "CEM REAIS" is one instalment of 100,00 in
  // words, not the total.
  const Caso casos[] = {
      {true, false, {"VALOR DA FATURA", "Parcela 1/3", "300,00"}, {"VALOR POR EXTENSO", "Contrato"}},
      {true, true, {"VALOR DA FATURA", "Parcela 3/3", "Contrato"}, {"VALOR POR EXTENSO"}},
      {false, false, {"VALOR POR EXTENSO", "CEM REAIS", "CPF: 123.456.789-01"}, {"Parcela 1/3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.apenasUma ? "one duplicate" : "bank duplicates") + (c.folhas ? " with leaves" : ""));
    Emissao e;
    e.direito("4.19.05.002");
    e.inst.ajusta(QString("UPDATE PARAMP SET PAR_CARNEDUPLICATA = '%1'").arg(c.folhas ? "True" : "False"));
    // The title is left unchecked (nullopt); text and icon are matched, and the scripted answer
    // selects the layout.
    e.inst.dialogos->expect(std::nullopt, kPergunta)
        .icon(vd::MsgDlgType::Confirmation)
        .answer(c.apenasUma ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    e.dialogo()->Duplicata->click();
    EXPECT_TRUE(e.inst.dialogos->done());
    const QString texto = e.impresso();
    for (const char* t : c.com) EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    for (const char* t : c.sem) EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
  }
}

TEST(EmissaoDocumentos, FaultsAreToldAndNothingIsPrinted) {
  {
    SCOPED_TRACE("an order without instalments");
    Emissao e;
    e.direito("4.19.05.003");
    // Removes the instalments but keeps the order itself, so the message is about the instalments
    // and not about an unknown order.
    e.inst.db().exec("DELETE FROM PEDIVEV");
    mensagem(*e.inst.dialogos, "O pedido 000077 não tem parcelas.");
    e.dialogo()->Carne->click();
    EXPECT_TRUE(e.inst.dialogos->done());
    EXPECT_FALSE(QFile::exists(e.pdf));
  }
  {
    SCOPED_TRACE("a printer that does not exist");
    Emissao e;
    e.direito("4.19.05.003");
    const auto d = e.dialogo();
    // Replaces the PDF output set by dialogo; in printer mode the second value is the printer's
    // name instead of a file path.
    d->saida = {impressao::SaidaRelatorio::Modo::Impressora, "FILA_QUE_NAO_EXISTE"};
    mensagem(*e.inst.dialogos, "Impressora não encontrada: FILA_QUE_NAO_EXISTE");
    d->Carne->click();
    EXPECT_TRUE(e.inst.dialogos->done());
  }
  {
    SCOPED_TRACE("the invoice screen is not in this version");
    Emissao e;
    // With the right granted, the click gets past the "Operação Bloqueada." refusal and reaches
    // the message about the screen.
    e.direito("4.19.05.004");
    mensagem(*e.inst.dialogos, "A tela de Emissão de Nota Fiscal ainda não está disponível nesta versão.");
    e.dialogo()->NotaFiscal->click();
    EXPECT_TRUE(e.inst.dialogos->done());
  }
}

// Instalments written paid on the sale date each offer their receipt when the settings ask for it: two copies
// with the sale screen's date and customer and the amount paid.
TEST(EmissaoDocumentos, AnInstalmentPaidOnTheSaleDateOffersItsReceipt) {
  for (bool oferece : {false, true}) {
    SCOPED_TRACE(oferece ? "PAR_EMITERECIBO True" : "PAR_EMITERECIBO False");
    Emissao e;
    e.venda.setPanel(6, "10/03/2026");
    e.venda.VPedv_Cliente->setText("000500");
    e.venda.PCliente->setText("MARIA DA SILVA");
    e.inst.ajusta(QString("UPDATE PARAMP SET PAR_EMITERECIBO = '%1'").arg(oferece ? "True" : "False"));
    // A fourth instalment, due today and fully paid, beside the three unpaid ones of the fixture.
    // Those three offer nothing, so one question is scripted and the texts are counted twice, once
    // per copy.
    e.inst.db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_VALORBAIXADO) VALUES ('01', '000077', '000500', :V, "
        "'000077/0', 42.5, 'S', 42.5)",
        {{"V", Instalacao::hoje()}});
    if (oferece)
      e.inst.dialogos->expect(std::nullopt, "Você deseja emitir recibo?")
          .icon(vd::MsgDlgType::Confirmation)
          .answer(vd::MsgDlgBtn::Yes);
    // Called directly with its output, without the documents dialog, so no right is granted here.
    OfereceRecibos(e.venda, "000077", Instalacao::hoje(), {impressao::SaidaRelatorio::Modo::Pdf, e.pdf});
    EXPECT_TRUE(e.inst.dialogos->done());
    const QString texto = e.impresso();
    EXPECT_EQ(texto.count("000500-MARIA DA SILVA"), oferece ? 2 : 0);
    EXPECT_EQ(texto.count("42,50"), oferece ? 2 : 0);
    EXPECT_EQ(texto.count("10/03/2026"), oferece ? 2 : 0);
  }
}

// The sale screen reaches the dialog by its name (F12 on a closed order): shown modally, its booklet printed.
TEST(EmissaoDocumentos, TheSaleScreenOpensTheDialogByItsName) {
  Emissao e;
  e.direito("4.19.05.003");
  // The callback runs while the dialog is open. This dialog is created by the sale screen and not
  // by dialogo, so its output must be pointed at the PDF before the booklet is pressed; Sair then
  // closes it and lets abre return. The reference cast throws if another kind of dialog appears.
  e.inst.dialogos->expect("[0976] VENDRINO - Emissão de Documentos", std::nullopt).act([&](QDialog& d) {
    auto& emissao = dynamic_cast<TFEmissao&>(d);
    emissao.saida = {impressao::SaidaRelatorio::Modo::Pdf, e.pdf};
    emissao.Carne->click();
    emissao.Sair->click();
  });
  e.venda.telas.abre("TFEmissao");
  EXPECT_TRUE(e.inst.dialogos->done());
  EXPECT_TRUE(e.impresso().contains("3/3"));
}

}  // namespace
