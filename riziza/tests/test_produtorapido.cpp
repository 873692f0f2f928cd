// The quick product registration on embedded Firebird: the code it proposes, the defaults, the code checks and
// the tax regime, a new and a changed product with their rows and audit rows, the bar code it generates, the
// refusals that write nothing, a code another station took meanwhile, and the deletion.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/gravacao.h"
#include "riziza/produtorapido.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("[0989] VENDRINO - Cadastro rápido de produtos");

struct ProdutoRapido : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }

  ProdutoRapido() {
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    for (const char* t : {"PRODUTO", "PRODUTOG", "PEDIVEI", "ENTRAP", "ACERTOE", "DEPTOFIS", "LOCAL", "GRUPO", "SGRUPO",
                          "CLASFIS", "SITTRIB", "UNIDADE", "LOGOPERACAO"})
      db().exec(QStringLiteral("DELETE FROM ") + t);
    db().exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO) VALUES ('01', 'TRIBUTADO 18')");
    db().exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO) VALUES ('05', 'ISENTO')");
    db().exec("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO) VALUES ('00001', 'LOJA')");
    db().exec("INSERT INTO LOCAL (LOC_CODIGO, LOC_DESCRICAO) VALUES ('00007', 'DEPOSITO')");
    db().exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('01', 'ALIMENTOS')");
    db().exec("INSERT INTO GRUPO (GRU_CODIGO, GRU_DESCRICAO) VALUES ('02', 'BEBIDAS')");
    db().exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('01', '01', 'GRAOS')");
    db().exec("INSERT INTO SGRUPO (SGRU_GRUPO, SGRU_CODIGO, SGRU_DESCRICAO) VALUES ('02', '03', 'SUCOS')");
    db().exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_DESCRICAO) VALUES ('01', 'NCM 10063021')");
    db().exec("INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_DESCRICAO) VALUES ('AB', 'NCM 22029000')");
    for (const char* s : {"000", "060", "0102", "0500"})
      db().exec("INSERT INTO SITTRIB (STRI_CODIGO, STRI_DESCRICAO) VALUES (:C, :D)",
                {{"C", s}, {"D", QStringLiteral("SITUACAO ") + s}});
    for (const char* u : {"CX", "KG", "UN"}) db().exec("INSERT INTO UNIDADE (UNI_CODIGO) VALUES (:U)", {{"U", u}});
    db().exec("UPDATE EMPRESA SET EMP_CRT = '3', EMP_ULTIMOPRODUTO = NULL");
    db().exec("UPDATE PARAMP SET PAR_PREFIXOBARRAS = '789'");
    v.inst.parametro("1.01.007", "Não");  // the highest code plus one unless a test asks for the gap search
    v.inst.parametro("4.18.452", "Não");  // no defaults unless a test asks for them
  }
  void direito(const char* codigo) {
    db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  void produto(const char* codigo, const char* descricao = "PRODUTO", double vista = 1, const char* barra = "") {
    db().exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODNUM, PRO_DESCRICAO, PRO_VALORVISTA, PRO_CODIGOBARRA) "
        "VALUES ('01', :C, :N, :D, :V, :B)",
        {{"C", codigo}, {"N", QString(codigo).toInt()}, {"D", descricao}, {"V", vista}, {"B", barra}});
  }
  std::optional<Row> linha(const char* codigo) {
    return db().selectFirst("*", "FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = :C", {{"C", codigo}});
  }
  int produtos() { return db().selectFirst("COUNT(*) AS N", "FROM PRODUTO")->value("N").toInt(); }
  QStringList auditoria() {
    QStringList l;
    for (const Row& r : db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO"))
      l << asText(r.value("LOG_OBSERVACAO"));
    return l;
  }
  QString ultimoProduto() {
    return asText(
        db().selectFirst("EMP_ULTIMOPRODUTO", "FROM EMPRESA WHERE EMP_CODIGO = '01'")->value("EMP_ULTIMOPRODUTO"));
  }
  // A new product typed as the operator does it, at the code proposed.
  static void preenche(TFProdutoRapido& d) {
    ASSERT_TRUE(d.VDescProdutoEnter());
    QTest::keyClicks(d.VDescProduto, "feijao carioca 1kg");
    ASSERT_EQ(d.VDescProduto->text(), "FEIJAO CARIOCA 1KG");  // capitals as typed
    d.VDescProduto->setText("FEIJÃO CARIOCA 1KG");
    d.VNomeReduzidoEnter();
    d.Edt_ValorCompra->setValue(10);
    d.Edt_Margem->setValue(30);
    d.Edt_MargemExit();
    d.VCodLocalizacao->setText("7");
    ASSERT_TRUE(d.SaiCodigo(d.VCodLocalizacao));
    d.VCodDeptoFiscal->setText("5");
    ASSERT_TRUE(d.SaiCodigo(d.VCodDeptoFiscal));
    d.VUn->setCurrentText("KG");
    d.rbValor->setChecked(true);
    d.VPro_Grupo->setText("1");
    ASSERT_TRUE(d.SaiCodigo(d.VPro_Grupo));
    d.VPro_SubGrupo->setText("1");
    ASSERT_TRUE(d.SaiCodigo(d.VPro_SubGrupo));
    d.CbPesavel->setChecked(true);
    d.VAtacado->setChecked(true);
    d.VPro_ClasFiscal->setText("1");
    ASSERT_TRUE(d.SaiCodigo(d.VPro_ClasFiscal));
    d.VPro_SitTrib->setText("060");
    ASSERT_TRUE(d.SaiCodigo(d.VPro_SitTrib));
  }
};

