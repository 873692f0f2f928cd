// Routines of the sale form: password scramble, rounding, the mini-keyboard map, the version history,
// the workstation file and the start without login's refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/paths.h"
#include "riziza/demo.h"
#include "riziza/entradab.h"
#include "riziza/funcoesutil.h"
#include "riziza/rizizamain.h"
#include "riziza/savedlogin.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "riziza/versao.h"
#include "shared/acesso.h"
#include "shared/texto.h"
#include "tests/support/fixtures.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// The scramble has to undo itself because one function serves both ways: the login tests below
// store a password through it, and the demo test reads the stored one back by applying it again.
TEST(Funcoes, EmbaralhaTextoIsItsOwnInverse) {
  for (const QString& s : {QString("abc"), QString("Senha 123"), QString("ÇÃÕ-é"), QString()}) {
    const QString e = ::funcoes::EmbaralhaTexto(s);
    // Only the round trip is asked of the null string; it has no character that a scramble could
    // change.
    if (!s.isEmpty()) {
      EXPECT_NE(e, s);
    }
    EXPECT_EQ(::funcoes::EmbaralhaTexto(e), s);
  }
}

// 2.675 and 1.005 have no exact binary form and are stored slightly below their decimal value, so
// multiplying by 100, rounding and dividing back would give 2.67 and 1.00. The expected 2.68 and
// 1.01 require the value to be rounded as it reads in decimal. The pair 0.5 and -0.5 rules out
// rounding to even, which would give 0 for both.
TEST(VendaRiziza, ArredondaRoundsHalfAwayFromZero) {
  struct {
    double valor;
    int casas;
    double esperado;
  } casos[] = {{2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01},   {2.674, 2, 2.67},
               {0.5, 0, 1},      {-0.5, 0, -1},      {1.23456, 3, 1.235}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TFVendaRiziza::Arredonda(c.valor, c.casas), c.esperado) << c.valor;
}

TEST(VendaRiziza, MiniKeyboardMapIsReadByLabel) {
  Instalacao inst(Motor::Local);
  // The station file has to exist before FormCreate, which reads the mini-keyboard switch from it;
  // CarregaMiniTeclado reads the map itself later.
  inst.escreve("IMPFIS.TXT", "Nome=\r\nEmpresa=01\r\nMini Teclado=1\r\n");
  // The lines are out of order, one label is repeated and several values carry extra text, so a
  // reader that relied on line positions or took values whole would fail the checks below.
  inst.escreve("MINITECLADO.TXT",
               "[CONFIGURACAO]\r\nLeitura X=x\r\nSeta Esquerda=<\r\nSeta Direita=>\r\nOperações=o\r\n"
               "Produto1=7891000100103XYZ\r\nTecla Produto1=1\r\nCobrança2=DINHEIRO       FIM\r\n"
               "Tecla Cobrança2= d\r\nAbreCliente2=1\r\nAbreCliente3=0\r\nAbreCaixa= c\r\nLeitura X=y\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.estacao().MiniTeclado);
  venda.CarregaMiniTeclado();
  EXPECT_EQ(venda.mini.TeclaLeituraX, "y");  // the later line wins
  EXPECT_EQ(venda.mini.TeclaSetaEsquerda, "<");
  EXPECT_EQ(venda.mini.TeclaOperacoes, "o");
  // The product code is cut to 13 characters, the length of an EAN-13 bar code, so the trailing
  // XYZ is dropped.
  EXPECT_EQ(venda.mini.MiniProduto1, "7891000100103");
  EXPECT_EQ(venda.mini.TeclaProduto1, "1");
  // The payment form is a field of 15 characters: the 8 of DINHEIRO and 7 blanks are kept and FIM
  // falls outside. The blanks are not trimmed here, while the key below loses its leading one.
  EXPECT_EQ(venda.mini.MiniCobranca2, "DINHEIRO       ");
  EXPECT_EQ(venda.mini.TeclaCobranca2, "d");
  EXPECT_TRUE(venda.mini.AbreCliente2);
  EXPECT_FALSE(venda.mini.AbreCliente3);
  EXPECT_EQ(venda.mini.TeclaAbreCaixa, "c");
}

TEST(VendaRiziza, MissingMiniKeyboardFileTurnsTheModeOff) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT", "Nome=\r\nEmpresa=01\r\nMini Teclado=1\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  // Both dialogs are queued before the call because they appear while CarregaMiniTeclado runs:
  // first the question, then, after No, the notice that the mode is off.
  inst.dialogos
      ->expect(std::nullopt,
               "Arquivo de Configuração MINITECLADO.TXT não encontrado.\rDeseja Configurar o Miniteclado Agora?")
      .answer(vd::MsgDlgBtn::No);
  mensagem(*inst.dialogos, "Modo MiniTeclado Desativado!");
  // The refusal ends in an exception, so whatever the caller would do after loading the map is
  // skipped. The mode flag must already be cleared by then, as the next check shows.
  EXPECT_THROW(venda.CarregaMiniTeclado(), vd::SilentAbort);
  EXPECT_FALSE(venda.estacao().MiniTeclado);
  inst.dialogos->verifyDone();
}

