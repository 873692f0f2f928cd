#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "nfe/document/sat/orbesat.h"
#include "nfe/document/sat/tests/satemulador.h"

namespace vd::nfe {
namespace {

const QString kVenda =
    uR"(<CFe><infCFe versaoDadosEnt="0.07"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC><numeroCaixa>002</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><IE>111111111111</IE><indRatISSQN>N</indRatISSQN></emit><dest><CPF>12345678909</CPF><xNome>MARIA DA SILVA</xNome></dest><det nItem="1"><prod><cProd>001</cProd><xProd>Pão francês</xProd><CFOP>5102</CFOP><uCom>KG</uCom><qCom>1.2500</qCom><vUnCom>12.00</vUnCom><indRegra>A</indRegra></prod><imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS></imposto></det><det nItem="2"><prod><cProd>002</cProd><xProd>GASOLINA</xProd><CFOP>5656</CFOP><uCom>L</uCom><qCom>10.0000</qCom><vUnCom>5.50</vUnCom><indRegra>T</indRegra></prod><imposto/></det><total/><pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>20.00</vMP></MP></pgto><infAdic><infCpl>Obrigado</infCpl></infAdic></infCFe></CFe>)"_qs;

QString erroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOrbeSATErro& e) {
    return e.Message();
  }
  return {};
}

TEST(SATComponente, SaleAndCancellationThroughTheEmulatorReadBackWhatWasSent) {
  TOrbeSAT sat;
  sat.SetModelo(satDinamico_cdecl);
  sat.SetNomeDLL(QStringLiteral(VD_SAT_EMULADOR));
  QString codigo = u"12345678"_qs;
  sat.OnGetcodigoDeAtivacao = [&] { return codigo; };
  EXPECT_EQ(erroDe([&] { sat.ConsultarSAT(); }), u"SAT não inicializado"_qs);
  sat.Inicializar();
  EXPECT_TRUE(sat.ConsultarSAT().contains(u"|08000|"_qs));
  // The device answers with its codes before it is activated and to a wrong activation code.
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06002 - SAT ainda não ativado"_qs);
  const int antes = sat.NumeroSessao();
  EXPECT_TRUE(sat.AtivarSAT(1, u"11222333000181"_qs, 35).contains(u"|04000|"_qs));
  EXPECT_NE(sat.NumeroSessao(), antes);
  codigo = u"errado"_qs;
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06001 - Código de ativação inválido"_qs);
  codigo = u"12345678"_qs;
  EXPECT_TRUE(sat.ConsultarStatusOperacional().contains(u"|10000|"_qs));

  const QString r = sat.EnviarDadosVenda(kVenda);
  const QStringList p = r.split(u'|');
  EXPECT_EQ(p.value(0).toInt(), sat.NumeroSessao());
  const dfeCFe::TCFe& c = sat.CFe;
  EXPECT_EQ(u"CFe"_qs + c.ID, p.value(8));
  EXPECT_EQ(c.ID.size(), 44);
  EXPECT_EQ(c.modelo, 59);
  EXPECT_EQ(c.nserieSAT, kSerieEmulador);
  EXPECT_EQ(c.ideCNPJ, u"16716114000172"_qs);
  EXPECT_EQ(c.signAC, u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs);
  EXPECT_EQ(c.numeroCaixa, 2);
  EXPECT_EQ(c.emitCNPJ, u"11222333000181"_qs);
  EXPECT_EQ(c.emitIE, u"111111111111"_qs);
  EXPECT_EQ(c.destCNPJCPF, u"12345678909"_qs);
  EXPECT_EQ(c.destXNome, u"MARIA DA SILVA"_qs);
  ASSERT_EQ(c.Det.size(), 2);
  EXPECT_EQ(c.Det[0].nItem, 1);
  EXPECT_EQ(c.Det[0].Prod.xProd, u"Pão francês"_qs);
  EXPECT_EQ(c.Det[0].Prod.qCom, Currency::parse(u"1.25").value());
  EXPECT_EQ(c.Det[0].Prod.vUnCom, 12.0);
  EXPECT_FALSE(c.Det[0].Prod.EhCombustivel);
  EXPECT_EQ(c.Det[1].Prod.cProd, u"002"_qs);
  EXPECT_TRUE(c.Det[1].Prod.EhCombustivel);
  ASSERT_EQ(c.Pagto.size(), 2);
  EXPECT_EQ(c.Pagto[1].cMP, u"03"_qs);
  EXPECT_EQ(c.Pagto[1].vMP, Currency::fromUnits(20));
  EXPECT_EQ(c.vCFe, Currency::fromUnits(70));
  EXPECT_EQ(p.value(9), u"70.00"_qs);
  EXPECT_EQ(c.infCpl, u"Obrigado"_qs);
  EXPECT_FALSE(c.dhEmi.isEmpty());
  // What came back is signed with the emulator's test key.
  const qsizetype a = c.XML.indexOf(u"<infCFe"_qs), b = c.XML.indexOf(u"</infCFe>"_qs) + 9;
  const QByteArray digest =
      QCryptographicHash::hash(c.XML.mid(a, b - a).toUtf8(), QCryptographicHash::Sha256).toBase64();
  EXPECT_EQ(c.DigestValue, QString::fromLatin1(digest));
  EXPECT_EQ(c.SignatureValue,
            QString::fromLatin1(
                QMessageAuthenticationCode::hash(digest, kChaveTesteSAT, QCryptographicHash::Sha256).toBase64()));
  EXPECT_EQ(c.assinaturaQRCODE, p.value(11));

  EXPECT_EQ(erroDe([&] { sat.CancelarUltimaVenda(u"CFe"_qs + QString(44, u'1'), u"<CFeCanc/>"_qs); }),
            u"07007 - Chave de acesso não é a da última venda"_qs);
  const QString rc = sat.CancelarUltimaVenda(u"CFe"_qs + c.ID, u"<CFeCanc/>"_qs);
  EXPECT_TRUE(rc.contains(u"|07000|"_qs));
  EXPECT_TRUE(sat.CFeCancXML.contains(u"chCanc=\"CFe"_qs + c.ID + u'"'));
  EXPECT_TRUE(sat.CFeCancXML.contains(u"<vCFe>70.00</vCFe>"_qs));
  // Only the last sale, once.
  EXPECT_TRUE(erroDe([&] { sat.CancelarUltimaVenda(u"CFe"_qs + c.ID, u"<CFeCanc/>"_qs); }).startsWith(u"07007"_qs));
  EXPECT_EQ(erroDe([&] { sat.SetModelo(satNenhum); }), u"Não é possível mudar o Modelo com o SAT Inicializado"_qs);
  sat.DesInicializar();
  sat.SetModelo(satNenhum);
  EXPECT_EQ(sat.ModeloStr(), u"Não Definido"_qs);
}

