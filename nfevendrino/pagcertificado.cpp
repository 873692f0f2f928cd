// An A1 certificate is taken into the user's certificate store when it is saved, from the file the page names and
// with the password typed: a wrong password or a file of another certificate is told then, not at the first
// signing. The password and the CSC are kept as certificado.h says.
#include "nfevendrino/pagcertificado.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "nfe/document/signing/dferepositorio.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/grupodanfe.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Hands the same edit back, so it can be wrapped in the call that creates and names it.
QLineEdit* oculto(QLineEdit* e, int tamanho) {
  e->setEchoMode(QLineEdit::Password);
  e->setMaxLength(tamanho);
  return e;
}

QHBoxLayout* comBotao(QLineEdit* edit, QPushButton* botao) {
  auto* l = new QHBoxLayout;
  l->addWidget(edit);
  l->addWidget(botao);
  return l;
}

const QString kTitulo = QStringLiteral("VENDRINO");

}  // namespace

// Builds both certificate tabs, the environment choice and the DANFE group, then connects them and
// starts on A1. The stored certificate is not read here but in `TCertificadoEnter`.
PaginaCertificado::PaginaCertificado(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QWidget* parent)
    : QWidget(parent), e_(emissor), nfe_(componente) {
  setObjectName(QStringLiteral("TCertificado"));
  RbA1 = nomeado(new QRadioButton(QStringLiteral("A1"), this), "RbA1");
  RbA3 = nomeado(new QRadioButton(QStringLiteral("A3"), this), "RbA3");
  PCertificado = nomeado(new QTabWidget(this), "PCertificado");

  // Created without a parent; the tab widget takes ownership in addTab. The A3 tab is made the
  // same way.
  auto* abaA1 = nomeado(new QWidget, "TabA1");
  GbA1 = nomeado(new QGroupBox(QStringLiteral("Certificado A1"), abaA1), "GbA1");
  EdtCaminho = nomeado(new QLineEdit(GbA1), "EdtCaminho");
  BCons_Certificado = nomeado(new QPushButton(QStringLiteral("..."), GbA1), "BCons_Certificado");
  // 32767 is QLineEdit's own default limit, so the password is hidden but not shortened; the CSC
  // edits are held to 36 characters.
  EdtSenha = nomeado(oculto(new QLineEdit(GbA1), 32767), "EdtSenha");
  EdtNumSerieA1 = nomeado(new QLineEdit(GbA1), "EdtNumSerieA1");
  Btn_ConSerieA1 = nomeado(new QPushButton(QStringLiteral("..."), GbA1), "Btn_ConSerieA1");
  GbCSCA1 = nomeado(new QGroupBox(QStringLiteral("Código de Segurança do Contribuinte - CSC"), GbA1), "GbCSCA1");
  VCert_NumeroTokenA1 = nomeado(new QLineEdit(GbCSCA1), "VCert_NumeroTokenA1");
  VCert_CSCTokenA1 = nomeado(oculto(new QLineEdit(GbCSCA1), 36), "VCert_CSCTokenA1");
  auto* a1 = new QFormLayout(GbA1);
  a1->addRow(QStringLiteral("Caminho"), comBotao(EdtCaminho, BCons_Certificado));
  a1->addRow(QStringLiteral("Senha"), EdtSenha);
  a1->addRow(QStringLiteral("Numero de Série"), comBotao(EdtNumSerieA1, Btn_ConSerieA1));
  a1->addRow(GbCSCA1);
  (new QVBoxLayout(abaA1))->addWidget(GbA1);

  auto* abaA3 = nomeado(new QWidget, "TabA3");
  GbA3 = nomeado(new QGroupBox(QStringLiteral("Certificado A3"), abaA3), "GbA3");
  EdtNumSerieA3 = nomeado(new QLineEdit(GbA3), "EdtNumSerieA3");
  Btn_ConsSerieA3 = nomeado(new QPushButton(QStringLiteral("..."), GbA3), "Btn_ConsSerieA3");
  GbCSCA3 = nomeado(new QGroupBox(QStringLiteral("Código de Segurança do Contribuinte - CSC"), GbA3), "GbCSCA3");
  VCert_NumeroTokenA3 = nomeado(new QLineEdit(GbCSCA3), "VCert_NumeroTokenA3");
  VCert_CSCTokenA3 = nomeado(oculto(new QLineEdit(GbCSCA3), 36), "VCert_CSCTokenA3");
  auto* a3 = new QFormLayout(GbA3);
  a3->addRow(QStringLiteral("Numero de Série"), comBotao(EdtNumSerieA3, Btn_ConsSerieA3));
  a3->addRow(GbCSCA3);
  (new QVBoxLayout(abaA3))->addWidget(GbA3);

  for (QGroupBox* g : {GbCSCA1, GbCSCA3}) {
    auto* l = new QFormLayout(g);
    QLineEdit* numero = g == GbCSCA1 ? VCert_NumeroTokenA1 : VCert_NumeroTokenA3;
    // Room for six digits, with underscores shown for those still open. text() leaves the blanks
    // out, so an untouched field reads as empty in the checks made when saving.
    numero->setInputMask(QStringLiteral("999999;_"));
    l->addRow(QStringLiteral("Número"), numero);
    l->addRow(QStringLiteral("Código de Segurança - CSC"), g == GbCSCA1 ? VCert_CSCTokenA1 : VCert_CSCTokenA3);
  }
  PCertificado->addTab(abaA1, QStringLiteral("A1"));
  PCertificado->addTab(abaA3, QStringLiteral("A3"));
  Btn_GravarCertificado =
      nomeado(new QPushButton(QStringLiteral("Gravar Certificado Digital"), this), "Btn_GravarCertificado");

  RDProducao = nomeado(new QRadioButton(QStringLiteral("Produção"), this), "RDProducao");
  RdHomologacao = nomeado(new QRadioButton(QStringLiteral("Homologação"), this), "RdHomologacao");
  auto* ambiente = nomeado(new QGroupBox(QStringLiteral("Ambiente"), this), "GbAmbiente");
  auto* la = new QHBoxLayout(ambiente);
  // Adding the buttons to this layout makes the group box their parent. Radio buttons exclude each
  // other within one parent, so choosing the environment does not uncheck A1 or A3.
  la->addWidget(RDProducao);
  la->addWidget(RdHomologacao);
  Danfe = new GrupoDanfe(e_, this);
  // Asked whenever the group needs it, not copied now. While neither button is checked the answer
  // is production.
  Danfe->producao = [this] { return !RdHomologacao->isChecked(); };

  auto* tipo = new QHBoxLayout;
  tipo->addWidget(RbA1);
  tipo->addWidget(RbA3);
  tipo->addStretch();
  auto* certificado = new QVBoxLayout;
  certificado->addLayout(tipo);
  certificado->addWidget(PCertificado);
  certificado->addWidget(ambiente);
  certificado->addWidget(Btn_GravarCertificado);
  certificado->addStretch();
  auto* pagina = new QHBoxLayout(this);
  pagina->addLayout(certificado);
  pagina->addWidget(Danfe);

  // Wraps a click handler so that it runs inside `runGuarded`. The method pointer is captured by
  // value because the slot outlives this constructor.
  const auto guardado = [this](void (PaginaCertificado::*f)()) {
    return [this, f] { vd::runGuarded([this, f] { (this->*f)(); }); };
  };
  connect(RbA1, &QRadioButton::clicked, this, guardado(&PaginaCertificado::RbA1Click));
  connect(RbA3, &QRadioButton::clicked, this, guardado(&PaginaCertificado::RbA3Click));
  connect(BCons_Certificado, &QPushButton::clicked, this, guardado(&PaginaCertificado::BCons_CertificadoClick));
  connect(Btn_ConSerieA1, &QPushButton::clicked, this, guardado(&PaginaCertificado::Btn_ConSerieA1Click));
  connect(Btn_ConsSerieA3, &QPushButton::clicked, this, guardado(&PaginaCertificado::Btn_ConsSerieA3Click));
  connect(Btn_GravarCertificado, &QPushButton::clicked, this, guardado(&PaginaCertificado::Btn_GravarCertificadoClick));
  for (QRadioButton* r : {RDProducao, RdHomologacao})
    connect(r, &QRadioButton::clicked, this, [this, r] {
      // The callback is optional. It hangs on `clicked`, which comes from the user's click and not
      // from setChecked, so `MostraAmbiente` can show an environment without reporting it as a
      // change.
      if (aoMudarAmbiente) aoMudarAmbiente(r == RDProducao);
    });
  connect(PCertificado, &QTabWidget::currentChanged, this, [this] { mostraCSC(); });
  // The save button is watched for typed characters, the edits for focus and F2.
  for (QWidget* w :
       std::initializer_list<QWidget*>{EdtCaminho, EdtSenha, EdtNumSerieA1, VCert_NumeroTokenA1, VCert_CSCTokenA1,
                                       EdtNumSerieA3, VCert_NumeroTokenA3, VCert_CSCTokenA3, Btn_GravarCertificado})
    w->installEventFilter(this);
  RbA1->setChecked(true);
  // setChecked emits no `clicked`, so the tab and the enabled state have to be set by this call.
  escolheTipo(true);
}

