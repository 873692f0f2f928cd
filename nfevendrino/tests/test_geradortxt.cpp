// A stored invoice in a database of the suite's whole schema, generated as a TXT import file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "nfevendrino/emissornfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/cp1252.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

using Script = sharedtest::ScriptedDialogs;

// GerarNFe shows this text when validation has counted errors. The scripted dialog is given the
// whole text, so the carriage returns are part of what the tests expect.
const QString kErros =
    u("Nota Fiscal contém erros. Por favor acerte os erros antes de continuar.\rO arquivo da NFe não "
      "será gerado enquanto a nota contiver erros!\r\r");

// Fixture in which one valid invoice, NF 000077, is ready to generate. A test changes a few rows
// by SQL to reach its case, builds a generator with gerador() and reads back the resulting file,
// so an unchanged fixture has to keep passing validation without errors or alerts.
class Geracao : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    // With this parameter at "Sim" GerarNFe asks for no confirmation and reports no completion,
    // which lets most tests run without scripting a dialog. The test that sets it to "Não" has to
    // answer both.
    param("4.18.462", "Sim");
    param("4.18.381", "Não");
    exec(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ENDERECO, EMP_NUMERO, EMP_BAIRRO, EMP_CIDADE, "
        "EMP_ESTADO, EMP_CEP, EMP_CGC, EMP_INSCRICAO, EMP_INSCMUNICIPAL, EMP_CNAE, EMP_CRT, EMP_TELEFONE, "
        "EMP_SERIENF, EMP_SERIENFCE) VALUES ('01', 'LOJA CENTRO', 'Loja Centro Comércio Ltda', 'Rua São Bento', "
        "'100', 'Centro', 'SAO PAULO', 'SP', '01010000', '12345678000195', '111222333444', '1234', '4711302', '3', "
        "'1133334444', '1', '2')");
    // Cities are found by description, so these must match EMP_CIDADE and NF_CLICIDADE. Their IBGE
    // codes reappear in the records: 3550308 in B and C05, 3304557 in E05.
    exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('SAO PAULO', '35', '3550308')");
    exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('RIO DE JANEIRO', '33', '3304557')");
    exec(
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO, NAT_HABILITADEVOLMERC) "
        "VALUES ('5102', 'VENDA DE MERCADORIA', 'S', 'True', 'False')");
    exec(
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO) VALUES ('5405', "
        "'VENDA ST', 'S', 'True')");
    // An entry nature ('E'). No item uses it; it is here for the validation case that puts an
    // entry CFOP on an exit invoice.
    exec("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO) VALUES ('1102', 'COMPRA', 'E')");
    // NAT_HABILITADEVOLMERC = 'True' marks a return of goods, which validation refuses unless the
    // invoice refers to another fiscal document.
    exec(
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_HABILITADEVOLMERC) VALUES ('5202', "
        "'DEVOLUCAO', 'S', 'True')");
    // The complement and district come out joined in one E05 field, "Sala 2 - Distrito: Norte".
    // CLI_INDIEDEST = 1 becomes the 1 near the end of the E record; a 0 there raises an alert
    // instead.
    exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_NUMERO, CLI_COMPLEMENDER, CLI_DISTRITO, CLI_ESTADO, "
        "CLI_TIPOCGCCPF, CLI_INDIEDEST) VALUES ('000123', 'Mercado Bom Preço Ltda', '120', 'Sala 2', 'Norte', 'RJ', "
        "'J', 1)");
    exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_CODIGOFABRICA, PRO_STPIS, "
        "PRO_STCOFINS, PRO_MODBCICMS, PRO_CODSERVICO, PRO_ISSQNSITTRIB) VALUES ('01', '0000001', 'ARROZ', 'False', "
        "'FAB-1', '07', '07', '3', '01.07', 'NORMAL')");
    // UPDATE OR INSERT with MATCHING works whether or not the schema already brings the row, where
    // a plain INSERT could fail on a duplicate key.
    exec("UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('000') MATCHING (STRI_CODIGO)");
    exec("UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('A1', '10063021') MATCHING (CFIS_CODIGO)");
    exec("UPDATE OR INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO) VALUES (9001, '10063021') MATCHING (NCM_ID)");
    nota("NF", "000077");
    item("NF", "000077", 1, "5102");
    pastaTXT = pasta.filePath(u("NFE"));
    // The output folder has to exist beforehand: the issuing program answers a missing one with a
    // message and does not create it.
    QDir().mkpath(pastaTXT);
  }
  void exec(const char* sql) { c->execSQL(u(sql)); }
  // Stores an invoice for the RJ customer, issued by the SP company. NF_NUMNFE is 77 whatever
  // number is passed: the records and the audit text show 77, while the file name follows
  // NF_NUMERO. NF_VALOR is fixed at 10 and does not grow with the items added.
  void nota(const char* tipo, const char* numero) {
    c->execSQL(u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATASAIDA, NF_HORAEMISSAO, "
                 "NF_NATUREZA, NF_CLIENTE, NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICEP, NF_CLICIDADE, "
                 "NF_CLIUF, NF_CLIIE, NF_CLICGC, NF_CLITELEFONE, NF_NUMNFE, NF_INDPAG, NF_INDPRES, NF_VALOR, "
                 "NF_TIPOFRETE) VALUES ('01', :N, :T, '2016-03-05', '2016-03-06', '10:30:00', '5102', '000123', "
                 "'Mercado Bom Preço Ltda', 'Rua das Flores, 120', 'Jardim Botânico', '20000000', 'RIO DE JANEIRO', "
                 "'RJ', '123456789012', '98765432000110', '2122223333', 77, '0', 'Operação presencial', 10, '9')"),
               {{"N", u(numero)}, {"T", u(tipo)}});
  }
  // Adds one goods item ('P') of the registered product, quantity 1 at 10. Tests that need a
  // service or an unknown product update the row afterwards. NFI_SEQI becomes the number in the
  // item's H record.
  void item(const char* tipo, const char* numero, int seq, const char* cfop) {
    c->execSQL(u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                 "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
                 "NFI_CODIGOBARRA, NFI_SITUACAO, NFI_CLASFIS) VALUES ('01', :N, :T, :S, '0000001', 'ARROZ', 1, 10, 10, "
                 ":C, 'P', 'UN', '7891000100103', '000', 'A1')"),
               {{"N", u(numero)}, {"T", u(tipo)}, {"S", seq}, {"C", u(cfop)}});
  }
  // Builds a generator for one run, with the arguments in the order company, number, type, "1",
  // "CAIXA01". The options are set after construction, so a test can still override them before it
  // calls GerarNFe. A new generator for each run keeps the error counts and messages of one run
  // out of the next.
  GeradorTXT gerador(const char* tipo = "NF", const char* numero = "000077") {
    Argumentos a = Argumentos::deLista({"01", u(numero), u(tipo), "1", "CAIXA01"});
    GeradorTXT g(*c, a, funcoes::kBancoFirebird, pasta.path());
    g.opcoes.pastaTXT = pastaTXT;
    g.opcoes.versao = u("3.10");
    return g;
  }
  // Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
  // the same here. Tests that must prove nothing was written look at the folder itself.
  QByteArray arquivo(const char* nome) const {
    QFile f(QDir(pastaTXT).filePath(u(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Stands for the program's folder: CAMINHONFE.TXT is written in its root, and the invoices go to
  // the NFE folder below it.
  vd::test::TempProgramFolder pasta;
  QString pastaTXT;
};

// Expected content of a whole file: the three-byte UTF-8 mark, then the lines in cp1252, with CRLF
// after the last one too. Tests that decode a file drop the mark with mid(3) first.
QByteArray bytes(const QStringList& linhas) {
  QByteArray b("\xEF\xBB\xBF");
  for (const QString& l : linhas) b += vd::cp1252::encode(l) + "\r\n";
  return b;
}

// Compares the entire file byte by byte, so a change in the order of the records, the count of
// separators or the decimals shows up here first.
TEST_F(Geracao, AValidInvoiceBecomesItsHeaderRecords) {
  GeradorTXT g = gerador();
  g.GerarNFe();
  EXPECT_EQ(g.QtdeErrosValidacao, 0);
  EXPECT_EQ(g.Merros, QStringList({u("Nota Fiscal validada com sucesso!"), u("Gerando arquivos da NFe..."),
                                   u("Processo concluído com sucesso!")}));
  // The reported path is joined with a backslash, so it is compared as text and not built with
  // QDir::filePath.
  EXPECT_EQ(g.CaminhoArquivoTXT, pastaTXT + u("\\NFe000077.txt"));
  // Accents are dropped from names and addresses ("Comercio", "Sao Bento") but kept in the B
  // record's "Operação presencial". B ends in 2 for a recipient in another state, where the export
  // test gets 3, and then in 0, where the tests that clear the state registration get 1. C ends
  // with two empty fields because this invoice has no service item.
  EXPECT_EQ(
      arquivo("NFe000077.txt"),
      bytes({u("NOTAFISCAL|1"),
             u("A|3.10|"),
             u("B|35||VENDA DE MERCADORIA|0|55|1|77|2016-03-05|2016-03-06|10:30:00|1|3550308|1|1||1|1|3|3.10||||"
               "Operação presencial|2|0"),
             u("C|Loja Centro Comercio Ltda|LOJA CENTRO|111222333444||1234|4711302|3||"),
             u("C02|12345678000195"),
             u("C05|Rua Sao Bento|100||Centro|3550308|SAO PAULO|SP|01010000|||1133334444"),
             u("E|Mercado Bom Preco Ltda|123456789012||1|"),
             u("E02|98765432000110"),
             u("E05|Rua das Flores|120|Sala 2 - Distrito: Norte|Jardim Botanico|3304557|RIO DE JANEIRO|RJ|20000000|"
               "1058|Brasil|2122223333"),
             u("H|1|"),
             u("I|0000001|7891000100103|ARROZ|||5102|UN|1.00|10.00|10.00|7891000100103|UN|1.00|10.00|||||1||||||||||"
               "||"),
             u("M"),
             u("N"),
             u("N02|0|00|3|0.00|0.00|0.00|"),
             u("Q"),
             u("Q04|07"),
             u("S"),
             u("S04|07"),
             u("W"),
             u("W02|||0.00|0.00|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00"),
             u("W17|||||"),
             u("X|9"),
             u("X26|0||||0.00|0.00"),
             u("Y")}));
  // Both folder keys receive the same folder, even though this run generates an NF-e and no NFC-e.
  QFile f(pasta.filePath(u("CAMINHONFE.TXT")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vd::cp1252::encode(u("[CONFIGURACAO]\r\nCAMINHO NFE=") + pastaTXT + u("\r\nCAMINHO NFCE=") +
                                            pastaTXT + u("\r\nVERSAO=3.10\r\n")));
}

// The settings file names the folder and version of each generation; one that already says so is left as it is
// (the same file), any other is replaced.
TEST_F(Geracao, TheSettingsFileIsWrittenOnlyWhenItSaysOtherwise) {
  const QByteArray certo = vd::cp1252::encode(u("[CONFIGURACAO]\r\nCAMINHO NFE=") + pastaTXT + u("\r\nCAMINHO NFCE=") +
                                              pastaTXT + u("\r\nVERSAO=3.10\r\n"));
  // "A longer file" starts with exactly the right content, so it catches a comparison that stops
  // at the expected length. The empty file checks that existing is not enough to be left alone.
  const struct {
    const char* caso;
    QByteArray antes;
    bool mesmoArquivo;
  } casos[] = {
      {"the same settings", certo, true},
      {"another version", QByteArray(certo).replace("3.10", "4.00"), false},
      {"a longer file", certo + "X=1\r\n", false},
      {"an empty file", QByteArray(), false},
  };
  const QString caminho = pasta.filePath(u("CAMINHONFE.TXT"));
  // Inode number of the settings file, or -1 if it cannot be read. Content alone cannot tell a
  // file left in place from one replaced by an equal copy; a new file put in its place has another
  // inode.
  auto identidade = [&caminho] {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    pasta.write("CAMINHONFE.TXT", k.antes);
    // Taken after the test writes its own version and before the run, so the difference measured
    // is the generator's doing.
    const qint64 antes = identidade();
    GeradorTXT g = gerador();
    g.GerarNFe();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), certo);
    EXPECT_EQ(identidade() == antes, k.mesmoArquivo);
  }
}

// An invoice of a service and of goods with ICMS, among the items whose product is registered, is a mixed one:
// the issuer's municipal registration and CNAE close its C record.
TEST_F(Geracao, AMixedInvoiceClosesTheIssuersRecordWithItsMunicipalData) {
  // The cases run on the same rows without restoring them, so their order matters: the third still
  // has the 18% rate and loses only its registered product, which is enough to make the invoice no
  // longer mixed.
  const struct {
    const char* caso;
    const char* alteracao;  // besides a service item 2 of the registered product
    const char* fim;
  } casos[] = {
      {"goods without ICMS", "UPDATE NFITENS SET NFI_ALIQUOTAICMS = 0 WHERE NFI_SEQI = 1", "|3||"},
      {"goods with ICMS", "UPDATE NFITENS SET NFI_ALIQUOTAICMS = 18 WHERE NFI_SEQI = 1", "|3|1234|4711302"},
      {"goods with ICMS of a product not registered",
       "UPDATE NFITENS SET NFI_ALIQUOTAICMS = 18, NFI_PRODUTO = '0000099' WHERE NFI_SEQI = 1", "|3||"},
  };
  item("NF", "000077", 2, "5102");
  // item() stores goods, so the second item is turned into a service here. It stays one through
  // the three cases.
  exec("UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S' WHERE NFI_SEQI = 2");
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    exec(k.alteracao);
    GeradorTXT g = gerador();
    // The header records are built straight from the stored row, without GerarNFe, so neither
    // validation nor writing of files takes part in this test.
    const QStringList linhas = g.RegistrosCabecalho(*umaLinha(
        *c, u("SELECT * FROM NFISCAL WHERE NF_EMPRESA = '01' AND NF_NUMERO = '000077' AND NF_TIPO = 'NF'")));
    // The bar in the pattern keeps C02 and C05 out, leaving the issuer's main record alone.
    const QStringList emitente = linhas.filter(QRegularExpression(u("^C\\|")));
    ASSERT_EQ(emitente.size(), 1);
    EXPECT_EQ(emitente[0], u("C|Loja Centro Comercio Ltda|LOJA CENTRO|111222333444||1234|4711302") + u(k.fim));
  }
}

// The item natures are read with the company and number bound, so a number holding a quote reads as itself.
TEST_F(Geracao, AnNFCeInHomologationWithTheItemsNatures) {
  // With 'False' the B record lists the natures of the items in place of the invoice's own. Each
  // description appears once, followed by a slash: one item of 5102 and two of 5405 give "VENDA DE
  // MERCADORIA/VENDA ST/".
  exec("UPDATE NATOPER SET NAT_UTILCFOP_PRODUTO = 'False' WHERE NAT_CODIGO = '5102'");
  nota("NC", "0'1");
  item("NC", "0'1", 1, "5102");
  item("NC", "0'1", 2, "5405");
  item("NC", "0'1", 3, "5405");
  // The quote is doubled because the number is written inside the SQL text here. Clearing the
  // customer's document is accepted for an NFC-e and gives an empty E03, whereas the same change
  // on an NF is a validation error.
  c->execSQL(u("UPDATE NFISCAL SET NF_CHAVEACESSONFE = :K, NF_CLICGC = '', NF_CLIIE = NULL WHERE NF_NUMERO = '0''1'"),
             {{"K", u("35160312345678000195650020000000771000000779")}});
  // An NFC-e's goods under substitution take CST 60, and it is paid with a form the NFC-e knows.
  exec("UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('060') MATCHING (STRI_CODIGO)");
  exec("UPDATE NFITENS SET NFI_SITUACAO = '060' WHERE NFI_NATUREZAOPERACAO = '5405'");
  exec(
      "UPDATE OR INSERT INTO COBRA (COB_DESCRICAO, COB_FORMPAGNFCE) VALUES ('DINHEIRO', '01') MATCHING "
      "(COB_DESCRICAO)");
  exec(
      "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR, NFV_COBRANCA) VALUES "
      "('01', '0''1', 'NC', '1', '2016-03-05', 10, 'DINHEIRO')");
  GeradorTXT g = gerador("NC", "0'1");
  // Outside production the B record carries 2 where a production run has 1, and the version
  // becomes "TESTE 3.10".
  g.opcoes.producao = false;
  g.opcoes.decimais = 3;
  g.GerarNFe();
  ASSERT_EQ(g.QtdeErrosValidacao, 0) << g.Merros.join(u'\n').toStdString();
  EXPECT_EQ(g.Merros.value(1), u("Gerando arquivos da NFCe..."));
  const QStringList linhas = vd::cp1252::decode(arquivo("NFe0'1.txt").mid(3)).split(u("\r\n"));
  EXPECT_EQ(linhas.value(1), u("A|3.10|35160312345678000195650020000000771000000779|"));
  EXPECT_EQ(linhas.value(2),
            u("B|35||VENDA DE MERCADORIA/VENDA ST/|0|65|2|77|2016-03-05|2016-03-06|10:30:00|1|3550308|1|"
              "1||2|1|3|TESTE 3.10||||Operação presencial|2|1"));
  EXPECT_EQ(linhas.value(6), u("E|Mercado Bom Preco Ltda|||1|"));
  EXPECT_EQ(linhas.value(7), u("E03|"));
}

TEST_F(Geracao, AForeignRecipientOfAnExport) {
  exec(
      "UPDATE OR INSERT INTO PAIS (PAS_CODIGO, PAS_DESCRICAO) VALUES ('02496', 'ESTADOS UNIDOS') MATCHING "
      "(PAS_CODIGO)");
  // CID_CODPAIS leads to the PAIS row that closes E05 with "02496|ESTADOS UNIDOS", in the place
  // where a domestic recipient has "1058|Brasil".
  exec("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODPAIS) VALUES ('NEW YORK', '00', '02496')");
  exec("UPDATE CLIENTE SET CLI_ESTADO = 'EX'");
  // The state registration has to be cleared, since validation refuses one for a recipient abroad.
  // The empty document is accepted in this case and becomes fourteen zeros in E03.
  exec(
      "UPDATE NFISCAL SET NF_CLIUF = 'EX', NF_CLICIDADE = 'NEW YORK', NF_CLIIE = NULL, NF_CLICGC = '', "
      "NF_CLITELEFONE = '0012125550100', NF_UFSAIDAPAIS = 'SP', NF_XLOCEXPORTA = 'Porto de Santos'");
  GeradorTXT g = gerador();
  g.GerarNFe();
  ASSERT_EQ(g.QtdeErrosValidacao, 0) << g.Merros.join(u'\n').toStdString();
  const QStringList linhas = vd::cp1252::decode(arquivo("NFe000077.txt").mid(3)).split(u("\r\n"));
  EXPECT_TRUE(linhas.value(2).endsWith(u("|Operação presencial|3|1"))) << linhas.value(2).toStdString();
  EXPECT_EQ(linhas.value(7), u("E03|00000000000000"));
  // The city turns into 9999999 and EXTERIOR whatever its real name. The telephone 0012125550100
  // loses its first zero and is then cut to ten digits, giving 0121255501.
  EXPECT_EQ(linhas.value(8), u("E05|Rua das Flores|120|Sala 2 - Distrito: Norte|Jardim Botanico|9999999|EXTERIOR|EX|"
                               "20000000|02496|ESTADOS UNIDOS|0121255501"));
}

QStringList camposI(const QByteArray& arquivo, int ordem) {
  QStringList is;
  for (const QString& l : vd::cp1252::decode(arquivo.mid(3)).split(u("\r\n")))
    if (l.startsWith(u("I|"))) is << l;
  return is.value(ordem).split(u'|');
}

TEST_F(Geracao, ItemsShareTheInvoicesFreightInsuranceAndDiscount) {
  item("NF", "000077", 2, "5102");
  item("NF", "000077", 3, "5102");
  // Three items of 10 share these amounts. Freight of 10 at 33.3% gives 3.33 and 3.33, and the
  // last item takes the remaining 3.34. Insurance of 10 is 3.33 in each item, the 10% discount is
  // 1.00 and the other expenses of 3 are 1.00.
  exec(
      "UPDATE NFISCAL SET NF_TIPOFRETE = '0', NF_PORFRETE = 33.3, NF_VLRFRETE = 10, NF_VALORSEGURO = 10, "
      "NF_PORDESCONTO = 10, NF_OUTRASDESPESAS = 3");
  {
    GeradorTXT g = gerador();
    g.GerarNFe();
    const QByteArray a = arquivo("NFe000077.txt");
    const struct {
      const char *frete, *seguro, *desconto, *outras;
    } esperado[] = {
        {"3.33", "3.33", "1.00", "1.00"}, {"3.33", "3.33", "1.00", "1.00"}, {"3.34", "3.33", "1.00", "1.00"}};
    for (int i = 0; i < 3; ++i) {
      const QStringList f = camposI(a, i);
      ASSERT_EQ(f.size(), 32);
      EXPECT_EQ(f[15], u(esperado[i].frete)) << i;
      EXPECT_EQ(f[16], u(esperado[i].seguro)) << i;
      EXPECT_EQ(f[17], u(esperado[i].desconto)) << i;
      EXPECT_EQ(f[18], u(esperado[i].outras)) << i;
      EXPECT_EQ(f[19], u("1")) << i;
    }
  }
  // A product that is not registered leaves its item out but keeps its number; a service item takes no
  // freight and shows its discount as zero.
  exec("UPDATE NFITENS SET NFI_PRODUTO = '9999999' WHERE NFI_SEQI = 2");
  exec("UPDATE NFITENS SET NFI_PRODUTOSERVICO = 'S' WHERE NFI_SEQI = 3");
  GeradorTXT g = gerador();
  g.GerarNFe();
  const QByteArray a = arquivo("NFe000077.txt");
  EXPECT_TRUE(a.contains("\r\nH|1|\r\n"));
  EXPECT_FALSE(a.contains("\r\nH|2|"));
  EXPECT_TRUE(a.contains("\r\nH|3|\r\n"));
  const QStringList servico = camposI(a, 1);
  EXPECT_EQ(servico[15], u(""));
  EXPECT_EQ(servico[17], u("0.00"));
  EXPECT_EQ(servico[19], u("0"));
}

// The file is assembled whole before it replaces the earlier one: an error on the way leaves that one intact.
TEST_F(Geracao, AnErrorWhileTheRecordsAreBuiltLeavesNoFileCutShort) {
  {
    // This first run leaves a complete file in the folder, which the failing run below must not
    // touch.
    GeradorTXT g = gerador();
    g.GerarNFe();
  }
  const QByteArray anterior = arquivo("NFe000077.txt");
  ASSERT_FALSE(anterior.isEmpty());
  // A weighable product without the store's barcode prefix stops the run while its item is written.
  exec("UPDATE PRODUTO SET PRO_PESAVEL = 'True'");
  exec("UPDATE PARAMP SET PAR_PREFIXOBARRAS = NULL");
  GeradorTXT g = gerador();
  Script s;
  s->expect(std::nullopt, u("Prefixo do Código de Barras não Cadastrado\rFavor Cadastrar em Parâmetros do Sistema\r\r"))
      .press(u("OK"));
  EXPECT_THROW(g.GerarNFe(), vd::SilentAbort);
  // The path is filled in by a run that finishes, so an empty one tells the caller there is no new
  // file to use.
  EXPECT_TRUE(g.CaminhoArquivoTXT.isEmpty());
  EXPECT_EQ(arquivo("NFe000077.txt"), anterior);
  // The folder still holds one file, so the interrupted run left no partial or temporary one
  // behind either.
  EXPECT_EQ(QDir(pastaTXT).entryList(QDir::Files), QStringList{u("NFe000077.txt")});
}

TEST_F(Geracao, WeighableAndFuelProductsGetTheirBuiltBarcode) {
  GeradorTXT g = gerador();
  exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_PESAVEL, PRO_CODIGOBARRA) VALUES ('01', '0000042', 'True', "
      "'')");
  exec(
      "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_PESAVEL, PRO_CODIGOBARRA) VALUES ('01', '0000050', "
      "'False', '7890000000505')");
  // Product 0000050 is not weighable; this row links it to a BICOS entry, which makes it a fuel
  // product.
  exec("INSERT INTO BICOS (BICO_EMPRESA, BICO_NUMERO, BICO_PRODUTO) VALUES ('01', '01', '0000050')");
  // A numeric code is padded with zeros to thirteen digits, so "505" becomes 0000000000505. "sem"
  // is not a number, so the product's registered barcode is used in its place.
  EXPECT_EQ(g.RetornaCodigoBarras(u("0000050"), u("505")), u("0000000000505"));
  EXPECT_EQ(g.RetornaCodigoBarras(u("0000050"), u("sem")), u("7890000000505"));
  EXPECT_EQ(g.RetornaCodigoBarras(u("0000001"), u("7891000100103")), u("7891000100103"));
  exec("UPDATE PARAMP SET PAR_PREFIXOBARRAS = NULL");
  {
    Script s;
    s->expect(std::nullopt, u("Prefixo do Código de Barras não Cadastrado\rFavor Cadastrar em Parâmetros do "
                              "Sistema\r\r"))
        .press(u("OK"));
    EXPECT_THROW(g.RetornaCodigoBarras(u("0000042"), u("")), vd::SilentAbort);
  }
  // The UPDATE below changes nothing in an empty table, so a row is created first when there is
  // none.
  if (c->selectValue(u("SELECT COUNT(*) FROM PARAMP")).toInt() == 0)
    exec("INSERT INTO PARAMP (PAR_CLIENTE) VALUES ('000001')");
  exec("UPDATE PARAMP SET PAR_PREFIXOBARRAS = '200'");
  // "200" and the product's last nine digits, then the EAN-13 check digit.
  EXPECT_EQ(g.RetornaCodigoBarras(u("0000042"), u("")), u("2000000000428"));
}