TEST(SATComponente, LibraryAndModelFaultsAreNamed) {
  TOrbeSAT sat;
  EXPECT_EQ(sat.ModeloStr(), u"Não Definido"_qs);
  EXPECT_TRUE(erroDe([&] {
                sat.Inicializar();
              }).startsWith(u"Procedure: Inicializar \r\n não implementada para o SAT: Não Definido"_qs));
  sat.SetModelo(satDinamico_cdecl);
  EXPECT_EQ(sat.ModeloStr(), u"Emulador_SAT_Dinamico_cdecl"_qs);
  sat.SetModelo(satDinamico_stdcall);
  EXPECT_EQ(sat.ModeloStr(), u"Emulador_SAT_Dinamico"_qs);
  sat.SetNomeDLL(u"/nao/existe/"_qs);
  EXPECT_EQ(sat.NomeDLL(), u"/nao/existe/SAT.DLL"_qs);
  EXPECT_EQ(erroDe([&] { sat.Inicializar(); }), u"Arquivo não encontrado: /nao/existe/SAT.DLL"_qs);
  sat.SetNomeDLL(u"/opt/sat/libsat"_qs);
  EXPECT_EQ(sat.NomeDLL(), u"/opt/sat/libsat"_qs);
  sat.SetNomeDLL(u"   "_qs);
  EXPECT_EQ(sat.NomeDLL(), u"SAT.DLL"_qs);
  sat.SetNomeDLL(QStringLiteral(VD_SAT_INCOMPLETO));
  EXPECT_EQ(erroDe([&] { sat.Inicializar(); }),
            QStringLiteral("Erro ao carregar a função: TesteFimAFim na Biblioteca: %1")
                .arg(QStringLiteral(VD_SAT_INCOMPLETO)));
  EXPECT_FALSE(sat.Inicializado());
}

}  // namespace
}  // namespace vd::nfe
