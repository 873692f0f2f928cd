/*
 * Builds a customer's payment statement as lines of text for a text printer or a fiscal printer,
 * or hands the request over to the page report. Reading comes first: the variant parameter, the
 * instalments settled on the computer's date, and the seller, company and customer. Then the
 * Extrato helper appends header, settled rows and open instalments to one shared list, once per
 * copy. Clearing the receipt flags comes last, because variant N selects its rows by those same
 * flags. The row selection, the clearing and the points calculation are also used by the page
 * report, so a change there alters both outputs.
 */
#include "riziza/printouts/extratocliente.h"

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/extratocliente_p.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/recibos.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

QString txt(const Row& r, const char* c) {
  return asText(r.value(QLatin1String(c)));
}
double num(const Row& r, const char* c) {
  return r.value(QLatin1String(c)).toDouble();
}
// Two decimals without thousands grouping, which keeps the amounts short in the fixed columns.
QString valor(double v) {
  return vd::formatFloat(u"0.00", v);
}
QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}
// dd/mm/yy: the date text's first six characters and its 9th and 10th.
QString dataCurta(const QVariant& v) {
  // For 25/12/2024 this joins "25/12/" and "24" into "25/12/24". The slices rely on the
  // ten-character format of data(); an empty date text stays empty.
  const QString t = data(v);
  return t.left(6) + t.mid(8, 2);
}
// Blanks after the text up to at least n characters; never cut.
QString ateh(const QString& t, int n) {
  return t.leftJustified(n, u' ', false);
}
// Exactly n characters: cut or filled with blanks.
QString exato(const QString& t, int n) {
  return t.leftJustified(n, u' ', true);
}
// k − length blanks, at most m, none when not positive, then the number.
QString b(int k, int m, const QString& numero) {
  // Right-aligns a number by its own length: b(6, 4, "12.50") puts one blank before it, b(6, 4,
  // "0.00") two. A number of k characters or more gets no blank and pushes the rest of the line to
  // the right, as nothing is cut.
  return QString(std::clamp(int(k - numero.size()), 0, m), u' ') + numero;
}
// Centred in 31 columns, halves to the even neighbour.
QString centro(const QString& t) {
  // A text of 20 characters leaves 11 columns, and 5.5 rounds to 6 blanks; one of 18 leaves 13,
  // and 6.5 also rounds to 6. Text wider than the 31 columns is returned uncut.
  const qint64 n = vd::roundHalfEven((31 - t.size()) / 2.0);
  return n > 0 ? QString(n, u' ') + t : t;
}

// Collects the lines of one statement. It holds the input and the database by reference, so it
// must not outlive the call that created it. The parameters in par are loaded before the first
// section is built, and the sections append to linhas in the order they are called.
struct Extrato {
  const EntradaExtrato& e;
  Database& db;
  bool variantN;
  QMap<QString, QString> par;
  QStringList linhas;

  // A parameter that was not loaded reads as empty text, so it equals neither "Sim" nor "Não".
  QString p(const char* codigo) const { return par.value(QLatin1String(codigo)); }
  void add(const QString& l) { linhas << l; }

