// The booklet, the duplicates and the receipt of an order, prepared from the shipped templates over an
// order of embedded Firebird: the values each paper shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "riziza/printouts/documentos.h"
#include "riziza/printouts/extensos.h"
#include "riziza/tests/fixture.h"

using namespace riziza;
using namespace riziza::impressao;
using riziza::teste::Instalacao;

namespace {

// Order 000077 of customer 000500 with `n` instalments of `valor`, no invoice, correction `correcao`.
struct Pedido {
  Instalacao inst;
  explicit Pedido(int n, double valor, double correcao = 1, const QString& tipo = "F") {
    Database& db = inst.db();
    db.exec(
        "UPDATE EMPRESA SET EMP_RAZAO = 'LOJA CENTRO LTDA', EMP_ENDERECO = 'RUA B', EMP_NUMERO = '5', "
        "EMP_CIDADE = 'CAMPINAS', EMP_ESTADO = 'SP', EMP_CGC = '12345678000190' WHERE EMP_CODIGO = '01'");
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_TIPOCGCCPF, CLI_CGCCPF, CLI_IE, CLI_ENDERECO, CLI_NUMERO) "
        "VALUES ('000500', 'MARIA DA SILVA', :T, :D, '1234567', 'RUA C', '9')",
        {{"T", tipo}, {"D", tipo == "F" ? "12345678901" : "98765432000110"}});
    db.exec(
        "INSERT INTO CLICOM (CLI_CODIGO, CLI_COBENDERECO, CLI_COBMUNICIPIO) VALUES ('000500', 'CAIXA POSTAL 1', "
        "'SANTOS')");
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_CORRECAO) VALUES ('01', "
        "'000077', '000500', :D, :C)",
        {{"D", Instalacao::hoje()}, {"C", correcao}});
    for (int k = 1; k <= n; ++k)
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_VALOR) VALUES ('01', '000077', '000500', :V, :DC, :VL)",
          {{"V", Instalacao::hoje().addMonths(k)}, {"DC", QString("000077/%1").arg(k)}, {"VL", valor}});
  }
  vd::report::PreparedReport prepara(Documento d, bool folhas = false) {
    return PreparaDocumento(inst.db(), d, "01", "000077", inst.pasta(), folhas);
  }
};

TEST(Documentos, StandardDuplicateShowsSixInstalmentsAndTheTotalOfAll) {
  Pedido p(8, 1250);
  const QStringList t = p.prepara(Documento::DuplicataPadrao).texts();
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(t.contains(QString("Parcela %1/8").arg(k))) << k;
  EXPECT_FALSE(t.contains("Parcela 7/8"));
  EXPECT_EQ(t.count("1250,00"), 6);
  EXPECT_TRUE(t.contains("10.000,00"));
  EXPECT_TRUE(t.contains("*"));  // no invoice number
  EXPECT_TRUE(t.contains("LOJA CENTRO LTDA"));
  EXPECT_TRUE(t.contains("CAIXA POSTAL 1"));
  EXPECT_TRUE(
      t.contains("Reconheço a exatidão desta DUPLICATA DE VENDA MERCANTIL COM PAGAMENTO PARCELADO, na "
                 "importância acima, que pagarei a LOJA CENTRO LTDA, ou a sua ordem na praça e vencimentos "
                 "indicados."));
  // No leaves unless the settings ask for them; then one per instalment.
  EXPECT_FALSE(t.contains("TOTAL A PAGAR............."));
  const QStringList comFolhas = p.prepara(Documento::DuplicataPadrao, true).texts();
  EXPECT_EQ(comFolhas.count("TOTAL A PAGAR............."), 8);
}

TEST(Documentos, BookletLeavesCarryContractAndInstalment) {
  Pedido p(3, 100);
  const QStringList t = p.prepara(Documento::Carne).texts();
  EXPECT_EQ(t.count("*000077"), 6);  // stub and customer's part of three leaves
  for (const char* n : {"1/3", "2/3", "3/3"}) EXPECT_EQ(t.count(n), 2) << n;
  EXPECT_EQ(t.count("100,00"), 6);
  EXPECT_TRUE(t.contains("000500 - MARIA DA SILVA"));
  EXPECT_TRUE(t.contains("LOJA CENTRO - RUA B, 5 - CAMPINAS-SP"));
  // With an invoice the contract is the plain order number.
  p.inst.db().exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000123'");
  EXPECT_EQ(p.prepara(Documento::Carne).texts().count("000077"), 6);
}