// The proposal: "0000001" for a company without products; the highest code plus one; with "1.01.007" the first
// code from the company's start value that no product, sale item, purchase item or stock adjustment uses.
TEST_F(ProdutoRapido, ProposesTheNextFreeCode) {
  {
    v.inst.parametro("1.01.007", "Sim");
    TFProdutoRapido d(*v.venda);
    d.VCodProdutoEnter();
    EXPECT_EQ(d.VCodProduto->text(), "0000001");
  }
  for (const char* c : {"0000001", "0000002", "0000003", "0000004", "0000005", "0000007"}) produto(c);
  struct Caso {
    const char* intervalo;  // 1.01.007
    const char* usadoEm;    // where code 6 is used, if anywhere
    const char* inicio;     // EMP_ULTIMOPRODUTO
    const char* proposta;
    const char* ultimoDepois;  // EMP_ULTIMOPRODUTO afterwards
  };
  const Caso casos[] = {
      {"Não", nullptr, "0000001", "0000008", "0000001"},   {"Sim", nullptr, "0000001", "0000006", "0000006"},
      {"Sim", "PEDIVEI", "0000001", "0000008", "0000008"}, {"Sim", "ENTRAP", "0000001", "0000008", "0000008"},
      {"Sim", "ACERTOE", "", "0000008", "0000008"},        {"Sim", nullptr, "0000009", "0000009", "0000009"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.intervalo) + " " + (k.usadoEm ? k.usadoEm : "-") + " " + k.inicio);
    v.inst.parametro("1.01.007", k.intervalo);
    db().exec("UPDATE EMPRESA SET EMP_ULTIMOPRODUTO = :U WHERE EMP_CODIGO = '01'", {{"U", k.inicio}});
    for (const char* t : {"PEDIVEI", "ENTRAP", "ACERTOE"}) db().exec(QStringLiteral("DELETE FROM ") + t);
    const QString usadoEm = QString::fromLatin1(k.usadoEm);
    if (usadoEm == u"PEDIVEI")
      db().exec(
          "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA) "
          "VALUES ('01', '000100', '0000006', 1)");
    if (usadoEm == u"ENTRAP")
      db().exec(
          "INSERT INTO ENTRAP (ENTP_EMPRESA, ENTP_FORNECEDOR, ENTP_TIPODOCTO, ENTP_NUMERODOCTO, ENTP_PRODUTO, "
          "ENTP_SEQUENCIA) VALUES ('01', '000001', 'NF', '123', '0000006', 1)");
    if (usadoEm == u"ACERTOE")
      db().exec(
          "INSERT INTO ACERTOE (ACER_EMPRESA, ACER_SEQI, ACER_DATA, ACER_PRODUTO, ACER_TIPO) "
          "VALUES ('01', 1, '2026-01-05', '0000006', 'E')");
    TFProdutoRapido d(*v.venda);
    d.VCodProdutoEnter();
    EXPECT_EQ(d.VCodProduto->text(), k.proposta);
    EXPECT_EQ(ultimoProduto(), k.ultimoDepois);
    EXPECT_FALSE(d.Gravar->isEnabled());
    EXPECT_FALSE(d.Deletar->isEnabled());
  }
}

// The bar code of a product code: the prefix, digits 4 to 12 of the twelve-digit code, the EAN-13 check digit.
TEST(CodigoBarrasProduto, PrefixThenTheCodesLastNineDigitsThenTheCheckDigit) {
  struct Caso {
    const char* prefixo;
    int codigo;
    const char* barra;
  };
  for (const Caso& k : {Caso{"789", 123, "7890000001236"}, Caso{"789", 1234567, "7890012345670"},
                        Caso{"200", 8, "2000000000084"}, Caso{"   ", 123, ""}, Caso{"", 5, ""}}) {
    SCOPED_TRACE(k.barra);
    EXPECT_EQ(CodigoBarrasDoProduto(k.prefixo, k.codigo), k.barra);
  }
}

