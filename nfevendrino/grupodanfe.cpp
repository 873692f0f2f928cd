/*
 * Builds the DANFE settings group in code, shows a loaded configuration in it and saves the edited
 * one. Carrega fills the widgets, textos reads them back as one TextosDanfe, and
 * BtnSalvarDanfeClick hands that to the settings file first and to the EMPRESA row second. The
 * save button doubles as the sign of pending edits: eventFilter enables it when a watched field
 * gets the focus, while Carrega and a completed save disable it. When the focus enters the group
 * from outside, GroupBox8Enter replaces the loaded e-mail with the one in the EMPRESA row.
 */
#include "nfevendrino/grupodanfe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/emissornfe.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace nfevendrino {

namespace {

// Limits typing to digits; an empty edit is accepted too, and setText bypasses the validator, so
// loaded text is shown as it is. The edit is the validator's parent and deletes it.
QLineEdit* soDigitos(QLineEdit* e) {
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
  return e;
}

QString margem(double v) {
  return vd::floatToStrF(v, 2);
}

// Selects the entry whose text matches exactly. A text that is not in the list leaves the current
// selection alone, so a caller that wants "nothing selected" must clear it beforehand.
void escolhe(QComboBox* lista, const QString& texto) {
  const int i = lista->findText(texto);
  if (i >= 0) lista->setCurrentIndex(i);
}

}  // namespace

