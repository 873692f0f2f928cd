/*
 * Composes the SAT receipts as tagged text lines in the printer's buffer and prints them in one
 * go. Each print method picks its documents and calls preparar, which activates the printer and
 * empties the buffer; the section writers then add their lines in paper order, and fim closes the
 * receipt and hands it to Imprimir. The writers share that buffer through linha and measure
 * columns with W(), so they need the PosPrinter that preparar has checked.
 */
#include "nfe/document/sat/extratoescpos.h"

#include "nfe/document/danfe/danfedados.h"
#include "nfe/document/xml/auxiliar.h"
#include "platform/core/format.h"

namespace vd::nfe {

using pos::Justificar;

namespace {

QString valor(Currency v) {
  return formatCurr(u"#,###,##0.00"_qs, v);
}

// Looks the code up from the top of the table; one that is not listed, such as "14", prints as
// "Outros", just as "99" does.
QString meioDePagamento(const QString& cMP) {
  static const std::pair<const char16_t*, const char16_t*> nomes[] = {
      {u"01", u"Dinheiro"},          {u"02", u"Cheque"},
      {u"03", u"Cartão de Crédito"}, {u"04", u"Cartão de Débito"},
      {u"05", u"Crédito Loja"},      {u"10", u"Vale Alimentação"},
      {u"11", u"Vale Refeição"},     {u"12", u"Vale Presente"},
      {u"13", u"Vale Combustível"},  {u"99", u"Outros"}};
  for (const auto& [codigo, nome] : nomes)
    if (cMP == QStringView(codigo)) return QString::fromUtf16(nome);
  return u"Outros"_qs;
}

// Fourteen characters are formatted as a CNPJ; any other length goes to the CPF formatter.
QString documento(const QString& doc) {
  return doc.size() == 14 ? FormatarCNPJ(doc) : FormatarCPF(doc);
}

}  // namespace

void TOrbeSATExtratoESCPOS::ConfigurarImpressora(const TImpressaoSAT& conf, TOrbePosPrinter& impressora) {
  switch (conf.ModeloImpressora) {
    case Bematech:
      impressora.Modelo = ppBematech;
      break;
    case Daruma:
      impressora.Modelo = ppDaruma;
      break;
    case Elgin:
      impressora.Modelo = ppElgin;
      break;
    default:
      impressora.Modelo = ppEpson;
  }
  impressora.Porta = conf.PortaEscPos;
}

// A document passed in wins over the component's CFe. The result is a reference, not a copy, so
// the document must stay alive and unchanged until printing ends.
const dfeCFe::TCFe& TOrbeSATExtratoESCPOS::venda(const dfeCFe::TCFe* cfe) const {
  if (cfe) return *cfe;
  if (!OrbeSAT) throw EOrbeSATErro(u"Componente OrbeSAT não atribuído"_qs);
  return OrbeSAT->CFe;
}

void TOrbeSATExtratoESCPOS::preparar() {
  // Throws before the pointer is used. Clearing the buffer keeps lines left by an earlier,
  // interrupted receipt out of this one.
  if (!PosPrinter) throw EOrbeSATErro(u"Componente PosPrinter não associado"_qs);
  PosPrinter->Ativar();
  PosPrinter->Buffer.clear();
}

void TOrbeSATExtratoESCPOS::ImprimirExtrato(const dfeCFe::TCFe* cfe) {
  // The document is resolved before preparar, so a missing one throws while the printer and its
  // buffer are still untouched.
  const dfeCFe::TCFe& c = venda(cfe);
  preparar();
  cabecalho(c);
  itens(c);
  totais(c, false);
  rodape(c.ID, c.nserieSAT, c.dhEmi, c.vCFe, c.destCNPJCPF, c.assinaturaQRCODE);
  fim();
}

void TOrbeSATExtratoESCPOS::ImprimirExtratoResumido(const dfeCFe::TCFe* cfe) {
  const dfeCFe::TCFe& c = venda(cfe);
  preparar();
  cabecalho(c);
  totais(c, true);
  rodape(c.ID, c.nserieSAT, c.dhEmi, c.vCFe, c.destCNPJCPF, c.assinaturaQRCODE);
  fim();
}

void TOrbeSATExtratoESCPOS::ImprimirExtratoCancelamento(const dfeCFe::TCFe* cfe, const dfeCFeCanc::TCFeCanc* canc) {
  const dfeCFe::TCFe& c = venda(cfe);
  // Tested here as well because venda skips its own test when a sale was passed, and the
  // cancellation would still come from OrbeSAT.
  if (!canc && !OrbeSAT) throw EOrbeSATErro(u"Componente OrbeSAT não atribuído"_qs);
  const dfeCFeCanc::TCFeCanc& k = canc ? *canc : OrbeSAT->CFeCanc;
  preparar();
  cabecalho(c);
  linha(u"</ce><n>CANCELAMENTO</n>"_qs);
  linha(u"</linha_simples>"_qs);
  linha(u"</ce><c><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>"_qs);
  linha(u"</ae><e>"_qs + Justificar(u"TOTAL R$|"_qs + valor(c.vCFe), W() / 2) + u"</e>"_qs);
  rodape(c.ID, c.nserieSAT, c.dhEmi, c.vCFe, c.destCNPJCPF, c.assinaturaQRCODE);
  linha(u"</ce><c><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>"_qs);
  // The same footer again, now with the cancellation's own key, number, date and QR signature.
  rodape(k.ID, k.nserieSAT, k.dhEmi, k.vCFe, k.destCNPJCPF, k.assinaturaQRCODE);
  fim();
}

void TOrbeSATExtratoESCPOS::cabecalho(const dfeCFe::TCFe& c) {
  linha(u"</zera></ce></logo>"_qs);
  linha(u"</fn></ce><n>"_qs + c.emitXNome.trimmed() + u"</n>"_qs);
  if (!c.emitXFant.trimmed().isEmpty()) linha(u"</fn></ce><n>"_qs + c.emitXFant.trimmed() + u"</n>"_qs);
  const QString end = c.emitXLgr.trimmed() + u", "_qs + c.emitNro.trimmed() + u"  "_qs + c.emitXCpl.trimmed() +
                      u"  "_qs + c.emitXBairro.trimmed() + u' ' + c.emitXMun.trimmed() +
                      (c.emitCEP ? u"  Cep:"_qs + FormatarCEP(c.emitCEP) : QString());
  // The pieces are joined with fixed separators, so an empty complement leaves a run of spaces;
  // simplified() folds it, and "Rua A, 10    Centro" becomes "Rua A, 10 Centro" before wrapping at
  // W() columns.
  linha(u"<c>"_qs + pos::Quebrar(end.simplified(), W()).join(u"\r\n"_qs));
  QString ids = u"CNPJ: "_qs + FormatarCNPJ(c.emitCNPJ) + u"|IE: "_qs + c.emitIE.trimmed();
  linha(u"</ae><c><n>"_qs + Justificar(ids, W()) + u"</n>"_qs);
  if (!c.emitIM.trimmed().isEmpty()) linha(u"</ae><c><n>IM: "_qs + c.emitIM.trimmed() + u"</n>"_qs);
  linha(u"</fn></linha_simples>"_qs);
  // Padded with zeros to six digits: 123 prints as 000123, and a longer number prints whole.
  linha(u"</ce><n>Extrato No. "_qs + QStringLiteral("%1").arg(c.nCFe, 6, 10, QChar(u'0')) + u"</n>"_qs);
  linha(u"</ce><n>CUPOM FISCAL ELETRÔNICO - SAT</n>"_qs);
  if (c.tpAmb == 2) linha(u"</ce><n>= T E S T E =</n>"_qs);
  linha(u"</fn></linha_simples>"_qs);
  if (!c.destCNPJCPF.isEmpty()) {
    linha(u"</ae><c>CPF/CNPJ do Consumidor: "_qs + documento(c.destCNPJCPF));
    if (!c.destXNome.trimmed().isEmpty()) linha(u"</ae><c>Razão Social/Nome: "_qs + c.destXNome.trimmed());
    linha(u"</linha_simples>"_qs);
  }
}

void TOrbeSATExtratoESCPOS::itens(const dfeCFe::TCFe& c) {
  linha(u"</ae><c>"_qs + Justificar(u"#|COD|DESC|QTD|UN|VL UN R$|VL ITEM R$"_qs, W()));
  linha(u"</linha_simples>"_qs);
  for (const dfeCFe::TDetItem& it : c.Det) {
    const dfeCFe::TProd& p = it.Prod;
    // Three digits are kept for the item number: 7 prints as 007 and 1005 as 005.
    linha(u"</ae><c>"_qs + QStringLiteral("%1").arg(it.nItem % 1000, 3, 10, QChar(u'0')) + u' ' + p.cProd.trimmed() +
          u' ' + p.xProd.trimmed());
    // The amount on the right is the document's vProd, not a product recalculated from the
    // quantity and unit price shown beside it, which are rounded by their masks.
    linha(u"</ae><c>"_qs + Justificar(formatCurr(Mask_qCom, p.qCom) + u' ' + p.uCom.trimmed() + u" X "_qs +
                                          formatFloat(Mask_vUnCom, p.vUnCom) + u'|' + valor(p.vProd),
                                      W()));
    // Discount and surcharge get a line only when above zero, so an item without them takes two
    // lines.
    if (p.vDesc.raw() > 0) linha(u"</ae><c>"_qs + Justificar(u"desconto sobre item|-"_qs + valor(p.vDesc), W()));
    if (p.vOutro.raw() > 0) linha(u"</ae><c>"_qs + Justificar(u"acréscimo sobre item|+"_qs + valor(p.vOutro), W()));
  }
  linha(u"</linha_simples>"_qs);
}

void TOrbeSATExtratoESCPOS::totais(const dfeCFe::TCFe& c, bool resumido) {
  // The count is of entries in Det, not of units sold: two items of five units each print 002.
  if (resumido)
    linha(u"<c>"_qs +
          Justificar(u"QTD. TOTAL DE ITENS|"_qs + QStringLiteral("%1").arg(c.Det.size(), 3, 10, QChar(u'0')), W()));
  // Justified to half of W() because the text sits inside the e tag: with 64 columns the line is
  // built for 32.
  linha(u"</ae><e>"_qs + Justificar(u"TOTAL R$|"_qs + valor(c.vCFe), W() / 2) + u"</e>"_qs);
  for (const dfeCFe::TMP& mp : c.Pagto)
    linha(u"<c>"_qs + Justificar(meioDePagamento(mp.cMP) + u'|' + valor(mp.vMP), W()));
  if (c.vTroco.raw() > 0) linha(u"<c>"_qs + Justificar(u"Troco R$|"_qs + valor(c.vTroco), W()));
  if (!c.infCpl.trimmed().isEmpty()) {
    linha(u"</linha_simples>"_qs);
    linha(u"</ae><c>OBSERVAÇÕES DO CONTRIBUINTE"_qs);
    // Semicolons become line breaks. The replacement works on a copy, since replace edits in place
    // and the document is const.
    linha(u"<c>"_qs + QString(c.infCpl).replace(u";"_qs, u"\r\n"_qs));
  }
  linha(u"</linha_simples>"_qs);
}

// Takes loose values instead of a document, so the sale and the cancellation, which are different
// types, can share it.
void TOrbeSATExtratoESCPOS::rodape(const QString& chave, int nserieSAT, TDateTime dhEmi, Currency vCFe,
                                   const QString& doc, const QString& assinaturaQRCODE) {
  // An empty date stays an invalid QDateTime, which prints as an empty line below and leaves its
  // QR field empty with the bars still in place.
  const QDateTime dh = dhEmi.isEmpty() ? QDateTime() : dhEmi.toDateTime();
  linha(u"</ce><c><n>SAT No. "_qs + QStringLiteral("%1").arg(nserieSAT, 9, 10, QChar(u'0')) + u"</n>"_qs);
  linha(u"</ce><c>"_qs + (dh.isValid() ? dh.toString(u"dd/MM/yyyy - HH:mm:ss"_qs) : QString()));
  linha(u"</ce><c>"_qs + OrbeDFeUtil::FormatarChaveAcesso(chave));
  linha(u"</ce><code128>"_qs + chave + u"</code128>"_qs);
  // The five QR fields are always parted by four bars, so a sale without a buyer keeps an empty
  // field. The total is written with explicit separators, apart from the ones used for the printed
  // amounts.
  if (ImprimeQRCode) {
    // The consumer's check of the coupon: key, emission, total, buyer and the device's QR signature.
    const QString qr = chave + u'|' + (dh.isValid() ? dh.toString(u"yyyyMMddHHmmss"_qs) : QString()) + u'|' +
                       formatCurr(u"0.00"_qs, vCFe, NumberSeparators{u'.', u','}) + u'|' + doc + u'|' +
                       assinaturaQRCODE;
    // Error level 0 applies to this code alone; the closing tag pair puts the printer's configured
    // level back for whatever follows.
    linha(u"</ce><qrcode_error>0</qrcode_error><qrcode>"_qs + qr + u"</qrcode><qrcode_error>"_qs +
          QString::number(PosPrinter->ErrorLevelQRCode) + u"</qrcode_error>"_qs);
  }
  linha(u"</linha_simples>"_qs);
}

void TOrbeSATExtratoESCPOS::fim() {
  if (!SoftwareHouse.isEmpty()) linha(u"</ce><c>"_qs + SoftwareHouse);
  if (!Site.isEmpty()) linha(u"</ce><c>"_qs + Site);
  // Ends the paper after the optional credit lines, so it must stay the last line added before
  // Imprimir.
  linha(PosPrinter->CortaPapel ? u"</corte_total>"_qs : u"</pular_linhas>"_qs);
  PosPrinter->Imprimir(NumCopias);
}

}  // namespace vd::nfe
