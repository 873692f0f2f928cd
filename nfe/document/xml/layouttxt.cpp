/*
 * Produces the text layout of the TXT form for a requested version, one line per record with a
 * placeholder for each field. The 3.10 table is the base; 2.00 is made by editing a copy of it,
 * and 1.10 by editing the result of 2.00. A change to a base table therefore reaches the older
 * versions unless they override that record. CarregarLayoutTXT picks the table and renders it in
 * upper case, the form in which TGerador searches for ids and field names.
 */
#include "nfe/document/xml/layouttxt.h"

#include <QStringList>
#include <vector>

namespace vd::nfe {

namespace {
// One line of the layout. The order of the records in the table is the order of the lines, and so
// the order in which records sharing an id are copied to the output.
struct Registro {
  // Printed between angle brackets and matched against the id of the group being opened. It need
  // not be unique: C, C02 and C02a all have C01, so opening that group starts all three.
  QString id;
  // First column of the line and the key the editing helpers search by, so it must be unique
  // within a table.
  QString nome;
  // Column order of the record. Upper or lower case makes no difference here, since the rendered
  // line and the searched tag are both turned to upper case.
  QStringList campos;
  QString fixo;  // records with fixed text instead of fields
};

// Skipping empty parts makes "" an empty list; otherwise it would give one field with no name.
Registro R(const char* id, const char* nome, const char* campos) {
  return {QString::fromLatin1(id), QString::fromLatin1(nome),
          QString::fromLatin1(campos).split(u',', Qt::SkipEmptyParts), QString()};
}

std::vector<Registro> tabela310() {
  // The first two entries must stay first, as the older tables change them by position. Records
  // with CNPJ and CPF under one id are alternatives: with a CNPJ under C01, line C02 is filled and
  // C02a is later dropped.
  std::vector<Registro> t = {
      {QStringLiteral("B"), QStringLiteral("NOTA FISCAL"), {}, QStringLiteral("NOTA FISCAL|1")},
      {QStringLiteral("B01"), QStringLiteral("A"), {}, QStringLiteral("A|3.10|^id^")},
      R("B01", "B",
        "cUF,cNF,NatOp,indPag,mod,serie,nNF,dhEmi,dhSaiEnt,tpNF,idDest,cMunFG,tpImp,tpEmis,CDV,tpAmb,finNFe,indFinal,"
        "indPres,procEmi,verProc,dhCont,xJust"),
      R("BA", "BA02", "refNFe"),
      R("BA03", "BA03", "cUF,AAMM,CNPJ,Mod,serie,nNF"),
      R("BA10", "BA10", "cUF,AAMM,IE,Mod,serie,nNF,refCTe"),
      R("BA13", "BA13", "CNPJ"),
      R("BA14", "BA14", "CPF"),
      R("BA20", "BA20", "mod,nECF,nCOO"),
      R("C01", "C", "XNome,XFant,IE,IEST,IM,CNAE,CRT"),
      R("C01", "C02", "CNPJ"),
      R("C01", "C02a", "CPF"),
      R("C05", "C05", "XLgr,Nro,xCpl,xBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"),
      R("D01", "D", "CNPJ,XOrgao,Matr,XAgente,Fone,UF,NDAR,DEmi,VDAR,RepEmi,DPag"),
      R("E01", "E", "XNome,indIEDest,IE,ISUF,IM,EMAIL"),
      R("E01", "E02", "CNPJ"),
      R("E01", "E03", "CPF"),
      R("E01", "E03a", "idEstrangeiro"),
      R("E05", "E05", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"),
      R("F01", "F", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"),
      R("F01", "F02", "CNPJ"),
      R("F01", "F02a", "CPF"),
      R("G01", "G", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"),
      R("G01", "G02", "CNPJ"),
      R("G01", "G02a", "CPF"),
      R("G01", "GA02", "CNPJ"),
      R("G01", "GA03", "CPF"),
      R("H01", "H", "NItem,InfAdProd"),
      R("I01", "I",
        "CProd,CEAN,XProd,NCM,EXTIPI,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,VFrete,VSeg,VDesc,VOutro,"
        "indTot,xPed,nItemPed,nFCI,CEST"),
      R("I05A", "I05a", "NVE"),
      R("I18", "I18",
        "NDI,DDI,XLocDesemb,UFDesemb,DDesemb,tpViaTransp,vAFRMM,tpIntermedio,CNPJ,UFTerceiro,CExportador"),
      R("I25", "I25", "NAdicao,NSeqAdic,CFabricante,VDescDI,nDraw"),
      R("I50", "I50", "nDraw"),
      R("I52", "I52", "nRE,chNFe,qExport"),
      R("J01", "JA",
        "tpOp,chassi,cCor,xCor,pot,Cilin,pesoL,pesoB,NSerie,TpComb,NMotor,CMT,Dist,AnoMod,AnoFab,TpPint,TpVeic,EspVeic,"
        "VIN,CondVeic,CMod,cCorDENATRAN,lota,tpRest"),
      R("K01", "K", "NLote,QLote,DFab,DVal,VPMC"),
      R("L01", "L", "TpArma,NSerie,NCano,Descr"),
      R("LA", "LA", "CProdANP,PpMixGN,CODIF,QTemp,UFCons"),
      R("LA07", "LA07", "QBCProd,VAliqProd,VCIDE"),
      R("LB", "LB", "nRECOPI"),
      R("M01", "M", "VTotTrib"),
      R("N01", "N", ""),
      R("N02", "N02", "Orig,CST,ModBC,VBC,PICMS,VICMS"),
      R("N03", "N03", "Orig,CST,ModBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"),
      R("N04", "N04", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,VICMSDeson,MotDesICMS"),
      R("N05", "N05", "Orig,CST,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"),
      R("N06", "N06", "Orig,CST,vICMSDeson,MotDesICMS"),
      R("N07", "N07", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMSOp,PDif,VICMSDif,VICMS"),
      R("N08", "N08", "Orig,CST,VBCSTRet,VICMSSTRet"),
      R("N09", "N09",
        "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"),
      R("N10", "N10",
        "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"),
      R("N10a", "N10a",
        "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,pBCOp,UFST"),
      R("N10b", "N10b", "Orig,CST,vBCSTRet,vICMSSTRet,vBCSTDest,vICMSSTDest"),
      R("N10c", "N10c", "Orig,CSOSN,pCredSN,vCredICMSSN"),
      R("N10d", "N10d", "Orig,CSOSN"),
      R("N10e", "N10e", "Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,pCredSN,vCredICMSSN"),
      R("N10f", "N10f", "Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST"),
      R("N10g", "N10g", "Orig,CSOSN,vBCSTRet,vICMSSTRet"),
      R("N10h", "N10h",
        "Orig,CSOSN,modBC,vBC,pRedBC,pICMS,vICMS,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,pCredSN,vCredICMSSN"),
      R("O01", "O", "ClEnq,CNPJProd,CSelo,QSelo,CEnq"),
      R("O07", "O07", "CST,VIPI"),
      R("O07", "O10", "VBC,PIPI,VIPI"),
      R("O07", "O11", "QUnid,VUnid,VIPI"),
      R("O08", "O08", "CST"),
      R("P01", "P", "VBC,VDespAdu,VII,VIOF"),
      R("Q01", "Q", ""),
      R("Q02", "Q02", "CST,VBC,PPIS,VPIS"),
      R("Q03", "Q03", "CST,QBCProd,VAliqProd,VPIS"),
      R("Q04", "Q04", "CST"),
      R("Q05", "Q05", "CST,VPIS"),
      R("Q05", "Q07", "VBC,PPIS,VPIS"),
      R("Q05", "Q10", "QBCProd,VAliqProd"),
      R("R01", "R", "VPIS"),
      R("R01", "R02", "VBC,PPIS"),
      R("R01", "R04", "QBCProd,VAliqProd"),
      R("S01", "S", ""),
      R("S02", "S02", "CST,VBC,PCOFINS,VCOFINS"),
      R("S03", "S03", "CST,QBCProd,VAliqProd,VCOFINS"),
      R("S04", "S04", "CST"),
      R("S05", "S05", "CST,VCOFINS"),
      R("S05", "S07", "VBC,PCOFINS"),
      R("S05", "S09", "QBCProd,VAliqProd"),
      R("T01", "T", "VCOFINS"),
      R("T01", "T02", "VBC,PCOFINS"),
      R("T01", "T04", "QBCProd,VAliqProd"),
      R("U01", "U",
        "VBC,VAliq,VISSQN,CMunFG,CListServ,VDeducao,VOutro,VDescIncond,VDescCond,VISSRet,IndISS,CServico,CMun,CPais,"
        "NProcesso,IndIncentivo"),
      R("UA", "UA", "ImpostoDevol,PDevol,IPI,VIPIDevol"),
      R("W01", "W", ""),
      R("W02", "W02",
        "VBC,VICMS,VICMSDeson,VBCST,VST,VProd,VFrete,VSeg,VDesc,VII,VIPI,VPIS,VCOFINS,VOutro,VNF,VTotTrib"),
      R("W17", "W17", "VServ,VBC,VISS,VPIS,VCOFINS,dCompet,vDeducao,vOutro,vDescIncond,vDescCond,vISSRet,cRegTrib"),
      R("W23", "W23", "VRetPIS,VRetCOFINS,VRetCSLL,VBCIRRF,VIRRF,VBCRetPrev,VRetPrev"),
      R("X01", "X", "ModFrete"),
      R("X03", "X03", "XNome,IE,XEnder,XMun,UF"),
      R("X03", "X04", "CNPJ"),
      R("X03", "X05", "CPF"),
      R("X11", "X11", "VServ,VBCRet,PICMSRet,VICMSRet,CFOP,CMunFG"),
      R("X18", "X18", "Placa,UF,RNTC"),
      R("X22", "X22", "Placa,UF,RNTC,Vagao,Balsa"),
      R("X26", "X26", "QVol,Esp,Marca,NVol,PesoL,PesoB"),
      R("X26", "X33", "NLacre"),
      R("Y01", "Y", ""),
      R("Y02", "Y02", "NFat,VOrig,VDesc,VLiq"),
      R("Y07", "Y07", "NDup,DVenc,VDup"),
      R("YA", "YA", "TPag,VPag,Card,CNPJ,TBand,CAut"),
      R("Z01", "Z", "InfAdFisco,InfCpl"),
      R("Z04", "Z04", "XCampo,XTexto"),
      R("Z07", "Z07", "XCampo,XTexto"),
      R("Z10", "Z10", "NProc,IndProc"),
      R("ZA", "ZA", "UFSaidaPais,XLocExporta,XLocDespacho"),
      R("ZB", "ZB", "XNEmp,XPed,XCont"),
      R("ZC", "ZC", "Safra,Ref,QTotMes,QTotAnt,QTotGer,VFor,VTotDed,VLiqFor"),
      R("ZC04", "ZC04", "Dia,Qtde"),
      R("ZC10", "ZC10", "XDed,VDed"),
  };
  return t;
}

// Finds a record by its exact name, case included; -1 when the table has none.
int indice(const std::vector<Registro>& t, const char* nome) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].nome == QLatin1String(nome)) return static_cast<int>(i);
  return -1;
}
// The new record takes the old one's place in the order, and may bring another id and name. An
// unknown name changes nothing and gives no sign of it.
void trocar(std::vector<Registro>& t, const char* nome, Registro novo) {
  int i = indice(t, nome);
  if (i >= 0) t[static_cast<size_t>(i)] = std::move(novo);
}
void remover(std::vector<Registro>& t, std::initializer_list<const char*> nomes) {
  for (const char* n : nomes) {
    // Looked up again for each name, because every erase shifts the records behind it.
    int i = indice(t, n);
    if (i >= 0) t.erase(t.begin() + i);
  }
}
// Replaces the whole field list and keeps id, name and position, so the list passed must be
// complete. An unknown name is ignored.
void campos(std::vector<Registro>& t, const char* nome, const char* lista) {
  int i = indice(t, nome);
  if (i >= 0) t[static_cast<size_t>(i)].campos = QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts);
}

std::vector<Registro> tabela200() {
  auto t = tabela310();
  // With this id the heading line starts together with A and B, which are also under B01.
  t[0].id = QStringLiteral("B01");
  t[1].fixo = QStringLiteral("A|2.00|^id^");
  campos(t, "B",
         "cUF,cNF,NatOp,indPag,mod,serie,nNF,dEmi,dSaiEnt,hSaiEnt,tpNF,cMunFG,TpImp,TpEmis,CDV,TpAmb,FinNFe,ProcEmi,"
         "VerProc,dhCont,xJust");
  // Taken before the removal. The six BA records stand together, so once they are gone the same
  // index, 3, points at C and the new reference records go in right before it.
  int i = indice(t, "BA02");
  remover(t, {"BA02", "BA03", "BA10", "BA13", "BA14", "BA20"});
  const std::vector<Registro> refs = {R("B12a", "B13", "refNFe"),
                                      R("B14", "B14", "cUF,AAMM,CNPJ,Mod,serie,nNF"),
                                      R("B20a", "B20a", "cUF,AAMM,IE,Mod,serie,nNF"),
                                      R("B20d", "B20d", "CNPJ"),
                                      R("B20e", "B20e", "CPF"),
                                      R("B20i", "B20i", "refCTe"),
                                      R("B20j", "B20j", "mod,nECF,nCOO")};
  t.insert(t.begin() + i, refs.begin(), refs.end());
  campos(t, "E", "XNome,IE,ISUF,EMAIL");
  // These records and the fields cut by the calls around them belong to the 3.10 table only.
  remover(t, {"E03a", "GA02", "GA03", "I05a", "I50", "I52", "LB", "UA", "YA", "ZC", "ZC04", "ZC10"});
  campos(t, "I",
         "CProd,CEAN,XProd,NCM,EXTIPI,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,VFrete,VSeg,VDesc,"
         "VOutro,indTot,xPed,nItemPed,nFCI");
  campos(t, "I18", "NDI,DDI,XLocDesemb,UFDesemb,DDesemb,CExportador");
  campos(t, "I25", "NAdicao,NSeqAdic,CFabricante,VDescDI");
  // The record is also renamed, so from here on, and in the 1.10 table, it is found as J and no
  // longer as JA.
  trocar(t, "JA",
         R("J01", "J",
           "tpOp,chassi,cCor,xCor,pot,Cilin,pesoL,pesoB,NSerie,TpComb,NMotor,CMT,Dist,AnoMod,AnoFab,TpPint,TpVeic,"
           "EspVeic,VIN,CondVeic,CMod,cCorDENATRAN,lota,tpRest"));
  // Frees the id L01 for the fuel record added below; sharing it would make either group start
  // both lines. The index is used without a check, so L must exist in the base table.
  t[static_cast<size_t>(indice(t, "L"))].id = QStringLiteral("L00");
  // Must come after the removals above, which shift the positions. LA and LA07 are neighbours, so
  // this index stays the right insertion point when both are erased.
  int l = indice(t, "LA");
  remover(t, {"LA", "LA07"});
  const std::vector<Registro> comb = {
      R("L01", "L01", "CProdANP,CODIF,QTemp,UFCons"), R("L105", "L105", "QBCProd,VAliqProd,VCIDE"),
      R("L109", "L109", "VBCICMS,VICMS,VBCICMSST,VICMSST"), R("L114", "L114", "VBCICMSSTDest,VICMSSTDest"),
      R("L117", "L117", "VBCICMSSTCons,VICMSSTCons,UFCons")};
  t.insert(t.begin() + l, comb.begin(), comb.end());
  campos(t, "N04", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS");
  campos(t, "N05", "Orig,CST,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST");
  campos(t, "N06", "Orig,CST");
  campos(t, "N07", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS");
  campos(t, "N09", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST");
  campos(t, "N10", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST");
  campos(t, "N10a", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,pBCOp,UFST");
  campos(t, "N10g", "Orig,CSOSN,modBCST,vBCSTRet,vICMSSTRet");
  // O10 and O11 share the id O07. With VIPI kept only on the O07 line, filling it does not touch
  // these two, and the one whose own fields stay unfilled can be dropped.
  campos(t, "O10", "VBC,PIPI");
  campos(t, "O11", "QUnid,VUnid");
  campos(t, "Q07", "VBC,PPIS");
  campos(t, "U", "VBC,VAliq,VISSQN,CMunFG,CListServ,CSitTrib");
  campos(t, "W02", "VBC,VICMS,VBCST,VST,VProd,VFrete,VSeg,VDesc,VII,VIPI,VPIS,VCOFINS,VOutro,VNF,VTotTrib");
  campos(t, "W17", "VServ,VBC,VISS,VPIS,VCOFINS");
  campos(t, "X03", "XNome,IE,XEnder,UF,XMun");
  campos(t, "X22", "Placa,UF,RNTC");
  // Under its own id the seal record is no longer started by each X26 group, but only when X33
  // itself is opened. The name must be present, as the index is not checked.
  t[static_cast<size_t>(indice(t, "X33"))].id = QStringLiteral("X33");
  // Both replacements change the id as well as the fields or keep them as they were: ZA now
  // answers to ZA01 and ZB to ZB01.
  trocar(t, "ZA", R("ZA01", "ZA", "UFEmbarq,XLocEmbarq"));
  trocar(t, "ZB", R("ZB01", "ZB", "XNEmp,XPed,XCont"));
  return t;
}

std::vector<Registro> tabela110() {
  // Names and positions are those left by the 2.00 edits, so the calls below say J, L01 and B20a,
  // which the 3.10 table does not have under these names.
  auto t = tabela200();
  t[1].fixo = QStringLiteral("A|1.10|^id^");
  campos(t, "B",
         "cUF,cNF,NatOp,indPag,mod,serie,nNF,dEmi,dSaiEnt,tpNF,cMunFG,TpImp,TpEmis,CDV,TpAmb,FinNFe,ProcEmi,VerProc");
  // Of the reference records only B13 and B14 remain. F02, F02a, G02 and G02a go because F and G
  // carry the CNPJ as their own first field below.
  remover(t, {"B20a", "B20d", "B20e", "B20i", "B20j", "F02", "F02a", "G02", "G02a", "N10a", "N10b", "N10c", "N10d",
              "N10e", "N10f", "N10g", "N10h", "Z07"});
  campos(t, "C", "XNome,XFant,IE,IEST,IM,CNAE");
  campos(t, "E", "XNome,IE,ISUF");
  campos(t, "F", "CNPJ,XLgr,Nro,XCpl,XBairro,CMun,XMun,UF");
  campos(t, "G", "CNPJ,XLgr,Nro,XCpl,XBairro,CMun,XMun,UF");
  campos(
      t, "I",
      "CProd,CEAN,XProd,NCM,EXTIPI,Genero,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,VFrete,VSeg,VDesc");
  campos(t, "J",
         "TpOp,Chassi,CCor,XCor,Pot,CM3,PesoL,PesoB,NSerie,TpComb,NMotor,CMKG,Dist,RENAVAM,AnoMod,AnoFab,TpPint,TpVeic,"
         "EspVeic,VIN,CondVeic,CMod");
  campos(t, "L01", "CProdANP,CODIF,QTemp");
  campos(t, "N08", "Orig,CST,VBCST,VICMSST");
  campos(t, "N10", "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST");
  campos(t, "U", "VBC,VAliq,VISSQN,CMunFG,CListServ");
  return t;
}

QString maiuscula(const QString& s) {
  QString r = s;
  // Only a to z change, each 32 code points down, so digits, bars and the placeholder mark pass
  // through untouched.
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}
}  // namespace

QString CarregarLayoutTXT(const QString& versao) {
  std::vector<Registro> t;
  // The version must match exactly; "3.1" or an unknown one gives an empty string.
  if (versao == QLatin1String("3.10"))
    t = tabela310();
  else if (versao == QLatin1String("2.00"))
    t = tabela200();
  else if (versao == QLatin1String("1.10"))
    t = tabela110();
  else
    return {};
  // Same character that TGerador expects at the end of a placeholder; the two must change
  // together.
  const QChar marca(0x00A8);
  QString r;
  for (const auto& e : t) {
    QString linha = u'<' + e.id + QStringLiteral(">   ");
    // Fixed text has no placeholder mark, so these lines are never taken for unfilled records.
    if (!e.fixo.isEmpty()) {
      linha += e.fixo;
    } else {
      linha += e.nome;
      // A record without fields still ends its name with a bar: N01 gives "<N01>   N|". With
      // fields, each one brings its own bar: BA13 gives "<BA13>   BA13|CNPJ" and the mark.
      if (e.campos.isEmpty()) linha += u'|';
      for (const QString& c : e.campos) linha += u'|' + c + marca;
    }
    // The whole line is raised, id included, so B12a is found as <B12A> and ^id^ as the ^ID^ that
    // FinalizarTXT replaces. The line ends with LF and then CR, in that order, which matters to
    // whoever splits the text.
    r += maiuscula(linha) + QStringLiteral("\n\r");
  }
  return r;
}

}  // namespace vd::nfe