// Every widget gets the group as parent, so Qt deletes them with it. No tab order is set here, so
// Tab follows the order of creation, not the order of the form's rows.
GrupoDanfe::GrupoDanfe(EmissorNFe& emissor, QWidget* parent)
    : QGroupBox(QStringLiteral("Configurações do Danfe"), parent), e_(emissor) {
  setObjectName(QStringLiteral("GroupBox8"));
  EdtEmailDanfeEmp = nomeado(new QLineEdit(this), "EdtEmailDanfeEmp");
  VCli_Fax = nomeado(new vd::MaskEdit(this), "VCli_Fax");
  VCli_Fax->setProperty("tag", 100);
  EdtTamFonte = nomeado(soDigitos(new QLineEdit(this)), "EdtTamFonte");
  EdtCDecimaisProduto = nomeado(new QComboBox(this), "EdtCDecimaisProduto");
  EdtCDecimaisProduto->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  EdtCDescVlrUnit = nomeado(new QComboBox(this), "EdtCDescVlrUnit");
  EdtCDescVlrUnit->addItems(
      {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
  EdtNCopias = nomeado(soDigitos(new QLineEdit(this)), "EdtNCopias");
  EdtCaminhoLogo = nomeado(new QLineEdit(this), "EdtCaminhoLogo");
  BtnConsLogo = nomeado(new QPushButton(QStringLiteral("..."), this), "BtnConsLogo");
  CKFormularioContinuo = nomeado(new QCheckBox(QStringLiteral("Formulário Contínuo"), this), "CKFormularioContinuo");
  CKDescProduto = nomeado(new QCheckBox(QStringLiteral("Imprimir Desc. Porcentagem"), this), "CKDescProduto");
  CKDetalhamentoEspecifico = nomeado(new QCheckBox(QStringLiteral("Imprimir Detalhamento Específico"), this),
                                     "CKDetalhamentoEspecifico");
  CKTotalLiquido = nomeado(new QCheckBox(QStringLiteral("Imprimir Total Líquido"), this), "CKTotalLiquido");
  EdtSite = nomeado(new QLineEdit(this), "EdtSite");
  Edt_MargemDireita = nomeado(new QLineEdit(this), "Edt_MargemDireita");
  Edt_MargemEsquerda = nomeado(new QLineEdit(this), "Edt_MargemEsquerda");
  Edt_MargemInferior = nomeado(new QLineEdit(this), "Edt_MargemInferior");
  Edt_MargemSuperior = nomeado(new QLineEdit(this), "Edt_MargemSuperior");
  cbTipoRelatorio = nomeado(new QComboBox(this), "cbTipoRelatorio");
  BtnSalvarDanfe = nomeado(new QPushButton(QStringLiteral("Gravar"), this), "BtnSalvarDanfe");
  BtnSalvarDanfe->setToolTip(QStringLiteral("Gravar Dados do Danfe"));
  // Nothing can be saved until a watched field has had the focus.
  BtnSalvarDanfe->setEnabled(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Email"), EdtEmailDanfeEmp);
  form->addRow(QStringLiteral("Fax"), VCli_Fax);
  form->addRow(QStringLiteral("Tamanho Fonte"), EdtTamFonte);
  form->addRow(QStringLiteral("Casas Decimais Produto"), EdtCDecimaisProduto);
  form->addRow(QStringLiteral("Casas Decimais Valor Unitário"), EdtCDescVlrUnit);
  form->addRow(QStringLiteral("Número de Cópias"), EdtNCopias);
  auto* logo = new QHBoxLayout;
  logo->addWidget(EdtCaminhoLogo);
  logo->addWidget(BtnConsLogo);
  form->addRow(QStringLiteral("Logotipo"), logo);
  form->addRow(QStringLiteral("Site"), EdtSite);
  auto* margens = new QGridLayout;
  const std::pair<const char*, QLineEdit*> m[] = {{"Margem Direita", Edt_MargemDireita},
                                                  {"Margem Esquerda", Edt_MargemEsquerda},
                                                  {"Margem Inferior", Edt_MargemInferior},
                                                  {"Margem Superior", Edt_MargemSuperior}};
  // Two label and edit pairs per row: i = 1 goes to row 0, columns 2 and 3, and i = 2 to row 1,
  // columns 0 and 1.
  for (int i = 0; i < 4; ++i) {
    margens->addWidget(new QLabel(QString::fromUtf8(m[i].first), this), i / 2, (i % 2) * 2);
    margens->addWidget(m[i].second, i / 2, (i % 2) * 2 + 1);
  }
  form->addRow(margens);
  form->addRow(QStringLiteral("Tipo de Relatório"), cbTipoRelatorio);
  for (QCheckBox* c : {CKFormularioContinuo, CKDescProduto, CKDetalhamentoEspecifico, CKTotalLiquido})
    form->addRow(c);
  form->addRow(BtnSalvarDanfe);
  setLayout(form);

  // Both clicks run inside vd::runGuarded, as do F2 and the entering of the group; a direct call
  // to the public methods does not.
  connect(BtnConsLogo, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnConsLogoClick(); }); });
  connect(BtnSalvarDanfe, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnSalvarDanfeClick(); }); });
  // The fields whose focus enables the save button. The fax and the logo path also need the filter
  // for their own handling in eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{EdtEmailDanfeEmp, VCli_Fax, EdtTamFonte, EdtCDecimaisProduto,
                                                     EdtCDescVlrUnit, EdtNCopias, EdtCaminhoLogo, EdtSite})
    w->installEventFilter(this);
  // The focus coming into the group from outside is the group's entering.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
    // Moving between two children is no entry, because the widget losing the focus is inside as
    // well; this also keeps the setFocus in GroupBox8Enter from triggering it again. A null antes,
    // as when the application regains the focus, counts as coming from outside.
    if (agora && isAncestorOf(agora) && !(antes && isAncestorOf(antes))) vd::runGuarded([this] { GroupBox8Enter(); });
  });
}

