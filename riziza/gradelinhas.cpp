/*
 * Builds read-only tables and fills them from query rows. The same column list must go to
 * CriaGrade and PreencheGrade, since cells are placed by the position of their column in it.
 */
#include "riziza/gradelinhas.h"

#include <QHeaderView>

#include "platform/core/format.h"

namespace riziza {

QString TextoCelula(const QVariant& valor, const QString& mascara) {
  if (valor.isNull() || !valor.isValid()) return {};
  // The mask is tested before the type, so a masked column is formatted as a number whatever it
  // holds; text that is not a number counts as zero.
  if (!mascara.isEmpty()) return vd::formatFloat(mascara, valor.toDouble());
  if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
    return asDate(valor).toString(QStringLiteral("dd/MM/yyyy"));
  return asText(valor).trimmed();
}

QTableWidget* CriaGrade(QWidget* pai, const char* nome, const QList<ColunaGrade>& colunas) {
  auto* g = new QTableWidget(0, int(colunas.size()), pai);
  g->setObjectName(QString::fromLatin1(nome));
  QStringList titulos;
  for (const ColunaGrade& c : colunas) titulos << c.titulo;
  g->setHorizontalHeaderLabels(titulos);
  for (int i = 0; i < colunas.size(); ++i)
    if (colunas[i].largura > 0) g->setColumnWidth(i, colunas[i].largura);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setVisible(false);
  return g;
}

void PreencheGrade(QTableWidget& grade, const QList<ColunaGrade>& colunas, const std::vector<Row>& linhas) {
  // Going through zero rows deletes the old cells and leaves no current line.
  grade.setRowCount(0);
  grade.setRowCount(int(linhas.size()));
  for (int l = 0; l < int(linhas.size()); ++l)
    for (int c = 0; c < colunas.size(); ++c) {
      auto* celula = new QTableWidgetItem(TextoCelula(linhas[l].value(colunas[c].campo), colunas[c].mascara));
      if (!colunas[c].mascara.isEmpty()) celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the cell and deletes it.
      grade.setItem(l, c, celula);
    }
  if (!linhas.empty()) grade.setCurrentCell(0, 0);
}

}  // namespace riziza