TEST(Versao, HistoryKeepsRowsAndRewrites3136) {
  Instalacao inst;
  // The update's own versions would decide the caption; the history alone is under test here.
  inst.db().exec("DELETE FROM VERSAO");
  // Two rows are planted with dates and texts of their own. Number 3136 must be overwritten by the
  // history, while 3137 must survive untouched, which tells a deliberate rewrite from a general
  // refresh.
  inst.db().exec("INSERT INTO VERSAO (VER_NUMERO, VER_DATA, VER_ATUALIZACOES) VALUES ('3136', :D, 'velho')",
                 {{"D", QDate(2008, 3, 22)}});
  inst.db().exec("INSERT INTO VERSAO (VER_NUMERO, VER_DATA, VER_ATUALIZACOES) VALUES ('3137', :D, 'mantido')",
                 {{"D", QDate(2001, 1, 1)}});
  GravaVersoes(inst.db(), 11);
  EXPECT_EQ(CaptionVersao(inst.db()), "[0009] VENDRINO - Venda Balcão [Versão 3.1.4.1 - 05/09/2008]");
  auto r = inst.db().selectFirst("VER_DATA, VER_ATUALIZACOES", "FROM VERSAO WHERE VER_NUMERO = '3136'");
  ASSERT_TRUE(r);
  EXPECT_EQ(asDate(r->value("VER_DATA")), QDate(2008, 5, 14));
  EXPECT_EQ(r->value("VER_ATUALIZACOES").toString(), "Customizações realizadas entre 04/03/2008 e 14/05/2008");
  r = inst.db().selectFirst("VER_ATUALIZACOES", "FROM VERSAO WHERE VER_NUMERO = '3137'");
  EXPECT_EQ(r->value("VER_ATUALIZACOES").toString(), "mantido");
  // The full run goes over a table that already holds the rows of the shortened one. The total of
  // 24 therefore also shows that existing numbers are not added a second time.
  GravaVersoes(inst.db());
  EXPECT_EQ(inst.db().select("SELECT VER_NUMERO FROM VERSAO").size(), 24u);
  EXPECT_EQ(CaptionVersao(inst.db()), "[0009] VENDRINO - Venda Balcão [Versão 4.1.0.0 - 10/10/2011]");
}

