// The quick customer registration on embedded Firebird: the code it proposes, the codes it refuses, a new and a
// changed customer with their rows and audit rows, the rights, and a code another station took meanwhile.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/guard.h"
#include "riziza/clienteb.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0975] VENDRINO - Cadastro de Clientes");

struct CadastroCliente : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  CadastroCliente() {
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    db().exec("DELETE FROM CLICOM");
    db().exec("DELETE FROM CLIENTE");
    db().exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA) VALUES ('CAMPINAS', '001')");
    db().exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA) VALUES ('AMERICANA', '001')");
    db().exec("INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO) VALUES ('B', 'BALCAO')");
  }
  void direito(const char* codigo) {
    db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  void cliente(const char* codigo, const char* nome) {
    db().exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES (:C, :N)", {{"C", codigo}, {"N", nome}});
  }
  std::optional<Row> linha(const char* codigo) {
    return db().selectFirst("*", "FROM CLIENTE WHERE CLI_CODIGO = :C", {{"C", codigo}});
  }
  QString referencias(const char* codigo) {
    const auto r = db().selectFirst("CLI_REFERENCIAS", "FROM CLICOM WHERE CLI_CODIGO = :C", {{"C", codigo}});
    return r ? asText(r->value("CLI_REFERENCIAS")) : QStringLiteral("<none>");
  }
  QStringList auditoria() {
    QStringList l;
    for (const Row& r : db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO"))
      l << asText(r.value("LOG_OBSERVACAO"));
    return l;
  }
  // A customer typed as the operator does it, from the code to the references.
  static void preenche(TFClienteB& d) {
    d.VCli_RazaoEnter();
    QTest::keyClicks(d.VCli_Razao, "maria da silva");
    d.VCli_Endereco->setText("RUA DAS FLORES");
    d.VCli_Numero->setText("12");
    d.VCli_Bairro->setText("CENTRO");
    d.VCli_Cidade->setCurrentText("CAMPINAS");
    d.VCli_Fundacao->setText("21/04/1980");
    d.VCli_Cep->setText("13.010-050");
    d.VCli_Estado->setCurrentText("SP");
    d.fisica->setChecked(true);
    d.VCli_CGCCPF->setText("529.982.247-25");
    d.VCli_IE->setText("ISENTO");
    d.VCli_Telefone->setText("(19)99876-5432");
    d.VCli_Email->setText("maria@example.com");
    d.Edt_TipoCliente->setCurrentText("B");
    d.VAtacado->setChecked(true);
    d.VCli_Referencias->setPlainText("Vizinha da loja");
  }
};

// The next code is the last one plus one; the operator may type an existing code or the next one, not skip.
TEST_F(CadastroCliente, ProposesTheNextCodeAndRefusesASkippedOne) {
  {
    TFClienteB d(*v.venda);
    d.VCli_CodigoEnter();
    EXPECT_EQ(d.VCli_Codigo->text(), "000001");  // no customer yet
    EXPECT_FALSE(d.gravar->isEnabled());
  }
  cliente("000123", "JOAO");
  TFClienteB d(*v.venda);
  d.VCli_CodigoEnter();
  EXPECT_EQ(d.VCli_Codigo->text(), "000124");
  struct Caso {
    const char* digitado;
    const char* fica;
    bool aceito;
  };
  for (const Caso& k : {Caso{"125", "000125", false}, Caso{"124", "000124", true}, Caso{"5", "000005", true}}) {
    SCOPED_TRACE(k.digitado);
    d.VCli_Codigo->setText(k.digitado);
    if (!k.aceito) aviso(dialogos(), "Não é permitido pular código de cliente!");
    EXPECT_EQ(d.VCli_CodigoExit(), k.aceito);
    dialogos().verifyDone();
    EXPECT_EQ(d.VCli_Codigo->text(), k.fica);
  }
  // A last code that is not a number is reported and the numbering starts again.
  cliente("00A124", "COM LETRA");
  aviso(dialogos(), "ATENÇÃO! O Código \"00A124\", que pertence ao último cliente cadastrado é invalido! Verifique!");
  d.VCli_CodigoEnter();
  dialogos().verifyDone();
  EXPECT_EQ(d.VCli_Codigo->text(), "000001");
}

// A new customer from the sale screen's own opening: its row with every column the form sets, its references,
// its audit row; the form then proposes the next code.
TEST_F(CadastroCliente, ANewCustomerIsRecordedWithItsReferencesAndAuditRow) {
  direito("4.19.03.003");
  direito("1.07.08.007");
  cliente("000041", "JOAO");
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& dlg) {
        auto& d = static_cast<TFClienteB&>(dlg);
        EXPECT_EQ(d.VCli_Codigo->text(), "000042");
        preenche(d);
        EXPECT_EQ(d.VCli_Razao->text(), "MARIA DA SILVA");  // capitals as typed
        d.gravar->click();
        EXPECT_EQ(d.VCli_Codigo->text(), "000043");
        EXPECT_TRUE(d.VCli_Razao->text().isEmpty());
      })
      .press("Sair");
  v.venda->AbreTela("TFClienteB");
  dialogos().verifyDone();
  const auto c = linha("000042");
  ASSERT_TRUE(c);
  const std::pair<const char*, const char*> esperado[] = {
      {"CLI_RAZAO", "MARIA DA SILVA"},
      {"CLI_ENDERECO", "RUA DAS FLORES"},
      {"CLI_NUMERO", "12"},
      {"CLI_BAIRRO", "CENTRO"},
      {"CLI_CIDADE", "CAMPINAS"},
      {"CLI_CEP", "13010050"},
      {"CLI_ESTADO", "SP"},
      {"CLI_TIPOCGCCPF", "F"},
      {"CLI_CGCCPF", "52998224725"},
      {"CLI_IE", "ISENTO"},
      {"CLI_TELEFONE", "19998765432"},
      {"CLI_ATIVO", "True"},
      {"CLI_EMAIL", "maria@example.com"},
      {"CLI_TIPOCLIENTE", "B"},
      {"CLI_EMPRESA", "01"},
      {"CLI_ATACADOVAREJO", "A"},
      {"CLI_INDISPONIVEL", "False"},
      {"CLI_DADOSCLICUPOM", "True"},
  };
  for (const auto& [coluna, valor] : esperado) EXPECT_EQ(asText(c->value(coluna)).trimmed(), valor) << coluna;
  EXPECT_EQ(asDate(c->value("CLI_FUNDACAO")), QDate(1980, 4, 21));
  EXPECT_TRUE(asText(c->value("CLI_TIPOPRECO")).isEmpty());  // only a change sets the instalment data
  EXPECT_EQ(referencias("000042"), "Vizinha da loja");
  EXPECT_EQ(auditoria(), QStringList{"Inclusão de Cliente pelo Venda Balcão: 000042 - MARIA DA SILVA"});
}

