// The configurable product lookup on embedded Firebird: each filter kind finds its products, the category and
// the user's list narrow them, the matching rule follows its parameter, prices follow the price types, the
// last search comes back, the sale's product field receives the bar code, a deletion leaves its audit row,
// and the stock of a bar code is listed per company.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest/QTest>

#include "riziza/consprodutocustb.h"
#include "riziza/estoquefilial.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0016] VENDRINO - Consulta de Produto Parametrizável");

struct ConsultaCust : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  ConsultaCust() {
    auto sql = [&](const char* s, const QVariantMap& p = {}) { db().exec(QString::fromUtf8(s), p); };
    sql("INSERT INTO CONFCPROD (CCP_USUARIO, CCP_MARGEMSUPERIOR, CCP_MARGEMESQUERDA, CCP_ALTURA, CCP_LARGURA, "
        "CCP_FILTROPADRAO) VALUES ('ANA', 10, 20, 600, 900, 'Descrição Completa')");
    coluna(1, "Código do Produto", "Código");
    coluna(2, "Descrição Completa", "Descrição");
    coluna(3, "Código de Barras", "Barras");
    coluna(4, "Grupo", "Grupo");
    sql("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('01', 'MERCEARIA')");
    sql("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('02', 'LATICINIOS')");
    sql("INSERT INTO FORNECE (FOR_CODIGO, FOR_RAZAO) VALUES ('000007', 'CEREAIS SUL LTDA')");
    sql("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO) VALUES ('00003', 'GONDOLA 3')");
    sql("INSERT INTO PATOLOGIA (PAT_CODIGO, PAT_DESCRICAO) VALUES ('0005', 'GRIPE')");
    sql("INSERT INTO PRINCIPIO (PRI_CODIGO, PRI_DESCRICAO) VALUES ('0009', 'DIPIRONA')");
    sql("INSERT INTO PRODUTOFAMILIA (PROFA_EMPRESA, PROFA_ID, PROFA_DESCRICAO) VALUES ('01', 12, 'GRAOS')");
    sql("INSERT INTO PRODUTOFAMILIA (PROFA_EMPRESA, PROFA_ID, PROFA_DESCRICAO) VALUES ('02', 13, 'OUTRA LOJA')");
    sql("INSERT INTO MARCA (MAR_DESCRICAO) VALUES ('CAMIL')");
    sql("INSERT INTO MARCA (MAR_DESCRICAO) VALUES ('TIO JOAO')");
    // The products of the searches: each kind's own product and one that only shares the description.
    produto("0000201", "7892000000011", "FEIJAO PRETO CAMIL", "PA",
            {{"PRO_GRUPO", "01"},
             {"PRO_FABRICANTE", "000007"},
             {"PRO_MARCA", "CAMIL"},
             {"PRO_CODIGOFABRICA", "FAB-778"},
             {"PRO_LOCALIZACAO", "00003"},
             {"PRO_IDPRODUTOFAMILIA", 12},
             {"PRO_COMPLEDES", "SAFRA NOVA"},
             {"PRO_VALORVISTA", 10.0},
             {"PRO_VENDAATAC", 8.0}});
    produto("0000202", "7892000000028", "FEIJAO CARIOCA TIO JOAO", "PA",
            {{"PRO_GRUPO", "02"},
             {"PRO_MARCA", "TIO JOAO"},
             {"PRO_PATOLOGIA", "0005"},
             {"PRO_PRINCIPIOATIVO", "0009"},
             {"PRO_VALORVISTA", 7.5}});
    produto("0000203", "7892000000035", "SACO DE FEIJAO VAZIO", "MP", {{"PRO_GRUPO", "01"}});
    produto("0000204", "7892000000042", "FEIJAO INATIVO", "PA", {{"PRO_INATIVO", "True"}, {"PRO_GRUPO", "01"}});
    sql("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_CATEGORIA) VALUES "
        "('02', '0000201', '7892000000011', 'FEIJAO PRETO OUTRA LOJA', 'PA')");
  }

  void coluna(int item, const char* campo, const char* titulo, const char* relacao = "") {
    db().exec(
        "INSERT INTO CONFCPRODI (CCPI_USUARIO, CCPI_ITEM, CCPI_CAMPO, CCPI_RELACIONAMENTO, CCPI_TITULO, "
        "CCPI_ALINHAMENTO, CCPI_LARGURA) VALUES ('ANA', :I, :C, :R, :T, 'Direita', 80)",
        {{"I", item},
         {"C", QString::fromUtf8(campo)},
         {"R", QString::fromUtf8(relacao)},
         {"T", QString::fromUtf8(titulo)}});
  }

  void produto(const char* codigo, const char* barra, const char* descricao, const char* categoria,
               const QVariantMap& outras) {
    QStringList colunas = {"PRO_EMPRESA", "PRO_CODIGO", "PRO_CODIGOBARRA", "PRO_DESCRICAO", "PRO_CATEGORIA"};
    QStringList marcas = {":E", ":C", ":B", ":D", ":K"};
    QVariantMap p{{"E", "01"}, {"C", codigo}, {"B", barra}, {"D", descricao}, {"K", categoria}};
    int i = 0;
    for (auto it = outras.cbegin(); it != outras.cend(); ++it, ++i) {
      colunas << it.key();
      marcas << QStringLiteral(":X%1").arg(i);
      p.insert(QStringLiteral("X%1").arg(i), it.value());
    }
    db().exec(QStringLiteral("INSERT INTO PRODUTO (%1) VALUES (%2)").arg(colunas.join(", "), marcas.join(", ")), p);
  }

  // The codes of the products the grid lists, fetching to the end.
  static QStringList listados(TFCons_ProdutoCustB& d) {
    vd::KeysetCursor& c = d.cursor();
    while (!c.atEnd()) c.fetchForward();
    QStringList codigos;
    for (int i = 0; i < c.rowCount(); ++i) codigos << c.value(i, "PRO_CODIGO").toString().trimmed();
    return codigos;
  }

  // F2 in the sale's product field.
  void f2() {
    QApplication::setActiveWindow(v.venda.get());
    QApplication::processEvents();
    v.venda->VPedvi_Produto->setFocus();
    QApplication::processEvents();
    QTest::keyClick(v.venda->VPedvi_Produto, Qt::Key_F2);
    QApplication::processEvents();
  }

  // Sets the filter kind as the user picks it, then code or brand, then the text, and leaves the text field.
  static void busca(TFCons_ProdutoCustB& d, const QString& tipo, const QString& codigo, const QString& texto) {
    d.Con_filpadrao->setCurrentIndex(d.Con_filpadrao->findText(tipo));
    d.ConfCampo();
    if (tipo == u"Marca")
      d.Edt_Marca->setCurrentIndex(d.Edt_Marca->findText(codigo));
    else
      d.Vcodigo->setText(codigo);
    d.Descricao->setText(texto);
    d.DescricaoExit();
  }
};

