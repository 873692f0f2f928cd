/*
 * Prints the register's operations, such as opening, withdrawal and closing, either as tagged text
 * on a receipt printer or as a previewed report. ImprimeCaixaPosPrinter reads the workstation's
 * configuration, builds the text lines and picks the route from `usaPosPrinter`.
 * LinhasImpressaoCaixa assembles the text, with a longer body for the closing, while
 * VariaveisRelatorioGerencial supplies the report template from the same DadosImpressaoCaixa. The
 * closing also queries the cash book and the orders, each by its own date.
 */
#include "riziza/printouts/caixa_posprinter.h"

#include <QDir>
#include <QFileInfo>

#include "nfe/document/sat/paramsat.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/report/preview.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

const QString kModeloGerencial = QStringLiteral("REL_RelatoriosGerenciaisCaixa.fr3");
// Its 20 characters are the length the closing compares when it looks for this row; changing the
// text means changing that length too.
const QString kDivergencia = QStringLiteral("DIVERGENCIA DE CAIXA");

// Texts read from the database lose their accents and symbols on the receipt printer.
QString filtrado(const QString& t) {
  return ::funcoes::RemoveAcentos(t, true);
}

// Without thousands separators; the `agrupado` version below adds them.
QString simples(vd::Currency v) {
  return vd::formatCurr(u"0.00", v);
}

QString agrupado(vd::Currency v) {
  return vd::formatCurr(u",0.00", v);
}

QString negrito(const QString& t) {
  return QStringLiteral("<CE><N>") + t + QStringLiteral("</N></CE>");
}

// The label of a database text keeps its width after filtering, filled on the left.
QString rotuloFiltrado(const QString& t) {
  return filtrado(t).rightJustified(t.size(), u' ');
}

// A SUM over nothing but nulls comes back null and counts as zero.
vd::Currency moedaDe(const QVariant& v) {
  return v.isNull() ? vd::Currency() : vd::Currency::fromDouble(v.toDouble());
}

// Lines 1 to 10 of every printout: time, register, operator and title.
void abertura(QStringList& l, const DadosImpressaoCaixa& d, const QString& titulo) {
  l << QStringLiteral("</fn>")
    << QStringLiteral("<CE>") + d.agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("</CE>")
    << QStringLiteral("PDV.......: ") + d.pdv() << QStringLiteral("Caixa.....: ") + d.numeroCaixa()
    << QStringLiteral("Cod. Vend.: ") + d.funcionario << QStringLiteral("Nome Vend.: ") + d.nomeFuncionario << QString()
    << negrito(titulo) << QString() << QStringLiteral("</fn><c>");
}

void assinatura(QStringList& l) {
  l << QStringLiteral("</linha_simples>") << negrito(QStringLiteral("ASSINATURA DO OPERADOR"));
}

// The cash book's net amount of the day per payment form: credits minus debits.
void resumoLivro(QStringList& l, const Database& db, const DadosImpressaoCaixa& d) {
  // With no movement in the book the whole block is left out, heading and total included.
  const auto grupos = LivroPorCobranca(db, d);
  if (grupos.empty()) return;
  l << QStringLiteral("</linha_dupla>") << QString() << negrito(QStringLiteral("RESUMO POR COBRANCA")) << QString();
  vd::Currency total;
  for (const auto& [cobranca, v] : grupos) {
    // Adds the same Currency amounts that are printed, so the TOTAL line agrees with the rows
    // above it.
    total += v;
    l << LinhaDuasColunas(rotuloFiltrado(cobranca), QStringLiteral("R$ ") + simples(v));
  }
  l << QString() << QStringLiteral("</linha_dupla>") << QString()
    << LinhaDuasColunas(QStringLiteral("TOTAL"), QStringLiteral("R$ ") + simples(total)) << QString();
}

