/*
 * Turns one NF-e and the printer's settings into the named datasets and variables that the report
 * forms read. CarregarDadosDANFE calls one function per group of data; each fills a Tabela row by
 * row and hands it to the report context. A group without data still adds its dataset, with no
 * rows, so a form can rely on the name. Many values become finished text here, with masks, fixed
 * phrases and length limits applied, while totals mostly stay numbers. Events take a separate path
 * through CarregarEventosDANFE.
 */
#include "nfe/document/danfe/danfedados.h"

#include <QFile>
#include <QFileInfo>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/conversao.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"

namespace vd::nfe {

using vd::report::TableData;

namespace {

// Rows of one dataset, each given as name/value pairs in the dataset's field order.
class Tabela {
 public:
  // Members are built in the order they are declared, so the table copies the list before campos_
  // takes it over by move. Swapping the two declarations would give the table an empty list.
  explicit Tabela(QStringList campos) : dados_(std::make_shared<TableData>(campos)), campos_(std::move(campos)) {}
  // Sets one field of the row in progress and returns the table, so calls can be chained. Fields
  // left out stay as null values. The name must be one of the listed fields, which the assertion
  // checks in debug builds.
  Tabela& operator()(const QString& campo, const QVariant& valor) {
    const qsizetype i = campos_.indexOf(campo);
    Q_ASSERT(i >= 0);
    if (linha_.isEmpty()) linha_.resize(campos_.size());
    linha_[i] = valor;
    return *this;
  }
  // Stores the row and empties it, so no value carries over into the next one. A row with no field
  // set is stored as a row of nulls.
  void gravar() {
    if (linha_.isEmpty()) linha_.resize(campos_.size());
    dados_->addRow(linha_);
    linha_.clear();
  }
  // The table is shared, not copied: pagamento reads its rows through this pointer after giving it
  // to the context.
  std::shared_ptr<TableData> dados() { return dados_; }

 private:
  std::shared_ptr<TableData> dados_;
  QStringList campos_;
  QVariantList linha_;
};

QStringList campos(const QString& lista) {
  // Skipping empty parts keeps a doubled space in a field list from becoming a field without a
  // name.
  return lista.split(u' ', Qt::SkipEmptyParts);
}

QString dinheiro(Currency v) {
  return formatCurr(u"###,###,##0.00"_qs, v);
}
QString dinheiro(double v) {
  return formatFloat(u"###,###,##0.00"_qs, v);
}
QString dataTexto(TDateTime d) {
  // An empty date prints as nothing instead of as the zero date.
  return d.isEmpty() ? QString() : d.toDate().toString(u"dd/MM/yyyy"_qs);
}
QString dataHoraTexto(TDateTime d) {
  return d.isEmpty() ? QString() : d.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_qs);
}
QString corte(const QString& s, int n) {
  return s.left(n);
}
bool cancelada(int cStat) {
  return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}
bool denegada(int cStat) {
  return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303;
}

// The first line holds street, number, complement, district, city and state; the carriage returns
// begin the lines for phone, site and e-mail. Optional parts bring their own separator, so a blank
// one leaves no stray comma or label.
QString enderecoEmitente(const TNFe& n, const TOrbeNFeDANFEBase& d) {
  const TEndereco& e = n.Emit.EnderEmit;
  QString s = e.xLgr.trimmed() + u", "_qs + e.nro.trimmed();
  if (!e.xCpl.trimmed().isEmpty()) s += u", "_qs + e.xCpl.trimmed();
  s += u" - "_qs + e.xBairro.trimmed() + u" - "_qs + TextoMunicipio(e.xMun).trimmed() + u" - "_qs + e.UF.trimmed();
  s += u"\rFone: "_qs + FormatarFone(e.fone).trimmed();
  if (!d.Fax.trimmed().isEmpty()) s += u" - FAX: "_qs + FormatarFone(d.Fax);
  s += u" - CEP: "_qs + FormatarCEP(e.CEP);
  if (!d.Site.trimmed().isEmpty()) s += u'\r' + d.Site.trimmed();
  if (!d.Email.trimmed().isEmpty()) s += u'\r' + d.Email.trimmed();
  return s;
}

void identificacao(const TNFe& n, TOrbeNFe* comp, vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"Id Chave cUF cNF NatOp IndPag Mod_ Serie NNF DEmi DSaiEnt TpNF CMunFG TpImp TpEmis CDV TpAmb "
             u"FinNFe ProcEmi VerProc HoraSaida MensagemFiscal URL"_qs));
  const QString id = OrbeDFeUtil::SoNumeros(n.infNFe.ID);
  // Model 65 is the consumer's receipt, the NFC-e. It prints the issue date with its time and gets
  // a fiscal message and a consultation URL; the others leave both blank.
  const bool nfce = n.Ide.modelo == 65;
  t(u"Id"_qs, id)(u"Chave"_qs, OrbeDFeUtil::FormatarChaveAcesso(id))(u"cUF"_qs, QString::number(n.Ide.cUF));
  t(u"cNF"_qs, QString::number(n.Ide.cNF))(u"NatOp"_qs, n.Ide.natOp)(u"IndPag"_qs, IndPagToStr(n.Ide.indPag));
  t(u"Mod_"_qs, QString::number(n.Ide.modelo))(u"Serie"_qs, QString::number(n.Ide.serie));
  t(u"NNF"_qs, OrbeDFeUtil::FormatarNumeroDocumentoFiscal(QString::number(n.Ide.nNF)));
  t(u"DEmi"_qs, nfce ? dataHoraTexto(n.Ide.dEmi) : dataTexto(n.Ide.dEmi))(u"DSaiEnt"_qs, dataTexto(n.Ide.dSaiEnt));
  t(u"TpNF"_qs, TpNFToStr(n.Ide.tpNF))(u"CMunFG"_qs, QString::number(n.Ide.cMunFG));
  t(u"TpImp"_qs, TpImpToStr(n.Ide.tpImp))(u"TpEmis"_qs, TpEmisToStr(n.Ide.tpEmis))(u"CDV"_qs,
                                                                                   QString::number(n.Ide.cDV));
  t(u"TpAmb"_qs, TpAmbToStr(n.Ide.tpAmb))(u"FinNFe"_qs, FinNFeToStr(n.Ide.finNFe))(u"ProcEmi"_qs,
                                                                                   ProcEmiToStr(n.Ide.procEmi));
  t(u"VerProc"_qs, n.Ide.verProc);
  const QTime saida = n.Ide.dSaiEnt.isEmpty() ? QTime() : n.Ide.dSaiEnt.toTime();
  // Midnight counts as "no time given", because a date without a time carries 00:00:00. An exit at
  // exactly midnight therefore prints blank.
  t(u"HoraSaida"_qs, saida.isValid() && saida != QTime(0, 0) ? saida.toString(u"HH:mm:ss"_qs) : QString());
  QString msg, url;
  if (nfce) {
    // The test environment comes before contingency: a receipt that is both shows the message that
    // it has no fiscal value.
    msg = n.Ide.tpAmb == taHomologacao ? u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs
          : n.Ide.tpEmis != teNormal   ? u"EMITIDA EM CONTINGÊNCIA"_qs
                                       : u"ÁREA DE MENSAGEM FISCAL"_qs;
    if (comp) url = comp->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb);
  }
  t(u"MensagemFiscal"_qs, msg)(u"URL"_qs, url);
  t.gravar();
  ctx.addDataset(u"Identificacao"_qs, t.dados());
}