TEST_F(ConsultaCust, EachFilterKindFindsItsProductsOfTheCompanyAndCategory) {
  coluna(5, "Complemento Descrição", "Complemento");
  struct Caso {
    const char* tipo;
    const char* codigo;
    const char* texto;
    QStringList esperado;
  };
  const Caso casos[] = {
      {"Descrição Completa", "", "FEIJAO", {"0000202", "0000201"}},  // finished goods, ordered by description
      {"Descrição Completa", "", "PRETO", {"0000201"}},              // contained anywhere
      {"Descrição Completa", "", "feijao", {}},                      // the text is used as typed
      {"Descrição Completa", "", "FEIJAO%CAMIL", {"0000201"}},       // "%" typed acts as a wildcard
      {"Descrição Completa", "", "' OR ''='", {}},                   // operator text is a value, never SQL
      {"Código de Barras", "", "000028", {"0000202"}},
      {"Código do Produto", "", "201", {"0000201"}},
      {"Código de Fábrica", "", "778", {"0000201"}},
      {"Fabricante", "000007", "FEIJAO", {"0000201"}},
      {"Marca", "TIO JOAO", "FEIJAO", {"0000202"}},
      {"Patologia", "0005", "FEIJAO", {"0000202"}},
      {"Princípio Ativo", "0009", "CARIOCA", {"0000202"}},
      {"Grupo", "01", "FEIJAO", {"0000201"}},  // the raw material and the inactive one stay out
      {"Localização", "00003", "FEIJAO", {"0000201"}},
      {"Família", "000012", "FEIJAO", {"0000201"}},
      {"Complemento Descrição", "", "SAFRA", {"0000201"}},
  };
  TFCons_ProdutoCustB d(*v.venda, {});
  for (const Caso& c : casos) {
    busca(d, QString::fromUtf8(c.tipo), QString::fromUtf8(c.codigo), QString::fromUtf8(c.texto));
    EXPECT_EQ(listados(d), c.esperado) << c.tipo << " / " << c.texto;
  }
  // Categories: raw materials, everything, and the registration's view that lists inactive products too.
  busca(d, "Grupo", "01", "FEIJAO");
  d.RadioButton2->click();
  EXPECT_EQ(listados(d), QStringList{"0000203"});
  d.RadioButton1->click();
  EXPECT_EQ(listados(d), (QStringList{"0000201", "0000203"}));
  TFCons_ProdutoCustB registro(*v.venda, "Prodrapido");
  EXPECT_FALSE(registro.Cadastra->isEnabled());
  busca(registro, "Grupo", "01", "FEIJAO");
  EXPECT_EQ(listados(registro), (QStringList{"0000204", "0000201"}));
}

