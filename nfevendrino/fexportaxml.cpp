/*
 * Copies the XML file of each listed access key from the "XMLs" folder under the origin to a
 * folder typed by the operator, and records the operation in the audit log. The constructor only
 * stores the list and the period and builds the widgets; all the work happens in the click on the
 * copy button. The loop runs in the interface thread and lets events through after every key, so
 * the inputs are disabled while it lasts. The period serves the audit text alone and does not
 * filter the keys.
 */
#include "nfevendrino/fexportaxml.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

// The strings and the list are taken by value and moved into members, so later changes on the
// caller's side do not reach the dialog. The issuer is held by reference and must outlive it.
TFExportaXML::TFExportaXML(EmissorNFe& emissor, QString origem, QStringList chaves, QString dataInicial,
                           QString dataFinal, QWidget* parent)
    : QDialog(parent),
      e_(emissor),
      origem_(std::move(origem)),
      chaves_(std::move(chaves)),
      dataInicial_(std::move(dataInicial)),
      dataFinal_(std::move(dataFinal)) {
  setObjectName(QStringLiteral("FExportaXML"));
  setWindowTitle(QStringLiteral("VENDRINO - Exportação de Arquivos XML's"));
  Edt_Destino = nomeado(new QLineEdit(QStringLiteral("C:\\"), this), "Edt_Destino");
  BTCopiar = nomeado(new QPushButton(QStringLiteral("&Copiar"), this), "BTCopiar");
  BTCopiar->setAutoDefault(false);
  LBOrigem = nomeado(new QLabel(this), "LBOrigem");
  LBDestino = nomeado(new QLabel(this), "LBDestino");
  Gauge1 = nomeado(new QProgressBar(this), "Gauge1");
  Gauge1->setValue(0);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Destino dos Arquivos XML's"), Edt_Destino);
  form->addRow(QStringLiteral("Origem"), LBOrigem);
  form->addRow(QStringLiteral("Destino"), LBDestino);
  form->addRow(QStringLiteral("Progresso"), Gauge1);
  auto* l = new QVBoxLayout(this);
  l->addLayout(form);
  l->addWidget(BTCopiar);
  connect(BTCopiar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BTCopiarClick(); }); });
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
}

void TFExportaXML::BTCopiarClick() {
  const QString destino = Edt_Destino->text().trimmed();
  // Files go to the mapped path, while `destino` keeps the text as typed for the audit row.
  const QDir pasta(vd::mapWindowsPath(destino));
  if (!pasta.exists()) QDir().mkdir(pasta.path());
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               QStringLiteral("Deseja realmente copiar os arquivos XMLs para a pasta?"))) {
    Edt_Destino->setFocus();
    return;
  }
  BTCopiar->setEnabled(false);
  Edt_Destino->setEnabled(false);
  // One step per key, counting those that are skipped: three keys give a range of 0 to 3, and the
  // bar ends at 3.
  Gauge1->setRange(0, int(chaves_.size()));
  const QDir xmls(QDir(origem_).filePath(QStringLiteral("XMLs")));
  int n = 0;
  for (const QString& chave : chaves_) {
    const QString nome = chave.trimmed() + QStringLiteral("-NFe.xml");
    const QString de = xmls.filePath(nome);
    const QString para = pasta.filePath(nome);
    LBOrigem->setText(de);
    LBDestino->setText(para);
    // A missing source or a file already there is left as it is.
    if (!chave.trimmed().isEmpty() && QFile::exists(de) && !QFile::exists(para)) QFile::copy(de, para);
    Gauge1->setValue(++n);
    // Lets the labels and the bar repaint between files. With the button disabled above, a click
    // handled here cannot start a second copy inside this one.
    vd::dialogHost().processEvents();
  }
  Gauge1->setValue(0);
  // The blank date mask needs its own comparison, because trimming it still leaves the slashes.
  // Only the initial date decides whether a period is mentioned.
  const bool semPeriodo = dataInicial_.trimmed().isEmpty() || dataInicial_ == u"  /  /    ";
  // The parentheses make the destination follow either wording. Without a period and with the
  // default folder the text is "Copiado Arquivo(s) XML. Para o Diretório: C:\".
  e_.auditoria.LogOperacao({}, {},
                           (semPeriodo ? QStringLiteral("Copiado Arquivo(s) XML.")
                                       : QStringLiteral("Copiado Arquivo(s) XML do Periodo ") + dataInicial_ +
                                             QStringLiteral(" a ") + dataFinal_ + u'.') +
                               QStringLiteral(" Para o Diretório: ") + destino);
  funcoes::MensagemSistema(QStringLiteral("Operação concluída com sucesso!"));
  BTCopiar->setEnabled(true);
  Edt_Destino->setEnabled(true);
}

}  // namespace nfevendrino