  void cabecalho(const Row& emp, const std::optional<Row>& cli, const QString& vendedor) {
    // ESC, "C" and one byte form the ESC/P command for the page length in lines; a parameter of
    // "66" sends byte 66. The mask keeps the value within one byte. It is paired with the form
    // feed that ends the statement under the same parameter 4.18.082, since the feed advances by
    // this length.
    if (p("4.18.082") == u"Sim" && par.contains(QStringLiteral("4.18.041")))
      add(QString(QChar(27)) + u'C' + QChar(char16_t(p("4.18.041").trimmed().toInt() & 0xFF)));
    add(centro(txt(emp, "EMP_DESCRICAO")));
    // The "Sim" variant prints the address unconditionally. Variant N needs 4.18.105 to be exactly
    // "Não", so a missing parameter hides the address, and with it the seller's line further down.
    const bool endereco = !variantN || p("4.18.105") == u"Não";
    if (endereco) {
      add(centro(txt(emp, "EMP_ENDERECO") + QStringLiteral(", ") + txt(emp, "EMP_NUMERO")));
      add(centro(QStringLiteral("CEP ") + txt(emp, "EMP_CEP") + u'-' + txt(emp, "EMP_CIDADE") + u'-' +
                 txt(emp, "EMP_ESTADO")));
      add(centro(QStringLiteral("F/Fax:") + txt(emp, "EMP_TELEFONE") + u'/' + txt(emp, "EMP_FAX")));
    }
    add(QString(31, u'-'));
    add(e.agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    if (endereco && p("4.18.061") == u"Sim") add(QStringLiteral("Vend: ") + vendedor);
    // A customer that was not found becomes an empty row, so the labelled lines are still printed
    // and the header keeps its number of lines.
    const Row c = cli.value_or(Row());
    add(QStringLiteral("Cliente: ") + txt(c, "CLI_RAZAO") + QStringLiteral(" Cod: ") + txt(c, "CLI_CODIGO"));
    const QString sep = variantN ? QStringLiteral(" - ") : QStringLiteral("-");
    add(txt(c, "CLI_ENDERECO") + QStringLiteral(", ") + txt(c, "CLI_NUMERO") + sep + txt(c, "CLI_BAIRRO"));
    add(txt(c, "CLI_CIDADE") + sep + txt(c, "CLI_ESTADO") +
        (variantN ? QStringLiteral(" - Fone: ") : QStringLiteral("-Fone: ")) +
        ::funcoes::MascaraTelefone(txt(c, "CLI_TELEFONE")));
    add(QStringLiteral(" "));
  }

  void baixas(const std::vector<Row>& rows, const Row& emp) {
    add(variantN ? QStringLiteral("Pedido Vencto   Documento   Valor     Baixa    Hora  ")
                 : QStringLiteral("Pedido  Vencimento  Documento  Valor       Baixa     "));
    add(QString(53, u'-'));
    double total = 0;
    for (const Row& r : rows) {
      // Padded to nine characters here because the settlement date follows it in both layouts;
      // "150.00" gets three blanks.
      const QString v = ateh(valor(num(r, "PEDVV_VALORBAIXADO")), 9);
      // Variant N's columns add up to 7 + 8 + 1 + 10 + 2 + 9 + 1 + 8 + 1 + 5 = 52 characters, the
      // length of the rule that closes its table. Changing one width means changing the heading
      // and that rule too.
      if (variantN)
        add(exato(txt(r, "PEDVV_NUMEROPED"), 7) + dataCurta(r.value(QStringLiteral("PEDVV_VENCDATA"))) + u' ' +
            ateh(txt(r, "PEDVV_DOCTO"), 10) + QStringLiteral("  ") + v + u' ' +
            dataCurta(r.value(QStringLiteral("PEDVV_DATABAIXA"))) + u' ' + txt(r, "PEDVV_HORABAIXA").left(5));
      else
        add(exato(txt(r, "PEDVV_NUMEROPED"), 8) + data(r.value(QStringLiteral("PEDVV_VENCDATA"))) +
            QStringLiteral("  ") + txt(r, "PEDVV_DOCTO") + QStringLiteral("   ") + v + QStringLiteral("  ") +
            data(r.value(QStringLiteral("PEDVV_DATABAIXA"))));
      total += num(r, "PEDVV_VALORBAIXADO");
    }
    add(QString(variantN ? 52 : 53, u'-'));
    add(QStringLiteral(" "));
    add(QStringLiteral("TOTAL ................: ") + valor(total));
    // The signature line belongs to variant N with 4.18.105 "Sim", the same setting that drops the
    // address from the header and adds the points after the open instalments.
    if (variantN && p("4.18.105") == u"Sim") {
      add(QStringLiteral(" "));
      add(QStringLiteral(" "));
      add(QString(33, u'_'));
      add(txt(emp, "EMP_DESCRICAO"));
    }
  }

  // The open instalments of the copy; nothing when the customer has none.
  void emAberto(const QString& clienteVista) {
    // The section is automatic when 4.18.030 is "Sim" and the customer is not the one registered
    // in CLIENTEVISTA. Otherwise the "Sim" variant leaves it out without asking, while variant N
    // asks the user.
    const bool automatico = p("4.18.030") == u"Sim" && e.cliente != clienteVista;
    if (!variantN && !automatico) return;
    if (variantN && !automatico) {
      // Input is unblocked before the question, which needs the user's answer. A missing callback
      // counts as No. As this method runs once per copy, the question is repeated for each copy.
      vd::inputGate().unblock();
      if (!e.perguntaParcelasEmAberto || !e.perguntaParcelasEmAberto()) return;
    }
    const ParcelasEmAberto abertas = CarregaParcelasEmAberto(db, e.empresa, e.cliente, e.cobranca);
    if (abertas.parcelas.empty()) return;
    add(QStringLiteral(" "));
    add(QStringLiteral(" "));
    add(QStringLiteral("      PARCELAS EM ABERTO"));
    add(QStringLiteral(" "));
    const QString dez(10, u' ');
    add(!variantN    ? QStringLiteral("Vencimento     Docto                Valor")
        : automatico ? QStringLiteral("Pedido  Vencimento   Docto        Juros         Valor")
                     : QStringLiteral("Vencimento   Docto         Juros           Valor"));
    double total = 0;
    for (const Row& r : abertas.parcelas) {
      const double v = num(r, "PEDVV_VALOR");
      // The total adds the corrected amounts, while the value column shows the original one. An
      // instalment of 100.00 corrected to 102.50 shows interest 2.50 and value 100.00, and adds
      // 102.50 to the total.
      const double montante = ValorCorrigido(abertas, r);
      total += montante;
      const QString juros = vd::formatFloat(u"#0.00", montante - v), vs = vd::formatFloat(u"#0.00", v);
      const QString venc = data(r.value(QStringLiteral("PEDVV_VENCDATA")));
      if (!variantN)
        add(exato(venc, 14) + u' ' + exato(txt(r, "PEDVV_DOCTO"), 10) + dez + b(6, 6, vs));
      else if (automatico)
        add(exato(txt(r, "PEDVV_NUMEROPED"), 8) + exato(venc, 13) + exato(txt(r, "PEDVV_DOCTO"), 12) + b(6, 4, juros) +
            QString(7, u' ') + b(7, 5, vs));
      else
        add(exato(venc, 13) + exato(txt(r, "PEDVV_DOCTO"), 12) + b(7, 7, juros) + dez + b(6, 6, vs));
      const QString obs = txt(r, "PEDVV_OBSERVA");
      if (variantN && p("4.18.373") == u"Sim" && !obs.trimmed().isEmpty()) {
        add(obs.left(84) + obs.mid(85, 14));
        add(QStringLiteral(" "));
      }
    }
    const QString t = valor(total);
    add(!variantN    ? QStringLiteral("     Total em aberto..: ") + dez + b(6, 6, t)
        : automatico ? QStringLiteral("                    Total em aberto..: ") + b(13, 29, t)
                     : QStringLiteral("     Total em aberto..: ") + dez + b(13, 26, t));
    // Reached only when the customer has open instalments and the section was not declined, so the
    // points depend on both. The flag passed on decides how the start of a "days" promotion is
    // found.
    if (variantN && p("4.18.105") == u"Sim") pontos(automatico);
  }

  // The customer's points of each promotion with their expiry. The automatic section starts a "days"
  // promotion's period at the entry after the last withdrawal (or the first positive one); the asked
  // section at the first entry still within its period on the working date.
  void pontos(bool automatico) {
    add(QStringLiteral(" "));
    add(QStringLiteral(" "));
    add(QStringLiteral("Promocao                      Pontos  Vencimento"));
    for (const PontosExtrato& pe : PontosDoCliente(db, e.cliente, e.agora.date(), automatico)) {
      const QString pts = valor(pe.pontos);
      // The name takes 26 columns and the points are right-aligned in the next 10, so they end at
      // column 36. A longer number is not cut and moves the expiry to the right.
      add(exato(pe.promocao, 26) + QString(std::max(0, int(10 - pts.size())), u' ') + pts + QStringLiteral("  ") +
          pe.vencimento);
    }
  }
};

}  // namespace