// A new product with every column the form sets, the price audit row (old price zero) and the inclusion row in
// that order; the form then proposes the next code and is clear. Margin and sale price follow each other.
TEST_F(ProdutoRapido, ANewProductIsRecordedWithItsGeneratedBarCodeAndAuditRows) {
  direito("1.10.07.005");
  produto("0000122");
  v.inst.parametro("4.18.425", "Sim");  // the short name without accents
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([this](QDialog& dlg) {
        auto& d = static_cast<TFProdutoRapido&>(dlg);
        EXPECT_EQ(d.VCodProduto->text(), "0000123");
        preenche(d);
        EXPECT_EQ(d.VDescProduto->text(), QStringLiteral("FEIJÃO CARIOCA 1KG"));
        EXPECT_EQ(d.VNomeReduzido->text(), QStringLiteral("FEIJÃO CARIOCA 1KG"));
        EXPECT_EQ(d.VValorVenda->value(), 13.0);
        d.VValorVenda->setValue(15);
        d.VValorVendaExit();
        EXPECT_EQ(d.Edt_Margem->value(), 50.0);
        EXPECT_EQ(d.PDescLocalizacao->text(), "DEPOSITO");
        EXPECT_EQ(d.PDescDeptoFiscal->text(), "ISENTO");
        EXPECT_EQ(d.PSitTributaria->toolTip(), "SITUACAO 060");
        pergunta(dialogos(), std::nullopt, "Deseja gerar código de barras para este produto ?", true);
        d.Gravar->click();
        dialogos().verifyDone();
        EXPECT_EQ(d.VCodProduto->text(), "0000124");
        EXPECT_TRUE(d.VDescProduto->text().isEmpty());
        EXPECT_FALSE(d.Gravar->isEnabled());
      })
      .press("Sair");
  v.venda->AbreTela("TFProdutoRapido");
  dialogos().verifyDone();
  const auto p = linha("0000123");
  ASSERT_TRUE(p);
  const std::pair<const char*, const char*> esperado[] = {
      {"PRO_DESCRICAO", "FEIJÃO CARIOCA 1KG"},
      {"PRO_NOMEREDUZIDO", "FEIJAO CARIOCA 1KG"},
      {"PRO_CODIGOBARRA", "7890000001236"},
      {"PRO_DEPTOFIS", "05"},
      {"PRO_LOCALIZACAO", "00007"},
      {"PRO_UNIDADE", "KG"},
      {"PRO_GRUPO", "01"},
      {"PRO_SUBGRUPO", "01"},
      {"PRO_CLASFISCAL", "01"},
      {"PRO_SITTRIB", "060"},
      {"PRO_PESAVEL", "True"},
      {"PRO_DESCTOCONV", "True"},
      {"PRO_OBSVB", "True"},
      {"PRO_EMITIRETIQ", "True"},
      {"PRO_PROMOCAO", "False"},
      {"PRO_TRATAGRADE", "False"},
      {"PRO_INATIVO", "False"},
      {"PRO_TIPOGRADE", "A"},
      {"PRO_CATEGORIA", "PA"},
      {"PRO_TIPO", "P"},
      {"PRO_CALCULAQV", "V"},
  };
  for (const auto& [coluna, valor] : esperado)
    EXPECT_EQ(asText(p->value(coluna)).trimmed(), QString::fromUtf8(valor)) << coluna;
  EXPECT_EQ(p->value("PRO_CODNUM").toInt(), 123);
  EXPECT_EQ(p->value("PRO_VALORVISTA").toDouble(), 15.0);
  EXPECT_EQ(p->value("PRO_VALORCOMPRA").toDouble(), 10.0);
  EXPECT_EQ(p->value("PRO_MARGEMV").toDouble(), 50.0);
  EXPECT_EQ(asDate(p->value("PRO_DATACADASTRO")), QDate(2026, 3, 10));
  EXPECT_EQ(asDate(p->value("PRO_DATAULTAUMENTO")), QDate(2026, 3, 10));
  EXPECT_EQ(auditoria(), (QStringList{"Valor de Venda do Produto 0000123 - FEIJÃO CARIOCA 1KG alterado. (Vlr. "
                                      "Antigo:0,00 / Vlr. Novo:15,00)",
                                      "Inclusão do produto 0000123 - FEIJÃO CARIOCA 1KG pela tela de Cadastro Rápido "
                                      "de Produtos"}));
}

// Without a prefix the operator is told, and the product is saved without a bar code.
TEST_F(ProdutoRapido, WithoutAPrefixTheProductIsSavedWithoutABarCode) {
  direito("1.10.07.005");
  db().exec("UPDATE PARAMP SET PAR_PREFIXOBARRAS = NULL");
  TFProdutoRapido d(*v.venda);
  d.VCodProdutoEnter();
  ASSERT_TRUE(d.VDescProdutoEnter());
  d.VDescProduto->setText("SEM BARRA");
  pergunta(dialogos(), std::nullopt, "Deseja gerar código de barras para este produto ?", true);
  aviso(dialogos(),
        "O prefixo do código de barras não está cadastrado,\rnão foi possível criar um código de barras!\rPor favor, "
        "informe o prefixo em: Utilitários/Conf. Gerais.");
  d.GravarClick();
  dialogos().verifyDone();
  ASSERT_TRUE(linha("0000001"));
  EXPECT_EQ(asText(linha("0000001")->value("PRO_CODIGOBARRA")), "");
  // A sale price of zero is no price change: only the inclusion row.
  EXPECT_EQ(auditoria(),
            QStringList{"Inclusão do produto 0000001 - SEM BARRA pela tela de Cadastro Rápido de Produtos"});
}

