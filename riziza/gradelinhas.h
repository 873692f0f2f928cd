#pragma once
// A read-only grid over rows a dialog has read: one line per row, its columns taken from named fields, dates
// as "dd/MM/yyyy" and numbers by their mask. The dialogs that show the result of a query of their own fill
// their grid through it.
#include <QString>
#include <QTableWidget>
#include <vector>

#include "riziza/db.h"

namespace riziza {

struct ColunaGrade {
  ColunaGrade(QString c, QString t, int l = 0, QString m = {})
      : campo(std::move(c)), titulo(std::move(t)), largura(l), mascara(std::move(m)) {}
  QString campo;
  QString titulo;
  int largura = 0;  // in pixels; 0: the grid's default
  QString mascara;  // number mask (",0.00"); empty: the value as text
};

// A grid named `nome` with the columns' titles and widths, whole rows selected, nothing editable.
QTableWidget* CriaGrade(QWidget* pai, const char* nome, const QList<ColunaGrade>& colunas);
// Replaces the grid's lines by the rows; the first line becomes current when there is one.
void PreencheGrade(QTableWidget& grade, const QList<ColunaGrade>& colunas, const std::vector<Row>& linhas);
// A value as the grid shows it.
QString TextoCelula(const QVariant& valor, const QString& mascara);

}  // namespace riziza