void fechamento(QStringList& l, const Database& db, const DadosImpressaoCaixa& d) {
  l << QString();
  for (const LinhaFechamentoImpressa& f : d.linhas) {
    // The divergence row of the list is passed over because the divergence is printed below from
    // its own field; otherwise it would appear twice.
    if (f.descricao.left(20) == kDivergencia) continue;
    l << LinhaDuasColunas(rotuloFiltrado(f.descricao), QStringLiteral("R$ ") + simples(f.valor));
  }
  if (d.divergencia != vd::Currency()) {
    // A positive divergence is a shortage and a negative one a surplus. The sign goes into the
    // label and the amount prints positive: 5 gives "(-)" with 5.00, and -5 gives "(+)" with 5.00.
    const bool falta = d.divergencia > vd::Currency();
    l << LinhaDuasColunas(kDivergencia + (falta ? QStringLiteral(" (-) ") : QStringLiteral(" (+) ")),
                          QStringLiteral("R$ ") + simples(falta ? d.divergencia : -d.divergencia))
      << QString();
  }
  // `valorOperacao` is text that already carries its "R$", so no prefix is added here as it is on
  // the other lines.
  l << LinhaDuasColunas(QStringLiteral("VALOR DA OPERACAO: "), d.valorOperacao) << QString();
  if (d.firebird) resumoLivro(l, db, d);
  l << QStringLiteral("</fn>") << QString() << QString();
  assinatura(l);
  l << QStringLiteral("<c>") << QString();
  // This summary goes by the sales date, while the cash book summary above goes by the book date,
  // so the two may cover different days.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.189")) == u"Sim")
    l << ResumoCobrancasPedidos(db, d.empresa, d.caixa, d.dataVendas, QStringLiteral("</linha_dupla>"));
  // The text is added only when it holds more than blanks, which avoids two stray empty lines.
  const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
  if (!cancelados.trimmed().isEmpty()) l << QString() << cancelados << QString();
  l << QStringLiteral("</fn>");
}

}  // namespace

QString TituloOperacaoCaixa(OperacaoCaixa op) {
  // Closing breaks out to the last return, which also covers a value outside the enumeration, so a
  // title always comes back.
  switch (op) {
    case OperacaoCaixa::Abertura:
      return QStringLiteral("ABERTURA DE CAIXA");
    case OperacaoCaixa::Recebimento:
      return QStringLiteral("RECEBIMENTO");
    case OperacaoCaixa::Sangria:
      return QStringLiteral("SANGRIA DE CAIXA");
    case OperacaoCaixa::Reforco:
      return QStringLiteral("REFORCO DE CAIXA");
    case OperacaoCaixa::Fechamento:
      break;
  }
  return QStringLiteral("FECHAMENTO DE CAIXA");
}

QStringList CabecalhoEmpresa(const Database& db, const QString& empresa) {
  const auto e = db.selectFirst(
      QStringLiteral("EMP_DESCRICAO, EMP_ENDERECO, EMP_NUMERO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_TELEFONE, EMP_FAX"),
      QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{QStringLiteral("E"), empresa}});
  // When the company is not found every field reads as empty, and the header still keeps its five
  // lines.
  const auto c = [&](const char* nome) { return e ? asText(e->value(QString::fromLatin1(nome))) : QString(); };
  return {negrito(filtrado(c("EMP_DESCRICAO"))),
          negrito(filtrado(c("EMP_ENDERECO")) + QStringLiteral(", ") + filtrado(c("EMP_NUMERO"))),
          negrito(QStringLiteral("CEP ") + ::funcoes::FormataCEP(c("EMP_CEP")) + u'-' + filtrado(c("EMP_CIDADE")) +
                  u'-' + filtrado(c("EMP_ESTADO"))),
          negrito(QStringLiteral("F/Fax: ") + ::funcoes::FormataTelefone(c("EMP_TELEFONE")) + u'/' +
                  ::funcoes::FormataTelefone(c("EMP_FAX"))),
          QStringLiteral("</linha_dupla>")};
}

QString LinhaDuasColunas(const QString& rotulo, const QString& valor) {
  // The bar separates the two parts for Justificar, which lays them out over 64 columns. A label
  // containing a bar of its own would give it a second separator.
  return vd::nfe::pos::Justificar(rotulo + u'|' + valor, 64);
}