TEST(Workstation, ImpfisSettingsAndUnknownCompany) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT",
               "Nome=DARUMA\r\nConectada=1\r\nGaveta=1\r\nPorta=COM2\r\nEmpresa=09\r\nBalança=TOLEDO\r\n"
               "Porta Balança=COM3\r\nTrabalhar Off-Line=0\r\nIdentificação do PDV=5\r\nVendedor Padrão=0007\r\n"
               "TEF=1\r\nCaminhoTEFTecBan=C:\\TEF_DISC\r\n");
  // An unknown company is reported but does not stop the start: FormCreate still succeeds and the
  // session keeps the code 09 from the file.
  mensagem(*inst.dialogos, "A Empresa informada no arquivo IMPFIS.TXT não foi encontrada!");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  inst.dialogos->verifyDone();
  EXPECT_EQ(venda.estacao().ModeloImpressora, "DARUMA");
  EXPECT_TRUE(venda.estacao().ImpressoraConectada);
  EXPECT_TRUE(venda.estacao().UsaGaveta);
  EXPECT_EQ(venda.estacao().PortaImpressora, "COM2");
  EXPECT_EQ(venda.estacao().ModeloBalanca, "TOLEDO");
  EXPECT_EQ(venda.estacao().PortaBalanca, "COM3");
  EXPECT_EQ(venda.estacao().IdentificacaoPDV, "0");  // not off-line: the identification is ignored
  // The register number stays 001 and does not follow the 5 given in the file, in line with the
  // identification being ignored above.
  EXPECT_EQ(venda.sessao().Caixa, "001");
  EXPECT_EQ(venda.estacao().VendedorPadrao, "0007");
  EXPECT_TRUE(venda.estacao().TEFConectado);
  // The answer folder is derived from the configured path by adding resp and a closing separator:
  // C:\TEF_DISC becomes C:\TEF_DISC\resp\.
  EXPECT_EQ(venda.estacao().PastaRespostaTEFDisc, "C:\\TEF_DISC\\resp\\");
  EXPECT_EQ(venda.sessao().Empresa, "09");
  // No line of the file written above gives a time-out, so 30 is the default.
  EXPECT_EQ(venda.estacao().TimeOutDataregis, 30);
}

TEST(Workstation, FirebirdConnectionFailureEndsTheStart) {
  Instalacao inst;
  inst.escreve("dbxconnections.ini", "[Vendrino]\r\nDatabase=/nao/existe/VENDRINO.FDB\r\n");
  // Caption and text are left open in the expectation because only the start of the message is
  // fixed; the check below compares that prefix.
  inst.dialogos->expect(std::nullopt, std::nullopt)
      .icon(vd::MsgDlgType::Error)
      .check([](QDialog& d) {
        EXPECT_TRUE(vd::DialogScript::textOf(d).startsWith("Erro ao tentar conectar com o VENDRINO.fdb "));
      })
      .answer(vd::MsgDlgBtn::OK);
  TFVendaRiziza venda;
  // A failed start is signalled twice, by the false result and by terminar(), and both have to
  // agree.
  EXPECT_FALSE(venda.FormCreate());
  EXPECT_TRUE(venda.terminar());
  inst.dialogos->verifyDone();
}

