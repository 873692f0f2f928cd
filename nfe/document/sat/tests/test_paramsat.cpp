#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
  EXPECT_EQ(p.SwHSat.CNPJ, u"11222333000181"_qs);
  EXPECT_TRUE(p.ConfImpressao.Gaveta);
  EXPECT_EQ(p.ConfImpressao.PortaEscPos, u"/dev/usb/lp0"_qs);
  EXPECT_EQ(p.ConfImpressao.Margem.Fundo, 7);
  EXPECT_EQ(p.ConfImpressao.Margem.Topo, 1);
}

}  // namespace
}  // namespace vd::nfe
