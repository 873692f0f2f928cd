#pragma once
// The on-screen preview of a prepared report: sheet by sheet, zoom, print and save as PDF.
#include <QDialog>
#include <functional>

#include "platform/report/prepare.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace vd::report {

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr);

  int currentSheet() const { return current_; }
  int sheetCount() const { return int(sheets_.size()); }
  void showSheet(int index);
  void setZoom(double zoom);
  double zoom() const { return zoom_; }

  // Where "Salvar PDF" writes (a file dialog by default) and how "Imprimir" prints (the printer
  // dialog by default); tests replace them. An empty path cancels.
  std::function<QString()> askPdfPath;
  std::function<bool(const PreparedReport&, QString* error)> print;
  // Messages of a failed print or save (a message box by default).
  std::function<void(const QString&)> showError;

  QPushButton* btnPrimeira;
  QPushButton* btnAnterior;
  QPushButton* btnProxima;
  QPushButton* btnUltima;
  QPushButton* btnAmpliar;
  QPushButton* btnReduzir;
  QPushButton* btnImprimir;
  QPushButton* btnSalvarPdf;
  QPushButton* btnFechar;
  QLabel* lblPagina;

  void salvarPdf();
  void imprimir();

 private:
  void refresh();

  PreparedReport report_;
  std::vector<Sheet> sheets_;
  int current_ = 0;
  double zoom_ = 1.0;
  QScrollArea* scroll_;
  QLabel* image_;
};

}  // namespace vd::report
