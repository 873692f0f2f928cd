/*
 * Turns the data of one cash operation into the form each kind of printer takes: a byte stream,
 * one long string, a list of texts, framed commands or typed steps. Nothing is sent to a device
 * here; the result goes back to the caller. The closings share one path: the listed lines, then
 * the divergence if there is one, then the counted amount, and near the end the day's cancelled
 * coupons when there are some. No state is kept between calls, but some layouts also read the
 * company record, a general parameter or the coupon summary while they build, so the data struct
 * alone does not fix their output.
 */
#include "riziza/printouts/caixa_texto.h"

#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza::impressao {

using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// Serves both as the printed label and as the prefix by which LinhasFechamentoCaixa drops rows, so
// changing it changes which closing rows are printed.
const QString kDivergencia = QStringLiteral("DIVERGENCIA DE CAIXA");

// No thousands grouping, so 1234.5 gives "1234,50"; the layouts that group thousands call
// formatCurr with "#,#0.00" themselves.
QString simples(vd::Currency v) {
  return vd::formatCurr(u"#0.00", v);
}

// The working date of the sale screen, not the clock's date; an invalid date gives an empty
// string.
QString data(const DadosImpressaoCaixa& d) {
  return d.dataTrabalho.toString(QStringLiteral("dd/MM/yyyy"));
}

// Text, then only a line feed.
void lf(PrinterText& p, const QString& t) {
  p.text(t).feed();
}

// `tracos` is the length of the rule under the company lines, which differs by operation: 42 for
// the opening, 44 for the closing, 41 for the rest.
void cabecalho(PrinterText& p, const Database& db, const DadosImpressaoCaixa& d, int tracos) {
  const auto e = db.selectFirst(
      QStringLiteral("EMP_DESCRICAO, EMP_ENDERECO, EMP_NUMERO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_TELEFONE, EMP_FAX"),
      QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{QStringLiteral("E"), d.empresa}});
  // A missing company or field gives empty text while the fixed punctuation stays, so without a
  // company the third line is "CEP --" and the printout still goes on.
  const auto c = [&](const char* nome) { return e ? asText(e->value(QString::fromLatin1(nome))) : QString(); };
  // SI switches the printer to condensed print; it stays on until assinaturaEFim sends DC2, so the
  // two functions must be used as a pair.
  p.raw(QByteArray(1, esc::SI)).line();
  for (const QString& l : {c("EMP_DESCRICAO"), c("EMP_ENDERECO") + QStringLiteral(", ") + c("EMP_NUMERO"),
                           QStringLiteral("CEP ") + c("EMP_CEP") + u'-' + c("EMP_CIDADE") + u'-' + c("EMP_ESTADO"),
                           QStringLiteral("F/Fax:") + c("EMP_TELEFONE") + u'/' + c("EMP_FAX")})
    lf(p, vd::devices::centred(39, l));
  lf(p, QString(tracos, u'-'));
  // The date is the working date but the time is the clock's, so past midnight the pair need not
  // name one real moment.
  lf(p, data(d) + u' ' + d.agora.time().toString(QStringLiteral("HH:mm:ss")));
  lf(p, QStringLiteral("PDV: ") + d.pdv());
  lf(p, QStringLiteral("Caixa: ") + d.numeroCaixa());
  lf(p, QStringLiteral("Cod. Vend: ") + d.funcionario);
  lf(p, QStringLiteral("Nome Vend: ") + d.nomeFuncionario);
  p.feed();
}

