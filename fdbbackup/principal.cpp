/*
 * Drives backups and restores from one window, on the window's own thread. The boxes are filled
 * once from the stored settings; from then on settingsFromBoxes gathers them for each action, and
 * they are saved when the schedule is activated or a backup is requested. TTempoVerificaDor
 * compares the clock with the four times while the schedule is active, and Timer1 counts the idle
 * seconds before the window hides. Requested and scheduled backups meet in FazBackup, which halts
 * both timers for the length of the run. An automatic request found when the window is shown goes
 * through the same path and then ends the program through endProgram with an exit code.
 */
#include "fdbbackup/principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "fdbbackup/backuprun.h"
#include "platform/core/clock.h"
#include "util/chooser.h"
#include "util/updatedriver.h"

namespace vd::fdbbackup {

namespace {

// Has to stay below a minute: the tick compares hours and minutes only, so a longer interval could
// step over a set time.
constexpr int kScheduleMs = 15000;
constexpr int kIdleTickMs = 1000;
constexpr int kIdleLimit = 30;  // seconds without use before the window hides itself

// These two captions also hold the schedule's state, because scheduleActive compares the button's
// text with kDesativar. They must stay different from each other, and nothing else may change the
// caption.
const QString kAtivar = QStringLiteral("Ativar Backup");
const QString kDesativar = QStringLiteral("Desativar Backup");

// The input mask keeps its colon even in a blank box, so the colon is dropped before testing for
// emptiness. A blank box gives kEmptyTime, while "08:30" comes back unchanged.
QString timeOf(const QLineEdit* box) {
  QString digits = box->text();
  digits.remove(QLatin1Char(':'));
  return digits.trimmed().isEmpty() ? QString::fromLatin1(kEmptyTime) : box->text();
}

// The reverse of timeOf: the stored placeholder becomes an empty text, so that the mask shows a
// blank box.
void setTime(QLineEdit* box, const QString& value) {
  box->setText(value == QLatin1String(kEmptyTime) ? QString() : value);
}

QLabel* light(const char* name, const char* color, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setFixedSize(16, 16);
  // A radius of 8, half the fixed size of 16, turns the square label into a disc.
  l->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 8px;").arg(QLatin1String(color)));
  return l;
}

}  // namespace

QString defaultBinFolder() {
  const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
  if (!gbak.isEmpty()) return QFileInfo(gbak).absolutePath();
  return QStringLiteral("C:\\Arquivos de programas\\Firebird\\Firebird_2_0\\bin");
}

// The order matters: fillFromSettings writes into boxes that buildWindow creates. The backup
// folders are made at each start, which changes nothing when they exist, and a missing skin file
// only brings a message.
TFPrincipal::TFPrincipal(const QString& programFolder, const QString& argument, util::Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), folder_(programFolder), argument_(argument), prompts_(prompts) {
  setObjectName(QStringLiteral("TFPrincipal"));
  setWindowTitle(QStringLiteral("[0226] VENDRINO - Utilitario Backup e Restauração Firebird"));
  const QDir root(folder_);
  for (const char* sub : {"BACKUP", "BACKUP/VENDRINO", "BACKUP/BANCOS"}) root.mkpath(QLatin1String(sub));
  buildWindow();
  buildTrayIcon();
  if (!QFileInfo::exists(root.filePath(QStringLiteral("Skins/Discoteca.SKN"))))
    prompts_.message(
        QStringLiteral("Aquivo fundamental para o skin do sistema não encontrado\n"
                       "O sistema continuara sua execução normalmente."));
  fillFromSettings();
}

TFPrincipal::~TFPrincipal() = default;

// Creates the widgets and timers and connects them. Qt's parent ownership frees them with the
// window, so the destructor has nothing to delete. The idle timer starts here already; the
// schedule's timer waits for activate.
void TFPrincipal::buildWindow() {
  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  // Takes the pointer by reference, so that the new box is stored in the member itself. The
  // layouts later give the box its final parent.
  auto edit = [&](QLineEdit*& e, const char* name) {
    e = new QLineEdit(central);
    e->setObjectName(QLatin1String(name));
  };

  auto* config = new QGroupBox(QStringLiteral("  Configurações Banco  "), central);
  auto* cf = new QFormLayout(config);
  edit(EdtFirebird, "EdtFirebird");
  edit(EdtUsuario, "EdtUsuario");
  edit(EdtSenha, "EdtSenha");
  EdtSenha->setEchoMode(QLineEdit::Password);
  // textEdited is sent for the user's typing only, not for setText, so putting the upper-case text
  // back does not call this again.
  connect(EdtUsuario, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) EdtUsuario->setText(t.toUpper());
  });
  chkCamAlt = new QCheckBox(QStringLiteral("Usar caminhos alternativos para Backup"), config);
  chkCamAlt->setObjectName(QStringLiteral("chkCamAlt"));
  cf->addRow(QStringLiteral("Caminho pasta BIN - Firebird"), util::withChooser(EdtFirebird, true, config));
  cf->addRow(QStringLiteral("Usuário:"), EdtUsuario);
  cf->addRow(QStringLiteral("Senha:"), EdtSenha);
  cf->addRow(chkCamAlt);
  v->addWidget(config);

  PnlBackup = new QGroupBox(central);
  PnlBackup->setObjectName(QStringLiteral("PnlBackup"));
  auto* bv = new QVBoxLayout(PnlBackup);
  auto* times = new QGroupBox(QStringLiteral("  Agendamento de Horarios para Backup´s"), PnlBackup);
  auto* tf = new QFormLayout(times);
  const char* timeNames[] = {"EdtHora", "EdtHora2", "EdtHora3", "EdtHora4"};
  const char* timeLabels[] = {"Horario Primeiro Backup", "Horario Segundo Backup", "Horario Terceiro Backup",
                              "Horario Quarto Backup"};
  // Holds the addresses of the members, not their values, because the boxes do not exist until the
  // loop below creates them.
  QLineEdit** timeBoxes[] = {&EdtHora, &EdtHora2, &EdtHora3, &EdtHora4};
  for (int i = 0; i < 4; ++i) {
    edit(*timeBoxes[i], timeNames[i]);
    (*timeBoxes[i])->setInputMask(QStringLiteral("99:99"));
    tf->addRow(QLatin1String(timeLabels[i]), *timeBoxes[i]);
  }
  bv->addWidget(times);
  GrpCaminhos = new QGroupBox(QStringLiteral("  Caminhos Alternativos para Backup  "), PnlBackup);
  GrpCaminhos->setObjectName(QStringLiteral("GrpCaminhos"));
  auto* gf = new QFormLayout(GrpCaminhos);
  edit(EdtDestinoAlt1, "EdtDestinoAlt1");
  edit(EdtDestinoAlt2, "EdtDestinoAlt2");
  edit(EdtDestinoAltB1, "EdtDestinoAltB1");
  edit(EdtDestinoAltB2, "EdtDestinoAltB2");
  gf->addRow(new QLabel(QStringLiteral("Backup Banco : VENDRINO"), GrpCaminhos));
  gf->addRow(util::withChooser(EdtDestinoAlt1, true, GrpCaminhos));
  gf->addRow(util::withChooser(EdtDestinoAlt2, true, GrpCaminhos));
  gf->addRow(new QLabel(QStringLiteral("Backup Banco : VENDRINOBANCOS"), GrpCaminhos));
  gf->addRow(util::withChooser(EdtDestinoAltB1, true, GrpCaminhos));
  gf->addRow(util::withChooser(EdtDestinoAltB2, true, GrpCaminhos));
  GrpCaminhos->setVisible(false);
  bv->addWidget(GrpCaminhos);
  auto* buttons = new QHBoxLayout;
  BtnAtivar = new QPushButton(kAtivar, PnlBackup);
  BtnAtivar->setObjectName(QStringLiteral("BtnAtivar"));
  BtnFazBack = new QPushButton(QStringLiteral("Fazer Backup"), PnlBackup);
  BtnFazBack->setObjectName(QStringLiteral("BtnFazBack"));
  ShapeVermelho = light("ShapeVermelho", "red", PnlBackup);
  ShapeVerde = light("ShapeVerde", "green", PnlBackup);
  buttons->addWidget(BtnAtivar);
  buttons->addWidget(BtnFazBack);
  buttons->addStretch();
  buttons->addWidget(ShapeVermelho);
  buttons->addWidget(ShapeVerde);
  bv->addLayout(buttons);
  // What each run did, the tool's failures included, so that a backup that did not happen is seen.
  MmoLog = new QPlainTextEdit(PnlBackup);
  MmoLog->setObjectName(QStringLiteral("MmoLog"));
  MmoLog->setReadOnly(true);
  bv->addWidget(MmoLog);
  v->addWidget(PnlBackup);

  PnlRestauracao = new QGroupBox(QStringLiteral(" Restauração Banco de Dados "), central);
  PnlRestauracao->setObjectName(QStringLiteral("PnlRestauracao"));
  auto* rv = new QVBoxLayout(PnlRestauracao);
  edit(EdtBanco, "EdtBanco");
  edit(EdtArquivoBackup, "EdtArquivoBackup");
  rv->addWidget(new QLabel(QStringLiteral("Informe o nome e caminho do Banco de Dados original:"), PnlRestauracao));
  rv->addWidget(util::withChooser(EdtBanco, false, PnlRestauracao));
  rv->addWidget(new QLabel(QStringLiteral("Informe o nome e caminho do Backup que será restaurado:"), PnlRestauracao));
  rv->addWidget(util::withChooser(EdtArquivoBackup, false, PnlRestauracao));
  Btn1 = new QPushButton(QStringLiteral("Realizar restauração"), PnlRestauracao);
  Btn1->setObjectName(QStringLiteral("Btn1"));
  rv->addWidget(Btn1);
  LblUltimaRest = new QLabel(PnlRestauracao);
  LblUltimaRest->setObjectName(QStringLiteral("LblUltimaRest"));
  rv->addWidget(LblUltimaRest);
  // The backup and restore panels take turns; the window opens with the backup one, and the two
  // menu actions swap them.
  PnlRestauracao->setVisible(false);
  v->addWidget(PnlRestauracao);
  setCentralWidget(central);

  StatusPanel = new QLabel(QStringLiteral("BackUp"), this);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  StatusPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusBar()->addWidget(StatusPanel, 1);

  QMenu* menu = menuBar()->addMenu(QStringLiteral("Manutenção Banco de Dados"));
  connect(menu->addAction(QStringLiteral("Backup")), &QAction::triggered, this, [this] { MenuBackupClick(); });
  connect(menu->addAction(QStringLiteral("Restauração")), &QAction::triggered, this,
          [this] { MenuRestauracaoClick(); });

  TTempoVerificaDor = new QTimer(this);
  TTempoVerificaDor->setInterval(kScheduleMs);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kIdleTickMs);
  connect(TTempoVerificaDor, &QTimer::timeout, this, [this] { TTempoVerificaDorTimer(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(BtnAtivar, &QPushButton::clicked, this, [this] { BtnAtivarClick(); });
  connect(BtnFazBack, &QPushButton::clicked, this, [this] { BtnFazBackClick(); });
  connect(Btn1, &QPushButton::clicked, this, [this] { Btn1Click(); });
  connect(chkCamAlt, &QCheckBox::clicked, this, [this] { chkCamAltClick(); });
  // Needs both lights to exist. It shows red, matching the caption kAtivar that the button was
  // given above.
  setLights(false);
  Timer1->start();
}

void TFPrincipal::buildTrayIcon() {
  // Without a notification area tray_ stays null, and Timer1Timer then never hides the window,
  // since nothing could bring it back.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(
      QStringLiteral("Backup VENDRINO - Firebird (Executando) - Clique com o botão esquerdo do Mouse para Abrir"));
  auto* menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("Abrir")), &QAction::triggered, this, [this] { AbrirClick(); });
  connect(menu->addAction(QStringLiteral("Fazer Backup")), &QAction::triggered, this, [this] { BtnFazBackClick(); });
  connect(menu->addAction(QStringLiteral("Minimizar")), &QAction::triggered, this, [this] { MinimizarClick(); });
  connect(menu->addAction(QStringLiteral("Finalizar")), &QAction::triggered, this, [this] { FinalizarClick(); });
  tray_->setContextMenu(menu);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // Reacts to the plain click only; the other activation reasons, such as the one that opens the
    // context menu, are left alone.
    if (r == QSystemTrayIcon::Trigger) AbrirClick();
  });
  tray_->show();
}

