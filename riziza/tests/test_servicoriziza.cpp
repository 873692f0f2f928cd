// The services of an order on embedded Firebird: a service product at the sale screen opens the dialog, its
// materials are saved at once under the order the item goes into, their sum becomes the service's price; a
// material saved twice keeps one row; refusals write nothing; cancelling keeps the rows and hands nothing back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/servicoriziza.h"
#include "riziza/tests/vendateste.h"
#include "shared/parametros.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0995] VENDRINO - Serviços Balcão");

struct Servico : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  Servico() {
    v.produto({"0000050", "7890000000500", "Troca de oleo", "TROCA OLEO", 80.00});
    db().exec("UPDATE PRODUTO SET PRO_TIPO = 'S' WHERE PRO_CODIGO = '0000050'");
    db().exec("UPDATE PRODUTO SET PRO_LOCALIZACAO = 'B7' WHERE PRO_CODIGO = '0000013'");
    v.inst.parametro("4.18.284", "Sim");
    v.venda->VPedv_Cliente->setText("000001");
  }
  // The dialog as the item entry opens it for the service of order 000123.
  std::unique_ptr<TFServicoRiziza> abre(const QString& memo = {}) {
    v.venda->sale.NumeroPedido = "000123";
    v.venda->item.TabelaServico = "Pedivei";
    auto d = std::make_unique<TFServicoRiziza>(*v.venda, "0000050", "TROCA DE OLEO");
    if (!memo.isEmpty()) d->Edt_Servico->setPlainText(memo);
    return d;
  }
  static void material(TFServicoRiziza& d, const char* codigo, double qtde, double valor = 0) {
    d.Edt_ProdutoEnter();
    d.Edt_Produto->setText(codigo);
    d.Edt_ProdutoExit();
    d.Edt_QuantidadeEnter();
    d.Edt_Quantidade->setValue(qtde);
    if (valor != 0) d.Edt_Valor->setValue(valor);
    d.GravarClick();
  }
  std::vector<Row> materiais() { return db().select("SELECT * FROM PEDIVMP ORDER BY PMP_PEDIDO, PMP_MATERIA"); }
};

// The whole road at the sale screen: the service as the sale's first item writes the order's header before its
// dialog, so the materials belong to that order; two units at 1,50 and one at 3,00 give the price 6,00.
TEST_F(Servico, AServiceAtTheSaleScreenTakesTheSumOfItsMaterialsAsItsPrice) {
  dialogos()
      .expect(kTitulo, std::nullopt)
      .check([](QDialog& d) {
        auto& s = static_cast<TFServicoRiziza&>(d);
        EXPECT_EQ(s.Edt_Servico->toPlainText(), "Troca de oleo");
        EXPECT_EQ(s.PTotal->text(), "0,00");
        EXPECT_FALSE(s.Gravar->isEnabled());
        EXPECT_FALSE(s.Excluir->isEnabled());
      })
      .act([](QDialog& d) {
        auto& s = static_cast<TFServicoRiziza&>(d);
        s.Edt_Servico->setPlainText("TROCA DE OLEO DO CARRO\nFILTRO NOVO");
        material(s, "13", 2, 1.50);
        material(s, "1", 1, 3.00);
        EXPECT_EQ(s.PTotal->text(), "6,00");
        EXPECT_EQ(s.DBGrid1->rowCount(), 2);
        EXPECT_EQ(s.DBGrid1->item(1, 2)->text(), "2,000");
        EXPECT_EQ(s.DBGrid1->item(1, 3)->text(), "1,5000");
      })
      .press("&Ok");
  v.entra("7890000000500");
  dialogos().verifyDone();
  EXPECT_EQ(v.gravacao->cabecalhos, 1);
  // The item recorded carries the description and the materials' sum as its price.
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorServico, 6.00);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorUnit, 6.00);
  EXPECT_EQ(v.gravacao->itens[0].DescricaoServico, "TROCA DE OLEO DO CARRO\nFILTRO NOVO");

  const auto m = materiais();
  ASSERT_EQ(m.size(), 2u);
  struct Esperado {
    const char* materia;
    const char* descricao;
    double consumo, unitario, total;
    const char* local;
  };
  const Esperado esperados[] = {{"0000001", "Arroz tipo 1 5kg", 1, 3.00, 3.00, "A1"},
                                {"0000013", "Frango resfriado", 2, 1.50, 3.00, "B7"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(esperados[i].materia);
    EXPECT_EQ(asText(m[i]["PMP_EMPRESA"]), "01");
    EXPECT_EQ(asText(m[i]["PMP_PEDIDO"]), "000123");
    EXPECT_EQ(asText(m[i]["PMP_PRODUTO"]), "0000050");
    EXPECT_EQ(m[i]["PMP_SEQUENCIA"].toInt(), 1);
    EXPECT_EQ(m[i]["PMP_ORDEM"].toInt(), 1);
    EXPECT_EQ(asText(m[i]["PMP_MATERIA"]), esperados[i].materia);
    EXPECT_EQ(asText(m[i]["PMP_DESCRICAO"]), esperados[i].descricao);
    EXPECT_DOUBLE_EQ(m[i]["PMP_CONSUMO"].toDouble(), esperados[i].consumo);
    EXPECT_DOUBLE_EQ(m[i]["PMP_VLRUNIT"].toDouble(), esperados[i].unitario);
    EXPECT_DOUBLE_EQ(m[i]["PMP_VLRTOTAL"].toDouble(), esperados[i].total);
    EXPECT_EQ(asText(m[i]["PMP_LOCALIZACAO"]), esperados[i].local);
  }
  const QString servico = "0000050 - TROCA DE OLEO DO CARRO\nFILTRO NOVO|Venda Balcão ";
  EXPECT_EQ(v.gravacao->logs, QStringList({"000123|000001|Inclusão do serviço: " + servico,
                                           "000123|000001|Inclusão do serviço: " + servico}));
}

