#pragma once
// "Vendrino - Nota Fiscal Eletrônica - Retorno NFe": the main values of the last SEFAZ reply the NF-e
// component logged, cut from the lines of its log text by position.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace nfevendrino {

// The six values of a log text: a missing line gives an empty value.
struct CamposRetornoNFe {
  QString Versao, Ambiente, StatusAtual, ChaveAcesso, Recebimento, Protocolo;
};
CamposRetornoNFe LeRetornoNFe(const QString& log);

class TFLogNFe : public QDialog {
  Q_OBJECT
 public:
  TFLogNFe(const QString& log, const QString& tipoNota, QWidget* parent = nullptr);

  QLabel* lblAmbiente;
  QLineEdit* edtChaveAcesso;
  QLabel* lblRecebimento;
  QLineEdit* edtProtocolo;
  QLabel* LblVersao;
  QLabel* lblStatusAtual;
  QPlainTextEdit* MLog;
};

}  // namespace nfevendrino
