// The progress window of a backup archive copy or restore: the file in hand, where from and where to, the
// percentage done and "Cancelar".
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vd::util {

class TFProcessaBackup : public QDialog {
 public:
  explicit TFProcessaBackup(QWidget* parent = nullptr);
  QLabel *Label1, *Label2;
  QProgressBar* ProgressBar1;
  QPushButton* Button1;
  // What "Cancelar" does (the copy window asks and stops the run).
  std::function<void()> onCancel;
};

}  // namespace vd::util
