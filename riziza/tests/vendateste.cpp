/*
 * Seeds a test installation with products and one customer, opens a sale form on it, and types
 * product codes into that form. The seeding comes before the form is opened, so the new sale
 * already finds its products and parameters. The form's recording is swapped for one that keeps
 * the items and log texts in memory and also posts header and item rows through the installation's
 * own database. A test can therefore check both what the form handed over and what it later reads
 * back.
 */
#include "riziza/tests/vendateste.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "shared/contexto.h"

namespace riziza::teste {

// The number goes into the sale before the insert because the header row and the later item rows
// take it from there. It is fixed, so the items recorded by this class after a header fall under
// order 000123.
void GravacaoTeste::GravarPedido(TFVendaRiziza& v) {
  ++cabecalhos;
  v.sale.NumeroPedido = v.sale.PedidoAtual = "000123";
  db_.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_STATUS, PEDV_VLRDESCONTO) VALUES "
      "(:E, :N, :C, 'V', 0)",
      {{"E", v.sessao().Empresa}, {"N", v.sale.NumeroPedido}, {"C", v.VPedv_Cliente->text()}});
}
// The item is stored first, so its sequence is the count of items kept: the first gets 1, the
// second 2. A form opened again gets a new recording, whose sequence starts at 1 once more.
ItemGravado GravacaoTeste::Edit1Enter(TFVendaRiziza& v, const ItemEntregue& i) {
  itens.push_back(i);
  ItemGravado g;
  g.Sequencia = int(itens.size());
  g.CodigoBarra = i.ProdutoLinha.value("PRO_CODIGOBARRA").toString();
  g.Descricao = i.ProdutoLinha.value("PRO_NOMEREDUZIDO").toString();
  g.Qtde = i.Qtde;
  g.ValorUnit = i.ValorUnit;
  g.ValorTotal = i.ValorTotal;
  // The row carries the same values as the returned item, so the form's list and the database
  // agree.
  db_.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, "
      "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES (:E, :N, :P, :S, :B, :Q, :U, :T)",
      {{"E", v.sessao().Empresa},
       {"N", v.sale.NumeroPedido},
       {"P", i.ProdutoLinha.value("PRO_CODIGO")},
       {"S", g.Sequencia},
       {"B", g.CodigoBarra},
       {"Q", g.Qtde},
       {"U", g.ValorUnit},
       {"T", g.ValorTotal}});
  return g;
}

// Keeps each entry as order|customer|text|module in memory only; no log row is written.
void GravacaoTeste::LogOperacao(TFVendaRiziza&, const QString& pedido, const QString& cliente, const QString& texto,
                                const QString& modulo) {
  logs << pedido + "|" + cliente + "|" + texto + "|" + modulo;
}

Venda::Venda(Motor motor, DeviceSet d) : inst(motor) {
  // The tables the item entry reads, as util's local update makes them.
  if (motor == Motor::Local)
    inst.copiaTabelasLocais({"PRODUTOG", "GRADEG", "CORG", "CLASFIS", "CLIENTE", "CLICOM", "CONVENIO", "CONVENIOGRUPO",
                             "NEGOCIA", "TPRECOS", "PEDIVE", "PEDIVEI", "PEDIVEV", "TABELAPRECO",
                             "TABELAPRECOPRODUTOS"});
  semeiaProdutos();
  abre(std::move(d));
}

// The old form must go before the new one is built: its destructor clears the global error
// handler, which would otherwise wipe the one the new form has just set.
void Venda::abre(DeviceSet d) {
  venda.reset();
  // The fixture's own scale replaces the one passed in, so a test keeps driving the same object
  // after opening the form again.
  d.balanca = balanca;
  venda = std::make_unique<TFVendaRiziza>(d);
  EXPECT_TRUE(venda->FormCreate());
  gravacao = std::make_shared<GravacaoTeste>(inst.db());
  // The test recording is in place before the new sale starts, so a header written from here on is
  // counted by it.
  venda->gravacao = gravacao;
  abreNoCampoProduto(*venda);
}

