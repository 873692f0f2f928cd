// FdbBackup's window: the settings of the backups, the schedule of up to four times of day, the backup on
// request (also the automatic one util asks for before a database update), the restore of one database and
// the log of each run. It hides itself after half a minute without use while a notification-area icon can
// bring it back.
#pragma once

#include <QMainWindow>

#include "fdbbackup/settings.h"
#include "util/prompts.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace vd::fdbbackup {

class TFPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  // `argument`: the command line's "True" or "False" (util's), empty when none.
  TFPrincipal(const QString& programFolder, const QString& argument, util::Prompts& prompts, QWidget* parent = nullptr);
  ~TFPrincipal() override;

  QLineEdit *EdtFirebird, *EdtUsuario, *EdtSenha;
  QCheckBox* chkCamAlt;
  QGroupBox *GrpCaminhos, *PnlBackup, *PnlRestauracao;
  QLineEdit *EdtHora, *EdtHora2, *EdtHora3, *EdtHora4;
  QLineEdit *EdtDestinoAlt1, *EdtDestinoAlt2, *EdtDestinoAltB1, *EdtDestinoAltB2;
  QPushButton *BtnAtivar, *BtnFazBack, *Btn1;
  QLabel *ShapeVermelho, *ShapeVerde, *LblUltimaRest, *StatusPanel;
  QLineEdit *EdtBanco, *EdtArquivoBackup;
  QPlainTextEdit* MmoLog;
  QTimer *TTempoVerificaDor, *Timer1;

  void FormShow();
  void BtnAtivarClick();
  void BtnFazBackClick();
  // `requested`: the user asked for it (a failure is then shown in a box; the schedule only logs it).
  void FazBackup(bool requested = false);
  void Btn1Click();
  void TTempoVerificaDorTimer();
  void Timer1Timer();
  void chkCamAltClick();
  void MenuBackupClick();
  void MenuRestauracaoClick();
  void AbrirClick();
  void MinimizarClick();
  void FinalizarClick();

  bool scheduleActive() const;
  bool automaticMode() const { return automatico_; }
  int idleCount() const { return idle_; }
  // Set once the program is to end, with its exit code (0 after a good automatic backup).
  bool ended() const { return ended_; }
  int exitCode() const { return exitCode_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void buildWindow();
  void buildTrayIcon();
  void fillFromSettings();
  Settings settingsFromBoxes() const;
  bool activate();
  void deactivate();
  bool connectionOpens();
  void setLights(bool on);
  void showStatus(const QString& text);
  void endProgram(int code);

  QString folder_;
  QString argument_;
  util::Prompts& prompts_;
  Settings loaded_;  // the database paths of the aliases, read at start
  QSystemTrayIcon* tray_ = nullptr;
  bool automatico_ = false;
  bool firstShow_ = true;
  bool ended_ = false;
  int exitCode_ = 0;
  int idle_ = 0;
};

// The BIN box's text when "config.ini" names no folder: the folder of the `gbak` found on the search path,
// else the server's usual folder.
QString defaultBinFolder();

}  // namespace vd::fdbbackup