// The bank duplicate spells the amount times the order's correction while its figure stays the amount;
// the customer's document and identity by the customer's kind.
TEST(Documentos, BankDuplicateSpellsTheCorrectedAmount) {
  const struct {
    const char* tipo;
    const char* documento;
    const char* identidade;
  } casos[] = {{"F", "CPF: 123.456.789-01", "RG: 1234567"}, {"J", "CGC :98.765.432/0001-10", "IE :1234567"}};
  for (const auto& c : casos) {
    Pedido p(1, 1234.56, 2, c.tipo);
    const QStringList t = p.prepara(Documento::DuplicataBanco).texts();
    EXPECT_TRUE(t.contains("1.234,56")) << c.tipo;
    EXPECT_TRUE(t.contains(extensos::ExtensoEmLinhas({}, 2469.12, {}, 3, 80, " #").join(QString()))) << c.tipo;
    EXPECT_TRUE(t.contains(c.documento)) << c.tipo;
    EXPECT_TRUE(t.contains(c.identidade)) << c.tipo;
    EXPECT_TRUE(t.contains("000077/1"));
  }
}

TEST(Documentos, LogoIsTheFirstFileFoundInTheDatabaseFolder) {
  QTemporaryDir pasta;
  EXPECT_EQ(LogoDocumentos(pasta.path()), "");
  QImage imagem(4, 4, QImage::Format_RGB32);
  imagem.fill(Qt::red);
  ASSERT_TRUE(imagem.save(pasta.filePath("LOGOREL.BMP"), "BMP"));
  ASSERT_TRUE(imagem.save(pasta.filePath("LOGOREL.JPEG"), "JPEG"));
  EXPECT_EQ(LogoDocumentos(pasta.path()), pasta.filePath("LOGOREL.BMP"));
  ASSERT_TRUE(imagem.save(pasta.filePath("LOGOREL.JPG"), "JPEG"));
  EXPECT_EQ(LogoDocumentos(pasta.path()), pasta.filePath("LOGOREL.JPG"));
}

TEST(Documentos, ReceiptPrintsTwoCopiesSideBySide) {
  Instalacao inst;
  inst.db().exec("UPDATE EMPRESA SET EMP_RAZAO = 'LOJA CENTRO LTDA' WHERE EMP_CODIGO = '01'");
  const auto r = PreparaRecibo(inst.db(), "01", "10/03/2026", "000500-MARIA DA SILVA", 150.5);
  ASSERT_EQ(r.pages.size(), 1u);
  const QStringList t = r.texts();
  EXPECT_EQ(t.count("Recibo"), 2);
  EXPECT_EQ(t.count("10/03/2026"), 2);
  EXPECT_EQ(t.count("000500-MARIA DA SILVA"), 2);
  EXPECT_EQ(t.count("150,50"), 2);
  EXPECT_EQ(t.count("LOJA CENTRO LTDA"), 2);
}

// The complete booklet prints the open instalments only, numbered among themselves in both halves of a band,
// after a cover unless the settings leave it out.
TEST(Documentos, CompleteBookletOfTheOpenInstalments) {
  Pedido p(3, 100);
  Database& db = p.inst.db();
  db.exec("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'N', PEDVV_OBSERVA = 'PAGAR NA LOJA'");
  db.exec("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'S' WHERE PEDVV_DOCTO = '000077/1'");
  db.exec("UPDATE EMPRESA SET EMP_TELEFONE = '1133334444', EMP_FAX = '113', EMP_INSCRICAO = '111222333'");
  const QStringList t = PreparaCarneCompleto(db, "01", "000077", true).texts();
  EXPECT_EQ(t.count("1/2"), 2);
  EXPECT_EQ(t.count("2/2"), 2);
  EXPECT_FALSE(t.contains("000077/1"));
  EXPECT_EQ(t.count("000077/2"), 2);
  EXPECT_EQ(t.count("PAGAR NA LOJA"), 4);
  EXPECT_EQ(t.count("( 11 ) 3333 - 4444"), 4);
  EXPECT_EQ(t.count("( 11 ) 3 - "), 4);  // a short fax leaves its missing parts empty
  EXPECT_EQ(t.count("RUA C, 9"), 5);     // the cover's and each half's
  EXPECT_TRUE(t.contains("Carnê de Pagamento"));
  EXPECT_TRUE(t.contains("CNPJ: 12345678000190  -  IE: 111222333"));

  const QStringList semCapa = PreparaCarneCompleto(db, "01", "000077", false).texts();
  EXPECT_FALSE(semCapa.contains("Carnê de Pagamento"));
  EXPECT_EQ(semCapa.count("RUA C, 9"), 4);
}

TEST(Documentos, CompleteBookletPhoneCells) {
  const std::pair<const char*, const char*> casos[] = {
      {"1133334444", "( 11 ) 3333 - 4444"}, {"11333344", "( 11 ) 3333 - 44"}, {"", "(  )  - "}};
  for (const auto& [fone, esperado] : casos) EXPECT_EQ(FoneCarneCompleto(fone), esperado) << fone;
}

}  // namespace
