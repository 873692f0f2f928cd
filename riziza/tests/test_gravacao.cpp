// The sale's recording on a real database: the order header at the first item, the rows of each item
// (PEDIVEI, raw materials, stock movements, attendance, commission) and its audit rows in order, an item
// whose rows fail leaving nothing of itself, the cancellation of an item and of a whole order (on Firebird and
// on the local tables).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/format.h"
#include "platform/ui/dialogscript.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/vendafiscal.h"
#include "riziza/tests/vendagravada.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

using Venda = VendaGravada;

}  // namespace

TEST(Gravacao, ItemsWriteTheHeaderTheirRowsAttendanceCommissionAndAuditInOrder) {
  Venda v;
  v.vende("7891000100103");
  v.vende("7891000100202");
  ASSERT_EQ(v.venda->sale.NumeroPedido, "000001");

  const auto cab = v.linhas("SELECT * FROM PEDIVE WHERE PEDV_NUMERO = :P");
  ASSERT_EQ(cab.size(), 1u);
  EXPECT_EQ(s(cab[0], "PEDV_STATUS"), "V");
  EXPECT_EQ(s(cab[0], "PEDV_CAIXA"), "001");
  EXPECT_EQ(s(cab[0], "PEDV_REPRESENTANTE"), "0001");
  EXPECT_EQ(s(cab[0], "PEDV_CLIENTE"), "000001");
  EXPECT_EQ(s(cab[0], "PEDV_NEGOCIACAO"), "A VISTA");
  EXPECT_EQ(asDate(cab[0].value("PEDV_DATA")), QDate(2026, 3, 10));
  EXPECT_DOUBLE_EQ(n(cab[0], "PEDV_COMISSAO"), 5);
  EXPECT_DOUBLE_EQ(n(cab[0], "PEDV_VLRDESCONTO"), 0);

  const auto itens = v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA");
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(s(itens[0], "PEDVI_PRODUTO"), "0000001");
  EXPECT_EQ(s(itens[1], "PEDVI_PRODUTO"), "0000002");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(n(itens[i], "PEDVI_SEQUENCIA"), i + 1);
    EXPECT_EQ(n(itens[i], "PEDVI_ORDEM"), i + 1);
    EXPECT_EQ(n(itens[i], "PEDVI_QTDE"), 1);
    EXPECT_EQ(n(itens[i], "PEDVI_ATENDIDO"), 1);
    EXPECT_EQ(n(itens[i], "PEDVI_BAIXADO"), 1);
  }
  EXPECT_DOUBLE_EQ(n(itens[0], "PEDVI_VALORTOTAL"), 21.90);
  EXPECT_DOUBLE_EQ(n(itens[1], "PEDVI_VALORTOTAL"), 12.00);

  const auto mp = v.linhas("SELECT * FROM PEDIVMP WHERE PMP_PEDIDO = :P ORDER BY PMP_MATERIA");
  ASSERT_EQ(mp.size(), 2u);
  EXPECT_DOUBLE_EQ(n(mp[0], "PMP_CONSUMO"), 2);
  EXPECT_DOUBLE_EQ(n(mp[0], "PMP_VLRTOTAL"), 1.0);
  EXPECT_DOUBLE_EQ(n(mp[1], "PMP_CONSUMO"), 0.1);
  const auto tra = v.inst.db().select(
      "SELECT TRA_PRODUTO, TRA_QTDE FROM TRANSACAO WHERE TRA_ORIGEM = 'MP' ORDER BY "
      "TRA_PRODUTO");
  ASSERT_EQ(tra.size(), 2u);
  EXPECT_EQ(s(tra[0], "TRA_PRODUTO"), "0000091");

  const auto at = v.linhas("SELECT * FROM ATENDIM WHERE ATEND_PEDIDO = :P ORDER BY ATEND_SEQUENCIA");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(n(at[1], "ATEND_QTDE"), 1);
  EXPECT_EQ(s(at[1], "ATEND_CODIGOBARRA"), "7891000100202");

  const auto con = v.linhas("SELECT * FROM CONTAS WHERE CON_PEDIDO = :P ORDER BY CON_DOCTO");
  ASSERT_EQ(con.size(), 2u);
  EXPECT_DOUBLE_EQ(n(con[0], "CON_VALORVENCIDO"), 21.90);
  EXPECT_NEAR(n(con[0], "CON_VALORCOMISSAO"), 1.095, 1e-4);

  EXPECT_EQ(v.auditoria(),
            QStringList({"Pedido num. 000001 emitido pelo venda balcão para 000001 - CONSUMIDOR /Repres. :0001",
                         "Inclusão do produto 0000001 - ARROZ 5KG com valor unitário de R$21,90 no pedido 000001",
                         "Inclusão do produto 0000002 - SANDUICHE com valor unitário de R$12,00 no pedido 000001"}));
  EXPECT_EQ(v.venda->MemItens->toPlainText().count("ARROZ 5KG"), 1);
}

