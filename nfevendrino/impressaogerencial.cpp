/*
 * Prints the management reports from one set of rows and one set of criteria.
 * ImprimeRelatorioGerencial picks the report by the tab: the correction letters use a template
 * file from the report folder, and every other tab gets the invoice list, whose template is the
 * string built into this code. The invoice list receives its variables in advance in
 * PreparaNotasEmitidas, whereas the letters' template asks for them by name through
 * VariavelCartasNoPeriodo. Both end as a PreparedReport given to the caller's display function or,
 * without one, to the modal preview.
 */
#include "nfevendrino/impressaogerencial.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/report/preview.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"

namespace nfevendrino {

namespace {

// A4 landscape: the page header with the company, the period, the filters and the column titles; one group
// per status with its totals; the footer with the moment of the print.
const char kNotasEmitidas[] = R"(<report format="1">
<page width="297" height="210" left="10" top="10" right="10" bottom="10"/>
<variables><variable name="EMPRESA"/><variable name="PERIODO"/><variable name="ESTADOS"/>
<variable name="CLIENTES"/><variable name="CFOP"/><variable name="CIDADE"/><variable name="EMITIDO"/></variables>
<band kind="pageHeader" height="34">
  <text x="0" y="0" width="200" height="5" size="10" bold="true">[EMPRESA]</text>
  <text x="237" y="0" width="40" height="5" align="right">Página: [Page]</text>
  <text x="0" y="6" width="200" height="5" size="10">Relatório de NF-e Emitidas no Período</text>
  <text x="0" y="11" width="200" height="4">[PERIODO]</text>
  <text x="0" y="15" width="20" height="4">Filtros:</text>
  <text x="20" y="15" width="120" height="4">Estados..: [ESTADOS]</text>
  <text x="20" y="19" width="120" height="4">Clientes.: [CLIENTES]</text>
  <text x="140" y="15" width="120" height="4">CFOP.....: [CFOP]</text>
  <text x="140" y="19" width="120" height="4">Cidade...: [CIDADE]</text>
  <line x1="0" y1="28" x2="277" y2="28"/>
  <text x="0" y="29" width="18" height="4" size="7" bold="true">Nro. NF-e</text>
  <text x="18" y="29" width="16" height="4" size="7" bold="true">Emissão</text>
  <text x="34" y="29" width="52" height="4" size="7" bold="true">Cliente</text>
  <text x="86" y="29" width="16" height="4" size="7" bold="true" align="right">Produto</text>
  <text x="102" y="29" width="14" height="4" size="7" bold="true" align="right">ICMS</text>
  <text x="116" y="29" width="14" height="4" size="7" bold="true" align="right">ICMS-ST</text>
  <text x="130" y="29" width="14" height="4" size="7" bold="true" align="right">Frete</text>
  <text x="144" y="29" width="14" height="4" size="7" bold="true" align="right">Seguro</text>
  <text x="158" y="29" width="14" height="4" size="7" bold="true" align="right">IPI</text>
  <text x="172" y="29" width="15" height="4" size="7" bold="true" align="right">O. Desp.</text>
  <text x="187" y="29" width="14" height="4" size="7" bold="true" align="right">Desc.</text>
  <text x="201" y="29" width="14" height="4" size="7" bold="true" align="right">PIS</text>
  <text x="215" y="29" width="15" height="4" size="7" bold="true" align="right">COFINS</text>
  <text x="230" y="29" width="15" height="4" size="7" bold="true" align="right">ISSQN</text>
  <text x="245" y="29" width="32" height="4" size="7" bold="true" align="right">Tot. NF-e</text>
</band>
<band kind="groupHeader" height="6" condition="NOTAS.NF_STATUSNFE">
  <text x="0" y="1" width="120" height="4" bold="true">Status..: [STATUSNFE(NOTAS.NF_STATUSNFE)]</text>
</band>
<band kind="masterData" height="4" dataset="NOTAS">
  <text x="0" y="0" width="18" height="4" size="7" format="000000000">[NOTAS.NF_NUMNFE]</text>
  <text x="18" y="0" width="16" height="4" size="7">[NOTAS.NF_EMISSAO]</text>
  <text x="34" y="0" width="52" height="4" size="7">[NOTAS.NF_CLIRAZAO]</text>
  <text x="86" y="0" width="16" height="4" size="7" align="right" format="0.00">[NOTAS.VALORPRODUTO]</text>
  <text x="102" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.VALORICMS]</text>
  <text x="116" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.NF_ICMSSUBSTITUICAO]</text>
  <text x="130" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.NF_VLRFRETE]</text>
  <text x="144" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.NF_VALORSEGURO]</text>
  <text x="158" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.VALORIPI]</text>
  <text x="172" y="0" width="15" height="4" size="7" align="right" format="0.00">[NOTAS.NF_OUTRASDESPESAS]</text>
  <text x="187" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.NF_VLRDESCONTO]</text>
  <text x="201" y="0" width="14" height="4" size="7" align="right" format="0.00">[NOTAS.VALORPIS]</text>
  <text x="215" y="0" width="15" height="4" size="7" align="right" format="0.00">[NOTAS.VALORCOFINS]</text>
  <text x="230" y="0" width="15" height="4" size="7" align="right" format="0.00">[NOTAS.VALORISSQN]</text>
  <text x="245" y="0" width="32" height="4" size="7" align="right" bold="true" format="0.00">[NOTAS.NF_VALOR]</text>
