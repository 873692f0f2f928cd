/*
 * Composes a receipt as tagged text lines in the printer object's Buffer, then has that object
 * translate and send them. A run activates the printer, picks the document, clears the Buffer,
 * lets the section methods append in paper order and ends with PosPrinter->Imprimir. The sections
 * share more than text: a font or alignment tag stays in force until another changes it, even
 * across sections, so moving a line can alter the look of those after it. Columns are laid out to
 * W(), the condensed width, and most of those lines therefore open with the condensed tag.
 */
#include "nfe/document/danfe/danfeescpos.h"

#include "nfe/document/danfe/danfedados.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/conversao.h"
#include "platform/core/format.h"

namespace vd::nfe {

using pos::Justificar;
using pos::PadLeft;
using pos::PadRight;

namespace {
// The sign shown is part of the mask: callers pass "-0.00" for a discount and "+0.00" for a
// surcharge, both held as positive amounts.
QString valor(Currency v, const QString& mascara = u"#,###,##0.00"_qs) {
  return formatCurr(mascara, v);
}
// An empty date gives empty text, so a label such as "Registro:" is still printed, with nothing
// after it.
QString dataHora(TDateTime d) {
  return d.isEmpty() ? QString() : d.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_qs);
}
}  // namespace

// Has to run before the first linha() or W(), which use PosPrinter directly. Ativar also reports a
// missing port here, before any text is composed.
void TOrbeNFeDANFeESCPOS::AtivarPosPrinter() {
  if (!PosPrinter) throw EOrbeNFeException(u"Componente PosPrinter não associado"_qs);
  PosPrinter->Ativar();
}

void TOrbeNFeDANFeESCPOS::Imprimir(const TNFe* nfe) {
  AtivarPosPrinter();
  GerarDANFE(nfe, false);
}

void TOrbeNFeDANFeESCPOS::ImprimirResumido(const TNFe* nfe) {
  AtivarPosPrinter();
  // GerarItens reads the member, not a parameter, so it is switched off for this run and put back
  // on both ways out, the exception included.
  const bool antes = ImprimirItens;
  ImprimirItens = false;
  try {
    GerarDANFE(nfe, true);
  } catch (...) {
    ImprimirItens = antes;
    throw;
  }
  ImprimirItens = antes;
}

// A document passed in wins over the loaded ones. Null comes back only when the component is there
// but holds no document, and callers then print nothing.
const TNFe* TOrbeNFeDANFeESCPOS::Documento(const TNFe* nfe) const {
  if (!nfe && !OrbeNFe) throw EOrbeNFeException(u"Componente OrbeNFe não atribuído"_qs);
  if (nfe) return nfe;
  return OrbeNFe->NotasFiscais().Count() == 0 ? nullptr : &OrbeNFe->NotasFiscais()[0].NFe;
}

void TOrbeNFeDANFeESCPOS::ImprimirEvento(const TNFe* nfe) {
  nfe = Documento(nfe);
  // The events live in the component, so it is needed here even when the caller passes a document.
  if (!OrbeNFe || OrbeNFe->EventoNFe.Evento.Count() == 0) throw EOrbeNFeException(u"Evento não foi assinalado!"_qs);
  AtivarPosPrinter();
  if (!nfe) return;
  const TNFe& n = *nfe;
  const TInfEventoCollectionItem& ev = OrbeNFe->EventoNFe.Evento[0];
  // The printer empties the Buffer only after a successful translation, so a run that failed
  // earlier can leave lines that would otherwise head this receipt.
  PosPrinter->Buffer.clear();
  GerarCabecalhoEmitente(n);
  GerarDadosEvento(n, ev);
  GerarConsumidor(n);
  GerarDetalheEvento(ev.InfEvento);
  GerarRodape(n);
  // An event is printed once, whatever NumCopias says.
  PosPrinter->Imprimir(1);
}