// The item line takes its product's fiscal department rate (none without a department row, zero for a row
// without a rate, the base reduction only with a rate) and the average cost of the product's purchases, each
// entry's unit cost weighed by its converted quantity (an entry converted to nothing weighs nothing).
TEST(Gravacao, AnItemTakesItsDepartmentRateAndTheAverageCostOfItsPurchases) {
  const struct {
    const char* caso;
    const char* aliquota;                         // the department row's rate; nullptr: no row
    std::vector<std::array<double, 3>> entradas;  // quantity, unit price, converted quantity
    QVariant icms;
    double reducao, custo;
  } casos[] = {
      {"sem departamento nem compras", nullptr, {}, QVariant(), 0, 0},
      {"departamento sem alíquota", "NULL", {{4, 2.5, 0}}, 0.0, 0, 0},
      {"departamento com alíquota e compras", "18", {{10, 2, 20}, {2, 9, 6}, {5, 3, 0}}, 18.0, 40, 38.0 / 26},
  };
  for (const Motor motor : {Motor::Firebird, Motor::Local}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(motor == Motor::Firebird ? "Firebird: " : "local tables: ") + c.caso);
      Venda v{motor};
      Database& db = v.inst.db();
      db.exec("DELETE FROM DEPTOFIS");
      if (c.aliquota)
        db.exec(QStringLiteral("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_ALIQUOTA) VALUES ('01', %1)").arg(c.aliquota));
      db.exec("UPDATE PRODUTO SET PRO_REDBASECALCULO = 40 WHERE PRO_CODIGO = '0000001'");
      int sequencia = 0;
      for (const auto& [qtde, unit, conversao] : c.entradas)
        db.exec(
            "INSERT INTO ENTRAP (ENTP_EMPRESA, ENTP_FORNECEDOR, ENTP_TIPODOCTO, ENTP_NUMERODOCTO, ENTP_PRODUTO, "
            "ENTP_SEQUENCIA, ENTP_QUANTIDADE, ENTP_VLRUNITARIO, ENTP_QTDECONVERSAO) VALUES ('01', '000001', 'NF', "
            "'123', '0000001', :S, :Q, :U, :C)",
            {{"S", ++sequencia}, {"Q", qtde}, {"U", unit}, {"C", conversao}});
      v.vende("7891000100103");
      const auto itens = v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P");
      ASSERT_EQ(itens.size(), 1u);
      if (c.icms.isNull())
        EXPECT_TRUE(itens[0].value("PEDVI_ICMS").isNull());
      else
        EXPECT_DOUBLE_EQ(n(itens[0], "PEDVI_ICMS"), c.icms.toDouble());
      EXPECT_DOUBLE_EQ(n(itens[0], "PEDVI_REDBASECALCICMS"), c.reducao);
      EXPECT_NEAR(n(itens[0], "PEDVI_CUSTOMEDIO"), c.custo, 0.006);
    }
  }
}

TEST(Gravacao, AnItemWhoseRowsFailLeavesNoneOfThemAndNoAuditRow) {
  Venda v;
  // The attendance of the second product is refused by the database, after its item row was written. Made before
  // the sale: the register's statements kept during a sale run with the triggers of the moment they were prepared.
  v.inst.db().exec("CREATE EXCEPTION TESTE_RECUSA 'recusado'");
  v.inst.db().exec(
      "CREATE TRIGGER TESTE_ATENDIM FOR ATENDIM BEFORE INSERT AS BEGIN IF (NEW.ATEND_PRODUTO = '0000002') THEN "
      "EXCEPTION TESTE_RECUSA; END");
  v.vende("7891000100103");
  v.dialogos->expect(std::nullopt, std::nullopt).press("OK");
  v.vende("7891000100202");
  EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), 1u);
  EXPECT_EQ(v.linhas("SELECT * FROM PEDIVMP WHERE PMP_PEDIDO = :P").size(), 0u);
  EXPECT_EQ(v.inst.db().select("SELECT * FROM TRANSACAO WHERE TRA_ORIGEM = 'MP'").size(), 0u);
  EXPECT_EQ(v.linhas("SELECT * FROM CONTAS WHERE CON_PEDIDO = :P").size(), 1u);
  EXPECT_EQ(v.auditoria().size(), 2);
}

// A header the database refuses for a reason other than another register's number says that reason, and the
// sale goes back to the customer with nothing written.
TEST(Gravacao, AHeaderRefusedForAnotherReasonSaysWhy) {
  Venda v;
  v.inst.db().exec("CREATE EXCEPTION TESTE_RECUSA 'cabecalho recusado'");
  v.inst.db().exec("CREATE TRIGGER TESTE_PEDIVE FOR PEDIVE BEFORE INSERT AS BEGIN EXCEPTION TESTE_RECUSA; END");
  mensagem(*v.dialogos, [](const QString& t) {
    EXPECT_TRUE(t.startsWith("O pedido não pôde ser gravado: ") && t.contains("cabecalho recusado")) << t.toStdString();
  });
  v.vende("7891000100103");
  EXPECT_TRUE(v.dialogos->done());
  EXPECT_TRUE(v.inst.db().select("SELECT * FROM PEDIVE").empty());
  EXPECT_TRUE(v.inst.db().select("SELECT * FROM PEDIVEI").empty());
}