void assinaturaEFim(PrinterText& p, const ImpressoraTextoCaixa& imp, const QStringList& cancelados) {
  lf(p, QString(41, u'-'));
  // The signature line is left open here: the first feed that follows, in the loop or after it,
  // ends it.
  p.text(QString(8, u' ') + QStringLiteral("ASSINATURA DO OPERADOR"));
  for (const QString& c : cancelados) {
    p.feed();
    lf(p, c);
    p.feed();
  }
  // The extra one ends the line still open when there are no coupons, so a spacing of 0 still
  // feeds. The feed is done on both sides of DC2: a spacing of 3 gives 4 before and 4 after.
  const int avanco = imp.espacoEntreCupons + 1;
  p.feed(avanco);
  p.raw(QByteArray(1, esc::DC2)).line();
  p.feed(avanco);
  if (!imp.guilhotina) return;
  // Both settings count: without a guillotine no cut is sent, and with one only these two exact
  // model names have a cut command; another name leaves the paper uncut.
  if (imp.modeloPadrao == u"EPSON")
    p.raw(esc::epsonCut);
  else if (imp.modeloPadrao == u"BEMATECH")
    p.raw(esc::cut);
}

}  // namespace

// The value is never cut. In 39 columns "Valor da Operacao: " (19) and "R$ 1.234,50" (11) get 9
// blanks between them; when the two are wider than `largura` the line simply runs over.
QString LinhaValorCaixa(const QString& rotulo, const QString& valor, int largura) {
  return rotulo + QString(std::max<qsizetype>(0, largura - rotulo.size() - valor.size()), u' ') + valor;
}

// The sign shown is the opposite of the stored one, because the divergence is computed minus
// counted: 12.50 prints as "(-) " with "R$ 12,50", and -12.50 as "(+) " with the same amount. Zero
// returns an empty string, which callers test before adding the line and its spacing.
QString LinhaDivergenciaCaixa(vd::Currency divergencia, int largura, const QString& moeda) {
  if (divergencia == vd::Currency()) return {};
  const bool falta = divergencia > vd::Currency();
  return LinhaValorCaixa(kDivergencia + (falta ? QStringLiteral(" (-) ") : QStringLiteral(" (+) ")),
                         moeda + simples(falta ? divergencia : -divergencia), largura);
}

// Rows that begin with the divergence label are skipped because the closings print that line
// themselves from `d.divergencia`; keeping them would show it twice.
QStringList LinhasFechamentoCaixa(const DadosImpressaoCaixa& d, int largura) {
  QStringList l;
  for (const LinhaFechamentoImpressa& f : d.linhas)
    if (!f.descricao.startsWith(kDivergencia))
      l << LinhaValorCaixa(f.descricao, QStringLiteral("R$ ") + simples(f.valor), largura);
  return l;
}

QByteArray TextoCaixaPadrao(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d,
                            const ImpressoraTextoCaixa& impressora) {
  PrinterText p;
  const bool abre = op == OperacaoCaixa::Abertura;
  // Opening, receipt, bleed and reinforcement share this short layout and return early; the coupon
  // summary is not read for them.
  if (op != OperacaoCaixa::Fechamento) {
    cabecalho(p, db, d, abre ? 42 : 41);
    lf(p, QString(abre ? 11 : 12, u' ') + TituloOperacaoCaixa(op));
    p.text(LinhaValorCaixa(QStringLiteral("Valor da Operacao: "),
                           QStringLiteral("R$ ") + vd::formatCurr(u"#,#0.00", d.valor), 39));
    p.feed(3);
    assinaturaEFim(p, impressora, {});
    return p.bytes();
  }
  cabecalho(p, db, d, 44);
  p.text(QString(10, u' ') + QStringLiteral("FECHAMENTO DE CAIXA")).feed(2);
  for (const QString& l : LinhasFechamentoCaixa(d, 39)) lf(p, l);
  const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, 39);
  if (!divergencia.isEmpty()) p.feed().text(divergencia).feed(2);
  // The counted amount arrives as text already formatted by the screen, so neither a currency sign
  // nor a number format is added.
  p.text(LinhaValorCaixa(QStringLiteral("Valor da Operacao: "), d.valorOperacao, 39)).feed(3);
  const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
  // A summary of blanks alone counts as none, so no empty block is fed under the signature.
  assinaturaEFim(p, impressora, cancelados.trimmed().isEmpty() ? QStringList() : QStringList{cancelados});
  return p.bytes();
}