// An existing product is loaded whole; a change of the description alone keeps the date of the last increase
// and writes only the edition row; a new price sets the date and writes the price row too.
TEST_F(ProdutoRapido, AChangedProductKeepsItsRowAndDatesUnlessThePriceChanges) {
  direito("1.10.08.006");
  produto("0000040", "ARROZ", 21.9, "7891000100103");
  db().exec(
      "UPDATE PRODUTO SET PRO_DATAULTAUMENTO = '2025-12-01', PRO_DEPTOFIS = '01', PRO_GRUPO = '02', "
      "PRO_SUBGRUPO = '03', PRO_UNIDADE = 'CX', PRO_NOMEREDUZIDO = 'ARROZ 5', PRO_DESCTOCONV = 'False', "
      "PRO_PESAVEL = 'True', PRO_PROMOCAO = 'True', PRO_DATACADASTRO = '2020-01-01'");
  TFProdutoRapido d(*v.venda);
  d.VCodProduto->setText("40");
  d.VCodProdutoExit();
  ASSERT_TRUE(d.VDescProdutoEnter());
  EXPECT_TRUE(d.Deletar->isEnabled());
  EXPECT_EQ(d.VDescProduto->text(), "ARROZ");
  EXPECT_EQ(d.VUn->currentText(), "CX");
  EXPECT_EQ(d.PGrupo->text(), "BEBIDAS");
  EXPECT_EQ(d.PSubGrupo->text(), "SUCOS");
  EXPECT_EQ(d.PDescDeptoFiscal->text(), "TRIBUTADO 18");
  EXPECT_TRUE(d.CbPesavel->isChecked());
  EXPECT_FALSE(d.VVarejo->isChecked());
  d.VNomeReduzidoEnter();
  EXPECT_EQ(d.VNomeReduzido->text(), "ARROZ 5");  // a stored short name stays
  d.VDescProduto->setText("ARROZ AGULHINHA");
  d.GravarClick();
  dialogos().verifyDone();
  auto p = linha("0000040");
  ASSERT_TRUE(p);
  EXPECT_EQ(asText(p->value("PRO_DESCRICAO")), "ARROZ AGULHINHA");
  EXPECT_EQ(asDate(p->value("PRO_DATAULTAUMENTO")), QDate(2025, 12, 1));
  EXPECT_EQ(asDate(p->value("PRO_DATACADASTRO")), QDate(2020, 1, 1));
  EXPECT_EQ(asText(p->value("PRO_PROMOCAO")), "True");  // only a new product gets the defaults
  EXPECT_EQ(produtos(), 1);
  EXPECT_EQ(auditoria(),
            QStringList{"Edição do produto 0000040 - ARROZ AGULHINHA pela tela de Cadastro Rápido de Produtos"});
  d.VCodProduto->setText("0000040");
  ASSERT_TRUE(d.VDescProdutoEnter());
  d.VValorVenda->setValue(23.5);
  d.GravarClick();
  p = linha("0000040");
  EXPECT_EQ(asDate(p->value("PRO_DATAULTAUMENTO")), QDate(2026, 3, 10));
  EXPECT_EQ(auditoria().mid(1),
            (QStringList{"Valor de Venda do Produto 0000040 - ARROZ AGULHINHA alterado. (Vlr. Antigo:21,90 / Vlr. "
                         "Novo:23,50)",
                         "Edição do produto 0000040 - ARROZ AGULHINHA pela tela de Cadastro Rápido de Produtos"}));
}

