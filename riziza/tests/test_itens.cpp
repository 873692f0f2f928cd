// Item entry on the sale form: products typed by code, bar code, grade bar code and weighed-item label,
// weights from the scale, the unit price rules, the item lines of the sale list, the totals panel and
// what is handed to the recording.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>
#include <set>

#include "platform/data/catalog.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/clienteb.h"
#include "riziza/senhariziza.h"
#include "riziza/tests/fixture.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/parametros.h"

using namespace riziza;
using namespace riziza::teste;

// Lists compared as one readable text.
std::string texto(const QStringList& l) {
  return l.join(" / ").toStdString();
}

namespace {

TEST(Itens, ASaleOfSeveralItemsShowsItsLinesTotalsAndWhatWasHanded) {
  Venda v;
  v.venda->estacao().ModeloBalanca = "FILIZOLA";
  v.balanca->setPeso(1.25);

  v.entra("7891000100103");  // plain, by bar code
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_EQ(v.gravacao->cabecalhos, 1);
  EXPECT_EQ(texto(v.linhas()), texto(QStringList{"001 7891000100103 ARROZ 5KG            ",
                                                 "       1,000 x    21,90 =       21,90", QString(37, QChar(0x2d))}));
  EXPECT_EQ(v.venda->PTotal->text(), "21,90");

  v.entra("2001200123455");  // weighed-item label of product 12: 123,45 at 39,90 the kg
  v.entra("7890000000017");  // weighed on the scale: 1,25 kg at 12,00
  v.entra("7899000000218");  // grade bar code

  ASSERT_EQ(v.gravacao->itens.size(), 4u);
  const auto& etiqueta = v.gravacao->itens[1];
  EXPECT_EQ(etiqueta.CodigoBusca, "12");
  EXPECT_DOUBLE_EQ(etiqueta.ValorUnit, 39.90);
  EXPECT_NEAR(etiqueta.Qtde, 123.45 / 39.90, 1e-9);
  EXPECT_DOUBLE_EQ(etiqueta.ValorTotal, 123.45);
  const auto& pesado = v.gravacao->itens[2];
  EXPECT_DOUBLE_EQ(pesado.Qtde, 1.25);
  EXPECT_DOUBLE_EQ(pesado.ValorTotal, 15.00);
  EXPECT_EQ(v.gravacao->itens[3].Descricao, "CAMISA POLO (MEDIO) (AZUL)");
  for (const auto& i : v.gravacao->itens) EXPECT_EQ(i.FaseEntrada, "Itens");
  EXPECT_EQ(v.venda->PTotal->text(), "220,25");  // 21,90 + 123,45 + 15,00 + 59,90
  EXPECT_EQ(v.linhas()[3], "002 12            QUEIJO PRATO         ");
  EXPECT_EQ(v.venda->sale.TotalItensLista, 21.90 + 123.45 + 15.00 + 59.90);
  EXPECT_EQ(v.inst.dialogos->dialogsSeen(), 0);
}

// The lines an item leaves in the sale list follow the name mode of 4.18.291 (a product whose name may be
// changed shows the changed name beside or instead of its own) and carry the birthday discount on a line of
// their own, even after a changed name that ends in a carriage return.
TEST(Itens, TheItemLinesFollowTheNameModeAndShowTheDiscount) {
  const struct {
    const char* modo;
    const char* alterado;  // the name typed for the product, when it may be changed
    const char* aniversario;  // 4.18.279, the birthday discount in percent
    const char* lista;
  } casos[] = {
      {"Não", "", "0",
       "001 7891000100103 ARROZ 5KG            \n       1,000 x    21,90 =       21,90\n"
       "-------------------------------------"},
      {"Sim, Complementar", "ARROZ DA CASA", "0",
       "7891000100103 ARROZ 5KG                    1,000 x    21,90 =       21,90\nARROZ DA CASA"},
      {"Sim, Alterar", "ARROZ DA CASA", "0", "7891000100103 ARROZ DA CASA    1,000 x    21,90 =       21,90"},
      {"Não", "", "10",
       "001 7891000100103 ARROZ 5KG            \n       1,000 x 21,90 =        21,90\n"
       "desconto -2,19                19,71\n-------------------------------------"},
      {"Sim, Complementar", "ARROZ DA CASA\r", "10",
       "7891000100103 ARROZ 5KG                    1,000 x 21,90 =        21,90\nARROZ DA CASA\n\n"
       "desconto -2,19                                   19,71"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + " / " + c.alterado + " / " + c.aniversario);
    Venda v;
    v.inst.parametro("4.18.291", QString::fromUtf8(c.modo));
    v.inst.parametro("4.18.279", c.aniversario);
    v.inst.db().exec("UPDATE PRODUTO SET PRO_ALTERANOMEPRODVENDA = 'True' WHERE PRO_CODIGO = '0000001'");
    const QDate dia = QDate::fromString(v.venda->panel(6), "dd/MM/yyyy");
    ASSERT_TRUE(dia.isValid());
    v.inst.db().exec("UPDATE CLIENTE SET CLI_FUNDACAO = :F WHERE CLI_CODIGO = '000001'",
                     {{"F", QDate(1980, dia.month(), 1)}});
    ::funcoes::EsqueceParametros();
    v.venda->item.DescricaoAlterada = c.alterado;
    v.entra("7891000100103");
    ASSERT_EQ(v.gravacao->itens.size(), 1u);
    EXPECT_EQ(v.venda->MemItens->toPlainText().toStdString(), c.lista);
  }
}

// A handler that opens a dialog and then gives the product field the focus (the customer's exit opening the
// register) leaves the focus change to the window's activation: the field must still be entered, so the sale
// gets its quantity and its order header; coming back to the field one was in is no new entry.
// The first product of a sale starts in the installation's default mode (4.18.036); other values keep the mode.
TEST(Itens, TheSaleStartsInTheDefaultEntryMode) {
  const struct {
    const char* modo;
    const char* grupo;
    const char* rotulo;
  } casos[] = {{"Sim, default Comanda", "Venda com Comanda", "Venda com Comanda"},
               {"Sim, default Produto", "&Produtos (ALT+P)", "Produto"},
               {"Sim", "Venda com Orçamento", "Cliente"},
               {"Não", "Venda com Orçamento", "Cliente"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    Venda v;
    v.inst.parametro("4.18.036", QString::fromUtf8(c.modo));
    v.venda->GroupBox2->setTitle(QString::fromUtf8("Venda com Orçamento"));
    v.venda->LbClienteProd->setText("Cliente");
    v.venda->sale.ImportandoComanda = true;
    EXPECT_TRUE(vd::runGuarded([&] { v.venda->VPedvi_ProdutoEnter(); }));
    EXPECT_EQ(v.venda->GroupBox2->title(), QString::fromUtf8(c.grupo));
    EXPECT_EQ(v.venda->LbClienteProd->text(), QString::fromUtf8(c.rotulo));
    EXPECT_EQ(v.venda->sale.ImportandoComanda, std::string(c.modo).size() <= 4);
  }
}

TEST(Itens, TheProductFieldFocusedBehindADialogIsEnteredWhenTheFormIsActiveAgain) {
  Venda v;
  QLineEdit* produto = v.venda->VPedvi_Produto;
  auto foco = [&](QEvent::Type tipo, Qt::FocusReason motivo) {
    QFocusEvent e(tipo, motivo);
    QApplication::sendEvent(produto, &e);
  };
  auto esquecida = [&] {
    v.venda->VPedvi_Qtde->setText("0");
    v.venda->sale.GravaCabecalho = false;
  };
  foco(QEvent::FocusOut, Qt::TabFocusReason);  // the operator was elsewhere when the dialog opened
  esquecida();
  foco(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  EXPECT_EQ(v.venda->VPedvi_Qtde->text(), "1");
  EXPECT_TRUE(v.venda->sale.GravaCabecalho);

  for (Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    esquecida();
    foco(QEvent::FocusOut, motivo);  // a dialog over the field, then back to it
    foco(QEvent::FocusIn, motivo);
    EXPECT_EQ(v.venda->VPedvi_Qtde->text(), "0") << motivo;
    EXPECT_FALSE(v.venda->sale.GravaCabecalho) << motivo;
  }
  EXPECT_EQ(v.inst.dialogos->dialogsSeen(), 0);
}

// The start of a sale checks its customer: an out-of-date credit bureau consultation refuses it, and an
// instalment unpaid more than the company's grace days after its due date needs the user's right or a
// supervisor's release, kept in the audit; one exactly that old passes. Either way the check runs once a sale.
// A customer typed by CPF takes its code in the field and is checked the same; an unknown document is refused.
TEST(Itens, TheStartOfASaleChecksTheConsultationAndTheOverdueInstalments) {
  const struct {
    const char* nome;
    int diasVencida;  // 0: no open instalment
    bool direito;     // the operator holds the release right
    int supervisor;   // -1 not asked, 0 refuses, 1 releases
    const char* recusa;
    int diasConsulta = 30;  // since the customer's consultation, valid for 30 days
    const char* digitado = "000001";
  } casos[] = {
      {"five days overdue, the grace itself", 5, false, -1, ""},
      {"six days, refused", 6, false, 0, "Usuário sem permissão!"},
      {"six days, released", 6, false, 1, ""},
      {"six days, the operator's right", 6, true, -1, ""},
      {"consultation out of date", 0, false, -1,
       "Consulta do Serasa está Vencido,\rFavor Consultar o Cliente e Alterar o Cadastro.", 31},
      {"by CPF, six days, refused", 6, false, 0, "Usuário sem permissão!", 30, "12345678909"},
      {"by CPF, six days, released", 6, false, 1, "", 30, "12345678909"},
      {"by CPF, consultation out of date", 0, false, -1,
       "Consulta do Serasa está Vencido,\rFavor Consultar o Cliente e Alterar o Cadastro.", 31, "12345678909"},
      {"unknown CPF", 0, false, -1, "Cliente não Cadastrado,\rFavor informar um já Cadastrado.", 30, "98765432100"},
  };
  const QDate hoje(2026, 3, 10);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Venda v;
    Database& db = v.inst.db();
    db.exec("UPDATE EMPRESA SET EMP_CARVENDA = 5 WHERE EMP_CODIGO = '01'");
    db.exec(
        "UPDATE CLIENTE SET CLI_VCARENCIA = 'True', CLI_DIAS = 30, CLI_CONSERASA = :D, CLI_CGCCPF = '12345678909' "
        "WHERE CLI_CODIGO = '000001'",
        {{"D", hoje.addDays(-c.diasConsulta)}});
    v.venda->VPedv_Cliente->setText(c.digitado);
    if (c.diasVencida)
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_VALOR, "
          "PEDVV_BAIXADOSN) VALUES ('01', '000050', '000001', :V, '000050-1', 30, 'N')",
          {{"V", hoje.addDays(-c.diasVencida)}});
    db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', '4.01.11.018')");
    if (c.direito) db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.01.11.018')");
    QStringList senhas;
    v.venda->mostraSenha = [&](TFSenhaRiziza& d) {
      senhas << d.CodigoPermissao;
      d.Liberado = c.supervisor == 1;
      d.UsuarioAutorizador = c.supervisor == 1 ? "CAIO" : "";
    };
    if (c.supervisor >= 0) mensagem(*v.inst.dialogos, "Pedido Recusado,\rDébitos vencidos maior que a carência.");
    if (*c.recusa) mensagem(*v.inst.dialogos, QString::fromUtf8(c.recusa));
    v.venda->sale.PrimeiroProduto = true;
    const bool seguiu = vd::runGuarded([&] { v.venda->VPedvi_ProdutoEnter(); });
    v.inst.dialogos->verifyDone();
    EXPECT_EQ(seguiu, !*c.recusa);
    EXPECT_EQ(senhas.join(","), c.supervisor >= 0 ? "4.01.11.018" : "");
    const bool deixouPassar = c.diasVencida > 5 && seguiu;
    EXPECT_EQ(v.venda->sale.PrimeiroProduto, !deixouPassar);
    if (seguiu) {
      EXPECT_EQ(v.venda->VPedv_Cliente->text(), "000001");
      EXPECT_TRUE(v.venda->sale.GravaCabecalho);
    }
    EXPECT_EQ(v.gravacao->logs.join("\n"),
              c.supervisor == 1 ? "|000001|Permissão concedida pelo usuário: CAIO para vender com Débitos vencidos."
                                  "|Venda Balcão "
                                : "");
    if (!seguiu) EXPECT_EQ(v.venda->focusWidget(), v.venda->VPedv_Cliente);
  }
}

class ItensMotor : public ::testing::TestWithParam<Motor> {};

TEST_P(ItensMotor, ProductResolutionFindsChecksOrRefuses) {
  Venda v(GetParam());
  const struct {
    const char* texto;
    const char* resultado;  // the name shown, or the refusal
    bool entregue;
    bool limpa = false;
  } casos[] = {
      {"7891000100103", "ARROZ TIPO 1 5KG", true},
      {"7899000000218", "CAMISA POLO (MEDIO) (AZUL)", true},
      {"2001200123455", "QUEIJO PRATO", true},
      {"", "Código do Produto está em branco,\rFavor informar um código", false},
      {"7890000000999", "Produto não Cadastrado", false, true},
      {"7890000000300", "Produto Inativo,\rInforme um Produto Ativo.", false},
      {"7890000000310", "Produto sem Departamento Fiscal,\rInforme um Produto com Departamento Fiscal.", false},
      {"7890000000320", "Produto sem Localização,\rInforme um Produto com Localização.", false},
      {"7890000000330", "Produto sem Nome Reduzido,\rInforme um Produto com Nome Reduzido.", false},
  };
  for (const auto& c : casos) {
    const size_t antes = v.gravacao->itens.size();
    const int vistos = v.inst.dialogos->dialogsSeen();
    if (!c.entregue) mensagem(*v.inst.dialogos, c.resultado);
    v.entra(c.texto);
    v.inst.dialogos->verifyDone();
    if (c.entregue) {
      ASSERT_EQ(v.gravacao->itens.size(), antes + 1) << c.texto << " ";
      EXPECT_EQ(v.gravacao->itens.back().Descricao, QString::fromUtf8(c.resultado));
      EXPECT_EQ(v.inst.dialogos->dialogsSeen(), vistos) << c.texto;
    } else {
      EXPECT_EQ(v.gravacao->itens.size(), antes) << c.texto;
      EXPECT_EQ(v.venda->VPedvi_Produto->text().isEmpty(), c.limpa || !*c.texto) << c.texto;
      EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus()) << c.texto;
    }
  }
  // The label gave the quantity and the total; its product was found by the number inside it.
  const auto& etiqueta = v.gravacao->itens[2];
  EXPECT_EQ(etiqueta.CodigoBusca, "12");
  EXPECT_DOUBLE_EQ(etiqueta.ValorTotal, 123.45);
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// A user related to some products in PRODUTOUSUARIO sells another only when a supervisor who holds 4.01.12.023
// releases it; the release is audited with the product's name, a refusal empties the product field.
TEST_P(ItensMotor, AUserRestrictedToHisProductsSellsAnotherOnlyWithAnAuditedRelease) {
  Venda v(GetParam());
  Database& db = v.inst.db();
  db.exec("INSERT INTO PRODUTOUSUARIO (PROUS_EMPRESA, PROUS_PRODUTO, PROUS_USUARIO) VALUES ('01', '0000001', 'ANA')");
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', '4.01.12.023')");
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('BIA', '4.01.11.028')");
  v.venda->sessao().TemProdutoUsuario = true;  // as the login finds the relation
  QStringList senhas;
  QString autorizador;
  v.venda->mostraSenha = [&](TFSenhaRiziza& d) {
    senhas << d.windowTitle() + " " + d.CodigoPermissao;
    d.Liberado = !autorizador.isEmpty();
    d.UsuarioAutorizador = autorizador;
  };

  v.entra("7891000100103");  // his own product
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_TRUE(senhas.isEmpty());

  for (const char* quem : {"", "BIA"}) {  // not released, or by someone without the right
    autorizador = QString::fromLatin1(quem);
    mensagem(*v.inst.dialogos,
             "Operação Bloqueada. Usuário sem permissão para vender item sem relação com o usuário logado!");
    v.entra("7890000000017");
    v.inst.dialogos->verifyDone();
    EXPECT_EQ(v.gravacao->itens.size(), 1u) << quem;
    EXPECT_TRUE(v.venda->VPedvi_Produto->text().isEmpty()) << quem;
    EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus()) << quem;
  }
  EXPECT_EQ(texto(senhas),
            "Produto sem relação com o usuário 4.01.12.023 / Produto sem relação com o usuário "
            "4.01.12.023");
  EXPECT_TRUE(v.gravacao->logs.isEmpty());