// The query fixes company, day and customer; the order and the receipt flag are filtered
// afterwards in code. Variant N keeps rows marked "X", so a row whose flag was cleared does not
// come back on a second statement that day, whereas the "Sim" variant lists it again. The order by
// PEDVV_NUMEROPED matters to callers, which take the seller from the first row.
std::vector<Row> BaixadasDoExtrato(const Database& db, const EntradaExtrato& e, bool variantN, bool soPedidoAtual) {
  QString sql = QStringLiteral(
      "select PEDVV_NUMEROPED, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_COMPROMISSO, PEDVV_VALORBAIXADO, PEDVV_DATABAIXA");
  if (variantN) sql += QStringLiteral(", PEDVV_HORABAIXA");
  sql += QStringLiteral(
      " from pedivev where pedvv_empresa=:Empresa and pedvv_databaixa=:DataBaixa and pedvv_cliente=:Cliente order by "
      "pedvv_numeroped");
  std::vector<Row> rows;
  for (Row& r : db.select(sql, {{QStringLiteral("Empresa"), e.empresa},
                                {QStringLiteral("DataBaixa"), e.agora.date()},
                                {QStringLiteral("Cliente"), e.cliente}})) {
    if (soPedidoAtual && txt(r, "PEDVV_NUMEROPED") != e.pedidoAtual) continue;
    if (variantN && txt(r, "PEDVV_COMPROMISSO") != u"X") continue;
    rows.push_back(std::move(r));
  }
  return rows;
}