// Leaving a code field: the code is filled, its name shown, and an unknown one refused with the focus kept; a
// search button as destination lets it pass.
TEST_F(ProdutoRapido, EachCodeFieldIsCheckedOnLeaving) {
  TFProdutoRapido d(*v.venda);
  struct Caso {
    QLineEdit* TFProdutoRapido::*campo;
    const char* digitado;
    const char* fica;
    const char* aviso;  // null: accepted
    QPushButton* TFProdutoRapido::*destino = nullptr;
  };
  const Caso casos[] = {
      {&TFProdutoRapido::VCodDeptoFiscal, "5", "05", nullptr},
      {&TFProdutoRapido::VCodDeptoFiscal, "9", "09",
       "Departamento Fiscal não cadastrado,\rinforme um Departamento cadastrado."},
      {&TFProdutoRapido::VCodLocalizacao, "1", "00001", nullptr},
      {&TFProdutoRapido::VCodLocalizacao, "3", "00003",
       "Localização não cadastrada,\rFavor informar uma já cadastrada"},
      {&TFProdutoRapido::VPro_Grupo, "8", "08", "Por favor informe um grupo existente!"},
      {&TFProdutoRapido::VPro_Grupo, "8", "08", nullptr, &TFProdutoRapido::BGrupo},
      {&TFProdutoRapido::VPro_ClasFiscal, "ab", "AB", nullptr},
      {&TFProdutoRapido::VPro_ClasFiscal, "7", "07",
       "Classificação Fiscal não Cadastrada,\rFavor informar uma já cadastrada."},
      {&TFProdutoRapido::VPro_SitTrib, "999", "999",
       "Situação Tributária não Cadastrada,\rFavor informar uma já cadastrada."},
      {&TFProdutoRapido::VPro_SitTrib, "", "", nullptr},
  };
  for (const Caso& k : casos) {
    QLineEdit* campo = d.*(k.campo);
    SCOPED_TRACE(campo->objectName().toStdString() + " " + k.digitado);
    campo->clear();
    QTest::keyClicks(campo, k.digitado);
    if (k.aviso) aviso(dialogos(), QString::fromUtf8(k.aviso));
    EXPECT_EQ(d.SaiCodigo(campo, k.destino ? d.*(k.destino) : nullptr), k.aviso == nullptr);
    dialogos().verifyDone();
    EXPECT_EQ(campo->text(), k.fica);
  }
  // A subgroup needs its group first, and exists only within it.
  d.VPro_Grupo->clear();
  d.VPro_SubGrupo->setText("01");
  aviso(dialogos(), "Por favor informe um Grupo e depois selecione o Subgrupo!");
  EXPECT_FALSE(d.SaiCodigo(d.VPro_SubGrupo));
  d.VPro_Grupo->setText("02");
  aviso(dialogos(), "Por favor informe um Subgrupo existente!");
  EXPECT_FALSE(d.SaiCodigo(d.VPro_SubGrupo));
  d.VPro_SubGrupo->setText("3");
  EXPECT_TRUE(d.SaiCodigo(d.VPro_SubGrupo));
  EXPECT_EQ(d.PSubGrupo->text(), "SUCOS");
  dialogos().verifyDone();
}

// A tax situation must belong to the company's regime: CSOSN codes (four characters) under the Simples Nacional,
// CST codes (three) otherwise, each refusal naming the regime.
TEST_F(ProdutoRapido, TheTaxSituationMustFitTheCompanysRegime) {
  struct Caso {
    const char* crt;
    const char* codigo;
    const char* regime;  // null: accepted
  };
  const Caso casos[] = {
      {"1", "000", "Simples Nacional"},
      {"1", "0102", nullptr},
      {"3", "0102", "Regime Nacional"},
      {"2", "0102", "Simples Nacional - Excesso de sublimite de receita bruta"},
      {"3", "060", nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.crt) + " " + k.codigo);
    db().exec("UPDATE EMPRESA SET EMP_CRT = :C", {{"C", k.crt}});
    TFProdutoRapido d(*v.venda);
    d.VPro_SitTrib->setText(k.codigo);
    if (k.regime)
      aviso(dialogos(),
            QStringLiteral("Atenção!\rConteúdo do campo Sit. Trib. não pertece ao regime atual da empresa (") +
                QString::fromUtf8(k.regime) + QStringLiteral("). Verifique!"));
    EXPECT_EQ(d.SaiCodigo(d.VPro_SitTrib), k.regime == nullptr);
    dialogos().verifyDone();
    EXPECT_EQ(d.PSitTributaria->text().isEmpty(), k.regime != nullptr);
  }
}