// The first product sold beyond its current stock (4.18.063) or its free stock (4.18.402): a user without the rule's
// right goes on only on a supervisor's release that holds the right, asked once for both rules and written to the
// order's attendance text; a refused release writes nothing and is asked again at the next try.
TEST(Gravacao, TheFirstProductBeyondItsStockNeedsASupervisorsReleaseOncePerOrder) {
  const QString kSaldo = "Este produto não possui saldo em estoque o suficiente para efetuar a venda!\r\r";
  const QString kLivre = "Este produto não possui estoque livre o suficiente para efetuar a venda!\r\r";
  struct Caso {
    const char* nome;
    const char* atual;  // 4.18.063
    const char* livre;  // 4.18.402
    const char* direitoUsuario;
    std::optional<QString> supervisor;  // who releases it; none: the dialog is refused
    const char* direitoSupervisor;
    std::vector<QString> mensagens;
    bool vende;
  };
  const Caso casos[] = {
      {"rules off", "Não", "Não", "", std::nullopt, "", {}, true},
      {"the user holds the right", "Sim", "Não", "4.01.11.013", std::nullopt, "", {}, true},
      {"released for the current stock", "Sim", "Não", "", "CAIO", "4.01.11.013", {kSaldo}, true},
      {"one release for both rules", "Sim", "Sim", "", "CAIO", "4.01.11.013", {kSaldo}, true},
      {"released for the free stock", "Não", "Sim", "", "CAIO", "4.01.12.022", {kLivre}, true},
      {"release refused",
       "Sim",
       "Não",
       "",
       std::nullopt,
       "",
       {kSaldo, "Senha incorreta, não é possível continuar!\r\r"},
       false},
      {"the supervisor lacks the right",
       "Não",
       "Sim",
       "",
       "CAIO",
       "4.01.11.013",
       {kLivre, "Usuário sem permissão para efetuar venda sem estoque livre!\r\r"},
       false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Venda v;
    Database& db = v.inst.db();
    v.inst.parametro("4.18.517", "Sim");  // the order's attendance text is kept
    v.inst.parametro("4.18.063", k.atual);
    v.inst.parametro("4.18.402", k.livre);
    db.exec("UPDATE PRODUTO SET PRO_ESTOQUEATUAL = 0, PRO_ESTOQUELIVRE = 0 WHERE PRO_CODIGO = '0000001'");
    if (*k.direitoUsuario)
      db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", k.direitoUsuario}});
    if (*k.direitoSupervisor)
      db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', :N)", {{"N", k.direitoSupervisor}});
    QStringList pedidos;
    ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
      pedidos << codigo;
      return k.supervisor ? ::funcoes::Liberacao{true, *k.supervisor} : ::funcoes::Liberacao{};
    });
    for (const QString& m : k.mensagens) v.dialogos->expect(std::nullopt, m).press("OK");
    v.vende("7891000100103");
    v.dialogos->verifyDone();
    EXPECT_EQ(pedidos.size(), k.mensagens.empty() ? 0 : 1);
    EXPECT_EQ(v.inst.db().select("SELECT * FROM PEDIVEI").size(), k.vende ? 1u : 0u);
    const auto atendimento = db.select(
        "SELECT PEDVAT_NUMEROPED, PEDVAT_USUARIO, PEDVAT_COMENTARIO1, PEDVAT_COMENTARIO2, PEDVAT_COMENTARIO3, "
        "PEDVAT_COMENTARIO4 FROM PEDIVEATENDIMENTO");
    const bool liberado = k.vende && k.supervisor;
    ASSERT_EQ(atendimento.size(), liberado ? 1u : 0u);
    if (liberado) {
      const Row& a = atendimento[0];
      EXPECT_EQ(s(a, "PEDVAT_NUMEROPED"), v.venda->sale.NumeroPedido);
      EXPECT_EQ(s(a, "PEDVAT_USUARIO"), "CAIO");
      EXPECT_EQ(s(a, "PEDVAT_COMENTARIO1") + s(a, "PEDVAT_COMENTARIO2") + s(a, "PEDVAT_COMENTARIO3") +
                    s(a, "PEDVAT_COMENTARIO4"),
                QString("Motivo: Usuário \"ANA\" sem permissão para efetuar venda do item \"7891000100103 - ARROZ "
                        "5KG\", pois não há quantidade suficiente em estoque") +
                    (QString(k.atual) == "Sim" ? "" : " livre") +
                    ". Ação: Permissão concedida pelo usuário \"CAIO\" mediante digitação de senha.");
      // A second product beyond its stock in the same order asks nobody.
      db.exec("UPDATE PRODUTO SET PRO_ESTOQUEATUAL = 0, PRO_ESTOQUELIVRE = 0 WHERE PRO_CODIGO = '0000002'");
      v.vende("7891000100202");
      EXPECT_EQ(pedidos.size(), 1);
    }
    if (!k.vende) {
      // Nothing was marked: the next try asks again.
      for (const QString& m : k.mensagens) v.dialogos->expect(std::nullopt, m).press("OK");
      v.vende("7891000100103");
      EXPECT_EQ(pedidos.size(), 2);
    }
  }
}

// An item whose total reaches its location's sale limit (the product's location, or the user's with 4.18.217) is
// sold by a user without right 4.19.02.007 only on a supervisor's release, written to the order's attendance text.
TEST(Gravacao, AnItemReachingItsLocationsLimitNeedsTheRightOrASupervisor) {
  const QString kRecusa = "Usuário sem permissão para vender item com valor superior\rao limite da Localização\r\r";
  struct Caso {
    const char* nome;
    std::optional<double> limiteProduto;  // of the product's location A1; none: A1 not registered
    std::optional<double> limiteUsuario;  // of the user's location U1 with 4.18.217 "Sim"; none: no user location
    bool direito;                         // the user holds 4.19.02.007
    std::optional<QString> supervisor;    // who releases it; none: refused
    bool pede, vende;
  };
  const Caso casos[] = {
      {"location not registered", std::nullopt, std::nullopt, false, std::nullopt, false, true},
      {"below the limit", 50.0, std::nullopt, false, std::nullopt, false, true},
      {"a location without a limit", 0.0, std::nullopt, false, std::nullopt, false, true},
      {"the total equal to the limit, released", 21.90, std::nullopt, false, "CAIO", true, true},
      {"above the limit, refused", 20.0, std::nullopt, false, std::nullopt, true, false},
      {"above the limit, the user holds the right", 20.0, std::nullopt, true, std::nullopt, false, true},
      {"the user's location rules", 20.0, 100.0, false, std::nullopt, false, true},
      {"the user's location's own limit", 100.0, 10.0, false, "CAIO", true, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Venda v;
    Database& db = v.inst.db();
    auto local = [&](const char* codigo, double limite) {
      db.exec("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO, LOC_LIMITE) VALUES (:C, 'GONDOLA', :L)",
              {{"C", codigo}, {"L", limite == 0 ? QVariant() : QVariant(limite)}});
    };
    v.inst.parametro("4.18.517", "Sim");  // the order's attendance text is kept
    if (k.limiteProduto) local("A1", *k.limiteProduto);
    if (k.limiteUsuario) {
      local("U1", *k.limiteUsuario);
      v.inst.parametro("4.18.217", "Sim");
      db.exec("INSERT INTO USUARIOEMPRESA (USE_EMPRESA, USE_USUARIO, USE_LOCALIZACAO) VALUES ('01', 'ANA', 'U1')");
    }
    if (k.direito) db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.007')");
    QStringList pedidos;
    ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString& titulo) {
      pedidos << codigo + "|" + titulo;
      return k.supervisor ? ::funcoes::Liberacao{true, *k.supervisor} : ::funcoes::Liberacao{};
    });
    if (k.pede && !k.supervisor) v.dialogos->expect(std::nullopt, kRecusa).press("OK");
    v.vende("7891000100103");  // 21,90
    v.dialogos->verifyDone();
    EXPECT_EQ(pedidos.join(","), k.pede ? "4.19.02.007|VENDRINO - Valor do item ultrapassado" : "");
    EXPECT_EQ(v.inst.db().select("SELECT * FROM PEDIVEI").size(), k.vende ? 1u : 0u);
    const auto atendimento =
        db.select("SELECT PEDVAT_USUARIO, PEDVAT_COMENTARIO1, PEDVAT_COMENTARIO2 FROM PEDIVEATENDIMENTO");
    ASSERT_EQ(atendimento.size(), k.pede && k.supervisor ? 1u : 0u);
    if (!atendimento.empty()) {
      EXPECT_EQ(s(atendimento[0], "PEDVAT_USUARIO"), "CAIO");
      EXPECT_EQ(s(atendimento[0], "PEDVAT_COMENTARIO1") + s(atendimento[0], "PEDVAT_COMENTARIO2"),
                "Motivo: Usuário \"ANA\" sem permissão para vender item acima de seu valor limite de venda. Ação: "
                "Permissão concedida pelo usuário \"CAIO\" mediante digitação de senha.");
    }
  }
}

