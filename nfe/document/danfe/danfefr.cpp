/*
 * Turns documents, or the component's event batch, into prepared report pages and then previews,
 * prints or exports them. Each run loads the template, fills a ReportContext with the datasets and
 * lets prepare() build the pages. They are kept in relatorio_, which mostrar and the PDF exports
 * read, so preparation must come first. Opcoes is shared by all runs and is read while the
 * datasets are filled, so its values have to be set before that.
 */
#include "nfe/document/danfe/danfefr.h"

#include <QDir>
#include <QFileInfo>

#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/templatefile.h"

namespace vd::nfe {

using namespace vd::report;

Template TOrbeNFeDANFEFR::carregarModelo(const QString& arquivo, const QString& oque) const {
  if (arquivo.trimmed().isEmpty())
    throw EOrbeNFeDANFEFR(QStringLiteral("Caminho do arquivo de impressão do %1 não assinalado.").arg(oque));
  Template t;
  try {
    // The last four characters decide: ".fr3" in any case means a file path, anything else is
    // parsed as the template text itself.
    if (!arquivo.right(4).toUpper().endsWith(u".FR3"_qs)) {
      t = parseTemplate(arquivo.toUtf8(), oque);
    } else {
      if (!QFileInfo(arquivo).isFile())
        throw EOrbeNFeDANFEFR(
            QStringLiteral("Caminho do arquivo de impressão do %1 \"%2\" inválido.").arg(oque, arquivo));
      t = loadTemplate(arquivo);
    }
  } catch (const ReportError& e) {
    throw EOrbeNFeDANFEFR(e.message());
  }
  // A NumCopias of zero or less still gives one copy.
  t.page.copies = std::max(1, NumCopias);
  return t;
}

void TOrbeNFeDANFEFR::prepararUm(const Template& t, const TNFe& nfe, bool acrescentar) {
  ReportContext ctx;
  CarregarDadosDANFE(nfe, *this, Opcoes, ctx);
  PreparedReport r;
  try {
    r = prepare(t, ctx);
  } catch (const ReportError& e) {
    throw EOrbeNFeDANFEFR(e.message());
  }
  if (!acrescentar) {
    relatorio_ = std::move(r);
    return;
  }
  // Only the pages are added, so the rest of relatorio_ stays as the first document set it.
  for (auto& p : r.pages) relatorio_.pages.push_back(std::move(p));
}

bool TOrbeNFeDANFEFR::PrepararRelatorio(const TNFe* nfe) {
  Opcoes.DescricaoViaEstabelec = ViaConsumidor ? u"Via Consumidor"_qs : u"Via Estabelecimento"_qs;
  const Template t = carregarModelo(FastFile, u"DANFE"_qs);
  // Emptied before the documents are gathered, so a run that finds none cannot show the pages of
  // the one before.
  relatorio_ = PreparedReport();
  if (!nfe && !OrbeNFe) throw EOrbeNFeDANFEFR(u"Propriedade OrbeNFe não assinalada."_qs);
  const QList<const TNFe*> docs = Documentos(nfe, {});
  for (qsizetype i = 0; i < docs.size(); ++i) prepararUm(t, *docs[i], i > 0);
  return !docs.isEmpty() && !relatorio_.pages.empty();
}

// The preview wins over printing. On either route a function that has been set replaces the
// built-in window or printer.
void TOrbeNFeDANFEFR::mostrar() {
  if (MostrarPreview) {
    if (Visualizar_) {
      Visualizar_(relatorio_);
    } else {
      ReportPreview janela(relatorio_);
      janela.exec();
    }
    return;
  }
  if (Imprimir_) {
    Imprimir_(relatorio_);
    return;
  }
  QString erro;
  if (!printToPrinter(relatorio_, Impressora, &erro)) throw EOrbeNFeDANFEFR(erro);
}

void TOrbeNFeDANFEFR::Imprimir(const TNFe* nfe) {
  // Detalhado keeps this value after the run. The PDF export does not set it, so it follows the
  // last print or whatever the caller put there.
  Opcoes.Detalhado = true;
  if (PrepararRelatorio(nfe)) mostrar();
}

void TOrbeNFeDANFEFR::ImprimirResumido(const TNFe* nfe) {
  Opcoes.Detalhado = false;
  if (PrepararRelatorio(nfe)) mostrar();
}

void TOrbeNFeDANFEFR::ImprimirDANFEPDFDoc(const TNFe* nfe) {
  arquivosPDF_.clear();
  if (!nfe && !OrbeNFe) throw EOrbeNFeDANFEFR(u"Propriedade OrbeNFe não assinalada."_qs);
  Opcoes.DescricaoViaEstabelec = ViaConsumidor ? u"Via Consumidor"_qs : u"Via Estabelecimento"_qs;
  const Template t = carregarModelo(FastFile, u"DANFE"_qs);
  // Each document is prepared and written alone, so every file carries its own key and pages.
  for (const TNFe* doc : Documentos(nfe, {})) {
    prepararUm(t, *doc, false);
    if (relatorio_.pages.empty()) continue;
    // Upper case first, so that the prefix is found however it is written: "NFe3512" leaves
    // "3512".
    const QString chave = QString(doc->infNFe.ID).toUpper().remove(u"NFE"_qs);
    const QString arquivo = PathPDF() + chave + u"-nfe.pdf"_qs;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
      throw EOrbeNFeDANFEFR(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta));
    QString erro;
    if (!writePdf(relatorio_, arquivo, &erro)) throw EOrbeNFeDANFEFR(erro);
    // Added only once the file is written, so after a failure the list still names the files
    // finished before it.
    arquivosPDF_ << arquivo;
  }
}

