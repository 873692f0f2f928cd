/*
 * Shows the main fields of an invoice return by cutting them out of a text log at fixed line and
 * column positions. LeRetornoNFe does the cutting without any widget, and the dialog displays its
 * result. The positions must match the layout of the log, since no labels are searched for.
 */
#include "nfevendrino/flognfe.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"

namespace nfevendrino {

CamposRetornoNFe LeRetornoNFe(const QString& log) {
  // The two-character ending comes first in the pattern so that it counts as one break; matched
  // separately, it would add empty lines and shift every line number below.
  const QStringList linhas = log.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  // The value of line n (1 = the first) from character `de` (1-based), `n` characters at most, trimmed.
  const auto valor = [&linhas](int linha, int de, int tamanho) {
    // A missing line or a start beyond its end gives empty text, so a short log yields empty
    // fields.
    return linhas.value(linha - 1).mid(de - 1, tamanho).trimmed();
  };
  CamposRetornoNFe c;
  c.Versao = valor(1, 16, 10);
  // With fewer than three lines the environment stays empty. Otherwise characters 11 to 13 of the
  // third line decide: a lone "1" means production, and anything else is shown as homologation.
  if (linhas.size() >= 3)
    c.Ambiente = valor(3, 11, 3) == u"1" ? QStringLiteral("Produção") : QStringLiteral("Homologação");
  c.StatusAtual = valor(6, 19, 100);
  c.ChaveAcesso = valor(8, 15, 100);
  c.Recebimento = valor(9, 14, 100);
  c.Protocolo = valor(10, 12, 100);
  return c;
}

TFLogNFe::TFLogNFe(const QString& log, const QString& tipoNota, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLogNFe"));
  setWindowTitle(QStringLiteral("Vendrino - Nota Fiscal Eletrônica - Retorno NFe"));
  const CamposRetornoNFe c = LeRetornoNFe(log);
  auto* form = new QFormLayout;
  const auto rotulo = [this](const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, this);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
  };
  // Read-only rather than disabled, so the key and the protocol can still be selected and copied.
  const auto edit = [this](const char* nome, const QString& texto) {
    auto* e = new QLineEdit(texto, this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
  };
  lblAmbiente = rotulo("lblAmbiente", c.Ambiente);
  edtChaveAcesso = edit("edtChaveAcesso", c.ChaveAcesso);
  lblRecebimento = rotulo("lblRecebimento", c.Recebimento);
  edtProtocolo = edit("edtProtocolo", c.Protocolo);
  LblVersao = rotulo("LblVersao", c.Versao);
  lblStatusAtual = rotulo("lblStatusAtual", c.StatusAtual);
  form->addRow(QStringLiteral("Ambiente"), lblAmbiente);
  form->addRow(QStringLiteral("Chave de Acesso"), edtChaveAcesso);
  form->addRow(QStringLiteral("Recebimento Sefaz"), lblRecebimento);
  form->addRow(QStringLiteral("Protocolo"), edtProtocolo);
  form->addRow(QStringLiteral("Versão"), LblVersao);
  form->addRow(QStringLiteral("Status Atual"), lblStatusAtual);
  // Holds the complete log unchanged, but hidden; only the extracted fields are visible.
  MLog = new QPlainTextEdit(log, this);
  MLog->setObjectName(QStringLiteral("MLog"));
  MLog->setReadOnly(true);
  MLog->hide();
  auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
  connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
  auto* l = new QVBoxLayout(this);
  l->addLayout(form);
  l->addWidget(MLog);
  l->addWidget(fechar);
  AjustaTextosNFCe(this, tipoNota);
}

}  // namespace nfevendrino