// One way in which the saved login is turned down. prepara damages the installation after the
// login was saved, and mensagens lists the expected messages in the order shown; an empty list
// means the login appears with no message before it.
struct CasoSemSenha {
  const char* nome;
  std::function<void(Instalacao&)> prepara;
  QStringList mensagens;
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in its
// output; without it the parameter would be shown as raw bytes.
void PrintTo(const CasoSemSenha& c, std::ostream* os) {
  *os << c.nome;
}

class SemSenha : public ::testing::TestWithParam<CasoSemSenha> {};

TEST_P(SemSenha, RefusalShowsItsMessageThenTheLogin) {
  Instalacao inst;
  inst.parametro("4.18.126", "Não");
  {
    TFVendaRiziza v;
    ASSERT_TRUE(v.FormCreate());
    // The login is saved complete and valid for every case, so a refusal can only come from what
    // prepara changes next.
    SavedLoginFile(inst.pasta()).write("0001", "ANA", ::funcoes::EmbaralhaTexto("abc"));
  }
  GetParam().prepara(inst);
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  int logins = 0;
  // The handler replaces the login window and only counts, so FormActivate returns without anyone
  // typing. Exactly one call is expected, whether or not a message came first.
  venda.mostraLogin = [&](TFEntradaB&) { ++logins; };
  for (const QString& m : GetParam().mensagens) mensagem(*inst.dialogos, m);
  venda.FormActivate();
  EXPECT_EQ(logins, 1);
  inst.dialogos->verifyDone();
}

// The last argument of abreCaixa tells whether the register is already closed. Each case breaks
// one condition and leaves the others met as far as the checks get, so that its own message is the
// one that appears.
const CasoSemSenha kCasosSemSenha[] = {
    {"CaixaDeOntem",
     [](Instalacao& i) { i.abreCaixa("001", QDate(2026, 3, 9), false); },
     {"Caixa aberto não se refere à data atual"}},
    {"CaixaFechado", [](Instalacao& i) { i.abreCaixa("001", Instalacao::hoje(), true); }, {"O Caixa 01  foi fechado."}},
    {"SemCaixa", [](Instalacao&) {}, {}},
    {"VendedorRemovido",
     [](Instalacao& i) {
       // The register is opened for today first; without it the start would fall back to the login
       // silently, as in SemCaixa, and the missing salesperson would go unnoticed.
       i.abreCaixa("001", Instalacao::hoje(), false);
       i.db().exec("DELETE FROM REPRESE WHERE REP_CODIGO = '0001'");
     },
     {"Vendedor não Cadastrado,\rFavor informar um já Cadastrado."}},
    {"SemDireito",
     [](Instalacao& i) {
       i.abreCaixa("001", Instalacao::hoje(), false);
       // Only the row of level 4.19 is removed. LOG holds a row for each right of a user, so ANA
       // is still found by her other rows and the refusal is about the right, not about an unknown
       // user.
       i.db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA' AND LOG_NIVEL = '4.19'");
     },
     {"Operação Bloqueada."}},
    {"UsuarioRemovido",
     [](Instalacao& i) { i.db().exec("DELETE FROM LOG WHERE LOG_USUARIO = 'ANA'"); },
     {"Usuário não Cadastrado."}},
    {"VerificadorAdulterado",
     [](Instalacao& i) {
       i.abreCaixa("001", Instalacao::hoje(), false);
       // Salesperson, user and scrambled password are the same as those saved by SavedLoginFile,
       // but written by hand. The refusal shows that a matching password is not enough: the file
       // must also carry what SavedLoginFile adds.
       i.escreve("LOGRIZIZA.TXT",
                 "REPRESENTANTE=0001\r\nUSUARIO=ANA\r\nSENHA=" + ::funcoes::EmbaralhaTexto("abc") + "\r\n");
     },
     {"Senha Incorreta."}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Casos, SemSenha, ::testing::ValuesIn(kCasosSemSenha),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

TEST(FuncoesComanda, PrefixFileAndTabNumbers) {
  Instalacao inst(Motor::Local);
  // With no prefix file in the folder the reader answers C and creates the file, which the next
  // line checks.
  EXPECT_EQ(TFuncoesComanda::LeCaracterPadrao(), "C");
  EXPECT_TRUE(QFile::exists(inst.arquivo("CaracterPadraoCodigoBarraComanda.ini")));
  // The prefix is matched without regard to case and the number is padded with zeros to six
  // digits: c123 gives 000123.
  EXPECT_EQ(TFuncoesComanda::ExtraiCodigoComanda("c123", "C"), "000123");
  // Only the first six digits after the prefix count, so the final 999 is dropped.
  EXPECT_EQ(TFuncoesComanda::ExtraiCodigoComanda("C000045999", "C"), "000045");
  // Blank input gives an empty code and no exception, unlike a wrong prefix or a letter among the
  // digits.
  EXPECT_EQ(TFuncoesComanda::ExtraiCodigoComanda("   ", "C"), "");
  try {
    TFuncoesComanda::ExtraiCodigoComanda("X123", "cm");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()),
              "Código informado não inicia com o caracter padrão configurado para leitura de código de barras da "
              "comanda que é: ( CM ) ");
  }
  EXPECT_THROW(TFuncoesComanda::ExtraiCodigoComanda("C12A", "C"), std::runtime_error);
  // The file is changed after C was already read from it. The next two checks pass only if the
  // prefix is read again and not kept from the first call.
  inst.escreve("CaracterPadraoCodigoBarraComanda.ini", "[CODIGO]\r\nCARACTER=CM\r\n");
  EXPECT_TRUE(TFuncoesComanda::IniciaComCaracterPadrao("cm000001"));
  EXPECT_FALSE(TFuncoesComanda::IniciaComCaracterPadrao("C000001"));
  // Empty text counts as starting with a letter, so a caller that needs a digit can rely on a
  // false result alone.
  EXPECT_TRUE(TFuncoesComanda::IniciaComLetra(""));
  EXPECT_FALSE(TFuncoesComanda::IniciaComLetra("7891"));
}

TEST(FuncoesUtil, ParameterMustExistAndDecimalsAreCut) {
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.001", "Sim");
  EXPECT_EQ(TFuncoesUtil::LeParametro(inst.db(), "4.18.001"), "Sim");
  try {
    TFuncoesUtil::LeParametro(inst.db(), "4.18.999");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()),
              "Atenção!\r\nParâmetro: '4.18.999' não localizado!\r\nOperação será cancelada!");
  }
  EXPECT_DOUBLE_EQ(TFuncoesUtil::TruncaDecimais(2, 2.789), 2.78);
  EXPECT_DOUBLE_EQ(TFuncoesUtil::TruncaDecimais(2, 2.7), 2.7);
  // The cut goes towards zero: -1.999 gives -1.99, where rounding down would give -2.00.
  EXPECT_DOUBLE_EQ(TFuncoesUtil::TruncaDecimais(2, -1.999), -1.99);
  EXPECT_DOUBLE_EQ(TFuncoesUtil::TruncaDecimais(2, 5), 5);
}