TEST_F(ConsultaCust, PrefixRuleCodeKindsStillContainAndUsersListNarrowsEveryQuery) {
  v.inst.parametro("4.18.275", "Não");
  TFCons_ProdutoCustB d(*v.venda, {});
  busca(d, "Descrição Completa", "", "PRETO");
  EXPECT_EQ(listados(d), QStringList{});
  busca(d, "Descrição Completa", "", "FEIJAO P");
  EXPECT_EQ(listados(d), QStringList{"0000201"});
  busca(d, "Código de Barras", "", "000028");
  EXPECT_EQ(listados(d), QStringList{"0000202"});

  db().exec("INSERT INTO PRODUTOUSUARIO (PROUS_EMPRESA, PROUS_PRODUTO, PROUS_USUARIO) VALUES ('01', '0000202', 'ANA')");
  TFCons_ProdutoCustB restrita(*v.venda, {});
  busca(restrita, "Descrição Completa", "", "FEIJAO");
  EXPECT_EQ(listados(restrita), QStringList{"0000202"});
}

TEST_F(ConsultaCust, CodeFieldIsFilledWithZerosAndAnUnknownCodeIsRefused) {
  TFCons_ProdutoCustB d(*v.venda, {});
  d.Con_filpadrao->setCurrentIndex(d.Con_filpadrao->findText("Grupo"));
  d.ConfCampo();
  d.Vcodigo->setText("1");
  d.VcodigoExit();
  EXPECT_EQ(d.Vcodigo->text(), "01");
  EXPECT_EQ(d.PFornece->text(), "MERCEARIA");
  aviso(dialogos(), "O código informado é inválido");
  d.Vcodigo->setText("77");
  EXPECT_FALSE(vd::runGuarded([&] { d.VcodigoExit(); }));
  EXPECT_EQ(d.Vcodigo->text(), "");
  // The family of another company is not this company's.
  d.Con_filpadrao->setCurrentIndex(d.Con_filpadrao->findText("Família"));
  d.ConfCampo();
  aviso(dialogos(), "O código informado é inválido");
  d.Vcodigo->setText("13");
  EXPECT_FALSE(vd::runGuarded([&] { d.VcodigoExit(); }));
  // A search without its code stops silently and lists nothing.
  d.Descricao->setText("FEIJAO");
  d.DescricaoExit();
  EXPECT_EQ(listados(d), QStringList{});
  dialogos().verifyDone();
}

