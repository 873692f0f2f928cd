/*
 * Shows a prepared report in a dialog, one sheet at a time, and passes it on to a printer or a PDF
 * file. The sheets are laid out once at construction; paging and zooming change the current sheet
 * or the scale and call refresh(), which draws the picture anew and sets the buttons. Choosing a
 * path, printing and showing errors go through replaceable function members, so the save and print
 * methods hold no dialog code of their own.
 */
#include "platform/report/preview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/report/render.h"
#include "platform/ui/dialogs.h"

namespace vd::report {

// report_ must stay declared before sheets_, because members are set up in that order and the
// layout reads report_.
ReportPreview::ReportPreview(PreparedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), sheets_(layoutSheets(report_)) {
  setObjectName(u"ReportPreview"_qs);
  setWindowTitle(QStringLiteral("Visualização de impressão - %1").arg(report_.name));
  auto* bar = new QHBoxLayout;
  auto button = [&](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Otherwise Enter in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  btnPrimeira = button(u"Primeira"_qs, "btnPrimeira");
  btnAnterior = button(u"Anterior"_qs, "btnAnterior");
  lblPagina = new QLabel(this);
  lblPagina->setObjectName(u"lblPagina"_qs);
  bar->addWidget(lblPagina);
  btnProxima = button(u"Próxima"_qs, "btnProxima");
  btnUltima = button(u"Última"_qs, "btnUltima");
  btnAmpliar = button(u"Ampliar"_qs, "btnAmpliar");
  btnReduzir = button(u"Reduzir"_qs, "btnReduzir");
  bar->addStretch();
  btnImprimir = button(u"Imprimir"_qs, "btnImprimir");
  btnSalvarPdf = button(u"Salvar PDF"_qs, "btnSalvarPdf");
  btnFechar = button(u"Fechar"_qs, "btnFechar");

  image_ = new QLabel;
  image_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(image_);
  // Lets the label fill the view, so a sheet smaller than the window stays centred.
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Dark);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);
  resize(900, 700);

  askPdfPath = [this] {
    // Proposes the last part of the name up to its first dot: forms/receipt.v2.xml gives
    // receipt.pdf.
    return QFileDialog::getSaveFileName(this, u"Salvar PDF"_qs,
                                        report_.name.section(u'/', -1).section(u'.', 0, 0) + u".pdf"_qs,
                                        u"Arquivos PDF (*.pdf)"_qs);
  };
  print = [this](const PreparedReport& r, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle(u"Imprimir"_qs);
    // Cancelling counts as success, so no error message appears.
    if (vd::dialogHost().exec(dlg) != QDialog::Accepted) return true;
    return printReport(r, printer, error);
  };
  showError = [](const QString& m) { vd::messageBox(m, vd::applicationTitle(), vd::BoxIcon::Error); };

  connect(btnPrimeira, &QPushButton::clicked, this, [this] { showSheet(0); });
  connect(btnAnterior, &QPushButton::clicked, this, [this] { showSheet(current_ - 1); });
  connect(btnProxima, &QPushButton::clicked, this, [this] { showSheet(current_ + 1); });
  connect(btnUltima, &QPushButton::clicked, this, [this] { showSheet(sheetCount() - 1); });
  connect(btnAmpliar, &QPushButton::clicked, this, [this] { setZoom(zoom_ * 1.25); });
  connect(btnReduzir, &QPushButton::clicked, this, [this] { setZoom(zoom_ / 1.25); });
  connect(btnImprimir, &QPushButton::clicked, this, &ReportPreview::imprimir);
  connect(btnSalvarPdf, &QPushButton::clicked, this, &ReportPreview::salvarPdf);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  // Last, since it needs the label, buttons and image widget made above.
  refresh();
}

void ReportPreview::showSheet(int index) {
  // Callers need not check the range. The inner max keeps the upper bound at 0 for a report
  // without sheets, since clamp needs its bounds in order.
  current_ = std::clamp(index, 0, std::max(0, sheetCount() - 1));
  refresh();
}

void ReportPreview::setZoom(double zoom) {
  // At 4.0 a 210 x 297 mm sheet is drawn at 384 dpi, 3175 x 4491 pixels or about 57 MB, so the
  // upper limit also bounds memory.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  refresh();
}

void ReportPreview::refresh() {
  const int n = sheetCount();
  lblPagina->setText(n == 0 ? u"Sem páginas"_qs : QStringLiteral("Página %1 de %2").arg(current_ + 1).arg(n));
  btnPrimeira->setEnabled(current_ > 0);
  btnAnterior->setEnabled(current_ > 0);
  btnProxima->setEnabled(current_ + 1 < n);
  btnUltima->setEnabled(current_ + 1 < n);
  btnImprimir->setEnabled(n > 0);
  btnSalvarPdf->setEnabled(n > 0);
  if (n == 0) {
    image_->clear();
    return;
  }
  // Draws at the zoomed resolution instead of stretching a finished picture, so text stays sharp.
  image_->setPixmap(QPixmap::fromImage(renderSheet(report_, sheets_[size_t(current_)], 96 * zoom_)));
}

void ReportPreview::salvarPdf() {
  const QString path = askPdfPath ? askPdfPath() : QString();
  if (path.isEmpty()) return;
  QString error;
  if (!writePdf(report_, path, &error) && showError) showError(error);
}

void ReportPreview::imprimir() {
  QString error;
  if (print && !print(report_, &error) && showError) showError(error);
}

}  // namespace vd::report
