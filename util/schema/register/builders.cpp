// The fixed order of the tables in each builder of the register, work, tax and production groups.
#include "util/schema/register/register_tables.h"

namespace vd::schema {

using namespace reg;

// The vector is built on the first call and the same one is returned afterwards, so callers may
// keep the reference. It stores addresses, not copies: tCidade, tEmpresa and the like return a
// function-local static, which outlives the call. Names do not predict the order: tClienteaparelho
// and tClidependente come before tCliente, and tTabprecos stands between tParamcomissao and
// tParamcomissaoi.
const std::vector<const TableDef*>& cadastro1Tables() {
  // Filling the list calls each table function in the written order, so the first call also builds
  // the definitions. None of those functions may call back into cadastro1Tables, because
  // re-entering a static's initialisation is undefined behaviour.
  static const std::vector<const TableDef*> tables{
      &tCliplaca(),
      &tAparelhomarca(),
      &tAparelhomodelo(),
      &tLogimportacaowebsite(),
      &tTipoendereco(),
      &tClienteaparelho(),
      &tHospital(),
      &tListanegraproduto(),
      &tPediveicomplemento(),
      &tCustoproduto(),
      &tParamcomissao(),
      &tTabprecos(),
      &tParamcomissaoi(),
      &tCentrocustola(),
      &tCadbanco(),
      &tClidependente(),
      &tClidependentecurso(),
      &tCentrocustos(),
      &tRepresgrupo(),
      &tRepresecobra(),
      &tCidade(),
      &tTipocliente(),
      &tFuncaocliente(),
      &tPromocoes(),
      &tClicom(),
      &tOperadoracelular(),
      &tCliente(),
      &tConta(),
      &tConvenio(),
      &tConveniogrupo(),
      &tConforcamento(),
      &tEmpresa(),
      &tEmpresaemail(),
      &tEmpresaemailmensagem(),
      &tFornece(),
      &tFornececontabancaria(),
  };
  return tables;
}

// The grid reads left to right, then down, so tFornecereprese is index 1 and tFornehistorico index
// 4. Inserting an entry in the middle shifts the position of those after it; reflowing the columns
// alone changes nothing.
const std::vector<const TableDef*>& cadastro2Tables() {
  static const std::vector<const TableDef*> tables{
      &tTurma(),          &tFornecereprese(), &tPrecobranca(),     &tPrecobrancacontatos(),
      &tFornehistorico(), &tConfignf(),       &tProduto(),         &tProdutoreferencia(),
      &tGradeg(),         &tProdutog(),       &tAcertog(),         &tRamo(),
      &tReprese(),        &tRepresetprecos(), &tTransp(),          &tZona(),
      &tBfilizo(),        &tPfilizo(),        &tQuota(),           &tVisitas(),
      &tTitulos(),        &tVerbar(),         &tEstados(),         &tAliquotas(),
      &tMedico(),         &tAmbientes(),      &tCidadeendereco(),  &tSubproduto(),
      &tProdmontadora(),  &tTipopromocao(),   &tClipromocao(),     &tMarcav(),
      &tModelov(),        &tProdutosimilar(), &tCliproduto(),      &tProdinventario(),
      &tTipocartao(),     &tCliendereco(),    &tProdutopreco(),    &tAbcfarma(),
      &tAbcfarmanovos(),  &tTimes(),          &tTipocompra(),      &tProdutofornecedor(),
      &tEspecie(),        &tRaca(),           &tPelagem(),         &tAnimal(),
      &tMotivoconsulta(), &tAcompanhamento(), &tAcompanhamentoi(), &tGrupocomissao(),
      &tContasproduto(),  &tCodecf(),
  };
  return tables;
}

// Tables with related names are spread over several lists: tPais is here while tCidade is in
// cadastro1Tables, and tMetasrepresegrupo is here while tRepresgrupo is there. Look through all
// the cadastro lists before adding a table, or it may end up listed twice. Note also that
// tAparelhomodeloitenscusto precedes tAparelhomodeloitens.
const std::vector<const TableDef*>& cadastro3Tables() {
  static const std::vector<const TableDef*> tables{
      &tProdutoinfnutr(),
      &tParamgerduplic(),
      &tMetasrepresegrupo(),
      &tUnidadeconversao(),
      &tCurso(),
      &tTipobolsaestudo(),
      &tMantenedor(),
      &tPais(),
      &tProdutosanp(),
      &tAparelhomodeloitenscusto(),
      &tAparelhomodeloitens(),
      &tCid(),
      &tEmpresaest(),
      &tProdempest(),
      &tProdempesti(),
      &tTabelapreco(),
      &tTabelaprecoprodutos(),
      &tProdutousuario(),
  };
  return tables;
}

// Holds tEmpresaicmsinterpart, whose definition carries two repairs, although tEmpresa itself is
// in cadastro1Tables. A caller that needs both has to go through both lists.
const std::vector<const TableDef*>& cadastro4Tables() {
  static const std::vector<const TableDef*> tables{
      &tTerminais(),       &tTipoinventariofiscal(), &tProdutofamilia(),       &tEsttanque(),
      &tTipocodigobarra(), &tProdutocodbarras(),     &tClientecobra(),         &tReclamacao(),
      &tReclamacaohist(),  &tEmpresaicmsinterpart(), &tProdutoicmsufdestino(),
  };
  return tables;
}

// The numbers in the names are not positions. There is no tAuxili15, so tAuxili16 sits at index 5,
// and the tAuxilia group runs in text order: 1, 10, 100, 11, 12, 14, 2. Find an entry by its
// definition and not by arithmetic on its name.
const std::vector<const TableDef*>& auxiliarTables() {
  static const std::vector<const TableDef*> tables{
      &tAuxili10(),        &tAuxili11(),          &tAuxili12(),      &tAuxili13(),
      &tAuxili14(),        &tAuxili16(),          &tAuxili17(),      &tAuxili18(),
      &tAuxili19(),        &tAuxili20(),          &tAuxili21(),      &tAuxili22(),
      &tAuxili23(),        &tAuxili24(),          &tAuxili25(),      &tAuxili26(),
      &tAuxili27(),        &tAuxili28(),          &tAuxili29(),      &tAuxili30(),
      &tAuxili31(),        &tAuxili32(),          &tAuxili33(),      &tAuxili34(),
      &tAuxili35(),        &tAuxili36(),          &tAuxili37(),      &tAuxili38(),
      &tAuxili39(),        &tAuxili40(),          &tAuxili41(),      &tAuxili42(),
      &tAuxili43(),        &tAuxili44(),          &tAuxili45(),      &tAuxili46(),
      &tAuxili47(),        &tAuxili48(),          &tAuxili49(),      &tAuxili50(),
      &tAuxili51(),        &tAuxili52(),          &tAuxili53(),      &tAuxilia1(),
      &tAuxilia10(),       &tAuxilia100(),        &tAuxilia11(),     &tAuxilia12(),
      &tAuxilia14(),       &tAuxilia2(),          &tAuxilia3(),      &tAuxilia4(),
      &tAuxilia5(),        &tAuxilia6(),          &tAuxilia7(),      &tAuxilia8(),
      &tAuxilia9(),        &tAuxiliar(),          &tAuxduplicata(),  &tAuxduplicatai(),
      &tAuxordserv(),      &tAuxgruposeq(),       &tAuxiliaclidet(), &tAuxcontareceberepre(),
      &tAuxrelmaoobra(),   &tAuxentregamerc(),    &tAuxproduc(),     &tMxfTmpPisCofins(),
      &tMxfTmpIcmsSaida(), &tMxfTmpIcmsEntrada(),
  };
  return tables;
}

// Here a table whose name ends in an extra i follows the one it extends, as with tCartacorrecao
// and tCartacorrecaoi or tCorreiointerno and tCorreiointernoi. That is a habit of this list, not
// something the vector checks.
const std::vector<const TableDef*>& tabela1Tables() {
  static const std::vector<const TableDef*> tables{
      &tTelemar(),
      &tClasfis(),
      &tClasfisicmsufdestino(),
      &tNcmimpostometro(),
      &tCobra(),
      &tIntervalo(),
      &tLegislacaoepi(),
      &tDeptofis(),
      &tGrupo(),
      &tLocal(),
      &tNatoper(),
      &tNegocia(),
      &tPortador(),
      &tSgrupo(),
      &tSittrib(),
      &tTipodoc(),
      &tTprecos(),
      &tCombus(),
      &tTanque(),
      &tBicos(),
      &tAdinf(),
      &tRecados(),
      &tClasse(),
      &tTabconversao(),
      &tTipocomanda(),
      &tComplitcomanda(),
      &tComandav(),
      &tEstlocal(),
      &tEstlocallote(),
      &tParamcontratovenda(),
      &tParamcartacorrecao(),
      &tCartacorrecao(),
      &tCartacorrecaoi(),
      &tCorreiointerno(),
      &tCorreiointernoi(),
      &tTipoatendimento(),
      &tMotivoatendimento(),
      &tTipoorientacao(),
      &tDetalhesatendimento(),
      &tDepartamento(),
      &tTiposedex(),
  };
  return tables;
}

// As in the other lists, the static is initialised once even when several threads make the first
// call together, since C++ guards function-local statics. Later calls only return the reference.
const std::vector<const TableDef*>& tabela2Tables() {
  static const std::vector<const TableDef*> tables{
      &tRelacaocfopentsai(), &tGrupotribpessoa(), &tGrupotribproduto(), &tTabgenerica(), &tTabgenericai(),
  };
  return tables;
}

// A list of one keeps the same signature as its neighbours, so callers can loop over it like the
// others and further entries need no change on their side.
const std::vector<const TableDef*>& tabela3Tables() {
  static const std::vector<const TableDef*> tables{
      &tExcecaofiscal(),
  };
  return tables;
}

// The pointers are never null, since each is the address of a returned reference, so a loop over
// the list needs no null check. The const on both the vector and the TableDef keeps callers from
// reordering or editing what all of them share.
const std::vector<const TableDef*>& tabela4Tables() {
  static const std::vector<const TableDef*> tables{
      &tTipoopcartao(), &tTipoes(),   &tTipoesicmsufdestino(), &tBombas(),
      &tLacrebomba(),   &tFechabom(), &tFechacombus(),         &tEncerrantes(),
  };
  return tables;
}

// tProduclocal closes the list, far from tProduc at index 6, so related names are not kept
// together here. A table function that is defined but entered in none of these lists stays out of
// reach of code that walks them.
const std::vector<const TableDef*>& producaoTables() {
  static const std::vector<const TableDef*> tables{
      &tCarga(),       &tFuncion(),       &tProddeta(),     &tProdgrup(),        &tProdtip1(),    &tProdtip2(),
      &tProduc(),      &tRequisi(),       &tRequisit(),     &tPrisref(),         &tPrfaref(),     &tPrcoref(),
      &tPrtaman(),     &tPrfases(),       &tPrcompo(),      &tPedivmp(),         &tPedivta(),     &tOprodu(),
      &tOprequi(),     &tPrconsu(),       &tMovprog(),      &tEntgrad(),         &tComgrad(),     &tPrbases(),
      &tPlanoproduc(), &tPlanoproducos(), &tPlanoproduci(), &tProdcertificado(), &tCertificado(), &tCertificadoi(),
      &tProduclocal(),
  };
  return tables;
}

}  // namespace vd::schema
