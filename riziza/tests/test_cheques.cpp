// Cheque control: control numbers, recording and its checks and rights, the customer a cheque is written
// with, returned cheques becoming open instalments, the CMC7 line, searches and deletion, on embedded
// Firebird with every dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/guard.h"
#include "riziza/caixa_cheques_tela.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Drives the cheque control screen through its event handlers, as an operator would, and then
// reads the cheque and instalment tables back to see what was written. The fixture builds an
// installation, a sale screen on top of it and the cheque screen on top of that, so the screen can
// take its customer, user and company from the sale. Dialogs have to be scripted before the
// handler that raises them runs, and verifyDone then shows whether they came up. Rows and rights
// are often changed straight in the database between two handler calls, which makes a test fail if
// the screen relies on values it read earlier.
const QDate kHoje = Instalacao::hoje();
// A CMC7 line: bank 237, branch 1234, clearing 018, cheque 000456, account 98765-4.
const QString kCmc7 = QStringLiteral("<23712345<0180004565>000009876542>");

// The question of a number already recorded, answered "cadastrar um novo" (Yes) or load it (No).
void jaExiste(Instalacao& inst, bool novo) {
  // Yes goes on with a new entry and No loads the recorded cheque, so the flag reads the opposite
  // way from "load it". Call this before edtNumeroExit, which raises the question.
  inst.dialogos->expect("VENDRINO", "Este Número de Cheque já existe, deseja cadastrar um novo?")
      .icon(vd::MsgDlgType::Information)
      .answer(novo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
}

// The member order matters: members are destroyed in reverse, so the cheque screen goes before the
// sale it was built on, and the sale before its installation. A test that declares one of these
// starts from a database of its own, which is why the table-driven tests create it inside their
// loops.
struct Cheques {
  Instalacao inst;
  TFVendaRiziza venda;
  std::unique_ptr<TFControleChequesB> tela;

  Cheques() {
    // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(venda.FormCreate());
    venda.sessao().Empresa = "01";
    venda.sessao().UsuarioLogado = "ANA";
    venda.setPanel(6, kHoje.toString("dd/MM/yyyy"));
    for (const char* d : {"5.08.01", "5.08.02", "5.08.03"}) direito(d);
    // Customer 000001 is the one a returned cheque falls back to when its own customer is unknown.
    // 000002 is the sale's customer, and 000003 stands for a cheque's customer that differs from
    // the sale's.
    cliente("000001", "CONSUMIDOR");
    cliente("000002", "MARIA DA SILVA");
    cliente("000003", "JOSE PEREIRA");
    // This account must come back in the instalment made from a returned cheque, as the account
    // column of parcelas().
    inst.ajusta("UPDATE INF_CLIENTE SET CONTABAIXACOM = '1.01.03.001'");
    venda.VPedv_Cliente->setText("000002");
    abre();
  }
  // Replaces any screen already open. A test calls it again after inserting rows directly, so that
  // the grid is filled from the database as it then stands.
  void abre() {
    tela = std::make_unique<TFControleChequesB>(venda);
    tela->FormShow();
    tela->FormActivate();
  }
  void direito(const QString& codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  void cliente(const QString& codigo, const QString& nome) {
    inst.db().exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES (:C, :N)", {{"C", codigo}, {"N", nome}});
  }
  // A cheque row as another program (the cheque printing of a sale, the back office) leaves it.
  void linha(const QString& numero, const QString& cliente, const QString& destino = {}, const QString& empresa = "01",
             const QString& pedido = "000123") {
    // The cheque number is 850 plus the last three digits of the control number, so 000004 gives
    // 850004. Entry is five days before today and due date twenty days after, 05/03/2026 and
    // 30/03/2026. The endorser is MARIA DA SILVA whatever customer is passed, so name and customer
    // code can disagree on purpose. A destination brings the description SEM FUNDOS with it, which
    // later shows up as the instalment's note.
    inst.db().insere("CONTCHEQUE", {{"CH_PEMPRESA", empresa},
                                    {"CH_PNUMEROPED", pedido},
                                    {"CH_PCLIENTE", cliente},
                                    {"CH_PVENCDATA", kHoje},
                                    {"CH_PDOCTO", pedido + "/1"},
                                    {"CH_NUMERO", numero},
                                    {"CH_ENTRADA", kHoje.addDays(-5)},
                                    {"CH_ENDOSSANTE", "MARIA DA SILVA"},
                                    {"CH_ASSINANTE", "PEDRO SILVA"},
                                    {"CH_BANCO", "BRADESCO"},
                                    {"CH_NUMEROCHEQUE", "850" + numero.right(3)},
                                    {"CH_VENCIMENTO", kHoje.addDays(20)},
                                    {"CH_VALOR", 150.25},
                                    {"CH_DESTINO", destino},
                                    {"CH_DESCDESTINO", destino.isEmpty() ? QString() : "SEM FUNDOS"},
                                    {"CH_PROCESSA", "True"}});
  }
  // Starts a new entry and leaves the number field, as the operator's Tab does.
  void novaEntrada() {
    // Entering the number field proposes the next control number over whatever the field held, and
    // leaving it unlocks recording. Entering the endorser field then proposes the sale's customer.
    // The handlers are called directly, so no focus change is needed, but their order must be
    // kept.
    tela->edtNumeroEnter();
    tela->edtNumeroExit();
    tela->edtEndossanteEnter();
  }
  // Does not touch the endorser, which comes from novaEntrada, the lookup or the test itself.
  // Without a due date argument, the due date field stays as it was.
  void preenche(const QString& assinante, const QString& banco, const QString& cheque, double valor,
                const QString& vencimento = {}) {
    tela->edtAssinante->setText(assinante);
    tela->edtBanco->setEditText(banco);
    tela->edtCheque->setText(cheque);
    tela->edtValor->setValue(valor);
    if (!vencimento.isEmpty()) tela->edtVencimento->setMaskedText(vencimento);
  }
  // True when the recording ran to its end, false when it was refused. The guard keeps the refusal
  // from leaving the handler, so the test can go on to look at the tables.
  bool grava() {
    return vd::runGuarded([&] { tela->gravarClick(); });
  }
  // "number|customer|endorser|signer|bank|cheque|value|entry|due|destination" of the company's cheques.
  QStringList cheques(const QString& empresa = "01") {
    QStringList r;
    // Sorted by control number, so tests can address a cheque by its position in the list.
    for (const Row& l :
         inst.db().select("SELECT * FROM CONTCHEQUE WHERE CH_PEMPRESA = :E ORDER BY CH_NUMERO", {{"E", empresa}}))
      r << QStringList{asText(l["CH_NUMERO"]),
                       asText(l["CH_PCLIENTE"]),
                       asText(l["CH_ENDOSSANTE"]),
                       asText(l["CH_ASSINANTE"]),
                       asText(l["CH_BANCO"]),
                       asText(l["CH_NUMEROCHEQUE"]),
                       QString::number(l["CH_VALOR"].toDouble(), 'f', 2),
                       asDate(l["CH_ENTRADA"]).toString("dd/MM/yyyy"),
                       asDate(l["CH_VENCIMENTO"]).toString("dd/MM/yyyy"),
                       asText(l["CH_DESTINO"])}
               .join('|');
    return r;
  }
  // "customer|due|document|bearer|generated|posted|paid|value|form|note|account|order" of the open instalments.
  QStringList parcelas() {
    QStringList r;
    // Not filtered by company or customer, so an empty list means that no instalment exists at
    // all.
    for (const Row& l : inst.db().select("SELECT * FROM PEDIVEV ORDER BY PEDVV_CLIENTE, PEDVV_VENCDATA"))
      r << QStringList{asText(l["PEDVV_CLIENTE"]),
                       asDate(l["PEDVV_VENCDATA"]).toString("dd/MM/yyyy"),
                       asText(l["PEDVV_DOCTO"]),
                       asText(l["PEDVV_PORTADOR"]),
                       asDate(l["PEDVV_GERACAO"]).toString("dd/MM/yyyy"),
                       asDate(l["PEDVV_DATALANCTO"]).toString("dd/MM/yyyy"),
                       asText(l["PEDVV_BAIXADOSN"]),
                       QString::number(l["PEDVV_VALOR"].toDouble(), 'f', 2),
                       asText(l["PEDVV_COBRANCA"]),
                       asText(l["PEDVV_OBSERVA"]),
                       asText(l["PEDVV_CONTA"]),
                       asText(l["PEDVV_NUMEROPED"])}
               .join('|');
    return r;
  }
  // Control numbers in the order the grid shows them, so a comparison checks the sorting as well
  // as the selection.
  QStringList grade() {
    QStringList r;
    for (int i = 0; i < tela->grdCheque->rowCount(); ++i) r << tela->grdCheque->item(i, 0)->text();
    return r;
  }
};

TEST(Cheques, TheNextControlNumberFollowsTheCompanysHighest) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> existentes;  // number, company
    const char* proposto;
  };
  // With 7 and 41 recorded the proposal is 42, the highest plus one and not the first gap. With 3
  // in company 01 and 90 in company 02 it is 4.
  const Caso casos[] = {
      {"no cheque", {}, "000001"},
      {"highest 000041", {{"000007", "01"}, {"000041", "01"}}, "000042"},
      {"another company's numbers do not count", {{"000003", "01"}, {"000090", "02"}}, "000004"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cheques t;
    // The rows arrive after the screen was opened, so the number has to be worked out when the
    // field is entered.
    for (const auto& [n, e] : c.existentes) t.linha(n, "000002", {}, e);
    t.tela->edtNumeroEnter();
    EXPECT_EQ(t.tela->edtNumero->text(), c.proposto);
    // Recording stays locked while the number is still being chosen. Leaving the field unlocks it,
    // while deletion stays locked because no recorded cheque is loaded.
    EXPECT_FALSE(t.tela->gravar->isEnabled());
    t.tela->edtNumeroExit();
    EXPECT_TRUE(t.tela->gravar->isEnabled());
    EXPECT_FALSE(t.tela->excluir->isEnabled());
    EXPECT_EQ(t.tela->edtEntrada->maskedText(), kHoje.toString("dd/MM/yyyy"));
  }
}

TEST(Cheques, ANewChequeIsRecordedWithTheSalesCustomerAsEndorser) {
  Cheques t;
  t.novaEntrada();
  EXPECT_EQ(t.tela->edtEndossante->text(), "MARIA DA SILVA");
  // The parameter is set after the entry has begun and must still take effect when the signer
  // field is entered.
  t.inst.parametro("4.18.045", "Sim");
  t.tela->edtAssinanteEnter();
  EXPECT_EQ(t.tela->edtAssinante->text(), "MARIA DA SILVA");
  t.preenche("MARIA DA SILVA", "ITAU", "123456", 250.5, "10/04/2026");
  ASSERT_TRUE(t.grava());
  EXPECT_EQ(t.cheques(), QStringList{"000001|000002|MARIA DA SILVA|MARIA DA SILVA|ITAU|123456|250.50|10/03/2026|"
                                     "10/04/2026|"});
  EXPECT_EQ(t.grade(), QStringList{"000001"});
  // A cheque without a destination has not been returned, so recording it opens no instalment.
  EXPECT_TRUE(t.parcelas().isEmpty());
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, RecordingRefusesIncompleteChequesAndWritesNothing) {
  struct Caso {
    const char* campo;
    std::function<void(TFControleChequesB&)> estraga;
    const char* mensagem;
  };
  // The entry is complete before one field is spoiled, so the expected message can be traced to
  // that field alone. Zero and -3 share a message, since the value must be above 0.
  const Caso casos[] = {
      {"endorser", [](TFControleChequesB& s) { s.edtEndossante->clear(); }, "Favor preencher o campo Endossante!"},
      {"signer", [](TFControleChequesB& s) { s.edtAssinante->clear(); }, "Favor preencher o campo Assinante!"},
      {"cheque number", [](TFControleChequesB& s) { s.edtCheque->clear(); }, "Favor preencher o campo Nº do Cheque!"},
      {"bank", [](TFControleChequesB& s) { s.edtBanco->setEditText(""); }, "Favor preencher o campo Banco!"},
      {"zero value", [](TFControleChequesB& s) { s.edtValor->setValue(0); }, "O valor do cheque deve ser maior que 0!"},
      {"negative value", [](TFControleChequesB& s) { s.edtValor->setValue(-3); },
       "O valor do cheque deve ser maior que 0!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    Cheques t;
    t.novaEntrada();
    t.preenche("PEDRO", "ITAU", "123456", 10);
    // Has to follow preenche, which would otherwise fill the spoiled field again.
    c.estraga(*t.tela);
    aviso(*t.inst.dialogos, c.mensagem);
    EXPECT_FALSE(t.grava());
    t.inst.dialogos->verifyDone();
    EXPECT_TRUE(t.cheques().isEmpty());
  }
}

TEST(Cheques, EachOperationNeedsItsRightAndIsRefusedSilently) {
  struct Caso {
    const char* nome;
    const char* direitoRetirado;
    bool existente;
    bool exclusao;
  };
  const Caso casos[] = {
      {"new cheque without Incluir", "5.08.01", false, false},
      {"existing cheque without Alterar", "5.08.02", true, false},
      {"deletion without Excluir", "5.08.03", true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cheques t;
    // The right is withdrawn when the screen is already open, so it must be looked up at the time
    // of the operation.
    t.inst.db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL = :N", {{"N", c.direitoRetirado}});
    if (c.existente) t.linha("000001", "000002");
    // Taken after the row is inserted, so the comparison at the end covers an unwanted change or
    // deletion of it as well as an unwanted new cheque.
    const QStringList antes = t.cheques();
    t.tela->edtNumero->setText("000001");
    if (c.existente) {
      jaExiste(t.inst, false);
      t.tela->edtNumeroExit();
    } else {
      t.novaEntrada();
    }
    t.preenche("OUTRO ASSINANTE", "CAIXA", "777777", 99);
    // No message and no deletion question is scripted: the missing right has to stop the operation
    // before the operator is asked anything.
    EXPECT_FALSE(vd::runGuarded([&] { c.exclusao ? t.tela->excluirClick() : t.tela->gravarClick(); }));
    t.inst.dialogos->verifyDone();
    EXPECT_EQ(t.cheques(), antes);
  }
}

// The customer a cheque is written with is the one of the endorser shown, never the customer of a cheque
// loaded earlier in the run.
TEST(Cheques, ANewChequeDoesNotTakeTheCustomerOfTheChequeLoadedBefore) {
  Cheques t;
  t.linha("000001", "000003");
  t.venda.VPedv_Cliente->setText("");  // no customer in the sale
  t.tela->edtNumero->setText("000001");
  jaExiste(t.inst, false);
  t.tela->edtNumeroExit();
  // The loaded cheque leaves its customer in the screen's state. This is the value that must not
  // reach the entries that follow.
  EXPECT_EQ(t.tela->ClienteCheque, "000003");
  EXPECT_TRUE(t.tela->excluir->isEnabled());

  // A new entry of another endorser chosen in the lookup.
  t.inst.parametro("4.18.068", "Não");
  t.novaEntrada();
  EXPECT_EQ(t.tela->edtNumero->text(), "000002");
  EXPECT_TRUE(t.tela->edtEndossante->text().isEmpty());
  // Stands in for the customer lookup window and answers with a code. ConsultaEndossante must turn
  // that code into the endorser's name and keep the customer for the recording.
  t.tela->consultaCliente = [] { return std::optional<QString>("000002"); };
  t.tela->ConsultaEndossante();
  EXPECT_EQ(t.tela->edtEndossante->text(), "MARIA DA SILVA");
  t.preenche("MARIA DA SILVA", "ITAU", "100200", 80);
  ASSERT_TRUE(t.grava());
  // And a new entry whose endorser is typed from nobody's record carries no customer.
  t.novaEntrada();
  t.tela->edtEndossante->setText("FULANO SEM CADASTRO");
  t.preenche("FULANO", "ITAU", "100201", 30);
  ASSERT_TRUE(t.grava());
  const auto c = t.cheques();
  ASSERT_EQ(c.size(), 3);
  EXPECT_TRUE(c[1].startsWith("000002|000002|MARIA DA SILVA|")) << c[1].toStdString();
  // The two bars in a row are an empty customer: neither 000003 from the loaded cheque nor 000002
  // from the entry just before is carried over.
  EXPECT_TRUE(c[2].startsWith("000003||FULANO SEM CADASTRO|")) << c[2].toStdString();
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, RecordingALoadedChequeUpdatesTheRowAsItStandsNow) {
  Cheques t;
  t.linha("000001", "000003");
  t.tela->edtNumero->setText("000001");
  jaExiste(t.inst, false);
  t.tela->edtNumeroExit();
  // Another station moves the cheque to another payment after it was loaded here.
  t.inst.db().exec("UPDATE CONTCHEQUE SET CH_PNUMEROPED = '000999', CH_PDOCTO = '000999/2'");
  // The value is the only field changed on the screen. The order number must stay the 000999 the
  // other station wrote, which would be lost if the recording wrote back the key read at loading.
  t.tela->edtValor->setValue(175);
  ASSERT_TRUE(t.grava());
  const auto l = t.inst.db().select("SELECT CH_PNUMEROPED, CH_PCLIENTE, CH_VALOR FROM CONTCHEQUE");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(asText(l[0]["CH_PNUMEROPED"]), "000999");
  // The endorser shown is MARIA DA SILVA, whose own code is 000002, yet the cheque keeps 000003.
  // An endorser left as loaded does not cause the customer to be worked out again.
  EXPECT_EQ(asText(l[0]["CH_PCLIENTE"]), "000003");
  EXPECT_EQ(l[0]["CH_VALOR"].toDouble(), 175.0);
}

// The instalment takes its due date from the cheque (30/03/2026), its document from the cheque
// number (850004), its generation date from the entry date (05/03/2026) and its posting date from
// today (10/03/2026). It is unpaid, has the form CHEQUE DEV and carries no order number, although
// the cheque row has one.
TEST(Cheques, AReturnedChequeBecomesOneOpenInstalmentOfItsCustomer) {
  struct Caso {
    const char* nome;
    const char* clienteDoCheque;
    const char* clienteDaParcela;
  };
  const Caso casos[] = {
      {"the cheque's customer", "000003", "000003"},
      {"an unknown customer falls back to the walk-in customer", "000777", "000001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cheques t;
    t.venda.VPedv_Cliente->setText("");
    // Lower case with a trailing blank: the destination must be recognised as returned whatever
    // its case and surrounding blanks.
    t.linha("000004", c.clienteDoCheque, "devolvido ");
    // The first pass records 150.25 and creates the instalment, the second records 160. One row of
    // 160.00 must be left, so the second recording has to find the first one's instalment again.
    for (int vez = 0; vez < 2; ++vez) {
      t.tela->edtNumero->setText("000004");
      jaExiste(t.inst, false);
      t.tela->edtNumeroExit();
      t.tela->edtValor->setValue(vez == 0 ? 150.25 : 160);
      ASSERT_TRUE(t.grava());
    }
    t.inst.dialogos->verifyDone();
    // Recorded twice: the same instalment, updated.
    EXPECT_EQ(t.parcelas(), QStringList{QString(c.clienteDaParcela) +
                                        "|30/03/2026|850004|VESKARO|05/03/2026|10/03/2026|N|160.00|CHEQUE DEV|"
                                        "SEM FUNDOS|1.01.03.001|"});
  }
}

TEST(Cheques, AReturnedChequeWithoutDueDateIsRefusedWhole) {
  Cheques t;
  t.linha("000004", "000003", "DEVOLVIDO");
  // This is the database's empty date, which counts as a due date not filled in. An instalment
  // cannot be opened without one.
  t.inst.db().exec("UPDATE CONTCHEQUE SET CH_VENCIMENTO = '1899-12-30'");
  t.tela->edtNumero->setText("000004");
  jaExiste(t.inst, false);
  t.tela->edtNumeroExit();
  t.tela->edtValor->setValue(999);
  aviso(*t.inst.dialogos, "Favor preencher o campo Vencimento!");
  EXPECT_FALSE(t.grava());
  t.inst.dialogos->verifyDone();
  EXPECT_TRUE(t.parcelas().isEmpty());
  // The 999 typed on the screen must not reach the cheque either. The cheque and its instalment
  // are written together or not at all, so the row still holds 150.25.
  EXPECT_TRUE(t.cheques()[0].contains("|150.25|"));
}

TEST(Cheques, AfterAReturnedChequeTheFieldsAreClearedWhenAsked) {
  Cheques t;
  t.inst.parametro("4.18.046", "Sim");
  t.linha("000004", "000003", "DEVOLVIDO");
  t.tela->edtNumero->setText("000004");
  jaExiste(t.inst, false);
  t.tela->edtNumeroExit();
  ASSERT_TRUE(t.grava());
  EXPECT_EQ(t.parcelas().size(), 1);
  // The cast gives the three fields a common pointer type, which the braced list needs for its
  // element type to be deduced.
  for (QLineEdit* e : {t.tela->edtEndossante, t.tela->edtAssinante, static_cast<QLineEdit*>(t.tela->edtCheque)})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  EXPECT_EQ(t.tela->edtValor->value(), 0.0);
}

TEST(Cheques, AnExistingNumberIsOnlyLoadedWhenTheOperatorSaysSo) {
  Cheques t;
  t.linha("000001", "000003");
  // The short number is filled up to 000001 before the search for a recorded cheque, otherwise the
  // question would not come up.
  t.tela->edtNumero->setText("1");
  jaExiste(t.inst, true);
  t.tela->edtNumeroExit();
  EXPECT_EQ(t.tela->edtNumero->text(), "000001");
  // After the answer Yes the recorded cheque's data stays out of the fields, and deletion stays
  // locked because nothing was loaded.
  EXPECT_TRUE(t.tela->edtAssinante->text().isEmpty());
  EXPECT_FALSE(t.tela->excluir->isEnabled());

  // The grid's double click loads the row.
  t.tela->grdCheque->setCurrentCell(0, 0);
  // Loading from the grid asks no question: the operator has already pointed at the row.
  t.tela->grdChequeDblClick();
  EXPECT_EQ(t.tela->edtAssinante->text(), "PEDRO SILVA");
  EXPECT_EQ(t.tela->edtValor->value(), 150.25);
  EXPECT_EQ(t.tela->edtVencimento->maskedText(), "30/03/2026");
  EXPECT_TRUE(t.tela->CBProcessa->isChecked());
  EXPECT_TRUE(t.tela->excluir->isEnabled());
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, AChequeNumberTypedBeforeIsNoted) {
  Cheques t;
  t.linha("000001", "000003");  // cheque number 850001
  t.novaEntrada();
  t.tela->edtCheque->setText("850001");
  aviso(*t.inst.dialogos, "Cheque já digitado para controle 000001");
  t.tela->edtChequeExit();
  // No recorded cheque has the number 850002, so this second exit must pass without a message.
  t.tela->edtCheque->setText("850002");
  t.tela->edtChequeExit();
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, TheCmc7LineFillsTheCodesAndTheAccountsKnownEndorser) {
  Cheques t;
  t.inst.parametro("4.18.028", "Sim");
  // Activated again because the parameter was set after the fixture had opened the screen, and
  // activation is what enables the CMC7 field.
  t.tela->FormActivate();
  EXPECT_TRUE(t.tela->edtCMC7->isEnabled());
  // The bank list's database.
  t.inst.db().exec("CREATE TABLE BANCOS (BANCOS_CODIGO VARCHAR(3), BANCOS_DESCRICAO VARCHAR(40))");
  t.inst.db().exec("INSERT INTO BANCOS VALUES ('237', 'BANCO BRADESCO')");
  // The bank names are read through a connection of their own. Here it points at the same database
  // file, where the table has just been created.
  t.venda.ConexaoBanco = Database::openFirebird(t.inst.arquivo("Dados/VENDRINO.FDB"), "SYSDBA", "masterkey");
  t.linha("000001", "000003");
  // The codes equal those in the CMC7 line, so this row is recognised as an earlier cheque of the
  // same account. Its endorser and signer differ from the fixture's usual names, which shows where
  // the filled names come from.
  t.inst.db().exec(
      "UPDATE CONTCHEQUE SET CH_CODBANCO = '237', CH_CODAGENCIA = '1234', CH_COMPENSACAO = '018', "
      "CH_CODCONTACORRENTE = '98765-4', CH_ENDOSSANTE = 'JOSE PEREIRA', CH_ASSINANTE = 'ANA PEREIRA'");
  t.novaEntrada();
  // The line is 34 characters long and ends with ">". With 33 nothing may be filled in, so a line
  // still arriving character by character is not decoded too early.
  t.tela->edtCMC7->setText(kCmc7.left(33));
  EXPECT_TRUE(t.tela->edtCodBanco->text().isEmpty());
  t.tela->edtCMC7->setText(kCmc7.left(34));
  EXPECT_EQ(t.tela->edtCodBanco->text(), "237");
  EXPECT_EQ(t.tela->edtAgencia->text(), "1234");
  EXPECT_EQ(t.tela->edtCompensacao->text(), "018");
  EXPECT_EQ(t.tela->edtCheque->text(), "000456");
  // The last block, 000009876542, loses its leading zeros and its final check digit. The digit
  // before that one goes behind the dash, giving 98765-4.
  EXPECT_EQ(t.tela->edtContaCorrente->text(), "98765-4");
  EXPECT_EQ(t.tela->edtBanco->currentText(), "BANCO BRADESCO");
  // The endorser found through the account replaces MARIA DA SILVA, whom novaEntrada had proposed
  // from the sale. The customer must change with the name, as the recorded 000003 confirms further
  // down.
  EXPECT_EQ(t.tela->edtEndossante->text(), "JOSE PEREIRA");
  EXPECT_EQ(t.tela->edtAssinante->text(), "ANA PEREIRA");
  t.tela->edtValor->setValue(45);
  ASSERT_TRUE(t.grava());
  const auto r = t.inst.db().selectFirst("CH_PCLIENTE, CH_CMC7, CH_CODCONTACORRENTE",
                                         "FROM CONTCHEQUE WHERE CH_NUMERO = '000002'");
  ASSERT_TRUE(r);
  EXPECT_EQ(asText((*r)["CH_PCLIENTE"]), "000003");
  EXPECT_EQ(asText((*r)["CH_CMC7"]), kCmc7.left(34));
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, SearchesNarrowTheGridAndCheckWhatIsTyped) {
  Cheques t;
  t.linha("000001", "000003");
  t.linha("000002", "000003");
  t.inst.db().exec("UPDATE CONTCHEQUE SET CH_BANCO = 'ITAU' WHERE CH_NUMERO = '000002'");
  t.abre();
  // On opening, the grid runs from the highest control number down, whereas the search by entry
  // date below lists upwards.
  EXPECT_EQ(t.grade(), (QStringList{"000002", "000001"}));

  t.tela->escolheOpcao(BuscaCheque::Numero);
  aviso(*t.inst.dialogos, "Digite um número!");
  t.tela->PesquisarClick();
  // The typed 1 finds 000001, so the search pads the number just as the entry field does.
  t.tela->edtNum->setText("1");
  t.tela->PesquisarClick();
  EXPECT_EQ(t.grade(), QStringList{"000001"});

  t.tela->escolheOpcao(BuscaCheque::Banco);
  t.tela->edtNomeBanco->setEditText("ITAU");
  t.tela->PesquisarClick();
  EXPECT_EQ(t.grade(), QStringList{"000002"});

  t.tela->escolheOpcao(BuscaCheque::Entrada);
  t.tela->edtDEntrada->setMaskedText("31/02/2026");
  aviso(*t.inst.dialogos, "Data Inválida,\rInformar uma data Correta.");
  t.tela->PesquisarClick();
  // Five days before today, the entry date linha gives to both rows. Both come back, so the ITAU
  // filter of the search before no longer applies.
  t.tela->edtDEntrada->setMaskedText("05/03/2026");
  t.tela->PesquisarClick();
  EXPECT_EQ(t.grade(), (QStringList{"000001", "000002"}));
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, EveryCompanysChequesAreListedOnlyWithTheRight) {
  Cheques t;
  t.linha("000001", "000003", {}, "01");
  t.linha("000005", "000003", {}, "02");
  t.tela->escolheOpcao(BuscaCheque::Todos);
  // Without the right the choice falls back to the search by number, with no message, and the grid
  // stays with the user's company.
  EXPECT_EQ(t.tela->opcaoAtual(), BuscaCheque::Numero);
  EXPECT_EQ(t.grade(), QStringList{"000001"});

  // Granted while the screen is open: choosing the option again must look the right up afresh.
  t.direito("5.08.04.010");
  t.tela->escolheOpcao(BuscaCheque::Todos);
  EXPECT_EQ(t.tela->opcaoAtual(), BuscaCheque::Todos);
  EXPECT_EQ(t.grade(), (QStringList{"000001", "000005"}));
  // A new entry keeps the list; another search option brings back the company's.
  t.tela->edtNumeroEnter();
  EXPECT_EQ(t.grade().size(), 2);
  t.tela->escolheOpcao(BuscaCheque::Banco);
  EXPECT_EQ(t.grade(), QStringList{"000001"});
}

TEST(Cheques, DeletionAsksAndRemovesTheRowFoundAfresh) {
  Cheques t;
  t.linha("000001", "000003");
  t.linha("000002", "000003");
  t.tela->edtNumero->setText("000001");
  jaExiste(t.inst, false);
  t.tela->edtNumeroExit();
  // Another station changed its payment key meanwhile.
  t.inst.db().exec("UPDATE CONTCHEQUE SET CH_PCLIENTE = '000002' WHERE CH_NUMERO = '000001'");
  pergunta(*t.inst.dialogos, "VENDRINO", "Tem certeza que deseja excluir o registro?", false);
  ASSERT_TRUE(vd::runGuarded([&] { t.tela->excluirClick(); }));
  // Answering No is not a refusal: the guarded call still ends normally, and both rows remain.
  EXPECT_EQ(t.cheques().size(), 2);
  pergunta(*t.inst.dialogos, "VENDRINO", "Tem certeza que deseja excluir o registro?", true);
  ASSERT_TRUE(vd::runGuarded([&] { t.tela->excluirClick(); }));
  // The row is gone although its customer is no longer the one that was loaded, so deletion cannot
  // depend on the key read at loading. Cheque 000002 must survive it.
  ASSERT_EQ(t.cheques().size(), 1);
  EXPECT_TRUE(t.cheques()[0].startsWith("000002|"));
  EXPECT_EQ(t.grade(), QStringList{"000002"});
  t.inst.dialogos->verifyDone();
}

TEST(Cheques, TheSaleScreenOpensTheScreenByName) {
  Cheques t;
  // Registration by name lets the sale screen open this one through its table of screens. The
  // fixture has already run FormCreate, so the name must be there by now.
  EXPECT_TRUE(t.venda.telas.registrada("TFControleChequesB"));
}

}  // namespace
