/*
 * Wraps a line edit and a small button in one row widget, and a click writes the path picked in a
 * dialog back into the edit.
 */
#include "util/chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vd::util {

QWidget* withChooser(QLineEdit* edit, bool folder, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* b = new QToolButton(row);
  b->setText(QStringLiteral("..."));
  b->setFocusPolicy(Qt::NoFocus);
  // The layout reparents the edit to the row, which then owns it.
  h->addWidget(edit);
  h->addWidget(b);
  QObject::connect(b, &QToolButton::clicked, edit, [edit, folder] {
    const QString chosen = folder ? QFileDialog::getExistingDirectory(edit, QString(), edit->text())
                                  : QFileDialog::getOpenFileName(edit, QString(), edit->text());
    // A cancelled dialog returns an empty string, which leaves the typed text as it was.
    if (!chosen.isEmpty()) edit->setText(QDir::toNativeSeparators(chosen));
  });
  return row;
}

}  // namespace vd::util