// Handles three things for the watched widgets: focus in an edit enables saving, leaving a CSC
// number rewrites it, and certain keys act as buttons. What it does not consume goes on to the
// widget.
bool PaginaCertificado::eventFilter(QObject* o, QEvent* ev) {
  // The save button is left out, since its own focus says nothing about an edit being visited.
  if (ev->type() == QEvent::FocusIn && o != Btn_GravarCertificado) {
    Btn_GravarCertificado->setEnabled(true);
  } else if (ev->type() == QEvent::FocusOut && (o == VCert_NumeroTokenA1 || o == VCert_NumeroTokenA3)) {
    auto* edit = static_cast<QLineEdit*>(o);
    // A blank number stays blank, so the check for missing fields can still find it.
    if (!edit->text().trimmed().isEmpty()) edit->setText(NumeroTokenCSC(edit->text()));
  } else if (ev->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(ev);
    // F2 opens the same search as the "..." button beside the edit. It is consumed only on those
    // three edits; elsewhere the key goes on to the widget.
    if (k->key() == Qt::Key_F2) {
      if (o == EdtCaminho) vd::runGuarded([this] { BCons_CertificadoClick(); });
      if (o == EdtNumSerieA1) vd::runGuarded([this] { Btn_ConSerieA1Click(); });
      if (o == EdtNumSerieA3) vd::runGuarded([this] { Btn_ConsSerieA3Click(); });
      return o == EdtCaminho || o == EdtNumSerieA1 || o == EdtNumSerieA3;
    }
    // A character typed on the save button saves, as a click would.
    if (o == Btn_GravarCertificado && !k->text().isEmpty() && k->text()[0].isPrint()) {
      vd::runGuarded([this] { Btn_GravarCertificadoClick(); });
      // The space bar is printable too: consuming the key press here keeps the button from making
      // its own click of it and saving a second time.
      return true;
    }
  }
  return QWidget::eventFilter(o, ev);
}