// With "4.18.452" a new product starts from the usual codes, or the first of each table; the tax situation by
// the company's regime.
TEST_F(ProdutoRapido, ANewProductGetsDefaultsWhenAsked) {
  v.inst.parametro("4.18.452", "Sim");
  struct Caso {
    const char* crt;
    const char* semLinhas;  // SQL run first
    const char* depto;
    const char* local;
    const char* grupo;
    const char* subgrupo;
    const char* sittrib;
  };
  const Caso casos[] = {
      {"3", "", "01", "00001", "01", "01", "000"},
      {"1", "", "01", "00001", "01", "01", "0102"},
      {"1", "DELETE FROM SITTRIB WHERE STRI_CODIGO = '0102'", "01", "00001", "01", "01", "0500"},
      {"1", "DELETE FROM SITTRIB WHERE CHAR_LENGTH(STRI_CODIGO) = 4", "01", "00001", "01", "01", "060"},
      {"3", "DELETE FROM SITTRIB WHERE STRI_CODIGO = '000'", "01", "00001", "01", "01", "060"},
      {"3", "DELETE FROM GRUPO WHERE GRU_CODIGO = '01'", "01", "00001", "02", "03", "060"},
      {"3", "DELETE FROM LOCAL WHERE LOC_CODIGO = '00001'", "01", "00007", "02", "03", "060"},
      {"3", "DELETE FROM SGRUPO", "01", "00007", "02", "", "060"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.crt) + " " + k.semLinhas);
    db().exec("UPDATE EMPRESA SET EMP_CRT = :C", {{"C", k.crt}});
    if (*k.semLinhas) db().exec(k.semLinhas);
    TFProdutoRapido d(*v.venda);
    d.VCodProdutoEnter();
    ASSERT_TRUE(d.VDescProdutoEnter());
    EXPECT_EQ(d.VCodDeptoFiscal->text(), k.depto);
    EXPECT_EQ(d.VCodLocalizacao->text(), k.local);
    EXPECT_EQ(d.VPro_Grupo->text(), k.grupo);
    EXPECT_EQ(d.VPro_SubGrupo->text(), k.subgrupo);
    EXPECT_EQ(d.VPro_ClasFiscal->text(), "01");
    EXPECT_EQ(d.VPro_SitTrib->text(), k.sittrib);
    EXPECT_EQ(d.VUn->currentText(), "UN");
    EXPECT_FALSE(d.PDescDeptoFiscal->text().isEmpty());
    EXPECT_TRUE(d.Gravar->isEnabled());
    EXPECT_FALSE(d.Deletar->isEnabled());
  }
}

// Every refusal of the save writes nothing: the rights, a bar code of another product or of another product's
// grade, a wrong check digit when asked for, a code field holding an unknown code.
TEST_F(ProdutoRapido, ARefusedSaveWritesNothing) {
  produto("0000050", "OUTRO", 2, "7891000100103");
  db().exec(
      "INSERT INTO PRODUTOG (PRG_EMPRESA, PRG_PRODUTO, PRG_GRADE, PRG_COR, PRG_CODIGOBARRAS) "
      "VALUES ('01', '0000050', 'P', '01', '7890000000508')");
  v.inst.parametro("4.18.403", "Sim");
  struct Caso {
    const char* direito;  // null: none
    const char* barra;
    const char* campo;
    const char* valor;
    const char* aviso;
    bool caixaErro = false;
  };
  const Caso casos[] = {
      {nullptr, "7890000000512", nullptr, nullptr, "Operação Bloqueada."},
      {"1.10.08.006", "7890000000512", nullptr, nullptr, "Operação Bloqueada."},
      {"1.10.07.005", "7891000100103", nullptr, nullptr, "Código de Barras já cadastrado!", true},
      {"1.10.07.005", "7890000000508", nullptr, nullptr, "Código de Barras já cadastrado!", true},
      {"1.10.07.005", "7890000000516", nullptr, nullptr,
       "O dígito verificador do código de barras está incorreto,\rcrie um novo código de barras ou acerte o já "
       "existente!"},
      {"1.10.07.005", "ABC0000000516", nullptr, nullptr,
       "O dígito verificador do código de barras está incorreto,\rcrie um novo código de barras ou acerte o já "
       "existente!"},
      {"1.10.07.005", "7890000000512", "VCodDeptoFiscal", "77", "Por favor informe um departamento fiscal existente!"},
      {"1.10.07.005", "7890000000512", "VCodLocalizacao", "00099", "Por favor informe uma localização existente!"},
      {"1.10.07.005", "7890000000512", "VPro_SubGrupo", "01",
       "Por favor informe um Grupo e depois selecione o Subgrupo!"},
      {"1.10.07.005", "7890000000512", "VPro_SitTrib", "0102",
       "Atenção!\rConteúdo do campo Sit. Trib. não pertece ao regime atual da empresa (Regime Nacional). Verifique!"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.aviso) + " " + k.barra);
    db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA'");
    if (k.direito) direito(k.direito);
    TFProdutoRapido d(*v.venda);
    d.VCodProdutoEnter();
    ASSERT_EQ(d.VCodProduto->text(), "0000051");
    ASSERT_TRUE(d.VDescProdutoEnter());
    d.VDescProduto->setText("NOVO");
    d.VCodigoBarras->setText(k.barra);
    if (k.campo) d.findChild<QLineEdit*>(k.campo)->setText(k.valor);
    if (k.caixaErro)
      caixa(dialogos(), DialogKind::Error, "Venda Balcão", QString::fromUtf8(k.aviso));
    else
      aviso(dialogos(), QString::fromUtf8(k.aviso));
    vd::runGuarded([&] { d.GravarClick(); });
    dialogos().verifyDone();
    EXPECT_EQ(produtos(), 1);
    EXPECT_TRUE(auditoria().isEmpty());
  }
}