// The order's start asks the buyer's document for the coupon (4.18.143) and keeps it on the header; with 4.18.276 a
// sale that names a buyer becomes fiscal, "0" standing for a coupon without one.
TEST(Gravacao, TheOrdersStartAsksTheBuyersDocumentAndANamedBuyerMakesTheSaleFiscal) {
  struct Caso {
    const char* nome;
    const char* pede;      // 4.18.143
    const char* fiscal;    // 4.18.276
    const char* digitado;  // typed in the dialog
    const char* guardado;  // PEDV_CNPJCPF
    bool ficaFiscal;
  };
  const Caso casos[] = {
      {"not asked", "Não", "Sim", nullptr, "", false},
      {"a CPF", "Sim", "Não", "11144477735", "11144477735", false},
      {"a CPF makes the sale fiscal", "Sim", "Sim", "11144477735", "11144477735", true},
      {"\"0\": fiscal without a buyer", "Sim", "Sim", "0", "", true},
      {"left empty", "Sim", "Sim", "", "", false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Venda v;
    v.inst.parametro("4.18.143", k.pede);
    v.inst.parametro("4.18.276", k.fiscal);
    v.venda->sale.CnpjCpfCupom = "99999999999";  // the previous sale's
    v.venda->DefineModoFiscal(false);
    if (k.digitado)
      v.dialogos->expect("[1013] VENDRINO - Venda Balcão", std::nullopt)
          .act([](QDialog& d) { d.findChild<QRadioButton*>("RadioButton1")->setChecked(true); })
          .type("VPEDV_CNPJCPF", k.digitado)
          .press("&Sair");
    ASSERT_TRUE(vd::runGuarded([&] { v.venda->gravacao->GravarPedido(*v.venda); }));
    v.dialogos->verifyDone();
    EXPECT_EQ(s(v.linhas("SELECT PEDV_CNPJCPF FROM PEDIVE WHERE PEDV_NUMERO = :P").at(0), "PEDV_CNPJCPF"), k.guardado);
    EXPECT_EQ(v.venda->sale.CnpjCpfCupom, k.guardado);
    EXPECT_EQ(v.venda->estacao().ImpressoraConectada, k.ficaFiscal);
    v.venda->DefineModoFiscal(false);
  }
}

// The first item against the customer's credit limit: the open debt (open instalments, or the open balance with
// 4.18.239 "CLIENTE") plus the first item's value beyond the limit goes on only on a supervisor's release, written
// to the order's attendance text and the audit; a limit of 0 checks nothing.
TEST(Gravacao, TheFirstItemBeyondTheCustomersCreditLimitNeedsASupervisorsRelease) {
  const QString kAviso =
      "Pedido Recusado,\rO Valor do débito + o valor do produto: ARROZ 5KG é maior que o Valor "
      "limite do mesmo.";
  struct Caso {
    const char* nome;
    double limite, saldoAberto, instalmentos;
    const char* fonte;  // 4.18.239
    const char* verifica;
    bool pede;
    std::optional<QString> supervisor;
  };
  const Caso casos[] = {
      {"within the limit", 100, 0, 70, "PEDIVEV", "True", false, std::nullopt},
      {"beyond it, released", 100, 0, 80, "PEDIVEV", "True", true, "CAIO"},
      {"beyond it, refused", 100, 0, 80, "PEDIVEV", "True", true, std::nullopt},
      {"the open balance instead", 100, 80, 0, "CLIENTE", "True", true, std::nullopt},
      {"the open balance within it", 100, 70, 80, "CLIENTE", "True", false, std::nullopt},
      {"no limit", 0, 0, 500, "PEDIVEV", "True", false, std::nullopt},
      {"the customer not checked", 100, 0, 500, "PEDIVEV", "False", false, std::nullopt},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Venda v;
    Database& db = v.inst.db();
    v.inst.parametro("4.18.517", "Sim");
    v.inst.parametro("4.18.239", k.fonte);
    db.exec(
        "UPDATE CLIENTE SET CLI_VERCREDITO = :V, CLI_VALORLIMITE = :L, CLI_SALDOABERTO = :S WHERE CLI_CODIGO = "
        "'000001'",
        {{"V", k.verifica}, {"L", k.limite}, {"S", k.saldoAberto}});
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000900', '000001', '2026-03-01', '000900/1', :V, 'N')",
        {{"V", k.instalmentos}});
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000901', '000001', '2026-03-01', '000901/1', 500, 'S')");
    QStringList pedidos;
    ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
      pedidos << codigo;
      return k.supervisor ? ::funcoes::Liberacao{true, *k.supervisor} : ::funcoes::Liberacao{};
    });
    if (k.pede) {
      v.dialogos->expect(std::nullopt, kAviso).icon(vd::MsgDlgType::Warning).press("OK");
      if (!k.supervisor)
        v.dialogos->expect(std::nullopt, "Usuário sem permissão!").icon(vd::MsgDlgType::Warning).press("OK");
    }
    v.vende("7891000100103");  // 21,90
    v.dialogos->verifyDone();
    EXPECT_EQ(pedidos.join(","), k.pede ? "4.01.11.016" : "");
    const bool vende = !k.pede || k.supervisor;
    EXPECT_EQ(db.select("SELECT * FROM PEDIVEI").size(), vende ? 1u : 0u);
    const auto atendimento = db.select("SELECT PEDVAT_USUARIO, PEDVAT_COMENTARIO1 FROM PEDIVEATENDIMENTO");
    ASSERT_EQ(atendimento.size(), k.pede && k.supervisor ? 1u : 0u);
    if (atendimento.empty()) continue;
    EXPECT_EQ(s(atendimento[0], "PEDVAT_USUARIO"), "CAIO");
    EXPECT_EQ(s(atendimento[0], "PEDVAT_COMENTARIO1"),
              "Motivo: Usuário \"ANA\" sem permissão para vender à cliente, que o valor dos vencimentos em aberto é "
              "maior que seu limite de crédito. Ação: Permissão concedida pelo usuário \"CAIO\" mediante digitação "
              "de senha.");
    EXPECT_TRUE(
        v.auditoria().contains("Permissão concedida pelo usuário: CAIO para vender acima do limite de crédito."));
    // Released once: the next item asks nothing.
    v.vende("7891000100202");
    EXPECT_EQ(pedidos.size(), 1);
  }
}