TEST_F(ConsultaCust, PriceColumnsFollowThePriceTypesAndTheBarcodeColumn) {
  db().exec("INSERT INTO TPRECOS (PRE_DESCRICAO, PRE_INDICE) VALUES ('CARTAO', 1.1)");
  // The change queue keeps one pending change of the table.
  db().exec("DELETE FROM CARGAPDV");
  db().exec("DELETE FROM CARGAWEB");
  db().exec("INSERT INTO TPRECOS (PRE_DESCRICAO, PRE_INDICE) VALUES ('ATACADO', 0.5)");
  coluna(6, "1º Valor de Venda", "Cartão", "CARTAO");
  coluna(7, "1º Valor de Venda Atacado", "Atacado", "ATACADO");
  coluna(8, "2º Valor de Venda", "Sem tipo", "NAO EXISTE");
  coluna(9, "Todos os Valores de Venda", "Valor");
  TFCons_ProdutoCustB d(*v.venda, {});
  busca(d, "Descrição Completa", "", "PRETO");
  ASSERT_EQ(listados(d), QStringList{"0000201"});
  EXPECT_EQ(d.consultaAberta(), consprodutocust::Consulta::Completa);
  EXPECT_NEAR(d.precoCalculado("PRIMEIROVALORVENDA"), 11.0, 1e-9);
  EXPECT_NEAR(d.precoCalculado("PRIMEIROVALORATAC"), 4.0, 1e-9);
  EXPECT_EQ(d.valor("SEGUNDOVALORVENDA")->toDouble(), 0.0);  // a price type that does not exist keeps no value
  EXPECT_EQ(d.valor("CODIGOBARRA")->toString(), "7892000000011");
  // The price-type grid shows every type's cash price for the current product.
  ASSERT_TRUE(d.DBGrid2->isVisibleTo(&d));
  EXPECT_FALSE(d.DBGrid2->isColumnHidden(1));
  EXPECT_EQ(d.DBGrid2->item(0, 0)->text(), "ATACADO");
  EXPECT_EQ(d.DBGrid2->item(0, 1)->text(), "5,00");
  EXPECT_EQ(d.DBGrid2->item(1, 1)->text(), "11,00");
  // The grid shows the computed price under its configured title.
  auto* m = d.DBGrid1->model();
  int coluna = -1;
  for (int i = 0; i < m->columnCount(); ++i)
    if (m->headerData(i, Qt::Horizontal).toString() == "Cartão") coluna = i;
  ASSERT_GE(coluna, 0);
  EXPECT_EQ(m->index(0, coluna).data().toString(), "11,00");
}

TEST_F(ConsultaCust, ListModeSelectsTheFixedAndConfiguredColumnsOnly) {
  consprodutocust::Configuracao semColunas;
  EXPECT_EQ(consprodutocust::ColunasLista(semColunas, false), consprodutocust::ColunasFixas());
  const auto c = consprodutocust::LeConfiguracao(db(), "ANA");
  EXPECT_EQ(consprodutocust::ColunasLista(c, false),
            (QStringList{"PRO_ESTOQUEATUAL", "PRO_ESTOQUELIVRE", "PRO_ATENDER", "PRO_CODIGOBARRA", "PRO_INATIVO",
                         "PRO_IPI", "PRO_CODIGO", "PRO_DESCRICAO", "PRO_GRUPO"}));
  // A price column without a price type names no table column, so the list query still opens.
  coluna(6, "1º Valor de Venda", "Preço");
  TFCons_ProdutoCustB d(*v.venda, {});
  busca(d, "Descrição Completa", "", "PRETO");
  EXPECT_EQ(d.consultaAberta(), consprodutocust::Consulta::Lista);
  EXPECT_EQ(listados(d), QStringList{"0000201"});
  EXPECT_FALSE(d.valor("CODIGOBARRA").has_value());  // the list query has no computed bar code
  EXPECT_EQ(d.produtoEscolhido("PRO_CODIGOBARRA"), "7892000000011");
  // The grid shows the group's description for its code.
  EXPECT_EQ(d.DBGrid1->model()->index(0, 3).data().toString(), "MERCEARIA");
}

TEST_F(ConsultaCust, OpensFromTheSaleScreenHandsTheBarcodeBackAndRemembersTheSearch) {
  v.inst.parametro("4.18.049", "Sim");
  // Unshown, so the sale form keeps its activation when the lookup closes.
  dialogos().setShowing(false);
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& dlg) {
        auto& d = static_cast<TFCons_ProdutoCustB&>(dlg);
        d.rbGrade->click();
        d.RadioButton3->click();
        busca(d, "Grupo", "02", "FEIJAO");
      })
      .press("&Sair");
  f2();
  EXPECT_EQ(v.venda->VPedvi_Produto->text(), "7892000000028");
  EXPECT_EQ(v.venda->login.ConsultaProdutoFiltro, "Grupo");
  EXPECT_EQ(v.venda->login.ConsultaProdutoCodigo, "02");
  // The next opening brings the kind, code and text back, the code looked up again.
  dialogos()
      .expect(kTitulo, std::nullopt)
      .check([](QDialog& dlg) {
        auto& d = static_cast<TFCons_ProdutoCustB&>(dlg);
        EXPECT_EQ(d.Con_filpadrao->currentText(), "Grupo");
        EXPECT_EQ(d.Vcodigo->text(), "02");
        EXPECT_EQ(d.PFornece->text(), "LATICINIOS");
        EXPECT_EQ(d.Descricao->text(), "FEIJAO");
        EXPECT_TRUE(d.RadioButton3->isChecked());
      })
      .closeBox();
  v.venda->VPedvi_Produto->clear();
  f2();
  dialogos().verifyDone();
  // Without the user's window row the dialog says so and still opens.
  db().exec("DELETE FROM CONFCPROD");
  caixa(dialogos(), DialogKind::Error, QStringLiteral("VENDRINO"),
        QStringLiteral("Não há configuração de tela para esse usuário!"));
  dialogos().expect(kTitulo, std::nullopt).press("&Sair");
  f2();
  dialogos().verifyDone();
}