void emitente(const TNFe& n, const TOrbeNFeDANFEBase& d, vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"CNPJ XNome XFant XLgr Nro XCpl XBairro CMun XMun UF CEP CPais XPais Fone IE IM IEST CRT DESCR_CST "
             u"DADOS_ENDERECO"_qs));
  const TEndereco& e = n.Emit.EnderEmit;
  t(u"CNPJ"_qs, FormatarCNPJ(n.Emit.CNPJCPF))(u"XNome"_qs, n.Emit.xNome)(u"XFant"_qs, n.Emit.xFant);
  t(u"XLgr"_qs, e.xLgr)(u"Nro"_qs, e.nro)(u"XCpl"_qs, e.xCpl)(u"XBairro"_qs, e.xBairro)(u"CMun"_qs,
                                                                                        QString::number(e.cMun));
  t(u"XMun"_qs, TextoMunicipio(e.xMun))(u"UF"_qs, e.UF)(u"CEP"_qs, FormatarCEP(e.CEP))(u"CPais"_qs,
                                                                                       QString::number(e.cPais));
  t(u"XPais"_qs, e.xPais)(u"Fone"_qs, FormatarFone(e.fone))(u"IE"_qs, n.Emit.IE)(u"IM"_qs, n.Emit.IM)(u"IEST"_qs,
                                                                                                      n.Emit.IEST);
  const QString crt = CRTToStr(n.Emit.CRT);
  // This heading must agree with the codes that produtos puts in the column, where
  // crtSimplesNacional selects CSOSN and the rest CST.
  t(u"CRT"_qs, crt)(u"DESCR_CST"_qs, crt == u"1"_qs ? u"CSOSN"_qs : u"CST"_qs);
  t(u"DADOS_ENDERECO"_qs, enderecoEmitente(n, d));
  t.gravar();
  ctx.addDataset(u"Emitente"_qs, t.dados());
}

void destinatario(const TNFe& n, vd::report::ReportContext& ctx) {
  Tabela t(campos(u"CNPJCPF XNome XLgr Nro XCpl XBairro CMun XMun UF CEP CPais XPais Fone IE Consumidor"_qs));
  const TDest& de = n.Dest;
  const TEndereco& e = de.EnderDest;
  // A foreign identification wins over CNPJ or CPF and is printed as it stands, without a mask.
  const QString doc = !de.idEstrangeiro.isEmpty() ? de.idEstrangeiro : FormatarCNPJouCPF(de.CNPJCPF);
  t(u"CNPJCPF"_qs, doc)(u"XNome"_qs, de.xNome)(u"XLgr"_qs, e.xLgr)(u"Nro"_qs, e.nro)(u"XCpl"_qs, e.xCpl);
  t(u"XBairro"_qs, e.xBairro)(u"CMun"_qs, QString::number(e.cMun))(u"XMun"_qs, TextoMunicipio(e.xMun))(u"UF"_qs, e.UF);
  // A CEP of 0 means none; FormatarCEP would print it as "00000-000".
  t(u"CEP"_qs, e.CEP ? FormatarCEP(e.CEP) : QString())(u"CPais"_qs, QString::number(e.cPais))(u"XPais"_qs, e.xPais);
  t(u"Fone"_qs, FormatarFone(e.fone))(u"IE"_qs, de.IE);
  QString consumidor;
  // The one-text form of the customer is built for model 65 alone. Eleven characters are labelled
  // CPF and other lengths CNPJ. Without any document the customer is declared unidentified, but an
  // address that is present still follows on its own lines.
  if (n.Ide.modelo == 65) {
    if (!de.idEstrangeiro.isEmpty())
      consumidor = u"ESTRANGEIRO: "_qs + doc.trimmed() + u' ' + de.xNome.trimmed();
    else if (!de.CNPJCPF.isEmpty())
      consumidor = (de.CNPJCPF.size() == 11 ? u"CPF: "_qs : u"CNPJ: "_qs) + doc.trimmed() + u' ' + de.xNome.trimmed();
    else
      consumidor = u"CONSUMIDOR NÃO IDENTIFICADO"_qs;
    if (!e.xLgr.trimmed().isEmpty()) consumidor += u'\r' + e.xLgr.trimmed() + u", "_qs + e.nro.trimmed();
    if (!e.xMun.trimmed().isEmpty())
      consumidor += u'\r' + e.xBairro.trimmed() + u" - "_qs + e.xMun.trimmed() + u'/' + e.UF.trimmed();
  }
  t(u"Consumidor"_qs, corte(consumidor, 150));
  t.gravar();
  ctx.addDataset(u"Destinatario"_qs, t.dados());
}

// Semicolons mark line ends in these texts, and each part gets a line break, the last included:
// "a;b" becomes "a\r\nb\r\n".
QString linhas(const QString& texto) {
  QString out;
  for (const QString& p : texto.split(u';')) out += p.trimmed() + u"\r\n"_qs;
  return out;
}

// Joins the item's own text, the approximate taxes and the product details, and then cuts the
// whole into lines at the semicolons.
QString infAdProdItem(const TDetCollectionItem& it, const TOrbeNFeDANFEBase& d, const TDANFEOpcoesRelatorio& op) {
  QString s = it.infAdProd;
  if (it.Imposto.vTotTrib.raw() != 0 && op.ExibirTotalTributosItem) {
    const TProd& p = it.Prod;
    // With ptValorNF the base is the product value plus freight, other costs, insurance, IPI and
    // ICMS-ST. For 100 of product, 10 of freight, 5 of IPI and 23 of taxes, the base is 115 and
    // the share 20%. A base of 0 gives 0% instead of a division by zero.
    double base = p.vProd.toDouble();
    if (op.TributosPercentual == ptValorNF)
      base += p.vFrete.toDouble() + p.vOutro.toDouble() + p.vSeg.toDouble() + it.Imposto.IPI.vIPI.toDouble() +
              it.Imposto.ICMS.vICMSST.toDouble();
    const double perc = base > 0 ? it.Imposto.vTotTrib.toDouble() * 100 / base : 0;
    // The semicolon closes whatever text came before, so the taxes get a line of their own; the
    // carriage return after it is trimmed away by linhas.
    s += u";\rVal Aprox Tributos: R$ "_qs + currToStrF(it.Imposto.vTotTrib, 2, true) + u" ("_qs +
         floatToStrF(perc, 2, true) + u"%);"_qs;
  }
  if (d.ImprimirDetalhamentoEspecifico)
    s += TextoDetalhamentoEspecifico(it.Prod, op.QuebraLinhaEmDetalhamentoEspecifico, op.ImprimirDadosArma);
  // A blank text goes back without the leading carriage return, so the callers' tests for
  // emptiness still work.
  if (s.trimmed().isEmpty()) return s;
  return u'\r' + linhas(s);
}