TEST(Gravacao, ItemCancelFlagsTheLineWritesItsReversalAndUndoesAttendanceAndCommission) {
  for (const Motor motor : {Motor::Firebird, Motor::Local}) {
    SCOPED_TRACE(motor == Motor::Firebird ? "Firebird" : "local tables");
    Venda v{motor};
    v.vende("7891000100103");
    v.vende("7891000100202");
    v.venda->screen.ModoCancelamento = true;
    v.vende("7891000100202");
    EXPECT_FALSE(v.venda->screen.ModoCancelamento);

    const auto itens = v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA");
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(s(itens[1], "PEDVI_CANCELADOIF"), "True");
    EXPECT_EQ(s(itens[2], "PEDVI_PRODUTO"), "0000002");
    EXPECT_EQ(n(itens[2], "PEDVI_QTDE"), -1);
    EXPECT_DOUBLE_EQ(n(itens[2], "PEDVI_VALORTOTAL"), -12.00);
    EXPECT_EQ(n(itens[2], "PEDVI_ORDEM"), -1);
    // The attendance of the cancelled line reached zero and is gone; the raw materials went back.
    EXPECT_EQ(v.linhas("SELECT * FROM ATENDIM WHERE ATEND_PEDIDO = :P AND ATEND_PRODUTO = '0000002'").size(), 0u);
    const auto mp = v.inst.db().select("SELECT SUM(TRA_QTDE) AS Q FROM TRANSACAO WHERE TRA_ORIGEM = 'MP'");
    EXPECT_NEAR(n(mp[0], "Q"), 0, 1e-9);
    const auto con = v.linhas("SELECT * FROM CONTAS WHERE CON_PEDIDO = :P AND CON_DOCTO = '0000002'");
    ASSERT_EQ(con.size(), 1u);
    EXPECT_DOUBLE_EQ(n(con[0], "CON_VALORVENCIDO"), 0);
    EXPECT_EQ(v.auditoria().last(),
              "Cancelamento do produto 0000002 - SANDUICHE com valor unitário de R$12,00 no pedido 000001");
    // A code the order does not hold cancels nothing.
    v.venda->screen.ModoCancelamento = true;
    v.dialogos->expect(std::nullopt, "Este produto não pode ser cancelado nesta venda!\r\r").press("OK");
    v.vende("7891000100202");
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), 3u);
  }
}

// What the operator sees of an item taken off in cancel mode: the reversing line in the sale list with its
// quantity negated, the total down by the item, the F7 captions back to blue and the product field ready.
TEST(Gravacao, AnItemCancelledInCancelModeShowsItsReversingLineAndEndsAtTheProductField) {
  Venda v;
  v.vende("7891000100103");
  v.vende("7891000100202");
  const QString lista = v.venda->MemItens->toPlainText();
  v.venda->DefineModoCancelamento(true);
  v.vende("7891000100202");
  EXPECT_FALSE(v.venda->screen.ModoCancelamento);
  const QString novas = v.venda->MemItens->toPlainText().mid(lista.size());
  EXPECT_TRUE(novas.contains("SANDUICHE")) << novas.toStdString();
  EXPECT_TRUE(novas.contains("-1,0")) << novas.toStdString();
  for (QLabel* l : v.venda->Panel1->findChild<QFrame*>("Panel9")->findChildren<QLabel*>())
    EXPECT_EQ(l->styleSheet(), "color:blue");
  EXPECT_EQ(QApplication::focusWidget(), v.venda->VPedvi_Produto);
  EXPECT_TRUE(v.venda->VPedvi_Produto->text().isEmpty());
  EXPECT_EQ(v.venda->PTotal->text(), vd::currToStrF(vd::Currency::fromDouble(21.90), 2, true));
}