// Uses the same company, day and customer as the query in BaixadasDoExtrato, but neither the order
// nor the variant narrows it. Since both take the day from e.agora, a statement that runs past
// midnight still clears the day it listed. Call it after the rows have been read.
void ConsomeCompromissos(Database& db, const EntradaExtrato& e) {
  db.exec(QStringLiteral("UPDATE PEDIVEV set PEDVV_COMPROMISSO=:Compromisso where pedvv_empresa=:Empresa and "
                         "pedvv_databaixa=:DataBaixa and pedvv_cliente=:Cliente"),
          {{QStringLiteral("Compromisso"), QString()},
           {QStringLiteral("Empresa"), e.empresa},
           {QStringLiteral("DataBaixa"), e.agora.date()},
           {QStringLiteral("Cliente"), e.cliente}});
}

// Walks the promotions in code order, nets the customer's entries for each and works out an expiry
// by type: "F" shows the promotion's fixed date, "D" adds a number of days to a starting entry,
// any other type leaves it empty. The entries come sorted by date, and the searches for the
// starting entry rely on that.
std::vector<PontosExtrato> PontosDoCliente(const Database& db, const QString& cliente, const QDate& dataTrabalho,
                                           bool inicioAposRetirada) {
  std::vector<PontosExtrato> lista;
  for (const Row& tp : db.select(QStringLiteral("SELECT * FROM TIPOPROMOCAO ORDER BY TPRO_CODIGO"))) {
    const auto entradas =
        db.select(QStringLiteral("SELECT CLIP_DATA, CLIP_PONTOS FROM CLIPROMOCAO WHERE CLIP_CLIENTE = :C "
                                 "AND CLIP_CODPROMOCAO = :P ORDER BY CLIP_DATA"),
                  {{QStringLiteral("C"), cliente}, {QStringLiteral("P"), tp.value(QStringLiteral("TPRO_CODIGO"))}});
    const QString tipo = txt(tp, "TPRO_TIPOEXPIRACAO");
    const QDate inicio = asDate(tp.value(QStringLiteral("TPRO_DATAINICIAL"))),
                fim = asDate(tp.value(QStringLiteral("TPRO_DATAFINAL")));
    double total = 0;
    for (const Row& en : entradas) {
      const QDate d = asDate(en.value(QStringLiteral("CLIP_DATA")));
      // Type "F" counts entries from the first to the last day of the promotion, both included.
      // The other types have no lower limit: an entry counts up to the final date, and also when
      // either date is missing.
      const bool conta = tipo == u"F" ? d >= inicio && d <= fim : !fim.isValid() || !d.isValid() || d <= fim;
      if (conta) total += num(en, "CLIP_PONTOS");
    }
    // Withdrawals are negative entries, so +50 and −50 net to zero and the promotion is left out.
    if (total <= 0) continue;
    const int dias = int(num(tp, "TPRO_PERIODODIAS"));
    QString vence;
    if (tipo == u"F") {
      vence = data(tp.value(QStringLiteral("TPRO_PERIODODATA")));
    } else if (tipo == u"D") {
      QDate comeco;
      if (inicioAposRetirada) {
        // With +50 on 01/03, −20 on 10/03 and +30 on 15/03, the last withdrawal is at index 1 and
        // the period starts on 15/03. When nothing follows the withdrawal, or the next entry is
        // not positive, the first positive entry is used instead.
        int ultimaNegativa = -1;
        for (int i = 0; i < int(entradas.size()); ++i)
          if (num(entradas[i], "CLIP_PONTOS") < 0) ultimaNegativa = i;
        if (ultimaNegativa >= 0 && ultimaNegativa + 1 < int(entradas.size()) &&
            num(entradas[ultimaNegativa + 1], "CLIP_PONTOS") > 0)
          comeco = asDate(entradas[ultimaNegativa + 1].value(QStringLiteral("CLIP_DATA")));
        else
          for (const Row& en : entradas)
            if (num(en, "CLIP_PONTOS") > 0) {
              comeco = asDate(en.value(QStringLiteral("CLIP_DATA")));
              break;
            }
        // One day is added when the date 365 days after the start falls in a leap year. For a
        // start on 15/03/2023 that date is 14/03/2024, so a period of 365 days becomes 366 and
        // ends on 15/03/2024.
        if (comeco.isValid())
          vence = comeco.addDays(dias + (QDate::isLeapYear(comeco.addDays(365).year()) ? 1 : 0))
                      .toString(QStringLiteral("dd/MM/yyyy"));
      } else {
        // With 30 days and a working date of 20/06, an entry of 10/05 ends on 09/06 and is passed
        // over, while one of 25/05 ends on 24/06 and starts the period. An entry ending on the
        // working date itself still qualifies.
        for (const Row& en : entradas)
          if (const QDate d = asDate(en.value(QStringLiteral("CLIP_DATA")));
              d.isValid() && d.addDays(dias) >= dataTrabalho) {
            comeco = d;
            break;
          }
        // No entry reaches the working date: no expiry is shown.
        if (comeco.isValid()) vence = comeco.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
      }
    }
    lista.push_back({txt(tp, "TPRO_DESCRICAO"), total, vence});
  }
  return lista;
}