  autorizador = "CAIO";
  v.entra("7890000000017");
  ASSERT_EQ(v.gravacao->itens.size(), 2u);
  EXPECT_EQ(v.gravacao->itens.back().Descricao, "FRANGO RESFRIADO");
  ASSERT_EQ(v.gravacao->logs.size(), 1);
  EXPECT_EQ(v.gravacao->logs[0],
            v.venda->sale.NumeroPedido +
                "|000001|Permissão concedida pelo usuário:CAIO para vender item sem relação com o usuário do produto "
                "FRANGO RESFRIADO ocorrido em 10/03/2026|Venda Balcão");
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

TEST_P(ItensMotor, AWeighedLabelWhoseAmountIsNoNumberIsAnErrorAndNothingIsSold) {
  Venda v(GetParam());
  v.inst.dialogos->expect(std::nullopt, std::nullopt)
      .icon(vd::MsgDlgType::Error)
      .check([](QDialog& d) {
        const QString t = vd::DialogScript::textOf(d);
        EXPECT_TRUE(t.contains("ABCDEFG")) << t.toStdString();
      })
      .answer(vd::MsgDlgBtn::OK);
  v.entra("20012ABCDEFG5");
  v.inst.dialogos->verifyDone();
  EXPECT_TRUE(v.gravacao->itens.empty());
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// The quantity typed, and the total it makes, reach the recording only inside the fields' ranges; outside
// them, or not a number, the item is refused with a message and the focus on the field, nothing cut. The
// total field follows the unit price, not the quantity: a quantity typed after the price still has its
// product with the price checked against the total's range.
TEST(Itens, AQuantityOrTotalOutsideTheFieldsRangeIsRefusedNotCut) {
  Venda v;
  v.inst.ajusta("UPDATE PARAMP SET PAR_ALTERAQTDE = 'True'");  // the operator types the quantity
  const QString foraQtde = "Quantidade / Peso fora dos limites permitidos (de -9.999.999 a 9.999.999.999).";
  const QString foraTotal = "Valor Total fora dos limites permitidos (de -9.999.999.999 a 9.999.999.999).";
  const struct {
    const char* qtde;
    bool precoDepois;  // the unit price typed after the quantity, so the total field follows
    QString recusa;    // empty: the item is handed over
    QLineEdit* TFVendaRiziza::*campo;
  } casos[] = {
      {"99999999999", true, foraQtde, &TFVendaRiziza::VPedvi_Qtde},
      {"-10000000", true, foraQtde, &TFVendaRiziza::VPedvi_Qtde},
      {"1,2,3", true, QString::fromUtf8("'1,2,3' não é um valor válido para Quantidade / Peso."),
       &TFVendaRiziza::VPedvi_Qtde},
      // The total is read-only here: the quantity is what the operator corrects.
      {"999999999", true, foraTotal, &TFVendaRiziza::VPedvi_Qtde},
      {"999999999", false, foraTotal, &TFVendaRiziza::VPedvi_Qtde},
      {"2", true, {}, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.qtde) + (c.precoDepois ? " preço depois" : ""));
    v.entra("7891000100103");  // 21,90
    TFVendaRiziza& f = *v.venda;
    ASSERT_TRUE(f.VPedvi_Qtde->hasFocus());
    f.VPedvi_Qtde->setText(QString::fromUtf8(c.qtde));
    if (c.precoDepois) {
      f.VPedvi_ValorUnit->clear();
      f.VPedvi_ValorUnit->setText("21,9");
    }
    const size_t antes = v.gravacao->itens.size();
    if (!c.recusa.isEmpty()) mensagem(*v.inst.dialogos, c.recusa);
    vd::runGuarded([&] { f.VPedvi_ValorTotalExit(); });
    v.inst.dialogos->verifyDone();
    if (!c.recusa.isEmpty()) {
      EXPECT_EQ(v.gravacao->itens.size(), antes);
      EXPECT_EQ(f.focusWidget(), f.*c.campo);
      EXPECT_EQ(f.VPedvi_Qtde->text(), QString::fromUtf8(c.qtde));  // left for correction
    } else {
      ASSERT_EQ(v.gravacao->itens.size(), antes + 1);
      EXPECT_DOUBLE_EQ(v.gravacao->itens.back().Qtde, 2);
      EXPECT_DOUBLE_EQ(v.gravacao->itens.back().ValorTotal, 43.80);
    }
    f.VPedvi_Produto->setFocus();
  }
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// util's schema update drops and re-creates a table's primary key in one transaction when the key's name or columns
// change. A register keeps the statements of the sale in progress prepared, and a kept statement holds the keys it
// reads: while the sale goes on, the rebuild of those keys is refused as in use and leaves the key as it was; once the
// register lets the statements go (the sale over, or the counter idle a while) every key is rebuilt, and the next
// item sells.
TEST(Itens, TheSchemaUpdateRebuildsTheKeysOfTheTablesAnItemReadsOnceTheRegisterLetsThemGo) {
  Venda v;
  v.entra("7891000100103");
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  Database& db = v.inst.db();
  // Whether the key went through; a refusal must be the table in use, with the key left whole.
  auto reconstroi = [&](const QString& tabela) {
    const auto chave = db.select(
        "SELECT TRIM(C.RDB$CONSTRAINT_NAME) AS NOME, TRIM(S.RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_CONSTRAINTS C "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = :T AND "
        "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
        {{"T", tabela}});
    EXPECT_FALSE(chave.empty());
    QStringList colunas;
    for (const Row& r : chave) colunas << r.value("COLUNA").toString();
    const QString nome = chave.empty() ? QString() : chave.front().value("NOME").toString();
    try {
      db.transaction([&] {
        db.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, nome));
        db.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(tabela, nome, colunas.join(',')));
      });
      return true;
    } catch (const vd::DbError& e) {
      EXPECT_EQ(e.code(), vd::DbErrorCode::TableInUse) << e.what();
      const auto chaveAgora = db.conexao().catalog().primaryKey(tabela);
      EXPECT_TRUE(chaveAgora && chaveAgora->fields == colunas);
      return false;
    }
  };
  // The customer and the general parameters are read by their keys; the product by its bar code, and the grade and
  // negotiation tables not at all for this product.
  const std::pair<const char*, bool> tabelas[] = {
      {"PRODUTO", true}, {"PRODUTOG", true}, {"CLIENTE", false}, {"NEGOCIA", true}, {"PARAMG", false}};
  for (const auto& [tabela, duranteAVenda] : tabelas) {
    SCOPED_TRACE(tabela);
    EXPECT_EQ(reconstroi(tabela), duranteAVenda);
  }
  QMetaObject::invokeMethod(&v.venda->comandosVenda->ocioso(), "timeout");
  for (const auto& [tabela, duranteAVenda] : tabelas) {
    SCOPED_TRACE(tabela);
    EXPECT_TRUE(reconstroi(tabela));
  }
  v.entra("7891000100103");
  ASSERT_EQ(v.gravacao->itens.size(), 2u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens.back().ValorTotal, 21.90);
}

