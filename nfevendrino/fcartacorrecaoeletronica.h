#pragma once
// The correction-letter dialog of an authorised invoice: the next sequence, the text sent, the history of the
// invoice's letters with their print, and the offer to mail a letter just recorded.
#include <QDialog>
#include <functional>

#include "nfevendrino/cartacorrecao.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace nfevendrino {

class TFCartaCorrecaoEletronica : public QDialog {
  Q_OBJECT
 public:
  TFCartaCorrecaoEletronica(EmissorNFe& emissor, CartaCorrecao& carta, QWidget* parent = nullptr);

  void Seq();
  void btnEnviarClick();
  void LimpaMemo();
  // The history's pop-up entries, on its selected letter.
  void ConsultarCartadeCorreo1Click();
  void ImprimirCartadeCorreo1Click();
  void EnviarEmail1Click();

  // How a letter is queried at SEFAZ, printed (its preview and PDF) and offered by e-mail; the form sets them.
  std::function<void(const CartaCorrecaoNFe&)> consulta, imprime, enviaEmail;

  QTabWidget* PageControl = nullptr;
  QLabel* pnlSequencia = nullptr;
  QPlainTextEdit* mmoCorrecao = nullptr;
  QLabel* lblCaracteres = nullptr;
  QPushButton* btnEnviar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QTableWidget* GridHistorico = nullptr;
  QPlainTextEdit* mmoHistorico = nullptr;
  QLabel* pnlProtocolo = nullptr;
  QLabel* pnlDataHora = nullptr;

 private:
  std::optional<CartaCorrecaoNFe> selecionada() const;
  EmissorNFe& e_;
  CartaCorrecao& carta_;
  QList<CartaCorrecaoNFe> cartas_;
};

}  // namespace nfevendrino
