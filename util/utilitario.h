#pragma once
// util's main window: the commands (backup, table update, connection configuration, Mix Fiscal switch)
// and the state every util part reads (database kind, credentials, data folder, first-run flags).
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/data/connection.h"
#include "util/prompts.h"
#include "util/schema/tabledef.h"

class QAction;
class QPlainTextEdit;
class QToolButton;

namespace vd::util {

class ParadoxUpdater;

class WidgetPrompts : public Prompts {
 public:
  explicit WidgetPrompts(QWidget* parent) : parent_(parent) {}
  void message(const QString& text) override;
  void error(const QString& text) override;
  bool confirm(const QString& text) override;

 private:
  QWidget* parent_;
};

class TFUtilitario : public QMainWindow {
  Q_OBJECT
 public:
  // `prompts` answers the window's questions (the widget boxes when null).
  explicit TFUtilitario(Prompts* prompts = nullptr, QWidget* parent = nullptr);
  ~TFUtilitario() override;

  // Fields other parts read.
  QString CaminhoDados, NomeBanco, CaminhoAlias, CaminhoPrograma;
  bool InstalarLocal = false, ErroCaminho = false, CopiaManual = false;
  QString Usuario, Senha, CaminhoApp, MixFiscal;
  QStringList ListaTabelas;

  QToolButton *Copiar, *Atualizar, *Sair, *Rede, *BtnTabela, *BtnSair;
  QAction *MConfig, *MixFiscal1;
  QPlainTextEdit* Memo1;

  void FormCreate();
  void FormShow();
  void LerINI(const QString& folder);
  // Reopens the configured Firebird connection; null on Paradox. Throws with the reason.
  std::shared_ptr<Connection> AbreConexaoFB();
  void AtualizarClick();
  void CopiarClick();
  void RedeClick();
  void SairClick();       // the SQL console
  void BtnTabelaClick();  // the table copy window
  void MixFiscal1Click();
  void EscreverArquivoINI(const QString& path, const QString& section, const QString& key, const QString& value);
  QString LerIniParamg();

  void setBuilders(const std::vector<schema::BuilderDef>* builders) { builders_ = builders; }
  void setParadoxUpdater(ParadoxUpdater* p) { paradox_ = p; }
  Prompts& prompts() { return *prompts_; }

  static QString baseCaption();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<WidgetPrompts> ownPrompts_;
  Prompts* prompts_;
  const std::vector<schema::BuilderDef>* builders_ = nullptr;
  ParadoxUpdater* paradox_ = nullptr;
  bool shown_ = false;
};

}  // namespace vd::util