// Keeps the whole Settings in loaded_, because some of its values have no box. Times or folders
// missing from the lists come back as empty text from value().
void TFPrincipal::fillFromSettings() {
  loaded_ = readSettings(folder_);
  EdtFirebird->setText(loaded_.binFolder.isEmpty() ? defaultBinFolder() : loaded_.binFolder);
  QLineEdit* boxes[] = {EdtHora, EdtHora2, EdtHora3, EdtHora4};
  for (int i = 0; i < 4; ++i) setTime(boxes[i], loaded_.horas.value(i));
  EdtDestinoAlt1->setText(loaded_.destinosVendrino.value(0));
  EdtDestinoAlt2->setText(loaded_.destinosVendrino.value(1));
  EdtDestinoAltB1->setText(loaded_.destinosBancos.value(0));
  EdtDestinoAltB2->setText(loaded_.destinosBancos.value(1));
  LblUltimaRest->setText(QStringLiteral("Data ultima restauração: ") + loaded_.ultimaRestauracao);
  EdtUsuario->setText(loaded_.usuario);
  EdtSenha->setText(loaded_.senha);
  // setChecked does not send clicked, the signal the check box is connected to, so the handler is
  // called by hand to show the folder boxes.
  if (loaded_.caminhoAlternativo) {
    chkCamAlt->setChecked(true);
    chkCamAltClick();
  }
}