</band>
<band kind="groupFooter" height="7">
  <line x1="86" y1="0.5" x2="277" y2="0.5"/>
  <text x="34" y="1" width="50" height="4" size="7" bold="true">Totais..:</text>
  <text x="86" y="1" width="16" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORPRODUTO)]</text>
  <text x="102" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORICMS)]</text>
  <text x="116" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.NF_ICMSSUBSTITUICAO)]</text>
  <text x="130" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.NF_VLRFRETE)]</text>
  <text x="144" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.NF_VALORSEGURO)]</text>
  <text x="158" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORIPI)]</text>
  <text x="172" y="1" width="15" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.NF_OUTRASDESPESAS)]</text>
  <text x="187" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.NF_VLRDESCONTO)]</text>
  <text x="201" y="1" width="14" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORPIS)]</text>
  <text x="215" y="1" width="15" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORCOFINS)]</text>
  <text x="230" y="1" width="15" height="4" size="7" align="right" format="0.00">[SUM(NOTAS.VALORISSQN)]</text>
  <text x="245" y="1" width="32" height="4" size="7" align="right" bold="true" format="0.00">[SUM(NOTAS.NF_VALOR)]</text>
</band>
<band kind="pageFooter" height="6">
  <text x="0" y="1" width="150" height="4" size="7">RELATÓRIO EMITIDO EM [EMITIDO]</text>
</band>
</report>)";

QString textoStatus(const QString& letra) {
  if (letra.isEmpty()) return QStringLiteral("EM DIGITAÇÃO");
  if (letra == u"T") return QStringLiteral("AGUARDANDO TRANSMISSÃO");
  if (letra == u"A") return QStringLiteral("ASSINADA");
  if (letra == u"I") return QStringLiteral("IMPRESSA");
  return QStringLiteral("CANCELADA");
}

// An untouched masked date still holds its slashes and blanks, so "  /  /    " counts as empty. A
// half-typed date does not.
bool dataVazia(const QString& d) {
  return d.trimmed().remove(u'/').trimmed().isEmpty();
}

// "MM/DD/YYYY" from "DD/MM/YYYY": characters 4-5, 1-2 and 7-10.
QString dataInvertida(const QString& d) {
  // The positions in mid count from 0, so 3 is the fourth character. Nothing is validated: an
  // empty date gives "//".
  return d.mid(3, 2) + u'/' + d.mid(0, 2) + u'/' + d.mid(6, 4);
}

// Drops the second character, whatever it is: "5.102" becomes "5102". The code must therefore come
// with its point; "5102" would give "502".
QString cfopCaracteres(const QString& edit) {
  return edit.left(1) + edit.mid(2, 3);
}

// The display used when the caller passes none. The preview is a local object, so it lives just as
// long as the exec call.
void mostraPrevia(const vd::report::PreparedReport& r) {
  vd::report::ReportPreview previa(r);
  vd::dialogHost().exec(previa);
}

}  // namespace

