/*
 * Drives TOrbeSAT against the emulator library, loaded by file name as a maker's library would be,
 * from activation through sales, cancellations, blocking, network settings, filing, events and the
 * log. A call sends its data to the emulator, gets back a reply of fields separated by bars, and
 * either fills the component's models from it or throws with the reply's code and message. The
 * emulator's state outlives each component, so tests that change the code, the signature or the
 * block put them back. The first test expects a device that was not yet activated and therefore
 * has to run before the others in the same process.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "nfe/document/sat/orbesat.h"
#include "nfe/document/sat/tests/satemulador.h"

namespace vd::nfe {
namespace {

// The request leaves the totals empty for the device to fill: 1.25 at 12.00 is 15.00 and 10 at
// 5.50 is 55.00, so 70.00 is expected back, the same as the two payments together. Other tests
// replace pieces of this text by exact match, so its wording and spacing matter to them.
const QString kVenda =
    uR"(<CFe><infCFe versaoDadosEnt="0.07"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC><numeroCaixa>002</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><IE>111111111111</IE><indRatISSQN>N</indRatISSQN></emit><dest><CPF>12345678909</CPF><xNome>MARIA DA SILVA</xNome></dest><det nItem="1"><prod><cProd>001</cProd><xProd>Pão francês</xProd><CFOP>5102</CFOP><uCom>KG</uCom><qCom>1.2500</qCom><vUnCom>12.00</vUnCom><indRegra>A</indRegra></prod><imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS></imposto></det><det nItem="2"><prod><cProd>002</cProd><xProd>GASOLINA</xProd><CFOP>5656</CFOP><uCom>L</uCom><qCom>10.0000</qCom><vUnCom>5.50</vUnCom><indRegra>T</indRegra></prod><imposto/></det><total/><pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>20.00</vMP></MP></pgto><infAdic><infCpl>Obrigado</infCpl></infAdic></infCFe></CFe>)"_qs;

// Turns the component's error into its message, so an expected refusal fits on one line. An empty
// result means that nothing was thrown; an exception of another type passes through and fails the
// test.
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
  // The component asks for the code through this function, and the variable is captured by
  // reference. Assigning to it later is enough to make the next call use a wrong code.
  sat.OnGetcodigoDeAtivacao = [&] { return codigo; };
  EXPECT_EQ(erroDe([&] { sat.ConsultarSAT(); }), u"SAT não inicializado"_qs);
  sat.Inicializar();
  EXPECT_TRUE(sat.ConsultarSAT().contains(u"|08000|"_qs));
  // The device answers with its codes before it is activated and to a wrong activation code.
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06002 - SAT ainda não ativado"_qs);
  // Activation is a new call to the device and must get a session number of its own.
  const int antes = sat.NumeroSessao();
  EXPECT_TRUE(sat.AtivarSAT(1, u"11222333000181"_qs, 35).contains(u"|04000|"_qs));
  EXPECT_NE(sat.NumeroSessao(), antes);
  codigo = u"errado"_qs;
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06001 - Código de ativação inválido"_qs);
  codigo = u"12345678"_qs;
  EXPECT_TRUE(sat.ConsultarStatusOperacional().contains(u"|10000|"_qs));

  const QString r = sat.EnviarDadosVenda(kVenda);
  const QStringList p = r.split(u'|');
  // Field 0 of the reply echoes the session number of the call. The fields used below are 8 for
  // the prefixed key, 9 for the total and 11 for the QR signature.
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
  // The request carried no total, so this amount was worked out on the device's side from the two
  // items.
  EXPECT_EQ(c.vCFe, Currency::fromUnits(70));
  EXPECT_EQ(p.value(9), u"70.00"_qs);
  EXPECT_EQ(c.infCpl, u"Obrigado"_qs);
  EXPECT_FALSE(c.dhEmi.isEmpty());
  // What came back is signed with the emulator's test key.
  const qsizetype a = c.XML.indexOf(u"<infCFe"_qs), b = c.XML.indexOf(u"</infCFe>"_qs) + 9;
  const QByteArray digest =
      QCryptographicHash::hash(c.XML.mid(a, b - a).toUtf8(), QCryptographicHash::Sha256).toBase64();
  EXPECT_EQ(c.DigestValue, QString::fromLatin1(digest));
  // The HMAC is taken over the base64 text of the digest, not over its 32 raw bytes, because
  // digest was already encoded above.
  EXPECT_EQ(c.SignatureValue,
            QString::fromLatin1(
                QMessageAuthenticationCode::hash(digest, kChaveTesteSAT, QCryptographicHash::Sha256).toBase64()));
  EXPECT_EQ(c.assinaturaQRCODE, p.value(11));

  // The refusal depends on the key alone: 44 ones is a well-formed key, but not that of the last
  // sale.
  EXPECT_EQ(erroDe([&] { sat.CancelarUltimaVenda(u"CFe"_qs + QString(44, u'1'), u"<CFeCanc/>"_qs); }),
            u"07007 - Chave de acesso não é a da última venda"_qs);
  // A request without its identification is refused; the one written from the model is taken.
  EXPECT_TRUE(erroDe([&] { sat.CancelarUltimaVenda(u"CFe"_qs + c.ID, u"<CFeCanc/>"_qs); }).startsWith(u"07010"_qs));
  // The model is emptied first so that nothing from an earlier reading ends up in the request. The
  // call without arguments writes its request from this model, and the device's signed document
  // then replaces its content.
  sat.CFeCanc = {};
  sat.CFeCanc.chCanc = c.ID;
  sat.CFeCanc.ideCNPJ = c.ideCNPJ;
  sat.CFeCanc.signAC = c.signAC;
  sat.CFeCanc.numeroCaixa = c.numeroCaixa;
  const QString rc = sat.CancelarUltimaVenda();
  EXPECT_TRUE(rc.contains(u"|07000|"_qs));
  EXPECT_EQ(sat.CFeCanc.chCanc, c.ID);
  EXPECT_EQ(sat.CFeCanc.vCFe, Currency::fromUnits(70));
  // Only the last sale, once.
  EXPECT_TRUE(erroDe([&] { sat.CancelarUltimaVenda(u"CFe"_qs + c.ID, u"<CFeCanc/>"_qs); }).startsWith(u"07007"_qs));
  // The model decides how the library is called, so it cannot change while a library is in use; it
  // has to be released first, as done next.
  EXPECT_EQ(erroDe([&] { sat.SetModelo(satNenhum); }), u"Não é possível mudar o Modelo com o SAT Inicializado"_qs);
  sat.DesInicializar();
  sat.SetModelo(satNenhum);
  EXPECT_EQ(sat.ModeloStr(), u"Não Definido"_qs);
}

TEST(SATComponente, LibraryAndModelFaultsAreNamed) {
  TOrbeSAT sat;
  EXPECT_EQ(sat.ModeloStr(), u"Não Definido"_qs);
  // Without a model there is no library to load, and the error names both the operation and the
  // missing model.
  EXPECT_TRUE(erroDe([&] {
                sat.Inicializar();
              }).startsWith(u"Procedure: Inicializar \r\n não implementada para o SAT: Não Definido"_qs));
  sat.SetModelo(satDinamico_cdecl);
  EXPECT_EQ(sat.ModeloStr(), u"Emulador_SAT_Dinamico_cdecl"_qs);
  sat.SetModelo(satDinamico_stdcall);
  EXPECT_EQ(sat.ModeloStr(), u"Emulador_SAT_Dinamico"_qs);
  // A name ending in a separator is taken as a folder and gets the default file name. A full path
  // is kept as given, even without an extension, and a blank name falls back to the default file
  // name alone.
  sat.SetNomeDLL(u"/nao/existe/"_qs);
  EXPECT_EQ(sat.NomeDLL(), u"/nao/existe/SAT.DLL"_qs);
  EXPECT_EQ(erroDe([&] { sat.Inicializar(); }), u"Arquivo não encontrado: /nao/existe/SAT.DLL"_qs);
  sat.SetNomeDLL(u"/opt/sat/libsat"_qs);
  EXPECT_EQ(sat.NomeDLL(), u"/opt/sat/libsat"_qs);
  sat.SetNomeDLL(u"   "_qs);
  EXPECT_EQ(sat.NomeDLL(), u"SAT.DLL"_qs);
  // This library lacks one of the expected functions. The load has to fail as a whole and name the
  // function, and the component must stay uninitialised instead of being left half bound.
  sat.SetNomeDLL(QStringLiteral(VD_SAT_INCOMPLETO));
  EXPECT_EQ(erroDe([&] { sat.Inicializar(); }),
            QStringLiteral("Erro ao carregar a função: TesteFimAFim na Biblioteca: %1")
                .arg(QStringLiteral(VD_SAT_INCOMPLETO)));
  EXPECT_FALSE(sat.Inicializado());
}

}  // namespace
}  // namespace vd::nfe

namespace vd::nfe {
namespace {

// A component on the emulator, activated with the code it is asked for. The emulator's state lives
// as long as the test program: every test leaves it activated with this code, unblocked.
struct SatAtivo {
  // The code function captures this object, so a SatAtivo must not be copied or moved. A test may
  // change codigo to send a wrong code, but the emulator itself has to end up on the original one.
  TOrbeSAT sat;
  QString codigo = u"12345678"_qs;
  SatAtivo() {
    sat.SetModelo(satDinamico_stdcall);
    sat.SetNomeDLL(QStringLiteral(VD_SAT_EMULADOR));
    sat.OnGetcodigoDeAtivacao = [this] { return codigo; };
    sat.Inicializar();
    sat.AtivarSAT(1, u"11222333000181"_qs, 35);  // 04003 when an earlier test activated it
  }
};

TEST(SATCancelamento, TheRequestWrittenFromTheModelReadsBackEqualAndTheDevicesDocumentKeepsIt) {
  dfeCFeCanc::TCFeCanc pedido;
  pedido.chCanc = u"35150811222333000181599000040190000011234567"_qs;
  pedido.ideCNPJ = u"16716114000172"_qs;
  // The signature holds characters that XML reserves, so the test covers escaping on writing and
  // unescaping on reading.
  pedido.signAC = u"SGR-SAT <SISTEMA> & RETAGUARDA"_qs;
  pedido.numeroCaixa = 2;
  pedido.destCNPJCPF = u"12345678909"_qs;
  const QString xml = dfeCFeCanc::GerarXML(pedido);
  // The written form differs from the model in three ways: the key gains its CFe prefix, the till
  // number 2 is padded to 002, and groups without content are still written as empty elements.
  EXPECT_EQ(xml,
            u"<CFeCanc><infCFe chCanc=\"CFe35150811222333000181599000040190000011234567\"><ide><CNPJ>16716114000172"
            u"</CNPJ><signAC>SGR-SAT &lt;SISTEMA&gt; &amp; RETAGUARDA</signAC><numeroCaixa>002</numeroCaixa></ide>"
            u"<emit/><dest><CPF>12345678909</CPF></dest><total/><infAdic/></infCFe></CFeCanc>"_qs);
  dfeCFeCanc::TCFeCanc lido;
  dfeCFeCanc::LerTextoXML(lido, xml);
  // Reading stores the source text in the model, while the request built by hand has none; it is
  // cleared so that the two can be equal.
  lido.XML.clear();
  EXPECT_EQ(lido, pedido);

  // Through the device: a sale, then its cancellation; what the device signs carries the request.
  SatAtivo s;
  // Only the last sale can be cancelled, so this test makes one of its own instead of relying on
  // what an earlier test left in the emulator.
  s.sat.EnviarDadosVenda(kVenda);
  const QString venda = s.sat.CFe.ID;
  pedido.chCanc = venda;
  s.sat.CFeCanc = pedido;
  EXPECT_TRUE(s.sat.CancelarUltimaVenda().contains(u"|07000|"_qs));
  const dfeCFeCanc::TCFeCanc& c = s.sat.CFeCanc;
  EXPECT_EQ(c.chCanc, venda);
  EXPECT_EQ(c.ideCNPJ, pedido.ideCNPJ);
  EXPECT_EQ(c.signAC, pedido.signAC);
  EXPECT_EQ(c.numeroCaixa, 2);
  EXPECT_EQ(c.destCNPJCPF, u"12345678909"_qs);
  EXPECT_EQ(c.ID.size(), 44);
  // The cancellation is a document in its own right, with its own key; the sale's key appears in
  // it only as chCanc.
  EXPECT_NE(c.ID, venda);
  EXPECT_EQ(c.modelo, 59);
  EXPECT_EQ(c.vCFe, Currency::fromUnits(70));
  EXPECT_FALSE(c.dhEmi.isEmpty());
  // The request had an empty emit group, so the issuer in the signed document was filled in by the
  // device.
  EXPECT_EQ(c.emitCNPJ, u"11222333000181"_qs);
  const qsizetype a = c.XML.indexOf(u"<infCFe"_qs), b = c.XML.indexOf(u"</infCFe>"_qs) + 9;
  EXPECT_EQ(c.DigestValue,
            QString::fromLatin1(
                QCryptographicHash::hash(c.XML.mid(a, b - a).toUtf8(), QCryptographicHash::Sha256).toBase64()));
  // Read again from its own text, the document is the same.
  dfeCFeCanc::TCFeCanc denovo;
  // Here the text is not cleared: both models were read from the same XML, so even that member has
  // to agree.
  dfeCFeCanc::LerTextoXML(denovo, c.XML);
  EXPECT_EQ(denovo, c);
}

TEST(SATComponente, ASaleWithItemTaxesAndNotesReadsBackWhatWasSent) {
  SatAtivo s;
  QString pedido = kVenda;
  // Only the fuel item has an empty imposto element, so this replacement touches that item alone.
  // It puts the note after the closing prod tag, and the next two replacements move that tag: the
  // first drops it after indRegra, the second writes it again after the note.
  pedido.replace(
      u"<imposto/>"_qs,
      uR"(<obsFiscoDet xCampoDet="Cod.Produto ANP"><xTextoDet>320102001</xTextoDet></obsFiscoDet><imposto><vItem12741>12.30</vItem12741><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS><PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>1.00</vPIS></PISQtde></PIS><PISST><vBC>55.00</vBC><pPIS>0.0065</pPIS><vPIS>0.36</vPIS></PISST><COFINS><COFINSAliq><CST>01</CST><vBC>55.00</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>4.18</vCOFINS></COFINSAliq></COFINS><ISSQN><vBC>1.00</vBC><vAliq>2.00</vAliq><cListServ>1401</cListServ><indIncFisc>1</indIncFisc></ISSQN></imposto><infAdProd>Bomba 3</infAdProd>)"_qs);
  // The fuel item's notes belong inside its product.
  pedido.replace(u"<indRegra>T</indRegra></prod>"_qs, u"<indRegra>T</indRegra>"_qs);
  pedido.replace(u"</xTextoDet></obsFiscoDet><imposto>"_qs, u"</xTextoDet></obsFiscoDet></prod><imposto>"_qs);
  // The request is read on its own first, and the items found there are what the device's document
  // is compared with. The checks on single fields guard against both readings being empty in the
  // same way.
  dfeCFe::TCFe enviado;
  dfeCFe::LerTextoXML(enviado, pedido);
  ASSERT_EQ(enviado.Det.size(), 2);
  ASSERT_EQ(enviado.Det[1].Prod.obsFiscoDet.size(), 1);
  // The code 500 sits inside the element ICMSSN102, so it must be taken from CSOSN and not from
  // the element's name.
  EXPECT_EQ(enviado.Det[1].Imposto.ICMS.CSOSN, csosn500);
  EXPECT_EQ(enviado.Det[1].Imposto.COFINS.vCOFINS, Currency::parse(u"4.18").value());
  EXPECT_EQ(enviado.Det[1].infAdProd, u"Bomba 3"_qs);

  s.sat.EnviarDadosVenda(pedido);
  EXPECT_TRUE(s.sat.CFe.Det == enviado.Det);
  // The added taxes do not enter the total, which is still quantity times price: 15.00 plus 55.00.
  EXPECT_EQ(s.sat.CFe.vCFe, Currency::fromUnits(70));
}

TEST(SATOperacoes, BlockAssociationCodeChangeAndNetworkChangeWhatTheDeviceDoes) {
  SatAtivo s;
  TOrbeSAT& sat = s.sat;

  // Blocked, the device refuses sales and says so in its status; unblocked, it sells again.
  EXPECT_TRUE(sat.BloquearSAT().contains(u"|16000|"_qs));
  // Blocking is not repeatable: a second call is refused with a code of its own, and so is
  // unblocking a device that is not blocked.
  EXPECT_EQ(erroDe([&] { sat.BloquearSAT(); }), u"16003 - SAT já bloqueado"_qs);
  sat.ConsultarStatusOperacional();
  // The status reports 2 for blocked and, further down, 0 for in operation. Status is filled by
  // the call before it, so it has to be asked for again after each change.
  EXPECT_EQ(sat.Status.ESTADO_OPERACAO, 2);
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06003 - SAT bloqueado pelo contribuinte"_qs);
  EXPECT_TRUE(sat.DesbloquearSAT().contains(u"|17000|"_qs));
  EXPECT_EQ(erroDe([&] { sat.DesbloquearSAT(); }), u"17003 - SAT não está bloqueado"_qs);
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Status.ESTADO_OPERACAO, 0);
  sat.EnviarDadosVenda(kVenda);
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Status.ULTIMO_CFe, sat.CFe.ID);

  // Once the program's signature is associated, a sale signed otherwise is refused.
  EXPECT_EQ(erroDe([&] { sat.AssociarAssinatura(u"16716114000172"_qs + u"99999999000191"_qs, u"OUTRA"_qs); }),
            u"13002 - Erro de comunicação com a SEFAZ - CNPJ não confere"_qs);
  EXPECT_TRUE(sat.AssociarAssinatura(u"16716114000172"_qs + u"11222333000181"_qs, u"OUTRA ASSINATURA"_qs)
                  .contains(u"|13000|"_qs));
  EXPECT_EQ(erroDe([&] { sat.EnviarDadosVenda(kVenda); }), u"06010 - Assinatura do AC inválida"_qs);
  // The association now holds the other signature, and a sale passes only when its signAC carries
  // the same text.
  QString venda = kVenda;
  venda.replace(u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs, u"OUTRA ASSINATURA"_qs);
  EXPECT_TRUE(sat.EnviarDadosVenda(venda).contains(u"|06000|"_qs));
  // The end-to-end test signs a CF-e without taking a sale's place.
  const QString ultima = sat.CFe.ID;
  // The test document replaces sat.CFe, which is why the last sale's key was copied beforehand.
  // The status must still name that sale.
  EXPECT_TRUE(sat.TesteFimAFim(venda).contains(u"|09000|"_qs));
  EXPECT_EQ(sat.CFe.Det.size(), 2);
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Status.ULTIMO_CFe, ultima);
  // Puts back the signature that kVenda carries. The association stays in the emulator after this
  // test, and without this call later sales would be refused with 06010.
  sat.AssociarAssinatura(u"16716114000172"_qs + u"11222333000181"_qs,
                         u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs);

  // A new activation code: the confirmation must match, then only the new code is taken.
  EXPECT_EQ(erroDe([&] { sat.TrocarCodigoDeAtivacao({}, 1, u"curto"_qs); }),
            u"18002 - Código de ativação fora do tamanho (8 a 32)"_qs);
  // The new code is long enough and the current one given is eight characters but wrong, so this
  // refusal is about the code and not about its length. An empty first argument, as in the calls
  // around it, means the program's own code.
  EXPECT_EQ(erroDe([&] { sat.TrocarCodigoDeAtivacao(u"errado!!"_qs, 1, u"novo-codigo"_qs); }),
            u"18001 - Código de ativação inválido"_qs);
  EXPECT_TRUE(sat.TrocarCodigoDeAtivacao({}, 1, u"novo-codigo-5678"_qs).contains(u"|18000|"_qs));
  // The device has the new code but the component still supplies the old one, so an ordinary call
  // is refused until the code is changed back.
  EXPECT_EQ(erroDe([&] { sat.ConsultarStatusOperacional(); }), u"10001 - Código de ativação inválido"_qs);
  // The code given in the call is sent instead of the program's.
  EXPECT_TRUE(sat.TrocarCodigoDeAtivacao(u"novo-codigo-5678"_qs, 1, s.codigo).contains(u"|18000|"_qs));
  // Does not throw, which proves that the original code is in force again; the tests that follow
  // depend on it.
  sat.ConsultarStatusOperacional();

  // Network: a fixed address is what the status then reports.
  sat.Rede.tipoLan = lanIPFIX;
  sat.Rede.lanIP = u"10.0.0.20"_qs;
  sat.Rede.lanMask = u"255.255.255.0"_qs;
  sat.Rede.lanGW = u"10.0.0.1"_qs;
  sat.Rede.lanDNS1 = u"8.8.8.8"_qs;
  sat.Rede.lanDNS2 = u"8.8.4.4"_qs;
  // Sends the settings held in Rede. The emulator keeps them, and the status read next is its own
  // report, not an echo of the component's fields.
  EXPECT_TRUE(sat.ConfigurarInterfaceDeRede().contains(u"|12000|"_qs));
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Status.TIPO_LAN, u"IPFIX"_qs);
  EXPECT_EQ(sat.Status.LAN_IP, u"10.0.0.20"_qs);
  EXPECT_EQ(sat.Status.LAN_GW, u"10.0.0.1"_qs);
  EXPECT_EQ(sat.Status.LAN_DNS_2, u"8.8.4.4"_qs);

  // Software update and certificate show in the status.
  const QString versao = sat.Status.VER_SB;
  // The version was taken from the last status before this call, so the status must be asked for
  // again before the two can be compared.
  EXPECT_TRUE(sat.AtualizarSoftwareSAT().contains(u"|14000|"_qs));
  EXPECT_EQ(erroDe([&] { sat.ComunicarCertificadoICPBRASIL(u"  "_qs); }), u"05002 - Certificado inválido"_qs);
  EXPECT_TRUE(sat.ComunicarCertificadoICPBRASIL(u"MIIB...certificado"_qs).contains(u"|05000|"_qs));
  sat.ConsultarStatusOperacional();
  EXPECT_NE(sat.Status.VER_SB, versao);
  EXPECT_FALSE(sat.Status.CERT_VENCIMENTO.isEmpty());
}

TEST(SATOperacoes, ACallsReplyCanBeAskedAgainAndTheLogNamesCallsWithoutTheirSecrets) {
  SatAtivo s;
  TOrbeSAT& sat = s.sat;
  sat.Rede.tipoLan = lanPPPoE;
  sat.Rede.usuario = u"loja"_qs;
  sat.Rede.senha = u"senha-secreta"_qs;
  const QString configurada = sat.ConfigurarInterfaceDeRede();
  // Saved before the next call, because asking for an earlier reply is itself a call with a new
  // session number. The reply that comes back is the stored one unchanged, still under the old
  // number.
  const int sessao = sat.NumeroSessao();
  EXPECT_EQ(sat.ConsultarNumeroSessao(sessao), configurada);
  EXPECT_NE(sat.NumeroSessao(), sessao);
  EXPECT_TRUE(sat.ConsultarNumeroSessao(1).contains(u"|11003|"_qs));  // numbers start at 100000
  const QString log = sat.ExtrairLogs();
  // The log identifies a call by session number and result code. The settings sent in that call
  // held a password, and neither it nor the activation code may show up in the log.
  EXPECT_TRUE(log.contains(u"sessao "_qs + QString::number(sessao) + u" codigo 12000"_qs)) << log.toStdString();
  EXPECT_FALSE(log.contains(u"senha-secreta"_qs));
  EXPECT_FALSE(log.contains(s.codigo));
}

TEST(SATOperacoes, TheNetworkSettingsAreWrittenAsTheDeviceReadsThem) {
  // Fields that do not apply are left out instead of written empty: no Wi-Fi group on a cable, no
  // user and password without PPPoE, no proxy details while proxy is 0. Each case starts from
  // default settings, and the first one shows what those defaults write.
  const struct {
    std::function<void(TRede&)> montar;
    QString xml;
  } casos[] = {
      {[](TRede&) {}, u"<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy></config>"_qs},
      {[](TRede& r) {
         r.tipoInter = infWIFI;
         r.SSID = u"LOJA & CIA"_qs;
         r.seg = segWPA_PERSONAL;
         r.codigo = u"wifi-senha"_qs;
         r.proxy = 1;
         r.proxy_ip = u"10.0.0.9"_qs;
         r.proxy_porta = 3128;
         r.proxy_user = u"px"_qs;
         r.proxy_senha = u"pxs"_qs;
       },
       u"<config><tipoInter>WIFI</tipoInter><SSID>LOJA &amp; CIA</SSID><seg>WPA-PERSONAL</seg><codigo>wifi-senha"
       u"</codigo><tipoLan>DHCP</tipoLan><proxy>1</proxy><proxy_ip>10.0.0.9</proxy_ip><proxy_porta>3128"
       u"</proxy_porta><proxy_user>px</proxy_user><proxy_senha>pxs</proxy_senha></config>"_qs},
      {[](TRede& r) {
         r.tipoLan = lanPPPoE;
         r.usuario = u"u"_qs;
         r.senha = u"s"_qs;
       },
       u"<config><tipoInter>ETHE</tipoInter><tipoLan>PPPoE</tipoLan><usuario>u</usuario><senha>s</senha>"
       u"<proxy>0</proxy></config>"_qs},
  };
  for (const auto& c : casos) {
    TRede r;
    c.montar(r);
    EXPECT_EQ(r.GerarXML(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs + c.xml);
  }
}

}  // namespace
}  // namespace vd::nfe

#include <QDir>
#include <QTemporaryDir>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd::nfe {
namespace {

// A fixed "now" and a temporary program folder for the files of one test.
struct PastaDoPrograma {
  QTemporaryDir pasta;
  std::shared_ptr<FixedClock> relogio = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
  // Program folder and clock are process-wide. Relative paths set by a test resolve inside the
  // temporary folder, and log times and the month of sent files come from the fixed date.
  PastaDoPrograma() {
    vd::setProgramFolder(pasta.path());
    vd::setClock(relogio);
  }
  // Takes the fixed clock away again, so a later test does not run at this test's time.
  ~PastaDoPrograma() { vd::setClock(nullptr); }
};

// An unreadable file gives an empty text, which then fails the comparison with the expected
// content.
QString conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(SATArquivos, SalesCancellationsAndWhatWasSentAreFiledAsTheSettingsSay) {
  // Covers defaults, untidy folder names and a shared folder. In the last case the three kinds of
  // file go to the same place and are told apart by name alone: the two prefixes, and the session
  // number for what was sent.
  const struct {
    const char* caso;
    QString venda, cancelamento, envio;  // folders as set ("" for the defaults)
    QString vendaLida;                   // the sales' folder as it then reads
    bool porCNPJ, porMes;
    QString prefixo, prefixoCanc;
  } casos[] = {
      {"default folders", {}, {}, {}, {}, false, false, u"AD"_qs, u"ADC"_qs},
      {"own folders with trailing separators, by CNPJ and month", u"  xml/vendas//"_qs, u"xml\\canc\\\\"_qs,
       u"xml/env/"_qs, u"xml/vendas"_qs, true, true, u"CFe"_qs, u"CFeCanc"_qs},
      {"by month only", u"saida"_qs, u"saida"_qs, u"saida"_qs, u"saida"_qs, false, true, u"AD"_qs, u"ADC"_qs},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    PastaDoPrograma p;
    SatAtivo s;
    TOrbeSATConfigArquivos& a = s.sat.ConfigArquivos;
    a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
    a.SepararPorCNPJ = c.porCNPJ;
    a.SepararPorMes = c.porMes;
    a.PrefixoArqCFe = c.prefixo;
    a.PrefixoArqCFeCanc = c.prefixoCanc;
    a.SetPastaCFeVenda(c.venda);
    a.SetPastaCFeCancelamento(c.cancelamento);
    a.SetPastaEnvio(c.envio);
    s.sat.Config.emit_CNPJ = u"11222333000181"_qs;
    QStringList erros;
    // A failure to file is not thrown but written to the log, so the error lines are collected
    // here to make sure that none appeared.
    s.sat.OnGravarLog = [&](const QString& linha, bool&) {
      if (linha.startsWith(u"ERRO"_qs)) erros << linha;
    };

    s.sat.EnviarDadosVenda(kVenda);
    // The cancellation takes a new session number, and the name of the sale's sent file is built
    // from this one.
    const int sessaoVenda = s.sat.NumeroSessao();
    const dfeCFe::TCFe venda = s.sat.CFe;
    s.sat.CFeCanc = {};
    s.sat.CFeCanc.chCanc = venda.ID;
    s.sat.CFeCanc.ideCNPJ = venda.ideCNPJ;
    s.sat.CFeCanc.signAC = venda.signAC;
    s.sat.CFeCanc.numeroCaixa = 2;
    s.sat.CancelarUltimaVenda();
    const int sessaoCanc = s.sat.NumeroSessao();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    // Works out the expected folder independently of the component. The name "  xml/vendas//" is
    // trimmed to xml/vendas, placed under the program folder and followed by the CNPJ and then the
    // month. Backslashes count as separators, and the order of CNPJ before month is part of the
    // rule.
    auto pasta = [&](const QString& definida, const QString& padrao, const QDate& mes) {
      QString r = definida.isEmpty() ? p.pasta.path() + u'/' + padrao : definida.trimmed();
      r.replace(u'\\', u'/');
      while (r.endsWith(u'/')) r.chop(1);
      if (QDir::isRelativePath(r)) r = p.pasta.path() + u'/' + r;
      if (c.porCNPJ) r += u"/11222333000181"_qs;
      if (c.porMes) r += u'/' + mes.toString(u"yyyyMM"_qs);
      return r + u'/';
    };
    // The month of a filed document comes from its own issue date. What was sent has no such date
    // yet and goes by the program's clock, 202603 here.
    const QString arqVenda = pasta(c.venda, u"Vendas"_qs, venda.dhEmi.toDate()) + c.prefixo + venda.ID + u".xml"_qs;
    const QString arqCanc = pasta(c.cancelamento, u"Cancelamentos"_qs, s.sat.CFeCanc.dhEmi.toDate()) + c.prefixoCanc +
                            s.sat.CFeCanc.ID + u".xml"_qs;
    const QString envio = pasta(c.envio, u"Enviado"_qs, QDate(2026, 3, 9));
    // A default folder reads back as a full path. One that was set reads back without outer spaces
    // and trailing separators but is still relative, as it was given.
    EXPECT_EQ(a.PastaCFeVenda(), c.venda.isEmpty() ? p.pasta.path() + u"/Vendas"_qs : c.vendaLida);
    // Each file holds the document as the device signed it and reads back equal.
    dfeCFe::TCFe lida;
    dfeCFe::CarregarArquivo(lida, arqVenda);
    EXPECT_TRUE(lida.Det == venda.Det);
    EXPECT_EQ(lida.ID, venda.ID);
    EXPECT_EQ(lida.SignatureValue, venda.SignatureValue);
    EXPECT_EQ(conteudo(arqCanc), s.sat.CFeCanc.XML);
    // The name is the session number and the operation, and the content is the request exactly as
    // passed in.
    EXPECT_EQ(conteudo(envio + QString::number(sessaoVenda) + u"-EnviarDadosVenda.xml"_qs), kVenda);
    EXPECT_TRUE(conteudo(envio + QString::number(sessaoCanc) + u"-CancelarUltimaVenda.xml"_qs)
                    .contains(u"chCanc=\"CFe"_qs + venda.ID));
    // They hold the customer's CPF: the installation's user only.
    EXPECT_EQ(QFile::permissions(arqVenda) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    // The folder is restricted as well as the file, so its listing, whose names contain the keys,
    // is closed to other users too.
    EXPECT_EQ(QFile::permissions(QFileInfo(arqVenda).path()) & (QFile::ReadGroup | QFile::ReadOther),
              QFileDevice::Permissions());
  }
}

TEST(SATArquivos, NothingIsFiledUnlessAskedAndAForeignKeyOrCNPJNamesNoFileButTheSaleStands) {
  PastaDoPrograma p;
  SatAtivo s;
  s.sat.EnviarDadosVenda(kVenda);
  // The three saving options are off unless a program sets them, and in that case the folders are
  // not even created.
  EXPECT_FALSE(QDir(p.pasta.path()).exists(u"Vendas"_qs));
  EXPECT_FALSE(QDir(p.pasta.path()).exists(u"Enviado"_qs));

  // A reply whose document names its key or issuer as a path: the sale is taken, no file is written
  // outside the folder (nor inside it), and the log says why.
  TOrbeSATConfigArquivos& a = s.sat.ConfigArquivos;
  a.SalvarCFe = true;
  a.SepararPorCNPJ = true;
  // The first change reaches the folder name, because files are separated by CNPJ; the second
  // reaches the file name, which is built from the key.
  const struct {
    QString de, para;
  } trocas[] = {
      {u"<emit><CNPJ>11222333000181</CNPJ>"_qs, u"<emit><CNPJ>../../fora</CNPJ>"_qs},
      {u"Id=\"CFe"_qs, u"Id=\"CFe../../../fora/"_qs},
  };
  for (const auto& t : trocas) {
    SCOPED_TRACE(t.para.toStdString());
    // The event runs before the component reads the reply, so changing it here has the same effect
    // as a device that answered this way. Field 6 is the document in base64 and has to be decoded,
    // edited and encoded again.
    s.sat.OnEnviarDadosVenda = [&](const QString&, QString& retorno) {
      QStringList p = retorno.split(u'|');
      QString xml = QString::fromUtf8(QByteArray::fromBase64(p[6].toLatin1()));
      xml.replace(t.de, t.para);
      p[6] = QString::fromLatin1(xml.toUtf8().toBase64());
      retorno = p.join(u'|');
    };
    QStringList linhas;
    s.sat.OnGravarLog = [&](const QString& linha, bool&) { linhas << linha; };
    // The device has already accepted the sale, so a document that cannot be filed must not turn
    // the call into a failure. The reply is returned as usual, and the problem appears only as the
    // last line of the log.
    EXPECT_TRUE(s.sat.EnviarDadosVenda(kVenda).contains(u"|06000|"_qs));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.last().startsWith(u"ERRO: "_qs)) << linhas.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.pasta.path() + u"/../fora"_qs));
    EXPECT_FALSE(QDir(p.pasta.path() + u"/Vendas"_qs).exists());
  }
}

TEST(SATEventos, EachOperationsEventSeesTheReplyAndMayReplaceIt) {
  SatAtivo s;
  TOrbeSAT& sat = s.sat;
  QStringList vistos;
  // Notes the reply code, which is the second field. Handlers of operations that carry data also
  // note whether the data arrived as sent, with 1 meaning that it did.
  sat.OnConsultarSAT = [&](QString& r) { vistos << u"ConsultarSAT "_qs + r.section(u'|', 1, 1); };
  sat.OnConsultaStatusOperacional = [&](QString& r) { vistos << u"Status "_qs + r.section(u'|', 1, 1); };
  sat.OnExtrairLogs = [&](QString& r) { vistos << u"Logs "_qs + r.section(u'|', 1, 1); };
  sat.OnEnviarDadosVenda = [&](const QString& d, QString& r) {
    vistos << u"Venda "_qs + QString::number(d == kVenda) + u' ' + r.section(u'|', 1, 1);
  };
  sat.OnCancelarUltimaVenda = [&](const QString& d, QString& r) {
    vistos << u"Cancelamento "_qs + QString::number(d.startsWith(u"<CFeCanc>"_qs)) + u' ' + r.section(u'|', 1, 1);
  };
  sat.OnConsultarNumeroSessao = [&](const QString& d, QString& r) {
    vistos << u"Sessao "_qs + d + u' ' + r.section(u'|', 1, 1);
  };
  // The program's own call numbers.
  int proximo = 700001;
  // Replaces the component's own numbering, so the first call below is 700001 and can be asked for
  // by that number later on.
  sat.OnGetNumeroSessao = [&](int& n) { n = proximo++; };
  sat.Config.ide_CNPJ = u"16716114000172"_qs;
  sat.Config.ide_numeroCaixa = 7;
  sat.OnGetsignAC = [] { return u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs; };

  EXPECT_TRUE(sat.ConsultarSAT().startsWith(u"700001|08000|"_qs));
  sat.ConsultarStatusOperacional();
  sat.ExtrairLogs();
  sat.EnviarDadosVenda(kVenda);
  // A cancellation request without the program's identification gets it from the settings.
  sat.CFeCanc = {};
  // Only the key is given. CNPJ, till number and signature are still missing from the request and
  // have to come from Config and OnGetsignAC.
  sat.CFeCanc.chCanc = sat.CFe.ID;
  sat.CancelarUltimaVenda();
  EXPECT_EQ(sat.CFeCanc.ideCNPJ, u"16716114000172"_qs);
  EXPECT_EQ(sat.CFeCanc.numeroCaixa, 7);
  EXPECT_EQ(sat.CFeCanc.signAC, u"SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"_qs);
  sat.ConsultarNumeroSessao(700001);
  // The events fire once per call and in call order. The last entry shows 08000 because session
  // 700001 was the ConsultarSAT call, whose stored reply is returned.
  EXPECT_EQ(vistos, (QStringList{u"ConsultarSAT 08000"_qs, u"Status 10000"_qs, u"Logs 15000"_qs, u"Venda 1 06000"_qs,
                                 u"Cancelamento 1 07000"_qs, u"Sessao 700001 08000"_qs}));

  // A replaced reply is the one the component takes: here a refusal.
  sat.OnConsultaStatusOperacional = [](QString& r) {
    // Keeps the session number in field 0 and replaces everything after it. The component judges
    // the call by this text, so a call that succeeded on the device ends in an error.
    r = r.section(u'|', 0, 0) + u"|10098|SAT em processamento|||"_qs;
  };
  EXPECT_EQ(erroDe([&] { sat.ConsultarStatusOperacional(); }), u"10098 - SAT em processamento"_qs);
}

TEST(SATEventos, TheLogNamesEachExchangeAndErrorWithoutSecretsAndGoesToItsFileUnlessHandled) {
  PastaDoPrograma p;
  SatAtivo s;
  TOrbeSAT& sat = s.sat;
  // Written with a backslash and relative, yet it must end up in the logs folder of the program
  // folder. It is set after SatAtivo has activated the device, so those calls are not in this
  // file.
  sat.ArqLOG = u"logs\\sat.log"_qs;
  QDir(p.pasta.path()).mkdir(u"logs"_qs);
  int proximo = 500001;
  sat.OnGetNumeroSessao = [&](int& n) { n = proximo++; };
  QStringList linhas;
  bool tratar = false;
  // Receives each line before it is written. Setting tratado to true tells the component that the
  // program dealt with the line, and it then stays out of the file.
  sat.OnGravarLog = [&](const QString& linha, bool& tratado) {
    linhas << linha;
    tratado = tratar;
  };
  sat.EnviarDadosVenda(kVenda);
  s.codigo = u"errado!!"_qs;
  EXPECT_FALSE(erroDe([&] { sat.ConsultarStatusOperacional(); }).isEmpty());
  s.codigo = u"12345678"_qs;
  tratar = true;
  sat.ConsultarSAT();
  // Releasing the library and clearing the model write no line of their own; they only set up the
  // failing Inicializar, whose error must be logged as well as thrown.
  sat.DesInicializar();
  sat.SetModelo(satNenhum);
  tratar = false;
  EXPECT_FALSE(erroDe([&] { sat.Inicializar(); }).isEmpty());

  ASSERT_EQ(linhas.size(), 4);
  // Only the codes and the message of the reply are logged. The fields after them carry the signed
  // document, with the customer's data.
  EXPECT_EQ(linhas[0], u"EnviarDadosVenda (sessão 500001): 06000|0000|Emitido com sucesso + conteúdo notas."_qs);
  EXPECT_EQ(linhas[1], u"ConsultarStatusOperacional (sessão 500002): 10001|Código de ativação inválido"_qs);
  EXPECT_EQ(linhas[2], u"ConsultarSAT (sessão 500003): 08000|SAT em operação"_qs);
  EXPECT_TRUE(linhas[3].startsWith(u"ERRO: Procedure: Inicializar"_qs)) << linhas[3].toStdString();
  // The handled line is not in the file.
  QFile log(p.pasta.path() + u"/logs/sat.log"_qs);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString arquivo = cp1252::decode(log.readAll());
  QString esperado;
  for (int i : {0, 1, 3}) esperado += u"09/03/2026 10:00:00 - "_qs + linhas[i] + u"\r\n"_qs;
  EXPECT_EQ(arquivo, esperado);
  for (const QString& segredo : {s.codigo, u"12345678909"_qs, u"MARIA DA SILVA"_qs})
    EXPECT_FALSE(arquivo.contains(segredo)) << segredo.toStdString();
}

TEST(SATConfig, UTF8IsACodePageAndTurningItOffLeavesAnotherPage) {
  // 65001 is the Windows code page number for UTF-8. Turning UTF-8 on replaces whatever page was
  // set. Turning it off resets the page to 0 only when it was 65001, so 1252 survives a call that
  // had nothing to turn off.
  const struct {
    quint16 antes;
    bool utf8;
    quint16 depois;
  } casos[] = {{0, true, 65001}, {1252, true, 65001}, {65001, false, 0}, {1252, false, 1252}};
  for (const auto& c : casos) {
    TOrbeSATConfig cfg;
    cfg.PaginaDeCodigo = c.antes;
    cfg.SetEhUTF8(c.utf8);
    EXPECT_EQ(cfg.PaginaDeCodigo, c.depois) << c.antes;
    EXPECT_EQ(cfg.EhUTF8(), c.utf8);
  }
}

}  // namespace
}  // namespace vd::nfe
