#pragma once
// "Selecione um Relatório": the print models of a folder, one entry each; a click on an entry hands its file
// name to the caller and closes the list. Closing it picks nothing.
#include <QStringList>
#include <functional>

#include "platform/ui/dialogs.h"

namespace riziza {

class TFPopUpFast : public vd::SuiteDialog {
 public:
  TFPopUpFast(const QStringList& arquivos, std::function<void(const QString&)> clique, QWidget* parent = nullptr);

  // Shows the list modally (through the dialog service) with the input released.
  static void Mostra(const QStringList& arquivos, const std::function<void(const QString&)>& clique,
                     QWidget* parent = nullptr);
};

}  // namespace riziza