void Venda::produto(const Produto& p) {
  inst.db().exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_NOMEREDUZIDO, "
      "PRO_VALORVISTA, PRO_TRATAGRADE, PRO_DEPTOFIS, PRO_LOCALIZACAO, PRO_CLASFISCAL, PRO_PESAVEL, PRO_INATIVO) "
      "VALUES ('01', :C, :B, :D, :R, :V, 'False', :DF, :L, '01', :P, :I)",
      {{"C", p.codigo},
       {"B", p.barra},
       {"D", p.descricao},
       {"R", p.reduzido},
       {"V", p.vista},
       {"DF", p.deptofis},
       {"L", p.localizacao},
       {"P", p.pesavel},
       {"I", p.inativo}});
}

void Venda::semeiaProdutos() {
  Database& db = inst.db();
  inst.parametro("4.18.381", "Não");  // notices close with OK alone
  db.exec("UPDATE INF_CLIENTE SET CODIGORIZIZA = 'B', GRADE = 'False', VLRUNITARIO = 'False', VLRTOTAL = 'False'");
  db.exec("UPDATE PARAMP SET PAR_ALTERAQTDE = 'False', PAR_DESCVP = 'V', PAR_MARGEMSUP = 10, PAR_PEDREPRE = 'False'");
  db.exec("INSERT INTO CLASFIS (CFIS_CODIGO) VALUES ('01')");
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000001', 'CONSUMIDOR')");
  // The first row is an ordinary product. The later ones mostly differ from it in a single trait,
  // such as sold by weight, inactive, or with an empty department, location or short name.
  produto({"0000001", "7891000100103", "Arroz tipo 1 5kg", "ARROZ 5KG", 21.90});
  // The bar code 12 is the short number a scale label carries, while the product code stays
  // 0000012.
  produto({"0000012", "12", "Queijo prato", "QUEIJO PRATO", 39.90, "True"});
  produto({"0000013", "7890000000017", "Frango resfriado", "FRANGO", 12.00, "True"});
  produto({"0000020", "7899000000201", "Camisa polo", "CAMISA POLO", 59.90});
  produto({"0000030", "7890000000300", "Biscoito antigo", "BISCOITO", 3.50, "False", "True"});
  produto({"0000031", "7890000000310", "Sem departamento", "SEM DEPTO", 1.00, "False", "False", ""});
  produto({"0000032", "7890000000320", "Sem local", "SEM LOCAL", 1.00, "False", "False", "01", ""});
  produto({"0000033", "7890000000330", "Sem reduzido", "", 1.00});
  // The grid row has its own bar code, ending in 218, while its product's ends in 201, so the two
  // can be told apart.
  db.exec(
      "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS) VALUES ('01', "
      "'0000020', 'M', 'AZ', '7899000000218')");
  db.exec("INSERT INTO GRADEG (GRG_EMPRESA, GRG_CODIGO, GRG_DESCRICAO) VALUES ('01', 'M', 'MEDIO')");
  db.exec("INSERT INTO CORG (CRG_EMPRESA, CRG_CODIGO, CRG_DESCRICAO) VALUES ('01', 'AZ', 'Azul')");
}

void Venda::entra(const QString& texto) {
  // A dialog answered by a script leaves no window active: the operator is back at the sale form.
  if (!venda->isActiveWindow()) {
    venda->activateWindow();
    QApplication::processEvents();
  }
  // The product field needs the focus first, since moving on to the quantity only counts as
  // leaving it if it had it.
  venda->VPedvi_Produto->setFocus();
  venda->VPedvi_Produto->setText(texto);
  venda->VPedvi_Qtde->setFocus();
  QApplication::processEvents();
}

QStringList Venda::linhas() const {
  return venda->MemItens->toPlainText().split('\n', Qt::SkipEmptyParts);
}

}  // namespace riziza::teste