// Supplies what the built-in template names in brackets: the NOTAS rows, its seven variables and
// the STATUSNFE function. A name changed on one side must be changed on the other.
vd::report::PreparedReport PreparaNotasEmitidas(const RelatorioGerencial& relatorio, const ContextoGerencial& g) {
  const vd::report::Template t = vd::report::parseTemplate(QByteArray(kNotasEmitidas), QStringLiteral("NotasEmitidas"));
  vd::report::ReportContext ctx;
  auto linhas = relatorio.Linhas();
  // A null row set is replaced by an empty table, so the NOTAS dataset that the template's bands
  // refer to is always registered.
  ctx.addDataset(QStringLiteral("NOTAS"), linhas ? linhas : std::make_shared<vd::report::TableData>());
  const CriterioGerencial& k = g.criterio;
  ctx.setVariable(QStringLiteral("EMPRESA"), g.descricaoEmpresa);
  // Both dates are needed to show a period; with either one blank just the label remains.
  ctx.setVariable(QStringLiteral("PERIODO"),
                  dataVazia(k.dataInicial) || dataVazia(k.dataFinal)
                      ? QStringLiteral("Período:")
                      : QStringLiteral("Período: ") + k.dataInicial + QStringLiteral(" a ") + k.dataFinal);
  ctx.setVariable(QStringLiteral("CFOP"),
                  k.filtro == FiltroGerencial::CFOP ? CFOPSemPonto(k.cfop) : QStringLiteral("Todas"));
  ctx.setVariable(QStringLiteral("ESTADOS"), k.filtro == FiltroGerencial::Estados ? k.estado : QStringLiteral("Todos"));
  ctx.setVariable(QStringLiteral("CLIENTES"), k.filtro == FiltroGerencial::Cliente
                                                  ? k.cliente + QStringLiteral(" - ") + k.nomeCliente
                                                  : QStringLiteral("Todos"));
  ctx.setVariable(QStringLiteral("CIDADE"), k.filtro == FiltroGerencial::Cidade ? k.cidade : QStringLiteral("Todas"));
  // The print moment is the text given by the caller, not the clock that dates the log entry of
  // the letters.
  ctx.setVariable(QStringLiteral("EMITIDO"), g.hoje);
  // The status is trimmed before the lookup, so a blank-padded or missing argument becomes the
  // empty letter and reads "EM DIGITAÇÃO".
  ctx.addFunction(QStringLiteral("STATUSNFE"),
                  [](const QVariantList& a) { return QVariant(textoStatus(a.value(0).toString().trimmed())); });
  vd::report::PreparedReport r = vd::report::prepare(t, ctx);
  r.name = QStringLiteral("VENDRINO - Sistemas Comerciais");
  return r;
}

// Answers one variable of the correction letters' template. The names are matched exactly and are
// a contract with that file, so renaming one here breaks templates that use it. An empty string is
// a valid answer for a known name; nullopt says that the name is not known here.
std::optional<QVariant> VariavelCartasNoPeriodo(const QString& nome, const ContextoGerencial& g) {
  const CriterioGerencial& k = g.criterio;
  const auto escolhido = [&k](FiltroGerencial f) { return k.filtro == f; };
  // Built once because both DESCRICAO and CLIENTES show it; neither uses it unless the customer
  // filter is chosen.
  const QString cliente = QStringLiteral("CLIENTE: ") + k.cliente + QStringLiteral(" - ") + k.nomeCliente;
  if (nome == u"DATAINICIAL") return k.dataInicial;
  if (nome == u"DATAFINAL") return k.dataFinal;
  // The same dates with day and month swapped; the two names above return them as typed.
  if (nome == u"DATAINICIALFILTRO") return dataInvertida(k.dataInicial);
  if (nome == u"DATAFINALFILTRO") return dataInvertida(k.dataFinal);
  if (nome == u"EMDIGITACAO")
    return k.Digitacao ? QStringLiteral("[X] EM DIGITAÇÃO") : QStringLiteral("[ ] EM DIGITAÇÃO");
  // A flag that is off is an empty string, not "FALSE", so a template has to test for "TRUE" or
  // for emptiness.
  const auto marca = [](bool b) { return b ? QStringLiteral("TRUE") : QString(); };
  if (nome == u"DIGITACAO") return marca(k.Digitacao);
  if (nome == u"ASSINADA") return marca(k.Assinada);
  if (nome == u"IMPRESSA") return marca(k.Impressa);
  if (nome == u"CANCELADA") return marca(k.Cancelada);
  // The one description of the active filter, whichever it is. Each case returns; a filter value
  // without a case would leave the switch, match none of the later names and end as nullopt.
  if (nome == u"DESCRICAO") {
    switch (k.filtro) {
      case FiltroGerencial::CFOP:
        return QStringLiteral("CFOP - ") + k.cfop;
      case FiltroGerencial::Cidade:
        return QStringLiteral("CIDADE - ") + k.cidade;
      case FiltroGerencial::Estados:
        return QStringLiteral("ESTADO - ") + k.estado;
      case FiltroGerencial::Cliente:
        return cliente;
      case FiltroGerencial::Todos:
        return QStringLiteral("Todos");
    }
  }
  if (nome == u"ESTADOS")
    return escolhido(FiltroGerencial::Estados) ? QStringLiteral("ESTADO - ") + k.estado : QStringLiteral("Todos");
  if (nome == u"CLIENTES") return escolhido(FiltroGerencial::Cliente) ? cliente : QStringLiteral("Todos");
  if (nome == u"CFOP")
    return escolhido(FiltroGerencial::CFOP) ? QStringLiteral("CFOP - ") + k.cfop : QStringLiteral("Todos");
  if (nome == u"CIDADE")
    return escolhido(FiltroGerencial::Cidade) ? QStringLiteral("CIDADE - ") + k.cidade : QStringLiteral("Todos");
  // The company itself as the context holds it in empresa, where the invoice list shows
  // descricaoEmpresa under the same variable name.
  if (nome == u"EMPRESA") return g.empresa;
  // The FILTRO names carry the bare value without a caption, and an empty string when their filter
  // is not the chosen one. With the CFOP filter on "5.102" this answers "5102".
  if (nome == u"CFOPFILTRO") return escolhido(FiltroGerencial::CFOP) ? cfopCaracteres(k.cfop) : QString();
  if (nome == u"ESTADOFILTRO") return escolhido(FiltroGerencial::Estados) ? k.estado : QString();
  if (nome == u"CIDADEFILTRO") return escolhido(FiltroGerencial::Cidade) ? k.cidade : QString();
  if (nome == u"CLIENTEFILTRO") return escolhido(FiltroGerencial::Cliente) ? k.cliente : QString();
  return std::nullopt;
}

