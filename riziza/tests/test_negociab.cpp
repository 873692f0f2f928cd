// The negotiation and price type choice on embedded Firebird: which negotiations and price types it offers, the
// credit block of a customer's type, and the checks before a Funcional Card sale, each refusal keeping the
// dialog open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "platform/core/cp1252.h"
#include "riziza/negociab.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/parametros.h"

namespace riziza::teste {
namespace {

// Keeps the order of the combo and any repeats, so comparing its result checks sorting and
// refilling as well as content.
QStringList itensDe(const QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

struct Negocia : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  // Replaces the four lookup tables with a small known set, so the lists and messages expected
  // below do not depend on the rows the installation came with.
  Negocia() {
    auto exec = [&](const QString& sql, const QVariantMap& p = {}) { execSemFila(db(), sql, p); };
    for (const char* t : {"NEGOCIA", "TPRECOS", "REPRESETPRECOS", "TIPOCLIENTE"}) {
      for (const Row& r : db().select(QStringLiteral("SELECT * FROM ") + t)) {
        QStringList onde;
        QVariantMap p;
        // Null columns are left out because "= NULL" matches no row in SQL. A row with only
        // NEG_DESCRICAO and NEG_TIPO filled is deleted by those two columns. A row needs at least
        // one filled column, or the WHERE clause would be empty. Identical rows go with the first
        // delete, and the later one finds nothing.
        for (auto it = r.cbegin(); it != r.cend(); ++it)
          if (it.value().isValid() && !it.value().isNull()) {
            onde << it.key() + " = :" + it.key();
            p.insert(it.key(), it.value());
          }
        exec(QStringLiteral("DELETE FROM ") + t + " WHERE " + onde.join(" AND "), p);
      }
    }
    // BONIFICACAO is the one row of kind "B", there to be missing from the list the dialog offers.
    for (const auto& [descricao, tipo] : {std::pair{"A VISTA", "C"}, std::pair{"CHEQUE", "C"},
                                          std::pair{"BONIFICACAO", "B"}, std::pair{"FUNCIONAL CARD", "C"}})
      exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_TIPO) VALUES (:D, :T)", {{"D", descricao}, {"T", tipo}});
    // Index 1 is accepted for the blocked customer below and index 2 refused, which makes PRAZO 30
    // the deferred type. VAREJO goes in before ATACADO, so the expected alphabetical list cannot
    // come from insertion order.
    for (const auto& [descricao, indice] : {std::pair{"VAREJO", 1}, std::pair{"ATACADO", 1}, std::pair{"PRAZO 30", 2}})
      exec("INSERT INTO TPRECOS (PRE_DESCRICAO, PRE_INDICE) VALUES (:D, :I)", {{"D", descricao}, {"I", indice}});
    // Customer 000050 below reaches this blocking flag through CLI_TIPOCLIENTE, which holds the
    // same 'B' as TIP_CODIGO.
    exec("INSERT INTO TIPOCLIENTE (TIP_CODIGO, TIP_DESCRICAO, TIP_BLOQUEIAVENDAPRAZO) VALUES ('B', 'BLOQ', 'True')");
    exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TIPOCLIENTE) VALUES ('000050', 'RUI', 'B')");
    exec("UPDATE INF_CLIENTE SET NEGOCIACAO = 'CHEQUE'");
    ::funcoes::EsqueceParametros();
  }
  // Both settings are global and outlive the fixture. The supervisor callback also captures locals
  // of a test body that has already ended, so it must be removed before another test could call
  // it.
  ~Negocia() override {
    ::funcoes::contexto().VendaFuncionalCard = false;
    ::funcoes::DefineDialogoSupervisor(nullptr);
  }
};