QString RelatorioAberturaBematech(const DadosImpressaoCaixa& d) {
  return QStringLiteral("Abertura de Caixa\nData ") + data(d) + QStringLiteral("\nPDV ") + d.pdv() +
         QStringLiteral("\nCaixa ") + d.numeroCaixa() + QStringLiteral("\nValor da Operacao R$ ") + simples(d.valor) +
         QStringLiteral("\nCod. Operador ") + d.funcionario + QStringLiteral("\nOperador ") + d.nomeFuncionario;
}

// The texts after the heading begin with their line feed instead of ending with it. As the heading
// ends with one too, a blank line separates it from the first closing row.
QStringList RelatorioFechamentoBematech(const Database& db, const DadosImpressaoCaixa& d) {
  constexpr int kLargura = 44;
  QStringList c{QStringLiteral("Fechamento de Caixa\nData ") + data(d) + QStringLiteral("\nPDV ") + d.pdv() +
                QStringLiteral("\nCaixa ") + d.numeroCaixa() + u'\n'};
  for (const QString& l : LinhasFechamentoCaixa(d, kLargura)) c << u'\n' + l;
  const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, kLargura);
  if (!divergencia.isEmpty()) c << u'\n' + divergencia;
  c << u'\n' + LinhaValorCaixa(QStringLiteral("Valor da Operacao"), d.valorOperacao, kLargura) +
           QStringLiteral("\nCod. Operador ") + d.funcionario + QStringLiteral("\nOperador ") + d.nomeFuncionario;
  if (::funcoes::LeParametroG(QStringLiteral("4.18.189")) == u"Sim") {
    // A lone line feed followed by a row that starts with one leaves a blank line above the
    // summary; the cancelled coupons below use the same means.
    c << QStringLiteral("\n");
    for (const QString& l : ResumoCobrancasPedidos(db, d.empresa, d.caixa, d.dataVendas,
                                                   QStringLiteral("-------------------------------")))
      c << u'\n' + l;
  }
  const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
  if (!cancelados.trimmed().isEmpty()) c << QStringLiteral("\n") << u'\n' + cancelados << QStringLiteral("\n");
  return c;
}

// The entries carry no added line feeds, since each is its own call. The operator's lines come
// after the amount on an opening but before the rows on a closing.
QStringList RelatorioCaixaPorLinhas(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d,
                                    RelatorioLinhasCaixa modelo) {
  const bool epson = modelo == RelatorioLinhasCaixa::Epson;
  const int largura = epson ? 44 : 48;
  const QStringList operador{QStringLiteral("Cod. Operador ") + d.funcionario,
                             QStringLiteral("Operador ") + d.nomeFuncionario};
  const QStringList caixa{QStringLiteral("Data ") + data(d), QStringLiteral("PDV ") + d.pdv(),
                          QStringLiteral("Caixa ") + d.numeroCaixa()};
  if (op == OperacaoCaixa::Abertura)
    return QStringList{QStringLiteral("Abertura de Caixa")} + caixa +
           QStringList{QStringLiteral("Valor da Operacao R$ ") + simples(d.valor)} + operador;
  if (op != OperacaoCaixa::Fechamento) return {};
  QStringList l = QStringList{QStringLiteral("Fechamento de Caixa")} + caixa + operador;
  l << LinhasFechamentoCaixa(d, largura);
  const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, largura);
  if (!divergencia.isEmpty()) l << divergencia;
  l << LinhaValorCaixa(QStringLiteral("Valor da Operacao"), d.valorOperacao, largura);
  if (::funcoes::LeParametroG(QStringLiteral("4.18.189")) == u"Sim") {
    // The gap above the summary depends on the model: a blank on Epson, an empty line on Daruma,
    // and on Elgin none, the summary following the count directly.
    if (modelo == RelatorioLinhasCaixa::Epson) l << QStringLiteral(" ");
    if (modelo == RelatorioLinhasCaixa::Daruma) l << QString();
    l << ResumoCobrancasPedidos(db, d.empresa, d.caixa, d.dataVendas, QStringLiteral("-------------------------------"));
  }
  const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
  if (!cancelados.trimmed().isEmpty()) {
    // The Elgin printer takes no empty line: a blank holds the space.
    const QString volta = modelo == RelatorioLinhasCaixa::Elgin ? QStringLiteral(" ") : QString();
    l << volta << cancelados << volta;
  }
  return l;
}

