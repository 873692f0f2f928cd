/*
 * Builds a passive dialog of two labels, a 0 to 100 bar and a cancel button. Whoever runs the work
 * fills the public widgets and sets onCancel.
 */
#include "util/processabackup.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::util {

TFProcessaBackup::TFProcessaBackup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFProcessaBackup"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(Label1);
  v->addWidget(Label2);
  v->addWidget(ProgressBar1);
  v->addWidget(Button1, 0, Qt::AlignHCenter);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // Read at click time, so onCancel may be set or replaced after construction; while it is empty
    // the click does nothing and the dialog stays open.
    if (onCancel) onCancel();
  });
}

}  // namespace vd::util