// The lines of an item's additional text, for the detail band under the item; the empty lines that
// the separators leave at both ends would only take paper.
QStringList linhasInfAdProd(const QString& infAdProd) {
  // The text "\rCor azul\r\n\r\n" splits into three parts and leaves the single line "Cor azul".
  // Empty lines between two filled ones stay, and an empty text gives no line at all.
  QStringList l = infAdProd.split(u"\r\n"_qs);
  for (QString& s : l) s = s.trimmed();
  while (!l.isEmpty() && l.first().isEmpty()) l.removeFirst();
  while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

void produtos(const TNFe& n, const TOrbeNFeDANFEBase& d, const TDANFEOpcoesRelatorio& op,
              vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"CProd cEAN XProd infAdProd NCM EXTIPI genero CFOP UCom QCom VUnCom VProd cEANTrib UTrib QTrib "
             u"vUnTrib vFrete vOutro vSeg vDesc ORIGEM CST vBC pICMS vICMS vBcST vICMSST vIPI pIPI VTotTrib "
             u"ChaveNFe vISSQN vBcISSQN DescricaoProduto Unidade Quantidade ValorUnitario Valorliquido "
             u"ValorAcrescimos nItem"_qs));
  // The lines of each item's additional text, under the item (nItem: the item's position).
  Tabela detalhes(campos(u"nItem Linha"_qs));
  // A receipt printed without its items still gets both datasets, with their fields and no rows.
  if (n.Ide.modelo == 65 && !op.Detalhado) {
    ctx.addDataset(u"DadosProdutos"_qs, t.dados());
    ctx.addDataset(u"DadosProdutosDetalhes"_qs, detalhes.dados());
    return;
  }
  const TCasasDecimais& c = d.CasasDecimais;
  // Unlike FormatarQuantidade, this keeps the decimals of whole numbers: with two places, 3 prints
  // with two zeros after the separator.
  auto fmt = [&](double v, const QString& mask, int casas) {
    return formatFloat(c.Formato == tdetMascara ? mask : u"###,###,###,##0."_qs + QString(casas, u'0'), v);
  };
  // Counts the items from 1 and ties the two datasets together: the detail lines carry the same
  // number as the item they belong to.
  int posicao = 0;
  for (const TDetCollectionItem& it : n.Det) {
    ++posicao;
    const TProd& p = it.Prod;
    const TICMS& icms = it.Imposto.ICMS;
    // A semicolon in the product name also means a new line, here written as a carriage return.
    const QString xprod = QString(p.xProd).replace(u';', u'\r');
    const QString inf = infAdProdItem(it, d, op);
    t(u"CProd"_qs, p.cProd)(u"cEAN"_qs, p.cEAN)(u"XProd"_qs, corte(xprod, 120))(u"infAdProd"_qs, corte(inf, 1000));
    t(u"NCM"_qs, p.NCM)(u"EXTIPI"_qs, p.EXTIPI)(u"genero"_qs, QString())(u"CFOP"_qs, p.CFOP)(u"UCom"_qs, p.uCom);
    t(u"QCom"_qs, p.qCom.toDouble())(u"VUnCom"_qs, p.vUnCom);
    // With ImprimirTotalLiquido the column shows the value after discount: 100 less 10 prints as
    // 90. The subtraction works on the raw integers, so no rounding error slips in.
    t(u"VProd"_qs, dinheiro(d.ImprimirTotalLiquido ? Currency::fromRaw(p.vProd.raw() - p.vDesc.raw()) : p.vProd));
    t(u"cEANTrib"_qs, p.cEANTrib)(u"UTrib"_qs, p.uTrib)(u"QTrib"_qs, p.qTrib.toDouble())(u"vUnTrib"_qs, p.vUnTrib);
    t(u"vFrete"_qs, dinheiro(p.vFrete))(u"vOutro"_qs, dinheiro(p.vOutro))(u"vSeg"_qs, dinheiro(p.vSeg));
    // The gross value is needed for the discount as a percentage: 10 units at 5 make 50, so a
    // discount of 5 prints as 10. Without a discount or a gross value the amount itself is
    // printed.
    const double bruto = p.vUnCom * p.qCom.toDouble();
    t(u"vDesc"_qs, d.ImprimirDescPorc && p.vDesc.raw() > 0 && bruto > 0 ? dinheiro(p.vDesc.toDouble() * 100 / bruto)
                                                                        : dinheiro(p.vDesc));
    t(u"ORIGEM"_qs, OrigToStr(icms.orig));
    // The issuer's tax regime, not the item, decides which of the two codes is printed.
    t(u"CST"_qs, n.Emit.CRT == crtSimplesNacional ? CSOSNToStr(icms.CSOSN) : CSTICMSToStr(icms.CST));
    t(u"vBC"_qs, dinheiro(icms.vBC))(u"pICMS"_qs, dinheiro(icms.pICMS))(u"vICMS"_qs, dinheiro(icms.vICMS));
    t(u"vBcST"_qs, dinheiro(icms.vBCST))(u"vICMSST"_qs, dinheiro(icms.vICMSST));
    t(u"vIPI"_qs, dinheiro(it.Imposto.IPI.vIPI))(u"pIPI"_qs, dinheiro(it.Imposto.IPI.pIPI));
    // With the option off the field holds a formatted zero, not a blank.
    t(u"VTotTrib"_qs, dinheiro(op.ExibirTotalTributosItem ? it.Imposto.vTotTrib : Currency()));
    t(u"ChaveNFe"_qs, n.infNFe.ID)(u"vISSQN"_qs, dinheiro(it.Imposto.ISSQN.vISSQN))(u"vBcISSQN"_qs,
                                                                                    dinheiro(it.Imposto.ISSQN.vBC));
    // Name and additional text in one field, for forms that print both in a single column.
    // Trimming first keeps the text's own line breaks from adding empty lines.
    QString descr = xprod.trimmed();
    if (!inf.trimmed().isEmpty()) descr += u'\r' + inf.trimmed();
    t(u"DescricaoProduto"_qs, corte(descr, 2000));
    // One option picks unit, quantity and unit value together. Mixing commercial and taxable
    // figures would print a price that doesn't belong to the unit.
    const bool com = op.ImprimirUnQtVlComercial;
    t(u"Unidade"_qs, com ? p.uCom : p.uTrib);
    t(u"Quantidade"_qs, fmt(com ? p.qCom.toDouble() : p.qTrib.toDouble(), c.Mask_qCom, c.qCom()));
    t(u"ValorUnitario"_qs, fmt(com ? p.vUnCom : p.vUnTrib, c.Mask_vUnCom, c.vUnCom()));
    // Net of discount whatever ImprimirTotalLiquido says, unlike VProd above.
    t(u"Valorliquido"_qs, dinheiro(Currency::fromRaw(p.vProd.raw() - p.vDesc.raw())));
    // Product value plus other costs, with the discount left in: 100 and 5 give 105.
    t(u"ValorAcrescimos"_qs, dinheiro(Currency::fromRaw(p.vProd.raw() + p.vOutro.raw())))(u"nItem"_qs, posicao);
    t.gravar();
    // The text is cut at the same 1000 characters as the infAdProd field, so both ways of printing
    // it show the same words. An item without text adds no detail row.
    for (const QString& l : linhasInfAdProd(corte(inf, 1000))) {
      detalhes(u"nItem"_qs, posicao)(u"Linha"_qs, l);
      detalhes.gravar();
    }
  }
  ctx.addDataset(u"DadosProdutos"_qs, t.dados());
  ctx.addDataset(u"DadosProdutosDetalhes"_qs, detalhes.dados());
}

