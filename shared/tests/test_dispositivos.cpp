/*
 * Checks how LeIMPFIS turns the labelled lines of IMPFIS.TXT and IMPORC.TXT into device settings,
 * and how the printer state becomes a text. The tests write the files into a temporary program
 * folder, call the reader and compare the fields of the shared context. Lines take effect in file
 * order, so an earlier line can be overruled by a later one and a failure keeps what was read
 * before it. The context also carries the hooks through which the code reports a status colour,
 * asks for the printer state and shows the message; the tests replace them with small lambdas.
 */
#include <gtest/gtest.h>

#include "platform/core/cp1252.h"
#include "shared/contexto.h"
#include "shared/dispositivos.h"
#include "shared/tests/sharedtest.h"
#include "shared/texto.h"
#include "tests/support/fixtures.h"

using namespace funcoes;
using sharedtest::u;

namespace {

class Dispositivos : public ::testing::Test {
 protected:
  void SetUp() override {
    reiniciaContexto();
    db = dados.connect();
    db->execSQL("CREATE TABLE EMPRESA (EMP_CODIGO VARCHAR(2) NOT NULL, CONSTRAINT EMPRESA PRIMARY KEY (EMP_CODIGO))");
    // Company 01 is the only one known, so a file that names any other code meets the not-found
    // notice.
    db->execSQL("INSERT INTO EMPRESA (EMP_CODIGO) VALUES ('01')");
    contexto().conexao = db;
    // Records the colours in the order they are asked for, so a test sees both the last colour and
    // how many calls were made.
    contexto().pintaStatus = [this](bool vermelho) { cores << (vermelho ? "vermelho" : "amarelo"); };
  }
  void TearDown() override { reiniciaContexto(); }
  // Joins the lines with CRLF, ends the last one as well, and encodes them in Windows-1252,
  // because the labels carry accents that the reader has to match.
  void arquivo(const char* nome, const QStringList& linhas) {
    programa.write(nome, vd::cp1252::encode(linhas.join(u("\r\n")) + u("\r\n")));
  }
  vd::test::TempProgramFolder programa;
  vd::test::TempLocalDataFolder dados;
  // Declared after dados and therefore destroyed before it: the connection goes before the folder
  // that holds its data.
  std::shared_ptr<vd::Connection> db;
  QStringList cores;
};

TEST_F(Dispositivos, ReadsTheLabelledLines) {
  arquivo("IMPFIS.TXT", {u("Nome=EPSON"),
                         u("Conectada=1"),
                         u("Gaveta="),
                         u("Porta=COM2"),
                         u("Empresa=01"),
                         u("Balança=TOLEDO"),
                         u("Porta Balança=COM3"),
                         u("Numero de Fabricação=EP0123456789"),
                         u("Cupom=1"),
                         u("PortaGaveta=LPT1"),
                         u("Impressora MFD=0"),
                         u("Mini Teclado="),
                         u("Seleciona Produto=1"),
                         u("Trabalhar Off-Line=1"),
                         u("Identificação do PDV=27"),
                         u("Vendedor Padrão=0005"),
                         u("Caminho dos Arquivos de Carga=C:\\Carga"),
                         u("Espaço entre Cupons=5"),
                         u("TEF=1"),
                         u("TEF=2"),
                         u("CaminhoTEFVisaRedecardAmex=C:\\TEF_DIAL "),
                         u("CaminhoTEFTecBan="),
                         u("VersaoSweda=1.0"),
                         u("Ativar o uso da Guilhotina=1"),
                         u("Número de Linhas de impressão de Item=12"),
                         u("TRNCENTRE Conectado=True"),
                         u("PinPad TRNCENTRE=False"),
                         u("Caminho TRNCENTRE=C:\\TRN"),
                         u("EPHARMA Conectado=False"),
                         u("Caminho EPHARMA=C:\\EPH"),
                         u("PHL Conectado=True"),
                         u("PHL Autentica= 123 "),
                         u("PHL Terminal=T1"),
                         u("ModoCondensado=1"),
                         u("Nome do Computador Servidor=SERVIDOR"),
                         u("Caminho do Banco de Dados do Servidor=C:\\Dados\\VENDRINO.FDB"),
                         u("UsuarioDB=SYSDBA"),
                         u("SenhaDB=segredo"),
                         u("TimeOutDataRegis=abc")});
  arquivo("IMPORC.TXT", {u("ModeloImpressoraPadrão=DIEBOLD"), u("ModelDiebold=IM453"), u("Modelo Bema=MP4200"),
                         u("Guilhotina=1"), u("Espaço entre Cupons=3")});
  LeIMPFIS();
  const Contexto& c = contexto();
  const ConfiguracaoDispositivos& d = c.dispositivos;
  EXPECT_EQ(d.ModeloImpressora, u("EPSON"));
  EXPECT_TRUE(d.ImpressoraConectada);
  EXPECT_FALSE(d.UsaGaveta);  // the empty column is not "1"
  EXPECT_EQ(d.PortaImpressora, u("COM2"));
  EXPECT_EQ(c.Empresa, u("01"));
  EXPECT_EQ(d.ModeloBalanca, u("TOLEDO"));
  EXPECT_EQ(d.PortaBalanca, u("COM3"));
  EXPECT_EQ(d.NumeroFabricacao, u("EP0123456789"));
  EXPECT_TRUE(d.ImprimeCupom);
  EXPECT_EQ(d.PortaGaveta, u("LPT1"));
  EXPECT_FALSE(d.ImpressoraMFD);
  EXPECT_TRUE(d.MiniTeclado);  // the empty column is not "0"
  EXPECT_TRUE(d.SelecionaProduto);
  EXPECT_TRUE(d.TrabalharOffLine);
  EXPECT_TRUE(d.ModoOffLine);
  // The file says 27, but only one column is read.
  EXPECT_EQ(d.IdentificacaoPDV, u("2"));
  // No line of the file gives Caixa directly. The next test starts from 003 and also ends at 001,
  // so an earlier value is replaced.
  EXPECT_EQ(c.Caixa, u("001"));
  EXPECT_EQ(d.VendedorPadrao, u("0005"));
  EXPECT_EQ(d.CaminhoCarga, u("C:\\Carga"));
  EXPECT_EQ(d.EspacoEntreCupons, 5);
  EXPECT_TRUE(d.TEFConectado);  // "TEF=2" leaves it
  // The path in the file ends with a space, which is trimmed before the program name is added;
  // otherwise the space would end up inside the path.
  EXPECT_EQ(d.ExecutavelTEFDial, u("C:\\TEF_DIAL\\tef_dial.exe"));
  EXPECT_EQ(d.PastaRespostaTEFDial, u("C:\\TEF_DIAL\\resp\\"));
  // An empty path still gets the fixed ending, so the field is not empty when nothing was
  // configured.
  EXPECT_EQ(d.ExecutavelTEFDisc, u("\\tef_disc.exe"));
  EXPECT_EQ(d.PastaRespostaTEFDisc, u("\\resp\\"));
  EXPECT_EQ(d.VersaoSweda, u("1.0"));
  EXPECT_TRUE(d.GuilhotinaEpson);
  EXPECT_EQ(d.LinhasItemEpson, 1);  // one column: the first digit only
  EXPECT_TRUE(d.TrnCentreConectado);
  EXPECT_FALSE(d.PinPadTrnCentre);
  EXPECT_EQ(d.ExecutavelTrnCentre, u("C:\\TRN\\ClientConnection.exe"));
  EXPECT_EQ(d.CaminhoEPharma, u("C:\\EPH"));
  EXPECT_EQ(d.ExecutavelEPharma, u("C:\\EPH\\PBMS1.exe"));
  EXPECT_TRUE(d.PharmaLinkConectado);
  EXPECT_EQ(d.PharmaLinkAutentica, u("123"));
  EXPECT_EQ(d.PharmaLinkTerminal, u("T1"));
  EXPECT_TRUE(d.ModoCondensado);
  EXPECT_EQ(d.ServidorNome, u("SERVIDOR"));
  EXPECT_EQ(d.ServidorCaminhoBanco, u("C:\\Dados\\VENDRINO.FDB"));
  EXPECT_EQ(d.ServidorUsuario, u("SYSDBA"));
  EXPECT_EQ(d.ServidorSenha, u("segredo"));
  EXPECT_EQ(d.TimeOutDataregis, 0);  // EPSON: the Dataregis line is ignored
  // From here on the values come from IMPORC.TXT and have their own fields: the same label, Espaço
  // entre Cupons, gave 5 above and gives 3 here.
  EXPECT_EQ(d.ModeloImpressoraPadrao, u("DIEBOLD"));
  EXPECT_EQ(d.SubModeloImpressoraPadrao, u("IM453"));
  EXPECT_TRUE(d.GuilhotinaImpressoraPadrao);
  EXPECT_EQ(d.EspacoEntreCuponsPadrao, 3);
  EXPECT_EQ(cores, QStringList{u("vermelho")});
}

TEST_F(Dispositivos, OrderOfLinesCompanyChecksAndDataregis) {
  sharedtest::ScriptedDialogs script;
  arquivo("IMPFIS.TXT", {u("Nome=DATAREGIS MFD"), u("Identificação do PDV=5"), u("Trabalhar Off-Line=1"),
                         u("Empresa= 7"), u("TimeOutDataRegis=xyz"), u("Versão da Epron=01.02.03")});
  contexto().Caixa = u("003");
  // One company line causes two notices, first for its form and then for the missing record.
  // Neither stops the reading, as the lines after it are still applied.
  script->expect(u("VENDRINO - Venda Balcão"), u("A Empresa informada no arquivo IMPFIS.TXT é inválida!")).press("OK");
  script->expect(u("VENDRINO - Venda Balcão"), u("A Empresa informada no arquivo IMPFIS.TXT não foi encontrada!"))
      .press("OK");
  LeIMPFIS();
  const Contexto& c = contexto();
  EXPECT_EQ(c.dispositivos.IdentificacaoPDV, u("0"));  // read before the off-line line
  EXPECT_EQ(c.Caixa, u("001"));
  // The rejected code stays in the context as written, with its leading space.
  EXPECT_EQ(c.Empresa, u(" 7"));
  // The timeout xyz is not a number, so 30 is used instead of raising an error.
  EXPECT_EQ(c.dispositivos.TimeOutDataregis, 30);
  // Five columns are read: 01.02.03 is cut to 01.02.
  EXPECT_EQ(c.dispositivos.VersaoEprom, u("01.02"));
  // The first test has the same off-line line and ends in the other colour, so that line alone
  // does not decide it.
  EXPECT_EQ(cores, QStringList{u("amarelo")});
}

TEST_F(Dispositivos, BadNumberStopsTheReadingAndKeepsWhatCameBefore) {
  arquivo("IMPFIS.TXT", {u("Nome=BEMATECH"), u("Espaço entre Cupons=x"), u("Porta=COM9")});
  // Unlike the timeout, this number has no fallback. Nothing is rolled back: the model read before
  // it stays, and Porta, which comes after it, is not reached.
  EXPECT_THROW(LeIMPFIS(), ErroConversao);
  EXPECT_EQ(contexto().dispositivos.ModeloImpressora, u("BEMATECH"));
  EXPECT_EQ(contexto().dispositivos.PortaImpressora, QString());
}

TEST_F(Dispositivos, MissingFilesChangeNothing) {
  contexto().dispositivos.ModeloImpressora = u("ORBE");
  // Neither file was written, so the reader must leave the value set above alone, raise nothing
  // and paint no status.
  LeIMPFIS();
  EXPECT_EQ(contexto().dispositivos.ModeloImpressora, u("ORBE"));
  EXPECT_TRUE(cores.isEmpty());
}

TEST_F(Dispositivos, PrinterStateText) {
  QStringList painel;
  Contexto& c = contexto();
  c.mensagemECF = [&](const QString& t) { painel << t; };
  // No hook for the printer state is set after the reset, and that reads as a failure, not as a
  // crash.
  EXPECT_EQ(EstadoECF(), u("Falha ao ler"));
  // The position in this list is the state number that the hook returns, so the order must stay as
  // it is.
  const char* nomes[] = {"Não Inicializada", "Desconhecido", "Livre",    "Venda",    "Pagamento",
                         "Relatório",        "Bloqueada",    "Requer Z", "Requer X", "Nao Fiscal"};
  for (int i = 0; i < 10; ++i) {
    c.estadoImpressora = [i] { return i; };
    EXPECT_EQ(EstadoECF(), u(nomes[i]));
  }
  // The state hook still returns 9 from the loop, so this shows that waiting for an answer takes
  // precedence over the state.
  c.aguardandoRespostaImpressora = [] { return true; };
  EXPECT_EQ(EstadoECF(), u("AguardandoResposta"));
  c.aguardandoRespostaImpressora = [] { return false; };
  // An error while talking to the printer is caught and becomes the same text as a missing hook.
  c.estadoImpressora = []() -> int { throw std::runtime_error("porta fechada"); };
  EXPECT_EQ(EstadoECF(), u("Falha ao ler"));
  c.estadoImpressora = [] { return 2; };
  AtualizaMensagemECF();
  // State 2 would read Livre, as in the message before, but with this model the text is fixed and
  // the label changes.
  c.dispositivos.ModeloImpressora = u("SAT");
  AtualizaMensagemECF();
  EXPECT_EQ(painel, (QStringList{u("Mensagem ECF: Livre"), u("Mensagem SAT: Aguarde...")}));
}

}  // namespace