// A service with no materials hands back its description and leaves the price as the product has it.
TEST_F(Servico, WithoutMaterialsOnlyTheDescriptionGoesBack) {
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& d) { static_cast<TFServicoRiziza&>(d).Edt_Servico->setPlainText("LAVAGEM"); })
      .press("&Ok");
  v.entra("7890000000500");
  dialogos().verifyDone();
  ASSERT_EQ(v.gravacao->itens.size(), 1u);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorServico, 0);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorUnit, 80.00);
  EXPECT_EQ(v.gravacao->itens[0].DescricaoServico, "LAVAGEM");
  EXPECT_TRUE(materiais().empty());
}

// Saving a material again changes its one row; the material's row is shown back when its code is entered.
TEST_F(Servico, SavingAMaterialTwiceUpdatesItsRow) {
  auto d = abre("TROCA");
  material(*d, "0000013", 2, 1.50);
  d->Edt_ProdutoEnter();
  d->Edt_Produto->setText("13");
  d->Edt_QuantidadeEnter();
  EXPECT_TRUE(d->Excluir->isEnabled());
  EXPECT_DOUBLE_EQ(d->Edt_Quantidade->value(), 2);
  EXPECT_DOUBLE_EQ(d->Edt_Valor->value(), 1.50);
  d->Edt_Quantidade->setValue(5);
  d->GravarClick();
  const auto m = materiais();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_DOUBLE_EQ(m[0]["PMP_CONSUMO"].toDouble(), 5);
  EXPECT_DOUBLE_EQ(m[0]["PMP_VLRTOTAL"].toDouble(), 7.50);
  EXPECT_EQ(d->PTotal->text(), "7,50");
  EXPECT_EQ(v.gravacao->logs.last(), "000123|000001|Alteração do serviço: 0000050 - TROCA|Venda Balcão ");
}

// Each refusal names what is missing, keeps the focus on it and writes nothing.
TEST_F(Servico, RefusalsWriteNothing) {
  struct Caso {
    const char* codigo;
    double qtde, valor;
    const char* aviso;
  };
  const Caso casos[] = {
      {"", 1, 1, "Serviço não informado!"},
      {"0000013", 0, 1, "Por favor informe uma quantidade!"},
      {"0000013", 1, 0, "Por favor informe um valor!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    auto d = abre();
    d->Edt_Produto->setText(c.codigo);
    d->Edt_Quantidade->setValue(c.qtde);
    d->Edt_Valor->setValue(c.valor);
    mensagem(dialogos(), c.aviso);
    vd::runGuarded([&] { d->GravarClick(); });
    dialogos().verifyDone();
  }
  EXPECT_TRUE(materiais().empty());
  EXPECT_TRUE(v.gravacao->logs.isEmpty());

  auto d = abre();
  d->Edt_Produto->setText("9999");
  mensagem(dialogos(), "Produto não localizado!");
  d->Edt_QuantidadeEnter();
  dialogos().verifyDone();
  EXPECT_EQ(d->Edt_Produto->text(), "0009999");
  EXPECT_FALSE(d->Gravar->isEnabled());
}

// Deleting asks first; "&Cancelar" afterwards keeps the saved rows and hands nothing back.
TEST_F(Servico, DeletingAsksAndCancellingKeepsTheRows) {
  auto d = abre("REVISAO");
  material(*d, "0000013", 1, 2);
  material(*d, "0000001", 1, 3);
  d->Edt_Produto->setText("0000013");
  pergunta(dialogos(), std::nullopt, "Deseja realmente excluir esse produto?", false);
  d->ExcluirClick();
  EXPECT_EQ(materiais().size(), 2u);
  pergunta(dialogos(), std::nullopt, "Deseja realmente excluir esse produto?", true);
  d->ExcluirClick();
  dialogos().verifyDone();
  ASSERT_EQ(materiais().size(), 1u);
  EXPECT_EQ(d->PTotal->text(), "3,00");
  EXPECT_EQ(v.gravacao->logs.last(), "000123|000001|Exclusão do serviço: 0000050 - REVISAO|Venda Balcão ");
  // Closing hands the sale over to its quantity field, after a product the sale's entry knows.
  v.venda->VPedvi_Produto->setText("7891000100103");
  d->BCancelar->click();
  EXPECT_EQ(d->result(), vd::mrCancel);
  EXPECT_EQ(materiais().size(), 1u);
  EXPECT_DOUBLE_EQ(v.venda->item.ValorServico, 0);
  EXPECT_TRUE(v.venda->item.DescricaoServico.isEmpty());
}

// Enter inside the description starts a new line, whatever the installation says of Enter.
TEST_F(Servico, EnterInTheDescriptionAddsALine) {
  db().exec("UPDATE INF_CLIENTE SET MUDARCAMPO = 'False'");
  ::funcoes::EsqueceParametros();
  auto d = abre("LINHA 1");
  d->show();
  d->activateWindow();
  d->Edt_Servico->setFocus();
  d->Edt_Servico->moveCursor(QTextCursor::End);
  QTest::keyClick(d->Edt_Servico, Qt::Key_Return);
  QTest::keyClicks(d->Edt_Servico, "LINHA 2");
  EXPECT_EQ(d->Edt_Servico->toPlainText(), "LINHA 1\nLINHA 2");
}

}  // namespace
}  // namespace riziza::teste
