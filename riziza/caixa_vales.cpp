/*
 * Turns the instalments of an order into vouchers for the receipt printer. The Linhas functions
 * query the rows and build a list of text lines with printer tags; the Imprime functions send that
 * list to the printer with the settings of the SAT or NFC-e mode, and print nothing when it is
 * empty. ImprimeValesDocumento runs both kinds in order and shows errors instead of passing them
 * on. The drawer takes another path: its command goes as raw bytes straight to the printer port.
 */
#include "riziza/caixa_vales.h"

#include "nfe/document/sat/paramsat.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/devices/printerchannel.h"
#include "riziza/caixa_livro.h"
#include "riziza/printouts/caixa_posprinter.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

namespace {

QString filtra(const QString& t) {
  return ::funcoes::RemoveAcentos(t, true);
}

QString agrupado(double v, int casas = 2) {
  // The number of decimals becomes a format mask with thousands grouping: 2 gives ",0.00", 3 gives
  // ",0.000", and 0 gives ",0" with no decimal part.
  return vd::formatFloat(casas > 0 ? QStringLiteral(",0.") + QString(casas, u'0') : QStringLiteral(",0"), v);
}

QString dataTexto(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// The instalments of the order with their payment form, order, customer and salesperson (inner joins: a row
// whose customer or salesperson is missing is not printed), in document order.
std::vector<Row> parcelas(const Database& db, const QString& empresa, const QString& pedido, const QString& filtro) {
  // filtro is joined to the statement as text, so callers pass a fixed condition on the aliases
  // used here (V for the instalment, B for the payment form); the company and order go in as bound
  // values.
  return db.select(
      QStringLiteral(
          "SELECT V.PEDVV_COBRANCA, V.PEDVV_VALOR AS VALORCOBRANCA, P.PEDV_NUMERO, P.PEDV_DATA, V.PEDVV_VENCDATA, "
          "V.PEDVV_CLIENTE, C.CLI_RAZAO, C.CLI_CGCCPF, C.CLI_TIPOCGCCPF, V.PEDVV_DOCTO, P.PEDV_REPRESENTANTE, "
          "R.REP_NOME, P.PEDV_CAIXA, P.PEDV_CCF, P.PEDV_SERIEEQUIPAMENTOSAT, B.COB_MENSAGEM FROM PEDIVEV V "
          "JOIN COBRA B ON B.COB_DESCRICAO = V.PEDVV_COBRANCA "
          "JOIN PEDIVE P ON P.PEDV_EMPRESA = V.PEDVV_EMPRESA AND P.PEDV_NUMERO = V.PEDVV_NUMEROPED "
          "JOIN CLIENTE C ON C.CLI_CODIGO = V.PEDVV_CLIENTE "
          "JOIN REPRESE R ON R.REP_CODIGO = P.PEDV_REPRESENTANTE "
          "WHERE V.PEDVV_EMPRESA = :E AND V.PEDVV_NUMEROPED = :P AND ") +
          filtro + QStringLiteral(" ORDER BY V.PEDVV_DOCTO"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
}

QString texto(const Row& r, const char* c) {
  return asText(r.value(QString::fromLatin1(c)));
}

int decimais(const QVariant& v) {
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  // Text that is empty, not a whole number or negative falls back to 2 decimals: "3" gives 3,
  // while "" and "-1" give 2.
  return ok && n >= 0 ? n : 2;
}

// The items of the order as the debit voucher lists them; answers their subtotal.
double itens(const Database& db, const QString& empresa, const QString& pedido, QStringList& l) {
  // Quantities and prices have separate precisions: the first comes from the general parameter,
  // the second from INF_CLIENTE, with 2 decimals for prices when that table has no row.
  const int casasQtde = decimais(::funcoes::LeParametroG(QStringLiteral("4.18.090")));
  const auto inf = db.selectFirst(QStringLiteral("MASCVALORPRO"), QStringLiteral("FROM INF_CLIENTE"));
  const int casasPreco = inf ? decimais(inf->value(QStringLiteral("MASCVALORPRO"))) : 2;
  l << QStringLiteral("<ae>ITEM CODIGO         DESCRICAO                   </ae>")
    << QStringLiteral("<ae>QTD.      UN.  VL.UNIT(R$) ST        VL.ITEM(R$)</ae>") << QString(48, u'-');
  double subtotal = 0;
  int n = 0;
  // The product is an inner join, so an item whose product is missing is neither listed nor added
  // to the subtotal. The tax department is a left join, so an item without one still prints, with
  // blanks in its column.
  for (const Row& i : db.select(
           QStringLiteral("SELECT I.PEDVI_PRODUTO, P.PRO_CODIGOBARRA, P.PRO_NOMEREDUZIDO, I.PEDVI_QTDE, P.PRO_UNIDADE, "
                          "I.PEDVI_VALORUNIT, P.PRO_DEPTOFIS, D.DFIS_INDICE, P.PRO_ARREDONDATRUNCA, I.PEDVI_ACRESDESC, "
                          "I.PEDVI_VALORTOTAL FROM PEDIVEI I JOIN PRODUTO P ON P.PRO_EMPRESA = I.PEDVI_EMPRESA AND "
                          "P.PRO_CODIGO = I.PEDVI_PRODUTO LEFT JOIN DEPTOFIS D ON D.DFIS_CODIGO = P.PRO_DEPTOFIS WHERE "
                          "I.PEDVI_EMPRESA = :E AND I.PEDVI_NUMEROPED = :P ORDER BY I.PEDVI_SEQUENCIA"),
           {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}})) {
    const double qtde = i.value(QStringLiteral("PEDVI_QTDE")).toDouble();
    const double unit = i.value(QStringLiteral("PEDVI_VALORUNIT")).toDouble();
    const double acresDesc = i.value(QStringLiteral("PEDVI_ACRESDESC")).toDouble();
    const bool arredonda = texto(i, "PRO_ARREDONDATRUNCA") == u"A";
    // Products marked "A" pass their value unchanged to the two-decimal format; the others are cut
    // to two decimals first. For 0.335 at 9.90 the product is 3.3165, which is cut to 3.31.
    auto corta = [&](double v) { return arredonda ? v : ::funcoes::TruncaDecimais(v, 2); };
    // Both lines of an item are laid out for the 48 columns of the dashed rule: 3 + 2 + 15 + 28
    // here, and 10 + 5 + 11 + 1 + 4 + 17 on the next one. A change to one width has to be made up
    // in another, and in the headings above.
    l << QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')) + QStringLiteral("  ") +
             texto(i, "PRO_CODIGOBARRA").leftJustified(15) + texto(i, "PRO_NOMEREDUZIDO").leftJustified(28);
    l << agrupado(qtde, casasQtde).leftJustified(10) + texto(i, "PRO_UNIDADE").leftJustified(5) +
             agrupado(qtde != 0 ? unit - acresDesc / qtde : unit, casasPreco).rightJustified(11) + u' ' +
             (texto(i, "PRO_DEPTOFIS").trimmed().isEmpty() ? QString(4, u' ')
                                                           : texto(i, "DFIS_INDICE").leftJustified(4)) +
             agrupado(corta(qtde * unit - acresDesc)).rightJustified(17);
    if (acresDesc != 0)
      l << (acresDesc > 0 ? QStringLiteral("<ae>Acrescimo      ") : QStringLiteral("<ae>Desconto       ")) +
               agrupado(acresDesc).rightJustified(11) + agrupado(corta(qtde * unit)).rightJustified(22) +
               QStringLiteral("</ae>");
    // The subtotal adds the totals stored with the items, not the amounts worked out above for
    // printing, so the truncation done for the paper does not reach it.
    subtotal += i.value(QStringLiteral("PEDVI_VALORTOTAL")).toDouble();
  }
  return subtotal;
}

// Appends one voucher to l, without company header or paper cut; LinhasComprovanteDebito puts
// those around it.
void comprovante(const Database& db, const QString& empresa, const QString& pedido, const Row& r, QStringList& l) {
  const double valor = r.value(QStringLiteral("VALORCOBRANCA")).toDouble();
  const QString cobranca = filtra(texto(r, "PEDVV_COBRANCA"));
  l << QStringLiteral("</fn>") << QStringLiteral("<CE><N>COMPROVANTE DE DEBITO</N></CE>") << QString();
  // With "Sim" the voucher lists the whole order, and the items are queried again for each
  // instalment. An order of 100.00 split into two of 50.00 gives two vouchers that both show the
  // 100.00 subtotal, each followed by its own 50.00. Otherwise only the payment form's name is
  // printed.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.316")) == u"Sim") {
    l << QString();
    const double subtotal = itens(db, empresa, pedido, l);
    l << QString();
    l << QStringLiteral("<ad> Subtotal: R$ ") + agrupado(subtotal) + QStringLiteral("</ad>");
    l << QStringLiteral("<ad>") + cobranca + QStringLiteral(" R$ ") + agrupado(valor) + QStringLiteral("</ad>");
  } else {
    l << QStringLiteral("<CE>") + cobranca + QStringLiteral("</CE>");
  }
  l << QString() << QStringLiteral("<ae>Reconheco a exatidao do debito abaixo e</ae>")
    << QStringLiteral("<ae>comprometo-me a liquida-lo no vencimento.</ae>") << QString();
  l << QStringLiteral("<ae>Numero Pedido..: ") + texto(r, "PEDV_NUMERO") + QStringLiteral("</ae>");
  l << QStringLiteral("<ae>Valor Pendente.: R$ ") + agrupado(valor) + QStringLiteral("</ae>");
  l << QStringLiteral("<ae>Data Pedido....: ") + dataTexto(r.value(QStringLiteral("PEDV_DATA"))) +
           QStringLiteral("</ae>");
  if (::funcoes::LeParametroG(QStringLiteral("4.18.518")) == u"Sim")
    l << QStringLiteral("<ae>Dt. Vencimento.: ") + dataTexto(r.value(QStringLiteral("PEDVV_VENCDATA"))) +
             QStringLiteral("</ae>");
  // The coupon number and the SAT serial are printed only when the order has them, each tested on
  // its own.
  if (!texto(r, "PEDV_CCF").trimmed().isEmpty())
    l << QStringLiteral("<ae>Num. Cupom SAT.: ") + texto(r, "PEDV_CCF") + QStringLiteral("</ae>");
  if (!texto(r, "PEDV_SERIEEQUIPAMENTOSAT").trimmed().isEmpty())
    l << QStringLiteral("<ae>Num. Equip. SAT: ") + texto(r, "PEDV_SERIEEQUIPAMENTOSAT") + QStringLiteral("</ae>");
  l << QString() << QString() << QStringLiteral("</e></fn>")
    << QStringLiteral("Assinatura:_______________________________") << QString();
  l << QStringLiteral("<ae>") +
           (texto(r, "PEDVV_CLIENTE") + QStringLiteral(" - ") + filtra(texto(r, "CLI_RAZAO"))).left(42) +
           QStringLiteral("</e>");
  const QString documento = texto(r, "CLI_CGCCPF").trimmed();
  if (!documento.isEmpty()) {
    // Only type "F" is labelled CPF; every other value, an empty one included, is labelled CNPJ. A
    // customer with no document number gets no line at all.
    const QString tipo = texto(r, "CLI_TIPOCGCCPF");
    l << QStringLiteral("<ae>") +
             (tipo == u"F" ? QStringLiteral("CPF...........: ") : QStringLiteral("CNPJ..........: ")) +
             ::funcoes::FormataCpfCnpj(documento, tipo) + QStringLiteral(" </ae>");
  }
  l << QString();
  // The text is cut to 48 characters before the closing tag is added, so a long salesperson name
  // cannot cut the tag off. The register number comes last and is the first thing lost.
  l << QStringLiteral("<ae>") +
           (QStringLiteral("Vendedor......: ") + texto(r, "PEDV_REPRESENTANTE") + QStringLiteral(" - ") +
            texto(r, "REP_NOME") + QStringLiteral(" Caixa: ") + texto(r, "PEDV_CAIXA"))
               .left(48) +
           QStringLiteral("</ae>");
  l << QString() << QString() << QStringLiteral("<ce>*Sem Valor Fiscal*</ce>");
}

}  // namespace

// Gives an empty list when the parameter is not "Sim" or when no instalment has a payment form
// flagged to print a linked voucher.
QStringList LinhasComprovanteDebito(const Database& db, const QString& empresa, const QString& pedido) {
  if (::funcoes::LeParametroG(QStringLiteral("4.18.107")) != u"Sim") return {};
  const auto linhas = parcelas(db, empresa, pedido, QStringLiteral("B.COB_IMPRIMEVINCULADO = 'True'"));
  if (linhas.empty()) return {};
  // Read once and reused, because each further voucher starts with the same header.
  const QStringList cabecalho = impressao::CabecalhoEmpresa(db, empresa);
  QStringList l = cabecalho;
  for (size_t i = 0; i < linhas.size(); ++i) {
    // A negative instalment is a credit, which LinhasContraVale prints from its own query.
    if (linhas[i].value(QStringLiteral("VALORCOBRANCA")).toDouble() <= 0) continue;
    // The cut goes in front of a voucher, not after it, so the list never ends with one: three
    // instalments of 50.00 give two cuts.
    if (i > 0) l << QStringLiteral("</corte_total>") << cabecalho;
    comprovante(db, empresa, pedido, linhas[i], l);
  }
  l << QString();
  return l;
}

// The header is printed once and the vouchers follow one another with no cut between them. Unlike
// the debit voucher, neither a general parameter nor a flag on the payment form is consulted: a
// value below zero is enough.
QStringList LinhasContraVale(const Database& db, const QString& empresa, const QString& pedido) {
  const auto linhas = parcelas(db, empresa, pedido, QStringLiteral("V.PEDVV_VALOR < 0"));
  if (linhas.empty()) return {};
  QStringList l = impressao::CabecalhoEmpresa(db, empresa);
  for (const Row& r : linhas) {
    // The sign is turned so that an instalment of -15.00 prints as 15.00, in figures and in words.
    const double valor = -r.value(QStringLiteral("VALORCOBRANCA")).toDouble();
    l << QStringLiteral("</fn>") << QStringLiteral("<CE><N>CONTRA-VALE</N></CE>") << QString();
    l << QStringLiteral("<ae>REFERENTE AO CUPOM NRO. ") + texto(r, "PEDV_CCF") + QStringLiteral("</ae>");
    l << QStringLiteral("<ae>VALOR DO DOCUMENTO: R$ ") + agrupado(valor) + QStringLiteral("</ae>");
    l << QStringLiteral("<c>") + ::funcoes::ValorPorExtenso(valor).toUpper() + QStringLiteral("</fn>");
    l << QStringLiteral("<e>") << QString() << QStringLiteral("</e>") << QStringLiteral("</linha_simples>");
    l << QStringLiteral("<CE><N>NOME DO CLIENTE</N></CE>") << QStringLiteral("</fn>");
    l << QStringLiteral("<ae>PEDIDO : ") + texto(r, "PEDV_NUMERO") + QStringLiteral(" DATA: ") +
             dataTexto(r.value(QStringLiteral("PEDV_DATA"))) + QStringLiteral("</ae>");
    // The payment form's message is printed in pieces of 54 characters, three at most, so text
    // beyond 162 is dropped. A message of 100 characters gives lines of 54 and 46, and the empty
    // third piece is skipped.
    const QString mensagem = texto(r, "COB_MENSAGEM");
    if (!mensagem.trimmed().isEmpty())
      for (int p = 0; p < 162; p += 54)
        if (!mensagem.mid(p, 54).isEmpty()) l << mensagem.mid(p, 54);
    l << QString() << QStringLiteral("</linha_simples>") << QStringLiteral("<CE><N>FISCAL DE CAIXA</N></CE>");
    l << QStringLiteral("<ae>Vendedor: ") + texto(r, "PEDV_REPRESENTANTE") + QStringLiteral(" - ") +
             texto(r, "REP_NOME") + QStringLiteral("   Caixa: ") + texto(r, "PEDV_CAIXA") + QStringLiteral("</ae>");
    l << QString() << QStringLiteral("*Sem Valor Fiscal*");
  }
  l << QString();
  return l;
}

void ImprimeComprovanteDebito(const Database& db, bool modoSat, const QString& empresa, const QString& pedido) {
  const QStringList l = LinhasComprovanteDebito(db, empresa, pedido);
  // The printer settings are read only when there is something to print.
  if (!l.isEmpty()) impressao::ImprimeTextoPosPrinter(l, impressao::LeConfiguracaoPosPrinter(modoSat));
}

void ImprimeContraVale(const Database& db, bool modoSat, const QString& empresa, const QString& pedido) {
  const QStringList l = LinhasContraVale(db, empresa, pedido);
  if (l.isEmpty()) return;
  const auto cfg = impressao::LeConfiguracaoPosPrinter(modoSat);
  // Two separate jobs: one copy for the customer, one for the store.
  impressao::ImprimeTextoPosPrinter(l, cfg);
  impressao::ImprimeTextoPosPrinter(l, cfg);
}

void ImprimeValesDocumento(const Database& db, bool modoSat, const QString& empresa, const QString& pedido, bool debito,
                           bool contraVale) {
  // The try also covers building the text, so a std::exception raised by a query is shown to the
  // operator in the same way as one from the printer. One raised in the debit vouchers skips the
  // contra-vales too.
  try {
    if (debito) ImprimeComprovanteDebito(db, modoSat, empresa, pedido);
    if (contraVale) ImprimeContraVale(db, modoSat, empresa, pedido);
  } catch (const std::exception& e) {
    ::funcoes::MensagemSistema(QString::fromUtf8(e.what()));
  }
}

void AbreGavetaPosPrinter(bool modoSat) {
  try {
    bool gaveta = false;
    // The drawer switch is kept apart for each mode: SAT takes it from its own parameter object,
    // which must load its settings before Gaveta is read, and NFC-e takes it from the ini file.
    if (modoSat) {
      vd::nfe::TParamSAT p;
      p.LerParametrosINI();
      gaveta = p.ConfImpressao.Gaveta;
    } else {
      gaveta = vd::IniFile(vd::programFile(QStringLiteral("ParamNFCe.ini")))
                   .readBool(QStringLiteral("NFCe"), QStringLiteral("Gaveta"));
    }
    const auto cfg = impressao::LeConfiguracaoPosPrinter(modoSat);
    // A drawer switched off or a printer with no port is a normal setup, so the function leaves
    // without a message and without opening the port.
    if (!gaveta || cfg.porta.isEmpty()) return;
    // The drawer kick of the receipt printers: ESC v on Bematech, ESC p on the others.
    const QByteArray pulso =
        cfg.modelo == vd::nfe::ppBematech ? QByteArray("\x1B\x76\x8C", 3) : QByteArray("\x1B\x70\x00\x19\xFA", 5);
    auto canal = vd::devices::openPrinterPort(cfg.porta);
    // The ESC p command has a zero byte in third place, so the array is built with its length
    // given; taken as a plain C string it would end after two bytes.
    canal->write(pulso);
    canal->close();
  } catch (const std::exception& e) {
    ::funcoes::MensagemSistema(QString::fromUtf8(e.what()));
  }
}

}  // namespace riziza
