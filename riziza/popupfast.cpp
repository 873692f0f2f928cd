/*
 * Builds one button per file name and runs the caller's function on a click while the dialog is
 * still open, closing it afterwards.
 */
#include "riziza/popupfast.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"

namespace riziza {

// Each button keeps its own copy of the function and of its file name. An empty list gives a
// dialog without buttons.
TFPopUpFast::TFPopUpFast(const QStringList& arquivos, std::function<void(const QString&)> clique, QWidget* parent)
    : vd::SuiteDialog(parent) {
  setObjectName(QStringLiteral("TFPopUpFast"));
  setWindowTitle(QStringLiteral("Selecione um Relatório"));
  setMinimumSize(264, 133);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < arquivos.size(); ++i) {
    auto* entrada = new QPushButton(arquivos[i], this);
    entrada->setObjectName(QStringLiteral("PopFast%1").arg(i));
    entrada->setProperty("tag", i);
    layout->addWidget(entrada);
    // The list closes however the print ends: it printed, or it told why not.
    connect(entrada, &QPushButton::clicked, this, [this, clique, nome = arquivos[i]] {
      vd::runGuarded([&] { clique(nome); });
      accept();
    });
  }
}

void TFPopUpFast::Mostra(const QStringList& arquivos, const std::function<void(const QString&)>& clique,
                         QWidget* parent) {
  TFPopUpFast d(arquivos, clique, parent);
  // A blocked input would leave the modal list unanswerable; it is not blocked again afterwards.
  vd::inputGate().unblock();
  vd::dialogHost().exec(d);
}

}  // namespace riziza