// The totals go out as numbers, so their format is left to the form, unlike the item values.
void calculoImposto(const TNFe& n, const TOrbeNFeDANFEBase& d, const TDANFEOpcoesRelatorio& op,
                    vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"VBC VICMS VBCST VST VProd VFrete VSeg VDesc VII VIPI VPIS VCOFINS VOutro VNF VTotTrib VTribPerc "
             u"VTribFonte vTroco vTotPago ValorApagar"_qs));
  const TICMSTot& c = n.Total.ICMSTot;
  t(u"VBC"_qs, c.vBC.toDouble())(u"VICMS"_qs, c.vICMS.toDouble())(u"VBCST"_qs, c.vBCST.toDouble())(u"VST"_qs,
                                                                                                   c.vST.toDouble());
  t(u"VProd"_qs, c.vProd.toDouble())(u"VFrete"_qs, c.vFrete.toDouble())(u"VSeg"_qs, c.vSeg.toDouble());
  t(u"VDesc"_qs, c.vDesc.toDouble())(u"VII"_qs, c.vII.toDouble())(u"VIPI"_qs, c.vIPI.toDouble())(u"VPIS"_qs,
                                                                                                 c.vPIS.toDouble());
  t(u"VCOFINS"_qs, c.vCOFINS.toDouble())(u"VOutro"_qs, c.vOutro.toDouble())(u"VNF"_qs, c.vNF.toDouble());
  t(u"VTotTrib"_qs, c.vTotTrib.toDouble());
  // The custom percentage stands unless the option names the products or the whole document as
  // base. Taxes of 30 on products of 200 then give 15. A base of 0 gives 0.
  double perc = op.TributosPercentualPersonalizado;
  if (op.TributosPercentual == ptValorProdutos)
    perc = c.vProd.raw() > 0 ? c.vTotTrib.toDouble() * 100 / c.vProd.toDouble() : 0;
  else if (op.TributosPercentual == ptValorNF)
    perc = c.vNF.raw() > 0 ? c.vTotTrib.toDouble() * 100 / c.vNF.toDouble() : 0;
  t(u"VTribPerc"_qs, perc);
  t(u"VTribFonte"_qs, op.TributosFonte.isEmpty() ? QString() : u"(Fonte: "_qs + op.TributosFonte + u')');
  t(u"vTroco"_qs, d.vTroco.toDouble())(u"vTotPago"_qs, c.vProd.toDouble() + d.vTroco.toDouble());
  // Products of 100 with a discount of 10 and other costs of 2 give 92; freight, insurance and
  // taxes are no part of this sum.
  t(u"ValorApagar"_qs, c.vProd.toDouble() - c.vDesc.toDouble() + c.vOutro.toDouble());
  t.gravar();
  ctx.addDataset(u"CalculoImposto"_qs, t.dados());
}

// Carrier and vehicle get one row each even when blank. Volumes get one row per volume, so that
// dataset may be empty.
void transporte(const TNFe& n, vd::report::ReportContext& ctx) {
  Tabela t(campos(u"ModFrete CNPJCPF XNome IE XEnder XMun UF"_qs));
  const TTransporta& tr = n.Transp.Transporta;
  t(u"ModFrete"_qs, ModFreteToDescricao(n.Transp.modFrete))(u"CNPJCPF"_qs, FormatarCNPJouCPF(tr.CNPJCPF));
  t(u"XNome"_qs, tr.xNome)(u"IE"_qs, tr.IE)(u"XEnder"_qs, tr.xEnder)(u"XMun"_qs, TextoMunicipio(tr.xMun))(u"UF"_qs,
                                                                                                          tr.UF);
  t.gravar();
  ctx.addDataset(u"Transportador"_qs, t.dados());
  Tabela v(campos(u"PLACA UF RNTC"_qs));
  v(u"PLACA"_qs, n.Transp.veicTransp.placa)(u"UF"_qs, n.Transp.veicTransp.UF)(u"RNTC"_qs, n.Transp.veicTransp.RNTC);
  v.gravar();
  ctx.addDataset(u"Veiculo"_qs, v.dados());
  Tabela vol(campos(u"QVol Esp Marca NVol PesoL PesoB"_qs));
  for (const auto& x : n.Transp.Vol) {
    vol(u"QVol"_qs, double(x.qVol))(u"Esp"_qs, x.esp)(u"Marca"_qs, x.marca)(u"NVol"_qs, x.nVol);
    vol(u"PesoL"_qs, x.pesoL.toDouble())(u"PesoB"_qs, x.pesoB.toDouble());
    vol.gravar();
  }
  ctx.addDataset(u"Volumes"_qs, vol.dados());
}

void cobranca(const TNFe& n, const TDANFEOpcoesRelatorio& op, vd::report::ReportContext& ctx) {
  Tabela dup(campos(u"NDup DVenc VDup ChaveNFe"_qs));
  // When the invoice box is shown and the payment is at sight, the instalments are left out; the
  // box says it already.
  if (!(op.ExibeCampoFatura && n.Ide.indPag == ipVista))
    for (const auto& x : n.Cobr.Dup) {
      dup(u"NDup"_qs, x.nDup)(u"DVenc"_qs, dataTexto(x.dVenc))(u"VDup"_qs, x.vDup.toDouble())(u"ChaveNFe"_qs,
                                                                                              n.infNFe.ID);
      dup.gravar();
    }
  ctx.addDataset(u"Duplicatas"_qs, dup.dados());
  Tabela f(campos(u"iForma Pagamento nFat vOrig vDesc vLiq"_qs));
  if (op.ExibeCampoFatura) {
    // The form receives a number besides the text: 0 for payment at sight, 1 for payment in
    // instalments and 2 for the rest, which has no text.
    const int forma = n.Ide.indPag == ipVista ? 0 : n.Ide.indPag == ipPrazo ? 1 : 2;
    f(u"iForma"_qs, forma)(u"Pagamento"_qs, forma == 0   ? u"PAGAMENTO À VISTA"_qs
                                            : forma == 1 ? u"PAGAMENTO À PRAZO"_qs
                                                         : QString());
    // Without an invoice number the amounts stay null instead of printing as zeros.
    if (!n.Cobr.Fat.nFat.isEmpty())
      f(u"nFat"_qs, n.Cobr.Fat.nFat)(u"vOrig"_qs, n.Cobr.Fat.vOrig.toDouble())(
          u"vDesc"_qs, n.Cobr.Fat.vDesc.toDouble())(u"vLiq"_qs, n.Cobr.Fat.vLiq.toDouble());
    f.gravar();
  }
  ctx.addDataset(u"Fatura"_qs, f.dados());
  Tabela iss(campos(u"vSERV vBC vISS"_qs));
  iss(u"vSERV"_qs, n.Total.ISSQNtot.vServ.toDouble())(u"vBC"_qs, n.Total.ISSQNtot.vBC.toDouble())(
      u"vISS"_qs, n.Total.ISSQNtot.vISS.toDouble());
  iss.gravar();
  ctx.addDataset(u"ISSQN"_qs, iss.dados());
}

