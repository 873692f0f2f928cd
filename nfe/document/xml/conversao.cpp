/*
 * Translates between the codes carried in the fiscal XML and the program's enumerated types, and
 * turns some of those codes into Portuguese text for display. Most pairs of functions are
 * generated by three macros, each of which builds a constant table of text and value rows and
 * hands it to the lookup templates of the header. PIS, COFINS, event and schema codes rely on
 * position instead, so their lists must keep the order of the enumeration. The table and position
 * readers that take an ok flag report an unknown text through it, so callers test it before using
 * the value. No state changes between calls.
 */
#include "nfe/document/xml/conversao.h"

#include <algorithm>
#include <array>

namespace vd::nfe {

// Compares one table text with a text that was read, ignoring case but not blanks: "2b" equals
// "2B", while "1 " does not equal "1". An empty table text matches an empty or null string, since
// both have size zero.
bool IgualAoTextoDaTabela(const char* textoTabela, const QString& texto) {
  // The codes are ASCII: compared as they stand, without a text made of each one read.
  const QLatin1StringView t(textoTabela);
  // Table texts are UTF-8, and a Latin-1 view would take each byte as one character: "Cartão" has
  // 7 bytes but 6 characters, so the size test below would reject an equal text. Such texts go
  // through fromUtf8. The cast is needed because char may be signed, and a byte above 0x7F would
  // then be negative and escape the test.
  if (std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return QString::compare(QString::fromUtf8(textoTabela), texto, Qt::CaseInsensitive) == 0;
  // The sizes are compared first, so texts of different length are refused without looking at
  // their characters.
  return t.size() == texto.size() && QString::compare(texto, t, Qt::CaseInsensitive) == 0;
}

// Finds the position of the text in the list, ignoring case; the first of two equal entries wins.
// The position is meant to be cast to an enumeration whose values follow the list.
int StrToEnumeradoIndice(bool& ok, const QString& texto, const QStringList& lista) {
  for (int i = 0; i < lista.size(); ++i) {
    if (QString::compare(lista[i], texto, Qt::CaseInsensitive) == 0) {
      ok = true;
      return i;
    }
  }
  // The 0 returned on failure is also the position of the first entry, so only ok tells "not
  // found" from "found first".
  ok = false;
  return 0;
}

// The reverse of StrToEnumeradoIndice: the ordinal is the index in the list. A negative ordinal,
// or one past the end, gives an empty string instead of an invalid access.
QString EnumeradoIndiceToStr(int ordinal, const QStringList& lista) {
  return ordinal >= 0 && ordinal < lista.size() ? lista[ordinal] : QString();
}

// One table serving both directions.
#define VD_TABELA(Tipo, Escrita, Leitura, ...)      \
  namespace {                                       \
  constexpr Par<Tipo> k##Leitura[] = {__VA_ARGS__}; \
  }                                                 \
  QString Escrita(Tipo v) {                         \
    return EnumeradoToStr<Tipo>(v, k##Leitura);     \
  }                                                 \
  Tipo Leitura(bool& ok, const QString& s) {        \
    return StrToEnumerado<Tipo>(ok, s, k##Leitura); \
  }

// Reading only, for codes with no writer here or whose writer needs other rows. StrToCSTICMS takes
// "91" as cstICMSOutraUF, while CSTICMSToStr writes "90" for that value, so a code does not always
// survive a round trip. The array is named after the function, which lets one type have several
// tables without a name clash. The rows arrive as variable arguments because the commas inside the
// braces would otherwise split them into separate macro parameters.
#define VD_LEITURA(Tipo, Leitura, ...)              \
  namespace {                                       \
  constexpr Par<Tipo> k##Leitura[] = {__VA_ARGS__}; \
  }                                                 \
  Tipo Leitura(bool& ok, const QString& s) {        \
    return StrToEnumerado<Tipo>(ok, s, k##Leitura); \
  }

// Writing only, for display texts and for codes that several values share. CSOSNToStrGrupo, for
// one, gives "102" for csosn102, csosn103, csosn300 and csosn400, and CSTICMSToStr gives "10" for
// both cst10 and cstPart10, so the written text alone cannot lead back to the value.
#define VD_ESCRITA(Tipo, Escrita, ...)              \
  namespace {                                       \
  constexpr Par<Tipo> k##Escrita[] = {__VA_ARGS__}; \
  }                                                 \
  QString Escrita(Tipo v) {                         \
    return EnumeradoToStr<Tipo>(v, k##Escrita);     \
  }

// Codes are texts and not numbers, so "01" for cash must keep its zero. A text or a value may
// occur in two rows, which makes one direction lossy: "4" stands for both tiNFCe and tiNFCeA4, so
// reading it cannot tell them apart, and in StrToCRegTrib both "0" and "3" give RTRegimeNormal.
// Take care with the order of such rows when editing a table.
VD_TABELA(TdfeIndicadorPagamento, IndPagToStr, StrToIndPag, {"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras})
VD_TABELA(TdfeTipoImpressao, TpImpToStr, StrToTpImp, {"0", tiSemGeracao}, {"1", tiRetrato}, {"2", tiPaisagem},
          {"3", tiSimplificado}, {"4", tiNFCe}, {"5", tiMsgEletronica}, {"4", tiNFCeA4})
VD_TABELA(TdfeTipoEmissao, TpEmisToStr, StrToTpEmis, {"1", teNormal}, {"2", teContingencia}, {"3", teSCAN},
          {"4", teDPEC}, {"5", teFSDA}, {"6", teSVCAN}, {"7", teSVCRS}, {"8", teSVCSP}, {"9", teOffLine})
VD_TABELA(TdfeTipoAmbiente, TpAmbToStr, StrToTpAmb, {"1", taProducao}, {"2", taHomologacao})
VD_TABELA(TdfeProcessoEmissao, ProcEmiToStr, StrToProcEmi, {"0", peAplicativoContribuinte}, {"1", peAvulsaFisco},
          {"2", peAvulsaContribuinte}, {"3", peContribuinteAplicativoFisco})
VD_TABELA(TdfeDestinoOperacao, IdDestToStr, StrToIdDest, {"1", doInterna}, {"2", doInterestadual}, {"3", doExterior})
VD_TABELA(TdfeConsumidorFinal, IndFinalToStr, StrToIndFinal, {"0", cfNao}, {"1", cfConsumidorFinal})
VD_TABELA(TdfePresencaComprador, IndPresToStr, StrToIndPres, {"0", pcNao}, {"1", pcPresencial}, {"2", pcInternet},
          {"3", pcTeleatendimento}, {"4", pcEntregaDomicilio}, {"9", pcOutros})
VD_TABELA(TdfeECFModRef, ECFModRefToStr, StrToECFModRef, {"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C},
          {"2D", ECFModRef2D})
VD_TABELA(TdfeCRT, CRTToStr, StrToCRT, {"", crtRegimeNormal}, {"1", crtSimplesNacional},
          {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal})
VD_TABELA(TdfeindIEDest, IndIEDestToStr, StrToIndIEDest, {"1", inContribuinte}, {"2", inIsento},
          {"9", inNaoContribuinte})
VD_TABELA(TdfeIndicadorTotal, IndTotToStr, StrToIndTot, {"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe})
VD_TABELA(TdfeModalidadeFrete, ModFreteToStr, StrToModFrete, {"0", mfContaEmitente}, {"1", mfContaDestinatario},
          {"2", mfContaTerceiros}, {"9", mfSemFrete})
VD_TABELA(TdfeIndicadorProcesso, IndProcToStr, StrToIndProc, {"0", ipSEFAZ}, {"1", ipJusticaFederal},
          {"2", ipJusticaEstadual}, {"3", ipSecexRFB}, {"9", ipOutros})
VD_TABELA(TdfeTipoViaTransp, TpViaTranspToStr, StrToTpViaTransp, {"1", tvMaritima}, {"2", tvFluvial}, {"3", tvLacustre},
          {"4", tvAerea}, {"5", tvPostal}, {"6", tvFerroviaria}, {"7", tvRodoviaria}, {"8", tvConduto},
          {"9", tvMeiosProprios}, {"10", tvEntradaSaidaFicta}, {"11", tvCourier}, {"12", tvHandcarry})
VD_TABELA(TdfeTipoIntermedio, TpIntermedioToStr, StrToTpIntermedio, {"1", tiContaPropria}, {"2", tiContaOrdem},
          {"3", tiEncomenda})
VD_TABELA(TdfeFormaPagamento, TPagToStr, StrToTPag, {"01", fpDinheiro}, {"02", fpCheque}, {"03", fpCartaoCredito},
          {"04", fpCartaoDebito}, {"05", fpCreditoLoja}, {"10", fpValeAlimentacao}, {"11", fpValeRefeicao},
          {"12", fpValePresente}, {"13", fpValeCombustivel}, {"99", fpOutro})
VD_TABELA(TdfeBandeiraCartao, TBandToStr, StrToTBand, {"01", bcVisa}, {"02", bcMasterCard}, {"03", bcAmericanExpress},
          {"04", bcSorocred}, {"99", bcOutros})
VD_LEITURA(TdfeRegTrib, StrToCRegTrib, {"0", RTRegimeNormal}, {"1", RTSimplesNacional}, {"3", RTRegimeNormal})
VD_LEITURA(TdfeindRatISSQN, StrToIndRatISSQN, {"S", irSim}, {"N", irNao})
VD_LEITURA(TdfeindRegra, StrToIndRegra, {"A", irArredondamento}, {"T", irTruncamento})
VD_LEITURA(TdfeCodigoMP, StrToCMP, {"01", mpDinheiro}, {"02", mpCheque}, {"03", mpCartaodeCredito},
           {"04", mpCartaodeDebito}, {"05", mpCreditoLoja}, {"10", mpValeAlimentacao}, {"11", mpValeRefeicao},
           {"12", mpValePresente}, {"13", mpValeCombustivel}, {"99", mpOutros})
VD_ESCRITA(TdfeModalidadeFrete, ModFreteToDescricao, {"0 - EMITENTE", mfContaEmitente},
           {"1 - DEST/REM", mfContaDestinatario}, {"2 - TERCEIROS", mfContaTerceiros}, {"9 - SEM FRETE", mfSemFrete})
VD_ESCRITA(TdfeFormaPagamento, FormaPagamentoToDescricao, {"Dinheiro", fpDinheiro}, {"Cheque", fpCheque},
           {"Cartão de Crédito", fpCartaoCredito}, {"Cartão de Débito", fpCartaoDebito},
           {"Crédito Loja", fpCreditoLoja}, {"Vale Alimentação", fpValeAlimentacao}, {"Vale Refeição", fpValeRefeicao},
           {"Vale Presente", fpValePresente}, {"Vale Combustível", fpValeCombustivel}, {"Outro", fpOutro})
QString TPagToDescricao(TdfeFormaPagamento v) {
  // A second name for the same wording, kept as a call so that both names share one table.
  return FormaPagamentoToDescricao(v);
}
VD_ESCRITA(TdfeBandeiraCartao, TBandToDescricao, {"Visa", bcVisa}, {"MasterCard", bcMasterCard},
           {"AmericanExpress", bcAmericanExpress}, {"Sorocred", bcSorocred}, {"Outros", bcOutros})

QString CUFtoUF(int codigo) {
  // Parallel arrays: position i in both must be the same state. Code 35 is found at position 24 of
  // codigos, and position 24 of ufs is "SP". A state inserted in just one array would shift the
  // answers after it.
  static const char* const ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  static const int codigos[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
                                25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};
  // The bound 27 is written by hand and must equal the length of both arrays; a larger one would
  // read past their end.
  for (int i = 0; i < 27; ++i)
    if (codigos[i] == codigo) return QString::fromLatin1(ufs[i]);
  // A code outside the list, such as 99, gives an empty string, and no flag is raised.
  return {};
}

// ---- tax situations ----
VD_TABELA(TdfeOrigemMercadoria, OrigToStr, StrToOrig, {"0", oeNacional}, {"1", oeEstrangeiraImportacaoDireta},
          {"2", oeEstrangeiraAdquiridaBrasil}, {"3", oeNacionalConteudoImportacaoSuperior40},
          {"4", oeNacionalProcessosBasicos}, {"5", oeNacionalConteudoImportacaoInferiorIgual40},
          {"6", oeEstrangeiraImportacaoDiretaSemSimilar}, {"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
          {"8", oeNacionalConteudoImportacaoSuperior70})
VD_ESCRITA(TdfeCSTIcms, CSTICMSToStr, {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
           {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80}, {"81", cst81},
           {"90", cst90}, {"10", cstPart10}, {"90", cstPart90}, {"41", cstRep41}, {"90", cstICMSOutraUF},
           {"SN", cstICMSSN})
VD_LEITURA(TdfeCSTIcms, StrToCSTICMS, {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
           {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80}, {"81", cst81},
           {"90", cst90}, {"91", cstICMSOutraUF}, {"92", cstICMSSN})
VD_ESCRITA(TdfeCSTIcms, CSTICMSToStrTagPos, {"02", cst00}, {"03", cst10}, {"04", cst20}, {"05", cst30}, {"06", cst40},
           {"06", cst41}, {"06", cst50}, {"07", cst51}, {"08", cst60}, {"09", cst70}, {"10", cst80}, {"11", cst81},
           {"10", cst90}, {"10a", cstPart10}, {"10a", cstPart90}, {"10b", cstRep41})
VD_ESCRITA(TdfeCSOSNIcms, CSOSNToStr, {"0", csosnVazio}, {"101", csosn101}, {"102", csosn102}, {"103", csosn103},
           {"201", csosn201}, {"202", csosn202}, {"203", csosn203}, {"300", csosn300}, {"400", csosn400},
           {"500", csosn500}, {"900", csosn900})
VD_LEITURA(TdfeCSOSNIcms, StrToCSOSN, {"", csosnVazio}, {"101", csosn101}, {"102", csosn102}, {"103", csosn103},
           {"201", csosn201}, {"202", csosn202}, {"203", csosn203}, {"300", csosn300}, {"400", csosn400},
           {"500", csosn500}, {"900", csosn900})
VD_ESCRITA(TdfeCSOSNIcms, CSOSNToStrGrupo, {"101", csosn101}, {"102", csosn102}, {"102", csosn103}, {"201", csosn201},
           {"202", csosn202}, {"202", csosn203}, {"102", csosn300}, {"102", csosn400}, {"500", csosn500},
           {"900", csosn900})
VD_ESCRITA(TdfeCSOSNIcms, CSOSNToStrTagPos, {"10c", csosn101}, {"10d", csosn102}, {"10d", csosn103}, {"10e", csosn201},
           {"10f", csosn202}, {"10f", csosn203}, {"10d", csosn300}, {"10d", csosn400}, {"10g", csosn500},
           {"10h", csosn900})
VD_TABELA(TdfeDeterminacaoBaseIcms, ModBCToStr, StrToModBC, {"0", dbiMargemValorAgregado}, {"1", dbiPauta},
          {"2", dbiPrecoTabelado}, {"3", dbiValorOperacao})
VD_TABELA(TdfeDeterminacaoBaseIcmsST, ModBCSTToStr, StrToModBCST, {"0", dbisPrecoTabelado}, {"1", dbisListaNegativa},
          {"2", dbisListaPositiva}, {"3", dbisListaNeutra}, {"4", dbisMargemValorAgregado}, {"5", dbisPauta})
VD_TABELA(TdfeMotivoDesoneracaoICMS, MotDesICMSToStr, StrToMotDesICMS, {"1", mdiTaxi}, {"2", mdiDeficienteFisico},
          {"3", mdiProdutorAgropecuario}, {"4", mdiFrotistaLocadora}, {"5", mdiDiplomaticoConsular},
          {"6", mdiAmazoniaLivreComercio}, {"7", mdiSuframa}, {"8", mdiVendaOrgaosPublicos}, {"9", mdiOutros},
          {"10", mdiDeficienteCondutor}, {"11", mdiDeficienteNaoCondutor}, {"12", mdiOrgaoFomento},
          {"16", mdiOlimpiadaRio2016})
VD_TABELA(TdfeCstIpi, CSTIPIToStr, StrToCSTIPI, {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99},
          {"01", ipi01}, {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51}, {"52", ipi52},
          {"53", ipi53}, {"54", ipi54}, {"55", ipi55})

namespace {
// Shared by PIS and COFINS. The position of a code is the ordinal of its enumerator in both types:
// "01" is 0, "09" is 8, "49" is 9 and "99" is 32. A code added or moved here needs the same change
// in both enumerations and in the count of 33 used below.
constexpr const char* kCodigosPisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                             "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                             "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
// Builds the table for either type from the one list of codes, so that the two cannot drift apart.
// It is constexpr, and the rows point at the literals above without copying them.
template <class E>
constexpr std::array<Par<E>, 33> tabelaPisCofins() {
  std::array<Par<E>, 33> t{};
  // Pairs the code at position i with the enumerator of value i. The cast accepts any number, so
  // the compiler will not notice if the enumeration is declared in another order.
  for (int i = 0; i < 33; ++i) t[i] = Par<E>{kCodigosPisCofins[i], static_cast<E>(i)};
  return t;
}
// Being constexpr variables, both tables are computed during compilation and cost nothing at
// startup.
constexpr auto kPis = tabelaPisCofins<TdfeCstPis>();
constexpr auto kCofins = tabelaPisCofins<TdfeCstCofins>();
}  // namespace
// These four functions are written out because VD_TABELA takes its rows as literals, while the PIS
// and COFINS rows come from a computed array.
QString CSTPISToStr(TdfeCstPis v) {
  return EnumeradoToStr<TdfeCstPis>(v, kPis);
}
TdfeCstPis StrToCSTPIS(bool& ok, const QString& s) {
  return StrToEnumerado<TdfeCstPis>(ok, s, kPis);
}
QString CSTCOFINSToStr(TdfeCstCofins v) {
  return EnumeradoToStr<TdfeCstCofins>(v, kCofins);
}
TdfeCstCofins StrToCSTCOFINS(bool& ok, const QString& s) {
  return StrToEnumerado<TdfeCstCofins>(ok, s, kCofins);
}

VD_TABELA(TdfeISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, {"", ISSQNcSitTribVazio},
          {"N", ISSQNcSitTribNORMAL}, {"R", ISSQNcSitTribRETIDA}, {"S", ISSQNcSitTribSUBSTITUTA},
          {"I", ISSQNcSitTribISENTA})
VD_TABELA(TdfeindISS, IndISSToStr, StrToIndISS, {"1", iiExigivel}, {"2", iiNaoIncidencia}, {"3", iiIsencao},
          {"4", iiExportacao}, {"5", iiImunidade}, {"6", iiExigSuspDecisaoJudicial}, {"7", iiExigSuspProcessoAdm})
VD_TABELA(TdfeindIncentivo, IndIncentivoToStr, StrToIndIncentivo, {"1", iiSim}, {"2", iiNao})
VD_TABELA(TdfeRegTribISSQN, RegTribISSQNToStr, StrToRegTribISSQN, {"0", RTISSNenhum}, {"1", RTISSMicroempresaMunicipal},
          {"2", RTISSEstimativa}, {"3", RTISSSociedadeProfissionais}, {"4", RTISSCooperativa}, {"5", RTISSMEI},
          {"6", RTISSMEEPP})

// ---- NF-e specific ----
VD_TABELA(TLayOutNFe, LayOutToServico, ServicoToLayOut, {"NfeRecepcao", loNfeRecepcao},
          {"NfeRetRecepcao", loNfeRetRecepcao}, {"NfeCancelamento", loNfeCancelamento},
          {"NfeInutilizacao", loNfeInutilizacao}, {"NfeConsultaProtocolo", loNfeConsultaProtocolo},
          {"NfeStatusServico", loNfeStatusServico}, {"NfeConsultaCadastro", loNfeConsultaCadastro},
          {"RecepcaoEvento", loRecepcaoEvento}, {"RecepcaoEvento", loRecepcaoEventoUF},
          {"RecepcaoEvento", loRecepcaoEventoAN}, {"NfeConsultaDest", loNfeConsultaDest},
          {"NfeDownloadNF", loNfeDownloadNF}, {"NfeAutorizacao", loNfeAutorizacao},
          {"NfeRetAutorizacao", loNfeRetAutorizacao}, {"AdministrarCSCNFCe", loAdministrarCSCNFCe},
          {"NFeDistribuicaoDFe", loNFeDistribuicaoDFe}, {"EventoEPEC", loEventoEPEC})

TSchemaNFe LayOutToSchema(TLayOutNFe v) {
  // Picks the schema for the message of a service. The three event layouts differ in who receives
  // the event but share one envelope schema, just as they share the service name "RecepcaoEvento"
  // in the table above. There is no default branch, so a compiler that checks enumeration switches
  // can point out a new layout left without a case.
  switch (v) {
    case loNfeRecepcao:
    case loNfeAutorizacao:
      return schNfe;
    case loNfeRetRecepcao:
      return schconsReciNFe;
    case loNfeCancelamento:
      return schcancNFe;
    case loNfeInutilizacao:
      return schInutNFe;
    case loNfeConsultaProtocolo:
      return schconsSitNFe;
    case loNfeStatusServico:
      return schconsStatServ;
    case loNfeConsultaCadastro:
      return schconsCad;
    case loRecepcaoEvento:
    case loRecepcaoEventoUF:
    case loRecepcaoEventoAN:
      return schenvEvento;
    case loNfeConsultaDest:
      return schconsNFeDest;
    case loNfeDownloadNF:
      return schdownloadNFe;
    case loNfeRetAutorizacao:
      return schretEnviNFe;
    case loAdministrarCSCNFCe:
      return schadmCscNFCe;
    case loNFeDistribuicaoDFe:
      return schdistDFeInt;
    case loEventoEPEC:
      return scheventoEPEC;
  }
  // Reached only by a value that matches none of the cases.
  return schErro;
}

namespace {
// Indexed by the ordinal of TSchemaNFe in both directions, so the order must be that of the
// enumeration. The names all begin with "sch", on which SchemaNFeToStr and StrToSchemaNFe depend.
const char* const kNomesSchema[] = {
    "schErro",           "schNfe",        "schcancNFe",      "schInutNFe",    "schEnvCCe",    "schEnvEventoCancNFe",
    "schEnvConfRecebto", "schEnvEPEC",    "schresNFe",       "schresEvento",  "schprocNFe",   "schprocEventoNFe",
    "schconsReciNFe",    "schconsSitNFe", "schconsStatServ", "schconsCad",    "schenvEvento", "schconsNFeDest",
    "schdownloadNFe",    "schretEnviNFe", "schadmCscNFCe",   "schdistDFeInt", "scheventoEPEC"};
}  // namespace

// Gives the schema name without its prefix: schprocNFe becomes "procNFe".
QString SchemaNFeToStr(TSchemaNFe v) {
  int i = static_cast<int>(v);
  // Values without an entry in the table give an empty string instead of reading outside it.
  if (i < 0 || i >= int(std::size(kNomesSchema))) return {};
  // Drops the three letters of "sch".
  return QString::fromLatin1(kNomesSchema[i]).mid(3);
}

// Recognises a schema by its name or by a file name with a version. "procNFe_v3.10.xsd" is cut at
// the underscore to "procNFe", becomes "schprocNFe" with the prefix, and is found at position 10.
TSchemaNFe StrToSchemaNFe(const QString& s) {
  QString nome = s;
  int p = nome.indexOf(u'_');
  // Without an underscore the position is -1 and the name stays whole. None of the table names has
  // an underscore, so the cut loses nothing that could match.
  if (p >= 0) nome = nome.left(p);
  // Accepts names with or without the prefix. This test respects case although the search below
  // does not: "SCHprocNFe" would receive a second prefix and not be found.
  if (!nome.startsWith(QLatin1String("sch"))) nome.prepend(QLatin1String("sch"));
  for (int i = 0; i < int(std::size(kNomesSchema)); ++i)
    if (QString::compare(QLatin1String(kNomesSchema[i]), nome, Qt::CaseInsensitive) == 0)
      return static_cast<TSchemaNFe>(i);
  // There is no ok flag here, so schSemNome is how callers learn that the name is unknown.
  return schSemNome;
}

VD_TABELA(TdfeModeloDF, ModeloDFToStr, StrToModeloDF, {"55", moNFe}, {"65", moNFCe})
QString ModeloDFToPrefixo(TdfeModeloDF v) {
  // Any model other than moNFCe gets the NFe prefix.
  return v == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

TdfeVersaoDF DblToVersaoDF(bool& ok, double v) {
  // No version is refused: ok is true for every number, and values outside the known versions fall
  // into the nearest range.
  ok = true;
  // Compared in hundredths so that 3.1 read from text counts as 3.10.
  long long c = std::llround(v * 100);
  // Each version covers a range that ends where the next begins: 2.01 gives 201 and ve200, 3.00
  // gives 300 and ve300, 3.10 gives 310 and ve310. Anything higher, such as 4.00, also gives
  // ve310, and 0 gives ve200.
  if (c < 300) return ve200;
  if (c < 310) return ve300;
  return ve310;
}

// Returns the nominal number of the version, not the one that was read: 2.01 read as ve200 comes
// back as 2.00.
double VersaoDFToDbl(TdfeVersaoDF v) {
  switch (v) {
    case ve200:
      return 2.00;
    case ve300:
      return 3.00;
    case ve310:
      return 3.10;
  }
  // Zero marks a value that is none of the three versions.
  return 0;
}

VD_TABELA(TdfeTipoNFe, TpNFToStr, StrToTpNF, {"0", tnEntrada}, {"1", tnSaida})
VD_TABELA(TdfeFinalidadeNFe, FinNFeToStr, StrToFinNFe, {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste},
          {"4", fnDevolucao})
VD_ESCRITA(TdfeIndicadorNFe, IndNFeToStr, {"0", inTodas}, {"1", inSemManifestacaoComCiencia},
           {"2", inSemManifestacaoSemCiencia})
VD_TABELA(TdfeTipoOperacao, TpOpToStr, StrToTpOp, {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto},
          {"3", toVendaDireta}, {"0", toOutros})
VD_TABELA(TdfeCondicaoVeiculo, CondVeicToStr, StrToCondVeic, {"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado})
VD_TABELA(TdfeTipoArma, TpArmaToStr, StrToTpArma, {"0", taUsoPermitido}, {"1", taUsoRestrito})
VD_TABELA(TtpIntegra, TpIntegraToStr, StrToTpIntegra, {"", tiNaoInformado}, {"1", tiPagRuvirozor},
          {"2", tiPagNaoRuvirozor})

namespace {
// Looks up the description of a numeric code. When the code is absent, the result is resto
// followed directly by sufixo, so TpRestToDescricao(5) gives "5NÃO DEFINIDO". Callers pass the
// code itself as resto, which keeps an unknown code visible to the reader.
QString descricaoPorCodigo(int codigo, std::initializer_list<std::pair<int, const char*>> lista, const QString& resto,
                           const char* sufixo) {
  // The texts hold accents and are decoded as UTF-8, so the source must stay in that encoding.
  for (const auto& [c, t] : lista)
    if (c == codigo) return QString::fromUtf8(t);
  return resto + QString::fromUtf8(sufixo);
}
// Lets codes that arrive as text use the numeric lists: "04", "4" and " 4 " all give 4. Empty or
// non-numeric text gives 0, which neither the colour nor the fuel list contains, so it ends in the
// fallback description.
int inteiroOuZero(const QString& s) {
  bool ok = false;
  int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}
}  // namespace

// Here 0 is a real code with its own text, and the list jumps from 4 to 9, so 5 to 8 take the
// fallback.
QString TpRestToDescricao(int v) {
  return descricaoPorCodigo(v,
                            {{0, "0-NÃO HÁ"},
                             {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                             {2, "2-RESERVA DE DOMICÍLIO"},
                             {3, "3-RESERVA DE DOMÍNIO"},
                             {4, "4-PENHOR DE VEÍCULOS"},
                             {9, "9-OUTRAS"}},
                            QString::number(v), "NÃO DEFINIDO");
}

// The two-digit number is part of each text. The fallback uses the plain number, so 8 gives "8NÃO
// DEFINIDA" without a leading zero.
QString EspVeicToDescricao(int v) {
  return descricaoPorCodigo(v,
                            {{1, "01-PASSAGEIRO"},
                             {2, "02-CARGA"},
                             {3, "03-MISTO"},
                             {4, "04-CORRIDA"},
                             {5, "05-TRAÇÃO"},
                             {6, "06-ESPECIAL"},
                             {7, "07-COLEÇÃO"}},
                            QString::number(v), "NÃO DEFINIDA");
}

QString TpVeicToDescricao(int v) {
  return descricaoPorCodigo(v,
                            {{1, "01-BICICLETA"},
                             {2, "02-CICLOMOTOR"},
                             {3, "03-MOTONETA"},
                             {4, "04-MOTOCICLETA"},
                             {5, "05-TRICICLO"},
                             {6, "06-AUTOMÓVEL"},
                             {7, "07-MICROONIBUS"},
                             {8, "08-ONIBUS"},
                             {9, "09-BONDE"},
                             {10, "10-REBOQUE"},
                             {11, "11-SEMI-REBOQUE"},
                             {12, "12-CHARRETE"},
                             {13, "13-CAMIONETA"},
                             {14, "14-CAMINHÃO"},
                             {15, "15-CARROÇA"},
                             {16, "16-CARRO DE MÃO"},
                             {17, "17-CAMINHÃO TRATOR"},
                             {18, "18-TRATOR DE RODAS"},
                             {19, "19-TRATOR DE ESTEIRAS"},
                             {20, "20-TRATOR MISTO"},
                             {21, "21-QUADRICICLO"},
                             {22, "22-CHASSI/PLATAFORMA"},
                             {23, "23-CAMINHONETE"},
                             {24, "24-SIDE-CAR"},
                             {25, "25-UTILITÁRIO"},
                             {26, "26-MOTOR-CASA"}},
                            QString::number(v), "NÃO DEFINIDO");
}

// The fallback receives the text as it came and not the converted number: "99" gives "99NÃO
// DEFINIDA", and an empty text gives just "NÃO DEFINIDA".
QString CCorDENATRANToDescricao(const QString& v) {
  return descricaoPorCodigo(inteiroOuZero(v),
                            {{1, "01-AMARELO"},
                             {2, "02-AZUL"},
                             {3, "03-BEGE"},
                             {4, "04-BRANCA"},
                             {5, "05-CINZA"},
                             {6, "06-DOURADA"},
                             {7, "07-GRENÁ"},
                             {8, "08-LARANJA"},
                             {9, "09-MARROM"},
                             {10, "10-PRATA"},
                             {11, "11-PRETA"},
                             {12, "12-ROSA"},
                             {13, "13-ROXA"},
                             {14, "14-VERDE"},
                             {15, "15-VERMELHA"},
                             {16, "16-FANTASIA"}},
                            v, "NÃO DEFINIDA");
}

// Works like the colour lookup, with the number only choosing the row: "1" and "01" both give
// "01-ÁLCOOL", while "19" keeps its own digits before the fallback text.
QString TpCombToDescricao(const QString& v) {
  return descricaoPorCodigo(inteiroOuZero(v),
                            {{1, "01-ÁLCOOL"},
                             {2, "02-GASOLINA"},
                             {3, "03-DIESEL"},
                             {4, "04-GASOGÊNIO"},
                             {5, "05-GÁS METANO"},
                             {6, "06-ELETRICO/F INTERNA"},
                             {7, "07-ELETRICO/F EXTERNA"},
                             {8, "08-GASOLINA/GNC"},
                             {9, "09-ÁLCOOL/GNC"},
                             {10, "10-DIESEL / GNC"},
                             {11, "11-VIDE CAMPO OBSERVAÇÃO"},
                             {12, "12-ÁLCOOL/GNV"},
                             {13, "13-GASOLINA/GNV"},
                             {14, "14-DIESEL/GNV"},
                             {15, "15-GÁS NATURAL VEICULAR"},
                             {16, "16-ÁLCOOL/GASOLINA"},
                             {17, "17-GASOLINA/ÁLCOOL/GNV"},
                             {18, "18-GASOLINA/ELÉTRICO"}},
                            v, "NÃO DEFINIDO");
}

// The comparison is exact, so a lower-case "r" is not recognised. Unlike the numeric descriptions,
// the fallback does not show the code received.
QString VINToDescricao(const QString& v) {
  if (v == QLatin1String("R")) return QStringLiteral("R-REMARCADO");
  if (v == QLatin1String("N")) return QStringLiteral("N-NORMAL");
  return QStringLiteral("NÃO DEFINIDA");
}

// These texts repeat the code that CondVeicToStr, TpOpToStr and TpArmaToStr write, so a code
// changed in one table must be changed in the other.
VD_ESCRITA(TdfeCondicaoVeiculo, CondVeicToDescricao, {"1-ACABADO", cvAcabado}, {"2-INACABADO", cvInacabado},
           {"3-SEMI-ACABADO", cvSemiAcabado})
VD_ESCRITA(TdfeTipoOperacao, TpOpToDescricao, {"1-VENDA CONCESSIONÁRIA", toVendaConcessionaria},
           {"2-FAT. DIRETO CONS. FINAL", toFaturamentoDireto}, {"3-VENDA DIRETA", toVendaDireta},
           {"0-OUTROS", toOutros})
VD_ESCRITA(TdfeTipoArma, TpArmaToDescricao, {"0-USO PERMITIDO", taUsoPermitido}, {"1-USO RESTRITO", taUsoRestrito})

// ---- events ----
namespace {
// The position of each code is the ordinal of its TdfeTpEvento value. The codes are not in numeric
// order and must not be sorted; a new event goes at the same position here as in the enumeration.
// The static list is built on the first call and then shared by reference.
const QStringList& codigosEvento() {
  static const QStringList lista = {"110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113",
                                    "110114", "110160", "310620", "510620", "110140", "610600", "610501", "610550",
                                    "610601", "610611", "990900", "111500", "111501", "111502", "111503", "411500",
                                    "411501", "411502", "411503", "610500", "990910"};
  return lista;
}
}  // namespace

// A value beyond the list gives an empty string, through the range check of EnumeradoIndiceToStr.
QString TpEventoToStr(TdfeTpEvento v) {
  return EnumeradoIndiceToStr(static_cast<int>(v), codigosEvento());
}

// An unknown code comes back as ordinal 0, the same result as "110110", so the event must not be
// used unless ok is true.
TdfeTpEvento StrToTpEvento(bool& ok, const QString& s) {
  return static_cast<TdfeTpEvento>(StrToEnumeradoIndice(ok, s, codigosEvento()));
}

// Short names for the events, separate from their numeric codes. Both teEPEC and teEPECNFe give
// "EPEC", so the name does not identify the event; the codes "110113" and "110140" do.
VD_ESCRITA(TdfeTpEvento, TpEventoToLiteral, {"CCe", teCCe}, {"Cancelamento", teCancelamento},
           {"Confirmacao", teManifDestConfirmacao}, {"Ciencia", teManifDestCiencia},
           {"Desconhecimento", teManifDestDesconhecimento}, {"NaoRealizada", teManifDestOperNaoRealizada},
           {"Encerramento", teEncerramento}, {"EPEC", teEPEC}, {"IncCondutor", teInclusaoCondutor},
           {"Multimodal", teMultiModal}, {"RegPassagem", teRegistroPassagem},
           {"RegPassagemBRId", teRegistroPassagemBRId}, {"EPEC", teEPECNFe}, {"RegCTe", teRegistroCTe},
           {"RegPassagemNFeCancelado", teRegistroPassagemNFeCancelado},
           {"RegPassagemNFeRFID", teRegistroPassagemNFeRFID}, {"CTeCancelado", teCTeCancelado},
           {"MDFeCancelado", teMDFeCancelado}, {"VistoriaSuframa", teVistoriaSuframa}, {"PedProrrog1", tePedProrrog1},
           {"PedProrrog2", tePedProrrog2}, {"CanPedProrrog1", teCanPedProrrog1}, {"CanPedProrrog2", teCanPedProrrog2},
           {"EventoFiscoPP1", teEventoFiscoPP1}, {"EventoFiscoPP2", teEventoFiscoPP2},
           {"EventoFiscoCPP1", teEventoFiscoCPP1}, {"EventoFiscoCPP2", teEventoFiscoCPP2},
           {"RegPassagemNFe", teRegistroPassagemNFe}, {"ConfInternalizacao", teConfInternalizacao})
VD_TABELA(TdfeTipoAutor, TpAutorToStr, StrToTpAutor, {"1", taEmpresaEmitente}, {"2", taEmpresaDestinataria},
          {"3", taEmpresa}, {"5", taFisco}, {"6", taRFB}, {"9", taOutrosOrgaos})
VD_ESCRITA(TdfeIndicadorEmissor, IndEmiToStr, {"0", ieTodos}, {"1", ieRaizCNPJDiferente})
VD_TABELA(TdfeIndicadorContinuacao, IndContToStr, StrToIndCont, {"0", icNaoPossuiMaisDocumentos},
          {"1", icPossuiMaisDocumentos})
VD_LEITURA(TdfeSitConf, StrToCSitConf, {"0", scSemManifestacao}, {"1", scConfirmada}, {"2", scDesconhecida},
           {"3", scNaoRealizada}, {"4", scCiencia})
VD_LEITURA(TdfeSitNFe, StrToCSitNFe, {"1", snAutorizada}, {"2", snDenegada}, {"3", snCancelada}, {"4", snEncerrada})
VD_LEITURA(TdfeModalTransporte, StrToModal, {"01", mtRodoviario}, {"02", mtAereo}, {"03", mtAquaviario},
           {"04", mtFerroviario}, {"05", mtDutoviario}, {"06", mtMultimodal})
VD_TABELA(TdfeIndOperacao, IndOpToStr, StrToIndOp, {"1", ioConsultaCSC}, {"2", ioNovoCSC}, {"3", ioRevogaCSC})

}  // namespace vd::nfe