QStringList ResumoCobrancasPedidos(const Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                                   const QString& separador) {
  // The register's orders carry its whole code (point of sale and register number).
  const auto grupos = db.select(
      QStringLiteral("SELECT V.PEDVV_COBRANCA, SUM(V.PEDVV_VALOR) AS VALOR, COUNT(DISTINCT V.PEDVV_NUMEROPED) AS QTDE "
                     "FROM PEDIVEV V JOIN PEDIVE P ON P.PEDV_EMPRESA = V.PEDVV_EMPRESA AND "
                     "P.PEDV_NUMERO = V.PEDVV_NUMEROPED WHERE V.PEDVV_EMPRESA = :E AND P.PEDV_CAIXA = :C AND "
                     "P.PEDV_STATUS <> 'C' AND V.PEDVV_DATALANCTO = :D GROUP BY V.PEDVV_COBRANCA "
                     "ORDER BY V.PEDVV_COBRANCA"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), data}});
  // Columns of 12, 7 and 12 characters, matching the heading below. A longer name is cut at 12,
  // but a number that is too wide is not cut and pushes the line out.
  const auto linha = [](const QString& nome, int qtde, vd::Currency valor) {
    return filtrado(nome).leftJustified(12, u' ', true) + QString::number(qtde).rightJustified(7, u' ') +
           agrupado(valor).rightJustified(12, u' ');
  };
  QStringList l{QStringLiteral("Cobranca    Pedidos       Valor")};
  int pedidos = 0;
  vd::Currency total;
  for (const Row& g : grupos) {
    const int qtde = g.value(QStringLiteral("QTDE")).toInt();
    const vd::Currency v = moedaDe(g.value(QStringLiteral("VALOR")));
    // Adds up the groups, so an order paid partly in cash and partly by card counts twice in the
    // TOTAL line, once under each form.
    pedidos += qtde;
    total += v;
    l << linha(asText(g.value(QStringLiteral("PEDVV_COBRANCA"))), qtde, v);
  }
  l << separador << linha(QStringLiteral("TOTAL"), pedidos, total);
  return l;
}

std::vector<std::pair<QString, vd::Currency>> LivroPorCobranca(const Database& db, const DadosImpressaoCaixa& d,
                                                               bool comInformativos) {
  // The first sum takes every type but 'D' and the second, by default here, every type but 'C', so
  // an 'I' entry enters both and cancels out. With C 100, D 30 and I 20 the result is 120 - 50 =
  // 70. With `comInformativos`, 'I' leaves the second sum and the result is 120 - 30 = 90.
  const QString debitos = comInformativos ? QStringLiteral("CXLA_TIPO NOT IN ('C', 'I')") : QStringLiteral("CXLA_TIPO <> 'C'");
  const auto grupos =
      db.select(QStringLiteral("SELECT CXLA_COBRANCA, "
                               "SUM(CASE WHEN CXLA_TIPO <> 'D' THEN CXLA_VALOR ELSE 0 END) - "
                               "SUM(CASE WHEN ") +
                    debitos +
                    QStringLiteral(" THEN CXLA_VALOR ELSE 0 END) AS VALOR FROM CAIXALA "
                                   "WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D AND "
                                   "CXLA_COBRANCA <> '' GROUP BY CXLA_COBRANCA ORDER BY CXLA_COBRANCA"),
                {{QStringLiteral("E"), d.empresa}, {QStringLiteral("C"), d.caixa}, {QStringLiteral("D"), d.dataLivro}});
  std::vector<std::pair<QString, vd::Currency>> r;
  for (const Row& g : grupos)
    r.emplace_back(asText(g.value(QStringLiteral("CXLA_COBRANCA"))), moedaDe(g.value(QStringLiteral("VALOR"))));
  return r;
}

QStringList LinhasImpressaoCaixa(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d) {
  QStringList l = CabecalhoEmpresa(db, d.empresa);
  abertura(l, d, TituloOperacaoCaixa(op));
  // The closing has its own body and signature, so it returns before the single-value layout used
  // by the other operations.
  if (op == OperacaoCaixa::Fechamento) {
    fechamento(l, db, d);
    return l;
  }
  l << LinhaDuasColunas(QStringLiteral("Valor da Operacao: "), QStringLiteral("R$ ") + agrupado(d.valor));
  // Only withdrawal and reinforcement print the note, the latter after a blank line; opening and
  // receipt go straight on to the signature.
  if (op == OperacaoCaixa::Sangria) l << d.nota;
  if (op == OperacaoCaixa::Reforco) l << QString() << d.nota;
  l << QStringLiteral("</fn>") << QString() << QString();
  assinatura(l);
  l << QString();
  return l;
}