void local(const QString& nome, const TLocal& l, vd::report::ReportContext& ctx) {
  Tabela t(campos(u"CNPJ XLgr Nro XCpl XBairro CMun XMun UF"_qs));
  // The place counts as given when it has a CNPJ or CPF. Otherwise the dataset has no row, even if
  // address fields are filled.
  if (!l.CNPJCPF.isEmpty()) {
    t(u"CNPJ"_qs, FormatarCNPJouCPF(l.CNPJCPF))(u"XLgr"_qs, l.xLgr)(u"Nro"_qs, l.nro)(u"XCpl"_qs, l.xCpl);
    t(u"XBairro"_qs, l.xBairro)(u"CMun"_qs, QString::number(l.cMun))(u"XMun"_qs, TextoMunicipio(l.xMun))(u"UF"_qs,
                                                                                                         l.UF);
    t.gravar();
  }
  ctx.addDataset(nome, t.dados());
}

// Builds one text in a fixed order, the notes for the tax office, those for the taxpayer and the
// contingency notice, with semicolons as line ends. The tax office text "A" and the complement "B"
// make "A;B", which prints as two lines.
void informacoesAdicionais(const TNFe& n, vd::report::ReportContext& ctx) {
  QString a;
  for (const auto& o : n.InfAdic.obsFisco) a += o.xCampo + u": "_qs + o.xTexto + u';';
  a += n.InfAdic.infAdFisco;
  if (!a.isEmpty()) a += u';';
  for (const auto& o : n.InfAdic.obsCont) a += o.xCampo + u": "_qs + o.xTexto + u';';
  a += n.InfAdic.infCpl;
  QString nota;
  switch (n.Ide.tpEmis) {
    case teNormal:
      break;
    case teDPEC:
      nota =
          u"DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;DATA/HORA "
          u"INÍCIO: "_qs +
          (n.Ide.dhCont.isEmpty() ? u" "_qs : dataHoraTexto(n.Ide.dhCont)) + u";MOTIVO CONTINGÊNCIA: "_qs +
          (n.Ide.xJust.isEmpty() ? u" "_qs : n.Ide.xJust);
      break;
    // Any emission type besides normal and DPEC gets this general notice, types added later
    // included.
    default:
      nota = u"DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS"_qs;
  }
  if (!nota.isEmpty()) a += (a.isEmpty() ? QString() : u";"_qs) + nota;
  Tabela t(campos(u"OBS LinhasOBS"_qs));
  QString obs;
  // Text made of blanks alone gives an empty field, and LinhasOBS then becomes 0.
  if (!a.trimmed().isEmpty())
    for (const QString& p : a.split(u';')) obs += p + u"\r\n"_qs;
  // LinhasOBS is a yes-or-no flag, 1 when there is any text; it doesn't count the lines.
  t(u"OBS"_qs, corte(obs, 6900))(u"LinhasOBS"_qs, obs.isEmpty() ? 0 : 1);
  t.gravar();
  ctx.addDataset(u"InformacoesAdicionais"_qs, t.dados());
}

void pagamento(const TNFe& n, const TOrbeNFeDANFEBase& d, vd::report::ReportContext& ctx) {
  Tabela t(campos(u"tPag vPag CNPJ tBand cAut"_qs));
  for (const auto& p : n.pag) {
    t(u"tPag"_qs, TPagToDescricao(p.tPag))(u"vPag"_qs, p.vPag.toDouble())(u"CNPJ"_qs, FormatarCNPJ(p.CNPJ));
    t(u"tBand"_qs, TBandToDescricao(p.tBand))(u"cAut"_qs, p.cAut);
    t.gravar();
  }
  // Change is added as one more payment row, with the card and company fields left null.
  if (d.vTroco.raw() > 0) {
    t(u"tPag"_qs, u"Troco R$"_qs)(u"vPag"_qs, d.vTroco.toDouble());
    t.gravar();
  }
  ctx.addDataset(u"Pagamento"_qs, t.dados());
  // The payment lines as one text, for forms whose one data band runs over the items.
  QStringList linhas;
  // The rows are read back from the table rather than from the document, so the line for the
  // change is part of the text too.
  const auto dados = t.dados();
  for (int i = 0; i < dados->rowCount(); ++i)
    linhas << dados->value(i, u"tPag"_qs).toString() + u": "_qs + dinheiro(dados->value(i, u"vPag"_qs).toDouble());
  ctx.setVariable(u"PAGAMENTOS"_qs, linhas.join(u'\n'));
}

// Chooses the text printed across the page from the environment, the emission type and the
// authorisation status, and puts the configured text after it.
QString mensagem0(const TNFe& n, const TOrbeNFeDANFEBase& d, const TDANFEOpcoesRelatorio& op) {
  const int cStat = n.procNFe.cStat;
  const QString& nProt = n.procNFe.nProt;
  const TdfeTipoEmissao te = n.Ide.tpEmis;
  QString m;
  // In the test environment the first line says that the document has no fiscal value; contingency
  // and cancellation can only add a second line.
  if (n.Ide.tpAmb == taHomologacao) {
    if (te == teNormal || te == teOffLine)
      m = u"NFe sem Valor Fiscal - HOMOLOGAÇÃO"_qs;
    else if (cancelada(cStat))
      m = u"NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA"_qs;
    else
      m = u"NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência"_qs;
  } else if (!(te == teContingencia || te == teFSDA || te == teSVCAN || te == teSVCRS || te == teSVCSP)) {
    // The order matters: cancellation comes first, then denial, then a missing protocol. The
    // setting NFeCancelada is enough by itself, while a status code counts as cancelled here only
    // along with a protocol.
    if (d.NFeCancelada || (!nProt.isEmpty() && cancelada(cStat)))
      m = u"NFe Cancelada"_qs;
    else if (denegada(cStat))
      m = u"NFe denegada pelo Fisco"_qs;
    else if (d.ProtocoloNFe.isEmpty() && nProt.isEmpty())
      m = u"NFe sem Autorização de Uso da SEFAZ"_qs;
    else if (n.Ide.tpImp == tiSimplificado)
      m = u"EMISSÃO NORMAL"_qs;
  }
  if (!m.trimmed().isEmpty()) m += u"\n\r"_qs;
  // The limit covers both texts. "NFe Cancelada" and its separator take 15 of the 60 characters,
  // so 45 remain for the configured text and the rest is cut.
  return corte(m + op.MarcaDaguaMSG, 60);
}

// The logo's picture: the bytes of the file it names or, when there is no such file, of the text
// itself (a picture given as data). A file that cannot be read gives no bytes; the forms then print
// without a logo.
QByteArray logoCarregado(const QString& logo) {
  if (logo.isEmpty()) return {};
  QFile f(logo);
  // isFile is false for a folder, so text that happens to name one is treated as picture data
  // rather than opened.
  if (QFileInfo(logo).isFile()) return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  return vd::cp1252::encode(logo);
}

