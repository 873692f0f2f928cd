/*
 * Exercises the pieces around the issuing program: command-line parsing and start refusal, the
 * per-company settings files, the barcode and external issuer helpers, and the audit log with its
 * user rights. The file tests work in a temporary folder and compare either the raw bytes left on
 * disk or the values read back through an IniFile. Where a notice is expected, a scripted dialog
 * has to be prepared before the call, because the call shows the notice while it runs. The audit
 * tests need a Firebird database and share one Auditoria bound to the fixture's connection.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>

#include "nfevendrino/auditoria.h"
#include "nfevendrino/configuracao.h"
#include "nfevendrino/linhacomando.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "nfevendrino/utilitarios.h"
#include "platform/core/inifile.h"
#include "platform/ui/dialogscript.h"
#include "shared/comuns.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

using Script = sharedtest::ScriptedDialogs;

TEST(LinhaComando, ThePositionalArgumentsAndWhatTheyStart) {
  auto a = Argumentos::deLista({"01", "000123", "NC", "1", "CAIXA01", "12,50"});
  a.aplicaPadroes();
  EXPECT_EQ(a.Empresa, u("01"));
  EXPECT_EQ(a.NumeroNota, u("000123"));
  EXPECT_TRUE(a.temNumeroNota());
  EXPECT_EQ(a.NumeroInutilizar, u(""));
  EXPECT_EQ(a.ModoChamada, u(""));
  EXPECT_FALSE(a.numeroInutilizar());
  EXPECT_FALSE(a.modoWebStatus());
  // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
  // when it is empty. The decimal comma of "12,50" has to come out as 12.50.
  ASSERT_TRUE(a.troco());
  EXPECT_EQ(a.troco()->toPlain(2), u("12.50"));

  // The seventh argument is the number to void and the eighth the mode. " 58 " shows that blanks
  // around the number are dropped, "12A" that a partly numeric text gives no number instead of 12,
  // and "webstatus" that the mode is compared with its case.
  const struct {
    QStringList args;
    // True when no invoice number was given; a single blank in the second position counts as none,
    // which lets later positions be filled without naming an invoice.
    bool gestao;
    std::optional<qint64> inutilizar;
    bool webStatus;
    // The first row passes only the company, so its "NF" and its change of 0.00 come from the
    // defaults.
    const char* tipo;
    const char* troco;
  } casos[] = {
      {{"01"}, true, std::nullopt, false, "NF", "0.00"},
      {{"01", " ", "NC", "1", "CAIXA01", "0", "57"}, true, 57, false, "NC", "0.00"},
      {{"01", " ", "NC", "1", "CAIXA01", "0", " 58 "}, true, 58, false, "NC", "0.00"},
      {{"01", " ", "NC", "1", "CAIXA01", "0", "12A"}, true, std::nullopt, false, "NC", "0.00"},
      {{"01", " ", "NC", "1", "CAIXA01", "0", " ", "WebStatus"}, true, std::nullopt, true, "NC", "0.00"},
      {{"01", " ", "NC", "1", "CAIXA01", "0", " ", "webstatus"}, true, std::nullopt, false, "NC", "0.00"},
      {{"01", "000005", "NC", "1", "CAIXA01", "3.75"}, false, std::nullopt, false, "NC", "3.75"},
  };
  for (const auto& c : casos) {
    auto b = Argumentos::deLista(c.args);
    b.aplicaPadroes();
    SCOPED_TRACE(c.args.join(u'|').toStdString());
    EXPECT_EQ(!b.temNumeroNota(), c.gestao);
    EXPECT_EQ(b.numeroInutilizar(), c.inutilizar);
    EXPECT_EQ(b.modoWebStatus(), c.webStatus);
    EXPECT_EQ(b.TipoNota, u(c.tipo));
    ASSERT_TRUE(b.troco());
    EXPECT_EQ(b.troco()->toPlain(2), u(c.troco));
  }
  // Change that is not a number yields an empty optional, not zero, so a caller can tell "doze"
  // from a missing argument, which becomes 0.00.
  EXPECT_FALSE(Argumentos::deLista({"01", "1", "NC", "1", "U", "doze"}).troco());
}

// Two different refusals are told apart. An empty company, an invoice type other than NF or NC, or
// an unknown database gives the general notice, while NC on the Paradox database gives its own; NF
// is accepted on both databases.
TEST(LinhaComando, StartsTheProgramCannotServeAreRefusedWithTheirNotice) {
  const QString tipo =
      u("Atenção!\rVerifique o parâmetro de Tipo da Nota Fiscal do cadastro de Empresa e verifique o "
        "tipo do banco de dados no Util. O aplicativo será finalizado!");
  const QString paradoxNC =
      u("Atenção!\rMódulo disponível apenas para versão Vendrino Firebird\rEntre em contato com Norvik Sistemas de "
        "Informação!");
  const struct {
    const char* empresa;
    const char* tipoNota;
    const char* banco;
    // Left empty for a start that is allowed: RecusaInicio returns the notice text itself, and an
    // empty text means go on.
    QString recusa;
  } casos[] = {
      {"01", "NF", "VENDRINOfb", {}},  {"01", "NC", "VENDRINOfb", {}},
      {"01", "NF", "VENDRINOpdx", {}}, {"01", "NC", "VENDRINOpdx", paradoxNC},
      {"", "NF", "VENDRINOfb", tipo},  {"01", "CP", "VENDRINOfb", tipo},
      {"01", "NF", "OUTRO", tipo},
  };
  for (const auto& c : casos) {
    Argumentos a;
    a.Empresa = u(c.empresa);
    a.TipoNota = u(c.tipoNota);
    EXPECT_EQ(RecusaInicio(a, u(c.banco)), c.recusa) << c.empresa << c.tipoNota << c.banco;
  }
}

// Gives each test its own temporary program folder, so settings files left by one test cannot be
// picked up by another.
class Pasta : public ::testing::Test {
 protected:
  vd::test::TempProgramFolder pasta;
  QString caminho(const char* nome) const { return pasta.filePath(u(nome)); }
  // Returns the bytes undecoded, so line ends and the file's encoding are compared too. A missing
  // file reads as empty, which means that a comparison with non-empty text also proves the file
  // exists.
  QByteArray le(const char* nome) const {
    QFile f(caminho(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(Pasta, TheSingleOldSettingsFileIsTakenOverPerCompany) {
  pasta.write("NFeVendrino.ini", "[Danfe]\r\nSite=velho\r\n");
  CorrigeNFeVendrinoINI(pasta.path(), {"01"});
  EXPECT_FALSE(QFile::exists(caminho("NFeVendrino.ini")));
  EXPECT_EQ(le("NFeVendrino01.ini"), "[Danfe]\r\nSite=velho\r\n");

  // Second round with three companies. File 01 was made by the first call and has to go, or it
  // would count as that company's own settings and keep "velho". Company 02 has its own file and
  // must keep "proprio"; 01 and 03 receive "comum", and the shared file survives only under its
  // OLD name.
  pasta.write("NFeVendrino.ini", "[Danfe]\r\nSite=comum\r\n");
  pasta.write("NFeVendrino02.ini", "[Danfe]\r\nSite=proprio\r\n");
  QFile::remove(caminho("NFeVendrino01.ini"));
  CorrigeNFeVendrinoINI(pasta.path(), {"01", "02", "03"});
  EXPECT_EQ(le("NFeVendrinoOLD.ini"), "[Danfe]\r\nSite=comum\r\n");
  EXPECT_EQ(le("NFeVendrino01.ini"), "[Danfe]\r\nSite=comum\r\n");
  EXPECT_EQ(le("NFeVendrino02.ini"), "[Danfe]\r\nSite=proprio\r\n");
  EXPECT_EQ(le("NFeVendrino03.ini"), "[Danfe]\r\nSite=comum\r\n");
  EXPECT_FALSE(QFile::exists(caminho("NFeVendrino.ini")));
}

TEST_F(Pasta, ANewCompanysSettingsFileGetsTheDefaultsAndIsReadBack) {
  // The last field is the number of decimals: "3" must reach both the file and the two decimal
  // settings of the loaded configuration.
  DadosEmpresaINI d{u("loja@x.com"), u("1133334444"), u("C:\\logo.bmp"), u("www.loja.com"), u("3")};
  const ResultadoCarga r = CarregaINI(pasta.path(), u("01"), u("NF"), d);
  ASSERT_TRUE(r.encontrado);
  const vd::IniFile ini(caminho("NFeVendrino01.ini"));
  EXPECT_EQ(ini.readString(u("Danfe"), u("Email")), u("loja@x.com"));
  EXPECT_EQ(ini.readString(u("Danfe"), u("Tamanho Fonte")), u("10"));
  EXPECT_EQ(ini.readString(u("Danfe"), u("Casas Decimais Valor Unitario")), u("3"));
  EXPECT_EQ(ini.readString(u("Danfe"), u("Imprimir Detalhamento Específico")), u("True"));
  EXPECT_EQ(ini.readString(u("Ambiente"), u("Homologação")), u("False"));
  EXPECT_EQ(ini.readString(u("Ambiente"), u("Produção")), u("True"));
  // The margin is not written to the new file, so the 0.51 expected below is the fallback used
  // when the key is absent.
  EXPECT_FALSE(ini.valueExists(u("Danfe"), u("Margem Direita")));
  EXPECT_EQ(r.config.casasDecimaisProduto, 3);
  EXPECT_EQ(r.config.casasDecimaisValorUnitario, 3);
  EXPECT_TRUE(r.config.imprimeDetalhamento);
  EXPECT_FALSE(r.config.formularioContinuo);
  EXPECT_TRUE(r.config.producao);
  EXPECT_DOUBLE_EQ(r.config.margemDireita, 0.51);
  EXPECT_EQ(r.config.site, u("www.loja.com"));
}

TEST_F(Pasta, SettingsValuesOutOfTheirListsAndABrokenEnvironment) {
  // The key's accented letters are written as single Latin-1 bytes, \xe7 and \xe3, not as UTF-8.
  // The text is split so that each margin shows another form: no number, a decimal comma and a
  // decimal point.
  pasta.write("NFeVendrino01.ini",
              "[Danfe]\r\nCasas Decimais Produto=5\r\nCasas Decimais Valor Unitario=4\r\nMargem Direita=abc\r\n"
              "Margem Esquerda=1,25\r\nMargem Superior=0.9\r\nTipo Danfe NFCe=DANFeNFCeA4\r\n"
              "[Ambiente]\r\nProdu\xe7\xe3o=False\r\n");
  ResultadoCarga r = CarregaINI(pasta.path(), u("01"), u("NC"), {});
  EXPECT_EQ(r.config.casasDecimaisProduto, 2);  // "5" leaves the list's entry
  EXPECT_EQ(r.config.casasDecimaisValorUnitario, 4);
  // "abc" falls back to the same 0.51 as a missing key, while 1,25 and 0.9 are both understood.
  EXPECT_DOUBLE_EQ(r.config.margemDireita, 0.51);
  EXPECT_DOUBLE_EQ(r.config.margemEsquerda, 1.25);
  EXPECT_DOUBLE_EQ(r.config.margemSuperior, 0.9);
  EXPECT_EQ(r.config.tipoDanfe, u("DANFeNFCeA4"));
  EXPECT_FALSE(r.config.producao);

  // Without the environment the choice on the form stays.
  r = CarregaINI(pasta.path(), u("01"), u("NC"), {}, false, true);
  // The file still says False here, so True can only come from the values passed in the call.
  EXPECT_TRUE(r.config.producao);

  // "Sim" is no environment value: the file is made again with the defaults.
  vd::IniFile(caminho("NFeVendrino01.ini")).writeString(u("Ambiente"), u("Produção"), u("Sim"));
  r = CarregaINI(pasta.path(), u("01"), u("NC"), {});
  EXPECT_TRUE(r.config.producao);
  const vd::IniFile ini(caminho("NFeVendrino01.ini"));
  EXPECT_EQ(ini.readString(u("Ambiente"), u("Produção")), u("True"));
  // The "abc" margin written at the start is gone, which shows that the whole file was replaced
  // and not just the environment key.
  EXPECT_FALSE(ini.valueExists(u("Danfe"), u("Margem Direita")));
}

TEST_F(Pasta, TheOlderProgramsFileIsTakenOverAndAMissingOneThatCannotBeMadeEndsTheProgram) {
  pasta.write("NFeOld.ini", "[Ambiente]\r\nProdu\xe7\xe3o=False\r\n");
  // Company 02 has no file yet. False differs from the default of a new file, so it proves that
  // the old content was carried over.
  EXPECT_FALSE(CarregaINI(pasta.path(), u("02"), u("NF"), {}).config.producao);
  EXPECT_FALSE(QFile::exists(caminho("NFeOld.ini")));
  EXPECT_TRUE(QFile::exists(caminho("NFeVendrino02.ini")));

  // A folder below a plain file: nothing can be created there.
  const QString somenteLeitura = pasta.write("arquivo", "x") + u("/sub");
  Script s;
  s->expect(std::nullopt, u("ATENÇÃO! Arquivo de configuração NFeVendrino.ini não encontrado na pasta do sistema. "
                            "Por favor verifique!"))
      .press(u("OK"));
  EXPECT_FALSE(CarregaINI(somenteLeitura, u("01"), u("NF"), {}).encontrado);
}

TEST_F(Pasta, ServiceStatusAndIssuerFolders) {
  GravaStatusServico(pasta.path(), false);
  EXPECT_EQ(vd::IniFile(caminho("WebServSt.ini")).readString(u("WebServSt"), u("ServerOn")), u("0"));
  GravaStatusServico(pasta.path(), true);
  EXPECT_EQ(vd::IniFile(caminho("WebServSt.ini")).readString(u("WebServSt"), u("ServerOn")), u("1"));

  const QString emissor = pasta.filePath(u("Arquivos Emissor NFe"));
  EXPECT_TRUE(CriaPastasEmissorNFe(emissor));
  for (const char* sub : {"PathCan", "PathDPEC", "PathInu", "PathEvento", "XMLs", "XML_PDF"})
    EXPECT_TRUE(QDir(emissor).exists(u(sub))) << sub;
}

// The check digit follows the EAN weights. For 789100010010 the digits weighted 1, 3, 1, 3... add
// up to 47, and 3 more reach 50, so 3 is right and 4 is not. For the eight-digit 9638507 the
// weights start with 3, the sum is 86 and the digit is 4.
TEST(Utilitarios, BarcodeCheckDigit) {
  const struct {
    const char* codigo;
    // The item's own code must match as well: 7891000200209 has a correct digit but belongs to
    // another item. A leading zero in front of the thirteen digits is ignored, as in
    // 07891000100103.
    const char* item;
    bool valido;
  } casos[] = {
      {"7891000100103", "7891000100103", true},
      {"7891000100104", "7891000100104", false},
      {"96385074", "96385074", true},
      {"96385075", "96385075", false},
      {"7891000100103", "07891000100103", true},
      {"7891000100103", "7891000200209", false},
      {"78910001001O3", "7891000100103", false},
      {"", "", false},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoBarrasValido(u(c.codigo), u(c.item)), c.valido) << c.codigo;
}

// The configured issuer program is started by its absolute path with its arguments, without a shell, and
// only from the installation's folders.
TEST(Utilitarios, TheExternalIssuerProgramRunsOnlyFromTheInstallation) {
  vd::test::TempProgramFolder pasta;
  funcoes::reiniciaContexto();
  const QString programa = pasta.write("emissor.sh", "#!/bin/sh\nexit 0\n");
  // The script needs the owner's execute bit, or the start would fail for a reason that has
  // nothing to do with the path.
  QFile::setPermissions(programa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(IniciaEmissorExterno(u("\"") + programa + u("\" --nota 1"), u("NF")), InicioEmissor::Iniciado);

  const QString falha =
      u("Houve um erro na tentativa de iniciar o aplicativo\rPor favor verifique o caminho "
        "cadastrado,tente reiniciar a máquina ou reinstale o aplicativo!\r\r");
  // A program outside the folder, a name without its path, and the right program followed by a
  // shell command. The last one fails because the semicolon is taken as part of the text, not as a
  // separator.
  for (const QString& linha : {u("/bin/sh -c 'touch ") + pasta.filePath(u("injetado")) + u("'"), u("emissor.sh"),
                               programa + u("; touch ") + pasta.filePath(u("injetado"))}) {
    Script s;
    s->expect(std::nullopt, falha).press(u("OK"));
    EXPECT_EQ(IniciaEmissorExterno(linha, u("NF")), InicioEmissor::Falhou) << linha.toStdString();
  }
  // Two of the lines would create this file if a shell ran them, so its absence shows that failure
  // was not merely reported after the fact.
  EXPECT_FALSE(QFile::exists(pasta.filePath(u("injetado"))));
  {
    Script s;
    s->expect(std::nullopt, u("Caminho do aplicativo de Emissor Nota Fiscal do Consumidor Eletrônica não está "
                              "configurado.\rPor favor verifique!\r\r"))
        .press(u("OK"));
    // Blanks alone count as not configured, and the type NC selects the consumer invoice wording
    // of the notice.
    EXPECT_EQ(IniciaEmissorExterno(u("  "), u("NC")), InicioEmissor::NaoConfigurado);
  }
}

class Auditorias : public nfetest::BancoNFe {
 protected:
  // The base set-up comes first because it provides the connection c, which Auditoria receives as
  // a plain pointer.
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.381", "Não");
    auditoria = {c.get(), u("01"), u("CAIXA01"), true};
  }
  Auditoria auditoria;
};

TEST_F(Auditorias, AuditRowsCarryTheUserTheModuleAndTheWorkstation) {
  // The first argument lands in LOG_PEDIDO and the second in LOG_CLIENTE, so 000123 is found in
  // the customer column and 000009 in the order column.
  auditoria.LogOperacao(u(""), u("000123"), u("Gerando Arquivo TXT referente a NF-e: 77"));
  auditoria.LogOperacao(u("000009"), u(""), u("Outra"));
  const vd::ResultSet rs = c->select(
      "SELECT LOG_CODIGO, LOG_USUARIO, LOG_PEDIDO, LOG_OBSERVACAO, LOG_CLIENTE, LOG_MODULO, LOG_MAQUINA, LOG_DATA FROM "
      "LOGOPERACAO WHERE LOG_EMPRESA = '01' ORDER BY LOG_CODIGO");
  ASSERT_EQ(rs.rows.size(), 2);
  // Codes grow with each row, which is what makes ORDER BY LOG_CODIGO return the rows in the order
  // written.
  EXPECT_LT(rs.rows[0][0].toLongLong(), rs.rows[1][0].toLongLong());
  EXPECT_EQ(rs.rows[0][1].toString(), u("CAIXA01"));
  EXPECT_EQ(rs.rows[0][3].toString(), u("Gerando Arquivo TXT referente a NF-e: 77"));
  EXPECT_EQ(rs.rows[0][4].toString(), u("000123"));
  EXPECT_EQ(rs.rows[0][5].toString(), u("NFeOld"));
  EXPECT_EQ(rs.rows[0][6].toString(), funcoes::NomeComputador());
  EXPECT_FALSE(rs.rows[0][7].isNull());
  EXPECT_EQ(rs.rows[1][2].toString(), u("000009"));
}

TEST_F(Auditorias, AnAuditRowThatCannotBeWrittenIsReportedAndTheWorkGoesOn) {
  vd::test::TempFirebirdDatabase vazio;
  // Declared after the database so that the connection is destroyed before it.
  auto outra = vazio.connect();
  Auditoria semTabela{outra.get(), u("01"), u("CAIXA01"), true};
  Script s;
  s->expect(std::nullopt, u("Erro ao gravar transação!\rVerifique se o seu banco realmente é Firebird!\r\r"))
      .press(u("OK"));
  // Nothing is asserted afterwards: the test passes when the notice is answered and the call
  // returns without throwing.
  semTabela.LogOperacao({}, {}, u("x"));
}

TEST_F(Auditorias, RightsOfTheCommandLinesUser) {
  // A right is a row pairing the user with the code; the user is the one given to Auditoria in the
  // set-up.
  c->execSQL("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.01.001')");
  EXPECT_TRUE(auditoria.TestaAcesso(u("4.32.01.001")));
  EXPECT_FALSE(auditoria.TestaAcessoSemMensagem(u("4.32.02.006")));
  EXPECT_FALSE(auditoria.TestaAcesso(u("4.01.11.011")));  // refused without a notice
  Script s;
  s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
  // The same missing right as in the silent check above, now with the notice that sets the two
  // methods apart.
  EXPECT_FALSE(auditoria.TestaAcesso(u("4.32.02.006")));
}

}  // namespace