// Starts from loaded_ so that values without a box, such as the two database paths, keep what was
// read at start; the rest is taken from the boxes as they stand now.
Settings TFPrincipal::settingsFromBoxes() const {
  Settings s = loaded_;
  s.binFolder = EdtFirebird->text();
  s.usuario = EdtUsuario->text();
  s.senha = EdtSenha->text();
  s.horas = {timeOf(EdtHora), timeOf(EdtHora2), timeOf(EdtHora3), timeOf(EdtHora4)};
  s.destinosVendrino = {EdtDestinoAlt1->text(), EdtDestinoAlt2->text()};
  s.destinosBancos = {EdtDestinoAltB1->text(), EdtDestinoAltB2->text()};
  s.caminhoAlternativo = chkCamAlt->isChecked();
  return s;
}

// The caption is the only record of the state: activate and deactivate change it together with the
// timer and the lights.
bool TFPrincipal::scheduleActive() const {
  return BtnAtivar->text() == kDesativar;
}

void TFPrincipal::setLights(bool on) {
  ShapeVermelho->setVisible(!on);
  ShapeVerde->setVisible(on);
}

// Backups and restores block the window's thread, so the events are processed here to get the text
// painted while they run. User input is held back, otherwise a click could start a second run
// inside the first. Timer events still come through, which is why FazBackup stops its timers
// beforehand.
void TFPrincipal::showStatus(const QString& text) {
  StatusPanel->setText(text);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFPrincipal::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  FormShow();
}

