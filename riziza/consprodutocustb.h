#pragma once
// The configurable product lookup: each user's grid columns, window and default filter (CONFCPROD,
// CONFCPRODI), searches by filter kind, code or brand and category, the prices of the current product by
// price type and price table, its stock and, when the branches' stock is integrated, its stock in every
// company. There is no cancel: the caller reads the row the dialog was left on.
#include <QHash>
#include <QPointer>
#include <optional>

#include "platform/ui/dialogs.h"
#include "platform/ui/lookupdialog.h"
#include "riziza/consprodutocustb_busca.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QWidget;

namespace riziza {

class TFVendaRiziza;

class TFCons_ProdutoCustB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  // `chamador` is the lookup-caller word ("Consulta", "PreVenda", "ProTrnCentre", "FFPharmaLink",
  // "Prodrapido"; empty from the sale's product field).
  TFCons_ProdutoCustB(TFVendaRiziza& venda, const QString& chamador, QWidget* parent = nullptr);
  ~TFCons_ProdutoCustB() override;

  QTabWidget* PageControl;
  QComboBox* Con_filpadrao;
  QGroupBox* GroupBox1;
  QLineEdit* Vcodigo;
  QPushButton* Cons_Codigo;
  QLabel* PFornece;
  QComboBox* Edt_Marca;
  QGroupBox* GroupBox3;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *rbGrade;
  QLineEdit* Descricao;
  QPushButton* BitBtn1;
  QTableView* DBGrid1;
  QTableWidget* DBGrid2;
  QGroupBox* GroupDesc;
  QPlainTextEdit* MemoDesc;
  QLabel *DBtext1, *DBtext2, *DBtext3;
  QWidget* Panel6;
  QLabel* EstTotal;
  QPushButton* SpeedButton1;
  QWidget* tabTabPreco;
  QLabel* pnlProdutoTabPreco;
  QTableWidget* dbgTabPreco;
  QPushButton* Cadastra;
  QPushButton* sair;

  // Handlers under the form's names. The dialog is created and made ready to show by its constructor.
  void FormCreate();
  void FormShow();
  void MontaColunas();
  // Sets the code and brand controls up for the filter kind; when the dialog is shown the code filter stays
  // usable for a code kind.
  void ConfCampo(bool aoMostrar = false);
  void VcodigoExit();
  void ValidaCodigo();
  void Cons_CodigoClick();
  void DescricaoExit();
  void BitBtn1Click();
  void CadastraClick();
  void Excluir1Click();
  void SpeedButton1Click();
  void tabTabPrecoShow();
  void CarregaParametrosPesquisa();

  consprodutocust::Consulta consultaAberta() const { return consulta_; }
  consprodutocust::Categoria categoria() const;
  const consprodutocust::Configuracao& configuracao() const { return config_; }
  vd::KeysetCursor& cursor() { return cursor_; }
  int linhaAtual() const;
  void defineLinhaAtual(int linha);
  // A field of the current row of the query the grid shows; none when there is no row or that query does
  // not hold the field (the caller then takes no product).
  std::optional<QVariant> valor(const QString& campo) const;
  // What a caller takes back: the bar code (`CODIGOBARRA`, the computed one, for the pre-sale and the card
  // screens; `PRO_CODIGOBARRA` for the sale), or the code for the quick product registration.
  std::optional<QString> produtoEscolhido(const QString& campoDoChamador) const;
  // The price of a computed price field of the current row (0 when its column names no price type).
  double precoCalculado(const QString& campo) const;
  // The per-company stock windows opened from the total-stock button.
  QList<QWidget*> janelasEstoque() const;

  void done(int r) override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void constroi();
  void aplicaLayout();
  void escolheCategoria(consprodutocust::Categoria c);
  void categoriaClicada();
  void abreBusca(const vd::KeysetSource& fonte, consprodutocust::Consulta consulta);
  void linhaMudou();
  void atualizaTiposPreco();
  void atualizaEstoque();
  std::optional<QString> descricaoDoCodigo(const QString& codigo) const;
  void guardaPesquisa();
  QString descricaoDe(const QString& tabela, const QString& chave, const QString& coluna, const QString& valor) const;
  double indicePreco(const QString& tipo) const;
  QVariant precoDaLinha(const QString& campo, int linha) const;
  QString campoDoGrid(const consprodutocust::ColunaConfigurada& c) const;

  TFVendaRiziza& venda_;
  QString chamador_;
  consprodutocust::Configuracao config_;
  vd::KeysetCursor cursor_;
  vd::LookupModel* modelo_ = nullptr;
  bool enterMudaCampo_ = false;
  consprodutocust::Consulta consulta_ = consprodutocust::Consulta::Nenhuma;
  bool temRelacionamentoPreco_ = false;
  bool temComplemento_ = false;
  bool restringeProdutoUsuario_ = false;
  bool layoutPrecos_ = false;
  bool podeExcluir_ = false;
  mutable QHash<QString, QString> descricoes_;
  mutable QHash<QString, double> indices_;
  QList<QPointer<QWidget>> janelasEstoque_;
};

// Opens the product lookup the installation uses (general parameter 4.18.049: "Não" the plain one, anything
// else or no row this one) for the sale's product field and its price check.
void RegistraConsultaProdutoCust(TFVendaRiziza& venda);

}  // namespace riziza