TEST(Gravacao, OrderCancellationReversesEverythingInOneStepAndOnlyForItsOwnRegister) {
  for (const Motor motor : {Motor::Firebird, Motor::Local}) {
    SCOPED_TRACE(motor == Motor::Firebird ? "Firebird" : "local tables");
    Venda v{motor};
    v.inst.parametro("4.18.258", "Sim");
    v.vende("7891000100103");
    v.vende("7891000100202");
    const QString pedido = v.venda->sale.NumeroPedido;
    Database& db = v.inst.db();
    db.exec("INSERT INTO COBRA (COB_CODIGO, COB_DESCRICAO, COB_TIPOCOB) VALUES ('99', 'TESTE DINHEIRO', 'AV')");
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_COBRANCA, PEDVV_VALOR) VALUES ('01', :P, '000001', '2026-03-10', '000001/1', 'TESTE DINHEIRO', 33.90)",
        {{"P", pedido}});
    db.exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_DESCRICAO, CXLA_FUNCIONARIO) "
        "VALUES ('01', '001', '2026-03-10', 1, 'ABERTURA DE CAIXA', '0007')");
    db.exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_DESCRICAO, CXLA_VALOR) VALUES "
        "('01', '001', '2026-03-10', 2, :D, 33.90)",
        {{"D", "Venda " + pedido + " DINHEIRO"}});

    // The order's salespeople and its coupon record: on the local tables too, in the same one step.
    db.exec(
        "INSERT INTO PEDIVEREPRESE (PEDVR_EMPRESA, PEDVR_PEDIDO, PEDVR_CLIENTE, PEDVR_REPRESE) VALUES ('01', :P, "
        "'000001', '0001')",
        {{"P", pedido}});
    db.exec("INSERT INTO CAT52E14 (CE14_EMPRESA, CE14_NUMEROPED, CE14_CANCELADO) VALUES ('01', :P, 'N')",
            {{"P", pedido}});

    // An order of another register is left as it is.
    db.exec("UPDATE PEDIVE SET PEDV_CAIXA = '002' WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    v.dialogos->expect(std::nullopt, "O pedido 000001 é do caixa 002 e não pode ser cancelado neste caixa.\r\r")
        .press("OK");
    v.venda->CancelaPedido(pedido);
    EXPECT_EQ(s(v.linhas("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P")[0], "PEDV_STATUS"), "V");
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size(), 1u);
    db.exec("UPDATE PEDIVE SET PEDV_CAIXA = '001' WHERE PEDV_NUMERO = :P", {{"P", pedido}});

    v.venda->CancelaPedido(pedido);
    EXPECT_EQ(s(v.linhas("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P")[0], "PEDV_STATUS"), "C");
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size(), 0u);
    EXPECT_EQ(v.linhas("SELECT * FROM CONTAS WHERE CON_PEDIDO = :P").size(), 0u);
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVMP WHERE PMP_PEDIDO = :P").size(), 0u);
    const auto caixa = db.select("SELECT * FROM CAIXALA WHERE CXLA_TIPO = 'D'");
    ASSERT_EQ(caixa.size(), 1u);
    EXPECT_DOUBLE_EQ(n(caixa[0], "CXLA_VALOR"), 33.90);
    EXPECT_EQ(n(caixa[0], "CXLA_ORDEM"), 3);
    EXPECT_EQ(s(caixa[0], "CXLA_DESCRICAO"), "Cancel. 000001/1 000001 - CONSUMIDOR");
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEREPRESE WHERE PEDVR_PEDIDO = :P").size(), 0u);
    EXPECT_EQ(s(v.linhas("SELECT CE14_CANCELADO FROM CAT52E14 WHERE CE14_NUMEROPED = :P")[0], "CE14_CANCELADO"), "S");
    // The items' stock: a row of its own on the local tables; on Firebird the items' triggers tell it.
    const auto ob =
        db.select("SELECT TRA_PRODUTO, TRA_QTDE FROM TRANSACAO WHERE TRA_ORIGEM = 'OB' ORDER BY TRA_PRODUTO");
    ASSERT_EQ(ob.size(), motor == Motor::Local ? 2u : 0u);
    if (!ob.empty()) EXPECT_EQ(n(ob[0], "TRA_QTDE"), 1);
    const auto mp = db.select("SELECT SUM(TRA_QTDE) AS Q FROM TRANSACAO WHERE TRA_ORIGEM = 'MP'");
    EXPECT_NEAR(n(mp[0], "Q"), 0, 1e-9);
    const QStringList log = v.auditoria();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], "Cancelamento de pedido pelo venda balcão/ Caixa: 001/Repres. :0001");
    EXPECT_EQ(log.last(), "Cancelamento do Documento 000001/1 - R$ 33,90 Vencto.: 10/03/2026");
    // A second cancellation changes nothing.
    v.venda->CancelaPedido(pedido);
    EXPECT_EQ(db.select("SELECT * FROM CAIXALA WHERE CXLA_TIPO = 'D'").size(), 1u);
  }
}

// An off-line point of sale sends the cancelled order to the server as the cancellation ends, whoever cancels it
// (a card sale undone, a coupon left open); a caller that cancels inside its own transaction sends it itself once
// that is committed, so nothing is sent that may still be rolled back.
TEST(Gravacao, AnOrderCancelledOnAnOfflinePointOfSaleIsSentUnlessInsideTheCallersTransaction) {
  for (const bool noChamador : {false, true}) {
    SCOPED_TRACE(noChamador ? "inside the caller's transaction" : "on its own");
    Venda v;
    v.inst.parametro("4.18.405", "Sim");
    v.vende("7891000100103");
    const QString pedido = v.venda->sale.NumeroPedido;
    if (noChamador)
      v.venda->db().transaction([&] { v.venda->CancelaPedido(pedido); });
    else
      v.venda->CancelaPedido(pedido);
    EXPECT_EQ(s(v.linhas("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P")[0], "PEDV_STATUS"), "C");
    const QStringList arquivos = QDir(v.inst.arquivo("DescargaPDV")).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), noChamador ? 0 : 1);
    if (noChamador) continue;
    QFile arquivo(v.inst.arquivo("DescargaPDV/" + arquivos.first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n");
    const qsizetype cab = linhas.indexOf("[Pedive]");
    ASSERT_GE(cab, 0);
    EXPECT_TRUE(linhas.value(cab + 1).startsWith("01" + pedido)) << linhas.value(cab + 1).toStdString();
  }
}