#ifdef VD_UTIL_EXE
// Runs util on an installation folder; answers its exit code.
int util(const QString& pasta, const QString& comando) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(VD_UTIL_EXE, {"--pasta=" + pasta, comando});
  // With -1 there is no time limit; false then means that the program could not be started or
  // waited for.
  if (!p.waitForFinished(-1)) return -1;
  // The exit code has no meaning after a crash, so that case also becomes -1 and cannot pass for
  // the 0 of success.
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(Demo, SeedsTheInstallationUtilPreparedAndLogsIn) {
  Instalacao inst(Motor::Local);  // only for the clock, dialogs and program folder
  QTemporaryDir raiz;
  // Expects the seeding to be refused with a message that names both the cause and the exact util
  // command, including the folder, that prepares the installation.
  auto recusa = [](const QString& pasta, const QString& trecho) {
    try {
      semeiaInstalacaoDemo(pasta);
      ADD_FAILURE() << "seeded " << pasta.toStdString();
    } catch (const std::runtime_error& e) {
      const QString texto = QString::fromStdString(e.what());
      EXPECT_TRUE(texto.contains(trecho)) << e.what();
      EXPECT_TRUE(texto.contains("util --pasta=" + pasta + " --configurar-embutido --atualizar")) << e.what();
    }
  };
  // Without util's connection files, and with a database util created but has not updated yet.
  const QString semConfig = raiz.filePath("sem-config");
  QDir().mkpath(semConfig);
  recusa(semConfig, "Arquivos de conexão não encontrados");
  const QString semTabelas = raiz.filePath("sem-tabelas");
  ASSERT_EQ(util(semTabelas, "--configurar-embutido"), 0);
  recusa(semTabelas, "A tabela EMPRESA não existe");
  // The refusal has to come before anything is written, so the folder is left without a station
  // file.
  EXPECT_FALSE(QFile::exists(semTabelas + "/IMPFIS.TXT"));

  // The update's result stands in for "--atualizar" (made once per run); util configures the folder.
  const QString pasta = raiz.filePath("demo");
  QDir().mkpath(pasta);
  ASSERT_TRUE(QFile::copy(vd::test::fullSchemaTemplate(), pasta + "/VENDRINO.FDB"));
  // QFile::copy carries over the permissions of the template, so write access is set explicitly
  // before the database is used.
  QFile::setPermissions(pasta + "/VENDRINO.FDB", QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(util(pasta, "--configurar-embutido"), 0);
  // The forms look for their files in the program folder, so it must point to the demo before
  // TFVendaRiziza is created.
  vd::setProgramFolder(pasta);
  semeiaInstalacaoDemo(pasta);
  semeiaInstalacaoDemo(pasta);  // a second run keeps what is there
  ASSERT_TRUE(QFile::exists(pasta + "/IMPFIS.TXT"));

  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.db().isFirebird());
  const auto produtos = venda.db().select("SELECT PRO_CODIGO, PRO_VALORVISTA FROM PRODUTO ORDER BY PRO_CODIGO");
  ASSERT_EQ(produtos.size(), 5u);
  EXPECT_DOUBLE_EQ(produtos[1].value("PRO_VALORVISTA").toDouble(), 8.49);
  // A sale can be typed: customer digits allowed, no typed code in messages, the walk-in customer there, a
  // weighed product and two payment forms.
  auto valor = [&](const char* sql) { return venda.db().select(sql).front().values().front().toString(); };
  EXPECT_EQ(valor("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.187'"), "Sim");
  EXPECT_EQ(valor("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.381'"), QStringLiteral("Não"));
  EXPECT_EQ(valor("SELECT CLI_RAZAO FROM CLIENTE WHERE CLI_CODIGO = '000001'"), "CONSUMIDOR");
  EXPECT_EQ(valor("SELECT PRO_PESAVEL FROM PRODUTO WHERE PRO_UNIDADE = 'KG'"), "True");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM COBRA"), "2");
  const auto senha = venda.db().selectFirst("LOG_SENHA", "FROM LOG WHERE LOG_USUARIO = :U", {{"U", "ADMIN"}});
  ASSERT_TRUE(senha);
  EXPECT_EQ(::funcoes::EmbaralhaTexto(senha->value("LOG_SENHA").toString()), "123");
  // Stands in for the user at the login window: the field events are called by hand in the order
  // the focus would cause them, then the button is pressed.
  venda.mostraLogin = [](TFEntradaB& e) {
    e.VVendedorExit();
    e.VEnt_UsuarioEnter();
    e.VEnt_Usuario->setEditText("ADMIN");
    e.VEnt_Senha->setText("123");
    e.AtivarClick();
  };
  venda.FormActivate();
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_EQ(venda.sessao().UsuarioLogado, "ADMIN");
  EXPECT_EQ(venda.sessao().Empresa, "01");
  EXPECT_EQ(venda.sessao().Caixa, "001");
  EXPECT_EQ(venda.panel(4), "VENDEDOR BALCÃO");
  // A product read by its bar code passes every check of the sale's product field, with no message, and the
  // user may open the register the sale asks for.
  venda.VPedvi_Produto->setText("7891000100103");
  EXPECT_TRUE(vd::runGuarded([&] { venda.ConsultaProdutoVenda(); }));
  EXPECT_EQ(venda.item.Produto.value("PRO_CODIGO").toString(), "0000001");
  // The counter runs from the start of the test, so zero here covers the login as well as the
  // product lookup.
  EXPECT_EQ(inst.dialogos->dialogsSeen(), 0);
  EXPECT_TRUE(::funcoes::TemPermissao("ADMIN", "4.19.02.008"));
  // The text printer writes into the installation's print folder.
  EXPECT_EQ(venda.ws.PortaImpressoraTexto, "Impressao\\CUPOM.pdf");
  EXPECT_EQ(valor("SELECT PAR_TIPOPEDIDO FROM PARAMP"), "Cupom");
  EXPECT_EQ(valor("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.244'"), "QUICK");
  EXPECT_TRUE(QFileInfo(pasta + "/Impressao").isDir());

  // A later start brings the installation up to date without resetting it: what the owner changed stays,
  // a missing demo row comes back.
  venda.db().exec("UPDATE PARAMG SET PARG_STATUS = 'Sim' WHERE PARG_CODIGO = '4.18.381'");
  venda.db().exec("UPDATE PRODUTO SET PRO_VALORVISTA = 9.99 WHERE PRO_CODIGO = '0000002'");
  venda.db().exec("DELETE FROM CLIENTE WHERE CLI_CODIGO = '000001'");
  semeiaInstalacaoDemo(pasta);
  EXPECT_EQ(valor("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.381'"), "Sim");
  EXPECT_DOUBLE_EQ(valor("SELECT PRO_VALORVISTA FROM PRODUTO WHERE PRO_CODIGO = '0000002'").toDouble(), 9.99);
  // COUNT is used because valor takes the first row without checking; a plain SELECT would have no
  // row to give if the customer had not come back.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CLIENTE WHERE CLI_CODIGO = '000001'"), "1");
  // The demo folder is deleted with raiz at the end of the test, so the program folder is pointed
  // back to that of inst.
  vd::setProgramFolder(inst.pasta());
}
#endif

}  // namespace

