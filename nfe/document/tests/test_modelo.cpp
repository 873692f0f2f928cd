// The document model's initial values and copies, and the writer's optional checks.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

TEST(Modelo, InitialValues) {
  TNFe n;
  // A fresh document already reports version 2.00, and VersaoStr gives it as a ready attribute
  // with two decimals, so 3.1 comes out as "3.10".
  EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 2.0);
  EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
  n.infNFe.setVersao(3.1);
  EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"3.10\""));
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
  // Address defaults differ by group: the recipient's number starts as SEM NUMERO, while the
  // pickup address starts empty.
  EXPECT_EQ(n.Dest.EnderDest.nro, QStringLiteral("SEM NUMERO"));
  EXPECT_TRUE(n.Retirada.nro.isEmpty());
  EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(n.Ide.tpNF, tnEntrada);
  EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
  EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
  auto& item = n.Det.Add();
  EXPECT_EQ(item.Imposto.ICMS.CSOSN, csosnVazio);
  EXPECT_EQ(item.Imposto.IPI.CST, ipi00);
  EXPECT_EQ(item.Imposto.PIS.CST, pis01);
  EXPECT_EQ(item.Prod.IndTot, itSomaTotalNFe);
  auto& pag = n.pag.Add();
  EXPECT_EQ(pag.tBand, bcVisa);
  EXPECT_EQ(pag.tpIntegra, tiNaoInformado);
  // The list holds one item here, so index 5 is out of range and must throw instead of growing the
  // list.
  EXPECT_THROW(n.Det.GetItem(5), std::out_of_range);
  // A one-digit fuel code is padded before the lookup, so "2" finds the entry for 02. Text that is
  // no known code, such as GNV, comes back as it is.
  item.Prod.veicProd.tpComb = QStringLiteral("2");
  EXPECT_EQ(item.Prod.veicProd.CombDescricao(), QStringLiteral("02 - GASOLINA"));
  item.Prod.veicProd.tpComb = QStringLiteral("GNV");
  EXPECT_EQ(item.Prod.veicProd.CombDescricao(), QStringLiteral("GNV"));
}

TEST(Modelo, CopyRebuildsListsAndKeepsWritersApart) {
  TNFe origem;
  origem.Ide.NFref.Add().refNFe = QStringLiteral("1");
  origem.Ide.NFref.Add().refNFe = QStringLiteral("2");
  auto& di = origem.Det.Add().Prod.DI.Add();
  di.adi.Add().nAdicao = 1;
  di.adi.Add().nAdicao = 2;
  origem.signature.DigestValue = QStringLiteral("d");
  origem.signature.Gerador.ArquivoFormatoXML = QStringLiteral("<x/>");
  TNFe destino;
  // The target starts with five references and the source has two. A copy that appended would end
  // with seven, and one that only overwrote would keep five.
  for (int i = 0; i < 5; ++i) destino.Ide.NFref.Add();
  destino.Assign(origem);
  EXPECT_EQ(destino.Ide.NFref.Count(), 2);
  EXPECT_EQ(destino.Det[0].Prod.DI[0].adi.Count(), 2);
  // Equality holds although only the source's writer has text, so generated output takes no part
  // in the comparison.
  EXPECT_TRUE(destino == origem);
  EXPECT_TRUE(destino.signature.Gerador.ArquivoFormatoXML.isEmpty());  // the writer is not copied
  // Changing the most deeply nested list shows that the copy shares no entries with its source at
  // any level on this path.
  destino.Det[0].Prod.DI[0].adi[1].nAdicao = 9;
  EXPECT_EQ(origem.Det[0].Prod.DI[0].adi[1].nAdicao, 2);
  // An unset version is copied as an explicit 2.00.
  TInfNFe v;
  TInfNFe c = v;
  EXPECT_DOUBLE_EQ(c.Versao(), 2.0);
}

TEST(Modelo, WriterOptionsNormaliseAndValidate) {
  teste::fixarRelogio();
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("MunIBGE-UF35.txt")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Each line is a seven-digit municipality code, a blank and the official name. The file name
  // carries the state code, 35 here, and the closed file must be on disk before the writer looks
  // for it.
  f.write("3550308 SAO PAULO CAPITAL\n3518800 GUARULHOS\n");
  f.close();
  TNFe n = teste::corpus()[0].montar();
  n.Emit.EnderEmit.xMun = QStringLiteral("S PAULO");
  TNFeW w(n);
  w.Opcoes.NormatizarMunicipios = true;
  w.Opcoes.PathArquivoMunicipios = dir.path() + u'/';
  w.GerarXML();
  EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<xMun>SAO PAULO CAPITAL</xMun>")));
  EXPECT_EQ(n.Emit.EnderEmit.xMun, QStringLiteral("S PAULO"));  // only the text changes

  TNFe s = teste::corpus()[5].montar();  // service item
  s.Det[0].Imposto.ISSQN.cListServ = QStringLiteral("07.14");
  TNFeW ws(s);
  ws.Opcoes.ValidarListaServicos = true;
  EXPECT_FALSE(ws.GerarXML());
  EXPECT_TRUE(ws.Gerador.ListaDeAlertas.join(u'\n').contains(QStringLiteral("ID:U06/cListServ")));

  TNFe i = teste::corpus()[0].montar();
  // Two separate faults are set up, a missing issuer registration and a recipient ISUF that fails
  // the check. Both must show up in one run, so validation cannot stop at the first.
  i.Emit.IE.clear();
  i.Dest.ISUF = QStringLiteral("161234560");
  TNFeW wi(i);
  wi.Opcoes.ValidarInscricoes = true;
  EXPECT_FALSE(wi.GerarXML());
  const QString alertas = wi.Gerador.ListaDeAlertas.join(u'\n');
  EXPECT_TRUE(alertas.contains(QStringLiteral("ID:C17/IE(Inscrição Estadual do Emitente) - Nenhum valor informado")));
  EXPECT_TRUE(alertas.contains(QStringLiteral("ID:E18/ISUF")));
}

}  // namespace
}  // namespace vd::nfe
