/*
 * Builds the fixed-size window that shows the progress of a load: the table and file being
 * processed above two progress bars, one for the current step and one for the whole. The
 * constructor lays out the three groups at fixed positions, with small helpers making the labels
 * and bars, and leaves the table and file names empty. ExibeProgressoGeral then shows or hides the
 * overall bar and resizes the window to suit.
 */
#include "riziza/processacarga.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace riziza {

namespace {

QLabel* rotulo(const QString& texto, bool azul, QWidget* pai, const char* nome) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QString::fromLatin1(nome));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  if (azul) l->setStyleSheet(QStringLiteral("color: blue"));
  return l;
}

// The layout is created on the group itself and so becomes its layout; the group must not have one
// already. The group owns the bar.
QProgressBar* medidor(QGroupBox* grupo, const char* nome) {
  auto* g = new QProgressBar(grupo);
  g->setObjectName(QString::fromLatin1(nome));
  g->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
  auto* l = new QVBoxLayout(grupo);
  l->setContentsMargins(4, 0, 4, 2);
  l->addWidget(g);
  return g;
}

}  // namespace

// CustomizeWindowHint drops the default title-bar buttons and only the title is asked for again,
// so the window offers no close button during the load.
TFProcessaCarga::TFProcessaCarga(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FProcessaCarga"));
  setWindowTitle(QStringLiteral("[0996] VENDRINO - Processando Carga do PDV, Aguarde..."));
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(0, 0, 453, 58);
  auto* linha = new QHBoxLayout(GroupBox1);
  auto* esquerda = new QVBoxLayout;
  Label3 = rotulo(QStringLiteral("Processando Tabela"), true, GroupBox1, "Label3");
  Tabela = rotulo(QString(), false, GroupBox1, "Tabela");
  esquerda->addWidget(Label3);
  esquerda->addWidget(Tabela);
  auto* direita = new QVBoxLayout;
  Label1 = rotulo(QStringLiteral("Nome do Arquivo de Carga"), true, GroupBox1, "Label1");
  Arquivo = rotulo(QString(), false, GroupBox1, "Arquivo");
  direita->addWidget(Label1);
  direita->addWidget(Arquivo);
  // The stretch factors add up to the group's width of 453 and share it between the columns in
  // that proportion.
  linha->addLayout(esquerda, 229);
  linha->addLayout(direita, 224);
  GroupBox2 = new QGroupBox(QStringLiteral("Progresso"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(0, 58, 453, 35);
  Gauge1 = medidor(GroupBox2, "Gauge1");
  GroupBox3 = new QGroupBox(QStringLiteral("Progresso geral"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setGeometry(0, 93, 453, 35);
  Gauge2 = medidor(GroupBox3, "Gauge2");
  setFixedSize(453, 95);
}

void TFProcessaCarga::ExibeProgressoGeral(bool exibe) {
  GroupBox3->setVisible(exibe);
  setFixedSize(453, exibe ? 170 : 133);
}

}  // namespace riziza