TEST_P(ItensMotor, UnitPriceRulesAndTheItemDiscountUnderTheMargin) {
  Venda v(GetParam());
  Database& db = v.inst.db();
  db.exec(
      "UPDATE PRODUTO SET PRO_PROMOCAO = 'True', PRO_VALORPROMOCAO = 19.9, PRO_DATAPROMOCAO = :I, "
      "PRO_DATAFINAL = :F WHERE PRO_CODIGO = '0000020'",
      {{"I", QDate(2026, 3, 1)}, {"F", QDate(2026, 3, 10)}});  // ends today: still valid
  db.exec(
      "UPDATE PRODUTO SET PRO_PROMOCAO = 'True', PRO_VALORPROMOCAO = 1, PRO_DATAPROMOCAO = :I, "
      "PRO_DATAFINAL = :F WHERE PRO_CODIGO = '0000013'",
      {{"I", QDate(2026, 3, 11)}, {"F", QDate(2026, 3, 31)}});  // starts tomorrow
  db.exec("UPDATE PRODUTO SET PRO_VENDAATAC = 18 WHERE PRO_CODIGO = '0000001'");
  db.exec(
      "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ATACADOVAREJO, CLI_FUNDACAO) VALUES ('000002', "
      "'ATACADO LTDA', 'A', NULL)");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_FUNDACAO) VALUES ('000003', 'ANIVERSARIANTE', :D)",
          {{"D", QDate(1980, 3, 25)}});
  v.inst.parametro("4.18.279", "5");
  // The supervisor releases as the script says; the dialog is not shown.
  QStringList senhas;
  bool libera = true;
  v.venda->mostraSenha = [&](TFSenhaRiziza& d) {
    senhas << d.windowTitle() + " " + d.CodigoPermissao;
    d.Liberado = libera;
    d.UsuarioAutorizador = libera ? "CAIO" : "";
  };
  const struct {
    const char* cliente;
    const char* produto;
    double desconto;  // the item discount typed before the product
    const char* descvp;
    bool supervisor;
    double unit;  // 0: refused
    const char* recusa;
  } casos[] = {
      {"000001", "7891000100103", 0, "V", true, 21.90, ""},
      {"000001", "7899000000218", 0, "V", true, 19.90, ""},      // promotion ending today
      {"000001", "7890000000017", 0, "V", true, 12.00, ""},      // promotion from tomorrow
      {"000002", "7891000100103", 0, "V", true, 18.00, ""},      // wholesale customer
      {"000003", "7891000100103", 0, "V", true, 20.80, ""},      // birthday month: 5 % of 21,90 = 1,10
      {"000001", "7891000100103", 2.19, "V", false, 19.71, ""},  // the margin itself: no supervisor
      {"000001", "7891000100103", 3.00, "V", true, 18.90, ""},   // beyond it, released
      {"000001", "7891000100103", 3.00, "V", false, 0, "Desconto superior ao permitido!"},
      {"000001", "7891000100103", 21.90, "V", true, 0,
       "O desconto do item tem que ser menor que seu valor unitário!\rDesconto Cancelado!"},
      {"000001", "7891000100103", 10, "P", false, 19.71, ""},  // 10 % is the margin
      {"000001", "7891000100103", 10.01, "P", true, 19.70781, ""},
      {"000001", "7899000000218", 1, "V", false, 0, "Não é possível dar desconto em produtos com promoção!"},
  };
  for (const auto& c : casos) {
    v.inst.ajusta("UPDATE PARAMP SET PAR_DESCVP = :D", {{"D", c.descvp}});
    v.venda->VPedv_Cliente->setText(c.cliente);
    senhas.clear();
    libera = c.supervisor;
    const size_t antes = v.gravacao->itens.size();
    v.venda->item.DescontoItem = c.desconto;
    const std::string caso = std::string(c.produto) + " " + c.cliente + " " + std::to_string(c.desconto);
    SCOPED_TRACE(caso);
    if (c.unit == 0) mensagem(*v.inst.dialogos, QString::fromUtf8(c.recusa));
    v.entra(c.produto);
    v.inst.dialogos->verifyDone();
    if (c.unit == 0) {
      EXPECT_EQ(v.gravacao->itens.size(), antes) << caso;
      EXPECT_DOUBLE_EQ(v.venda->item.DescontoItem,
                       QString::fromUtf8(c.recusa).startsWith("O desconto") ? c.desconto : 0)
          << caso;
      v.venda->item.DescontoItem = 0;
      continue;
    }
    ASSERT_EQ(v.gravacao->itens.size(), antes + 1) << caso << " ";
    EXPECT_NEAR(v.gravacao->itens.back().ValorUnit, c.unit, 1e-9) << caso;
    EXPECT_EQ(v.gravacao->itens.back().DescontoItem, c.desconto) << caso;
    const bool excede = std::string(c.descvp) == "V" ? c.desconto > 2.19 : c.desconto > 10;
    EXPECT_EQ(texto(senhas), excede ? "VENDRINO - Valor do desconto ultrapassado 4.01.10.008" : "") << caso;
  }
  EXPECT_TRUE(v.gravacao->itens[1].PrecoPromocional);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[1].ValorPromocao, 19.90);
  EXPECT_FALSE(v.gravacao->itens[2].PrecoPromocional);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[4].DescontoAniversario, 1.10);
  // The released percentage is written to the sale's audit, with the supervisor and never a password.
  ASSERT_EQ(v.gravacao->logs.size(), 1);
  EXPECT_EQ(v.gravacao->logs[0],
            "000123|000001|Permissão concedida pelo usuário: CAIO para dar um desconto de 10,01% no produto ARROZ "
            "TIPO 1 5KG ocorrido em 10/03/2026 ref. Pedido 000123|Venda Balcão ");
}

