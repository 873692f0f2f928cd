// The backup copy window of the local tables: the table files of an origin folder into one compressed
// archive ("RUVIROZOR.bck") in a destination folder, and the restore of such an archive back into a folder.
#pragma once

#include <QDialog>
#include <memory>

#include "util/backupfile.h"
#include "util/prompts.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vd::util {

class TFProcessaBackup;

class TFBackup : public QDialog {
 public:
  explicit TFBackup(Prompts& prompts, QWidget* parent = nullptr);
  ~TFBackup() override;

  QLineEdit *DiretorioOrigem, *DiretorioDestino;
  QRadioButton *VTotal, *VParcial;
  QPushButton *Backup, *Restaurar, *Sair;
  BackupFile Copia;

  void BackupClick();
  void RestaurarClick();
  bool CopiaProgress(const QString& file, int percent);
  bool CopiaNeedDisk(int disk);
  void CancelClick();  // "Cancelar" of the progress window

  QString Operacao;
  bool Prosseguir = false;
  int Disco = 1;
  // The progress window of the run in hand (null between runs).
  TFProcessaBackup* progress() const { return progress_.get(); }

 private:
  void openProgress(const QString& title);
  QString archiveIn(const QString& folder) const;

  Prompts& prompts_;
  std::unique_ptr<TFProcessaBackup> progress_;
};

}  // namespace vd::util