void PaginaCertificado::MostraAmbiente(bool producao) {
  (producao ? RDProducao : RdHomologacao)->setChecked(true);
}

// The CSC belongs to the NFC-e, so both groups show only for type "NC". The type is read at each
// call.
void PaginaCertificado::mostraCSC() {
  const bool nfce = e_.argumentos.TipoNota == u"NC";
  GbCSCA1->setVisible(nfce);
  GbCSCA3->setVisible(nfce);
}

// Switches the page between A1 and A3 and empties the certificate edits of both, so values must be
// filled in after this call, not before. The CSC edits keep their text. Saving stays off until an
// edit receives the focus.
void PaginaCertificado::escolheTipo(bool a1) {
  Btn_GravarCertificado->setEnabled(false);
  for (QLineEdit* e : {EdtCaminho, EdtSenha, EdtNumSerieA1, EdtNumSerieA3}) e->clear();
  PCertificado->setTabVisible(0, a1);
  PCertificado->setTabVisible(1, !a1);
  PCertificado->setCurrentIndex(a1 ? 0 : 1);
  GbA1->setEnabled(a1);
  GbA3->setEnabled(!a1);
  EdtNumSerieA3->setEnabled(!a1);
  Btn_ConsSerieA3->setEnabled(!a1);
  mostraCSC();
}

void PaginaCertificado::RbA1Click() {
  escolheTipo(true);
}

void PaginaCertificado::RbA3Click() {
  escolheTipo(false);
}