// Runs at each showing of the window, also when AbrirClick brings it back from hiding, so the
// request is read again from the file and not taken from loaded_.
void TFPrincipal::FormShow() {
  if (!readSettings(folder_).automatico.isEmpty()) {
    // Cleared before the backup starts, so that the request is served once: a later showing finds
    // it empty and takes the ordinary path below.
    clearAutomatico(folder_);
    automatico_ = true;
    BtnFazBackClick();
    return;
  }
  automatico_ = false;
  // Starts the schedule unasked when the BIN folder exists and the first time is set. The last
  // test is needed because BtnAtivarClick is a toggle and would switch a running schedule off.
  if (QFileInfo(EdtFirebird->text()).isDir() && timeOf(EdtHora) != QLatin1String(kEmptyTime) && !scheduleActive())
    BtnAtivarClick();
}

// Switches the schedule over. The result of activate can be ignored here, since it has already
// told the user why it refused.
void TFPrincipal::BtnAtivarClick() {
  idle_ = 0;
  if (scheduleActive())
    deactivate();
  else
    activate();
}

// The connection is only tried, to learn at once that the server and its login answer; it is not kept,
// so that it never stands in the way of a restore.
bool TFPrincipal::connectionOpens() {
  try {
    util::openConfiguredConnection(folder_);
    return true;
  } catch (const std::exception& e) {
    prompts_.error(QString::fromUtf8(e.what()));
    return false;
  }
}

