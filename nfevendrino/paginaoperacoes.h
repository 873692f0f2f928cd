#pragma once
// The page "&Operações" of the main form: the search of the issued invoices, the list with the selected
// invoice's details, the operations its status allows and the two SEFAZ queries.
#include <QWidget>
#include <functional>

#include "nfevendrino/emissornfe.h"
#include "nfevendrino/listanotas.h"
#include "platform/data/types.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vd {
class MaskEdit;
}

namespace nfevendrino {

class PaginaOperacoes : public QWidget {
  Q_OBJECT
 public:
  PaginaOperacoes(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QWidget* parent = nullptr);

  // "Buscar".
  void Btn_ConsultarClick();
  void Btn_ConsNFeClick();
  void Btn_ConsultarPorChaveClick();
  // Chooses a search option as its radio button does: its input and label shown, the others hidden, and the
  // focus in its input (the code's only when the program was started without an invoice).
  void EscolheOpcao(OpcaoBusca opcao);
  // The list's current row (-1: none), its NF_NUMERO and status letter.
  int LinhaAtual() const;
  QString NumeroSelecionado() const;
  const vd::ResultSet& Lista() const { return lista_; }

  // The operations of the other screens, given the selected invoice's NF_NUMERO; unset ones do nothing.
  std::function<void(const QString&)> aoCancelar, aoReimprimir, aoEnviarEmail, aoExportarXML, aoInutilizar;
  // The list's pop-up "Carta de Correção Eletrônica", given the selected NF_NUMERO (empty without a row).
  std::function<void(const QString&)> aoCartaCorrecao;
  // The pop-up "Exportar Nota Fiscal Eletrônica para Filial" (an authorised invoice only), given its NF_NUMERO.
  std::function<void(const QString&)> aoExportarFilial;
  QAction* ExportarFilial = nullptr;

  QRadioButton *RDData, *RDNumNFe, *RDStatus, *RDChaveAcesso, *RD_GERAL, *RDCnpj, *RdRazSocial;
  vd::MaskEdit *Edt_DataEmissao, *Edt_DataAutorizacao;
  QLineEdit *Edt_CodigoNFe, *Edt_ChaveAcesso, *EdtCnpj, *EdtRazSocial;
  QComboBox* CB_StatusNFe;
  QLabel *LblDataInicial, *LblDataFinal, *LblCodigoNFe, *LblStatusNFe, *LblChaveAcesso, *LblCnpj, *LblRazSocial;
  QPushButton* Btn_Consultar;
  QTableWidget* DBGrid2;
  QLabel *PCodigoNFe, *PDataEmissao, *PDataAutorizacao, *PClienteNFE, *LblCNPJCPF, *PCNPJ, *PValor, *PStatus;
  QPlainTextEdit* MChaveAcesso;
  QPushButton *Btn_Cancelar, *BtnReimpressao, *BtnEmail, *BtnExportar, *BtnInutilizacao, *Btn_ConsNFe,
      *Btn_ConsultarPorChave, *Btn_EnviarDPEC, *Btn_ConsDPEC;

 protected:
  // Leaving the status, key, CNPJ or name input by the keyboard moves on to "Buscar".
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  void mostraLista();
  void linhaMudou();
  void botoes();
  CriterioBusca criterio() const;
  // Each search option's radio button.
  QList<std::pair<QRadioButton*, OpcaoBusca>> radios() const;
  void opera(const std::function<void(const QString&)>& operacao);

  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
  vd::ResultSet lista_;
  OpcaoBusca opcao_ = OpcaoBusca::CodigoNFe;
};

}  // namespace nfevendrino