void PaginaCertificado::aplicaRegistro(const CertificadoNFe& c) {
  const bool a1 = c.tipo == u"A1";
  (a1 ? RbA1 : RbA3)->setChecked(true);
  // Must come before the texts below, because it clears the edits they go into.
  escolheTipo(a1);
  if (a1) {
    EdtCaminho->setText(c.caminho);
    EdtSenha->setText(c.senha);
    EdtNumSerieA1->setText(c.serie);
  } else {
    EdtNumSerieA3->setText(c.serie);
  }
  (a1 ? VCert_NumeroTokenA1 : VCert_NumeroTokenA3)->setText(c.idCSC);
  (a1 ? VCert_CSCTokenA1 : VCert_CSCTokenA3)->setText(c.csc);
}

// Fills the page from the stored record when its type is one it can show; otherwise the edits stay
// as they are. The component is loaded in both cases, and saving is turned off last, so that
// opening the page does not count as an edit.
void PaginaCertificado::TCertificadoEnter() {
  if (const auto c = LeCertificado(e_); c && (c->tipo == u"A1" || c->tipo == u"A3")) aplicaRegistro(*c);
  CarregaCertificado(e_, nfe_);
  Btn_GravarCertificado->setEnabled(false);
}

void PaginaCertificado::BCons_CertificadoClick() {
  QFileDialog d(this, QStringLiteral("Selecione o Certificado"), vd::programFolder(),
                QStringLiteral("Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix(QStringLiteral("pfx"));
  // Cancelling leaves the path and the password untouched.
  if (vd::dialogHost().exec(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  EdtCaminho->setText(d.selectedFiles().first());
  // The password edit's focus also enables saving, through the event filter.
  EdtSenha->setFocus();
}

// `SeletorCertificado` gives a function, called at once with the certificates listed from the
// configured folder and PKCS#11 module. Both callers write its answer straight into their serial
// edit.
QString PaginaCertificado::selecionaSerie() {
  const auto& c = nfe_.Configuracoes().Certificados();
  const vd::nfe::RepositorioCertificados repo(c.PastaCertificados(), c.ModuloPKCS11());
  return vd::nfe::TDFeRepositorio::SeletorCertificado()(repo.Listar());
}

void PaginaCertificado::Btn_ConSerieA1Click() {
  EdtNumSerieA1->setText(selecionaSerie());
  // Enabled before the focus is set: a disabled button cannot take it, and the event filter does
  // not enable the button for its own focus.
  Btn_GravarCertificado->setEnabled(true);
  Btn_GravarCertificado->setFocus();
}

void PaginaCertificado::Btn_ConsSerieA3Click() {
  EdtNumSerieA3->setText(selecionaSerie());
  // Here the focus goes to the edit, and the event filter enables saving from that.
  EdtNumSerieA3->setFocus();
}

// Returns true when saving may go on, which includes having no file to import. Before each false
// the user has been told why and the focus is on the edit to correct.
bool PaginaCertificado::importaA1(const CertificadoNFe& novo) {
  QFile f(vd::mapWindowsPath(novo.caminho));
  if (!f.exists()) return true;  // the certificate may be in the store already
  if (!f.open(QIODevice::ReadOnly)) {
    funcoes::MensagemSistema(QStringLiteral("Não foi possível ler o arquivo do certificado: ") + novo.caminho);
    EdtCaminho->setFocus();
    return false;
  }
  const auto& c = nfe_.Configuracoes().Certificados();
  vd::nfe::RepositorioCertificados repo(c.PastaCertificados(), c.ModuloPKCS11());
  try {
    const auto info = repo.ImportarPFX(f.readAll(), novo.senha);
    // Both serials are normalized, so a difference in writing alone does not count. The file's
    // serial is known only from the import, so the comparison has to follow it.
    if (vd::nfe::RepositorioCertificados::NormalizarSerie(info.serie) !=
        vd::nfe::RepositorioCertificados::NormalizarSerie(novo.serie)) {
      funcoes::MensagemSistema(QStringLiteral("O Numero de Série informado não é o do certificado do arquivo (") +
                               info.serie + QStringLiteral("). Por favor verifique."));
      EdtNumSerieA1->setFocus();
      return false;
    }
  } catch (const std::exception& ex) {
    funcoes::MensagemSistema(QString::fromUtf8(ex.what()));
    // A failed import sends the user to the password, whatever the exception was.
    EdtSenha->setFocus();
    return false;
  }
  return true;
}

// Saves in a fixed order: ask about replacing, import the A1 file, write the record, load it into
// the component. Each step runs only when the one before succeeded, so a refused file leaves the
// stored certificate as it was.
bool PaginaCertificado::salva() {
  const bool a1 = RbA1->isChecked();
  // The values go to the structure by position: type, serial, password, path, CSC number, CSC. An
  // A3 certificate is stored with empty password and path. The password and the CSC are not
  // trimmed, since a space may be part of them.
  const CertificadoNFe novo{a1 ? QStringLiteral("A1") : QStringLiteral("A3"),
                            (a1 ? EdtNumSerieA1 : EdtNumSerieA3)->text().trimmed(),
                            a1 ? EdtSenha->text() : QString(),
                            a1 ? EdtCaminho->text().trimmed() : QString(),
                            NumeroTokenCSC((a1 ? VCert_NumeroTokenA1 : VCert_NumeroTokenA3)->text().trimmed()),
                            (a1 ? VCert_CSCTokenA1 : VCert_CSCTokenA3)->text()};
  // Asked only when the company already has a certificate; a first one is saved without a
  // question.
  if (LeCertificado(e_) &&
      !funcoes::PerguntaSimNao(kTitulo, QStringLiteral("Já existe um certificado cadastrado para essa empresa! Deseja "
                                                       "desativar o certificado anterior e ativar o novo?"))) {
    funcoes::MensagemSistema(QStringLiteral("Operação Cancelada com êxito!"));
    return false;
  }
  if (a1 && !importaA1(novo)) return false;
  try {
    GravaCertificado(e_, novo);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  // Reads back what was just written, so the component works with the new certificate without a
  // restart.
  CarregaCertificado(e_, nfe_);
  funcoes::MensagemSistema(QStringLiteral("Certificado gravado com êxito"));
  return true;
}

// Checks the user's right, then the required fields, then saves and asks about the DANFE. The
// right comes first, so a user without it learns nothing of the fields and changes nothing.
void PaginaCertificado::Btn_GravarCertificadoClick() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.03.001"))) return;
  const bool a1 = RbA1->isChecked();
  const bool nfce = e_.argumentos.TipoNota == u"NC";
  // Rows stand in the order they are checked, and the first missing one is told. A1 needs serial,
  // password and path, A3 only the serial; "NC" adds the two CSC fields to either, so A1 with "NC"
  // requires all five.
  const struct {
    QLineEdit* edit;
    bool exigido;
    const char* aviso;
  } campos[] = {
      {a1 ? EdtNumSerieA1 : EdtNumSerieA3, true, "Por Favor Informe o Numero de Série do Certificado."},
      {EdtSenha, a1, "Por Favor Informe a Senha do Certificado."},
      {EdtCaminho, a1, "Por Favor Informe o Caminho do Certificado."},
      {a1 ? VCert_NumeroTokenA1 : VCert_NumeroTokenA3, nfce,
       "Por Favor Informe o Numero do Código de Segurança do Contribuinte - CSC"},
      {a1 ? VCert_CSCTokenA1 : VCert_CSCTokenA3, nfce, "Por Favor Informe o Código de Segurança do Contribuinte - CSC"},
  };
  bool faltou = false;
  for (const auto& c : campos) {
    // An edit holding only spaces counts as missing.
    if (!c.exigido || !c.edit->text().trimmed().isEmpty()) continue;
    funcoes::MensagemSistema(QString::fromUtf8(c.aviso));
    if (c.edit->isEnabled() && c.edit->isVisibleTo(this)) {
      // The user stays on the page at the missing field, with saving still enabled.
      c.edit->setFocus();
      return;
    }
    faltou = true;  // an edit that cannot take the focus: nothing saved, the DANFE question still comes
    break;
  }
  // `salva` has already told the reason, so a refusal or failure ends here without the DANFE
  // question.
  if (!faltou && !salva()) return;
  // "No" leaves for the operations page when that callback is set; "yes" keeps the user here,
  // beside the DANFE group.
  if (!funcoes::PerguntaSimNao(kTitulo, QStringLiteral("Deseja efetuar a manutenção da impressão do Danfe?")) &&
      irParaOperacoes)
    irParaOperacoes();
  Btn_GravarCertificado->setEnabled(false);
}

}  // namespace nfevendrino