// Two stations proposed the same code: the one that saves second gets the next code nobody uses (and the bar code
// generated for it) and is told so; the other station's product is left as it was.
TEST_F(ProdutoRapido, ACodeTakenByAnotherStationMeanwhileGoesToTheNextFreeOne) {
  direito("1.10.07.005");
  produto("0000007");
  TFProdutoRapido d(*v.venda);
  d.VCodProdutoEnter();
  ASSERT_EQ(d.VCodProduto->text(), "0000008");
  ASSERT_TRUE(d.VDescProdutoEnter());
  d.VDescProduto->setText("DESTA ESTACAO");
  produto("0000008", "DA OUTRA ESTACAO", 5, "7890000000089");  // saved at another station after the proposal
  db().exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA) "
      "VALUES ('01', '000100', '0000009', 1)");  // an old sale item uses the next one
  v.inst.parametro("1.01.007", "Sim");
  pergunta(dialogos(), std::nullopt, "Deseja gerar código de barras para este produto ?", true);
  aviso(dialogos(), "O código 0000008 foi usado por outra estação; o produto foi gravado com o código 0000010.");
  d.GravarClick();
  dialogos().verifyDone();
  EXPECT_EQ(asText(linha("0000008")->value("PRO_DESCRICAO")), "DA OUTRA ESTACAO");
  EXPECT_EQ(linha("0000008")->value("PRO_VALORVISTA").toDouble(), 5.0);
  ASSERT_TRUE(linha("0000010"));
  EXPECT_EQ(asText(linha("0000010")->value("PRO_DESCRICAO")), "DESTA ESTACAO");
  EXPECT_EQ(asText(linha("0000010")->value("PRO_CODIGOBARRA")), CodigoBarrasDoProduto("789", 10));
  EXPECT_EQ(auditoria(),
            QStringList{"Inclusão do produto 0000010 - DESTA ESTACAO pela tela de Cadastro Rápido de Produtos"});
}

// Deleting needs its right and a Yes; the row goes with its audit row, and the form moves on to a new code.
TEST_F(ProdutoRapido, DeletingNeedsItsRightAndAYes) {
  produto("0000060", "APAGAR");
  TFProdutoRapido d(*v.venda);
  d.VCodProduto->setText("0000060");
  ASSERT_TRUE(d.VDescProdutoEnter());
  aviso(dialogos(), "Operação Bloqueada.");
  vd::runGuarded([&] { d.DeletarClick(); });
  direito("1.10.09.007");
  pergunta(dialogos(), std::nullopt, "Você tem certeza que deseja excluir este registro", false);
  d.DeletarClick();
  dialogos().verifyDone();
  EXPECT_TRUE(linha("0000060"));
  EXPECT_TRUE(auditoria().isEmpty());
  pergunta(dialogos(), std::nullopt, "Você tem certeza que deseja excluir este registro", true);
  d.DeletarClick();
  dialogos().verifyDone();
  EXPECT_FALSE(linha("0000060"));
  EXPECT_EQ(auditoria(), QStringList{"Exclusão do produto 0000060 - APAGAR pela tela de Cadastro Rápido de Produtos"});
  EXPECT_EQ(d.VCodProduto->text(), "0000001");
}

// A blank code cannot be loaded; the description field sends the operator back to it.
TEST_F(ProdutoRapido, ABlankCodeIsRefused) {
  TFProdutoRapido d(*v.venda);
  d.VCodProduto->clear();
  aviso(dialogos(), "O Codigo do produto está em branco.\rInforme o código do produto !");
  EXPECT_FALSE(d.VDescProdutoEnter());
  dialogos().verifyDone();
  EXPECT_FALSE(d.Gravar->isEnabled());
}