void TOrbeNFeDANFeESCPOS::GerarDadosEvento(const TNFe& n, const TInfEventoCollectionItem& ev) {
  const TInfEvento& e = ev.InfEvento;
  const TRetInfEvento& r = ev.RetInfEvento;
  QString chave = OrbeDFeUtil::SoNumeros(e.chNFe);
  // The event's own key comes first. Failing that, the digits of the document's ID serve, its
  // letter prefix being dropped by SoNumeros.
  if (chave.isEmpty()) chave = OrbeDFeUtil::SoNumeros(n.infNFe.ID);
  linha(u"</fn></ce><n>Nota Fiscal para Consumidor Final</n>"_qs);
  linha(u"Número: "_qs + IntToStrZero(n.Ide.nNF, 9) + u" Série: "_qs + IntToStrZero(n.Ide.serie, 3));
  linha(u"Emissão: "_qs + dataHora(n.Ide.dEmi) + u"</n>"_qs);
  linha(u" "_qs);
  linha(u"<c>CHAVE ACESSO"_qs);
  linha(OrbeDFeUtil::FormatarChaveAcesso(chave));
  linha(u"</linha_simples>"_qs);
  linha(u"</fn><n>EVENTO</n>"_qs);
  // The longest labels, such as "Protocolo:", have 10 characters, so 11 columns leave at least one
  // blank and line the values up. PadRight would cut a longer label.
  auto campo = [](const QString& rotulo, const QString& valor) { return PadRight(rotulo, 11) + valor; };
  linha(u"</fn></ae>"_qs + campo(u"Evento:"_qs, e.GetTipoEvento()));
  linha(campo(u"Descrição:"_qs, e.GetDescEvento()));
  linha(campo(u"Orgão:"_qs, QString::number(e.GetcOrgao())));
  // The environment is taken from the reply, not from the event sent. Anything but taProducao
  // prints as having no fiscal value.
  linha(campo(u"Ambiente:"_qs, r.tpAmb == taProducao ? u"PRODUCAO"_qs : u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs));
  linha(campo(u"Emissão:"_qs, dataHora(e.dhEvento)));
  linha(campo(u"Sequencia:"_qs, QString::number(e.nSeqEvento)));
  linha(campo(u"Versão:"_qs, e.GetVersaoEvento()));
  linha(campo(u"Status:"_qs, r.xMotivo));
  linha(campo(u"Protocolo:"_qs, r.nProt));
  linha(campo(u"Registro:"_qs, dataHora(r.dhRegEvento)));
  linha(u"</linha_simples>"_qs);
}

// Prints one text at most: a justification hides a correction, and with both empty not even the
// rule or title appears.
void TOrbeNFeDANFeESCPOS::GerarDetalheEvento(const TInfEvento& e) {
  if (!e.detEvento.xJust.isEmpty()) {
    linha(u"</linha_simples>"_qs);
    linha(u"</fn></ce><n>JUSTIFICATIVA</n>"_qs);
    linha(u"</fn></ae>"_qs + e.detEvento.xJust);
  } else if (!e.detEvento.xCorrecao.isEmpty()) {
    linha(u"</linha_simples>"_qs);
    linha(u"</fn></ce><n>CORREÇÃO</n>"_qs);
    linha(u"</fn></ae>"_qs + e.detEvento.xCorrecao);
  }
}

void TOrbeNFeDANFeESCPOS::GerarDANFE(const TNFe* nfe, bool resumido) {
  nfe = Documento(nfe);
  // Leaves before the Buffer is touched, so nothing reaches the printer.
  if (!nfe) return;
  const TNFe& n = *nfe;
  PosPrinter->Buffer.clear();
  GerarCabecalhoEmitente(n);
  // The bold opened here runs over three lines and is closed at the end of the third.
  linha(u"</ce><c><n>DANFE NFC-e - Documento Auxiliar"_qs);
  linha(u"da Nota Fiscal Eletrônica para Consumidor Final"_qs);
  linha(u"Não permite aproveitamento de crédito de ICMS</n>"_qs);
  GerarItens(n);
  GerarTotais(n, resumido);
  GerarPagamentos(n);
  GerarTotalTributos(n);
  GerarInformacoesAdicionais(n);
  GerarIdentificacao(n);
  GerarConsumidor(n);
  GerarRodape(n);
  // The text is translated once and the same bytes go out for each copy. This call also empties
  // the Buffer.
  PosPrinter->Imprimir(NumCopias);
}