// Building the lines also changes the database, so this must not be called just to look at the
// text. e.db must be set, as it is dereferenced at once.
QStringList ExtratoCliente(const EntradaExtrato& e) {
  Database& db = *e.db;
  const QString variante = ParametroOuVazio(db, QStringLiteral("4.18.091"));
  // Leaves before any row is read or flag cleared.
  if (variante != u"Não" && variante != u"Sim") return {};
  Extrato x{e, db, variante == u"Não", {}, {}};
  // Empty values are not stored, so the contains() test in the header means that a value is really
  // there.
  for (const char* c : {"4.18.082", "4.18.041", "4.18.105", "4.18.061", "4.18.030", "4.18.373", "4.18.386"})
    if (const QString v = ParametroOuVazio(db, QLatin1String(c)); !v.isEmpty()) x.par.insert(QLatin1String(c), v);
  const auto rows = BaixadasDoExtrato(db, e, x.variantN, x.p("4.18.386") == u"Sim");
  QString vendedor;
  // The seller is that of the first settled row's order, even when the rows span several orders.
  // Without rows the name stays empty.
  if (!rows.empty())
    if (const auto rep = db.selectFirst(
            QStringLiteral("REP_NOME"),
            QStringLiteral("FROM PEDIVE JOIN REPRESE ON REP_CODIGO = PEDV_REPRESENTANTE WHERE "
                           "PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
            {{QStringLiteral("E"), e.empresa}, {QStringLiteral("N"), txt(rows.front(), "PEDVV_NUMEROPED")}}))
      vendedor = txt(*rep, "REP_NOME");
  const Row emp = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                 {{QStringLiteral("E"), e.empresa}})
                      .value_or(Row());
  const auto cli = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                  {{QStringLiteral("C"), e.cliente}});
  const auto inf = db.selectFirst(QStringLiteral("CLIENTEVISTA"), QStringLiteral("FROM INF_CLIENTE"));
  const QString clienteVista = inf ? txt(*inf, "CLIENTEVISTA") : QString();
  // The copies are built into one list, one after another. A company not found or an EMP_VIAS of 0
  // gives no copy, and only the closing feed remains.
  const int vias = int(num(emp, "EMP_VIAS"));
  for (int via = 1; via <= vias; ++via) {
    x.cabecalho(emp, cli, vendedor);
    x.baixas(rows, emp);
    x.emAberto(clienteVista);
  }
  // The paper is advanced once, after the last copy: by a form feed when the page length was set,
  // otherwise by 6 or 16 blank lines according to the variant.
  if (x.p("4.18.082") == u"Sim")
    x.add(QString(QChar(12)));
  else
    for (int i = 0; i < (x.variantN ? 6 : 16); ++i) x.add(QStringLiteral(" "));
  // Printed for the customer: the flags of today's settlements are consumed.
  ConsomeCompromissos(db, e);
  return x.linhas;
}

