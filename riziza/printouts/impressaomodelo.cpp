/*
 * Prints orders and other reports from .fr3 templates. The printing functions share one path:
 * build the order's data, add tables and values, then let ExecutaModelo load the template, adjust
 * it, prepare the pages and pass them to SaidaPreparada, which writes a PDF, prints or previews as
 * the context says. Data must be complete before ExecutaModelo runs, since the pages are prepared
 * there. Failures of templates and output are told to the user in a message and come back as
 * false.
 */
#include "riziza/printouts/impressaomodelo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/core/paths.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "riziza/printouts/pedidopdf.h"
#include "shared/dialogos.h"

namespace riziza::impressao {

namespace {

QString arquivoNaoLocalizado(const ContextoImpressao& ctx, const QString& arquivo) {
  return u"Atenção!\rO Arquivo não foi localizado na pasta padrão de Relatórios do sistema. Verificar o seguinte caminho: "_qs +
         QDir(ctx.pastaPrograma).filePath(u"Relatorios"_qs) + u" e copiar o arquivo: "_qs + arquivo +
         u", não será impresso o relatório nessa venda."_qs;
}

// Each output of one call gets its own PDF file.
QString proximoPdf(const QString& destino) {
  // When pedido.pdf exists the next file is pedido-2.pdf, then pedido-3.pdf, up to the first free
  // name. Existing files are left alone, which matters when one call outputs two reports, such as
  // an order and its deposit copy.
  if (!QFileInfo::exists(destino)) return destino;
  const QFileInfo f(destino);
  for (int i = 2;; ++i) {
    const QString p = f.dir().filePath(QStringLiteral("%1-%2.%3").arg(f.completeBaseName()).arg(i).arg(f.suffix()));
    if (!QFileInfo::exists(p)) return p;
  }
}

}  // namespace

void RegistraImpressaoPedido(const ContextoImpressao& ctx, const DadosRelatorio& dados, const QString& modelo) {
  // The log is optional: without a callback in the context nothing is recorded.
  if (!ctx.registraLog) return;
  const QString cliente = asText(dados.pedido().value(u"PEDV_CLIENTE"_qs));
  ctx.registraLog(dados.numero(), cliente,
                  u"Impressão de Pedido "_qs + modelo + u' ' + dados.numero() + u" Cliente "_qs + cliente +
                      u" ocorrida em "_qs + ctx.hoje);
}

// Takes the report by value so that the preview can take it over. The PDF and printer cases return
// on success, and otherwise leave the switch with the reason in erro, which is shown once at the
// end. The preview has no failure case and returns true after it is closed.
bool SaidaPreparada(const ContextoImpressao& ctx, vd::report::PreparedReport relatorio) {
  QString erro;
  switch (ctx.saida.modo) {
    case SaidaRelatorio::Modo::Pdf:
      if (vd::report::writePdf(relatorio, proximoPdf(ctx.saida.destino), &erro)) return true;
      break;
    case SaidaRelatorio::Modo::Impressora:
      if (vd::report::printToPrinter(relatorio, ctx.saida.destino, &erro)) return true;
      break;
    case SaidaRelatorio::Modo::Visualizar: {
      vd::report::ReportPreview previa(std::move(relatorio));
      vd::dialogHost().exec(previa);
      return true;
    }
  }
  ::funcoes::MensagemSistema(erro);
  return false;
}

QString CaminhoModelo(const QString& nome) {
  const QString caminho = vd::report::findTemplate(nome, PastasModelos(vd::programFolder()));
  // Returning the bare name instead of an empty path lets the later load fail with an error that
  // can name the file.
  return caminho.isEmpty() ? nome : caminho;
}

// The program folder is listed before the folder of the running executable; the two may differ.
QStringList PastasModelos(const QString& pastaPrograma) {
  return {QDir(pastaPrograma).filePath(u"Relatorios"_qs),
          QDir(QCoreApplication::applicationDirPath()).filePath(u"Relatorios"_qs)};
}

// The common path of the printing functions. The adjustment runs between loading and preparing,
// because the page size and copies must be set before the pages are laid out. Template errors are
// shown here and not passed on, so callers need only the result.
bool ExecutaModelo(const ContextoImpressao& ctx, const QString& caminho, DadosRelatorio& dados,
                   const std::function<void(vd::report::Template&, const vd::report::ReportContext&)>& ajusta,
                   bool pedido) {
  try {
    vd::report::Template t = vd::report::loadTemplate(caminho);
    if (ajusta) ajusta(t, dados.contexto());
    vd::report::PreparedReport preparado = vd::report::prepare(t, dados.contexto());
    // An order printed without the preview is also kept as a PDF where the installation made the folder for it.
    std::optional<vd::report::PreparedReport> exporta;
    // The copy is taken before the output because the report is moved into it. Three conditions
    // must hold: the caller marked the print as an order, the output is not the preview, and the
    // PDF folder exists.
    if (pedido && ctx.saida.modo != SaidaRelatorio::Modo::Visualizar &&
        QFileInfo(PastaPedidoPDF(ctx.pastaPrograma)).isDir())
      exporta = preparado;
    // A failed output also ends the export, so no PDF is kept for an order that was not printed.
    if (!SaidaPreparada(ctx, std::move(preparado))) return false;
    if (exporta) {
      // The order is printed: a PDF that cannot be written is told, the print stands.
      try {
        ExportaPedidoPDF(*exporta, ctx.pastaPrograma, dados.numero());
      } catch (const vd::report::ReportError& e) {
        ::funcoes::MensagemSistema(e.message());
      }
    }
    return true;
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
    return false;
  }
}

void ImprimePedidoRazao(const ContextoImpressao& ctx, const QString& pedido, const OpcoesAuxRazao& opcoes) {
  const Database& db = *ctx.db;
  // Anything other than "FAST", including a missing parameter, stops here, before the order is
  // read or logged.
  if (ParametroOuVazio(db, u"4.18.244"_qs) != u"FAST"_qs) {
    ::funcoes::MensagemSistema(
        u"Atenção! O Parâmetro 4.18.244 está configurado como \"QUICK\", para impressão deste tipo de relatório "
        u"\"Razão\", "
        "configure este parâmetro como \"FAST\". O pedido não será impresso!"_qs);
    return;
  }
  DadosRelatorio dados(db, ctx.empresa, pedido);
  // Logged before the template is searched for, so an entry does not prove that the paper came
  // out.
  RegistraImpressaoPedido(ctx, dados, u"Razão"_qs);
  GeraAuxRazao(db, dados, opcoes);
  const QString modelo = vd::report::findTemplate(u"PedidoRazao.fr3"_qs, PastasModelos(ctx.pastaPrograma));
  if (modelo.isEmpty()) {
    ::funcoes::MensagemSistema(arquivoNaoLocalizado(ctx, u"PedidoRazao.fr3"_qs));
    return;
  }
  // The deposit copy follows only a main print that succeeded.
  if (!ExecutaModelo(ctx, modelo, dados, {}, true)) return;
  // The deposit's own copy: only its items.
  OpcoesAuxRazao deposito = opcoes;
  // A fresh data object is filled for the deposit, so the rows generated for the full order do not
  // mix with it. When no item belongs to the deposit the table is empty and no second report goes
  // out.
  deposito.somenteDeposito = true;
  DadosRelatorio dadosDeposito(db, ctx.empresa, pedido);
  GeraAuxRazao(db, dadosDeposito, deposito);
  if (dadosDeposito.tabela(u"FRRAZAO"_qs)->rowCount() > 0) ExecutaModelo(ctx, modelo, dadosDeposito);
}

void ImprimePedidoEndereco(const ContextoImpressao& ctx, const QString& caminhoModelo, const QString& pedido,
                           const QString& endereco, const QString& observacao, const OpcoesAuxRazao& opcoes) {
  Database& db = *ctx.db;
  // A blank observation leaves the stored one as it is. The update comes before the order's data
  // object is created, so whatever that reads already includes the new text.
  if (!observacao.trimmed().isEmpty())
    db.exec(u"UPDATE PEDIVE SET PEDV_OBS = :O WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"_qs,
            {{u"O"_qs, observacao}, {u"E"_qs, ctx.empresa}, {u"N"_qs, pedido}});
  DadosRelatorio dados(db, ctx.empresa, pedido);
  dados.valores.define(u"VgEndEntrega"_qs, endereco);
  GeraAuxRazao(db, dados, opcoes);
  ExecutaModelo(
      ctx, caminhoModelo, dados,
      [&](vd::report::Template& t, const vd::report::ReportContext& c) {
        // The order's one page: half a sheet for a short order, two copies joined on one sheet.
        t.page.size.setHeight(c.dataset(u"FRRAZAO"_qs)->rowCount() < 15 ? 148.5 : 297);
        t.page.copies = 2;
        t.page.join = true;
        t.page.sheet = QSizeF(210, 297);
      },
      true);
}

// The values defined here and the QExp_PetShop table are what the template refers to by name, so
// they must be in place before ExecutaModelo. The adjustment callback reads the same item table to
// choose the paper.
void ImprimePedidoPetShop(const ContextoImpressao& ctx, const QString& pedido, int copias, const QString& observacao) {
  const Database& db = *ctx.db;
  DadosRelatorio dados(db, ctx.empresa, pedido);
  RegistraImpressaoPedido(ctx, dados, u"Exp_PetShop"_qs);
  QString logo;
  if (const auto e = db.select(u"SELECT EMP_DESCRICAO, EMP_CAMINHOLOGO FROM EMPRESA WHERE EMP_CODIGO = :C"_qs,
                               {{u"C"_qs, ctx.empresa}});
      !e.empty())
    logo = asText(e.front().value(u"EMP_CAMINHOLOGO"_qs));
  dados.adicionaConsulta(
      u"QExp_PetShop"_qs,
      u"SELECT PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_UNIDADE, PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL, "
      "PEDVI_OBS, PEDV_VLRDESCONTO FROM PEDIVEI "
      "INNER JOIN PRODUTO ON (PEDVI_PRODUTO = PRO_CODIGO AND PEDVI_EMPRESA = PRO_EMPRESA) "
      "INNER JOIN PEDIVE ON (PEDV_EMPRESA = PEDVI_EMPRESA AND PEDV_NUMERO = PEDVI_NUMEROPED) "
      "WHERE PEDV_NUMERO = :Numero AND PEDV_EMPRESA = :Empresa ORDER BY PEDVI_SEQUENCIA"_qs,
      {{u"Numero"_qs, pedido}, {u"Empresa"_qs, ctx.empresa}});
  // Points into dados, so it is valid while dados lives; the callback below uses it during
  // ExecutaModelo.
  const auto* itens = dados.tabela(u"QExp_PetShop"_qs);
  const QString modelo = QDir(ctx.pastaPrograma).filePath(u"Relatorios/Rel_PetShop.fr3"_qs);
  // The fixed path in the program folder has priority, and the general template search serves as
  // fallback.
  const QString encontrado = QFileInfo::exists(modelo)
                                 ? modelo
                                 : vd::report::findTemplate(u"Rel_PetShop.fr3"_qs, PastasModelos(ctx.pastaPrograma));
  if (encontrado.isEmpty()) {
    ::funcoes::MensagemSistema(arquivoNaoLocalizado(ctx, u"Rel_PetShop.fr3"_qs));
    return;
  }
  // The values reach the template as values: the observation is printed as typed, whatever it holds.
  dados.valores.define(u"NUMERO"_qs, pedido);
  // The template receives 1 only when a logo path is registered and the file exists, so it can
  // avoid loading a missing picture.
  dados.valores.define(u"TESTALOGO"_qs, !logo.isEmpty() && QFileInfo::exists(logo) ? 1 : 0);
  dados.valores.define(u"QTDEVIAS"_qs, copias);
  // The discount belongs to the order and repeats on each item row, so the first row is enough.
  // The sign is dropped: −5.00 is passed as 5.00. An order without items gives 0.
  dados.valores.define(u"ACRESCIMO"_qs,
                       itens->rowCount() > 0 ? std::fabs(itens->value(0, u"PEDV_VLRDESCONTO"_qs).toDouble()) : 0.0);
  dados.valores.define(u"OBS"_qs, observacao);
  ExecutaModelo(ctx, encontrado, dados, [&](vd::report::Template& t, const vd::report::ReportContext&) {
    // Up to 11 items with a first observation of at most 100 characters keep the template's page
    // size and join the copies on a sheet. A twelfth item, or 101 characters, switches to a full
    // A4 page per copy.
    const bool curto = itens->rowCount() <= 11 && asText(itens->value(0, u"PEDVI_OBS"_qs)).size() <= 100;
    // Zero or a negative number still prints one copy; QTDEVIAS keeps the number as it was given.
    t.page.copies = std::max(1, copias);
    if (curto) {
      t.page.join = true;
    } else {
      t.page.size = QSizeF(210, 297);
      t.page.join = false;
    }
  });
}

QStringList ListaModelosFr3(const QString& pasta) {
  // Sorted by name, hidden files included; a folder that does not exist gives an empty list.
  return QDir(pasta).entryList({u"*.fr3"_qs}, QDir::Files | QDir::Hidden, QDir::Name);
}

void ImprimeModeloFast(const ContextoImpressao& ctx, const QString& pasta, const QString& arquivo,
                       const QString& pedido) {
  DadosRelatorio dados(*ctx.db, ctx.empresa, pedido);
  const auto* parcelas = dados.tabela(u"FX_PEDIVEV"_qs);
  if (ctx.registraLog) {
    // The log takes the order number and customer from the first instalment. An order without
    // instalments is logged under the number passed in, with no customer.
    const bool tem = parcelas->rowCount() > 0;
    ctx.registraLog(tem ? asText(parcelas->value(0, u"PEDVV_NUMEROPED"_qs)) : pedido,
                    tem ? asText(parcelas->value(0, u"PEDVV_CLIENTE"_qs)) : QString(),
                    u"Impressão do relatório: "_qs + arquivo);
  }
  // The template is taken from the given folder alone, without the search in the standard ones.
  ExecutaModelo(ctx, QDir(pasta).filePath(arquivo), dados);
}

}  // namespace riziza::impressao
