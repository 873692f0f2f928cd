// Code tables: member to text takes the last pair of the member, text to member the last matching
// pair (case ignored, nothing trimmed) and falls back to the first pair's member with ok false.
#include <gtest/gtest.h>

#include "nfe/document/xml/conversao.h"

namespace vd::nfe {
namespace {

// One row of the reading table: a label for failure messages, the conversion to call, the text
// given to it, and the member and flag expected back. The enum type is erased to int so that rows
// over many different enums fit in one array.
struct Leitura {
  const char* nome;
  // Writes its success flag through the reference and returns the member's number, so a fallback
  // member can be told from a real match by the flag.
  std::function<int(bool&, const QString&)> ler;
  const char* texto;
  int esperado;
  bool ok;
};

// Wraps a conversion function so its enum result comes out as int. E is deduced from the function
// passed, so a row just names it. Because numbers are compared, a member of another enum with the
// same value would also match: a row's expected member must come from the enum its reader returns.
template <class E>
std::function<int(bool&, const QString&)> f(E (*conv)(bool&, const QString&)) {
  // The function pointer is captured by value, so the wrapper stays usable after f returns; ok
  // stays a reference, so the flag reaches the caller.
  return [conv](bool& ok, const QString& s) { return static_cast<int>(conv(ok, s)); };
}

// The member alone does not show whether a text was known: for CRT, "" and "7" both give
// crtRegimeNormal, the first with ok true and the second with ok false. Texts are compared as
// texts, not as numbers, so "06" is a modal and "6" is not, and "099" does not match the CST "99".
TEST(Conversao, ReadingTablesFollowTheirOrder) {
  const Leitura casos[] = {
      {"tpImp 4 is the later pair", f(StrToTpImp), "4", tiNFCeA4, true},
      {"indPag unknown", f(StrToIndPag), "x", ipVista, false},
      {"indPag empty", f(StrToIndPag), "", ipVista, false},
      {"tpAmb leading blank", f(StrToTpAmb), " 1", taProducao, false},
      {"tpAmb homologation", f(StrToTpAmb), "2", taHomologacao, true},
      {"indRatISSQN lower case", f(StrToIndRatISSQN), "s", irSim, true},
      {"indRatISSQN long s folds as s", f(StrToIndRatISSQN), "\u017f", irSim, true},
      {"indRatISSQN accented", f(StrToIndRatISSQN), "\u015b", irSim, false},
      {"CST PIS trailing blank", f(StrToCSTPIS), "99 ", pis01, false},
      {"CST PIS longer", f(StrToCSTPIS), "099", pis01, false},
      {"CRT empty text", f(StrToCRT), "", crtRegimeNormal, true},
      {"CRT unknown", f(StrToCRT), "7", crtRegimeNormal, false},
      {"CRT 1", f(StrToCRT), "1", crtSimplesNacional, true},
      {"indTot unknown falls to first pair", f(StrToIndTot), "2", itNaoSomaTotalNFe, false},
      {"tpViaTransp compares texts", f(StrToTpViaTransp), "010", tvMaritima, false},
      {"tpViaTransp 12", f(StrToTpViaTransp), "12", tvHandcarry, true},
      {"ECF mod empty", f(StrToECFModRef), "", ECFModRefVazio, true},
      {"cRegTrib 0", f(StrToCRegTrib), "0", RTRegimeNormal, true},
      {"cRegTrib 3", f(StrToCRegTrib), "3", RTRegimeNormal, true},
      {"cRegTrib unknown", f(StrToCRegTrib), "9", RTRegimeNormal, false},
      {"CST ICMS 91", f(StrToCSTICMS), "91", cstICMSOutraUF, true},
      {"CST ICMS 92", f(StrToCSTICMS), "92", cstICMSSN, true},
      {"CST ICMS SN", f(StrToCSTICMS), "SN", cst00, false},
      {"CST ICMS 45", f(StrToCSTICMS), "45", cst00, false},
      {"CSOSN 0", f(StrToCSOSN), "0", csosnVazio, false},
      {"CSOSN empty", f(StrToCSOSN), "", csosnVazio, true},
      {"motDesICMS 16", f(StrToMotDesICMS), "16", mdiOlimpiadaRio2016, true},
      {"motDesICMS 13", f(StrToMotDesICMS), "13", mdiTaxi, false},
      {"regime ISSQN 0", f(StrToRegTribISSQN), "0", RTISSNenhum, true},
      {"regime ISSQN 7", f(StrToRegTribISSQN), "7", RTISSNenhum, false},
      {"CST PIS 99", f(StrToCSTPIS), "99", pis99, true},
      {"CST PIS 57", f(StrToCSTPIS), "57", pis01, false},
      {"CST COFINS 75", f(StrToCSTCOFINS), "75", cof75, true},
      {"CST IPI unknown", f(StrToCSTIPI), "98", ipi00, false},
      {"ISSQN sit empty", f(StrToISSQNcSitTrib), "", ISSQNcSitTribVazio, true},
      {"ISSQN sit lower n", f(StrToISSQNcSitTrib), "n", ISSQNcSitTribNORMAL, true},
      {"service RecepcaoEvento", f(ServicoToLayOut), "RecepcaoEvento", loRecepcaoEventoAN, true},
      {"service unknown", f(ServicoToLayOut), "Nfe", loNfeRecepcao, false},
      {"service lower case", f(ServicoToLayOut), "nfestatusservico", loNfeStatusServico, true},
      {"model 65", f(StrToModeloDF), "65", moNFCe, true},
      {"model 59", f(StrToModeloDF), "59", moNFe, false},
      {"tpOp unknown", f(StrToTpOp), "5", toVendaConcessionaria, false},
      {"tpOp 0", f(StrToTpOp), "0", toOutros, true},
      {"tpIntegra empty", f(StrToTpIntegra), "", tiNaoInformado, true},
      {"event code", f(StrToTpEvento), "210210", teManifDestCiencia, true},
      {"event unknown", f(StrToTpEvento), "110115", teCCe, false},
      {"event empty", f(StrToTpEvento), "", teCCe, false},
      {"tpAutor 4 skipped", f(StrToTpAutor), "4", taEmpresaEmitente, false},
      {"tpAutor 9", f(StrToTpAutor), "9", taOutrosOrgaos, true},
      {"cSitNFe 1", f(StrToCSitNFe), "1", snAutorizada, true},
      {"cSitNFe 0", f(StrToCSitNFe), "0", snAutorizada, false},
      {"modal 06", f(StrToModal), "06", mtMultimodal, true},
      {"modal 6", f(StrToModal), "6", mtRodoviario, false},
      {"indOp 3", f(StrToIndOp), "3", ioRevogaCSC, true},
      {"indOp unknown", f(StrToIndOp), "4", ioConsultaCSC, false},
      {"cMP 13", f(StrToCMP), "13", mpValeCombustivel, true},
  };
  for (const auto& c : casos) {
    // The flag starts as the opposite of what the row expects, so a conversion that forgets to set
    // it fails the row instead of passing on a leftover value.
    bool ok = !c.ok;
    // The texts are decoded as UTF-8 because some rows hold characters outside ASCII; the two
    // bytes of the long s must arrive as one character for case folding to apply.
    EXPECT_EQ(c.ler(ok, QString::fromUtf8(c.texto)), c.esperado) << c.nome;
    EXPECT_EQ(ok, c.ok) << c.nome;
  }
}

// Writing is not the inverse of reading. StrToCSTICMS turns "91" into cstICMSOutraUF, which is
// written as "90"; "92" gives cstICMSSN, which is written as "SN", a text the reader refuses. In
// the same way csosnVazio is written as "0", while "0" does not read back as a CSOSN. A member
// without a pair, such as cst45 here, gives an empty text.
TEST(Conversao, WritingTakesTheLastPairOfTheMember) {
  // The conversions run while this array is built, so the loop below just compares finished texts.
  const std::pair<QString, const char*> casos[] = {
      {TpImpToStr(tiNFCe), "4"},
      {TpImpToStr(tiNFCeA4), "4"},
      {CRTToStr(crtRegimeNormal), "3"},
      {ECFModRefToStr(ECFModRefVazio), ""},
      {ECFModRefToStr(ECFModRef2D), "2D"},
      {IndTotToStr(itSomaTotalNFe), "1"},
      {CSTICMSToStr(cstPart10), "10"},
      {CSTICMSToStr(cstPart90), "90"},
      {CSTICMSToStr(cstICMSOutraUF), "90"},
      {CSTICMSToStr(cstRep41), "41"},
      {CSTICMSToStr(cstICMSSN), "SN"},
      {CSTICMSToStr(cst45), ""},
      {CSTICMSToStr(cstVazio), ""},
      {CSTICMSToStrTagPos(cst90), "10"},
      {CSTICMSToStrTagPos(cst41), "06"},
      {CSTICMSToStrTagPos(cstRep41), "10b"},
      {CSTICMSToStrTagPos(cstICMSSN), ""},
      {CSOSNToStr(csosnVazio), "0"},
      {CSOSNToStrGrupo(csosn400), "102"},
      {CSOSNToStrTagPos(csosn400), "10d"},
      {CSOSNToStrGrupo(csosnVazio), ""},
      {CSOSNToStrTagPos(csosnVazio), ""},
      {CSOSNToStrGrupo(csosn203), "202"},
      {RegTribISSQNToStr(RTISSNenhum), "0"},
      {MotDesICMSToStr(mdiOlimpiadaRio2016), "16"},
      {TpIntegraToStr(tiNaoInformado), ""},
      {LayOutToServico(loRecepcaoEventoUF), "RecepcaoEvento"},
      {SchemaNFeToStr(schErro), "Erro"},
      {SchemaNFeToStr(scheventoEPEC), "eventoEPEC"},
      {SchemaNFeToStr(LayOutToSchema(loNfeAutorizacao)), "Nfe"},
      {SchemaNFeToStr(LayOutToSchema(loNfeRetAutorizacao)), "retEnviNFe"},
      {TpEventoToStr(teCCe), "110110"},
      {TpEventoToStr(teEPECNFe), "110140"},
      {TpEventoToStr(teConfInternalizacao), "990910"},
      {TpEventoToLiteral(teEPEC), "EPEC"},
      {TpEventoToLiteral(teEPECNFe), "EPEC"},
      {TpEventoToLiteral(teManifDestOperNaoRealizada), "NaoRealizada"},
      {TpAutorToStr(taFisco), "5"},
      {IndEmiToStr(ieRaizCNPJDiferente), "1"},
      {ModFreteToDescricao(mfSemFrete), "9 - SEM FRETE"},
      {TBandToDescricao(bcAmericanExpress), "AmericanExpress"},
      {FormaPagamentoToDescricao(fpCartaoCredito), "Cartão de Crédito"},
      {CUFtoUF(35), "SP"},
      {CUFtoUF(53), "DF"},
      {CUFtoUF(99), ""},
      {ModeloDFToPrefixo(moNFCe), "NFCe"},
  };
  for (const auto& [obtido, esperado] : casos) EXPECT_EQ(obtido, QString::fromUtf8(esperado));
}

// A schema is found by its name without the version suffix and in any letter case, so
// "resNFe_v1.00.xsd" and "resnfe" give the same member. The enum prefix is not part of the name:
// "SCHresNFe" ends up as schSemNome, like an unknown or empty text.
TEST(Conversao, SchemaNamesAndVersions) {
  EXPECT_EQ(StrToSchemaNFe(QStringLiteral("procEventoNFe_v1.00.xsd")), schprocEventoNFe);
  EXPECT_EQ(StrToSchemaNFe(QStringLiteral("resNFe_v1.00.xsd")), schresNFe);
  EXPECT_EQ(StrToSchemaNFe(QStringLiteral("resnfe")), schresNFe);
  EXPECT_EQ(StrToSchemaNFe(QStringLiteral("SCHresNFe")), schSemNome);
  EXPECT_EQ(StrToSchemaNFe(QStringLiteral("xyz")), schSemNome);
  EXPECT_EQ(StrToSchemaNFe(QString()), schSemNome);
  bool ok = false;
  // A number selects the highest layout that does not exceed it: 3.09 is still ve300 and 3.1 is
  // ve310. Numbers outside the range go to the nearest end, so 1.0 gives ve200 and 4.0 gives
  // ve310.
  EXPECT_EQ(DblToVersaoDF(ok, 1.0), ve200);
  EXPECT_EQ(DblToVersaoDF(ok, 2.0), ve200);
  EXPECT_EQ(DblToVersaoDF(ok, 3.0), ve300);
  EXPECT_EQ(DblToVersaoDF(ok, 3.09), ve300);
  EXPECT_EQ(DblToVersaoDF(ok, 3.1), ve310);
  EXPECT_EQ(DblToVersaoDF(ok, 4.0), ve310);
  // Read after the 4.0 call, so a number above the last layout is not reported as a failure.
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(VersaoDFToDbl(ve310), 3.10);
}

// An unknown code is printed directly before the "not defined" text, with no dash between them, as
// in "17NÃO DEFINIDA". A one-digit colour is padded before the lookup, so "1" finds "01". The VIN
// code is case-sensitive, and its fallback text leaves the code out.
TEST(Conversao, PrintableVehicleTexts) {
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("01")), QStringLiteral("01-AMARELO"));
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("1")), QStringLiteral("01-AMARELO"));
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("17")), QStringLiteral("17NÃO DEFINIDA"));
  EXPECT_EQ(CCorDENATRANToDescricao(QStringLiteral("X")), QStringLiteral("XNÃO DEFINIDA"));
  EXPECT_EQ(TpCombToDescricao(QStringLiteral("0")), QStringLiteral("0NÃO DEFINIDO"));
  EXPECT_EQ(VINToDescricao(QStringLiteral("r")), QStringLiteral("NÃO DEFINIDA"));
  EXPECT_EQ(VINToDescricao(QStringLiteral("R")), QStringLiteral("R-REMARCADO"));
  EXPECT_EQ(TpVeicToDescricao(27), QStringLiteral("27NÃO DEFINIDO"));
  EXPECT_EQ(EspVeicToDescricao(0), QStringLiteral("0NÃO DEFINIDA"));
  EXPECT_EQ(TpRestToDescricao(5), QStringLiteral("5NÃO DEFINIDO"));
  EXPECT_EQ(TpOpToDescricao(toVendaConcessionaria), QStringLiteral("1-VENDA CONCESSIONÁRIA"));
}

TEST(Conversao, PositionLookupTakesTheFirstMatch) {
  bool ok = false;
  const QStringList lista = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")};
  // Index 0 wins although index 2 holds the exact text, because case is ignored and the search
  // stops at the first match.
  EXPECT_EQ(StrToEnumeradoIndice(ok, QStringLiteral("a"), lista), 0);
  EXPECT_TRUE(ok);
  // Not found also returns 0, the same as a match at the first position, so a caller has to look
  // at ok.
  EXPECT_EQ(StrToEnumeradoIndice(ok, QStringLiteral("Z"), lista), 0);
  EXPECT_FALSE(ok);
  enum X { x0, x1 };
  constexpr Par<X> tabela[] = {{"A", x0}, {"A", x1}};
  // The pair table goes the other way: both entries match "a" and the later one, x1, is returned.
  EXPECT_EQ(StrToEnumerado<X>(ok, QStringLiteral("a"), tabela), x1);
}

}  // namespace
}  // namespace vd::nfe
