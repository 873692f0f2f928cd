#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "nfe/document/sat/orbesat.h"
#include "nfe/document/sat/paramsat.h"
#include "platform/core/paths.h"

namespace vd::nfe {
namespace {

// A settings file with the given text in a temporary program folder, read by a new reader.
TParamSAT ler(const QTemporaryDir& pasta, const QByteArray* texto) {
  vd::setProgramFolder(pasta.path());
  if (texto) {
    QFile f(pasta.filePath(u"ParamSAT.ini"_qs));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(*texto);
  }
  TParamSAT p;
  EXPECT_EQ(p.NomeArquivoINIParams, pasta.path() + u"/ParamSAT.ini"_qs);
  p.LerParametrosINI();
  return p;
}

TEST(ParamSAT, WithoutAFileTheDefaultsStand) {
  QTemporaryDir pasta;
  const TParamSAT p = ler(pasta, nullptr);
  EXPECT_EQ(p.SAT.PathDLL, u"C:\\SAT\\"_qs);
  EXPECT_EQ(p.SAT.CodigoUF, u"35"_qs);
  EXPECT_EQ(p.SAT.NumeroCaixa, 1);
  EXPECT_EQ(p.SAT.Porta, u"COM1"_qs);
  EXPECT_EQ(p.ConfImpressao.TipoImpressao, EscPos);
  EXPECT_EQ(p.ConfImpressao.ModeloImpressora, Epson);
  EXPECT_EQ(p.ConfImpressao.TipoImpressaoCFe, cfCompleto);
  const TOrbeSATExtratoMargem& m = p.ConfImpressao.Margem;
  EXPECT_EQ(std::tuple(m.Topo, m.Esquerda, m.Fundo, m.Direita), std::tuple(1, 4, 20, 4));
}

TEST(ParamSAT, FileValuesAreReadAndEachPrintingKeyKeepsItsOwnDefault) {
  const struct {
    const char* ini;
    TSATTipoImpressora tipo;
    TSATModeloImpressora modelo;
    TSATTipoImpressaoCFe cfe;
  } casos[] = {
      // Only the printing kind given: the model and the receipt layout stay at their own defaults.
      {"[ConfImp]\r\nTipoImpressao=1\r\n", Fortes, Epson, cfCompleto},
      {"[ConfImp]\r\nModeloImp=1\r\n", EscPos, Bematech, cfCompleto},
      {"[ConfImp]\r\nModeloImp=2\r\nTipoImpressaoCFe=1\r\n", EscPos, Epson, cfResumido},
      {"[ConfImp]\r\nTipoImpressao=0\r\nModeloImp=1\r\nTipoImpressaoCFe=0\r\n", EscPos, Bematech, cfCompleto},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ini);
    QTemporaryDir pasta;
    const QByteArray texto(c.ini);
    const TParamSAT p = ler(pasta, &texto);
    EXPECT_EQ(p.ConfImpressao.TipoImpressao, c.tipo);
    EXPECT_EQ(p.ConfImpressao.ModeloImpressora, c.modelo);
    EXPECT_EQ(p.ConfImpressao.TipoImpressaoCFe, c.cfe);
  }
  QTemporaryDir pasta;
  const QByteArray texto(
      "[SAT]\r\nModelo=0x2\r\nArqLog=sat.log\r\nPortaSAT=COM7\r\nPorta=COM9\r\nNumeroCaixa=abc\r\nUTF8=1\r\n"
      "[Emit]\r\nCNPJ=11222333000181\r\nRegTributario=3\r\n[SwH]\r\nAssinatura=XYZ\r\n"
      "[ConfImp]\r\nGaveta=1\r\nPortaEscPos=/dev/usb/lp0\r\nMargemFundo=7\r\n");
  const TParamSAT p = ler(pasta, &texto);
  EXPECT_EQ(p.SAT.Modelo, 2);
  EXPECT_EQ(p.SAT.ArqLog, QString());  // never taken from the file
  EXPECT_EQ(p.SAT.Porta, u"COM7"_qs);  // PortaSAT, not Porta
  EXPECT_EQ(p.SAT.NumeroCaixa, 1);     // not a number: the default
  EXPECT_TRUE(p.SAT.UTF8);
  EXPECT_EQ(p.EmitenteSAT.CNPJ, u"11222333000181"_qs);
  EXPECT_EQ(p.EmitenteSAT.RegTributario, 3);
  EXPECT_EQ(p.SwHSat.Assinatura, u"XYZ"_qs);
  EXPECT_EQ(p.SwHSat.CNPJ, QString());  // none built in
  EXPECT_TRUE(p.ConfImpressao.Gaveta);
  EXPECT_EQ(p.ConfImpressao.PortaEscPos, u"/dev/usb/lp0"_qs);
  EXPECT_EQ(p.ConfImpressao.Margem.Fundo, 7);
  EXPECT_EQ(p.ConfImpressao.Margem.Topo, 1);
}

TEST(ParamSAT, LerParametrosFillsThePartsGivenFromTheirOwnValues) {
  QTemporaryDir pasta;
  const QByteArray texto("[SAT]\r\nNumeroCaixa=7\r\n[Emit]\r\nIE=123\r\n");
  TParamSAT p = ler(pasta, &texto);
  TSAT sat;
  sat.CodigoUF = u"41"_qs;  // not in the file: kept
  TEmitenteSAT emitente;
  emitente.CNPJ = u"99"_qs;
  TImpressaoSAT impressao;
  TSwHSAT swh;
  swh.CNPJ = u"12"_qs;
  p.SAT.NumeroCaixa = 3;
  p.LerParametros(sat, emitente, impressao, swh);
  EXPECT_EQ(sat.NumeroCaixa, 7);
  EXPECT_EQ(sat.CodigoUF, u"41"_qs);
  EXPECT_EQ(emitente.IE, u"123"_qs);
  EXPECT_EQ(emitente.CNPJ, u"99"_qs);
  EXPECT_EQ(swh.CNPJ, u"12"_qs);
  EXPECT_EQ(p.SAT.NumeroCaixa, 3);  // the object's own parts are not touched
}

// The settings poured into the SAT component before it starts: the file beside the program, whatever file the
// object names, each missing key at the parts' own defaults.
TEST(ParamSAT, ConfigurarSATPoursTheFileIntoTheComponent) {
  QTemporaryDir pasta;
  vd::setProgramFolder(pasta.path());
  qunsetenv("VENDRINO_DRIVES");
  TParamSAT p;
  p.NomeArquivoINIParams = pasta.filePath(u"Outro.ini"_qs);
  p.SwHSat.CNPJ = u"00000000000000"_qs;  // the object's value is not what the component gets
  TOrbeSAT sat;
  sat.ArqLOG = u"OrbeSAT.log"_qs;
  // Without a file: no model, the default library folder, no software house number.
  p.ConfigurarSAT(sat);
  EXPECT_EQ(sat.Modelo(), satNenhum);
  EXPECT_TRUE(sat.ArqLOG.isEmpty());
  EXPECT_EQ(sat.NomeDLL(), pasta.path() + u"/drives/C/SAT/SAT.DLL"_qs);
  EXPECT_EQ(sat.Config.ide_CNPJ, QString());
  EXPECT_EQ(sat.Config.ide_numeroCaixa, 1);
  EXPECT_EQ(sat.Config.ide_tpAmb, taProducao);

  QFile f(pasta.filePath(u"ParamSAT.ini"_qs));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("[SAT]\r\nModelo=1\r\nPathDLL=") + QByteArray(VD_SAT_EMULADOR) +
          "\r\nNumeroCaixa=4\r\nAmbiente=1\r\nPaginaDeCodigo=1252\r\nUTF8=1\r\n[Emit]\r\nCNPJ=11222333000181\r\n"
          "IE=111\r\nIM=222\r\nRegTributario=1\r\nRegTribISSQN=6\r\nIndRatISSQN=1\r\n[SwH]\r\nCNPJ=16716114000172\r\n");
  f.close();
  for (int vez = 0; vez < 2; ++vez) {  // twice, the same state
    SCOPED_TRACE(vez);
    p.ConfigurarSAT(sat);
    EXPECT_EQ(sat.Modelo(), satDinamico_cdecl);
    EXPECT_EQ(sat.NomeDLL(), QString::fromUtf8(VD_SAT_EMULADOR));
    const TOrbeSATConfig& c = sat.Config;
    EXPECT_EQ(c.ide_numeroCaixa, 4);
    EXPECT_EQ(c.ide_tpAmb, taHomologacao);
    EXPECT_EQ(c.ide_CNPJ, u"16716114000172"_qs);
    EXPECT_EQ(std::tuple(c.emit_CNPJ, c.emit_IE, c.emit_IM), std::tuple(u"11222333000181"_qs, u"111"_qs, u"222"_qs));
    EXPECT_EQ(c.emit_cRegTrib, RTRegimeNormal);
    EXPECT_EQ(c.emit_cRegTribISSQN, TdfeRegTribISSQN(6));
    EXPECT_EQ(c.emit_indRatISSQN, irNao);
    EXPECT_TRUE(c.EhUTF8());
  }
  sat.Inicializar();
  EXPECT_TRUE(sat.Inicializado());
  // A component that refuses a property: a plain error with its message, the properties before it set.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[SAT]\r\nModelo=2\r\n");
  f.close();
  try {
    p.ConfigurarSAT(sat);
    ADD_FAILURE() << "no error";
  } catch (const EOrbeSATErro&) {
    ADD_FAILURE() << "the component's own error";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), u"Não é possível mudar o Modelo com o SAT Inicializado"_qs);
  }
  EXPECT_EQ(sat.Modelo(), satDinamico_cdecl);
  sat.DesInicializar();
}

}  // namespace
}  // namespace vd::nfe