// Checks first, then tries the connection, and only then saves and starts the timer. A refusal at
// either step therefore leaves "config.ini", the lights and the button as they were.
bool TFPrincipal::activate() {
  const Settings s = settingsFromBoxes();
  const QString refusal = checkBeforeActivation(s);
  if (!refusal.isEmpty()) {
    prompts_.message(refusal);
    return false;
  }
  if (!connectionOpens()) return false;
  writeSettings(folder_, s);
  setLights(true);
  BtnAtivar->setText(kDesativar);
  TTempoVerificaDor->start();
  return true;
}

// Can be called with the schedule already off, as MenuRestauracaoClick may do; it then just sets
// the same state again.
void TFPrincipal::deactivate() {
  setLights(false);
  TTempoVerificaDor->stop();
  BtnAtivar->setText(kAtivar);
}

void TFPrincipal::BtnFazBackClick() {
  idle_ = 0;
  // A requested backup also turns the schedule on. When activate refuses, it has shown the reason
  // and no backup follows.
  if (!scheduleActive() && !activate()) return;
  const Settings s = settingsFromBoxes();
  writeSettings(folder_, s);
  if (!prompts_.confirm(
          QStringLiteral("Deseja realmente fazer Backup?, lembrando que deve ser executado no servidor."))) {
    // Started with "True", the program exists for this one backup, so declining it ends the
    // program, with code 0.
    if (argument_ == QLatin1String("True")) endProgram(0);
    return;
  }
  if (automatico_ && !prompts_.confirm(QStringLiteral(
                         "Certifique-se que está configurado corretamento o Utilitário Backup Firebird.")))
    return;
  // Not a mere repetition of activate: with the schedule already on, activate was skipped, and the
  // boxes may have been edited since.
  const QString refusal = checkBeforeBackup(s);
  if (!refusal.isEmpty()) {
    prompts_.message(refusal);
    return;
  }
  // Marks the run as requested, so that a failure is shown in a box as well as in the log.
  FazBackup(true);
}

// Both timers stay stopped during the run, because showStatus processes events: a schedule tick
// could otherwise start a second backup inside this one, and an idle tick could hide the window.
void TFPrincipal::FazBackup(bool requested) {
  TTempoVerificaDor->stop();
  Timer1->stop();
  const RunReport r =
      runBackup(folder_, settingsFromBoxes(), vd::clock().now(), [this](const QString& s) { showStatus(s); });
  // The lines are available only after the run has ended, so the copies are named in the status
  // afterwards, in turn; each line also goes to the log.
  for (const QString& line : r.lines) {
    if (line.startsWith(QLatin1String("Copiando: "))) showStatus(line);
    MmoLog->appendPlainText(line);
  }
  // The status says "Backup completo" only when both backups were made and checked.
  showStatus(r.lines.isEmpty() ? QString() : r.lines.last());
  // Automatic mode ends the program whatever the outcome and passes it on as the exit code: 0 when
  // the run succeeded, 1 when it did not. The timers are not started again.
  if (automatico_) {
    if (r.ok) {
      prompts_.message(QStringLiteral("Atualização de tabelas concluída com sucesso."));
      endProgram(0);
    } else {
      prompts_.error(r.lines.join(QLatin1Char('\n')));
      endProgram(1);
    }
    return;
  }
  if (!r.ok && requested) prompts_.error(r.lines.join(QLatin1Char('\n')));
  // The schedule's timer resumes only if the schedule is on, whereas the idle count goes on in
  // either case.
  if (scheduleActive()) TTempoVerificaDor->start();
  Timer1->start();
}

void TFPrincipal::TTempoVerificaDorTimer() {
  // The zero-padded form is what the box must hold: at five past eight it gives "08:05". A blank
  // box yields kEmptyTime, which no clock text equals.
  const QString now = vd::clock().now().toString(QStringLiteral("HH:mm"));
  for (QLineEdit* box : {EdtHora, EdtHora2, EdtHora3, EdtHora4})
    if (timeOf(box) == now) {
      // Returns after the first match, so two boxes with the same time cause one run in this tick,
      // not two.
      FazBackup();
      return;
    }
}