// Returns false in just one case, when the letters' template is not found; otherwise the report
// has been handed to the display. Only the letters leave a log entry here.
bool ImprimeRelatorioGerencial(const RelatorioGerencial& relatorio, const ContextoGerencial& g, AbaGerencial aba,
                               const QString& pastaArquivos, const Auditoria& auditoria,
                               const std::function<void(const vd::report::PreparedReport&)>& mostra) {
  // An empty function object tests as false, so leaving mostra unset selects the preview.
  const auto mostrar = mostra ? mostra : mostraPrevia;
  if (aba != AbaGerencial::CartaCorrecao) {
    mostrar(PreparaNotasEmitidas(relatorio, g));
    return true;
  }
  // The report folder is a sibling of the files folder. cleanPath first removes a trailing slash,
  // because path() would otherwise strip only that slash: "C:/App/Arquivos/" must lead to
  // "C:/App/Relatorios", not to "C:/App/Arquivos/Relatorios".
  const QString pasta = QDir(QFileInfo(QDir::cleanPath(pastaArquivos)).path()).filePath(QStringLiteral("Relatorios"));
  // Created before the check, so the folder named in the message below normally exists and the
  // template can be put there. The result is not needed, since the template's own existence is
  // tested next.
  QDir().mkpath(pasta);
  const QString modelo = QDir(pasta).filePath(QStringLiteral("CartaCorrecaoNoPeriodo.fr3"));
  // Tested before the rows are requested, so a missing template costs no work and leaves no log
  // entry.
  if (!QFileInfo::exists(modelo)) {
    vd::messageBox(QStringLiteral("Atenção!\rNão foi possível encontrar o Arquivo \"CartaCorrecaoNoPeriodo.fr3\" no "
                                  "diretório: ") +
                       pasta + QStringLiteral(". Por favor verifique!"),
                   vd::applicationTitle(), vd::BoxIcon::Information);
    return false;
  }
  vd::report::ReportContext ctx;
  auto linhas = relatorio.Linhas();
  // The name under which a template's fields find the rows, so it has to agree with the template
  // file. As in the invoice list, a null row set becomes an empty table.
  ctx.addDataset(QStringLiteral("frxDBDataset2"), linhas ? linhas : std::make_shared<vd::report::TableData>());
  // The handler keeps a reference to g; that holds because the context is local and is used up by
  // prepare within this call.
  ctx.setVariableHandler([&g](const QString& nome) { return VariavelCartasNoPeriodo(nome, g); });
  // The file is read on every print, so a changed template takes effect the next time without a
  // restart.
  mostrar(vd::report::prepare(vd::report::loadTemplate(modelo), ctx));
  // Logged once the display function has returned, which for the preview means after its exec
  // ends. An exception while loading, preparing or showing the report leaves no entry.
  auditoria.LogOperacao({}, {},
                        QStringLiteral("Impressão do Relatório Gerencial ocorrida em ") +
                            vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")));
  return true;
}

}  // namespace nfevendrino