TEST(Itens, ThePriceTableOfTheSaleGivesThePriceOrIsDroppedWhenItHasNone) {
  Venda v;
  Database& db = v.inst.db();
  db.exec("INSERT INTO TABELAPRECO (TP_EMPRESA, TP_ID, TP_DESCRICAO) VALUES ('01', 1, 'ATACAREJO')");
  db.exec("INSERT INTO TABELAPRECO (TP_EMPRESA, TP_ID, TP_DESCRICAO) VALUES ('01', 2, 'FUNCIONARIOS DA LOJA')");
  db.exec("INSERT INTO TABELAPRECO (TP_EMPRESA, TP_ID, TP_DESCRICAO) VALUES ('01', 5, 'VIP')");
  db.exec(
      "INSERT INTO TABELAPRECOPRODUTOS (TPP_EMPRESA, TPP_IDTABELAPRECO, TPP_PRODUTO, TPP_VALORVENDA) VALUES "
      "('01', 2, '0000001', 19.5)");
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.04.003')");
  QStringList legendas;
  for (int i = 0; i < 5; ++i) {
    const QString legenda = v.venda->ProximaTabelaPreco("Produto");
    legendas << legenda + "=" + QString::number(v.venda->sale.IdTabelaPreco);
  }
  EXPECT_EQ(texto(legendas),
            "Produto - ATACAREJO=1 / Produto - FUNCIONARI=2 / Produto - VIP=5 / Produto=0 / Produto - ATACAREJO=1");
  EXPECT_EQ(v.gravacao->logs.value(1), "||Tabela de Preço \"2 - FUNCIONARIOS DA LOJA\" selecionada|Venda Balcão ");
  v.venda->ProximaTabelaPreco("Produto");  // table 2
  v.entra("7891000100103");
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorUnit, 19.50);
  EXPECT_EQ(v.linhas().value(1), "       1,000 x 19,50 =        19,50");  // no discount line with a table
  EXPECT_EQ(v.venda->sale.IdTabelaPreco, 2);
  v.entra("7899000000218");  // no price in table 2: the sale goes on without a table
  ASSERT_EQ(v.gravacao->itens.size(), 2u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[1].ValorUnit, 59.90);
  EXPECT_EQ(v.venda->sale.IdTabelaPreco, 0);
}