namespace {

class NumeroPedido : public ::testing::TestWithParam<Motor> {};

TEST_P(NumeroPedido, NextOrderNumberOfTheCompany) {
  Instalacao inst(GetParam());
  if (GetParam() == Motor::Local) {
    // The order table is created by hand for the local engine, with only the two columns the
    // numbering needs. Company and number form the key, so each company has its own sequence.
    inst.db().exec(
        "CREATE TABLE PEDIVE (PEDV_EMPRESA VARCHAR(2) NOT NULL, PEDV_NUMERO VARCHAR(6) NOT NULL, "
        "PRIMARY KEY (PEDV_EMPRESA, PEDV_NUMERO))");
    QFile::remove(inst.arquivo("ConfigBanco.ini"));
  }
  inst.db().exec("DELETE FROM PARAMG WHERE PARG_CODIGO = :C", {{"C", "4.18.266"}});
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.sessao().Empresa = "01";
  venda.sale.NovoNumeroPedido = true;
  venda.Timer1Timer();
  // The clock panel is refreshed even though the missing parameter stops the numbering in the same
  // tick.
  EXPECT_EQ(venda.panel(8), "10:00:00");
  EXPECT_EQ(venda.sale.PedidoAtual, "");  // 4.18.266 missing: the timer leaves the number alone
  inst.parametro("4.18.266", "Não");
  venda.Timer1Timer();
  EXPECT_EQ(venda.sale.PedidoAtual, "000001");
  inst.db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO) VALUES ('01', '000041')");
  // The higher number of company 02 must not count: for company 01 the next is 41 + 1 = 42, not
  // 100.
  inst.db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO) VALUES ('02', '000099')");
  venda.Timer1Timer();
  EXPECT_EQ(venda.sale.PedidoAtual, "000042");
  venda.sessao().Empresa = "0' OR '1'='1";  // a company text is a value, not SQL
  venda.Timer1Timer();
  // Bound as a value, the text matches no company and numbering starts at 1. Pasted into the
  // statement it would match every row and give 000100.
  EXPECT_EQ(venda.sale.PedidoAtual, "000001");
  // With the flag off the timer must leave the number of an order in progress alone, although
  // 000042 would be the next free one.
  venda.sale.NovoNumeroPedido = false;
  venda.sale.PedidoAtual = "000777";
  venda.Timer1Timer();
  EXPECT_EQ(venda.sale.PedidoAtual, "000777");
}

