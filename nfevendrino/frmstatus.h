#pragma once
// The borderless window that tells the operator what the NF-e component is doing with SEFAZ while a request
// blocks the program.
#include <QWidget>

#include "nfe/document/ws/orbenfe.h"

class QLabel;

namespace nfevendrino {

class TfrmStatus : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmStatus(QWidget* parent = nullptr);
  QLabel* lblTitulo;
  QLabel* lblStatus;
};

// The text of a status of the component, with the NFC-e wording for the type "NC"; empty for a status that
// tells nothing (idle among them).
QString TextoStatusNFe(vd::nfe::TStatusNFe status, const QString& tipoNota);

}  // namespace nfevendrino