// The statements the sale form runs that read a table, over every connection an item may use.
class Leituras {
 public:
  explicit Leituras(Venda& v) {
    conexoes_ = {&v.inst.db().conexao(), &v.venda->db().conexao(), &::funcoes::banco()};
    for (vd::Connection* c : conexoes_) c->setStatementLog([this](const QString& sql) { comandos_ << sql; });
  }
  ~Leituras() {
    for (vd::Connection* c : conexoes_) c->setStatementLog({});
  }
  // How many statements since the last call read the table's rows (a count inside another read is none).
  int de(const QString& tabela) {
    const int n = int(comandos_.filter(QRegularExpression("^SELECT [^()]*FROM " + tabela + "\\b")).size());
    comandos_.clear();
    return n;
  }

 private:
  std::set<vd::Connection*> conexoes_;
  QStringList comandos_;
};

// The customer of the sale is read at its first item and serves the next ones; another code in the field, a
// new activation of the form or the customer's register saved is read again, so its price rules follow it.
TEST(Itens, TheCustomerIsReadOnceASaleAndAgainWhenTheFieldChangesOrTheFormIsActivated) {
  Venda v;
  Database& db = v.inst.db();
  db.exec("UPDATE PRODUTO SET PRO_VENDAATAC = 18 WHERE PRO_CODIGO = '0000001'");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_ATACADOVAREJO) VALUES ('000002', 'ATACADO LTDA', 'A')");
  Leituras leituras(v);
  const struct {
    const char* passo;
    std::function<void()> antes;
    double unit;
    int leituras;  // of CLIENTE while the item was entered
  } passos[] = {
      {"first item", [] {}, 21.90, 1},
      {"second item", [] {}, 21.90, 0},
      {"another customer", [&] { v.venda->VPedv_Cliente->setText("000002"); }, 18.00, 1},
      {"the same customer", [] {}, 18.00, 0},
      {"back to the first", [&] { v.venda->VPedv_Cliente->setText("000001"); }, 21.90, 1},
      {"changed elsewhere, form activated again",
       [&] {
         db.exec("UPDATE CLIENTE SET CLI_ATACADOVAREJO = 'A' WHERE CLI_CODIGO = '000001'");
         v.venda->FormActivate();
       },
       18.00, 1},
      {"after the activation", [] {}, 18.00, 0},
      {"register saved from the sale, retail again",
       [&] {
         db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '1.07.09.008')");
         TFClienteB d(*v.venda);
         d.VCli_Codigo->setText("1");
         ASSERT_TRUE(d.VCli_CodigoExit());
         d.VCli_RazaoEnter();
         d.VVarejo->setChecked(true);
         d.gravarClick();
       },
       21.90, 1},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.passo);
    p.antes();
    leituras.de("CLIENTE");
    const size_t antes = v.gravacao->itens.size();
    v.entra("7891000100103");
    ASSERT_EQ(v.gravacao->itens.size(), antes + 1);
    EXPECT_DOUBLE_EQ(v.gravacao->itens.back().ValorUnit, p.unit);
    EXPECT_EQ(leituras.de("CLIENTE"), p.leituras);
  }
  EXPECT_EQ(v.inst.dialogos->dialogsSeen(), 0);
}