// Only negotiations of kind "C", the installation's one chosen when it is among them; every price type unless the
// user's salesperson has its own; filling the lists again repeats nothing.
TEST_F(Negocia, OffersTheNegotiationsAndThePriceTypesOfTheUser) {
  {
    TFNegociaB d(*v.venda);
    // The lists are expected to be full as soon as the dialog is constructed, with no call to
    // FormActivate.
    EXPECT_EQ(itensDe(d.Lk_Negocia), QStringList({"A VISTA", "CHEQUE", "FUNCIONAL CARD"}));
    EXPECT_EQ(d.Lk_Negocia->currentText(), "CHEQUE");
    EXPECT_EQ(itensDe(d.cmbTipoPreco), QStringList({"ATACADO", "PRAZO 30", "VAREJO"}));
    EXPECT_EQ(d.cmbTipoPreco->currentText(), "ATACADO");
    // Chooses something other than the installation's CHEQUE, so the second activation shows both
    // that the list stays at 3 items and that the user's choice is not reset.
    d.Lk_Negocia->setCurrentText("FUNCIONAL CARD");
    d.FormActivate();
    EXPECT_EQ(itensDe(d.Lk_Negocia).size(), 3);
    EXPECT_EQ(d.Lk_Negocia->currentText(), "FUNCIONAL CARD");
  }
  struct Caso {
    const char* nome;
    const char* negociacaoInstalacao;
    // When true, salesperson 0007 belongs to user ANA; when false it is given to OUTRO, so ANA has
    // no salesperson here.
    bool representante;
    QStringList precosDoRepresentante;
    const char* negociacao;
    QStringList precos;
  };
  // The first two cases fall back to the first item, A VISTA: BONIFICACAO exists in the table but
  // is not offered, and an empty setting matches nothing. The last case expects VAREJO before
  // PRAZO 30, which is the salesperson's own order and not the alphabetical one.
  const Caso casos[] = {
      {"a negotiation of another kind", "BONIFICACAO", false, {}, "A VISTA", {"ATACADO", "PRAZO 30", "VAREJO"}},
      {"none set", "", false, {}, "A VISTA", {"ATACADO", "PRAZO 30", "VAREJO"}},
      {"a salesperson without price types", "CHEQUE", true, {}, "CHEQUE", {"ATACADO", "PRAZO 30", "VAREJO"}},
      {"a salesperson with two", "CHEQUE", true, {"VAREJO", "PRAZO 30"}, "CHEQUE", {"VAREJO", "PRAZO 30"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share one database, so each one rewrites the setting, the salesperson's user and
    // the price types before building its dialog.
    db().exec("UPDATE INF_CLIENTE SET NEGOCIACAO = :N", {{"N", c.negociacaoInstalacao}});
    db().exec("UPDATE REPRESE SET REP_USUARIO = :U WHERE REP_CODIGO = '0007'",
              {{"U", c.representante ? "ANA" : "OUTRO"}});
    execSemFila(db(), "DELETE FROM REPRESETPRECOS WHERE REPT_CODIGO = '0007'");
    // REPT_ID counts from 1 in list order: VAREJO gets 1 and PRAZO 30 gets 2.
    for (int i = 0; i < c.precosDoRepresentante.size(); ++i) {
      execSemFila(db(), "INSERT INTO REPRESETPRECOS (REPT_CODIGO, REPT_ID, REPT_PRECODESC) VALUES ('0007', :I, :D)",
                  {{"I", i + 1}, {"D", c.precosDoRepresentante[i]}});
    }
    ::funcoes::EsqueceParametros();
    TFNegociaB d(*v.venda);
    EXPECT_EQ(d.Lk_Negocia->currentText(), c.negociacao);
    EXPECT_EQ(itensDe(d.cmbTipoPreco), c.precos);
  }
}

// A deferred price type is refused to a customer whose type blocks credit sales; a cash one goes through, and the
// sale takes both choices.
TEST_F(Negocia, ACustomerWhoseTypeBlocksCreditTakesOnlyCashPrices) {
  v.venda->sale.ClienteNegociacao = "000050";
  // The script is queued before the dialog opens. The first OK is refused because PRAZO 30 has
  // index 2, and the same open dialog then takes VAREJO, index 1, and closes on the second OK.
  dialogos()
      .expect("VENDRINO - Venda Balcão", std::nullopt)
      .choose("cmbTipoPreco", "PRAZO 30")
      .press("OK")
      .choose("cmbTipoPreco", "VAREJO")
      .press("OK");
  caixa(dialogos(), DialogKind::Error, "VENDRINO",
        "Não é possível utilizar um Tipo de Preço à prazo para este cliente, pois ele está relacionado a um Tipo de "
        "Cliente que Bloqueia Venda à Prazo!");
  AbreNegociaB(*v.venda);
  dialogos().verifyDone();
  // The script never touches the negotiation, so CHEQUE is the installation's preselected one
  // being carried to the sale.
  EXPECT_EQ(v.venda->sale.Negociacao, "CHEQUE");
  EXPECT_EQ(v.venda->sale.TabelaPrecoIndice, "VAREJO");
  EXPECT_EQ(v.venda->sale.TipoPrecoNegociacao, "VAREJO");

  // The same deferred price for a customer whose type does not block it.
  v.venda->sale.ClienteNegociacao = "000001";
  // The sale still holds VAREJO from the first part, so finding PRAZO 30 afterwards shows that
  // this confirmation replaced it.
  dialogos().expect("VENDRINO - Venda Balcão", std::nullopt).choose("cmbTipoPreco", "PRAZO 30").press("OK");
  AbreNegociaB(*v.venda);
  dialogos().verifyDone();
  EXPECT_EQ(v.venda->sale.TabelaPrecoIndice, "PRAZO 30");
}

// Each check before a Funcional Card sale stops the confirmation with its notice and nothing set; when all hold the
// sale is flagged for the import.
TEST_F(Negocia, FuncionalCardIsCheckedBeforeTheImport) {
  // Gives ANA the right for Funcional Card, so the cases below reach the later checks without a
  // supervisor.
  db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.028')");
  const QString pastaLog = QDir(v.inst.pasta()).filePath("logfc");
  // Day, month and year have two digits each. The date comes from the installation's clock, and
  // the name is quoted in the notice for a missing sale file.
  const QString hoje = "IF" + v.inst.relogio->now().date().toString("ddMMyy");
  // Builds the device settings as fixed-position text. Index 12, the 13th line, has the flag at
  // column 19, and index 53, the 54th line, has the folder from column 18. The file is closed when
  // the lambda returns, so its content is written before the dialog reads it. A failed ASSERT here
  // leaves only the lambda, not the test.
  auto impfis = [&](bool irParaProduto, const QString& pasta) {
    QStringList linhas;
    for (int i = 1; i <= 60; ++i) linhas << QString(30, u' ');
    linhas[12] = QString(18, u' ') + (irParaProduto ? "1    " : "0    ");
    linhas[53] = QString(17, u' ') + pasta;
    QFile f(v.inst.arquivo("IMPFIS.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(vd::cp1252::encode(linhas.join("\r\n") + "\r\n"));
  };
  // PAR_ALTERAQTDE is always turned on, so of the two editing permissions only the unit price can
  // cause a refusal.
  auto ajusta = [&](const char* parametro238, const char* vlrUnitario) {
    v.inst.parametro("4.18.238", parametro238);
    db().exec("UPDATE INF_CLIENTE SET VLRUNITARIO = :V", {{"V", vlrUnitario}});
    db().exec("UPDATE PARAMP SET PAR_ALTERAQTDE = 'True'");
    ::funcoes::EsqueceParametros();
  };
  const QString desmarcados =
      "Existem parâmetros necessários para o funcionamento do FUNCIONAL CARD que estão desmarcados.";
  const auto nome238 = db().selectFirst("PARG_NOME", "FROM PARAMG WHERE PARG_CODIGO = '4.18.238'");
  const QString nome = nome238 ? asText(nome238->value("PARG_NOME")).trimmed() : QString();
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    QString aviso;
  };
  // The order matters: each prepara changes only what its case needs and keeps what earlier ones
  // left. The folder made for "no sale today" is where "the parameter off" puts its file, and the
  // last case needs both.
  const Caso casos[] = {
      {"no device settings", [&] { QFile::remove(v.inst.arquivo("IMPFIS.TXT")); },
       "O arquivo IMPFIS não existe, entre em contato com o suporte"},
      {"go to the product after a sale",
       [&] {
         impfis(true, pastaLog);
         ajusta("Sim", "True");
       },
       "Existe um parâmetro que irá influenciar no FUNCIONAL CARD. Verifique no programa EcfSetup.exe na aba Balcão> "
       "Aba PDV> se o campo \"Ir para produto após venda\" esta marcado e descarque esse campo."},
      {"no log folder", [&] { impfis(false, pastaLog + "/falta"); },
       "A pasta log do Vuvovevu não foi localizada, se caso a pasta existir, vericar se o programa EcfSetup.exe esta "
       "configurado corretamente na: Aba Balcão> Aba Farmácia> Aba Funcional Card colocar o caminho da pasta log."},
      {"no sale today",
       [&] {
         impfis(false, pastaLog);
         QDir().mkpath(pastaLog);
       },
       "O arquivo TXT da venda do FUNCIONAL CARD não foi encontrado, possivelmente não foi realizado nenhuma venda "
       "hoje. O local correto para estar o arquivo é: " +
           pastaLog + " e o nome dele deve ser: " + hoje +
           ".TXT. Lembrando que é gerado um arquivo por dia de venda. Caso todos os dados esteja correto, entre em "
           "contato com o suporte!"},
      {"the parameter off",
       [&] {
         // Opening for writing creates an empty file, which is enough to pass the check for
         // today's sale.
         QFile f(QDir(pastaLog).filePath(hoje + ".TXT"));
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ajusta("Não", "True");
       },
       desmarcados + " Por Favor, verifique o parâmetro: 4.18.238 - " + nome +
           " em Utilitários> Parâmetros do Sistema> Aba Parâmetros Gerais e busque por esse paramentro e altere seu "
           "valor para \"Sim\""},
      {"the unit price not editable", [&] { ajusta("Sim", "False"); },
       desmarcados + "\rPor Favor, verifique os parâmetros: \"Alteração de Valores:Qtde\" e \"Alteração de Valores:Vlr "
                     "Unitário\" em Utilitários> Parâmetros do Sistema> Aba Venda Balcão"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    TFNegociaB d(*v.venda);
    d.Lk_Negocia->setCurrentText("FUNCIONAL CARD");
    // The notice is queued before the click, because btnOKClick shows it while running.
    mensagem(dialogos(), c.aviso);
    d.btnOKClick();
    dialogos().verifyDone();
    EXPECT_NE(d.result(), int(vd::mrOk));
    EXPECT_FALSE(::funcoes::contexto().VendaFuncionalCard);
  }
  // Everything set up: the sale is flagged and the import screen opened.
  ajusta("Sim", "True");
  // The settings file, folder and day's file left by the cases are still valid, and the last
  // refusal was just undone by turning the unit price back on.
  TFNegociaB d(*v.venda);
  d.Lk_Negocia->setCurrentText("FUNCIONAL CARD");
  bool importou = false;
  // Reads the flag at the moment the screen opens, so importou stays false if the screen never
  // opens or if the flag is set too late.
  v.venda->telas.registra("TFFuncionalCard", [&] { importou = ::funcoes::contexto().VendaFuncionalCard; });
  d.btnOKClick();
  EXPECT_TRUE(importou);
  EXPECT_EQ(d.result(), int(vd::mrOk));
}

// Without the right, a supervisor holding it lets the checks go on (the parameter's notice then shows its value
// where the user's shows its name); one who does not hold it gets the refusal and the dialog stays.
TEST_F(Negocia, FuncionalCardWithoutTheRightNeedsASupervisor) {
  db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL LIKE '4.19%'");
  ::funcoes::EsqueceParametros();
  // Makes sure the right is really gone; otherwise the supervisor would not be asked and the rest
  // would prove nothing.
  ASSERT_FALSE(::funcoes::TemPermissao("ANA", "4.19.02.028"));
  const QString pastaLog = QDir(v.inst.pasta()).filePath("logfc");
  QDir().mkpath(pastaLog);
  QFile hoje(QDir(pastaLog).filePath("IF" + v.inst.relogio->now().date().toString("ddMMyy") + ".TXT"));
  ASSERT_TRUE(hoje.open(QIODevice::WriteOnly));
  QStringList linhas;
  // 54 lines are enough, since the folder on the last one is the furthest position used here. The
  // 13th line stays blank, which does not count as the "1" that blocks the sale.
  for (int i = 1; i <= 54; ++i) linhas << QString(30, u' ');
  linhas[53] = QString(17, u' ') + pastaLog;
  QFile f(v.inst.arquivo("IMPFIS.TXT"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(vd::cp1252::encode(linhas.join("\r\n") + "\r\n"));
  // Closed by hand because f lives until the end of the test, and buffered text must be on disk
  // before the dialog reads the file.
  f.close();
  // Left off on purpose: its notice, which comes after the check of the right, shows how far the
  // confirmation got.
  v.inst.parametro("4.18.238", "Não");
  QStringList pedidos;
  // Captured by reference, so changing it later alters the supervisor's answer without defining
  // the callback again.
  bool libera = false;
  ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
    pedidos << codigo;
    return ::funcoes::Liberacao{libera, libera ? "CHEFE" : ""};
  });
  TFNegociaB d(*v.venda);
  d.Lk_Negocia->setCurrentText("FUNCIONAL CARD");
  mensagem(dialogos(),
           "Usuário sem permissão para vender com Funcional Card - (4.19.02.028 - Permite Vender com Funcional Card)");
  d.btnOKClick();
  dialogos().verifyDone();
  EXPECT_EQ(pedidos, QStringList{"4.19.02.028"});
  EXPECT_NE(d.result(), int(vd::mrOk));

  libera = true;
  // The second click is on the same dialog, which the refusal left open. The approval carries it
  // on to the parameter check, whose notice here has "Não" in place of the name and a line break
  // before "Por Favor".
  mensagem(dialogos(),
           "Existem parâmetros necessários para o funcionamento do FUNCIONAL CARD que estão desmarcados.\rPor Favor, "
           "verifique o parâmetro: 4.18.238 - Não em Utilitários> Parâmetros do Sistema> Aba Parâmetros Gerais e "
           "busque por esse paramentro e altere seu valor para \"Sim\"");
  d.btnOKClick();
  dialogos().verifyDone();
  // The supervisor is asked once per confirmation, so two clicks make two requests.
  EXPECT_EQ(pedidos.size(), 2);
  EXPECT_FALSE(::funcoes::contexto().VendaFuncionalCard);
}

}  // namespace
}  // namespace riziza::teste