void RelatorioGerencialExtrato(TFVendaRiziza& venda, const QStringList& linhas) {
  if (!venda.estacao().ImpressoraConectada || linhas.isEmpty()) return;
  // Both the model and its report function may be absent; in either case nothing is sent.
  const ecf::ModeloECF* modelo = ecf::modeloECF(venda);
  if (modelo && modelo->relatorioGerencial) modelo->relatorioGerencial(venda, linhas);
}

void ImprimeExtratoCliente(TFVendaRiziza& venda, const QString& modo) {
  EntradaExtrato e;
  e.db = &venda.db();
  e.empresa = venda.sessao().Empresa;
  e.cliente = venda.VPedv_Cliente->text().trimmed();
  // The order number of the sale has priority; the closing order stands in when it is empty.
  e.pedidoAtual = venda.sale.NumeroPedido.isEmpty() ? venda.sale.PedidoFechamento : venda.sale.NumeroPedido;
  e.cobranca = venda.VPedvv_Cobranca->currentText().trimmed();
  // Read once, so the day searched, the time printed and the day cleared belong to the same
  // moment.
  e.agora = vd::clock().now();
  e.perguntaParcelasEmAberto = [] {
    return ::funcoes::PerguntaSimNao(QStringLiteral("Vendrino"),
                                     QStringLiteral("Deseja Imprimir as Parcelas em Aberto?"));
  };
  // The page report clears the flags itself after its output, so this branch must return before
  // ExtratoCliente does so.
  if (modo == u"N" && ParametroOuVazio(venda.db(), QStringLiteral("4.18.244")) == u"FAST") {
    ImprimeExtratoClienteRelatorio(ContextoDaVenda(venda), e);
    return;
  }
  // Runs for any mode that gets here, and the flags are already cleared when the lines go to a
  // device.
  const QStringList linhas = ExtratoCliente(e);
  if (modo == u"F") RelatorioGerencialExtrato(venda, linhas);
  if (modo != u"N" || linhas.isEmpty()) return;
  QByteArray bytes;
  // The lines are encoded as Windows-1252, one byte per character, which keeps the accents and the
  // control characters in a single stream.
  for (const QString& l : linhas) bytes += vd::cp1252::encode(l) + "\r\n";
  auto porta = AbrePortaTexto(venda.ws.PortaImpressoraTexto);
  porta->write(bytes);
  porta->flush();
  porta->close();
}

}  // namespace riziza::impressao