bool GrupoDanfe::eventFilter(QObject* o, QEvent* ev) {
  if (ev->type() == QEvent::FocusIn) {
    BtnSalvarDanfe->setEnabled(true);
    if (o == VCli_Fax) funcoes::AjustaMascaraTelefone(VCli_Fax->maskedText(), VCli_Fax, QStringLiteral("E"));
  } else if (ev->type() == QEvent::FocusOut && o == VCli_Fax) {
    // The text is taken before the mask changes and put back afterwards, so the new mask is chosen
    // from the number typed and then applied to it.
    const QString t = VCli_Fax->maskedText().trimmed();
    VCli_Fax->setEditMask(funcoes::MascaraTelefoneDoTexto(t, {}));
    VCli_Fax->setMaskedText(t);
  } else if (ev->type() == QEvent::KeyPress && o == EdtCaminhoLogo &&
             static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F2) {
    vd::runGuarded([this] { BtnConsLogoClick(); });
    // F2 is consumed here; the other events go on to the field itself through the base class.
    return true;
  }
  return QGroupBox::eventFilter(o, ev);
}

void GrupoDanfe::Carrega(const ConfiguracaoNFe& c, const QStringList& relatorios) {
  EdtEmailDanfeEmp->setText(c.email);
  // The mask is derived from the same trimmed number and set before it, in the order eventFilter
  // uses.
  VCli_Fax->setEditMask(funcoes::MascaraTelefoneDoTexto(c.fax.trimmed(), {}));
  VCli_Fax->setMaskedText(c.fax.trimmed());
  EdtTamFonte->setText(c.tamanhoFonte);
  // A number outside the offered ones, such as 5 for the product decimals, keeps the previous
  // selection, which is "2" on a new group.
  escolhe(EdtCDecimaisProduto, QString::number(c.casasDecimaisProduto));
  escolhe(EdtCDescVlrUnit, QString::number(c.casasDecimaisValorUnitario));
  EdtNCopias->setText(c.copias);
  EdtCaminhoLogo->setText(c.caminhoLogo);
  CKFormularioContinuo->setChecked(c.formularioContinuo);
  CKDescProduto->setChecked(c.imprimeDescPorcentagem);
  CKDetalhamentoEspecifico->setChecked(c.imprimeDetalhamento);
  CKTotalLiquido->setChecked(c.imprimeTotalLiquido);
  EdtSite->setText(c.site);
  Edt_MargemDireita->setText(margem(c.margemDireita));
  Edt_MargemEsquerda->setText(margem(c.margemEsquerda));
  Edt_MargemInferior->setText(margem(c.margemInferior));
  Edt_MargemSuperior->setText(margem(c.margemSuperior));
  cbTipoRelatorio->clear();
  cbTipoRelatorio->addItems(relatorios);
  // Adding items to an empty combo box selects the first one, so the selection is cleared before
  // the search. A saved type without a template in the list then shows as blank instead of as the
  // first template.
  cbTipoRelatorio->setCurrentIndex(-1);
  escolhe(cbTipoRelatorio, c.tipoDanfe);
  BtnSalvarDanfe->setEnabled(false);
}