TEST(Gravacao, AuditCodesAreTakenFromTheGeneratorAndTheModuleIsCutToTen) {
  Venda v;
  GravacaoRiziza g;
  g.LogOperacao(*v.venda, "", "", "um", "Venda Balcão ");
  g.LogOperacao(*v.venda, "000009", "000001", "dois", "Venda Balcão TRNCENTRE - Manutenção Pedidos");
  const auto r = v.inst.db().select("SELECT * FROM LOGOPERACAO ORDER BY LOG_CODIGO");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_LT(n(r[0], "LOG_CODIGO"), n(r[1], "LOG_CODIGO"));
  EXPECT_EQ(s(r[0], "LOG_MODULO"), "Venda Balc");
  EXPECT_EQ(s(r[0], "LOG_PEDIDO"), "");
  EXPECT_EQ(s(r[1], "LOG_MODULO"), "Venda Balc");
  EXPECT_EQ(s(r[1], "LOG_USUARIO"), "ANA");
  EXPECT_EQ(asDate(r[1].value("LOG_DATA")), QDate(2026, 3, 10));
}

TEST(Gravacao, TwoRegistersTakingOrderNumbersAtOnceNeverShareOne) {
  Instalacao inst;
  const QString banco = inst.arquivo("Dados/VENDRINO.FDB");
  const auto antes = inst.db().select("SELECT COUNT(*) AS N FROM PEDIVE WHERE PEDV_EMPRESA = '01'");
  ASSERT_EQ(n(antes[0], "N"), 0);
  std::vector<std::string> falhas(2);
  auto caixa = [&](int i) {
    try {
      auto db = Database::openFirebird(banco, "SYSDBA", "masterkey");
      const QString nome = QStringLiteral("00%1").arg(i + 1);
      for (int k = 0; k < 15; ++k)
        gravacao::gravaPedidoNumerado(*db, "01", true, [&](const QString& numero) {
          db->insere("PEDIVE", {{"PEDV_EMPRESA", "01"}, {"PEDV_NUMERO", numero}, {"PEDV_CAIXA", nome}});
        });
    } catch (const std::exception& e) {
      falhas[i] = e.what();
    }
  };
  std::thread a(caixa, 0), b(caixa, 1);
  a.join();
  b.join();
  EXPECT_EQ(falhas[0], "");
  EXPECT_EQ(falhas[1], "");
  const auto rows = inst.db().select(
      "SELECT PEDV_NUMERO, PEDV_CAIXA FROM PEDIVE WHERE PEDV_EMPRESA = '01' ORDER BY "
      "PEDV_NUMERO");
  ASSERT_EQ(rows.size(), 30u);
  int doPrimeiro = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(s(rows[i], "PEDV_NUMERO"), QStringLiteral("%1").arg(i + 1, 6, 10, QChar('0')));
    if (s(rows[i], "PEDV_CAIXA") == "001") ++doPrimeiro;
  }
  EXPECT_EQ(doPrimeiro, 15);
  EXPECT_EQ(n(inst.db().select("SELECT ULTIMOCODIGO FROM ULTCODPED")[0], "ULTIMOCODIGO"), 30);
}

// Taking off the last lines one after the other: each audit row names the product of the line taken off, not
// the last product the screen showed.
TEST(Gravacao, EachLastItemCancelledIsAuditedWithItsOwnProduct) {
  Venda v;
  v.vende("7891000100103");
  v.vende("7891000100202");
  const auto descricao = [&](const char* codigo) {
    return asText(v.inst.db()
                      .selectFirst("PRO_DESCRICAO", "FROM PRODUTO WHERE PRO_CODIGO = :P", {{"P", codigo}})
                      ->value("PRO_DESCRICAO"))
        .trimmed();
  };
  const QString mostrado = v.venda->PProduto->text();
  GravacaoRiziza().CancelaUltimoItem(*v.venda);
  GravacaoRiziza().CancelaUltimoItem(*v.venda);
  const QStringList log = v.auditoria();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[log.size() - 2].startsWith("Exclusao via cancelamento do produto 0000002 - " + descricao("0000002") +
                                             " com valor unitário de R$"))
      << log[log.size() - 2].toStdString();
  EXPECT_TRUE(log.last().startsWith("Exclusao via cancelamento do produto 0000001 - " + descricao("0000001") +
                                    " com valor unitário de R$"))
      << log.last().toStdString();
  EXPECT_NE(descricao("0000001"), mostrado);
}