void parametros(const TNFe& n, const TOrbeNFeDANFEBase& d, const TDANFEOpcoesRelatorio& op, TOrbeNFe* comp,
                vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"ResumoCanhoto Mensagem0 Imagem Sistema Usuario Fax Site Email Desconto TotalLiquido "
             u"ChaveAcesso_Descricao Contingencia_ID Contingencia_Descricao Contingencia_Valor LinhasPorPagina "
             u"LogoExpandido DESCR_CST ConsultaAutenticidade sDisplayFormat iFormato Casas_qCom Casas_vUnCom "
             u"Mask_qCom Mask_vUnCom DescricaoViaEstabelec QtdeItens ExpandirDadosAdicionaisAuto LogoCarregado"_qs));
  QString resumo;
  // The custom text replaces the whole summary. Without it the summary is made of issue date,
  // customer and total. It stays empty when the option is off.
  if (d.ExibirResumoCanhoto)
    resumo = !d.ExibirResumoCanhoto_Texto.isEmpty()
                 ? d.ExibirResumoCanhoto_Texto
                 : u"Emissão: "_qs + dataTexto(n.Ide.dEmi) + u"  Dest/Reme: "_qs + n.Dest.xNome +
                       u"  Valor Total: "_qs + formatCurr(u"0.00"_qs, n.Total.ICMSTot.vNF);
  t(u"ResumoCanhoto"_qs, corte(resumo, 200))(u"Mensagem0"_qs, mensagem0(n, d, op))(u"Imagem"_qs, d.Logo);
  t(u"Sistema"_qs, d.Sistema.isEmpty() ? u"Vendrino"_qs : d.Sistema);
  // The dash belongs to the value, so a blank user or fax doesn't leave one behind on the page.
  t(u"Usuario"_qs, d.Usuario.isEmpty() ? QString() : u" - "_qs + d.Usuario);
  t(u"Fax"_qs, d.Fax.isEmpty() ? QString() : u" - FAX "_qs + d.Fax)(u"Site"_qs, d.Site)(u"Email"_qs, d.Email);
  t(u"Desconto"_qs, d.ImprimirDescPorc ? u"%"_qs : u"VALOR"_qs);
  t(u"TotalLiquido"_qs, d.ImprimirTotalLiquido ? u"LÍQUIDO"_qs : u"TOTAL"_qs);
  // The key and protocol box.
  const TProcNFe& p = n.procNFe;
  // The leading space lets the date be appended directly to the protocol number, and an empty date
  // adds nothing.
  const QString recebido = p.dhRecbto.isEmpty() ? QString() : u' ' + dataHoraTexto(p.dhRecbto);
  QString chaveDescr, contId, contDescr, contValor;
  QString consulta =
      u"Consulta de autenticidade no portal nacional da NF-e\rwww.nfe.fazenda.gov.br/portal ou no site "
      u"da Sefaz autorizadora"_qs;
  // The emission type decides what the key and protocol box says: a second key for contingency on
  // security paper, a registration or protocol for DPEC, the bare protocol for off-line, and a
  // protocol with a title that fits the status for the rest.
  switch (n.Ide.tpEmis) {
    case teContingencia:
    case teFSDA:
      chaveDescr = u"CHAVE DE ACESSO"_qs;
      // The contingency key is made by the component; for a printer that isn't linked to one the
      // ID stays empty.
      if (comp) contId = comp->GerarChaveContingencia(n);
      contDescr = u"DADOS DA NF-E"_qs;
      contValor = OrbeDFeUtil::FormatarChaveAcesso(contId);
      // The sentence about checking the document on the portal is dropped here, as the box shows
      // the contingency data in its place.
      consulta.clear();
      break;
    case teDPEC:
      if (!p.nProt.isEmpty()) {
        contDescr = u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_qs;
        contValor = p.nProt + recebido;
      } else {
        contDescr = u"NÚMERO DE REGISTRO DPEC"_qs;
        // Without a protocol or a ProtocoloNFe setting the box keeps its title and an empty value.
        if (!d.ProtocoloNFe.isEmpty()) contValor = d.ProtocoloNFe;
      }
      break;
    case teOffLine:
      if (!p.nProt.isEmpty()) contValor = p.nProt + recebido;
      break;
    default:
      chaveDescr = u"CHAVE DE ACESSO"_qs;
      contDescr = d.NFeCancelada || p.cStat == 101 || p.cStat == 151 || p.cStat == 155
                      ? u"PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"_qs
                  : denegada(p.cStat) ? u"PROTOCOLO DE DENEGAÇÃO DE USO"_qs
                                      : u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_qs;
      // The protocol given in the settings wins over the one in the document. When both are
      // missing, the box says that the document isn't authorised.
      contValor = !d.ProtocoloNFe.isEmpty() ? d.ProtocoloNFe
                  : p.nProt.isEmpty()       ? u"NFe sem Autorização de Uso da SEFAZ"_qs
                                            : p.nProt + recebido;
  }
  t(u"ChaveAcesso_Descricao"_qs, chaveDescr)(u"Contingencia_ID"_qs, contId)(u"Contingencia_Descricao"_qs, contDescr);
  t(u"Contingencia_Valor"_qs, corte(contValor, 60))(u"LinhasPorPagina"_qs, d.ProdutosPorPagina);
  t(u"LogoExpandido"_qs, d.ExpandirLogoMarca ? u"1"_qs : u"0"_qs)(u"DESCR_CST"_qs, QString());
  t(u"ConsultaAutenticidade"_qs, consulta)(u"sDisplayFormat"_qs, u"###,###,###,##0.%.*d"_qs);
  t(u"iFormato"_qs, int(d.CasasDecimais.Formato))(u"Casas_qCom"_qs, d.CasasDecimais.qCom());
  t(u"Casas_vUnCom"_qs, d.CasasDecimais.vUnCom())(u"Mask_qCom"_qs, d.CasasDecimais.Mask_qCom);
  t(u"Mask_vUnCom"_qs, d.CasasDecimais.Mask_vUnCom)(u"DescricaoViaEstabelec"_qs, op.DescricaoViaEstabelec);
  t(u"QtdeItens"_qs, n.Det.Count())(u"ExpandirDadosAdicionaisAuto"_qs,
                                    op.ExpandirDadosAdicionaisAuto ? u"S"_qs : u"N"_qs);
  t(u"LogoCarregado"_qs, logoCarregado(d.Logo));
  t.gravar();
  ctx.addDataset(u"Parametros"_qs, t.dados());
}

}  // namespace

