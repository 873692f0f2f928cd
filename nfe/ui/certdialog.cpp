/*
 * Lets the user pick one certificate from a list and hands back its serial number. The constructor
 * fills one grid row per certificate in list order, and the choice is read back by using the
 * current row as an index into the dialog's own copy of that list. Sorting the grid would break
 * this link.
 */
#include "nfe/ui/certdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/dialogs.h"

namespace vd::nfe {

TFSelecionaCertificado::TFSelecionaCertificado(const QList<InfoCertificado>& lista, QWidget* parent)
    : QDialog(parent), lista_(lista) {
  setObjectName(QStringLiteral("TFSelecionaCertificado"));
  setWindowTitle(QStringLiteral("Certificado(s) Digital(is) disponível(is)"));
  auto* layout = new QVBoxLayout(this);
  LblTexto = new QLabel(QStringLiteral("Selecione o Certificado Digital para uso no aplicativo"), this);
  LblTexto->setObjectName(QStringLiteral("LblTexto"));
  layout->addWidget(LblTexto);
  GridCertificados = new QTableWidget(int(lista.size()), 4, this);
  GridCertificados->setObjectName(QStringLiteral("GridCertificados"));
  GridCertificados->setHorizontalHeaderLabels({QStringLiteral("Emitido para"), QStringLiteral("CNPJ"),
                                               QStringLiteral("Validade"), QStringLiteral("Número de Série")});
  GridCertificados->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridCertificados->setSelectionMode(QAbstractItemView::SingleSelection);
  GridCertificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridCertificados->verticalHeader()->hide();
  for (int i = 0; i < lista.size(); ++i) {
    const InfoCertificado& c = lista[i];
    // Takes what follows the first "CN=" up to the next ", ": "C=BR, CN=EMPRESA B" gives "EMPRESA
    // B". Without a CN the result is empty and the full holder text is shown instead.
    QString cn = c.titular.section(QStringLiteral("CN="), 1).section(QStringLiteral(", "), 0, 0);
    GridCertificados->setItem(i, 0, new QTableWidgetItem(cn.isEmpty() ? c.titular : cn));
    GridCertificados->setItem(i, 1, new QTableWidgetItem(c.cnpj));
    GridCertificados->setItem(i, 2, new QTableWidgetItem(c.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    GridCertificados->setItem(i, 3, new QTableWidgetItem(c.serie));
  }
  // Preselecting the first row lets OK return a serial without a click on the grid.
  if (!lista.isEmpty()) GridCertificados->selectRow(0);
  layout->addWidget(GridCertificados);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->setObjectName(QStringLiteral("Botoes"));
  botoes->button(QDialogButtonBox::Ok)->setEnabled(!lista.isEmpty());
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(GridCertificados, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  layout->addWidget(botoes);
}

QString TFSelecionaCertificado::SerieEscolhida() const {
  // The current row is -1 while nothing is current, as with an empty list, and that gives an empty
  // serial.
  const int row = GridCertificados->currentRow();
  return row >= 0 && row < lista_.size() ? lista_[row].serie : QString();
}

QString SelecionarCertificadoDialogo(const QList<InfoCertificado>& lista) {
  // A widget needs a QApplication; under a plain QCoreApplication or none the cast fails and the
  // result is the same as a cancelled dialog.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  TFSelecionaCertificado dlg(lista);
  return vd::dialogHost().exec(dlg) == QDialog::Accepted ? dlg.SerieEscolhida() : QString();
}

}  // namespace vd::nfe