// A change rewrites the customer's row and references; with "4.18.298" the instalment data is set too. A blank
// date keeps the stored one.
TEST_F(CadastroCliente, AChangedCustomerKeepsItsCodeAndGetsTheInstalmentDataWhenAsked) {
  direito("1.07.09.008");
  v.inst.parametro("4.18.298", "Sim");
  cliente("000007", "JOSE");
  db().exec(
      "UPDATE CLIENTE SET CLI_FUNDACAO = '1975-01-02', CLI_TIPOCGCCPF = 'J', CLI_CIDADE = 'AMERICANA' "
      "WHERE CLI_CODIGO = '000007'");
  db().exec("INSERT INTO CLICOM (CLI_CODIGO, CLI_REFERENCIAS) VALUES ('000007', 'antiga')");
  TFClienteB d(*v.venda);
  d.VCli_Codigo->setText("7");
  ASSERT_TRUE(d.VCli_CodigoExit());
  d.VCli_RazaoEnter();
  EXPECT_EQ(d.VCli_Razao->text(), "JOSE");
  EXPECT_TRUE(d.juridica->isChecked());
  EXPECT_EQ(d.VCli_Cidade->currentText(), "AMERICANA");
  EXPECT_EQ(d.VCli_Referencias->toPlainText(), "antiga");
  d.VCli_Razao->setText("JOSE DE SOUZA");
  d.VCli_Fundacao->clear();
  d.VCli_Referencias->setPlainText("nova");
  d.gravarClick();
  const auto c = linha("000007");
  ASSERT_TRUE(c);
  EXPECT_EQ(asText(c->value("CLI_RAZAO")), "JOSE DE SOUZA");
  EXPECT_EQ(asDate(c->value("CLI_FUNDACAO")), QDate(1975, 1, 2));
  EXPECT_EQ(asText(c->value("CLI_TIPOPRECO")), "PRAZO");
  EXPECT_EQ(c->value("CLI_DIAVENCIMENTO").toDouble(), 30);
  EXPECT_EQ(asText(c->value("CLI_HABILITAMARCAR")), "True");
  EXPECT_EQ(referencias("000007"), "nova");
  EXPECT_EQ(db().selectFirst("COUNT(*) AS N", "FROM CLIENTE")->value("N").toInt(), 1);
  EXPECT_EQ(auditoria(), QStringList{"Edição de Cliente pelo Venda Balcão: 000007 - JOSE DE SOUZA"});
}