void TOrbeNFeDANFeESCPOS::GerarCabecalhoEmitente(const TNFe& n) {
  linha(u"</zera></ce></logo>"_qs);
  // A name too long for the normal font goes condensed: on 48 columns, one of 55 characters moves
  // to the 64-column font. The test is made for each name separately.
  auto nome = [&](const QString& s) {
    linha((s.trimmed().size() > PosPrinter->ColunasFonteNormal ? u"</ce><c><n>"_qs : u"</fn></ce><n>"_qs) + s +
          u"</n>"_qs);
  };
  nome(n.Emit.xNome);
  if (!n.Emit.xFant.trimmed().isEmpty()) nome(n.Emit.xFant);
  const TEndereco& e = n.Emit.EnderEmit;
  const QString end = e.xLgr.trimmed() + u", "_qs + e.nro + u"  "_qs + e.xCpl + u"  "_qs + e.xBairro + u' ' + e.xMun +
                      u'/' + e.UF + u"  Cep:"_qs + FormatarCEP(e.CEP) + u"  Tel:"_qs + FormatarFone(e.fone);
  // The wrapped pieces stay in one Buffer entry, joined by the same line end that Imprimir puts
  // between entries, so on paper they are ordinary lines.
  linha(u"<c>"_qs + pos::Quebrar(end, W()).join(u"\r\n"_qs));
  QString cnpj = u"CNPJ: "_qs + FormatarCNPJ(n.Emit.CNPJCPF);
  // The bar marks where Justificar puts the blanks, which sends the CNPJ to the left edge and the
  // IE to the right. Without an IE the CNPJ is left unpadded.
  if (!n.Emit.IE.trimmed().isEmpty()) cnpj = Justificar(cnpj + u"|IE: "_qs + n.Emit.IE.trimmed(), W());
  linha(u"</ae><c><n>"_qs + cnpj + u"</n>"_qs);
  if (!n.Emit.IM.trimmed().isEmpty()) linha(u"</ae><c><n>IM: "_qs + n.Emit.IM + u"</n>"_qs);
  linha(u"</fn></linha_simples>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarItens(const TNFe& n) {
  // The column titles go too. GerarTotais draws its own rule, so the totals stay parted from what
  // is above.
  if (!ImprimirItens) return;
  linha(u"</ae><c></linha_simples>"_qs);
  // At 64 columns the seven titles take 40 characters, and the 24 left over make six gaps of four.
  linha(Justificar(u"#|CODIGO|DESCRIÇÃO|QTD|UN|VL UN R$|VL TOTAL R$"_qs, W()));
  linha(u"</linha_simples>"_qs);
  for (const TDetCollectionItem& it : n.Det) {
    const TProd& p = it.Prod;
    // The remainder keeps the number at three digits: item 7 prints as 007 and item 1001 as 001.
    const QString N = QStringLiteral("%1").arg(p.nItem % 1000, 3, 10, QChar(u'0'));
    const QString C = CodigoImpressao(p.cEAN, p.cProd);
    const QString D = p.xProd.trimmed();
    const QString U = p.uCom.trimmed();
    const QString T = formatCurr(u"###,###,##0.00"_qs, p.vProd);
    const QString V = FormatarValorUnitario(p.vUnCom);
    const QString Q = FormatarQuantidade(p.qCom.toDouble());
    if (ImprimeEmUmaLinha) {
      QString L = N + u' ' + C + u' ' + u"[DesProd] "_qs + Q + u' ' + U + u" X "_qs + V + u' ' + T;
      // L still holds the 9-character marker, so 9 is added back to get the room for the
      // description. With 64 columns and an L of 50 that is 23, to which the description is padded
      // or cut. At zero or less it is left out altogether.
      const qsizetype largura = W() - L.size() + 9;
      L.replace(u"[DesProd]"_qs, largura > 0 ? PadRight(D, int(largura)) : QString());
      linha(u"</ae><c>"_qs + L);
    } else {
      linha(u"</ae><c>"_qs + N + u' ' + C + u' ' + D);
      // The fixed fields take 15 + 1 + 6 + 3 + 13 = 38 columns, so quantities, units and prices
      // line up from item to item. At 64 columns, 26 remain for the gap and the total.
      linha(u"</ae><c>"_qs +
            Justificar(PadRight(Q, 15) + u' ' + PadRight(U, 6) + u" X "_qs + PadRight(V, 13) + u'|' + T, W()));
    }
    // Vehicle, medicine, weapon and fuel details, one entry a line, as the report forms show them.
    if (ImprimirDetalhamentoEspecifico)
      for (const QString& d : TextoDetalhamentoEspecifico(p, true, true).split(u';'))
        for (const QString& l : pos::Quebrar(d.trimmed(), W()))
          if (!l.isEmpty()) linha(u"</ae><c>"_qs + l);
    if (ImprimeDescAcrescItem) {
      // Net value of the item: 2 units at 10.00 with a surcharge of 1.00 and a discount of 3.00
      // give 18.00.
      const double liquido = p.qCom.toDouble() * p.vUnCom + p.vOutro.toDouble() - p.vDesc.toDouble();
      if (p.vDesc.raw() > 0) {
        QString s = u"desconto "_qs + PadLeft(valor(p.vDesc, u"-0.00"_qs), 15);
        // The net value is printed once, on the last adjustment line. With a surcharge to follow,
        // the discount line leaves it out.
        if (p.vOutro.raw() <= 0) s += u'|' + formatFloat(u"0.00"_qs, liquido);
        linha(u"</ae><c>"_qs + Justificar(s, W()));
      }
      if (p.vOutro.raw() > 0)
        linha(u"</ae><c>"_qs + Justificar(u"acréscimo "_qs + PadLeft(valor(p.vOutro, u"+0.00"_qs), 15) + u'|' +
                                              formatFloat(u"0.00"_qs, liquido),
                                          W()));
    }
  }
}

void TOrbeNFeDANFeESCPOS::GerarTotais(const TNFe& n, bool resumido) {
  const TICMSTot& t = n.Total.ICMSTot;
  const TISSQNtot& s = n.Total.ISSQNtot;
  linha(u"</linha_simples>"_qs);
  // Counts the item lines, not the quantities sold: seven lines print as 007.
  linha(u"<c>"_qs +
        Justificar(u"QTD. TOTAL DE ITENS|"_qs + QStringLiteral("%1").arg(n.Det.Count(), 3, 10, QChar(u'0')), W()));
  if (!resumido) {
    // One adjustment of any of the three kinds brings in the subtotal. The sums below add raw
    // integers, so no floating-point rounding enters.
    if (t.vDesc.raw() > 0 || t.vOutro.raw() > 0 || s.vDescIncond.raw() > 0)
      linha(u"<c>"_qs + Justificar(u"Subtotal|"_qs + valor(Currency::fromRaw(t.vProd.raw() + s.vServ.raw())), W()));
    if (t.vDesc.raw() > 0 || s.vDescIncond.raw() > 0)
      linha(u"<c>"_qs + Justificar(u"Descontos|"_qs + valor(Currency::fromRaw(t.vDesc.raw() + s.vDescIncond.raw()),
                                                            u"-#,###,##0.00"_qs),
                                   W()));
    if (t.vOutro.raw() > 0)
      linha(u"<c>"_qs + Justificar(u"Acréscimos|"_qs + valor(t.vOutro, u"+#,###,##0.00"_qs), W()));
  }
  // Expanded letters are twice as wide, so half the columns fill the line: 32 of 64. This relies
  // on the condensed font still being on from the lines above.
  linha(u"</ae><e>"_qs + Justificar(u"VALOR TOTAL R$|"_qs + valor(t.vNF), W() / 2) + u"</e>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarPagamentos(const TNFe& n) {
  linha(u"<c>"_qs + Justificar(u"FORMA DE PAGAMENTO | Valor Pago"_qs, W()));
  for (const auto& p : n.pag) linha(u"<c>"_qs + Justificar(TPagToDescricao(p.tPag) + u'|' + valor(p.vPag), W()));
  // The change is a member of this object and not read from the document, so it must be set before
  // printing.
  if (vTroco.raw() > 0) linha(u"<c>"_qs + Justificar(u"Troco R$|"_qs + valor(vTroco), W()));
  linha(u"</linha_simples>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarTotalTributos(const TNFe& n) {
  // Without TributosSeparadamente the document's own total is printed. With it, the three amounts
  // come from members of this object and the document's total is not looked at.
  if (!TributosSeparadamente) {
    if (n.Total.ICMSTot.vTotTrib.raw() <= 0) return;
    linha(u"<c>"_qs +
          Justificar(u"Informação dos Tributos Totais Incidentes|"_qs + valor(n.Total.ICMSTot.vTotTrib), W()));
    linha(u"<c>(Lei Federal 12.741/2012)"_qs);
    linha(u"</linha_simples>"_qs);
    return;
  }
  // One positive amount is enough to print all three lines, zeros included.
  if (vTribFed.raw() <= 0 && vTribEst.raw() <= 0 && vTribMun.raw() <= 0) return;
  linha(u"<c>Informação dos Tributos Totais (Lei Federal 12.741/2012)"_qs);
  linha(u"<c>"_qs + Justificar(u"Tributos Federais   R$ :|"_qs + valor(vTribFed), W()));
  linha(u"<c>"_qs + Justificar(u"Tributos Estaduais  R$ :|"_qs + valor(vTribEst), W()));
  linha(u"<c>"_qs + Justificar(u"Tributos Municipais R$ :|"_qs + valor(vTribMun), W()));
  if (!FonteTributos.trimmed().isEmpty())
    linha(u"<c>"_qs + Justificar(u"Fonte : "_qs + FonteTributos + u'|' + ChaveTributos, W()));
  linha(u"</linha_simples>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarInformacoesAdicionais(const TNFe& n) {
  if (n.InfAdic.infCpl.trimmed().isEmpty()) return;
  // A semicolon stands for a line break: "A;B" prints as two lines. The replacement works on a
  // copy because the document is const.
  linha(u"<c>"_qs + QString(n.InfAdic.infCpl).replace(u";"_qs, u"\r\n"_qs));
  linha(u"</linha_simples>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarIdentificacao(const TNFe& n) {
  if (n.Ide.tpAmb == taHomologacao) linha(u"</ce><c><n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs);
  if (n.Ide.tpEmis != teNormal) linha(u"</ce></fn><n>EMITIDA EM CONTINGÊNCIA"_qs);
  // The leading tag ends the bold that either notice above leaves open, and does nothing when
  // neither was printed.
  linha(u"</n></ce><c>Número "_qs + IntToStrZero(n.Ide.nNF, 9) + u" Série "_qs + IntToStrZero(n.Ide.serie, 3) +
        u" Emissão "_qs + dataHora(n.Ide.dEmi));
  linha(u"</fn></ce>"_qs + (ViaConsumidor ? u"Via Consumidor"_qs : u"Via Estabelecimento"_qs));
  linha(u"<c>Consulte pela Chave de Acesso em:"_qs);
  linha(OrbeNFe ? OrbeNFe->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb) : QString());
  linha(u"</fn>CHAVE DE ACESSO"_qs);
  linha(u"<c>"_qs + OrbeDFeUtil::FormatarChaveAcesso(OrbeDFeUtil::SoNumeros(n.infNFe.ID)) + u"</fn>"_qs);
  linha(u"</linha_simples>"_qs);
}

void TOrbeNFeDANFeESCPOS::GerarConsumidor(const TNFe& n) {
  linha(u"</ce></fn><n>CONSUMIDOR</n>"_qs);
  const TDest& d = n.Dest;
  if (d.idEstrangeiro.isEmpty() && d.CNPJCPF.isEmpty()) {
    linha(u"CONSUMIDOR NÃO IDENTIFICADO"_qs);
    return;
  }
  // A foreign ID wins over a CPF or CNPJ. Between those two the length decides: a CPF has 11
  // digits, so fewer than 12 characters means CPF.
  if (!d.idEstrangeiro.isEmpty())
    linha(u"ID Estrangeiro: "_qs + d.idEstrangeiro);
  else if (d.CNPJCPF.trimmed().size() < 12)
    linha(u"CPF: "_qs + FormatarCPF(d.CNPJCPF));
  else
    linha(u"CNPJ: "_qs + FormatarCNPJ(d.CNPJCPF));
  const QString nome = d.xNome.trimmed();
  if (!nome.isEmpty()) linha((nome.size() > PosPrinter->ColunasFonteNormal ? u"<c>"_qs : QString()) + nome);
  const TEndereco& e = d.EnderDest;
  QStringList partes{e.xLgr.trimmed()};
  // The number makes sense only after a street, so it is dropped when the street is empty.
  if (!e.xLgr.trimmed().isEmpty()) partes << e.nro.trimmed();
  partes << e.xCpl.trimmed() << e.xBairro.trimmed() << e.xMun.trimmed() << e.UF.trimmed();
  // Empty parts leave double blanks in the join, which simplified() closes up: "Rua A 10  Centro"
  // becomes "Rua A 10 Centro". If all parts are empty no line is printed.
  const QString end = partes.join(u' ').simplified();
  if (!end.isEmpty()) linha(u"<c>"_qs + end);
}

void TOrbeNFeDANFeESCPOS::GerarRodape(const TNFe& n) {
  linha(u"</fn></linha_simples>"_qs);
  linha(u"</ce>Consulta via leitor de QR Code"_qs);
  // The code is drawn at error level 0, the lowest, which keeps the symbol for a long URL small.
  // The second tag then puts the printer's configured level back for any later code.
  linha(u"<qrcode_error>0</qrcode_error><qrcode>"_qs + TextoQRCodeNFCe(n, OrbeNFe) + u"</qrcode><qrcode_error>"_qs +
        QString::number(PosPrinter->ErrorLevelQRCode) + u"</qrcode_error>"_qs);
  // A note issued offline is handed over before it is authorised, so there is no protocol to show.
  if (n.Ide.tpEmis != teOffLine) {
    linha(u"<c>Protocolo de Autorização"_qs);
    linha(u"<c>"_qs + n.procNFe.nProt.trimmed() + u' ' + dataHora(n.procNFe.dhRecbto) + u"</fn>"_qs);
  }
  linha(u"</linha_simples>"_qs);
  if (!Sistema.isEmpty()) linha(u"</ce><c>"_qs + Sistema);
  if (!Site.isEmpty()) linha(u"</ce><c>"_qs + Site);
  // Must be the last line: both tags feed the paper out, and the first then cuts it.
  linha(PosPrinter->CortaPapel ? u"</corte_total>"_qs : u"</pular_linhas>"_qs);
}

}  // namespace vd::nfe