// With general parameter 4.18.266 "Sim" an order is numbered by its negotiation: its letter and its last order
// number plus one in five digits, the negotiation keeping the number taken; a negotiation without its letter or its
// last number is told and nothing of the sale is written.
TEST(Gravacao, AnOrderNumberedByItsNegotiation) {
  {
    Venda v;
    v.inst.parametro("4.18.266", "Sim");
    v.inst.db().exec("UPDATE NEGOCIA SET NEG_LETRAPEDIDO = 'A', NEG_ULTIMOPEDIDO = '00041' WHERE NEG_DESCRICAO = "
                     "'A VISTA'");
    v.vende("7891000100103");
    EXPECT_EQ(v.venda->sale.NumeroPedido, "A00042");
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVE WHERE PEDV_NUMERO = :P").size(), 1u);
    const auto neg = v.inst.db().selectFirst("NEG_ULTIMOPEDIDO", "FROM NEGOCIA WHERE NEG_DESCRICAO = 'A VISTA'");
    EXPECT_EQ(s(*neg, "NEG_ULTIMOPEDIDO"), "00042");
  }
  const struct {
    const char* letra;
    const char* ultimo;
    const char* mensagem;
  } casos[] = {
      {"", "00041", "Letra não cadastrada no campo \"Letra\", no cadastro da negociação "},
      {"A", "", "Número não cadastrado no campo \"Ultimo Pedido\", no cadastro da negociação "},
      {"A", "X1", "Número não cadastrado no campo \"Ultimo Pedido\", no cadastro da negociação "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    Venda v;
    v.inst.parametro("4.18.266", "Sim");
    v.inst.db().exec("UPDATE NEGOCIA SET NEG_LETRAPEDIDO = :L, NEG_ULTIMOPEDIDO = :U WHERE NEG_DESCRICAO = 'A VISTA'",
                     {{"L", c.letra}, {"U", c.ultimo}});
    v.venda->sale.TipoPrecoNegociacao = "VAREJO";
    v.dialogos->expect("VENDRINO", QString(c.mensagem) + "VAREJO !").press("OK");
    v.vende("7891000100103");
    EXPECT_TRUE(v.dialogos->done());
    EXPECT_TRUE(v.inst.db().select("SELECT * FROM PEDIVE").empty());
    EXPECT_TRUE(v.inst.db().select("SELECT * FROM PEDIVEI").empty());
    const auto neg = v.inst.db().selectFirst("NEG_ULTIMOPEDIDO", "FROM NEGOCIA WHERE NEG_DESCRICAO = 'A VISTA'");
    EXPECT_EQ(s(*neg, "NEG_ULTIMOPEDIDO"), c.ultimo);
  }
}

// The product rules of an item run before its print: a product on the customer's black list, one blocked beyond its
// free stock and one past its promotion's quantity limit are refused with the printer's journal and the database as
// they were; the same product on the passing side of each rule is printed and recorded.
TEST(Gravacao, TheProductRulesRefuseAnItemBeforeItIsPrintedOrRecorded) {
  const QString kListaNegra =
      "Atenção! Este produto não pode ser vendido para esse cliente, pois está na lista negra.\r\r";
  const QString kEstoque =
      "Atenção!\n\nProduto 0000001 - ARROZ 5KG está parâmetrizado para Bloquear Venda sem Estoque Livre.\n\nA "
      "Quantidade atual da Venda: 1,00 é maior que o estoque Livre do Produto: 0,50. A operação será Cancelada!\n";
  const QString kPromocao =
      "Atenção! Resta(m) apenas 0,5 unidade(s) deste item em promoção.\rAltere a quantidade na venda ou a quantidade "
      "em promoção, para vendê-lo com valor promocional.\r\r";
  auto listaNegra = [](const char* cliente) {
    return [cliente](Database& db) {
      db.exec(
          "INSERT INTO LISTANEGRAPRODUTO (LNP_EMPRESA, LNP_CLIENTE, LNP_PRODUTO, LNP_PERMITECOMSENHA) VALUES ('01', "
          ":C, '0000001', 'False')",
          {{"C", cliente}});
    };
  };
  auto estoqueLivre = [](double livre) {
    return [livre](Database& db) {
      db.exec("UPDATE PRODUTO SET PRO_BLOQVDASEMESTLIVRE = 'True', PRO_ESTOQUELIVRE = :L WHERE PRO_CODIGO = '0000001'",
              {{"L", livre}});
    };
  };
  // Rice on promotion today at 19,90 with its limit; another order of the day sold one at that price.
  auto promocao = [](double limite) {
    return [limite](Database& db) {
      db.exec(
          "UPDATE PRODUTO SET PRO_VALORPROMOCAO = 19.90, PRO_PROMOCAO = 'True', PRO_DATAPROMOCAO = :I, PRO_DATAFINAL = "
          ":F, PRO_QTDEPROMOCAO = :L WHERE PRO_CODIGO = '0000001'",
          {{"I", Instalacao::hoje().addDays(-1)}, {"F", Instalacao::hoje()}, {"L", limite}});
      db.exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA) VALUES ('01', '900001', :D)",
              {{"D", Instalacao::hoje()}});
      db.exec(
          "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
          "PEDVI_PROMOCAO) VALUES ('01', '900001', '0000001', 1, 1, 'True')");
    };
  };
  const struct {
    const char* nome;
    std::function<void(Database&)> prepara;
    QString aviso;  // empty: the item sells
  } casos[] = {
      {"on the customer's black list", listaNegra("000002"), kListaNegra},
      {"on another customer's black list", listaNegra("000001"), ""},
      {"beyond its free stock", estoqueLivre(0.5), kEstoque},
      {"within its free stock", estoqueLivre(1), ""},
      {"past its promotion's limit", promocao(1.5), kPromocao},
      {"within its promotion's limit", promocao(2), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaFiscal v;
    Database& db = v.inst.db();
    v.produto("0000003", "7891000100301", "FEIJAO", 8.50);
    db.exec("UPDATE PRODUTO SET PRO_DEPTOFIS = 'FF' WHERE PRO_CODIGO = '0000003'");
    v.novaVenda("000002", "MARIA DA SILVA");
    v.venda->setPanel(10, "000002 - MARIA DA SILVA");
    v.vende("7891000100301");  // the coupon is open with one item
    c.prepara(db);
    auto retrato = [&] {
      QStringList r = v.ecf->journalLines(v.ecf->counters().coo);
      for (const char* t : {"PEDIVEI", "PEDIVMP", "TRANSACAO", "ATENDIM", "CONTAS", "LOGOPERACAO"})
        r << QString("%1 %2").arg(t).arg(db.select(QString("SELECT * FROM %1").arg(t)).size());
      for (const Row& p : db.select("SELECT PRO_PROMOCAO FROM PRODUTO WHERE PRO_CODIGO = '0000001'"))
        r << s(p, "PRO_PROMOCAO");
      return r;
    };
    const QStringList antes = retrato();
    const size_t itens = v.ecf->coupon().items.size();
    if (!c.aviso.isEmpty()) v.dialogos->expect(std::nullopt, c.aviso).press("OK");
    v.vende("7891000100103");
    v.dialogos->verifyDone();
    const auto arroz = db.select(
        "SELECT PEDVI_QTDE FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P AND PEDVI_PRODUTO = "
        "'0000001'",
        {{"P", v.venda->sale.NumeroPedido}});
    if (!c.aviso.isEmpty()) {
      EXPECT_EQ(retrato(), antes);
      EXPECT_EQ(v.ecf->coupon().items.size(), itens);
      EXPECT_TRUE(arroz.empty());
    } else {
      EXPECT_EQ(v.ecf->coupon().items.size(), itens + 1);
      ASSERT_EQ(arroz.size(), 1u);
      EXPECT_EQ(n(arroz[0], "PEDVI_QTDE"), 1);
    }
  }
}
