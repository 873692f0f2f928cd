#pragma once
// The certificate selection dialog of the user's certificate store.
#include <QDialog>
#include <QList>

#include "nfe/document/signing/dfeopenssl.h"

class QTableWidget;
class QLabel;

namespace vd::nfe {

class TFSelecionaCertificado : public QDialog {
  Q_OBJECT
 public:
  explicit TFSelecionaCertificado(const QList<InfoCertificado>& lista, QWidget* parent = nullptr);
  QString SerieEscolhida() const;

  QLabel* LblTexto;
  QTableWidget* GridCertificados;

 private:
  QList<InfoCertificado> lista_;
};

// Shows the dialog modally; the chosen serial, empty when cancelled or without a GUI.
QString SelecionarCertificadoDialogo(const QList<InfoCertificado>& lista);

}  // namespace vd::nfe
