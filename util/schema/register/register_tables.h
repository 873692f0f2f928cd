// The register, work, production and tax tables of the Firebird schema, one accessor per table.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::schema {

// Tables of each builder, in the builder's fixed order.
const std::vector<const TableDef*>& cadastro1Tables();
// The lists hold pointers, not copies, so the definitions behind them need static storage, as
// those in production_tables.cpp have. A table declared in reg but entered in no list is not
// reached by walking these lists.
const std::vector<const TableDef*>& cadastro2Tables();
// Order counts where a repair reads another table: without EMPRESA, icmsInterPartRows returns
// having written nothing and defaultCompany gives an empty code. EMPRESA therefore has to exist
// before the repairs that take company codes from it.
const std::vector<const TableDef*>& cadastro3Tables();
const std::vector<const TableDef*>& cadastro4Tables();
const std::vector<const TableDef*>& auxiliarTables();
const std::vector<const TableDef*>& tabela1Tables();
const std::vector<const TableDef*>& tabela2Tables();
const std::vector<const TableDef*>& tabela3Tables();
const std::vector<const TableDef*>& tabela4Tables();
const std::vector<const TableDef*>& producaoTables();

namespace reg {

// company_tables.cpp
const TableDef& tEmpresa();
// Because a table is reached through a function, a list in another source file can ask for it even
// during static initialisation: a function-local static is built at that call, whatever order the
// files are initialised in.
const TableDef& tEmpresaemail();
const TableDef& tEmpresaemailmensagem();
// icmsInterPartRows adds the missing rows, one per company and year: 40 for 2016, 60 for 2017, 80
// for 2018 and 100 for 2019. Rows already there keep their values, so a company added later gets
// its four rows on the next run while the others are left as they are.
const TableDef& tEmpresaicmsinterpart();
// customer_tables.cpp
const TableDef& tClicom();
// clienteEmailWidth brings CLI_EMAIL to VARCHAR(255) through widenTextColumn, which acts just on a
// shorter text column: 100 becomes 255, 300 stays, and a column that is not text counts as -1 and
// is left alone.
const TableDef& tCliente();
// customer_satellite_tables.cpp
const TableDef& tCliplaca();
const TableDef& tTipoendereco();
const TableDef& tClienteaparelho();
const TableDef& tListanegraproduto();
const TableDef& tClidependente();
const TableDef& tClidependentecurso();
const TableDef& tTipocliente();
const TableDef& tFuncaocliente();
const TableDef& tOperadoracelular();
const TableDef& tParamgerduplic();
const TableDef& tClientecobra();
const TableDef& tReclamacao();
const TableDef& tReclamacaohist();
// price_tables.cpp
const TableDef& tCustoproduto();
// tabprecosLayout adds TAB_EMPRESA and TAB_CLASSE to an older table. Rows without a company get
// the lowest EMP_CODIGO, so with companies '01' and '02' they go to '01'. The columns are then put
// in positions 1 to 7; a missing column still uses up its number, so the others keep their
// intended places.
const TableDef& tTabprecos();
const TableDef& tPromocoes();
const TableDef& tConforcamento();
const TableDef& tTabelapreco();
const TableDef& tTabelaprecoprodutos();
const TableDef& tProdutousuario();
// product_satellite_tables.cpp
const TableDef& tProdutoinfnutr();
const TableDef& tUnidadeconversao();
const TableDef& tProdutosanp();
const TableDef& tEmpresaest();
const TableDef& tProdempest();
const TableDef& tProdempesti();
const TableDef& tTipoinventariofiscal();
const TableDef& tProdutofamilia();
const TableDef& tEsttanque();
const TableDef& tTipocodigobarra();
const TableDef& tProdutocodbarras();
const TableDef& tProdutoicmsufdestino();
// commission_tables.cpp
const TableDef& tParamcomissao();
const TableDef& tParamcomissaoi();
const TableDef& tRepresgrupo();
const TableDef& tRepresecobra();
const TableDef& tConvenio();
const TableDef& tConveniogrupo();
const TableDef& tMetasrepresegrupo();
// supplier_tables.cpp
const TableDef& tFornece();
const TableDef& tFornececontabancaria();
const TableDef& tCadbanco();
const TableDef& tConta();
const TableDef& tCentrocustos();
const TableDef& tCentrocustola();
// city_country_tables.cpp
const TableDef& tCidade();
const TableDef& tPais();
// other_register_tables.cpp
const TableDef& tAparelhomarca();
const TableDef& tAparelhomodelo();
const TableDef& tAparelhomodeloitens();
const TableDef& tAparelhomodeloitenscusto();
const TableDef& tHospital();
const TableDef& tCid();
const TableDef& tCurso();
const TableDef& tTipobolsaestudo();
const TableDef& tMantenedor();
// terminaisNumbering compares GN_TERMINAIS with the highest TER_ID before rows without a number
// draw from it, and moves it when it is behind. NOT NULL comes last, since Firebird refuses it
// while a row still holds NULL.
const TableDef& tTerminais();
const TableDef& tLogimportacaowebsite();
const TableDef& tPediveicomplemento();
// product_table.cpp
const TableDef& tProduto();
// product_grid_tables.cpp
const TableDef& tProdutoreferencia();
const TableDef& tGradeg();
const TableDef& tProdutog();
const TableDef& tAcertog();
const TableDef& tSubproduto();
const TableDef& tProdmontadora();
const TableDef& tProdutosimilar();
const TableDef& tCliproduto();
const TableDef& tProdinventario();
const TableDef& tProdutopreco();
const TableDef& tProdutofornecedor();
// representative_tables.cpp
const TableDef& tReprese();
const TableDef& tRepresetprecos();
const TableDef& tZona();
const TableDef& tQuota();
const TableDef& tVisitas();
const TableDef& tTitulos();
const TableDef& tVerbar();
const TableDef& tGrupocomissao();
const TableDef& tContasproduto();
// state_printer_tables.cpp
const TableDef& tConfignf();
// estadosHabilitaIcms writes 'Sim' just where the flag is blank and the state is among the rows of
// estadosSeed. A value already entered is kept, and a state outside the seed stays blank.
const TableDef& tEstados();
const TableDef& tAliquotas();
const TableDef& tCodecf();
// customer_supplier_tables.cpp
const TableDef& tTurma();
const TableDef& tFornecereprese();
const TableDef& tPrecobranca();
const TableDef& tPrecobrancacontatos();
const TableDef& tFornehistorico();
const TableDef& tRamo();
const TableDef& tTransp();
const TableDef& tCidadeendereco();
const TableDef& tTipopromocao();
const TableDef& tClipromocao();
const TableDef& tTipocartao();
const TableDef& tCliendereco();
const TableDef& tTimes();
const TableDef& tTipocompra();
// small_register_tables.cpp
const TableDef& tBfilizo();
const TableDef& tPfilizo();
const TableDef& tMedico();
const TableDef& tAmbientes();
const TableDef& tMarcav();
const TableDef& tModelov();
const TableDef& tAbcfarma();
const TableDef& tAbcfarmanovos();
const TableDef& tEspecie();
const TableDef& tRaca();
const TableDef& tPelagem();
const TableDef& tAnimal();
const TableDef& tMotivoconsulta();
const TableDef& tAcompanhamento();
const TableDef& tAcompanhamentoi();
// tax_exception_tables.cpp
const TableDef& tExcecaofiscal();
const TableDef& tTipoopcartao();
const TableDef& tTipoes();
const TableDef& tTipoesicmsufdestino();
// fuel_station_tables.cpp
const TableDef& tBombas();
const TableDef& tLacrebomba();
const TableDef& tFechabom();
// fechacombusRebuild drops the table when FCOM_COMBUS is not one character long and there are no
// rows; it is then free to be created in the current layout. A table with rows keeps its wider
// column, so code reading it cannot count on a single character.
const TableDef& tFechacombus();
const TableDef& tEncerrantes();
// production_tables.cpp
const TableDef& tCarga();
const TableDef& tFuncion();
const TableDef& tProddeta();
const TableDef& tProdgrup();
const TableDef& tProdtip1();
const TableDef& tProdtip2();
const TableDef& tProduc();
const TableDef& tRequisi();
// The name differs from tRequisi by one letter and the signature is the same, so a mix-up compiles
// and shows itself only at run time.
const TableDef& tRequisit();
const TableDef& tPrisref();
const TableDef& tPrfaref();
const TableDef& tPrcoref();
const TableDef& tPrtaman();
const TableDef& tPrfases();
const TableDef& tPrcompo();
// production_order_tables.cpp
const TableDef& tPedivmp();
const TableDef& tPedivta();
const TableDef& tOprodu();
const TableDef& tOprequi();
const TableDef& tPrconsu();
const TableDef& tMovprog();
const TableDef& tEntgrad();
const TableDef& tComgrad();
const TableDef& tPrbases();
const TableDef& tPlanoproduc();
const TableDef& tPlanoproducos();
const TableDef& tPlanoproduci();
const TableDef& tProdcertificado();
const TableDef& tCertificado();
const TableDef& tCertificadoi();
const TableDef& tProduclocal();
// fiscal_class_tables.cpp
const TableDef& tTelemar();
const TableDef& tClasfis();
const TableDef& tClasfisicmsufdestino();
const TableDef& tNcmimpostometro();
const TableDef& tCobra();
const TableDef& tIntervalo();
const TableDef& tLegislacaoepi();
const TableDef& tDeptofis();
const TableDef& tGrupo();
const TableDef& tLocal();
// natoperIndPres widens NAT_INDPRES to 50, as tipoesIndPres does for TES_INDPRES in the TIPOES
// table.
const TableDef& tNatoper();
const TableDef& tNegocia();
const TableDef& tPortador();
// sgrupoDescricaoWidth widens SGRU_DESCRICAO to 50. Any index of the definition over that column
// is dropped first and is not made again by the repair itself.
const TableDef& tSgrupo();
// tax_situation_tables.cpp
const TableDef& tSittrib();
const TableDef& tTipodoc();
const TableDef& tTprecos();
const TableDef& tCombus();
const TableDef& tTanque();
const TableDef& tBicos();
const TableDef& tAdinf();
const TableDef& tRecados();
const TableDef& tClasse();
const TableDef& tTabconversao();
// tab_stock_tables.cpp
const TableDef& tTipocomanda();
const TableDef& tComplitcomanda();
const TableDef& tComandav();
const TableDef& tEstlocal();
const TableDef& tEstlocallote();
const TableDef& tParamcontratovenda();
const TableDef& tParamcartacorrecao();
const TableDef& tCartacorrecao();
const TableDef& tCartacorrecaoi();
const TableDef& tCorreiointerno();
const TableDef& tCorreiointernoi();
const TableDef& tTipoatendimento();
const TableDef& tMotivoatendimento();
const TableDef& tTipoorientacao();
const TableDef& tDetalhesatendimento();
const TableDef& tDepartamento();
const TableDef& tTiposedex();
// tax_group_tables.cpp
const TableDef& tRelacaocfopentsai();
const TableDef& tGrupotribpessoa();
const TableDef& tGrupotribproduto();
// generic_code_tables.cpp
const TableDef& tTabgenerica();
// tabGenericaiDescricaoWidth widens TGI_DESCRICAO to 800 in place, so the rows are kept.
const TableDef& tTabgenericai();
// mix_fiscal_tables.cpp
const TableDef& tMxfTmpPisCofins();
// mixFiscalDropEmpty drops a table only when it has no rows and layoutDiffers reports a change.
// That test compares column names in position order, so a new type under an old name does not
// count as a change.
const TableDef& tMxfTmpIcmsSaida();
// mixFiscalDropEmptyGuarded runs the same drop but swallows a std::exception, so a drop that fails
// leaves the old table and gives its caller no sign of it.
const TableDef& tMxfTmpIcmsEntrada();
// work_tables_stock.cpp
const TableDef& tAuxili10();
const TableDef& tAuxili11();
const TableDef& tAuxili19();
const TableDef& tAuxili21();
const TableDef& tAuxili33();
const TableDef& tAuxili34();
const TableDef& tAuxili41();
const TableDef& tAuxili42();
const TableDef& tAuxproduc();
// work_tables_sales.cpp
const TableDef& tAuxili12();
const TableDef& tAuxili17();
const TableDef& tAuxili18();
const TableDef& tAuxili22();
const TableDef& tAuxili23();
const TableDef& tAuxili24();
const TableDef& tAuxili25();
const TableDef& tAuxili29();
const TableDef& tAuxili44();
const TableDef& tAuxili46();
const TableDef& tAuxili51();
const TableDef& tAuxili53();
// Not the same table as tAuxili11: the two name series run side by side, and 10, 12 and 14 also
// occur in both. Check the letter before the number, as either name compiles.
const TableDef& tAuxilia11();
const TableDef& tAuxilia6();
const TableDef& tAuxilia7();
const TableDef& tAuxgruposeq();
// work_tables_representative.cpp
const TableDef& tAuxili36();
const TableDef& tAuxili37();
const TableDef& tAuxili38();
const TableDef& tAuxilia10();
const TableDef& tAuxilia100();
const TableDef& tAuxilia12();
const TableDef& tAuxilia14();
const TableDef& tAuxilia3();
const TableDef& tAuxilia8();
const TableDef& tAuxilia9();
const TableDef& tAuxiliar();
// work_tables_receivable.cpp
const TableDef& tAuxili13();
const TableDef& tAuxili14();
const TableDef& tAuxili20();
const TableDef& tAuxili26();
const TableDef& tAuxili45();
const TableDef& tAuxili47();
const TableDef& tAuxili48();
const TableDef& tAuxilia1();
const TableDef& tAuxilia2();
const TableDef& tAuxduplicata();
const TableDef& tAuxduplicatai();
const TableDef& tAuxiliaclidet();
const TableDef& tAuxcontareceberepre();
// work_tables_payable.cpp
const TableDef& tAuxili27();
const TableDef& tAuxili28();
const TableDef& tAuxili30();
const TableDef& tAuxili31();
const TableDef& tAuxili32();
const TableDef& tAuxili39();
const TableDef& tAuxili43();
const TableDef& tAuxili49();
const TableDef& tAuxili50();
const TableDef& tAuxili52();
// work_tables_load.cpp
const TableDef& tAuxili16();
const TableDef& tAuxili35();
const TableDef& tAuxili40();
const TableDef& tAuxilia4();
const TableDef& tAuxilia5();
const TableDef& tAuxordserv();
const TableDef& tAuxrelmaoobra();
// A new table needs its declaration under the heading of its source file, the definition in that
// file and an entry in one of the builder lists. A forgotten definition shows up at link time,
// once something calls the accessor; a forgotten list entry raises no error at all.
const TableDef& tAuxentregamerc();

}  // namespace reg
}  // namespace vd::schema