// A bar code carried by a product and by a grade row sells as the grade, at the grade's price and with its
// size and colour; a product whose bar code no grade row carries is sold without a lookup of the grades.
TEST_P(ItensMotor, ABarCodeOfAProductAndOfAGradeRowSellsAsTheGrade) {
  Venda v(GetParam());
  Database& db = v.inst.db();
  db.exec(
      "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS, PRG_VALORVENDA) VALUES "
      "('01', '0000001', 'M', 'AZ', '7891000100103', 25)");
  Leituras leituras(v);
  const struct {
    const char* barra;
    const char* descricao;
    double unit;
    int leiturasGrade;
  } casos[] = {
      {"7891000100103", "ARROZ TIPO 1 5KG (MEDIO) (AZUL)", 25.00, 1},
      {"7890000000017", "FRANGO RESFRIADO", 12.00, 0},
      {"7899000000218", "CAMISA POLO (MEDIO) (AZUL)", 59.90, 1},  // a grade bar code alone
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.barra);
    leituras.de("PRODUTOG");
    const size_t antes = v.gravacao->itens.size();
    v.entra(c.barra);
    ASSERT_EQ(v.gravacao->itens.size(), antes + 1);
    EXPECT_EQ(v.gravacao->itens.back().Descricao, c.descricao);
    EXPECT_DOUBLE_EQ(v.gravacao->itens.back().ValorUnit, c.unit);
    EXPECT_EQ(leituras.de("PRODUTOG"), c.leiturasGrade);
  }
  EXPECT_EQ(v.inst.dialogos->dialogsSeen(), 0);
}