// In SAT mode the settings come from the SAT parameters, otherwise from ParamNFCe.ini. Only the
// SAT branch assigns `usaPosPrinter`; the other leaves it at the structure's default.
ConfiguracaoPosPrinter LeConfiguracaoPosPrinter(bool modoSat) {
  using namespace vd::nfe;
  ConfiguracaoPosPrinter c;
  if (modoSat) {
    TParamSAT p;
    p.LerParametrosINI();
    const TImpressaoSAT& i = p.ConfImpressao;
    c.impressoraA4 = i.PrintNameA4;
    // This alone decides between receipt printer and report, so a port filled in further down for
    // the drawer does not turn text printing on.
    c.usaPosPrinter = i.TipoImpressao == EscPos;
    // A page-printer workstation reaches its receipt printer only to open the drawer.
    if (i.TipoImpressao != EscPos && !i.Gaveta) return c;
    c.porta = i.PortaEscPos;
    switch (i.ModeloImpressora) {
      case Bematech:
        c.modelo = ppBematech;
        break;
      case Daruma:
        c.modelo = ppDaruma;
        break;
      case Elgin:
        c.modelo = ppElgin;
        break;
      // Epson also stands in for Diebold and for printers set as Outras.
      case Epson:
      case Diebold:
      case Outras:
        c.modelo = ppEpson;
        break;
    }
    c.linhasEntreCupons = 10;
    return c;
  }
  const vd::IniFile ini(vd::programFile(QStringLiteral("ParamNFCe.ini")));
  const QString marca = ini.readString(QStringLiteral("NFCe"), QStringLiteral("Marca")).toUpper();
  // The brand is compared in upper case, so its spelling in the file may vary. A missing or
  // unknown brand falls to Elgin here, unlike Outras in SAT mode, which falls to Epson.
  c.modelo = marca == u"EPSON"      ? ppEpson
             : marca == u"BEMATECH" ? ppBematech
             : marca == u"DARUMA"   ? ppDaruma
             : marca == u"DIEBOLD"  ? ppEpson
                                    : ppElgin;
  // Trimmed so that a port made of blanks counts as empty, which ImprimeTextoPosPrinter takes as
  // having no printer.
  c.porta = ini.readString(QStringLiteral("NFCe"), QStringLiteral("Porta")).trimmed();
  // The value already in the structure serves as the default when the key is absent.
  c.linhasEntreCupons = ini.readInteger(QStringLiteral("NFCe"), QStringLiteral("LinhasCupom"), c.linhasEntreCupons);
  return c;
}

// Fills the buffer in the order reset, optional logo, lines and ending, and only then prints. It
// neither activates nor releases the printer; the caller does both, as ImprimeTextoPosPrinter
// shows.
void ImprimirBlocoTexto(vd::nfe::TOrbePosPrinter& impressora, const QStringList& linhas, int copias, bool corte,
                        bool logo) {
  impressora.Buffer << QStringLiteral("</zera>") + (logo ? QStringLiteral("</ce></logo>") : QString()) +
                           QStringLiteral("</ae>");
  impressora.Buffer << linhas;
  impressora.Buffer << (corte ? QStringLiteral("</corte_parcial>") : QStringLiteral("</pular_linhas>"));
  impressora.Imprimir(copias);
}

void ImprimeTextoPosPrinter(const QStringList& linhas, const ConfiguracaoPosPrinter& cfg) {
  // Without a port nothing is printed and no error is raised.
  if (cfg.porta.isEmpty()) return;
  vd::nfe::TOrbePosPrinter impressora;
  impressora.Modelo = cfg.modelo;
  impressora.Porta = cfg.porta;
  impressora.LinhasEntreCupons = cfg.linhasEntreCupons;
  impressora.CortaPapel = true;
  impressora.Ativar();
  try {
    ImprimirBlocoTexto(impressora, linhas, 1, true, true);
  } catch (...) {
    // Releases the printer before passing the error on, so a failed print does not leave it active
    // and the caller still learns of the failure.
    impressora.Desativar();
    throw;
  }
  impressora.Desativar();
}