// A saved product of a family offers its prices, then its promotion, to the family: the products of every
// company, or of the current one only with 4.18.455 "Não"; another family is never touched. A product on
// promotion switches the family's on; one off promotion switches off the family members still on it.
TEST_F(ProdutoRapido, ASavedProductOffersItsPricesAndPromotionToItsFamily) {
  direito("1.10.08.006");
  db().exec("DELETE FROM PRODUTOFAMILIA");
  db().exec("INSERT INTO PRODUTOFAMILIA (PROFA_EMPRESA, PROFA_ID, PROFA_DESCRICAO) VALUES ('01', 7, 'RAÇÕES')");
  const QString precos = "Você deseja atualizar os preços todos os produtos relacionados a Família: \r000007 - RAÇÕES?";
  const QString liga =
      "Você deseja habilitar promoção para todos os produtos relacionados a \rFamília: 000007 - RAÇÕES?";
  const QString desliga =
      "Existem produtos com promoção habilitado relacionados a \rFamília: 000007 - RAÇÕES\rDeseja desativar a "
      "promoção para esses produtos?";
  struct Caso {
    const char* nome;
    const char* soEstaEmpresa;  // 4.18.455
    bool promocao;              // the saved product is on promotion
    bool simPrecos, simPromocao;
    QString segunda;    // the promotion question, empty when none is asked
    bool outraEmpresa;  // the family's product of company 02 takes the values
  };
  const Caso casos[] = {
      {"every company, promotion on", "Sim", true, true, true, liga, true},
      {"this company only", "Não", true, true, true, liga, false},
      {"prices declined, promotion on", "Sim", true, false, true, liga, true},
      {"off promotion, members on it", "Sim", false, true, true, desliga, true},
      {"both declined", "Sim", false, false, false, desliga, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    db().exec("DELETE FROM PRODUTO");
    db().exec("DELETE FROM LOGOPERACAO");
    v.inst.parametro("4.18.455", k.soEstaEmpresa);
    const struct {
      const char *empresa, *codigo;
      int familia;
    } membros[] = {{"01", "0000040", 7}, {"01", "0000041", 7}, {"02", "0000042", 7}, {"01", "0000043", 8}};
    for (const auto& m : membros)
      db().exec(
          "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODNUM, PRO_DESCRICAO, PRO_VALORVISTA, "
          "PRO_VALORCOMPRA, PRO_MARGEMV, PRO_IDPRODUTOFAMILIA, PRO_PROMOCAO, PRO_VALORPROMOCAO, PRO_DATAPROMOCAO) "
          "VALUES (:E, :C, :N, 'RACAO', 10, 5, 100, :F, :P, 8, '2026-01-01')",
          {{"E", m.empresa},
           {"C", m.codigo},
           {"N", QString(m.codigo).toInt()},
           {"F", m.familia},
           {"P", k.promocao ? "False" : "True"}});
    db().exec(
        "UPDATE PRODUTO SET PRO_VALORCOMPRA = 12, PRO_MARGEMV = 50, PRO_PROMOCAO = :P, PRO_VALORPROMOCAO = 15.5, "
        "PRO_DATAPROMOCAO = '2026-03-10', PRO_DATAFINAL = '2026-03-31', PRO_CODIGOBARRA = '7891000100103', "
        "PRO_DEPTOFIS = '01', PRO_GRUPO = '02', PRO_SUBGRUPO = '03', PRO_UNIDADE = 'CX' WHERE PRO_CODIGO = '0000040'",
        {{"P", k.promocao ? "True" : "False"}});
    TFProdutoRapido d(*v.venda);
    d.VCodProduto->setText("40");
    d.VCodProdutoExit();
    ASSERT_TRUE(d.VDescProdutoEnter());
    d.VValorVenda->setValue(18);
    pergunta(dialogos(), std::nullopt, precos, k.simPrecos);
    pergunta(dialogos(), std::nullopt, k.segunda, k.simPromocao);
    d.GravarClick();
    dialogos().verifyDone();
    const auto valor = [&](const char* empresa, const char* codigo, const char* coluna) {
      return db()
          .selectFirst(coluna, "FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C",
                       {{"E", empresa}, {"C", codigo}})
          ->value(coluna);
    };
    const bool precosNaOutra = k.simPrecos && k.outraEmpresa;
    EXPECT_DOUBLE_EQ(valor("01", "0000041", "PRO_VALORVISTA").toDouble(), k.simPrecos ? 18 : 10);
    EXPECT_DOUBLE_EQ(valor("01", "0000041", "PRO_VALORCOMPRA").toDouble(), k.simPrecos ? 12 : 5);
    EXPECT_DOUBLE_EQ(valor("02", "0000042", "PRO_VALORVISTA").toDouble(), precosNaOutra ? 18 : 10);
    EXPECT_DOUBLE_EQ(valor("01", "0000043", "PRO_VALORVISTA").toDouble(), 10);
    const QString promocaoMembro = k.simPromocao ? (k.promocao ? "True" : "False") : (k.promocao ? "False" : "True");
    EXPECT_EQ(asText(valor("01", "0000041", "PRO_PROMOCAO")), promocaoMembro);
    if (k.simPromocao) {
      EXPECT_DOUBLE_EQ(valor("01", "0000041", "PRO_VALORPROMOCAO").toDouble(), 15.5);
      EXPECT_EQ(asDate(valor("01", "0000041", "PRO_DATAFINAL")), QDate(2026, 3, 31));
    }
    EXPECT_EQ(asText(valor("02", "0000042", "PRO_PROMOCAO")),
              k.simPromocao && k.outraEmpresa ? promocaoMembro : (k.promocao ? "False" : "True"));
    EXPECT_EQ(asText(valor("01", "0000043", "PRO_PROMOCAO")), k.promocao ? "False" : "True");
    const QStringList log = auditoria();
    EXPECT_EQ(log.contains("Usuário confirmou a atualização de preços todos os produtos relacionados a Família: "
                           "000007 - RAÇÕES"),
              k.simPrecos);
  }
}
}  // namespace
}  // namespace riziza::teste
