#pragma once
// The page "Relatório Gerencial" of the main form: the period, the status groups and one filter, the report's
// tabs with their rows and totals, the correction letters of the selected invoice, and the print.
#include <QWidget>
#include <functional>
#include <memory>

#include "nfevendrino/emissornfe.h"
#include "nfevendrino/impressaogerencial.h"
#include "nfevendrino/relatoriogerencial.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace vd {
class MaskEdit;
}

namespace nfevendrino {

class PaginaRelatorio : public QWidget {
  Q_OBJECT
 public:
  explicit PaginaRelatorio(EmissorNFe& emissor, QWidget* parent = nullptr);

  void BitBtn1Click();      // "Gerar Relatório"
  void BTNImprimirClick();  // "&Imprimir Relatório"
  void EscolheFiltro(FiltroGerencial filtro);
  // The lookups of the customer and CFOP filters (their buttons, or F2 in their edits): the row under the
  // lookup's cursor when it closes fills the filter (a customer: its code and name, empty without a row).
  void ConsultaClienteClick();
  void ConsultaNaturezaClick();
  // Entering the page: the filter inputs hidden, the options cleared, the report closed.
  void Entra();
  // Entering the outer page that holds it: the filter inputs hidden and the options cleared, the caption kept.
  void LimpaFiltros();
  AbaGerencial AbaAtual() const;
  const RelatorioGerencial& Relatorio() const { return relatorio_; }

  // How the prints are shown (the preview window by default); tests replace it.
  std::function<void(const vd::report::PreparedReport&)> mostra;

  vd::MaskEdit *Edt_DataInicial, *Edt_DataFinal;
  QCheckBox *CBDigitacao, *CBAssinada, *CBCancelada, *CBImpressa;
  QRadioButton *Rd_CFOP, *Rd_Estados, *Rd_Cliente, *Rd_Cidade, *RdTodos;
  QGroupBox* GR_Filtros;
  vd::MaskEdit* Edt_Cfop;
  QLabel* PCFOP;
  QComboBox *CB_Estados, *CB_Cidade;
  QLineEdit *Edt_CodCliente, *Edt_DescricaoCliente;
  QPushButton *BtnConsultaCfop, *BtnConsultaCliente;
  QPushButton *BitBtn1, *BTNImprimir;
  QTabWidget* PageControl3;
  QTableWidget* GridCartas;
  // The twelve totals, in the order of their captions.
  QList<QLabel*> Totais;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  CriterioGerencial criterio() const;
  void mostraAba();
  void mostraCartas();
  void Edt_CodClienteExit();
  void Edt_CfopExit();
  void preencheCombo(QComboBox* combo, const QString& sql);

  EmissorNFe& e_;
  RelatorioGerencial relatorio_;
  QList<QTableWidget*> grades_;
  QList<AbaGerencial> abas_;
  FiltroGerencial filtro_ = FiltroGerencial::Todos;
};

}  // namespace nfevendrino