// Makes one row per event from the request and the answer to it. Document model, series and number
// aren't fields of the event, so they are cut out of the access key.
void CarregarEventosDANFE(const TEventoNFe& eventos, vd::report::ReportContext& ctx) {
  Tabela t(
      campos(u"DescricaoTipoEvento Modelo Serie Numero MesAno Barras ChaveAcesso cOrgao tpAmb dhEvento TipoEvento "
             u"DescEvento nSeqEvento versaoEvento cStat xMotivo nProt dhRegEvento xJust xCondUso xCorrecao"_qs));
  for (const TInfEventoCollectionItem& item : eventos.Evento) {
    const TInfEvento& e = item.InfEvento;
    const TRetInfEvento& r = item.RetInfEvento;
    const QString k = OrbeDFeUtil::SoNumeros(e.chNFe);
    t(u"DescricaoTipoEvento"_qs, TInfEvento::DescricaoTipoEvento(e.tpEvento).toUpper());
    // In the 44-digit key, counted from 0, the model starts at 20, the series at 22 and the number
    // at 25, with 2, 3 and 9 digits.
    t(u"Modelo"_qs, k.mid(20, 2))(u"Serie"_qs, k.mid(22, 3))(u"Numero"_qs, k.mid(25, 9));
    // The key holds year and month as "2612"; swapping the two pairs gives "12/26".
    t(u"MesAno"_qs, k.mid(4, 2) + u'/' + k.mid(2, 2))(u"Barras"_qs, k)(u"ChaveAcesso"_qs,
                                                                       OrbeDFeUtil::FormatarChaveAcesso(k));
    t(u"cOrgao"_qs, e.GetcOrgao());
    t(u"tpAmb"_qs, e.tpAmb == taProducao ? u"PRODUÇÃO"_qs : u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs);
    t(u"dhEvento"_qs, dataHoraTexto(e.dhEvento))(u"TipoEvento"_qs, e.GetTipoEvento())(u"DescEvento"_qs,
                                                                                      e.GetDescEvento());
    t(u"nSeqEvento"_qs, e.nSeqEvento)(u"versaoEvento"_qs, e.GetVersaoEvento());
    t(u"cStat"_qs, r.cStat)(u"xMotivo"_qs, r.xMotivo)(u"nProt"_qs, r.nProt)(u"dhRegEvento"_qs,
                                                                            dataHoraTexto(r.dhRegEvento));
    // A correction letter has a text and conditions of use, the other events have a reason. The
    // fields that don't apply are set to empty text so that the form finds no null.
    if (e.tpEvento == teCCe) {
      t(u"xJust"_qs, QString());
      // The added carriage returns break the long legal text before its first item and after each
      // semicolon.
      t(u"xCondUso"_qs,
        QString(e.detEvento.xCondUso()).replace(u"com: I"_qs, u"com:\r I"_qs).replace(u";"_qs, u";\r"_qs));
      t(u"xCorrecao"_qs, QString(e.detEvento.xCorrecao).replace(u';', u'\r'));
    } else {
      t(u"xJust"_qs, e.detEvento.xJust)(u"xCondUso"_qs, QString())(u"xCorrecao"_qs, QString());
    }
    t.gravar();
  }
  ctx.addDataset(u"Eventos"_qs, t.dados());
}

QString TextoDetalhamentoEspecifico(const TProd& p, bool quebraLinha, bool dadosArma) {
  // The semicolon becomes a line break when infAdProdItem cuts the text into lines; the dash keeps
  // the details of one group on a single line.
  const QString sep = quebraLinha ? u";"_qs : u" - "_qs;
  QString s;
  const TveicProd& v = p.veicProd;
  // A vehicle is recognised by its chassis number; without one the whole group is left out. When
  // it is there, all its labels are printed, even those with a blank value.
  if (!v.chassi.isEmpty()) {
    const std::pair<const char16_t*, QString> campos[] = {
        {u"TIPO DE OPERAÇÃO: ", TpOpToDescricao(v.tpOP)},
        {u"CHASSI: ", v.chassi},
        {u"CÓDIGO DA COR: ", v.cCor},
        {u"NOME DA COR: ", v.xCor},
        {u"POTÊNCIA DO MOTOR: ", v.pot},
        {u"CILINDRADAS: ", v.Cilin},
        {u"PESO LÍQUIDO: ", v.pesoL},
        {u"PESO BRUTO: ", v.pesoB},
        {u"NÚMERO DE SÉRIE: ", v.nSerie},
        {u"COMBUSTÍVEL: ", TpCombToDescricao(v.tpComb)},
        {u"NÚMERO DO MOTOR: ", v.nMotor},
        {u"CAP. MÁX. TRAÇÃO: ", v.CMT},
        {u"DISTÂNCIA ENTRE EIXOS: ", v.dist},
        {u"ANO DO MODELO: ", QString::number(v.anoMod)},
        {u"ANO DE FABRICAÇÃO: ", QString::number(v.anoFab)},
        {u"TIPO DE PINTURA: ", v.tpPint},
        {u"TIPO DE VEÍCULO: ", TpVeicToDescricao(v.tpVeic)},
        {u"ESPÉCIE DO VEÍCULO: ", EspVeicToDescricao(v.espVeic)},
        {u"VIN (CHASSI): ", VINToDescricao(v.VIN)},
        {u"CONDIÇÃO DO VEÍCULO: ", CondVeicToDescricao(v.condVeic)},
        {u"CÓDIGO MARCA MODELO: ", v.cMod},
        {u"CÓDIGO COR DENATRAN: ", CCorDENATRANToDescricao(v.cCorDENATRAN)},
        {u"CAP.MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota)},
        {u"RESTRIÇÃO: ", TpRestToDescricao(v.tpRest)},
    };
    QStringList partes;
    for (const auto& [rotulo, valor] : campos) partes << QString::fromUtf16(rotulo) + valor;
    s += sep + partes.join(sep) + u';';
  }
  // A product may come from several batches, and each adds its own lot, quantity and dates. The
  // maximum consumer price appears only when it is above zero.
  for (const auto& m : p.med) {
    s += sep + u"LOTE: "_qs + m.nLote + sep + u"QTDADE: "_qs + formatCurr(u"0.00"_qs, m.qLote) + sep + u"FABR.: "_qs +
         dataTexto(m.dFab) + sep + u"VAL.: "_qs + dataTexto(m.dVal) + sep;
    if (m.vPMC.raw() > 0) s += u"PMC: "_qs + formatCurr(u"0.00"_qs, m.vPMC) + u';';
  }
  // Weapons are the one group with its own switch, so their serial numbers can be kept off the
  // page.
  if (dadosArma)
    for (const auto& a : p.arma)
      s += sep + u"TIPO DE ARMA: "_qs + TpArmaToDescricao(a.tpArma) + sep + u"No. SÉRIE ARMA: "_qs + a.nSerie + sep +
           u"No. SÉRIE CANO: "_qs + a.nCano + sep + u"DESCRIÇÃO ARMA: "_qs + a.descr + u';';
  const TComb& c = p.comb;
  // Fuel is recognised by its ANP code. This group is separated by semicolons whatever quebraLinha
  // says, so each of its figures gets its own line.
  if (c.cProdANP > 0) {
    s += u";CÓD. PRODUTO ANP: "_qs + QString::number(c.cProdANP) + u';';
    if (!c.CODIF.isEmpty()) s += u"AUTORIZAÇÃO/CODIF: "_qs + c.CODIF + u';';
    if (c.qTemp.raw() > 0) s += u"QTD. FATURADA TEMP. AMBIENTE: "_qs + formatCurr(u"###,##0.0000"_qs, c.qTemp) + u';';
    s += u"UF DE CONSUMO: "_qs + c.UFcons + u';';
    if (c.CIDE.qBCProd.raw() > 0)
      s += u"BASE DE CÁLCULO CIDE: "_qs + formatCurr(u"###,##0.0000"_qs, c.CIDE.qBCProd) + u";ALÍQUOTA CIDE: "_qs +
           formatCurr(u"###,##0.0000"_qs, c.CIDE.vAliqProd) + u";VALOR CIDE: "_qs +
           formatCurr(u"###,##0.00"_qs, c.CIDE.vCIDE) + u';';
    const Tencerrante& e = c.encerrante;
    // The pump readings depend on the nozzle number. The pump's own number is optional, while the
    // tank and both readings are printed whenever there is a nozzle.
    if (e.nBico > 0) {
      s += u"ENCERRANTE;BICO: "_qs + QString::number(e.nBico) + u';';
      if (e.nBomba > 0) s += u"BOMBA: "_qs + QString::number(e.nBomba) + u';';
      s += u"TANQUE: "_qs + QString::number(e.nTanque) + u";NO INÍCIO: "_qs + formatCurr(u"###,##0.000"_qs, e.vEncIni) +
           u";NO FINAL: "_qs + formatCurr(u"###,##0.000"_qs, e.vEncFin) + u';';
    }
  }
  return s;
}

// The address already in the document comes first, since it is the one that was issued; the
// component builds a new one only when that is empty. Other models, and printers without a
// component, get an empty text.
QString TextoQRCodeNFCe(const TNFe& nfe, TOrbeNFe* componente) {
  if (nfe.Ide.modelo != 65) return {};
  QString qr = nfe.infNFeSupl.qrCode.trimmed();
  // A byte-order mark is no part of the URL: a reader would hand it to the consumer's browser.
  while (qr.startsWith(QChar(0xFEFF))) qr.remove(0, 1);
  // Trimmed a second time because blanks may follow the byte-order mark, which the first trim
  // doesn't remove.
  qr = qr.trimmed();
  if (!qr.isEmpty() || !componente) return qr;
  // The same order of preference as in destinatario: the foreign identification, then CNPJ or CPF.
  const QString dest = !nfe.Dest.idEstrangeiro.isEmpty() ? nfe.Dest.idEstrangeiro : nfe.Dest.CNPJCPF;
  return componente->GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, OrbeDFeUtil::SoNumeros(nfe.infNFe.ID), dest, nfe.Ide.dEmi,
                                  nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue,
                                  nfe.Ide.dhEmiFuso);
}