// The money panels follow the order as recorded at every product: its items, the header's discount and the
// payments, those of a form paid in cash apart from the term ones (a form that is not registered is a term one).
TEST_P(ItensMotor, TheMoneyPanelsSplitTheOrdersPaymentsIntoCashAndTerm) {
  const struct {
    const char* caso;
    double desconto;
    std::vector<std::pair<const char*, double>> pagamentos;  // form, amount
    const char *total, *vista, *prazo, *saldo;
  } casos[] = {
      {"no payment", 0, {}, "43,80", "0,00", "0,00", "43,80"},
      {"cash, term and an unregistered form, with the header's discount",
       3.80,
       {{"DINHEIRO", 10}, {"CHEQUE", 15}, {"VALE", 5}},
       "40,00",
       "10,00",
       "20,00",
       "10,00"},
      {"two in cash", 0, {{"DINHEIRO", 20}, {"DINHEIRO", 1.5}}, "43,80", "21,50", "0,00", "22,30"},
      {"term only", 0, {{"CHEQUE", 43.80}}, "43,80", "0,00", "43,80", "0,00"},
  };
  Venda v(GetParam());
  v.entra("7891000100103");
  v.entra("7891000100103");
  Database& db = v.inst.db();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    db.exec("UPDATE PEDIVE SET PEDV_VLRDESCONTO = :D WHERE PEDV_NUMERO = '000123'", {{"D", c.desconto}});
    db.exec("DELETE FROM PEDIVEV");
    int docto = 0;
    for (const auto& [forma, valor] : c.pagamentos)
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_VALOR, PEDVV_COBRANCA) VALUES ('01', '000123', '000001', :V, :D, :VL, :C)",
          {{"V", QDate(2026, 12, 18)}, {"D", QString::number(++docto)}, {"VL", valor}, {"C", forma}});
    v.venda->AtualizaTotais();
    EXPECT_EQ(v.venda->PTotal->text(), c.total);
    EXPECT_EQ(v.venda->PVista->text(), c.vista);
    EXPECT_EQ(v.venda->PPrazo->text(), c.prazo);
    EXPECT_EQ(v.venda->PSaldo->text(), c.saldo);
    EXPECT_EQ(v.venda->PDesconto->text(), "0,00");
  }
}

INSTANTIATE_TEST_SUITE_P(Motores, ItensMotor, ::testing::Values(Motor::Firebird, Motor::Local),
                         [](const auto& info) { return info.param == Motor::Firebird ? "Firebird" : "Local"; });

}  // namespace