QHash<QString, QVariant> VariaveisRelatorioGerencial(OperacaoCaixa op, const DadosImpressaoCaixa& d) {
  // The closing fills the date and leaves the note empty; the other operations do the reverse.
  const bool fecha = op == OperacaoCaixa::Fechamento;
  QHash<QString, QVariant> v{
      {QStringLiteral("PDV"), d.pdv()},
      {QStringLiteral("CAIXA"), d.numeroCaixa()},
      {QStringLiteral("VSCODOP"), d.funcionario},
      {QStringLiteral("VSNOMEOP"), d.nomeFuncionario},
      {QStringLiteral("OPERACAO"), TituloOperacaoCaixa(op)},
      {QStringLiteral("OBSERVACAO"), fecha ? QString() : d.nota},
      {QStringLiteral("DATAOPERACAO"), fecha ? d.dataLivro.toString(QStringLiteral("dd/MM/yyyy")) : QString()}};
  if (!fecha) {
    v.insert(QStringLiteral("VDVALOR"), d.valor.toDouble());
    v.insert(QStringLiteral("VDDIVERGENCIA"), 0.0);
    return v;
  }
  // The counted amount from its text ("R$ 1.234,56"), the divergence as computed.
  QString t = d.valorOperacao;
  t.remove(QStringLiteral("R$")).remove(u'.').replace(u',', u'.');
  bool ok = false;
  const double contado = t.trimmed().toDouble(&ok);
  // A text that is not a number gives 0 instead of stopping the report.
  v.insert(QStringLiteral("VDVALOR"), ok ? contado : 0.0);
  v.insert(QStringLiteral("VDDIVERGENCIA"), d.divergencia.toDouble());
  return v;
}

QString ModeloRelatorioGerencial() {
  return QDir(vd::programFile(QStringLiteral("Relatorios"))).filePath(kModeloGerencial);
}

void ImprimeRelatorioGerencial(OperacaoCaixa op, const DadosImpressaoCaixa& d) {
  const QString caminho = ModeloRelatorioGerencial();
  // A missing template only shows a message and returns, so the cash operation that asked for the
  // report can go on.
  if (!QFileInfo::exists(caminho)) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Atenção!\r\nO Arquivo não foi localizado na pasta padrão de Relatórios do sistema. Verificar o "
                       "seguinte caminho: ") +
        vd::programFile(QStringLiteral("Relatorios")) + QStringLiteral(" e copiar o arquivo: ") + kModeloGerencial +
        QStringLiteral(".\r\nRelatório desejado não será impresso nessa operação."));
    return;
  }
  try {
    const vd::report::Template t = vd::report::loadTemplate(caminho);
    vd::report::ReportContext ctx;
    const auto variaveis = VariaveisRelatorioGerencial(op, d);
    // The variables must be in the context before `prepare`, which receives it to build the pages
    // shown in the preview.
    for (auto it = variaveis.begin(); it != variaveis.end(); ++it) ctx.setVariable(it.key(), it.value());
    vd::report::ReportPreview previa(vd::report::prepare(t, ctx));
    vd::dialogHost().exec(previa);
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
  }
}

void ImprimeCaixaPosPrinter(const Database& db, bool modoSat, OperacaoCaixa op, const DadosImpressaoCaixa& d) {
  const ConfiguracaoPosPrinter cfg = LeConfiguracaoPosPrinter(modoSat);
  // The lines are built before the route is chosen, so their queries run for the report as well.
  const QStringList linhas = LinhasImpressaoCaixa(db, op, d);
  if (cfg.usaPosPrinter)
    ImprimeTextoPosPrinter(linhas, cfg);
  else
    ImprimeRelatorioGerencial(op, d);
}

}  // namespace riziza::impressao
