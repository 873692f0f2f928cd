/*
 * Translates between enumeration members held in memory and the code texts of the fiscal XML. Two
 * generic table walks, one for each direction, form the base, and functions named after individual
 * fields give callers a typed entry to the conversions. A member's ordinal is just its place in
 * its enum, so code that needs the XML text goes through these functions instead of casting. Reads
 * report failure through a bool reference beside the returned member, and the templates keep no
 * state between calls. The enums are unscoped: their members all live in vd::nfe, and a new name
 * must be unused by every other enum here.
 */
#pragma once
// Coded fields of the fiscal documents: each enumeration converts to and from the code text of its
// XML element through an ordered table of (text, member) pairs. Writing takes the text of the last
// pair of the member (empty when the member has none); reading compares without regard to case,
// takes the member of the last matching pair and, when nothing matches, answers the member of the
// first pair with ok = false.
#include <QString>
#include <QStringList>
#include <span>

namespace vd::nfe {

// One row of a conversion table, filled as an aggregate in the order text, member, so swapping the
// two fields would break the initializers. A member may appear in several rows to accept several
// texts, and a text may appear for several members; the row order then decides which one wins.
template <class E>
struct Par {
  // Not owned: the row keeps only the pointer, so the text must outlive the table, as a string
  // literal does. It is decoded as UTF-8 when written out.
  const char* texto;
  E membro;
};

// Walks the whole table without stopping, so each later row for the same member overwrites r. With
// rows ("1", A), ("01", A), member A is written as "01", although both texts can be read. The span
// takes part in template deduction, so a plain array of rows needs E named explicitly or a span
// built first.
template <class E>
QString EnumeradoToStr(E membro, std::span<const Par<E>> tabela) {
  // Starts as a null QString, which also counts as empty, and stays so when no row has the member.
  // A caller that must not emit an empty element has to test the result.
  QString r;
  for (const auto& p : tabela)
    if (p.membro == membro) r = QString::fromUtf8(p.texto);
  return r;
}

// A table's text (UTF-8) and a read text equal without regard to case.
bool IgualAoTextoDaTabela(const char* textoTabela, const QString& texto);

// The table must have at least one row, because front() on an empty span is undefined. E does not
// appear in the other parameters, so it comes from the span's type or is named in the call.
template <class E>
E StrToEnumerado(bool& ok, const QString& texto, std::span<const Par<E>> tabela) {
  bool achou = false;
  // Gives r a defined value before the search; the same first member is what a failed search
  // returns.
  E r = tabela.front().membro;
  for (const auto& p : tabela) {
    if (IgualAoTextoDaTabela(p.texto, texto)) {
      // No break here, so the last match stands. With rows ("1", A), ("1", B), reading "1" gives
      // B, while writing A still gives "1": a round trip then turns A into B. Adding a break or
      // reordering rows changes what such shared texts read as.
      r = p.membro;
      achou = true;
    }
  }
  // Written on each call, for success as well as failure. One flag reused over several reads
  // therefore holds just the last result and must be tested after each. The member returned on
  // failure is an ordinary one, so it cannot reveal the failure by itself.
  ok = achou;
  return achou ? r : tabela.front().membro;
}

// Position lookup over a list with one text per member: the first match wins.
int StrToEnumeradoIndice(bool& ok, const QString& texto, const QStringList& lista);
// The ordinal is a position in the list, so the list must follow the enum's declaration order;
// inserting a member in the middle of the enum without the same insertion in the list shifts the
// texts after it.
QString EnumeradoIndiceToStr(int ordinal, const QStringList& lista);

// ---- enumerations without a code text -------------------------------------------------------------
enum TdfeTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TDetFormato { tdetInteger, tdetMascara };
enum TdfePercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TPosRecibo { prCabecalho, prRodape };

// ---- header, recipient, totals --------------------------------------------------------------------
enum TdfeIndicadorPagamento { ipVista, ipPrazo, ipOutras };
enum TdfeTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4 };
enum TdfeTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum TdfeTipoAmbiente { taProducao, taHomologacao };
enum TdfeProcessoEmissao {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
enum TdfeDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TdfeConsumidorFinal { cfNao, cfConsumidorFinal };
enum TdfePresencaComprador { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros };
enum TdfeECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TdfeCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TdfeindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TdfeIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TdfeModalidadeFrete { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
enum TdfeIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TdfeTipoViaTransp {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvHandcarry
};
enum TdfeTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TdfeFormaPagamento {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpOutro
};
enum TdfeBandeiraCartao { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };
enum TdfeRegTrib { RTSimplesNacional, RTRegimeNormal };
// The affirmative member comes first, so irSim is 0 and irNao is 1. An unscoped enum converts to
// bool, and `if (v)` would be true for irNao; compare with the member by name.
enum TdfeindRatISSQN { irSim, irNao };
enum TdfeindRegra { irArredondamento, irTruncamento };
// Lists the same ten kinds in the same order as TdfeFormaPagamento, yet it is a separate type with
// no implicit conversion between them. It is declared with a reading function alone, StrToCMP.
enum TdfeCodigoMP {
  mpDinheiro,
  mpCheque,
  mpCartaodeCredito,
  mpCartaodeDebito,
  mpCreditoLoja,
  mpValeAlimentacao,
  mpValeRefeicao,
  mpValePresente,
  mpValeCombustivel,
  mpOutros
};

QString IndPagToStr(TdfeIndicadorPagamento v);
TdfeIndicadorPagamento StrToIndPag(bool& ok, const QString& s);
QString TpImpToStr(TdfeTipoImpressao v);
TdfeTipoImpressao StrToTpImp(bool& ok, const QString& s);
QString TpEmisToStr(TdfeTipoEmissao v);
TdfeTipoEmissao StrToTpEmis(bool& ok, const QString& s);
QString TpAmbToStr(TdfeTipoAmbiente v);
TdfeTipoAmbiente StrToTpAmb(bool& ok, const QString& s);
QString ProcEmiToStr(TdfeProcessoEmissao v);
TdfeProcessoEmissao StrToProcEmi(bool& ok, const QString& s);
QString IdDestToStr(TdfeDestinoOperacao v);
TdfeDestinoOperacao StrToIdDest(bool& ok, const QString& s);
QString IndFinalToStr(TdfeConsumidorFinal v);
TdfeConsumidorFinal StrToIndFinal(bool& ok, const QString& s);
QString IndPresToStr(TdfePresencaComprador v);
TdfePresencaComprador StrToIndPres(bool& ok, const QString& s);
QString ECFModRefToStr(TdfeECFModRef v);
TdfeECFModRef StrToECFModRef(bool& ok, const QString& s);
QString CRTToStr(TdfeCRT v);
TdfeCRT StrToCRT(bool& ok, const QString& s);
QString IndIEDestToStr(TdfeindIEDest v);
TdfeindIEDest StrToIndIEDest(bool& ok, const QString& s);
QString IndTotToStr(TdfeIndicadorTotal v);
TdfeIndicadorTotal StrToIndTot(bool& ok, const QString& s);
QString ModFreteToStr(TdfeModalidadeFrete v);
TdfeModalidadeFrete StrToModFrete(bool& ok, const QString& s);
QString IndProcToStr(TdfeIndicadorProcesso v);
TdfeIndicadorProcesso StrToIndProc(bool& ok, const QString& s);
QString TpViaTranspToStr(TdfeTipoViaTransp v);
TdfeTipoViaTransp StrToTpViaTransp(bool& ok, const QString& s);
QString TpIntermedioToStr(TdfeTipoIntermedio v);
TdfeTipoIntermedio StrToTpIntermedio(bool& ok, const QString& s);
QString TPagToStr(TdfeFormaPagamento v);
TdfeFormaPagamento StrToTPag(bool& ok, const QString& s);
QString TBandToStr(TdfeBandeiraCartao v);
TdfeBandeiraCartao StrToTBand(bool& ok, const QString& s);
TdfeRegTrib StrToCRegTrib(bool& ok, const QString& s);
TdfeindRatISSQN StrToIndRatISSQN(bool& ok, const QString& s);
TdfeindRegra StrToIndRegra(bool& ok, const QString& s);
TdfeCodigoMP StrToCMP(bool& ok, const QString& s);
QString ModFreteToDescricao(TdfeModalidadeFrete v);
QString FormaPagamentoToDescricao(TdfeFormaPagamento v);
QString TPagToDescricao(TdfeFormaPagamento v);
QString TBandToDescricao(TdfeBandeiraCartao v);
QString CUFtoUF(int codigo);

// ---- tax situations -------------------------------------------------------------------------------
enum TdfeOrigemMercadoria {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70
};
// Ordinals drift from the numbers in the names: cst45 is 6 and cst50 is 7. A zero-initialized
// field is cst00, a real situation, since cstVazio sits at 17; a field meant to be empty must be
// set to it explicitly.
enum TdfeCSTIcms {
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstPart10,
  cstPart90,
  cstRep41,
  cstVazio,
  cstICMSOutraUF,
  cstICMSSN
};
// Unlike TdfeCSTIcms, the empty member is first, so a zero-initialized field is csosnVazio and
// csosn101 is 1.
enum TdfeCSOSNIcms {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
enum TdfeDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
enum TdfeDeterminacaoBaseIcmsST {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta
};
enum TdfeMotivoDesoneracaoICMS {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016
};
// Not in numeric order: ipi99 is 3 and ipi01 is 4, so comparing members with < does not compare
// their numbers.
enum TdfeCstIpi { ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55 };
enum TdfeCstPis {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
// Runs parallel to TdfeCstPis, with the same 33 numbers in the same order, so pis49 and cof49 are
// both 9. A member added to one alone breaks that match.
enum TdfeCstCofins {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
enum TdfeISSQNcSitTrib {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum TdfeindISS {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
// iiSim is 0 and iiNao is 1, so a conversion to bool reads inverted; TdfeindISSRet has the same
// order.
enum TdfeindIncentivo { iiSim, iiNao };
enum TdfeRegTribISSQN {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
enum TdfeindISSRet { iirSim, iirNao };

QString OrigToStr(TdfeOrigemMercadoria v);
TdfeOrigemMercadoria StrToOrig(bool& ok, const QString& s);
QString CSTICMSToStr(TdfeCSTIcms v);
TdfeCSTIcms StrToCSTICMS(bool& ok, const QString& s);
QString CSTICMSToStrTagPos(TdfeCSTIcms v);
QString CSOSNToStr(TdfeCSOSNIcms v);
TdfeCSOSNIcms StrToCSOSN(bool& ok, const QString& s);
QString CSOSNToStrGrupo(TdfeCSOSNIcms v);
QString CSOSNToStrTagPos(TdfeCSOSNIcms v);
QString ModBCToStr(TdfeDeterminacaoBaseIcms v);
TdfeDeterminacaoBaseIcms StrToModBC(bool& ok, const QString& s);
QString ModBCSTToStr(TdfeDeterminacaoBaseIcmsST v);
TdfeDeterminacaoBaseIcmsST StrToModBCST(bool& ok, const QString& s);
QString MotDesICMSToStr(TdfeMotivoDesoneracaoICMS v);
TdfeMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, const QString& s);
QString CSTIPIToStr(TdfeCstIpi v);
TdfeCstIpi StrToCSTIPI(bool& ok, const QString& s);
QString CSTPISToStr(TdfeCstPis v);
TdfeCstPis StrToCSTPIS(bool& ok, const QString& s);
QString CSTCOFINSToStr(TdfeCstCofins v);
TdfeCstCofins StrToCSTCOFINS(bool& ok, const QString& s);
QString ISSQNcSitTribToStr(TdfeISSQNcSitTrib v);
TdfeISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s);
QString IndISSToStr(TdfeindISS v);
TdfeindISS StrToIndISS(bool& ok, const QString& s);
QString IndIncentivoToStr(TdfeindIncentivo v);
TdfeindIncentivo StrToIndIncentivo(bool& ok, const QString& s);
QString RegTribISSQNToStr(TdfeRegTribISSQN v);
TdfeRegTribISSQN StrToRegTribISSQN(bool& ok, const QString& s);

// ---- NF-e specific ----------------------------------------------------------------------------------
enum TLayOutNFe {
  loNfeRecepcao,
  loNfeRetRecepcao,
  loNfeCancelamento,
  loNfeInutilizacao,
  loNfeConsultaProtocolo,
  loNfeStatusServico,
  loNfeConsultaCadastro,
  loRecepcaoEvento,
  loRecepcaoEventoUF,
  loRecepcaoEventoAN,
  loNfeConsultaDest,
  loNfeDownloadNF,
  loNfeAutorizacao,
  loNfeRetAutorizacao,
  loAdministrarCSCNFCe,
  loNFeDistribuicaoDFe,
  loEventoEPEC
};
enum TSchemaNFe {
  // Being negative, it must be excluded before a schema value is used as an index. StrToSchemaNFe
  // has no ok parameter, so the returned member is its sole channel for reporting an unknown name.
  schSemNome = -1,  // a schema name that names no member
  schErro,
  schNfe,
  schcancNFe,
  schInutNFe,
  schEnvCCe,
  schEnvEventoCancNFe,
  schEnvConfRecebto,
  schEnvEPEC,
  schresNFe,
  schresEvento,
  schprocNFe,
  schprocEventoNFe,
  schconsReciNFe,
  schconsSitNFe,
  schconsStatServ,
  schconsCad,
  schenvEvento,
  schconsNFeDest,
  schdownloadNFe,
  schretEnviNFe,
  schadmCscNFCe,
  schdistDFeInt,
  scheventoEPEC
};
enum TdfeModeloDF { moNFe, moNFCe };
// The ordinals are 0, 1 and 2, not version numbers, so a cast to double gives the wrong value;
// VersaoDFToDbl and DblToVersaoDF do the conversion.
enum TdfeVersaoDF { ve200, ve300, ve310 };
enum TdfeTipoNFe { tnEntrada, tnSaida };
enum TdfeFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum TdfeIndicadorNFe { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
enum TdfeTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TdfeCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum TdfeTipoArma { taUsoPermitido, taUsoRestrito };
enum TtpIntegra { tiNaoInformado, tiPagRuvirozor, tiPagNaoRuvirozor };

QString LayOutToServico(TLayOutNFe v);
TLayOutNFe ServicoToLayOut(bool& ok, const QString& s);
TSchemaNFe LayOutToSchema(TLayOutNFe v);
QString SchemaNFeToStr(TSchemaNFe v);
TSchemaNFe StrToSchemaNFe(const QString& s);
QString ModeloDFToStr(TdfeModeloDF v);
TdfeModeloDF StrToModeloDF(bool& ok, const QString& s);
QString ModeloDFToPrefixo(TdfeModeloDF v);
TdfeVersaoDF DblToVersaoDF(bool& ok, double v);
double VersaoDFToDbl(TdfeVersaoDF v);
QString TpNFToStr(TdfeTipoNFe v);
TdfeTipoNFe StrToTpNF(bool& ok, const QString& s);
QString FinNFeToStr(TdfeFinalidadeNFe v);
TdfeFinalidadeNFe StrToFinNFe(bool& ok, const QString& s);
QString IndNFeToStr(TdfeIndicadorNFe v);
QString TpOpToStr(TdfeTipoOperacao v);
TdfeTipoOperacao StrToTpOp(bool& ok, const QString& s);
QString CondVeicToStr(TdfeCondicaoVeiculo v);
TdfeCondicaoVeiculo StrToCondVeic(bool& ok, const QString& s);
QString TpArmaToStr(TdfeTipoArma v);
TdfeTipoArma StrToTpArma(bool& ok, const QString& s);
QString TpIntegraToStr(TtpIntegra v);
TtpIntegra StrToTpIntegra(bool& ok, const QString& s);
QString TpRestToDescricao(int v);
QString EspVeicToDescricao(int v);
QString TpVeicToDescricao(int v);
// Takes text where the neighbouring TpVeicToDescricao takes an int: a string keeps a leading zero,
// so "01" and "1" stay different keys.
QString CCorDENATRANToDescricao(const QString& v);
QString TpCombToDescricao(const QString& v);
QString VINToDescricao(const QString& v);
QString CondVeicToDescricao(TdfeCondicaoVeiculo v);
QString TpOpToDescricao(TdfeTipoOperacao v);
QString TpArmaToDescricao(TdfeTipoArma v);

// ---- events and distribution ------------------------------------------------------------------------
enum TdfeTpEvento {
  teCCe,
  teCancelamento,
  teManifDestConfirmacao,
  teManifDestCiencia,
  teManifDestDesconhecimento,
  teManifDestOperNaoRealizada,
  teEncerramento,
  teEPEC,
  teInclusaoCondutor,
  teMultiModal,
  teRegistroPassagem,
  teRegistroPassagemBRId,
  teEPECNFe,
  teRegistroCTe,
  teRegistroPassagemNFeCancelado,
  teRegistroPassagemNFeRFID,
  teCTeCancelado,
  teMDFeCancelado,
  teVistoriaSuframa,
  tePedProrrog1,
  tePedProrrog2,
  teCanPedProrrog1,
  teCanPedProrrog2,
  teEventoFiscoPP1,
  teEventoFiscoPP2,
  teEventoFiscoCPP1,
  teEventoFiscoCPP2,
  teRegistroPassagemNFe,
  teConfInternalizacao
};
// Kept by hand: it equals the ordinal of the last member, teConfInternalizacao (28), plus one.
// Nothing ties it to the enum, so adding or removing an event means changing it too.
constexpr int kNumTiposEvento = 29;
enum TdfeTipoAutor { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutrosOrgaos };
enum TdfeIndicadorEmissor { ieTodos, ieRaizCNPJDiferente };
enum TdfeIndicadorContinuacao { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum TdfeSitConf { scSemManifestacao, scConfirmada, scDesconhecida, scNaoRealizada, scCiencia };
enum TdfeSitNFe { snAutorizada, snDenegada, snCancelada, snEncerrada };
enum TdfeModalTransporte { mtRodoviario, mtAereo, mtAquaviario, mtFerroviario, mtDutoviario, mtMultimodal };
enum TdfeIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

QString TpEventoToStr(TdfeTpEvento v);
TdfeTpEvento StrToTpEvento(bool& ok, const QString& s);
QString TpEventoToLiteral(TdfeTpEvento v);
QString TpAutorToStr(TdfeTipoAutor v);
TdfeTipoAutor StrToTpAutor(bool& ok, const QString& s);
QString IndEmiToStr(TdfeIndicadorEmissor v);
QString IndContToStr(TdfeIndicadorContinuacao v);
TdfeIndicadorContinuacao StrToIndCont(bool& ok, const QString& s);
// This function, StrToCSitNFe and StrToModal have no ToStr counterpart declared here, so these
// three fields are read but not written back through this header.
TdfeSitConf StrToCSitConf(bool& ok, const QString& s);
TdfeSitNFe StrToCSitNFe(bool& ok, const QString& s);
TdfeModalTransporte StrToModal(bool& ok, const QString& s);
QString IndOpToStr(TdfeIndOperacao v);
TdfeIndOperacao StrToIndOp(bool& ok, const QString& s);

}  // namespace vd::nfe