void CarregarDadosDANFE(const TNFe& nfe, const TOrbeNFeDANFEBase& danfe, const TDANFEOpcoesRelatorio& op,
                        vd::report::ReportContext& ctx) {
  // May be null when the printer isn't linked; the functions that receive it then leave the
  // contingency key, the consultation URL and a generated QR code empty.
  TOrbeNFe* comp = danfe.OrbeNFe;
  parametros(nfe, danfe, op, comp, ctx);
  identificacao(nfe, comp, ctx);
  emitente(nfe, danfe, ctx);
  destinatario(nfe, ctx);
  produtos(nfe, danfe, op, ctx);
  calculoImposto(nfe, danfe, op, ctx);
  transporte(nfe, ctx);
  cobranca(nfe, op, ctx);
  local(u"LocalRetirada"_qs, nfe.Retirada, ctx);
  local(u"LocalEntrega"_qs, nfe.Entrega, ctx);
  pagamento(nfe, danfe, ctx);
  informacoesAdicionais(nfe, ctx);
  ctx.setVariable(u"QRCODE"_qs, TextoQRCodeNFCe(nfe, comp));
}

// Shorter numbers are filled with zeros on the left and longer ones keep their last 14 digits:
// "123" becomes "00.000.000/0001-23". An empty number turns into all zeros, so callers that want a
// blank use FormatarCNPJouCPF.
QString FormatarCNPJ(const QString& numero) {
  const QString d = OrbeDFeUtil::SoNumeros(numero).rightJustified(14, u'0').right(14);
  return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString FormatarCPF(const QString& numero) {
  const QString d = OrbeDFeUtil::SoNumeros(numero).rightJustified(11, u'0').right(11);
  return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// Exactly 14 digits make a CNPJ and every other length is treated as a CPF, with zeros added or
// leading digits dropped to reach 11.
QString FormatarCNPJouCPF(const QString& numero) {
  const QString d = OrbeDFeUtil::SoNumeros(numero);
  if (d.isEmpty()) return {};
  return d.size() == 14 ? FormatarCNPJ(d) : FormatarCPF(d);
}

QString FormatarCEP(int cep) {
  // The number has lost its leading zeros, so it is filled up to eight digits: 1234567 becomes
  // "01234-567".
  const QString d = QStringLiteral("%1").arg(cep, 8, 10, QChar(u'0'));
  return d.left(5) + u'-' + d.mid(5, 3);
}

// Leading zeros are dropped first, then the digit count picks the mask: "011987654321" leaves 11
// digits and prints as "(11)98765-4321".
QString FormatarFone(const QString& fone) {
  QString d = OrbeDFeUtil::SoNumeros(fone);
  while (d.startsWith(u'0')) d.remove(0, 1);
  if (d.isEmpty()) return {};
  QString mascara;
  switch (d.size()) {
    case 9:
      mascara = u"*****-****"_qs;
      break;
    case 10:
      mascara = u"(**)****-****"_qs;
      break;
    case 11:
      mascara = u"(**)*****-****"_qs;
      break;
    case 12:
      mascara = u"+**(**)****-****"_qs;
      break;
    default:
      // The longest mask serves 13 digits or more, and digits beyond the thirteenth are dropped.
      mascara = d.size() <= 8 ? u"****-****"_qs : u"+**(**)*****-****"_qs;
  }
  // Fewer than eight digits can't fill a mask, so they are returned bare, without the leading
  // zeros.
  if (d.size() < 8) return d;
  QString out;
  qsizetype k = 0;
  // Each asterisk takes the next digit and every other character of the mask is copied.
  for (QChar c : mascara) out += c == u'*' ? (k < d.size() ? d[k++] : QChar()) : c;
  return out;
}

// Gives a city name in plain capitals: "São João d'Oeste" becomes "SAO JOAO D'OESTE". Other
// characters outside ASCII turn into spaces, and ASCII punctuation apart from apostrophe and
// hyphen is dropped.
QString TextoMunicipio(const QString& texto) {
  // The two strings are matched by position, so a letter added to one needs its replacement at the
  // same place in the other.
  static const QString de = QStringLiteral("ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖòóôõöÙÚÛÜùúûüÝýÿ");
  static const QString para = QStringLiteral("AAAAAAAAAAAACCEEEEEEEEIIIIIIIINNOOOOOOOOOOUUUUUUUUYYY");
  QString out;
  for (QChar c : texto) {
    const qsizetype i = de.indexOf(c);
    if (i >= 0)
      out += para[i];
    else if (c.unicode() >= 128)
      out += u' ';
    else if (c.isLetterOrNumber() || c == u' ' || c == u'\'' || c == u'-')
      out += c.toUpper();
  }
  return out;
}

}  // namespace vd::nfe