TEST_F(ConsultaCust, DeletingAProductNeedsItsRightAndWritesTheAuditRow) {
  v.venda->gravacao = std::make_shared<GravacaoRiziza>();
  TFCons_ProdutoCustB d(*v.venda, {});
  busca(d, "Descrição Completa", "", "CARIOCA");
  ASSERT_EQ(listados(d), QStringList{"0000202"});
  aviso(dialogos(), "Operação Bloqueada.");
  EXPECT_FALSE(vd::runGuarded([&] { d.Excluir1Click(); }));
  EXPECT_TRUE(db().selectFirst("PRO_CODIGO", "FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = '0000202'"));

  db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '1.10.10.008')");
  d.Excluir1Click();
  EXPECT_FALSE(db().selectFirst("PRO_CODIGO", "FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = '0000202'"));
  EXPECT_EQ(listados(d), QStringList{});
  const auto log = db().selectFirst("LOG_OBSERVACAO, LOG_USUARIO", "FROM LOGOPERACAO WHERE LOG_EMPRESA = '01'");
  ASSERT_TRUE(log);
  EXPECT_EQ(asText(log->value("LOG_OBSERVACAO")),
            "Exclusão do produto 0000202 - FEIJAO CARIOCA TIO JOAO pela Consulta de Produto Parametrizável");
  EXPECT_EQ(asText(log->value("LOG_USUARIO")), "ANA");
  dialogos().verifyDone();
}

TEST_F(ConsultaCust, StockOfABarcodeInEveryCompany) {
  db().exec("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_CIDADE) VALUES ('03', 'LOJA NORTE', 'NATAL')");
  db().exec("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO) VALUES ('04', 'LOJA SUL')");
  db().exec(
      "UPDATE PRODUTO SET PRO_ESTOQUEATUAL = 5.25, PRO_ESTOQUELIVRE = 4, PRO_ATENDER = 1 WHERE PRO_EMPRESA = "
      "'01' AND PRO_CODIGO = '0000201'");
  db().exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_ESTOQUEATUAL, "
      "PRO_VALORVISTA) VALUES ('03', '0000900', '7892000000011', 'FEIJAO NORTE', -12.5, 9.9)");
  db().exec(
      "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS, PRG_ESTOQUE) "
      "VALUES ('04', '0000901', '001', '01', '7892000000011', 2.0004)");
  const auto e = EstoquePorEmpresa(db(), "7892000000011");
  ASSERT_EQ(e.size(), 4);
  EXPECT_EQ(e[0].atual, 5.25);
  EXPECT_EQ(e[1].atual, 0.0);  // the other company's row holds no stock figure
  EXPECT_EQ(e[2].atual, -12.5);
  EXPECT_EQ(e[2].venda, 9.9);
  EXPECT_EQ(e[3].atual, 2.0);  // a grade row, to three decimals
  EXPECT_TRUE(EstoquePorEmpresa(db(), "0000000000000").at(1).venda == std::nullopt);
  EXPECT_TRUE(EstoquePorEmpresa(db(), "  ").at(0).atual == 0.0);

  // From the lookup's total panel, with the branches integrated: the sale price only with its right.
  v.inst.parametro("4.18.056", "Sim");
  TFCons_ProdutoCustB d(*v.venda, {});
  busca(d, "Descrição Completa", "", "PRETO");
  d.SpeedButton1Click();
  ASSERT_EQ(d.janelasEstoque().size(), 1);
  auto* janela = static_cast<TFEstoqueFilial*>(d.janelasEstoque().front());
  EXPECT_EQ(janela->CodigoBarra, "7892000000011");
  EXPECT_TRUE(janela->DBGrid1->isColumnHidden(6));
  EXPECT_EQ(janela->LBFisico->text(), "-5,250");
  EXPECT_TRUE(janela->LBFisico->styleSheet().contains("red"));
  EXPECT_EQ(d.EstTotal->text(), "-7,250");
}

}  // namespace
}  // namespace riziza::teste