TEST_F(Geracao, InvalidInvoicesStopAtValidationWithTheirMessage) {
  // Each case breaks one thing in the valid invoice and names the message it must produce. A field
  // holding a blank counts as not filled in, just like NULL. The foreign customer fails because
  // only its state changes and the invoice keeps its state registration, and the SUFRAMA discount
  // fails because the nature is still 5102.
  const struct {
    const char* nome;
    std::vector<const char*> sql;
    const char* linha;
    // Defaults for the cases that break stored data. The last two cases change no rows and
    // override the version or the number instead.
    const char* numero = "000077";
    const char* versao = "3.10";
  } casos[] = {
      {"company without district",
       {"UPDATE EMPRESA SET EMP_BAIRRO = NULL"},
       "Campo BAIRRO do cadastro de empresa não preenchido por favor verifique!"},
      {"company without NF-e series",
       {"UPDATE EMPRESA SET EMP_SERIENF = ' '"},
       "Campo SERIE da NF-e no cadastro de empresa não está preenchido. Por favor verifique!"},
      {"state without its code",
       {"UPDATE ESTADOS SET EST_CODUFIBGE = ' ' WHERE EST_SIGLA = 'SP'"},
       "Campo CÓD. IBGE da tabela de Estados não preenchido por favor verifique!"},
      {"unknown customer",
       {"UPDATE NFISCAL SET NF_CLIENTE = '999999'"},
       "CLIENTE da nota fiscal não encontrado no cadastro de clientes por favor verifique!"},
      {"customer document missing",
       {"UPDATE NFISCAL SET NF_CLICGC = ''"},
       "CNPJ/CPF do cliente não encontrado na nota fiscal por favor verifique!"},
      {"foreign customer with a state registration",
       {"UPDATE CLIENTE SET CLI_ESTADO = 'EX'"},
       "Informada a IE do destinatário para operação com destinatário no Exterior. Por favor verifique!"},
      {"city not registered",
       {"UPDATE NFISCAL SET NF_CLICIDADE = 'NITEROI'"},
       "CIDADE do cliente não encontrado no cadastro de cidades por favor verifique!"},
      {"no telephone",
       {"UPDATE NFISCAL SET NF_CLITELEFONE = NULL"},
       "TELEFONE não encontrado na nota fiscal por favor verifique!"},
      {"telephone with separators",
       {"UPDATE NFISCAL SET NF_CLITELEFONE = '(21)2222-3333'"},
       "TELEFONE não preenchido corretamente na nota fiscal por favor verifique!"},
      {"unknown CFOP",
       {"UPDATE NFISCAL SET NF_NATUREZA = '9999'"},
       "Campo CFOP :9999 da nota fiscal não está cadastrada no sistema por favor verifique!"},
      {"entry CFOP on an exit",
       {"UPDATE NFISCAL SET NF_NATUREZA = '1102'"},
       "Campo CFOP :1102 da nota fiscal está cadastrada como operação de Entrada. Essa nota está sendo emitida com "
       "operação de Saída"},
      {"return CFOP without a referenced document",
       {"UPDATE NFISCAL SET NF_NATUREZA = '5202'"},
       "NF de devolução de mercadoria não possui documento fiscal referenciado"},
      {"SUFRAMA discount outside its CFOPs",
       {"UPDATE NFISCAL SET NF_DESCSUFRAMA = 7", "UPDATE CLIENTE SET CLI_SUFRAMA = '123456789'"},
       "Rejeição:  O CFOP de operação isenta para ZFM deve ser 6109 ou 6110 (NT 2011/004)"},
      {"state registration too long",
       {"UPDATE NFISCAL SET NF_CLIIE = '123.456.789.0123'"},
       "Campo IE do cliente da nota fiscal incorreto por favor verifique!"},
      {"return to a supplier that is not registered",
       {"UPDATE NFISCAL SET NF_DEVOLUCAO = 'True'"},
       "FORNCEDOR da nota fiscal não encontrado no cadastro de forncedor por favor verifique!"},
      {"software version empty",
       {},
       "VERSÃO do software Emissor da NFe não preenchido por favor verifique!",
       "000077",
       ""},
      {"invoice not stored", {}, "Nota Fiscal Nº: 000099 não encontrada!", "000099"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The case's changes live in a transaction that is rolled back after the run, so the next case
    // starts from the valid invoice again. The generator sees them because it works on the same
    // connection.
    vd::Transaction t(*c);
    for (const char* s : caso.sql) exec(s);
    GeradorTXT g = gerador("NF", caso.numero);
    g.opcoes.versao = u(caso.versao);
    {
      Script s;
      s->expect(std::nullopt, kErros).press(u("OK"));
      // Validation errors end the run with a message and a normal return, so the caller has to
      // look at QtdeErrosValidacao. A refused question or a missing barcode prefix throws
      // SilentAbort instead.
      g.GerarNFe();
    }
    t.rollback();
    // Looks for the message among the others, since one change may break more than one rule.
    EXPECT_TRUE(g.Merros.contains(u(caso.linha))) << g.Merros.join(u'\n').toStdString();
    EXPECT_GT(g.QtdeErrosValidacao, 0);
    EXPECT_TRUE(g.CaminhoArquivoTXT.isEmpty());
    EXPECT_TRUE(QDir(pastaTXT).isEmpty());
  }
}

TEST_F(Geracao, AlertsAreAskedAboutAndNoKeepsTheFileUnwritten) {
  // The value 0 is an alert and not an error: the user may go on, and the E record then carries 9
  // in that field.
  exec("UPDATE CLIENTE SET CLI_INDIEDEST = 0");
  const QString pergunta = u("Nota Fiscal contém Alertas. Deseja continuar assim mesmo?!");
  {
    GeradorTXT g = gerador();
    Script s;
    s->expect(std::nullopt, pergunta).answer(vd::MsgDlgBtn::No);
    EXPECT_THROW(g.GerarNFe(), vd::SilentAbort);
    EXPECT_EQ(g.QtdeAlertas, 1);
    EXPECT_TRUE(QDir(pastaTXT).isEmpty());
  }
  GeradorTXT g = gerador();
  Script s;
  // No is the active button, so confirming without reading does not generate the invoice.
  s->expect(std::nullopt, pergunta).activeButton(vd::MsgDlgBtn::No).answer(vd::MsgDlgBtn::Yes);
  g.GerarNFe();
  EXPECT_EQ(g.Merros.size(), 3);  // the alert is no longer listed
  EXPECT_TRUE(arquivo("NFe000077.txt").contains("\r\nE|Mercado Bom Preco Ltda|123456789012||9|\r\n"));
}

TEST_F(Geracao, WithoutTheSimplifiedRunTheUserConfirmsAndIsTold) {
  param("4.18.462", "Não");
  {
    GeradorTXT g = gerador();
    Script s;
    s->expect(std::nullopt, u("Tem certeza que deseja gerar a Nota Fiscal Eletrônica?")).answer(vd::MsgDlgBtn::No);
    EXPECT_THROW(g.GerarNFe(), vd::SilentAbort);
    // The question comes before anything is written: after a No even the settings file does not
    // exist.
    EXPECT_FALSE(QFile::exists(pasta.filePath(u("CAMINHONFE.TXT"))));
  }
  GeradorTXT g = gerador();
  Script s;
  // The dialogs are expected in this order: the question before the generation and the notice
  // after it.
  s->expect(std::nullopt, u("Tem certeza que deseja gerar a Nota Fiscal Eletrônica?")).answer(vd::MsgDlgBtn::Yes);
  s->expect(std::nullopt, u("Geração do arquivo da NFe concluído com sucesso!")).answer(vd::MsgDlgBtn::OK);
  g.GerarNFe();
  EXPECT_FALSE(arquivo("NFe000077.txt").isEmpty());
}

// The program's own run: settings from its folder, the generation and its audit row.
TEST_F(Geracao, TheIssuingProgramsRunWritesTheFileAndItsAuditRow) {
  // prepara() takes the output folder and the version from this file, and the 3.10 in the title
  // comes from here.
  pasta.write("CAMINHONFE.TXT", vd::cp1252::encode(u("[CONFIGURACAO]\r\nCAMINHO NFE=") + pastaTXT +
                                                   u("\r\nCAMINHO NFCE=") + pastaTXT + u("\r\nVERSAO=3.10\r\n")));
  EmissorNFe e(pasta.path());
  // The arguments and the connection have to be in place before prepara(), which uses the company
  // code for the name of its ini file, NFeVendrino01.ini.
  e.argumentos = Argumentos::deLista({"01", "000077", "NF", "1", "CAIXA01"});
  e.usaConexao(c, funcoes::kBancoFirebird);
  ASSERT_TRUE(e.prepara());
  EXPECT_TRUE(QFile::exists(pasta.filePath(u("NFeVendrino01.ini"))));
  EXPECT_EQ(e.titulo(), u("[001138] VENDRINO - Nota Fiscal Eletrônica [3.10]. (Ambiente - Produção)."));
  auto g = e.GerarNFe();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->QtdeErrosValidacao, 0);
  EXPECT_FALSE(arquivo("NFe000077.txt").isEmpty());
  // The audit text uses the NF-e number, 77, and not the padded invoice number 000077.
  EXPECT_EQ(c->selectValue(u("SELECT LOG_OBSERVACAO FROM LOGOPERACAO WHERE LOG_EMPRESA = '01' AND LOG_MODULO = "
                             "'NFeOld'"))
                .toString(),
            u("Gerando Arquivo TXT referente a NF-e: 77"));

  // A folder that does not exist is reported and GerarNFe returns no generator, so callers must
  // test the result before using it.
  e.opcoes.pastaTXT = pasta.filePath(u("nao-existe"));
  Script s;
  s->expect(std::nullopt, u("Atenção!\rCaminho para geração dos arquivos incorreto.\rVerifique por favor!\r\r"))
      .press(u("OK"));
  EXPECT_FALSE(e.GerarNFe());
}

}  // namespace