// In cents the two decimals are kept and only the comma goes, so 5 gives "500" and 0.05 gives
// "005", with its leading zeros.
QString ValorSuprimentoSangria(vd::Currency valor, bool centavos) {
  QString t = simples(valor);
  if (centavos) t.remove(u',');
  return t;
}

QStringList TextosCaixaDLLG2(OperacaoCaixa op, const DadosImpressaoCaixa& d) {
  // A backslash and the letter n, not a line feed; each break therefore adds two characters to the
  // length checked at the end.
  const QString quebra = QStringLiteral("\\n");
  const QString operador = QStringLiteral("PDV: ") + d.pdv() + quebra + QStringLiteral("Caixa: ") + d.numeroCaixa() +
                           quebra + QStringLiteral("Cod. Vend: ") + d.funcionario + quebra +
                           QStringLiteral("Nome Vend: ") + d.nomeFuncionario + quebra;
  const QString dia = QStringLiteral("Data ") + data(d) + quebra;
  QStringList textos;
  switch (op) {
    case OperacaoCaixa::Recebimento:
      return {};
    case OperacaoCaixa::Fechamento: {
      for (const QString& l : LinhasFechamentoCaixa(d, 48)) textos << l + quebra;
      textos << quebra;
      // Divergence, count, operator, date and coupons are gathered into one text, unlike the rows
      // above, which go one by one.
      QString fim;
      const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, 48);
      if (!divergencia.isEmpty()) fim += divergencia + quebra;
      fim += QStringLiteral("Valor da Operacao: ") + d.valorOperacao + quebra + operador + dia;
      const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
      if (!cancelados.trimmed().isEmpty()) fim += quebra + cancelados + quebra;
      textos << fim;
      break;
    }
    default:
      // Opening, reinforcement and bleed arrive here; only the opening adds the date.
      textos << QStringLiteral("Valor da Operacao: R$ ") + simples(d.valor) + quebra + operador +
                    (op == OperacaoCaixa::Abertura ? dia : QString());
  }
  // The limit applies to each text as a whole, breaks included: exactly 492 characters stay, 493
  // are dropped, not shortened.
  textos.removeIf([](const QString& t) { return t.size() > 492; });
  return textos;
}

// The order of the list is the order of sending: title, amounts, signature, operator, coupons on a
// closing, and the end command last.
QStringList ComandosCaixaSweda(OperacaoCaixa op, const DadosImpressaoCaixa& d, int colunas) {
  if (op == OperacaoCaixa::Recebimento) return {};
  const auto linha = [](const QString& t) { return QStringLiteral(".080") + t + u'}'; };
  const QString avanco = QStringLiteral(".0893}");
  QStringList c{linha(vd::devices::centred(colunas, TituloOperacaoCaixa(op)))};
  if (op == OperacaoCaixa::Fechamento) {
    for (const QString& l : LinhasFechamentoCaixa(d, colunas)) c << linha(l);
    const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, colunas, QStringLiteral("RS "));
    // The line feeds go inside the frame, so one command carries the divergence with space above
    // and below it.
    if (!divergencia.isEmpty()) c << linha(u'\n' + divergencia + QStringLiteral("\n\n"));
    c << linha(LinhaValorCaixa(QStringLiteral("Valor da Operacao: "), d.valorOperacao, colunas));
  } else {
    // The currency is written "RS " in this layout, here and in the divergence, while the closing
    // rows keep the "R$ " of LinhasFechamentoCaixa.
    c << linha(LinhaValorCaixa(QStringLiteral("Valor da Operacao: "),
                               QStringLiteral("RS ") + vd::formatCurr(u"#,#0.00", d.valor), colunas));
  }
  c << avanco << linha(QString(colunas == 55 ? 55 : 40, u'-'))
    << linha(vd::devices::centred(colunas, QStringLiteral("ASSINATURA DO OPERADOR")));
  if (op == OperacaoCaixa::Fechamento) c << linha(data(d) + u' ' + d.agora.time().toString(QStringLiteral("HH:mm:ss")));
  c << linha(QStringLiteral("PDV: ") + d.pdv()) << linha(QStringLiteral("Caixa: ") + d.numeroCaixa())
    << linha(QStringLiteral("Cod. Vend: ") + d.funcionario) << linha(QStringLiteral("Nome Vend: ") + d.nomeFuncionario);
  if (op == OperacaoCaixa::Fechamento) {
    const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
    if (!cancelados.trimmed().isEmpty()) c << avanco << linha(cancelados) << avanco;
  }
  return c << QStringLiteral(".08}");
}