bool TOrbeNFeDANFEFR::PrepararRelatorioEvento() {
  const Template t = carregarModelo(FastFileEvento, u"EVENTO"_qs);
  if (!OrbeNFe) throw EOrbeNFeDANFEFR(u"Propriedade OrbeNFe não assinalada."_qs);
  if (OrbeNFe->EventoNFe.Evento.Count() == 0) throw EOrbeNFeDANFEFR(u"Evento não foi assinalado."_qs);
  ReportContext ctx;
  CarregarEventosDANFE(OrbeNFe->EventoNFe, ctx);
  // An event can be printed without its document. PossuiNFe is set only when one is loaded, and
  // the first loaded one supplies the data.
  if (OrbeNFe->NotasFiscais().Count() > 0) {
    ctx.setVariable(u"PossuiNFe"_qs, u"S"_qs);
    CarregarDadosDANFE(OrbeNFe->NotasFiscais()[0].NFe, *this, Opcoes, ctx);
  }
  try {
    relatorio_ = prepare(t, ctx);
  } catch (const ReportError& e) {
    throw EOrbeNFeDANFEFR(e.message());
  }
  return !relatorio_.pages.empty();
}

void TOrbeNFeDANFEFR::ImprimirEvento(const TNFe*) {
  if (PrepararRelatorioEvento()) mostrar();
}

void TOrbeNFeDANFEFR::ImprimirEventoPDF(const TNFe*) {
  arquivosPDF_.clear();
  if (!PrepararRelatorioEvento()) return;
  // PrepararRelatorioEvento has already thrown if the component or its events were missing, so
  // index 0 exists. The file is named after the first event even when the batch holds more.
  QString id = OrbeNFe->EventoNFe.Evento[0].InfEvento.Id;
  const qsizetype p = id.indexOf(u"ID"_qs, 0, Qt::CaseInsensitive);
  // Takes out the first "ID" only, in any case: "ID1101" becomes "1101".
  if (p >= 0) id.remove(p, 2);
  const QString arquivo = PathPDF() + id + u"-procEventoNFe.pdf"_qs;
  if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
    throw EOrbeNFeDANFEFR(
        QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QFileInfo(arquivo).absolutePath()));
  QString erro;
  if (!writePdf(relatorio_, arquivo, &erro)) throw EOrbeNFeDANFEFR(erro);
  arquivosPDF_ << arquivo;
}

}  // namespace vd::nfe