INSTANTIATE_TEST_SUITE_P(Motores, NumeroPedido, ::testing::Values(Motor::Firebird, Motor::Local),
                         [](const auto& info) { return info.param == Motor::Firebird ? "Firebird" : "Local"; });

TEST(Splash, FirstLogoFileOfTheFolderIsShown) {
  Instalacao inst(Motor::Local);
  {
    TFormSplash s;
    s.CarregaLogoSplash(s.PastaLogo);  // missing folder: created, built-in picture stays
    EXPECT_TRUE(QFileInfo(inst.arquivo("LogoSplash")).isDir());
    EXPECT_TRUE(s.logoCarregado.isEmpty());
  }
  // Both files hold a single letter, not a picture, so the test is about which name is chosen. JPG
  // wins over BMP although BMP comes first in the alphabet.
  inst.escreve("LogoSplash/LOGOSPLASH.BMP", "x");
  inst.escreve("LogoSplash/LOGOSPLASH.JPG", "x");
  TFormSplash s;
  s.FormShow();
  EXPECT_TRUE(s.logoCarregado.endsWith("LOGOSPLASH.JPG"));
  EXPECT_EQ(s.Exibido, 1);
  EXPECT_EQ(inst.sono->pauses, std::vector<int>{2000});
}

}  // namespace
