#pragma once
// Taxation by entry/exit rules (TIPOES) with their fiscal exceptions (EXCECAOFISCAL): the switch that
// selects it, the rule of one invoice item resolved into one record, and the item's tax amounts derived
// from that rule, the item row and the invoice's discounts.
#include <QString>

#include "nfevendrino/registro.h"
#include "platform/data/connection.h"

namespace nfevendrino {

struct TDadosExcecaoFisc {
  QString GrupoTributario;  // EXF_IDGRUPOTRIBPRODUTO zero-filled to 6 digits
  int Sequencia = 0;        // EXF_ID
};

// The resolved rule of one item.
struct TES {
  QString Descricao, Tipo, CST, CSOSN, Origem, CFOP, ModBCICMS, ModBCICMSST, CSTIPI, CEnqIPI;
  bool DestacaICMS = true, DestacaICMSST = true, DestacaIPI = true;
  double AliqICMS = 0, AliqIPI = 0, AliqISS = 0, PercRedBCICMS = 0, PercMVAST = 0, AliqICMSST = 0, PercRedBCICMSST = 0,
         PercDeducaoICMSST = 0, PercDescSuframa = 0, PercICMSFrete = 0;
  QString CSTPIS;
  double AliqPIS = 0, ValorPIS = 0;
  QString CSTCOFINS;
  double AliqCOFINS = 0, ValorCOFINS = 0;
  bool Encontrada = false;
  QString Mensagem;  // why no rule was resolved
  bool DescSuframaICMS = false, DescSuframaICMSST = false, DescSuframaIPI = false, DescSuframaPIS = false,
       DescSuframaCOFINS = false;
  bool ExcecaoAplicada = false;
  TDadosExcecaoFisc DadosExcecao;
  bool SomaIPIBCICMS = false;
};

// The tax amounts of one item.
struct TImpostosItem {
  double BCICMS = 0, VICMS = 0, PRedBC = 0, BCICMSST = 0, VICMSST = 0, PRedBCST = 0, PMVAST = 0, VItem = 0, VFrete = 0,
         VDesc = 0, VSuframa = 0, BCIPI = 0, VIPI = 0, BCPIS = 0, PPIS = 0, VPIS = 0, BCCOFINS = 0, PCOFINS = 0,
         VCOFINS = 0, VCredICMSSN = 0;
};

// True when general parameter 4.18.465 holds "Sim" or "Somente saídas" on a Firebird database.
bool UsaTributacaoES(vd::Connection& c, const QString& tipoBanco);

// The rule of the invoice's item for the product. `idTES` (may be blank) chooses the rule before the
// invoice's or the product's own. Only mode 1 on Firebird looks anything up; otherwise the record keeps its
// initial values. A missing rule, group or exception shows in `Encontrada` and `Mensagem`. The invoice is
// read with its own `tipo`; the company's default type only when none is given, so an NFC-e never takes the
// person of the NF-e that shares its number.
TES RetornaTES(vd::Connection& c, int modo, const QString& empresa, const QString& tipoBanco, const QString& nota,
               const QString& produto, const QString& idTES, const QString& tipo = {});

// The item's ICMS, ICMS-ST, IPI, PIS and COFINS bases and amounts; all 0 when the invoice or the item is
// missing.
TImpostosItem CalculaImpostosItem(vd::Connection& c, const QString& empresa, const QString& nota, const QString& tipo,
                                  int sequencia, int modo, const QString& tipoBanco, const QString& produto);

// The PIS, COFINS and IPI situations and rates of the item being written, and the ISS rate.
struct PisCofinsIpiItem {
  QString CSTPISItem, CSTCOFINSItem, CSTIPIEntradaItem, CSTIPISaidaItem;
  double AliqPISItem = 0, ValorPISItem = 0, AliqCOFINSItem = 0, ValorCOFINSItem = 0, AliqISSItem = 0;
};

// Under taxation rules, from the item's rule (the invoice's rule id first). Otherwise PIS and COFINS from
// the item's own NF-e tax data, else the CFOP's, else the product's; IPI from the own data, else the
// product's; ISS from the company.
PisCofinsIpiItem CarregaPisCofinsIpiItem(vd::Connection& c, const QString& tipoBanco, const QString& empresa,
                                         const Linha& nota, const Linha& item, const QString& cfop);

// True when the CFOP's NATOPER row enables the return of goods; false for an unknown CFOP.
bool NaturezaDevolucao(vd::Connection& c, const QString& cfop);

}  // namespace nfevendrino