std::vector<PassoCaixa> PassosCaixaLivres(OperacaoCaixa op, const DadosImpressaoCaixa& d, LeiauteLivreCaixa modelo) {
  using Tipo = PassoCaixa::Tipo;
  const bool dataregis = modelo == LeiauteLivreCaixa::Dataregis;
  const bool digiarte = modelo == LeiauteLivreCaixa::Digiarte;
  const int largura = dataregis ? 40 : 42;
  // Past this point Digiarte can only mean a bleed, so the closing branches below concern Urano
  // and Dataregis alone.
  if (op == OperacaoCaixa::Recebimento || (digiarte && op != OperacaoCaixa::Sangria)) return {};
  std::vector<PassoCaixa> p;
  auto linha = [&](const QString& t) { p.push_back({Tipo::Linha, t}); };
  const QString contagem = QStringLiteral("Valor da Operacao: ");
  if (op == OperacaoCaixa::Fechamento) {
    linha(QString(dataregis ? 10 : 12, u' ') + QStringLiteral("FECHAMENTO DE CAIXA"));
    for (const QString& l : LinhasFechamentoCaixa(d, largura)) linha(l);
    const QString divergencia = LinhaDivergenciaCaixa(d.divergencia, largura);
    if (!divergencia.isEmpty()) linha(u'\n' + divergencia + QStringLiteral("\n\n"));
    linha(LinhaValorCaixa(contagem, d.valorOperacao, largura));
  } else {
    // The title's indent is 12 for Dataregis and for Urano's opening, and 13 for Urano's bleed and
    // reinforcement and for Digiarte.
    const int recuo = dataregis || (!digiarte && op == OperacaoCaixa::Abertura) ? 12 : 13;
    linha(QString(recuo, u' ') + TituloOperacaoCaixa(op));
    linha(LinhaValorCaixa(contagem, QStringLiteral("R$ ") + vd::formatCurr(u"#,#0.00", d.valor), largura));
  }
  // Room for the signature: Dataregis gets three lines holding a blank, Urano a single feed step
  // of "03", and Digiarte none.
  if (dataregis)
    for (int i = 0; i < 3; ++i) linha(QStringLiteral(" "));
  else if (!digiarte)
    p.push_back({Tipo::Avanco, QStringLiteral("03")});
  linha(QString(42, u'-'));
  linha(QString(dataregis ? 9 : 10, u' ') + QStringLiteral("ASSINATURA DO OPERADOR"));
  if (!digiarte && (op == OperacaoCaixa::Abertura || op == OperacaoCaixa::Fechamento))
    linha(data(d) + u' ' + d.agora.time().toString(QStringLiteral("HH:mm:ss")));
  linha(QStringLiteral("PDV: ") + d.pdv());
  linha(QStringLiteral("Caixa: ") + d.numeroCaixa());
  linha(QStringLiteral("Cod. Vend: ") + d.funcionario);
  linha(QStringLiteral("Nome Vend: ") + d.nomeFuncionario);
  if (op == OperacaoCaixa::Fechamento) {
    const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
    if (!cancelados.trimmed().isEmpty()) {
      // Dataregis sets the coupons off with blank lines, while Urano gets them straight after the
      // operator's name.
      if (dataregis) linha(QStringLiteral(" "));
      linha(cancelados);
      if (dataregis) linha(QStringLiteral(" "));
    }
  }
  return p;
}

}  // namespace riziza::impressao