// The count is raised before it is compared, so 30 still leaves the window open and the 31st tick
// hides it. BtnAtivarClick, BtnFazBackClick and AbrirClick set it back to zero.
void TFPrincipal::Timer1Timer() {
  // Hidden only while the notification-area icon can bring the window back.
  if (++idle_ > kIdleLimit && tray_) hide();
}

void TFPrincipal::Btn1Click() {
  Timer1->stop();
  if (EdtArquivoBackup->text().isEmpty()) {
    prompts_.message(QStringLiteral("Informe um arquivo de backup para restauração"));
    return;
  }
  if (EdtBanco->text().isEmpty()) {
    prompts_.message(QStringLiteral("Informe o arquivo do Banco de Daods para restauração"));
    return;
  }
  if (!prompts_.confirm(
          QStringLiteral("Para realizar uma restauração é preciso que não haja nenhuma conexão ativa com o banco.")))
    return;
  // Opening the restore panel has already switched the schedule off; this catches the case where
  // it is active all the same.
  if (scheduleActive()) {
    prompts_.message(QStringLiteral("Você não pode realizar uma restauração com o Backup Ativado."));
  } else {
    // Shown before the call because runRestore blocks this thread until it is done.
    showStatus(QStringLiteral("Restauração em progresso..."));
    const RunReport r =
        runRestore(folder_, settingsFromBoxes(), EdtArquivoBackup->text(), EdtBanco->text(), vd::clock().now());
    for (const QString& line : r.lines) MmoLog->appendPlainText(line);
    showStatus(r.lines.isEmpty() ? QString() : r.lines.last());
    // The time is read back from "config.ini", where the restore records it; loaded_ still holds
    // the value from the start.
    if (r.ok)
      LblUltimaRest->setText(QStringLiteral("Data ultima restauração: ") + readSettings(folder_).ultimaRestauracao);
    else
      prompts_.error(r.lines.join(QLatin1Char('\n')));
  }
  Timer1->start();
  // After a restore the schedule is off, so the toggle turns it on again, through the checks and
  // the connection test in activate.
  BtnAtivarClick();
}

void TFPrincipal::chkCamAltClick() {
  GrpCaminhos->setVisible(chkCamAlt->isChecked());
}

void TFPrincipal::MenuBackupClick() {
  PnlRestauracao->setVisible(false);
  PnlBackup->setVisible(true);
  resize(width(), 576);
}

// The schedule is switched off here because Btn1Click refuses to restore while it is active. The
// idle timer stops too, so the window does not hide while the paths are being filled in.
void TFPrincipal::MenuRestauracaoClick() {
  Timer1->stop();
  deactivate();
  PnlBackup->setVisible(false);
  PnlRestauracao->setVisible(true);
  resize(width(), 390);
  EdtBanco->setFocus();
}

// Showing a hidden window also runs FormShow, through showEvent. The idle count restarts so that
// the next tick does not hide the window again.
void TFPrincipal::AbrirClick() {
  showNormal();
  idle_ = 0;
}

void TFPrincipal::MinimizarClick() {
  hide();
}

void TFPrincipal::FinalizarClick() {
  endProgram(0);
}

// Sets ended_ and the code before asking the event loop to stop. An automatic backup runs inside
// show(), before app.exec(), where exit() has no loop to end; runWindow therefore looks at ended()
// and returns exitCode() itself.
void TFPrincipal::endProgram(int code) {
  ended_ = true;
  exitCode_ = code;
  TTempoVerificaDor->stop();
  Timer1->stop();
  if (tray_) tray_->hide();
  hide();
  QCoreApplication::exit(code);
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
  e->accept();
  // Closing the window would not end the program by itself, as quitting on the last closed window
  // is turned off. The test keeps an exit code already set, such as 1 after a failed automatic
  // backup, from being replaced by 0.
  if (!ended_) endProgram(0);
}

// Enter moves to the next field as Tab does and goes no further; other keys get the window's usual
// handling.
void TFPrincipal::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

}  // namespace vd::fdbbackup