void GrupoDanfe::GroupBox8Enter() {
  const auto r = e_.conexao().select(QStringLiteral("SELECT EMP_EMAIL FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                     {{"E", e_.argumentos.Empresa}});
  // Without a company row the e-mail from the settings stays; with one, even an empty column
  // replaces it.
  if (!r.rows.isEmpty()) EdtEmailDanfeEmp->setText(r.rows[0][0].toString().trimmed());
  // This focus passes through eventFilter, so entering the group also enables the save button.
  EdtEmailDanfeEmp->setFocus();
}

void GrupoDanfe::BtnConsLogoClick() {
  QFileDialog d(this, QStringLiteral("VENDRINO - Seleção de Logotipo "), vd::programFolder(),
                QStringLiteral("Arquivos BMP (*.bmp)"));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  // A name typed without an extension gets one: "logo" becomes "logo.bmp".
  d.setDefaultSuffix(QStringLiteral("bmp"));
  if (vd::dialogHost().exec(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  EdtCaminhoLogo->setText(d.selectedFiles().first());
  // Setting the path does not enable the save button by itself; the focus on the site does,
  // through eventFilter.
  if (EdtSite->isEnabled()) EdtSite->setFocus();
}

TextosDanfe GrupoDanfe::textos() const {
  TextosDanfe t;
  t.email = EdtEmailDanfeEmp->text();
  // Only the fax is trimmed here, and gravaEmpresa relies on that; the other texts leave as typed.
  t.fax = VCli_Fax->maskedText().trimmed();
  t.tamanhoFonte = EdtTamFonte->text();
  t.casasDecimaisProduto = EdtCDecimaisProduto->currentText();
  t.casasDecimaisValorUnitario = EdtCDescVlrUnit->currentText();
  t.copias = EdtNCopias->text();
  t.caminhoLogo = EdtCaminhoLogo->text();
  t.site = EdtSite->text();
  t.formularioContinuo = CKFormularioContinuo->isChecked();
  t.imprimeDescPorcentagem = CKDescProduto->isChecked();
  t.imprimeDetalhamento = CKDetalhamentoEspecifico->isChecked();
  t.imprimeTotalLiquido = CKTotalLiquido->isChecked();
  t.margemDireita = Edt_MargemDireita->text();
  t.margemEsquerda = Edt_MargemEsquerda->text();
  t.margemInferior = Edt_MargemInferior->text();
  t.margemSuperior = Edt_MargemSuperior->text();
  t.tipoDanfe = cbTipoRelatorio->currentText();
  return t;
}

// The company's e-mail, fax and site follow what was given; its logo only when it had none.
void GrupoDanfe::gravaEmpresa(const TextosDanfe& t) {
  auto& c = e_.conexao();
  const auto r = c.select(QStringLiteral("SELECT EMP_CAMINHOLOGO FROM EMPRESA WHERE EMP_CODIGO = :E"),
                          {{"E", e_.argumentos.Empresa}});
  // The settings have no row to follow, and none is inserted.
  if (r.rows.isEmpty()) return;
  // An empty value means "leave the column alone". A stored logo therefore turns the logo entry
  // into an empty string, and a field left blank in the form does not erase what the row holds.
  const std::pair<const char*, QString> campos[] = {
      {"EMP_CAMINHOLOGO", r.rows[0][0].toString().trimmed().isEmpty() ? t.caminhoLogo.trimmed() : QString()},
      {"EMP_EMAIL", t.email.trimmed()},
      {"EMP_FAX", t.fax},
      {"EMP_SITE", t.site.trimmed()}};
  // The updates, at most four, are committed together.
  vd::Transaction tr(c);
  // A column name cannot be a bound parameter, so it is put into the statement from the fixed list
  // above, while the value is bound.
  for (const auto& [coluna, valor] : campos)
    if (!valor.isEmpty())
      c.execSQL(QStringLiteral("UPDATE EMPRESA SET %1 = :V WHERE EMP_CODIGO = :E").arg(QLatin1String(coluna)),
                {{"V", valor}, {"E", e_.argumentos.Empresa}});
  tr.commit();
}

void GrupoDanfe::BtnSalvarDanfeClick() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.03.002"))) return;
  // One snapshot serves both stores, so the file and the row get the same values.
  const TextosDanfe t = textos();
  // The environment is asked for at the moment of saving; without a replaced callback it is true.
  // The file is written before the row, so an exception in gravaEmpresa leaves the file already
  // changed.
  GravaDanfeINI(e_.pastaPrograma(), e_.argumentos.Empresa, e_.argumentos.TipoNota, t, producao());
  gravaEmpresa(t);
  funcoes::MensagemSistema(QStringLiteral("Configuração Salva com Êxito!"));
  e_.auditoria.LogOperacao({}, {}, QStringLiteral("Configuração do Arquivo de Informações do DANFE."));
  // Reached only when every step before it succeeded; after an exception the button stays enabled
  // and the save can be repeated.
  BtnSalvarDanfe->setEnabled(false);
}

}  // namespace nfevendrino