// Without the right to include or to change a customer nothing is written.
TEST_F(CadastroCliente, WithoutItsRightASaveWritesNothing) {
  cliente("000007", "JOSE");
  for (const char* codigo : {"000007", "000008"}) {
    SCOPED_TRACE(codigo);
    TFClienteB d(*v.venda);
    d.VCli_Codigo->setText(codigo);
    d.VCli_RazaoEnter();
    d.VCli_Razao->setText("OUTRO NOME");
    aviso(dialogos(), "Operação Bloqueada.");
    vd::runGuarded([&] { d.gravarClick(); });
    dialogos().verifyDone();
  }
  EXPECT_EQ(asText(linha("000007")->value("CLI_RAZAO")), "JOSE");
  EXPECT_FALSE(linha("000008"));
  EXPECT_EQ(referencias("000008"), "<none>");
  EXPECT_TRUE(auditoria().isEmpty());
}

// Two stations proposed the same code: the one that saves second gets the next free code and is told so; the
// first customer's row is left as it was.
TEST_F(CadastroCliente, ACodeTakenByAnotherStationMeanwhileGoesToTheNextFreeOne) {
  direito("1.07.08.007");
  cliente("000009", "JOAO");
  TFClienteB d(*v.venda);
  d.VCli_CodigoEnter();
  ASSERT_EQ(d.VCli_Codigo->text(), "000010");
  preenche(d);
  cliente("000010", "DA OUTRA ESTACAO");  // saved at another station after the proposal
  db().exec("INSERT INTO CLICOM (CLI_CODIGO, CLI_REFERENCIAS) VALUES ('000010', 'da outra')");
  aviso(dialogos(), "O código 000010 foi usado por outra estação; o cliente foi gravado com o código 000011.");
  d.gravarClick();
  dialogos().verifyDone();
  EXPECT_EQ(asText(linha("000010")->value("CLI_RAZAO")), "DA OUTRA ESTACAO");
  EXPECT_EQ(referencias("000010"), "da outra");
  ASSERT_TRUE(linha("000011"));
  EXPECT_EQ(asText(linha("000011")->value("CLI_RAZAO")), "MARIA DA SILVA");
  EXPECT_EQ(referencias("000011"), "Vizinha da loja");
  EXPECT_EQ(auditoria(), QStringList{"Inclusão de Cliente pelo Venda Balcão: 000011 - MARIA DA SILVA"});
}

// The state registration takes digits or "ISENTO" (other letters cannot even be typed); a date must be a date.
TEST_F(CadastroCliente, StateRegistrationAndDateChecks) {
  TFClienteB d(*v.venda);
  struct Caso {
    const char* texto;
    bool aceito;
  };
  for (const Caso& k : {Caso{"ISENTO", true}, Caso{"12345678", true}, Caso{"", true}, Caso{"123E", false}}) {
    SCOPED_TRACE(k.texto);
    d.VCli_IE->setText(k.texto);
    if (!k.aceito) aviso(dialogos(), "Inscrição estadual inválida! Use apenas números ou então \"ISENTO\"");
    EXPECT_EQ(d.VCli_IEExit(), k.aceito);
    dialogos().verifyDone();
  }
  d.VCli_IE->clear();
  QTest::keyClicks(d.VCli_IE, "1x2isento");
  EXPECT_EQ(d.VCli_IE->text(), "12ISENTO");
  for (const Caso& k : {Caso{"31/02/2001", false}, Caso{"28/02/2001", true}, Caso{"", true}}) {
    SCOPED_TRACE(k.texto);
    d.VCli_Fundacao->setText(k.texto);
    if (!k.aceito) aviso(dialogos(), "Data Inválida,\rFavor informar uma data válida.");
    EXPECT_EQ(d.VCli_CepEnter(), k.aceito);
    dialogos().verifyDone();
  }
}

}  // namespace
}  // namespace riziza::teste
